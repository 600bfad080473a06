// The server drives the HUD through the dispatch: ability and hit-point
// messages move the bars, message 60001 lays out the server's buttons, the
// own name, death and hit points reset or update the top panel, and items
// arriving in or used from the bag refresh the placed function buttons.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/render/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "hud/FunctionBtn.h"
#include "hud/HudPictures.h"
#include "messages/MsgProcessManager.h"
#include "net/ODClient.h"
#include "scene/ItemLists.h"
#include "tests/hud/HudFixture.h"
#include "tests/hud/TopPanelFixture.h"
#include "tests/support/ItemRecords.h"

namespace {

// Puts the test's HUD in the play layer's place, so a message decoded by the manager singleton
// changes the very widgets that node() and panel_ read. The own actor has id 77, which is how a
// message about it is told from others.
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
    // The play layer gets its own HUD back before the base fixture tears down, so it is not left
    // pointing at the test's.
    void TearDown() override {
        game_->CleanAllObjects();
        game_->m_pMainUILayer = playHud_;
        HudFixture::TearDown();
    }
    // The header is encoded here, but the body must arrive already encoded, because the two are
    // simply joined into one packet. Going through DecodeMessagePacket exercises the decoding as
    // well as the handler.
    static void deliver(int code, int object, int p1, int p2, int p3, const std::string& body) {
        TDefaultMessage m = ODClient::MakeDefaultMsg(code, object, p1, p2, p3, 0);
        MsgProcessManager::GetInstance()->DecodeMessagePacket(ODClient::EncodeMessage(m) + body);
    }
    // Percentage from 0 to 100. The path must name a LoadingBar, since the cast result is
    // dereferenced directly.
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
    // Expected fills are value over maximum: HP 300/400 gives 75, MP 50/200 gives 25, and
    // experience 10/40 gives 25.
    deliver(52, 1000, 1, 0, 0, ODClient::EncodeBuffer(&a, sizeof a));
    EXPECT_FLOAT_EQ(bar("hpmpditu/LoadingBar_hp"), 75.0f);
    EXPECT_FLOAT_EQ(bar("hpmpditu/LoadingBar_mp"), 25.0f);
    EXPECT_FLOAT_EQ(bar("Bg/LoadingBar"), 25.0f);

