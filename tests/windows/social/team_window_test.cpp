// The team and friends window: rows of the team, the nearby players and the
// friends, selection, and each button's request or refusal.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/platform/FileUtils.h"
#include "messages/GroupMessages.h"
#include "messages/PlayerMessages.h"
#include "support/LayoutChecker.h"
#include "tests/windows/social/ChatFixture.h"
#include "windows/social/TeamUI.h"

namespace chattest {
namespace {

// Team members, the leader's name and the friends live in globals that outlast a test, so they are
// put into a known state before each test and emptied after it.
class TeamTest : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        team_ = dynamic_cast<TeamUI*>(UIManagerEx::GetInstance()->GetUI(UI_TEAM));
        ASSERT_NE(team_, nullptr);
        me_->Name = "Hero";
        g_dwChangeGroupModeTick = 0;
        g_boAllowGroup = false;
        xmlManager::GetInstance()->FriendMap.clear();
    }
    void TearDown() override {
        clearMembers();
        g_GroupNe.clear();
        xmlManager::GetInstance()->FriendMap.clear();
        ChatFixture::TearDown();
    }
    // The list holds bare pointers made by member(), so they are deleted here before the list
    // drops them.
    void clearMembers() {
        for (TGroupMember* m : g_GroupMembers) delete m;
        g_GroupMembers.clear();
    }
    // Appends one record as the server would send it: name and guild in one text, parted by a
    // backslash, with the length beside it and no terminator copied. The text has to fit
    // MemberText, and its length a single byte. The window is not told, so a test must switch
    // panel or refresh before it looks at the rows.
    void member(const std::string& text, int level, int job, bool leader) {
        auto* m = new TGroupMember();
        m->MemberTextLen = uint8_t(text.size());
        std::memcpy(m->MemberText, text.data(), text.size());
        m->MemberLevel = level;
        m->MemberJob = uint8_t(job);
        m->MemberLeader = leader ? 1 : 0;
        g_GroupMembers.push_back(m);
    }
    std::string field(size_t row, const char* child) const {
        auto* t = team_->GetList()->getItem(row)->getChildByNameAs<engine::ui::Text>(child);
        return t ? t->getString() : "<none>";
    }
    // A hidden hint reads as empty. Comparing with a message therefore proves both its words and
    // that the player sees it.
    std::string hint() const {
        auto* t = dynamic_cast<engine::ui::Text*>(team_->GetNode("Tishi_Text"));
        return t && t->isVisible() ? t->getString() : "";
    }
    void open() {
        if (!team_->isVisible()) UIManagerEx::GetInstance()->Open(UI_TEAM);
    }
    void select(size_t row) { tapNode(team_->GetList()->getItem(row)); }
    TeamUI* team_ = nullptr;
};

// The LieItem children are the names under which the tests look up the labels and markers of each
// row, "iocn" included, so a renamed node in the layout shows up here first.
TEST(TeamLayoutTest, LayoutHoldsEveryWidgetTheWindowFinds) {
    EXPECT_TRUE(testsupport::checkLayout(
        "Team.csb",
        {"backGround:ImageView", "backGround/close_Btn:Button", "backGround/isAllow/gou", "backGround/LieItem/name:Text",
         "backGround/LieItem/Level:Text", "backGround/LieItem/zhiye:Text", "backGround/LieItem/hanghui:Text",
         "backGround/LieItem/iocn", "backGround/LieItem/Select", "backGround/myTeam_btn:Button",
         "backGround/fujinderen_btn:Button", "backGround/haoyou_Btn:Button", "backGround/ListView:ListView",
         "backGround/WoPanel/chuangjian_Btn:Button", "backGround/WoPanel/tichu_Btn:Button",
         "backGround/WoPanel/tuichu_Btn:Button", "backGround/WoPanel/tianjia_Btn:Button",
         "backGround/FujinPanel/yaoqing_Btn:Button", "backGround/FujinPanel/fuhaoyou:Button",
         "backGround/HaoyouPanel/haoyou_tianjiaBtn:Button", "backGround/HaoyouPanel/haoyou_shanchuBtn:Button",
         "backGround/HaoyouPanel/haoyou_zuduiBtn:Button", "backGround/Tishi_Text:Text",
         "backGround/EditBulletinDlg/OkBtn:Button", "backGround/EditBulletinDlg/CancelBtn:Button",
         "backGround/EditBulletinDlg/InputBg/TextField:TextField"}));
}

