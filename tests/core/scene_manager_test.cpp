// Scene switching: one layer in the scene at a time, layers created once and
// kept, the play layer prepared when character selection is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SceneManager.h"
#include "engine/render/GLProgram.h"
#include "frontend/ChrSelScene.h"
#include "frontend/LoadingScene.h"
#include "frontend/LoginScene.h"
#include "images/SceneGray.h"
#include "net/ODClient.h"
#include "scene/GameScene.h"
#include "support/EngineFixture.h"

namespace {

// Each test works on a SceneManager of its own, made fresh and already past initScene, so it
// starts with the loading layer shown and nothing left from another test's switches.
class SceneManagerTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        sm_ = engine::make<SceneManager>();
        sm_->initScene();
    }
    // Lists the names in child order. Comparing the result with a one-name list checks two things
    // at once: the wanted layer is there, and the previous one is gone.
    std::vector<std::string> layersInScene() const {
        std::vector<std::string> names;
        for (auto& c : sm_->getScene()->getChildren()) names.push_back(c->getName());
        return names;
    }
    engine::RefPtr<SceneManager> sm_;
};

using Names = std::vector<std::string>;

TEST_F(SceneManagerTest, InitSceneRunsTheSceneWithTheLoadingLayer) {
    EXPECT_EQ(scene(), sm_->getScene());
    EXPECT_EQ(sm_->getSceneType(), SCENE_LOADING);
    EXPECT_EQ(layersInScene(), Names{"LoadingScene"});
    EXPECT_EQ(sm_->getCurLayer(), sm_->getLoadingLayer());
    EXPECT_TRUE(sm_->getLoadingLayer()->isRunning());
    EXPECT_FALSE(sm_->getGameLayer()->isRunning());
    EXPECT_FALSE(sm_->getGameLayer()->IsGameInitialized());
}

TEST_F(SceneManagerTest, EverySwitchLeavesExactlyTheWantedLayer) {
    // Both the enum and the name are spelled out, so a type that brings up the wrong layer fails
    // even though exactly one layer is shown.
    struct Step {
        SCENETYPE type;
        const char* name;
    };
    // The normal road, logout, back to the login, and repeats of the current type.
    const Step road[] = {
        {SCENE_LOGIN, "LoginScene"},   {SCENE_LOGIN, "LoginScene"}, {SCENE_CHRSEL, "ChrSelScene"},
        {SCENE_GAME, "GameScene"},     {SCENE_GAME, "GameScene"},   {SCENE_CHRSEL, "ChrSelScene"},
        {SCENE_LOGIN, "LoginScene"},   {SCENE_GAME, "GameScene"},   {SCENE_LOADING, "LoadingScene"},
    };
    // The repeated steps matter as much as the changes: the second SCENE_LOGIN finds its layer
    // already in the scene and must neither add it again nor take it out.
    for (const auto& s : road) {
        SCOPED_TRACE(s.name);
        sm_->changeSceneEx(s.type, 0);
        EXPECT_EQ(sm_->getSceneType(), s.type);
        EXPECT_EQ(layersInScene(), Names{s.name});
        EXPECT_EQ(sm_->getCurLayer()->getName(), s.name);
        EXPECT_TRUE(sm_->getCurLayer()->isRunning());
    }
}

TEST_F(SceneManagerTest, SwitchingToTheCurrentLayerLeavesItsCallbacksRunning) {
    sm_->changeSceneEx(SCENE_LOGIN, 0);
    LoginScene* login = sm_->getLoginLayer();
    int fired = 0;
    // With interval 0 the probe runs once per frame. It holds a reference to the local counter, so
    // it must be gone before the test returns; the switch to character selection below removes it.
    login->schedule([&](float) { ++fired; }, 0, "probe");

    // No frame has run yet. Had this switch taken the layer out and put it back, the clean-up
    // would have dropped the probe and the count would stay 0.
    sm_->changeSceneEx(SCENE_LOGIN, 0);
    frame();
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(login->isScheduled("probe"));

    // A layer that leaves the scene is cleaned up: its callbacks stop.
    sm_->changeSceneEx(SCENE_CHRSEL, 0);
    // The count must stay at 1: a probe that survived the switch would raise it to 2 here.
    frame();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(login->isScheduled("probe"));
}

