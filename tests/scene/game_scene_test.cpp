// The play layer acts only while the scene type is play.
#include <gtest/gtest.h>

#include "core/SceneManager.h"
#include "scene/GameScene.h"
#include "support/EngineFixture.h"

namespace {

class GameSceneTest : public testsupport::EngineFixture {
protected:
    void TearDown() override {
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

} // namespace