// Rows are built from g_GroupMembers when the panel is set, which is why the members are added
// before SetCurPanel(). "Cid" has no backslash, so its guild stays empty.
TEST_F(TeamTest, TeamRowsMarkTheLeaderAndSelectionIsExclusive) {
    open();
    EXPECT_EQ(hint(), "您目前没有队伍！");
    member("Ann\\Wolves", 30, 0, false);
    member("Hero\\Wolves", 31, 1, true);
    member("Cid", 12, 2, false);
    team_->SetCurPanel(PANEL_TEAM);
    ASSERT_EQ(team_->GetList()->getItemCount(), 3u);
    EXPECT_EQ(field(0, "name"), "Ann");
    EXPECT_EQ(field(0, "hanghui"), "Wolves");
    EXPECT_EQ(field(1, "zhiye"), "魔法师");
    EXPECT_EQ(field(2, "Level"), "12");
    EXPECT_EQ(field(2, "hanghui"), "");
    EXPECT_TRUE(team_->GetList()->getItem(1)->getChildByName("iocn")->isVisible());
    EXPECT_FALSE(team_->GetList()->getItem(0)->getChildByName("iocn")->isVisible());
    // Building the rows also leaves the leader's name in g_GroupNe. It equals the own name given
    // in SetUp(), and so the player counts as leader.
    EXPECT_EQ(g_GroupNe, "Hero");
    EXPECT_TRUE(team_->IsTeamLeader());

    // Two clicks in a row: the second has to take the marker off the first row as well as set its
    // own.
    team_->ClickItem(team_->GetList()->getItem(0));
    team_->ClickItem(team_->GetList()->getItem(2));
    EXPECT_FALSE(team_->GetList()->getItem(0)->getChildByName("Select")->isVisible());
    EXPECT_TRUE(team_->GetList()->getItem(2)->getChildByName("Select")->isVisible());
}

// The monster has Race 50 and me_ is the player, so the first list yields no rows and shows the
// hint. Adding one other actor with Race 0 yields one row.
TEST_F(TeamTest, NearbyRowsAreOtherPlayersOnly) {
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    ASSERT_NE(game, nullptr);
    TActor other, monster;
    other.Race = 0;
    other.Name = "Bob\\x";
    other.Ability.CharLevel = 9;
    other.Job = 2;
    monster.Race = 50;
    game->ActorList = {&monster, me_.get()};
    open();
    team_->SetCurPanel(PANEL_NEARBY);
    EXPECT_EQ(team_->GetList()->getItemCount(), 0u);
    EXPECT_EQ(hint(), "您附近没有任何人！");
    game->ActorList = {&monster, &other, me_.get()};
    team_->RefreshData();
    ASSERT_EQ(team_->GetList()->getItemCount(), 1u);
    EXPECT_EQ(field(0, "name"), "Bob");
    // What follows the backslash in "Bob\\x" is not taken for a guild. A nearby player without one
    // gets this phrase, where a team row would stay empty.
    EXPECT_EQ(field(0, "hanghui"), "暂无行会");
    EXPECT_EQ(field(0, "zhiye"), "道士");
    // The list points at actors on this function's stack, so it is emptied before they go.
    game->ActorList.clear();
}

// Saved as B, A, C to show that the rows come out by name and not in the order of saving. The
// empty map passed last clears the rows although FriendMap still holds three friends, so the
// argument decides what is listed.
TEST_F(TeamTest, FriendsAreListedByName) {
    open();
    xmlManager* xml = xmlManager::GetInstance();
    xml->Save_haoyou("B", "x", "g", "1");
    xml->Save_haoyou("A", "x", "g", "2");
    xml->Save_haoyou("C", "x", "g", "3");
    team_->InitHAOYOUConfig(xml->FriendMap);
    ASSERT_EQ(team_->GetList()->getItemCount(), 3u);
    EXPECT_EQ(field(0, "name"), "A");
    EXPECT_EQ(field(2, "name"), "C");
    team_->InitHAOYOUConfig({});
    EXPECT_EQ(hint(), "您暂时还未添加好友！");
}