TEST_F(SceneManagerTest, CharacterSelectionPreparesThePlayLayerOnce) {
    GameScene* game = sm_->getGameLayer();
    sm_->changeSceneEx(SCENE_LOGIN, 0);
    EXPECT_FALSE(game->IsGameInitialized());

    sm_->changeSceneEx(SCENE_CHRSEL, 0);
    ASSERT_TRUE(game->IsGameInitialized());
    // These pointers are kept to compare identity later: a rebuilt object would differ even if it
    // looked the same.
    DynamicTexture* atlases = game->m_pDynamicTexture;
    engine::Node* effects = game->GetEffectLayer();
    EXPECT_EQ(game->GetContentLayer()->getChildByName("mEffectLayer"), effects);
    EXPECT_EQ(game->GetContentLayer()->getChildByName("m_pNodeLocks"), game->GetNodeLocks());
    // Counted after the first preparation. A second set-up could leave the two pointers alone and
    // still add children, which this number would show.
    const size_t layers = game->GetContentLayer()->getChildren().size();

    // Logout and a second game reuse the same set-up and add no layer.
    sm_->changeSceneEx(SCENE_GAME, 0);
    sm_->changeSceneEx(SCENE_CHRSEL, 0);
    EXPECT_EQ(game->GetEffectLayer(), effects);
    EXPECT_EQ(game->m_pDynamicTexture, atlases);
    EXPECT_EQ(game->GetContentLayer()->getChildren().size(), layers);
}

TEST_F(SceneManagerTest, BackFromCharacterSelectionMarksTheLoginLayer) {
    LoginScene* login = sm_->getLoginLayer();
    sm_->changeSceneEx(SCENE_CHRSEL, 1); // the argument only reaches the login layer
    EXPECT_EQ(login->m_nReturnFromChrSel, 0);
    sm_->changeSceneEx(SCENE_LOGIN, 1);
    EXPECT_EQ(login->m_nReturnFromChrSel, 1);

    // Reset by hand, so the check below shows that an argument of 0 does not set the flag. It does
    // not show whether 0 would clear a flag already set.
    login->m_nReturnFromChrSel = 0;
    sm_->changeSceneEx(SCENE_CHRSEL, 0);
    sm_->changeSceneEx(SCENE_LOGIN, 0);
    EXPECT_EQ(login->m_nReturnFromChrSel, 0);

    // Already current: nothing is added, so the flag is not set either.
    sm_->changeSceneEx(SCENE_LOGIN, 1);
    EXPECT_EQ(login->m_nReturnFromChrSel, 0);
}

TEST_F(SceneManagerTest, LayersAreCreatedOnceAndKeepTheirState) {
    LoadingScene* loading = sm_->getLoadingLayer();
    LoginScene* login = sm_->getLoginLayer();
    ChrSelScene* chrsel = sm_->getChrSelLayer();
    GameScene* game = sm_->getGameLayer();
    // Set before the first switch and read back at the end, to prove that leaving the scene
    // neither resets nor replaces the login layer.
    login->m_strServerAddr = "10.0.0.7";
    login->m_strServerPort = "7000";

    sm_->changeSceneEx(SCENE_LOGIN, 0);
    sm_->changeSceneEx(SCENE_CHRSEL, 0);
    sm_->changeSceneEx(SCENE_GAME, 0);
    // Called while the play layer is shown. The loading layer must not come back, so the scene is
    // still expected to hold GameScene alone.
    sm_->initScene(); // a second start builds nothing new
    EXPECT_EQ(sm_->getLoadingLayer(), loading);
    EXPECT_EQ(sm_->getLoginLayer(), login);
    EXPECT_EQ(sm_->getChrSelLayer(), chrsel);
    EXPECT_EQ(sm_->getGameLayer(), game);
    EXPECT_EQ(layersInScene(), Names{"GameScene"});

    sm_->changeSceneEx(SCENE_LOGIN, 0);
    EXPECT_EQ(login->m_strServerAddr, "10.0.0.7");
    EXPECT_EQ(login->m_strServerPort, "7000");
}

TEST_F(SceneManagerTest, AnUnknownTypeIsStoredAndChangesNoLayer) {
    sm_->changeSceneEx(SCENE_LOGIN, 0);
    // After this the stored type and the picture disagree: the type reads 7, getCurLayer() gives
    // null, and the login layer stays in the scene. Code that uses getCurLayer() has to allow for
    // null.
    sm_->changeSceneEx(SCENETYPE(7), 0);
    EXPECT_EQ(sm_->getSceneType(), 7);
    EXPECT_EQ(sm_->getCurLayer(), nullptr);
    EXPECT_EQ(layersInScene(), Names{"LoginScene"});
    // The other side of the range: a negative type must not pick a layer either.
    sm_->changeSceneEx(SCENETYPE(-1), 0);
    EXPECT_EQ(sm_->getCurLayer(), nullptr);
    EXPECT_EQ(layersInScene(), Names{"LoginScene"});
}

