// The auto-battle round, end to end (see support/MainRoad.h): on the play
// layer the auto-battle button is tapped; the client walks up to the
// scripted monster and strikes it, drinks a potion when its HP falls under
// the stored setting, strikes again until the server reports the death,
// walks onto the drop and picks it up. A logout through its prompt then
// returns to the character list with nothing of the session left.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>

#include "actors/Actor.h"
#include "actors/FeatureWord.h"
#include "core/SceneManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Text.h"
#include "frontend/ChrSelScene.h"
#include "hud/HudPictures.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "messages/GroundItems.h"
#include "net/ODClient.h"
#include "scene/AutoPlay.h"
#include "scene/AutoWalk.h"
#include "scene/GameScene.h"
#include "scene/ItemLists.h"
#include "support/ItemRecords.h"
#include "support/MainRoad.h"
#include "support/WaitFor.h"
#include "tests/frontend/FrontendTestFixture.h"
#include "ui/PromptManager.h"
#include "ui/UIManagerEx.h"
#include "windows/settings/SetUpOptions.h"
#include "world/WorldArt.h"

namespace {

using testsupport::MainRoad;
using testsupport::ScriptedServer;
using namespace testsupport::road;

constexpr int kMonsterId = 901;
constexpr int kMonsterX = kCellX + 2, kMonsterY = kCellY;
constexpr int kGoldId = 7001;
constexpr int kPotionId = 601;

class AutoPlayRoad : public MainRoad {
protected:
    void TearDown() override {
        release_ = true;
        g_AutoAttackMonster = false;
        g_Gjstatus = 0;
        g_boCommonHp = g_boGJPickUpItem = false;
        MainRoad::TearDown();
    }
    static std::string Act(int code, int x, int y, int dir) {
        return Header(code, Cell(x, y), 0, dir, 0, kCertification);
    }
    MainUIExpProgress* panel() { return sm_->getGameLayer()->m_pMainUILayer->GetBottomPanel(); }
    engine::Node* Touchable(int tag, const std::string& name = "") {
        for (const auto& n : panel()->GetTouchList())
            if (n && n->getTag() == tag && (name.empty() || n->getName() == name)) return n.get();
        return nullptr;
    }
    engine::Node* AutoBattleButton() { return Touchable(MainUIExpProgress::TagAutoBattle); }
    static engine::Node* Descendant(engine::Node* n, int tag) {
        if (!n || n->getTag() == tag) return n;
        for (const auto& c : n->getChildren())
            if (engine::Node* found = Descendant(c.get(), tag)) return found;
        return nullptr;
    }
    // The character's stored settings: the common HP potion under 50 % and
    // picking up during auto-battle switched on, and the monsters' bodies
    // shown (the settings window's own records, as a player saved them).
    void StoreSettings() {
        std::ifstream in(std::string(std::getenv("HALCYRA_RES_DIR") ? std::getenv("HALCYRA_RES_DIR") : "res") +
                         "/config/SetUpConfig.xml");
        std::stringstream text;
        text << in.rdbuf();
        std::string xml = text.str();
        ASSERT_FALSE(xml.empty());
        for (const char* id : {"<SetUp ID=\"123\"", "<SetUp ID=\"141\""}) {
            const size_t at = xml.find(id);
            ASSERT_NE(at, std::string::npos) << id;
            const size_t select = xml.find("select=\"0\"", at);
            ASSERT_NE(select, std::string::npos);
            xml.replace(select, 10, "select=\"1\"");
        }
        const size_t hidden = xml.find("select=\"1\"", xml.find("<SetUp ID=\"158\""));
        ASSERT_NE(hidden, std::string::npos);
        xml.replace(hidden, 10, "select=\"0\"");
        ASSERT_TRUE(testsupport::writeFileUnder(dataDir_, std::string(kCharacter) + "setup.xml", xml));
    }
    // A step of the game server that waits until the test lets it go on.
    ScriptedServer& HoldUntilReleased(ScriptedServer& server) {
        return server.call([this] { testsupport::waitFor([this] { return release_.load(); }, {}, testsupport::kRealTimeBoundMs); });
    }
    // Lets the held server go on and runs no frame until `count` messages
    // wait in the queue; then one frame of `ms`.
    void ReleaseAndTakeTogether(size_t count, int64_t ms) {
        release_ = true;
        ASSERT_TRUE(testsupport::waitFor([&] { return client_->getMessageCount() >= count; }, {}, testsupport::kRealTimeBoundMs));
        release_ = false;
        frame(ms);
    }
    bool StepsDone(int n, int ms = testsupport::kRealTimeBoundMs) { return until([&] { return game_.stepsDone() >= n; }, ms); }

