// The server drives the HUD through the dispatch: ability and hit-point
// messages move the bars, message 60001 lays out the server's buttons.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/ui/LoadingBar.h"
#include "messages/MsgProcessManager.h"
#include "net/ODClient.h"
#include "tests/hud/HudFixture.h"

namespace {

class HudDispatch : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        game_ = SceneManager::GetInstance()->getGameLayer();
        // The play layer's HUD is this test's.
        playHud_ = game_->m_pMainUILayer;
        game_->m_pMainUILayer = hud_.get();
        g_MySelf = game_->NewActor(77, 100, 100, 0, 0, 0, 0);
        ASSERT_TRUE(g_MySelf);
    }
    void TearDown() override {
        game_->CleanAllObjects();
        game_->m_pMainUILayer = playHud_;
        HudFixture::TearDown();
    }
    static void deliver(int code, int object, int p1, int p2, int p3, const std::string& body) {
        TDefaultMessage m = ODClient::MakeDefaultMsg(code, object, p1, p2, p3, 0);
        MsgProcessManager::GetInstance()->DecodeMessagePacket(ODClient::EncodeMessage(m) + body);
    }
    float bar(const char* path) const { return dynamic_cast<engine::ui::LoadingBar*>(node(path))->getPercent(); }
    GameScene* game_ = nullptr;
    MainUILayer* playHud_ = nullptr;
};

TEST_F(HudDispatch, AbilityAndHitPointMessagesMoveTheBars) {
    TAbilityRecord a;
    a.CharLevel = 30;
    a.HP = 300;
    a.MaxHP = 400;
    a.MP = 50;
    a.MaxMP = 200;
    a.Experience = 10;
    a.ExpToLevel = 40;
    deliver(52, 1000, 1, 0, 0, ODClient::EncodeBuffer(&a, sizeof a));
    EXPECT_FLOAT_EQ(bar("hpmpditu/LoadingBar_hp"), 75.0f);
    EXPECT_FLOAT_EQ(bar("hpmpditu/LoadingBar_mp"), 25.0f);
    EXPECT_FLOAT_EQ(bar("Bg/LoadingBar"), 25.0f);

    struct {
        int32_t hp, mp, maxHp;
    } health{100, 50, 400};
    deliver(53, 77, 0, 0, 0, ODClient::EncodeBuffer(&health, sizeof health));
    EXPECT_FLOAT_EQ(bar("hpmpditu/LoadingBar_hp"), 25.0f);
}

TEST_F(HudDispatch, ServerButtonMessageLaysOutTheButtons) {
    const std::string text = "vemoUI/btn#100,100,1,fold_open,fold_close,0,0,0\nbag,60,0,@backp,1\n"
                             "#10001,200,40,switch,arrow,0,0,1\n10002,260,40,autoput1,autoput2,1\n"
                             "10003,330,40,auto1,auto2,1\n10004,400,40,rest1,rest2,1\n10005,470,40,nearby,1\n"
                             "#300,200,100,50,3,1\nfun_trade,@jycz,x\n#x#18,20";
    deliver(60001, 0, 0, 0, 0, ODClient::EncodeString(text.c_str()));
    EXPECT_EQ(node("Nodelist")->getChildrenCount(), 2u);
    EXPECT_EQ(node("Nodelist2")->getChildrenCount(), 5u);
    EXPECT_EQ(panel_->GetAutoBattlePictures(), "vemoUI/btn/auto1.png|vemoUI/btn/auto2.png");
}

} // namespace
