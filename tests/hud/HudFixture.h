#pragma once
// HUD tests: the client's search paths and in-memory settings, the play
// layer (so that the HUD reaches it as every caller does), a fresh HUD
// layer in the running scene, an own actor, and touches handed to the HUD's
// routing.
#include <memory>
#include <string>
#include <vector>

#include "actors/Actor.h"
#include "core/Globals.h"
#include "core/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Touch.h"
#include "engine/platform/UserDefault.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUIFrames.h"
#include "hud/MainUILayer.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"
#include "support/EngineFixture.h"
#include "support/ResourcePaths.h"
#include "support/WaitFor.h"
#include "net/ODClient.h"
#include "ui/PromptManager.h"
#include "ui/UIManagerEx.h"

namespace hudtest {

class HudFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        testsupport::useClientSearchPaths(dataDir_);
        oldSink_ = engine::setLogSink([this](const std::string& l) { logs_.push_back(l); });
        WIDTHASYS = 1280;
        HIGHTASYS = 720;
        engine::UserDefault::getInstance().setStorePath("");
        engine::UserDefault::getInstance().clear();
        SceneManager::GetInstance()->initScene();
        SceneManager::GetInstance()->changeSceneEx(SCENE_GAME, 0);
        UIManagerEx::GetInstance()->ClearWindowMakers();
        makeHud();
    }
    void TearDown() override {
        if (GameScene* game = SceneManager::GetInstance()->getGameLayer(); game && playLayersOwnHud_)
            game->m_pMainUILayer = playLayersOwnHud_;
        playLayersOwnHud_ = nullptr;
        if (hud_) hud_->removeFromParent();
        hud_ = nullptr;
        PromptManager::GetInstance()->Close();
        // The actors a test put on the map, and those it removed, which
        // the play layer would free a minute later.
        if (GameScene* game = SceneManager::GetInstance()->getGameLayer()) game->CleanAllObjects();
        for (TActor* a : g_FreeActorList) delete a;
        g_FreeActorList.clear();
        g_MySelf = nullptr;
        g_FocusCret = g_TargetCret = nullptr;
        me_.reset();
        SceneManager::GetInstance()->changeSceneEx(SCENE_LOADING, 0);
        engine::setLogSink(oldSink_);
        EngineFixture::TearDown();
    }
    // A new HUD layer in the running scene (the old one is removed).
    void makeHud() {
        if (hud_) hud_->removeFromParent();
        hud_ = MainUILayer::createLayer();
        ASSERT_TRUE(hud_);
        scene()->addChild(hud_.get(), 1);
        panel_ = hud_->GetBottomPanel();
        ASSERT_TRUE(panel_);
    }
    // Makes this test's HUD the one the play layer hands to every caller
    // (windows and buttons that reach the HUD through the play layer).
    void becomePlayLayersHud() {
        GameScene* game = SceneManager::GetInstance()->getGameLayer();
        ASSERT_TRUE(game);
        if (!playLayersOwnHud_) playLayersOwnHud_ = game->m_pMainUILayer;
        game->m_pMainUILayer = hud_.get();
    }
    // A text of message 60001 with one group button and the five fixed
    // buttons (panel switch, auto-put, auto-battle, rest, nearby list).
    static std::string fixedServerButtons() {
        return "vemoUI/btn#100,100,1,fold_open,fold_close,0,0,0\nbag,60,0,@backp,1\n"
               "#10001,200,40,switch,arrow,0,0,1\n10002,260,40,autoput1,autoput2,1\n10003,330,40,auto1,auto2,1\n"
               "10004,400,40,rest1,rest2,1\n10005,470,40,nearby,1\n"
               "#300,200,100,50,3,1\nfun_trade,@jycz,x\n#chat lines#20,24";
    }
    // An own actor at (x, y) with the given ability values.
    TActor* makeMe(int x = 100, int y = 100) {
        me_ = std::make_unique<TActor>();
        me_->CellX = x;
        me_->CellY = y;
        me_->ObjectId = 1;
        g_MySelf = me_.get();
        return g_MySelf;
    }

    engine::Node* node(const std::string& path) const { return panel_->GetRoot()->getChildByPath(path); }
    // The world centre of a node's content rectangle.
    static engine::Vec2 centre(const engine::Node* n) {
        const engine::Size& s = n->getContentSize();
        return n->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    // One touch through the HUD's routing.
    bool down(engine::Vec2 at, int id = 0) {
        touches_[id] = engine::make<engine::Touch>(id);
        touches_[id]->begin(at);
        return hud_->TouchDown(touches_[id].get());
    }
    void moveTo(engine::Vec2 at, int id = 0) {
        touches_[id]->moveTo(at);
        hud_->TouchMove(touches_[id].get());
    }
    bool up(int id = 0) { return hud_->TouchUp(touches_[id].get()); }
    bool tap(const engine::Node* n, int id = 0) {
        down(centre(n), id);
        return up(id);
    }
    size_t logged(const std::string& part) const {
        size_t n = 0;
        for (auto& l : logs_) n += l.find(part) != std::string::npos;
        return n;
    }

    engine::RefPtr<MainUILayer> hud_;
    MainUILayer* playLayersOwnHud_ = nullptr;
    MainUIExpProgress* panel_ = nullptr;
    std::unique_ptr<TActor> me_;
    engine::RefPtr<engine::Touch> touches_[4];
    std::vector<std::string> logs_;
    engine::LogSink oldSink_;
};

// A HUD test whose requests go to a scripted server (see
// tests/net/RequestGroups.h): the connection is made fresh and its threads
// are gone at the end; requests carry `kCertification`.
class HudNetFixture : public HudFixture {
protected:
    static constexpr int kCertification = 4321;
    void SetUp() override {
        HudFixture::SetUp();
        ODClient::GetInstance()->init();
        Certification = kCertification;
    }
    void TearDown() override {
        SceneManager::GetInstance()->changeSceneEx(SCENE_LOADING, 0);
        g_ReconnectNetwork = false;
        ODClient::GetInstance()->disConnect();
        EXPECT_TRUE(testsupport::waitFor([] { return ODClient::GetInstance()->getRunningThreads() == 0; }, {}, testsupport::kRealTimeBoundMs));
        ODClient::GetInstance()->clearMessageQueue();
        Certification = 0;
        HudFixture::TearDown();
    }
};

} // namespace hudtest