    std::atomic<bool> release_{false};
};

TEST_F(AutoPlayRoad, AutoBattleFightsPicksUpAndDrinksThenTheLogoutLeavesNothing) {
    ServeTheStart();
    testsupport::WriteMapFile(map_, Map());
    StoreSettings();
    ScriptTheLoginRoad();
    const std::string buttons = "vemoUI/btn#100,100,1,fold_open,fold_close,0,0,0\nbag,60,0,@backp,1\n"
                                "#10001,200,40,switch,arrow,0,0,1\n10002,260,40,autoput1,autoput2,1\n"
                                "10003,330,40,auto1,auto2,1\n10004,400,40,rest1,rest2,1\n10005,470,40,nearby,1\n"
                                "#300,200,100,50,3,1\nfun_trade,@jycz,x\nrole,@qhrw,x\n#x#18,20";
    TAbilityRecord ability;
    ability.CharLevel = 30;
    ability.HP = ability.MaxHP = 100;
    ability.MP = ability.MaxMP = 20;
    ability.BagWeightMax = 100;
    TClientItem potion = testsupport::MakeItem(Gbk("金创药(小量)"), kPotionId, 0);
    potion.Durability = potion.MaxDurability = 1;
    struct {
        int32_t hp, mp, maxHp;
    } hurt{40, 20, 100};
    struct {
        int32_t Feature = 0, State = 0, FeatureEx = 0, Level = 0, HP = 0, MaxHP = 0, Unused = 0;
    } monster;
    monster.Feature = MakeMonsterFeature(uint8_t(worldart::look::kMonsterRace), 0, uint16_t(worldart::look::kMonsterAppearance));
    monster.Level = 3;
    monster.HP = monster.MaxHP = 20;
    unsigned char deadRecord[28] = {};
    const std::string good = ScriptedServer::Frame("+GOOD");

    // The play steps; the numbers are the server's steps done after each.
    game_.send(ScriptedServer::Message(60001, 0, 0, 0, 0, 0, buttons))
        .send(RecordMessage(52, 0, 0, 0, 0, &ability, sizeof ability))
        .send(ScriptedServer::Frame(Header(201, 0, 0, 0, 0, 0) + testsupport::ItemBody(potion) + "/"))
        .send(ScriptedServer::Frame(Header(10, kMonsterId, kMonsterX, kMonsterY, 6, 0) +
                                    ODClient::EncodeBuffer(&monster, sizeof monster) + Text(Gbk("鹿") + "/255")));
    const int kMonsterStands = kGameStepsToPlay + 4;
    game_.expect("a step toward the monster", Exactly(Act(3011, kCellX + 1, kCellY, 2)))
        .send(good)
        .expect("the first hit", Exactly(Act(3014, kCellX + 1, kCellY, 2)))
        .send(good)
        .send(RecordMessage(53, kActorId, 0, 0, 0, &hurt, sizeof hurt))
        .expect("the potion under half the HP", Exactly(Header(1006, kPotionId, 0, 0, 0, kCertification) +
                                                            Text(Gbk("金创药(小量)"))))
        .send(ScriptedServer::Message(635, 0, 0, 0, 0, 0))
        .expect("the second hit", Exactly(Act(3014, kCellX + 1, kCellY, 2)));
    const int kSecondHit = kMonsterStands + 8;
    HoldUntilReleased(game_).send(
        good + ScriptedServer::Frame(Header(34, kMonsterId, 111, 111, 0, 0) + ODClient::EncodeBuffer(deadRecord, 28)) +
        ScriptedServer::Message(610, kGoldId, kMonsterX, kMonsterY, 1, 0, Gbk("金币")));
    game_.expect("a step onto the drop", Exactly(Act(3011, kMonsterX, kMonsterY, 2)))
        .send(good)
        .expect("the pick-up", Exactly(Header(1001, 0, kMonsterX, kMonsterY, 0, kCertification)));
    const int kPickedUp = kSecondHit + 5;
    HoldUntilReleased(game_).send(ScriptedServer::Message(611, kGoldId, kMonsterX, kMonsterY, 0, 0));
    game_.expect("the logout", Exactly(Header(1009, 0, 0, 0, 0, kCertification))).expectPeerClose();
    // Back at character selection the character server lists the characters again.
    chr_.accept()
        .expect("character-list query after the logout",
                Exactly(Header(100, 0, 0, 0, 0, 0) + Text(std::string(kAccount) + "/" + std::to_string(kCertification))))
        .send(ScriptedServer::Message(520, 0, 0, 0, 0, 0, "*" + Gbk(kCharacter) + "/0/0/15/0"));
    login_.run();
    chr_.run();
    game_.run();
    StartTheClient();
    if (!Walk(TheRoadToPlay(false))) return;

    // The stored settings came with the character's name.
    ASSERT_TRUE(StepsDone(kMonsterStands));
    ASSERT_TRUE(until([&] { return g_boCommonHp && g_boGJPickUpItem && AutoBattleButton() && g_MySelf->Ability.MaxHP == 100; }));
    GameScene* play = sm_->getGameLayer();
    ASSERT_TRUE(until([&] { return play->FindActor(kMonsterId) != nullptr && GetDesignationNumber(Gbk("金创药(小量)")) == 1; }));
    ASSERT_TRUE(touch_.tap(AutoBattleButton()));
    ASSERT_TRUE(g_AutoAttackMonster) << "the button switches auto-battle on";

    // Up to the monster, a hit, the potion at 40 of 100 HP, a second hit.
    const bool fought = StepsDone(kSecondHit);
    expectNoFailures(game_, "game server");
    ASSERT_TRUE(fought) << "game server steps done: " << game_.stepsDone();
    EXPECT_EQ(g_FocusCret, play->FindActor(kMonsterId));
    EXPECT_EQ(g_MySelf->CellX, kCellX + 1);
    screenshot("20_auto_battle");
    // The target panel shows the deer's portrait; the names, the HP numbers
    // and the bars of the fighters stand clear of them.
    auto* portrait = dynamic_cast<engine::Sprite*>(Descendant(panel()->GetRoot(), MainUIExpProgress::TagLockIcon));
    ASSERT_NE(portrait, nullptr);
    ASSERT_NE(hud::FileFrame("res/monsicon/deer.png"), nullptr);
    EXPECT_EQ(portrait->getTexture(), hud::FileFrame("res/monsicon/deer.png")->getTexture());
    EXPECT_EQ(WhatTextStandsOnAFigure(), "");

    // The death and the drop arrive together: the next tick goes to fetch it.
    ReleaseAndTakeTogether(3, 250);
    EXPECT_EQ(g_Gjstatus, GJ_PICKUP);
    const bool picked = StepsDone(kPickedUp);
    expectNoFailures(game_, "game server");
    ASSERT_TRUE(picked) << "game server steps done: " << game_.stepsDone();
    EXPECT_EQ(g_MySelf->CellX, kMonsterX);
    // Auto-battle off before the drop goes, so that no search walk follows.
    ASSERT_TRUE(touch_.tap(AutoBattleButton()));
    EXPECT_FALSE(g_AutoAttackMonster);
    ReleaseAndTakeTogether(1, 16);
    ASSERT_TRUE(until([&] { return g_DropedItemList.empty(); }));
    screenshot("21_picked_up");

    // The logout through the function button and its prompt.
    engine::Node* logout = Touchable(MainUIExpProgress::TagFunction, "@qhrw");
    ASSERT_NE(logout, nullptr);
    if (!testsupport::TouchDriver::isShown(logout)) {
        ASSERT_TRUE(touch_.tap(Touchable(MainUIExpProgress::TagPanelSwitch)));
        ASSERT_TRUE(until([&] { return testsupport::TouchDriver::isShown(logout) && logout->getNumberOfRunningActions() == 0; }));
    }
    ASSERT_TRUE(touch_.tap(logout));
    PromptManager* prompt = PromptManager::GetInstance();
    ASSERT_TRUE(until([&] { return prompt->IsPresence(); }));
    ASSERT_TRUE(touch_.tap(prompt->GetButton(PROMPT_BTN_CONFIRM)));
    ASSERT_EQ(sm_->getSceneType(), SCENE_CHRSEL);
    auto* name = dynamic_cast<engine::ui::Text*>(chrSelNode("BackGround/Name1"));
    ASSERT_NE(name, nullptr);
    const bool listed = until([&] { return chr_.done() && name->getString() == kCharacter && chrSel()->AreButtonsActive(); });
    expectNoFailures(game_, "game server");
    expectNoFailures(chr_, "character server");
    ASSERT_TRUE(listed);
    screenshot("22_characters_again");

    // Nothing of the session is left.
    EXPECT_EQ(g_MySelf, nullptr);
    EXPECT_TRUE(play->ActorList.empty());
    EXPECT_TRUE(g_DropedItemList.empty());
    for (int s = 0; s < kBagSlots; ++s) EXPECT_EQ(g_ItemArr[s], nullptr) << "bag slot " << s;
    for (int p = 0; p < kWearPlaces; ++p) EXPECT_TRUE(ItemName(g_UseItems[p]).empty()) << "worn place " << p;
    EXPECT_EQ(g_EatingItem, nullptr);
    EXPECT_EQ(g_FocusCret, nullptr);
    EXPECT_EQ(play->m_StringList.LabelCount(), 0u);
    for (const auto& window : UIManagerEx::GetInstance()->GetWindows())
        EXPECT_FALSE(window->isVisible()) << "window " << window->getTag();
    EXPECT_EQ(RequestsTo(game_), 4u + 7u) << "the road's requests, then exactly the round's";
}

} // namespace
