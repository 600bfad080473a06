// The play layer acts only while the scene type is play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "hud/MainUILayer.h"
#include "engine/platform/AudioEngine.h"
#include "images/PskFrameDownloader.h"
#include "scene/GameScene.h"
#include "support/EngineFixture.h"
#include "support/ResourcePaths.h"

namespace {

// Puts a GameScene under the fixture's frames and changes the scene type to see when the layer's
// per-frame work runs. Its visible effects are the clock stamp in g_RunTime, the tile cache
// rebuild after arrived map frames, the prompt lines queued at set-up and the sounds still
// playing. The scene type and the frame downloader are singletons that outlive a test, so TearDown
// resets both.
class GameSceneTest : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        PskFrameDownloader::GetInstance()->Reset();
        SceneManager::GetInstance()->changeSceneEx(SCENE_LOADING, 0);
        EngineFixture::TearDown();
    }
};

TEST_F(GameSceneTest, FrameRunsOnlyInThePlayScene) {
    auto game = engine::make<GameScene>();
    EXPECT_EQ(game->getName(), "GameScene");
    scene()->addChild(game.get());
    g_RunTime = 0;

    SceneManager::GetInstance()->changeSceneEx(SCENE_CHRSEL, 0);
    advance(100);
    EXPECT_EQ(g_RunTime, 0);

    SceneManager::GetInstance()->changeSceneEx(SCENE_GAME, 0);
    frame();
    EXPECT_EQ(g_RunTime, clock_.nowMs());

    // Out of the scene the layer's update is no longer scheduled.
    scene()->removeChild(game.get());
    int64_t stamped = g_RunTime;
    advance(100);
    EXPECT_EQ(g_RunTime, stamped);
}

TEST_F(GameSceneTest, TheGameSetUpQueuesTheWindowSizeLineOnce) {
    SceneManager::GetInstance()->initScene();
    auto game = engine::make<GameScene>();
    game->GameInitialize();
    game->GameInitialize(); // a second game reuses the set-up
    // The whole list is compared, so a second line queued by the repeated GameInitialize would
    // fail here.
    const auto& lines = game->m_pMainUILayer->GetCenterPrompts();
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), std::vector<std::string>{"<1280-720/F251>"});
}

TEST_F(GameSceneTest, LeavingThePlayLayerStopsItsSounds) {
    engine::NullAudioDevice* device = engine::AudioEngine::useNullDevice();
    // Takes the old sound flag when it is built, so it has to stand before the flag is set. Its
    // destructor also runs when an ASSERT leaves the test early.
    struct Restore {
        bool sound = g_boSound;
        ~Restore() {
            g_boSound = sound;
            engine::AudioEngine::setDevice(nullptr);
        }
    } restore;
    g_boSound = true;
    ASSERT_TRUE(testsupport::writeFileUnder(dataDir_, "wav/hit.wav", "RIFF"));
    SceneManager* sm = SceneManager::GetInstance();
    sm->initScene();
    sm->changeSceneEx(SCENE_GAME, 0);
    SoundManager::GetInstance()->MyPlaySound("hit.wav");
    SoundManager::GetInstance()->MyPlaySound("hit.wav");
    ASSERT_EQ(device->playingCount(), 2);
    sm->changeSceneEx(SCENE_CHRSEL, 0); // logout
    EXPECT_EQ(device->playingCount(), 0);
}

TEST_F(GameSceneTest, ArrivedMapFramesForceATileCacheRebuildOnlyWhilePlaying) {
    auto game = engine::make<GameScene>();
    scene()->addChild(game.get());
    PskFrameDownloader* downloader = PskFrameDownloader::GetInstance();
    game->TileCacheX = 12;
    game->TileCacheY = 7;

    // Outside play the layer does not deliver arrivals.
    SceneManager::GetInstance()->changeSceneEx(SCENE_CHRSEL, 0);
    downloader->NotifyIndexOrFrameReady("data/tiles.psk", 3);
    frame();
    EXPECT_EQ(game->TileCacheX, 12);

    // No second notification is sent: the arrival from the character selection was held and
    // reaches the layer with the first play frame. Only the X coordinate is set to -1 to force the
    // rebuild.
    SceneManager::GetInstance()->changeSceneEx(SCENE_GAME, 0);
    frame();
    EXPECT_EQ(game->TileCacheX, -1);
    EXPECT_EQ(game->TileCacheY, 7);
    EXPECT_TRUE(game->TilePlacementPending);

    // Item frames leave the tile cache alone.
    game->TileCacheX = 12;
    game->TilePlacementPending = false;
    downloader->NotifyIndexOrFrameReady("data/items.psk", 3);
    frame();
    EXPECT_EQ(game->TileCacheX, 12);
    EXPECT_FALSE(game->TilePlacementPending);

    // A layer out of the scene is no longer told.
    scene()->removeChild(game.get());
    downloader->NotifyIndexOrFrameReady("data/tiles.psk", 4);
    // Delivers by hand, because the removed layer no longer does so. The unchanged 12 then shows
    // that the layer was not told.
    downloader->Update();
    EXPECT_EQ(game->TileCacheX, 12);
}

} // namespace