// The steps run in order on one window and lean on each other: the friend step sends just the
// request for "Zed", which shows that the empty OK sent nothing, and the kick step reuses the team
// made by the step before it.
TEST_F(TeamTest, ButtonsSendTheirRequestsOrRefuse) {
    open();
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    TActor other;
    other.Race = 0;
    other.Name = "Bob";
    game->ActorList = {&other};
    auto tapButton = [this](const char* path) { tapNode(team_->GetNode(path)); };
    nettest::expectRequests(
        {
            {"create without a team", [&] { tapButton("WoPanel/chuangjian_Btn"); }, {{1019, 0, 3, 0, 0, ""}}},
            {"leave without a team", [&] { tapButton("WoPanel/tuichu_Btn"); }, {}},
            {"invite without a team creates one", [&] {
                 tapButton("fujinderen_btn");
                 select(0);
                 tapButton("FujinPanel/yaoqing_Btn");
             }, {{1020, 0, 0, 0, 0, "Bob"}}},
            {"allow others to join", [&] { tapButton("isAllow"); }, {{1019, 0, 1, 0, 0, ""}}},
            {"add a friend by name", [&] {
                 tapButton("haoyou_Btn");
                 tapButton("HaoyouPanel/haoyou_tianjiaBtn");
                 tapButton("EditBulletinDlg/OkBtn"); // empty: stays open
                 auto* f = dynamic_cast<engine::ui::TextField*>(team_->GetNode("EditBulletinDlg/InputBg/TextField"));
                 f->setString("Zed");
                 tapButton("EditBulletinDlg/OkBtn");
             }, {{1020, 2000, 0, 0, 0, "Zed"}}},
            {"the member leaves", [&] {
                 member("Ann", 3, 0, true);
                 member("Hero", 3, 0, false);
                 // Emptied so that the tap on the team button has to find the leader again, which
                 // is now Ann and not the player.
                 g_GroupNe.clear();
                 tapButton("myTeam_btn");
                 tapButton("WoPanel/tuichu_Btn");
             }, {{1022, 0, 0, 0, 0, "Hero"}}},
            {"a member may not kick", [&] {
                 // Row 0 is Ann. Asking to leave did not remove the rows, so there is someone to
                 // pick, and the refusal comes from the player not being leader.
                 select(0);
                 tapButton("WoPanel/tichu_Btn");
             }, {}},
        },
        kCertification);
    EXPECT_FALSE(team_->GetNode("EditBulletinDlg")->isVisible());
    game->ActorList.clear();
}

TEST_F(TeamTest, AddingANearbyPlayerAsFriendOnlyOnce) {
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    TActor other;
    other.Race = 0;
    other.Name = "Bob";
    other.Ability.CharLevel = 7;
    game->ActorList = {&other};
    open();
    team_->SetCurPanel(PANEL_NEARBY);
    select(0);
    tapNode(team_->GetNode("FujinPanel/fuhaoyou"));
    xmlManager* xml = xmlManager::GetInstance();
    ASSERT_EQ(xml->FriendMap.count("Bob"), 1u);
    // The level is kept as text, taken from the actor's number 7 at the moment of the tap.
    EXPECT_EQ(xml->FriendMap["Bob"].level, "7");
    EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(dataDir_ + "HeroFriends.xml"));
    EXPECT_EQ(team_->GetCurPanel(), PANEL_NEARBY);
    game->ActorList.clear();
}

TEST_F(TeamTest, TheFriendsFileTakesTheBareOwnName) {
    // The literals are split after \x5C because a hex escape takes every hex digit that follows
    // and would swallow the "A". In the third name the first 5C byte belongs to the character
    // begun by 95, so the cut falls at the later backslash and leaves 95 5C 41.
    const struct {
        std::string own, file;
    } cases[] = {
        {"Hero", "HeroFriends.xml"},
        {"Hero\\Wolves", "HeroFriends.xml"},            // the guild after the backslash is not part of it
        {"\x95\x5C" "A\\x", "\x95\x5C" "AFriends.xml"}, // a double-byte character ending in a backslash stays
        {"A:b", "A:bFriends.xml"},                    // a name the file rules refuse still keeps its friends
    };
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    TActor other;
    other.Race = 0;
    other.Name = "Bob";
    game->ActorList = {&other};
    xmlManager* xml = xmlManager::GetInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        me_->Name = c.own;
        EXPECT_EQ(TeamUI::FriendsFile(), c.file);
        // Emptied each round so that Bob is a new friend again and the tap has a reason to write
        // the file for the name just set.
        xml->FriendMap.clear();
        open();
        team_->SetCurPanel(PANEL_NEARBY);
        select(0);
        tapNode(team_->GetNode("FujinPanel/fuhaoyou"));
        // The path is asked of the manager instead of being joined by hand, so the check also
        // holds for "A:b", whatever name the file gets on disk.
        EXPECT_TRUE(engine::FileUtils::exists(xml->WritablePathOf(c.file)));
    }
    game->ActorList.clear();
}

} // namespace
} // namespace chattest