TEST_F(SceneManagerTest, AddAndRemoveGoByLayerName) {
    // Unlike a switch, addScene takes nothing out, so the loading layer stays beside the login
    // layer. The second call finds the name present and adds no duplicate.
    sm_->addScene(sm_->getLoginLayer(), 0);
    sm_->addScene(sm_->getLoginLayer(), 0);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(layersInScene(), (Names{"LoadingScene", "LoginScene"}));
    sm_->removeScene(sm_->getLoadingLayer());
    // Removing a layer that is no longer there must do nothing.
    sm_->removeScene(sm_->getLoadingLayer());
    EXPECT_EQ(layersInScene(), Names{"LoginScene"});
}

TEST_F(SceneManagerTest, DisplayMaskTurnsTheLoginButtonsOff) {
    // The loading layer is still the one shown, so the mask has to reach the login layer while
    // that is outside the scene.
    sm_->displayMask(true);
    EXPECT_FALSE(sm_->getLoginLayer()->AreButtonsDisabled());
    sm_->displayMask(false);
    EXPECT_TRUE(sm_->getLoginLayer()->AreButtonsDisabled());
}

// Grey is a property of the shared default sprite state and not of one layer: it is on when that
// state uses the cached greyscale program. The same check therefore serves SetGlobalSceneGray and
// the play layer's own SetSceneGray.
bool sceneIsGrey() {
    return engine::GLProgramState::getDefaultSpriteState()->getGLProgram() ==
           engine::GLProgramCache::getInstance().getGLProgram(engine::GLProgram::SHADER_GRAYSCALE);
}

TEST_F(SceneManagerTest, EverySwitchAndEnteringPlayTurnTheGreyLookOff) {
    sm_->changeSceneEx(SCENE_LOGIN, 0);
    SetGlobalSceneGray(true);
    sm_->changeSceneEx(SCENE_LOGIN, 0); // even a switch to the current layer
    EXPECT_FALSE(sceneIsGrey());

    sm_->changeSceneEx(SCENE_GAME, 0);
    GameScene* game = sm_->getGameLayer();
    game->SetSceneGray(true);
    EXPECT_TRUE(sceneIsGrey());
    game->SetSceneGray(false);
    EXPECT_FALSE(sceneIsGrey());

    // The play layer turns it off when it is entered.
    game->SetSceneGray(true);
    sm_->getScene()->removeChild(game);
    // Set again after the removal, so that whatever leaving does to the look, it is grey just
    // before the layer enters.
    SetGlobalSceneGray(true);
    // Added directly, because changeSceneEx clears the look by itself and would hide whether
    // entering does so.
    sm_->addScene(game, 0);
    EXPECT_FALSE(sceneIsGrey());
}

TEST_F(SceneManagerTest, OutsidePlayOneQueuedMessageIsTakenPerUpdate) {
    ODClient* client = ODClient::GetInstance();
    // The client is a shared instance, so messages left by another test would upset the counts.
    // The queue is cleared again at the end for the same reason.
    client->clearMessageQueue();
    const std::string frames = "#first!#second!";
    // A message runs from "#" to "!", so this one block of received data becomes two queued
    // messages.
    ASSERT_TRUE(client->onRecvdata(frames.data(), int(frames.size())));
    ASSERT_EQ(client->getMessageCount(), 2u);

    sm_->changeSceneEx(SCENE_GAME, 0);
    sm_->updateEx(0.016f);
    EXPECT_EQ(client->getMessageCount(), 2u); // the play layer drains its own queue

    sm_->changeSceneEx(SCENE_LOGIN, 0);
    sm_->updateEx(0.016f);
    EXPECT_EQ(client->getMessageCount(), 1u);
    // The update took the oldest message, so the one left is "second".
    EXPECT_EQ(client->getNewMessage2(), "second");
    sm_->updateEx(0.016f);
    // By this second update at the latest the queue is empty, and an update with nothing to take
    // must leave the count at 0.
    sm_->updateEx(0.016f);
    EXPECT_EQ(client->getMessageCount(), 0u);
    client->clearMessageQueue();
}

// Uses no fixture and never calls initScene, so there are no layers. A switch must cope with that:
// it records the type and leaves the current layer null.
TEST(SceneManagerBeforeStart, StoresTheTypeWithoutLayers) {
    auto sm = engine::make<SceneManager>();
    EXPECT_EQ(sm->getGameLayer(), nullptr);
    sm->changeSceneEx(SCENE_GAME, 0);
    EXPECT_EQ(sm->getSceneType(), SCENE_GAME);
    EXPECT_EQ(sm->getCurLayer(), nullptr);
}

} // namespace