    // Three 32-bit values in wire order, without a maximum for MP. HP 100 of 400 must pull the bar
    // from 75 down to 25.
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

TEST_F(HudDispatch, ItemsArrivingInTheBagOrUsedFromItRefreshThePlacedFunctionButtons) {
    auto palette = FunctionBtn::createNode();
    ASSERT_TRUE(palette);
    // The first argument, 0, is also the key erased from ButtonMap at the end; change both
    // together.
    palette->SetData(0, -1, BTN_HP_POTION, 0);
    auto touch = engine::make<engine::Touch>(0);
    touch->begin({600, 300});
    hud_->AddtoUIBtn(palette.get(), touch.get());
    ASSERT_EQ(hud_->GetFunctionButtons().size(), 1u);
    // The checks follow the button held in the HUD's list, not the palette button handed to
    // AddtoUIBtn.
    auto* placed = dynamic_cast<FunctionBtn*>(hud_->GetFunctionButtons()[0].get());
    ASSERT_TRUE(placed);
    // Read afresh on each call, because a refresh may change the icon. Comparing textures shows
    // which picture is in use without looking at pixels.
    auto icon = [&] { return placed->GetIcon()->getSpriteFrame()->getTexture(); };
    auto picture = [](const char* name) { return hud::Frame(name)->getTexture(); };
    // With no potion in the bag the button has no item name; this is the state it must return to
    // after the potion is used.
    ASSERT_EQ(placed->GetItemName(), "");

    const std::string potion = hudtest::gbk("金创药(小量)");
    deliver(200, 0, 0, 0, 0, testsupport::ItemBody(testsupport::MakeItem(potion, 501)));
    EXPECT_EQ(placed->GetItemName(), potion) << "the potion that came into the bag";
    EXPECT_EQ(icon(), picture("icon/jinchuangyaoxiaoliang.png"));

    std::string name = potion;
    const int slot = GetDesignationIndex(name);
    ASSERT_GE(slot, 0);
    // Message 635 is sent with zero arguments and an empty body, so the used item is identified
    // only through g_EatingItem, which must be set first.
    g_EatingItem = g_ItemArr[slot];
    deliver(635, 0, 0, 0, 0, "");
    EXPECT_EQ(g_ItemArr[slot], nullptr);
    EXPECT_EQ(placed->GetItemName(), "") << "the potion was used up";
    EXPECT_EQ(icon(), picture("icon/hongyao.png"));

    // The button map and the bag are globals that outlive the fixture, so they are emptied by
    // hand. The loop takes each slot by reference: the null has to land in the array itself, or
    // the slot would keep a pointer to a freed record.
    hud_->ClearListNode();
    xmlManager::GetInstance()->ButtonMap.erase(0);
    for (TClientItem*& item : g_ItemArr) {
        FreeItemRecord(item);
        item = nullptr;
    }
    testsupport::ResetItemState();
}

// The top panel as the own actor's messages leave it: the own actor is on
// the map, the team tab shows one other member and a quest is known.
class TopPanelDispatch : public hudtest::TopPanelFixture {
protected:
    static constexpr int kOwnId = 77;
    static constexpr int kOtherId = 88;
    void SetUp() override {
        hudtest::TopPanelFixture::SetUp();
        GameScene* game = SceneManager::GetInstance()->getGameLayer();
        g_MySelf = game->NewActor(kOwnId, 100, 100, 0, 0, 0, 0);
        ASSERT_TRUE(g_MySelf);
        g_MySelf->Name = "me";
        ASSERT_TRUE(game->NewActor(kOtherId, 101, 101, 0, 0, 0, 0));
    }
    // Builds the full starting state again for each step: team tab open, own row first, the other
    // member second, and quest 3 known. Callers rely on this to make a reset visible, since a
    // panel that was already empty would prove nothing.
    void inTeam() {
        teamTab();
        setTeam({hudtest::MakeMember("me", kOwnId), hudtest::MakeMember("other", kOtherId)});
        top_->senRwData(3, "three");
        ASSERT_EQ(entries(), 2u);
    }
    // Unlike HudDispatch's deliver, the body comes before the two parameters, which default to 0.
    void send(int code, int object, const std::string& body, int p1 = 0, int p2 = 0) {
        deliver(ODClient::MakeDefaultMsg(code, object, p1, p2, 0, 0), body);
    }
    static std::string actorRecord() {
        TActorRecord r;
        return ODClient::EncodeBuffer(&r, sizeof r);
    }
};

// The steps share one panel and must run in this order: the third passes only because the second
// has already used up the single reset. inTeam() refills the team and quest each time, so "no
// reset" shows as two rows still standing.
TEST_F(TopPanelDispatch, TheOwnActorsFirstNameResetsThePanelOnce) {
    const std::string name = ODClient::EncodeString("me");
    const struct {
        const char* step;
        int object;
        bool reset;
    } steps[] = {
        {"another actor's name", kOtherId, false},
        {"the own actor's first name", kOwnId, true},
        {"the own actor's name again", kOwnId, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        inTeam();
        send(42, s.object, name);
        EXPECT_EQ(top_->ListMode, s.reset ? MainUITop::kQuestMode : MainUITop::kTeamMode);
        EXPECT_EQ(g_GroupMembers.empty(), s.reset);
        EXPECT_EQ(top_->GetQuestStore().empty(), s.reset);
        EXPECT_EQ(entries(), s.reset ? 0u : 2u);
    }
}

// Both death messages, 32 and 34, must empty the member list when they name the own actor, and
// must change nothing for id 88. Quests survive either way, unlike the reset on the first name.
TEST_F(TopPanelDispatch, TheOwnDeathEndsTheTeamListAndOtherDeathsLeaveIt) {
    const struct {
        const char* name;
        int code, object, p;
        bool ended;
    } cases[] = {
        {"own, 32", 32, kOwnId, 0, true},
        {"own, 34", 34, kOwnId, 0, true},
        {"own, only marked dead", 32, kOwnId, 111, true},
        {"another actor, 32", 32, kOtherId, 0, false},
        {"another actor, 34", 34, kOtherId, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        inTeam();
        // The case's p goes into both parameters, so the "only marked dead" row sends 111 twice.
        send(c.code, c.object, actorRecord(), c.p, c.p);
        EXPECT_EQ(g_GroupMembers.empty(), c.ended);
        EXPECT_EQ(entries(), c.ended ? 0u : 2u);
        EXPECT_EQ(widget("ZNode/Sprite1")->isVisible(), c.ended);
        // Only the first number falls to 0; the second stays 2 after the list has ended.
        EXPECT_EQ(text(widget("ZNode/Sprite3"), "name"), c.ended ? "队员(0/2)" : "队员(2/2)");
        EXPECT_EQ(top_->GetQuestStore().size(), 1u) << "the quests stay";
    }
}

TEST_F(TopPanelDispatch, OwnHitPointsMessageUpdatesTheOwnRowOnly) {
    inTeam();
    // Message 53 carries HP, MP and maximum HP only, so the 200 in "50/200" has to come from the
    // own actor's ability.
    g_MySelf->Ability.MaxMP = 200;
    auto health = [&](int object, THealthRecord h) { send(53, object, ODClient::EncodeBuffer(&h, sizeof h)); };
    health(kOwnId, {300, 50, 400});
    EXPECT_EQ(text(entry(0), "hp"), "300/400");
    EXPECT_EQ(text(entry(0), "mp"), "50/200");
    EXPECT_FLOAT_EQ(bar(entry(0), "LoadingBarhp"), 75);
    EXPECT_FLOAT_EQ(bar(entry(0), "LoadingBarmp"), 25);
    // Values of 1 out of 10 would show at once if they were applied; the row must keep the 50/100
    // it got from its member record.
    health(kOtherId, {1, 1, 10});
    EXPECT_EQ(text(entry(1), "hp"), "50/100") << "another actor's row waits for its own team message";
}

} // namespace
