// The guild window: its tabs and what a leader sees, the member rows and
// their order, selecting a row, and every button's request, prompt or
// refusal.
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

#include <set>
#include "support/LayoutChecker.h"
#include "tests/windows/social/GuildFixture.h"

namespace chattest {
namespace {

// Tests the guild window from outside: texts are fed to it, tabs and buttons are tapped, prompts
// are answered, and the resulting labels, rows and requests are checked. A 6000 text fills the
// guild page, a 1000 text the member list, and the 2000, 3000 and 4000 texts fill the allies, the
// enemies and the guild list. The fixture opens the window first, and a window that stays hidden
// ends the test in the set-up. Steps inside one test share one window and one clock, so each
// builds on what the steps before it left behind.
class GuildWindowTest : public GuildFixture {
protected:
    void SetUp() override {
        GuildFixture::SetUp();
        UIManagerEx::GetInstance()->Open(UI_GUILD);
        ASSERT_TRUE(guild_->isVisible());
    }
    // Hero leads Ann and Bo; Cy is offline.
    void leaderGuild() {
        // The third field is the name that may edit the notice and the last one is the notice
        // itself; the button test finds "notice" in the editor's field because of this text.
        guild_->SetInfoStatus(6000, "Wolves|" + gbk("掌门人") + "|Hero|x|y|notice");
        // Ranks 1, 5 and 99 are in use and 2 is free, which the title steps depend on. Hero is not
        // first in the text, so finding him on top also needs the window's sorting.
        guild_->SetInfoStatus(1000, "Ann,99,0,3,a,1|Hero,1,1,40,t,1|Cy,99,0,3,c,0|Bo,5,2,9," + gbk("护法") + ",1");
    }
    // Hero is an ordinary member under Ann.
    void memberGuild() {
        guild_->SetInfoStatus(6000, "Wolves|m|Ann|x|y|notice");
        guild_->SetInfoStatus(1000, "Ann,1,0,45,t,1|Hero,99,1,40,m,1|Bo,99,2,9,m,0");
    }
};

// Checks the layout file alone, without the fixture or an open window. An entry names a node by
// its path and, after the colon, the widget type wanted; the Select entries give a path only.
TEST(GuildLayoutTest, LayoutHoldsEveryWidgetTheWindowFinds) {
    const std::string g = "backGround/Ground/";
    EXPECT_TRUE(testsupport::checkLayout(
        "Guild.csb",
        {"backGround:ImageView", "backGround/close_Btn:Button", "backGround/MyGuildBtn:Sprite",
         "backGround/MemberBtn:Sprite", "backGround/UnionBtn:Sprite", "backGround/AntagonizeBtn:Sprite",
         "backGround/PeopleNearbyBtn:Sprite", "backGround/ListView:ListView", g + "MyGuildPanel/zaixian:Text",
         g + "MyGuildPanel/hanghuiname:Text", g + "MyGuildPanel/guiname:Text", g + "MyGuildPanel/guiname_sf:Text",
         g + "MyGuildPanel/gonggao:Text", g + "MyGuildPanel/jingyan:Text", g + "MyGuildPanel/bianji:Button",
         g + "MyGuildPanel/EditBulletinDlg/CloseBtn:Button", g + "MyGuildPanel/EditBulletinDlg/OkBtn:Button",
         g + "MyGuildPanel/EditBulletinDlg/CancelBtn:Button",
         g + "MyGuildPanel/EditBulletinDlg/InputBg/TextField:TextField", g + "MemberPanel/KickOutBtn:Button",
         g + "MemberPanel/KickOutBtn/KickOutText:Text", g + "MemberPanel/AddMemBtn:Button",
         g + "MemberPanel/UpPositionBtn:Button", g + "MemberPanel/MemberItem/NickName:Text",
         g + "MemberPanel/MemberItem/Level:Text", g + "MemberPanel/MemberItem/Job:Text",
         g + "MemberPanel/MemberItem/Position:Text", g + "MemberPanel/MemberItem/Status:Text",
         g + "MemberPanel/MemberItem/Select", g + "UnionPanel/lianmeng:Button", g + "UnionPanel/quxiao:Button",
         g + "UnionPanel/LianItem/Nick:Text", g + "UnionPanel/LianItem/Name:Text", g + "UnionPanel/LianItem/Status:Text",
         g + "UnionPanel/LianItem/Select", g + "AntagonizePanel/DiItem/NickName:Text",
         g + "AntagonizePanel/DiItem/Name:Text", g + "AntagonizePanel/DiItem/jishi:Text",
         g + "AntagonizePanel/DiItem/Status:Text", g + "AntagonizePanel/DiItem/Select",
         g + "PeopleNearbyPanel/LieItem/NickName:Text", g + "PeopleNearbyPanel/LieItem/name:Text",
         g + "PeopleNearbyPanel/LieItem/Status:Text", g + "PeopleNearbyPanel/LieItem/Select"}));
}

// Leadership is judged from the player's own entry in the member text, so the same window is given
// three texts in turn and its buttons and captions are compared after each one.
TEST_F(GuildWindowTest, TabsShowTheirPanelsAndALeaderSeesItsButtons) {
    // Before any member text the player counts as no leader.
    EXPECT_FALSE(shown("Ground/MyGuildPanel/bianji"));
    showTab(GUILD_PANEL_MEMBERS);
    EXPECT_EQ(label("Ground/MemberPanel/KickOutBtn/KickOutText"), gbk("退出行会"));
    EXPECT_EQ(rows(), 0u);

    // What one member text should lead to: the first five fields are the visibility of the notice,
    // add, title, alliance and cancel-alliance buttons, and kick is the caption of the button that
    // either removes a member or leaves the guild.
    struct View {
        bool edit, add, title, ally, unally;
        const char* kick;
    };
    // The last case guards against reading the rank as a number: 01 would then equal 1 and Hero
    // would wrongly get the leader's buttons.
    const struct {
        const char* name;
        std::string members;
        View view;
    } cases[] = {
        {"the leader", "Hero,1,0,1,t,1|Ann,99,0,1,a,1", {true, true, true, true, true, "踢出成员"}},
        {"a member", "Hero,99,0,1,t,1|Ann,1,0,1,a,1", {false, false, false, false, false, "退出行会"}},
        {"rank 01 is not the leader's", "Hero,01,0,1,t,1", {false, false, false, false, false, "退出行会"}},
    };
    // The first round starts on the members tab and the later ones on the allies tab, so the
    // return to the guild page is a real change each time. The last round leaves the allies tab
    // open, which the picture checks and the final check below rely on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        guild_->SetInfoStatus(1000, c.members);
        EXPECT_EQ(guild_->GetPanelType(), GUILD_PANEL_HOME) << "a guild text brings a member back to the guild page";
        EXPECT_EQ(shown("Ground/MyGuildPanel/bianji"), c.view.edit);
        // The guild page has no rows, so the list shared by the other tabs must be hidden while it
        // is shown.
        EXPECT_FALSE(guild_->GetList()->isVisible());
        showTab(GUILD_PANEL_MEMBERS);
        EXPECT_TRUE(shown("Ground/MemberPanel"));
        EXPECT_FALSE(shown("Ground/MyGuildPanel"));
        EXPECT_EQ(shown("Ground/MemberPanel/AddMemBtn"), c.view.add);
        EXPECT_EQ(shown("Ground/MemberPanel/UpPositionBtn"), c.view.title);
        EXPECT_EQ(label("Ground/MemberPanel/KickOutBtn/KickOutText"), gbk(c.view.kick));
        showTab(GUILD_PANEL_ALLIES);
        EXPECT_EQ(shown("Ground/UnionPanel/lianmeng"), c.view.ally);
        EXPECT_EQ(shown("Ground/UnionPanel/quxiao"), c.view.unally);
    }
    // The shown tab's picture ends in 0 and stands above the others.
    auto* members = dynamic_cast<engine::Sprite*>(guild_->GetNode("MemberBtn"));
    auto* allies = dynamic_cast<engine::Sprite*>(guild_->GetNode("UnionBtn"));
    ASSERT_TRUE(members && allies);
    EXPECT_EQ(allies->getLocalZOrder(), 1);
    EXPECT_EQ(members->getLocalZOrder(), 0);
    EXPECT_EQ(allies->getTexture(), engine::TextureCache::getInstance().addImage("res/hanghui/lianmeng0.png"));
    EXPECT_EQ(members->getTexture(), engine::TextureCache::getInstance().addImage("res/hanghui/chengyuan1.png"));

    // Without a guild the tabs are hidden and the tab shown stays.
    me_->GuildName.clear();
    // The window is already visible here; calling Open again makes it look at the player's guild
    // name, which has just been emptied.
    guild_->Open();
    EXPECT_FALSE(shown("MyGuildBtn"));
    EXPECT_EQ(guild_->GetPanelType(), GUILD_PANEL_ALLIES);
}

// Covers the list that the tabs share: sorting and colouring of member rows, the selection and its
// mark, and how the fields of the other three texts reach their rows.
TEST_F(GuildWindowTest, MemberRowsListLeadersFirstThenOfflineBeforeOnline) {
    // The fields are name, rank, job, level, title and online flag. In "Kim,1,1,50,y,0" Kim has
    // rank 1, job 1, level 50 and title y and is offline, which the checks on row 1 below read
    // back.
    guild_->SetInfoStatus(1000, "Ann,99,0,3,a,1|Lee,1,0,50,x,1|Bo,5,2,9,b,0|Kim,1,1,50,y,0|Cy,99,0,3,c,1|Di,99,1,2,d,0");
    showTab(GUILD_PANEL_MEMBERS);
    // Must stop the test on a wrong count, because the ranges below reach four names past the
    // beginning and would run off a shorter vector.
    ASSERT_EQ(rows(), 6u);
    std::vector<std::string> names;
    for (size_t i = 0; i < rows(); ++i) names.push_back(rowText(i, "NickName"));
    // Both rank-1 rows first in list order, then the offline ones, then the online ones.
    EXPECT_EQ(names[0], "Lee");
    // Kim is offline but still comes before offline Bo and Di, so rank 1 counts for more than the
    // online flag.
    EXPECT_EQ(names[1], "Kim");
    // Compared as a set because the order inside the offline group is left open; Bo with rank 5
    // and Di with rank 99 may stand either way round. The same holds for the online pair below.
    EXPECT_EQ(std::set<std::string>(names.begin() + 2, names.begin() + 4), (std::set<std::string>{"Bo", "Di"}));
    EXPECT_EQ(std::set<std::string>(names.begin() + 4, names.end()), (std::set<std::string>{"Ann", "Cy"}));
    EXPECT_EQ(rowText(1, "Job"), gbk("法师"));
    EXPECT_EQ(rowText(1, "Position"), "y");
    EXPECT_EQ(rowText(1, "Level"), "50");
    auto status = [this](size_t i) {
        return guild_->GetList()->getItem(i)->getChildByNameAs<engine::ui::Text>("Status")->getTextColor();
    };
    EXPECT_EQ(status(0), engine::Color4B(engine::Color3B::GREEN));
    // Row 2 is Bo or Di, and both are offline, so red and the offline text hold whichever of them
    // comes first.
    EXPECT_EQ(status(2), engine::Color4B(engine::Color3B::RED));
    EXPECT_EQ(rowText(2, "Status"), gbk("离线"));

    // Selecting marks one row; switching tabs and back shows no mark.
    auto mark = [this](size_t i) { return guild_->GetList()->getItem(i)->getChildByName("Select")->isVisible(); };
    selectRow(1);
    selectRow(3);
    EXPECT_FALSE(mark(1));
    EXPECT_TRUE(mark(3));
    EXPECT_EQ(guild_->GetSelectedRow(), guild_->GetList()->getItem(3));
    showTab(GUILD_PANEL_HOME);
    showTab(GUILD_PANEL_MEMBERS);
    // The remembered row and the visible marks are checked separately, since a window could forget
    // the row and still leave its mark showing.
    EXPECT_EQ(guild_->GetSelectedRow(), nullptr);
    for (size_t i = 0; i < rows(); ++i) EXPECT_FALSE(mark(i));

    // A finger that moves at all on the list drags it and selects nothing.
    const engine::Vec2 at = centre(guild_->GetList()->getItem(0));
    down(at);
    moveTo(at + engine::Vec2(0, 1));
    up();
    EXPECT_EQ(guild_->GetSelectedRow(), nullptr);

    // The other tabs list their rows.
    guild_->SetInfoStatus(2000, "North,Lee,ok");
    // The last field is a time in milliseconds shown in whole minutes: 180000 / 60000 gives the 3
    // in the Status label. The third field goes to the jishi label.
    guild_->SetInfoStatus(3000, "Bears,Bo,y,180000");
    guild_->SetInfoStatus(4000, "East,Kim,open,4");
    showTab(GUILD_PANEL_ALLIES);
    ASSERT_EQ(rows(), 1u);
    EXPECT_EQ(rowText(0, "Nick"), "North");
    EXPECT_EQ(guild_->GetList()->getItem(0)->getTag(), GuildUI::kAllyRowTag);
    showTab(GUILD_PANEL_ENEMIES);
    ASSERT_EQ(rows(), 1u);
    EXPECT_EQ(rowText(0, "Status"), gbk("倒计时：3分钟"));
    EXPECT_EQ(rowText(0, "jishi"), "y");
    showTab(GUILD_PANEL_LIST);
    ASSERT_EQ(rows(), 1u);
    EXPECT_EQ(rowText(0, "name"), "Kim");
    // The first field, the guild's name, is kept as the name of the row node, while the second
    // field, Kim, fills the row's name label.
    EXPECT_EQ(guild_->GetList()->getItem(0)->getName(), "East");
}

// Runs as one long script. Each step has a name, an action and the exact requests it may send,
// written with the message number first and the text last; an empty list means that nothing may go
// out. The member text is set once and stays the same throughout, so later steps can predict whole
// roster texts from it.
TEST_F(GuildWindowTest, ButtonsSendTheirRequestsAfterTheirPrompts) {
    leaderGuild();
    auto kickText = [this](const std::string& who) { return gbk("您要解除[") + who + gbk("]与本行会的关系吗？"); };
    // Rows are looked up by name because Ann and Bo are both online and their order is not fixed.
    // Without a match the result is 99, outside this list of four rows; it is written as size_t so
    // that both returns of the lambda have one type.
    auto rowOf = [this](const char* name) {
        for (size_t i = 0; i < rows(); ++i)
            if (rowText(i, "NickName") == name) return i;
        return size_t(99);
    };
    nettest::expectRequests(
        {
            {"the members tab asks for the member list", [&] { showTab(GUILD_PANEL_MEMBERS); }, {{1037, 0, 0, 0, 0, ""}}},
            {"but not again within 3000 ms", [&] {
                 // Exactly 3000 ms after the last request is still too early.
                 advance(3000);
                 showTab(GUILD_PANEL_MEMBERS);
             }, {}},
            {"after more than 3000 ms it does", [&] {
                 // Makes it 3001 ms since the request that was sent. Going out now also shows that
                 // the refused visit did not restart the wait.
                 advance(1);
                 showTab(GUILD_PANEL_MEMBERS);
             }, {{1037, 0, 0, 0, 0, ""}}},
            {"removing without a selected row does nothing", [&] { tapPath("Ground/MemberPanel/KickOutBtn"); }, {}},
            {"removing a member asks first; cancel forgets the name", [&] {
                 selectRow(rowOf("Ann"));
                 tapPath("Ground/MemberPanel/KickOutBtn");
                 EXPECT_EQ(promptText(), kickText("Ann"));
                 EXPECT_EQ(promptKind(), PROMPT_CANCEL_CONFIRM);
                 // The name is held while the prompt is open, so that the answer knows whom to
                 // remove; either answer has to end that state, and the cancel below must leave it
                 // empty.
                 EXPECT_EQ(guild_->GetPendingRemoveName(), "Ann");
                 answer(PROMPT_BTN_CANCEL);
                 EXPECT_EQ(guild_->GetPendingRemoveName(), "");
             }, {}},
            {"confirmed, the member is removed", [&] {
                 // The selection is made anew and the same prompt confirmed. Sending the request
                 // does not take Ann out of the list: the title steps further down still find her
                 // row.
                 selectRow(rowOf("Ann"));
                 tapPath("Ground/MemberPanel/KickOutBtn");
                 answer(PROMPT_BTN_CONFIRM);
             }, {{1039, 0, 0, 0, 0, "Ann"}}},
            {"a name to add, then an empty one", [&] {
                 // The prompt names Wolves, taken from the 6000 text. The second round is answered
                 // without a name and gets a refusal, so only Zed's request is expected from this
                 // step.
                 tapPath("Ground/MemberPanel/AddMemBtn");
                 EXPECT_EQ(promptText(), gbk("请输入想加入Wolves的人物名称"));
                 answer(PROMPT_BTN_OK, "Zed");
                 tapPath("Ground/MemberPanel/AddMemBtn");
                 answer(PROMPT_BTN_OK);
                 EXPECT_EQ(promptText(), gbk("人物名称不能为空"));
                 answer(PROMPT_BTN_OK);
             }, {{1038, 0, 0, 0, 0, "Zed"}}},
            {"titles: no row, the own row", [&] {
                 showTab(GUILD_PANEL_MEMBERS); // within 3000 ms: only clears the selection
                 tapPath("Ground/MemberPanel/UpPositionBtn");
                 EXPECT_EQ(promptText(), gbk("请先选择一名成员"));
                 answer(PROMPT_BTN_OK);
                 // Hero is both the leader and the player; the refusal for the own row is the one
                 // that appears.
                 selectRow(rowOf("Hero"));
                 tapPath("Ground/MemberPanel/UpPositionBtn");
                 EXPECT_EQ(promptText(), gbk("不能修改自己的封号"));
                 answer(PROMPT_BTN_OK);
             }, {}},
            {"a title of 20 bytes goes out as its first 16", [&] {
                 // The request carries the whole roster, one block per rank with its title and
                 // names. Ann leaves rank 99 for 2, the lowest number not taken by 1 and 5, and
                 // her title is cut from A-T to A-P.
                 selectRow(rowOf("Ann"));
                 tapPath("Ground/MemberPanel/UpPositionBtn");
                 EXPECT_EQ(promptText(), gbk("请输入行会封号"));
                 EXPECT_EQ(guild_->GetPendingTitleName(), "Ann");
                 answer(PROMPT_BTN_OK, "ABCDEFGHIJKLMNOPQRST");
                 EXPECT_EQ(guild_->GetPendingTitleName(), "");
             }, {{1041, 0, 0, 0, 0,
                  "#1 <t>\rHero\r#2 <ABCDEFGHIJKLMNOP>\rAnn\r#5 <" + gbk("护法") + ">\rBo\r#99 <c>\rCy\r"}}},
            {"a cut never splits a double-byte character", [&] {
                 // The cut is made on the GBK bytes: A takes 1 and each character 2, so seven
                 // characters end at byte 15 and the eighth would need bytes 16 and 17. It is
                 // dropped whole. Ann is back under 99 here, as the earlier request left the
                 // window's own list unchanged.
                 selectRow(rowOf("Cy"));
                 tapPath("Ground/MemberPanel/UpPositionBtn");
                 answer(PROMPT_BTN_OK, "A" + std::string("一二三四五六七八九")); // 1 + 18 bytes
             }, {{1041, 0, 0, 0, 0,
                  "#1 <t>\rHero\r#2 <A" + gbk("一二三四五六七") + ">\rCy\r#5 <" + gbk("护法") + ">\rBo\r#99 <a>\rAnn\r"}}},
            {"the same title and the ordinary member refused", [&] {
                 // Bo already holds the title typed, so nothing is sent. Cy is refused for an
                 // empty title because rank 99 is already the ordinary one, even though his entry
                 // carries the title text c.
                 selectRow(rowOf("Bo"));
                 tapPath("Ground/MemberPanel/UpPositionBtn");
                 answer(PROMPT_BTN_OK, "护法");
                 EXPECT_EQ(promptText(), gbk("该成员已是该封号"));
                 answer(PROMPT_BTN_OK);
                 selectRow(rowOf("Cy"));
                 tapPath("Ground/MemberPanel/UpPositionBtn");
                 answer(PROMPT_BTN_OK);
                 EXPECT_EQ(promptText(), gbk("该成员已是普通成员"));
                 answer(PROMPT_BTN_OK);
             }, {}},
            {"an empty title returns a titled member to the ordinary rank", [&] {
                 // Bo was alone in rank 5, so that block disappears and he is added at the end of
                 // rank 99. The block keeps the title a of Ann, its first member.
                 selectRow(rowOf("Bo"));
                 tapPath("Ground/MemberPanel/UpPositionBtn");
                 answer(PROMPT_BTN_OK);
             }, {{1041, 0, 0, 0, 0,
                  "#1 <t>\rHero\r#99 <a>\rAnn\rCy\rBo\r"}}},
            {"the guild notice is edited by the name on the page", [&] {
                 showTab(GUILD_PANEL_HOME);
                 tapPath("Ground/MyGuildPanel/bianji");
                 // A failed ASSERT leaves only this lambda; the steps after it still run.
                 ASSERT_TRUE(shown("Ground/MyGuildPanel/EditBulletinDlg"));
                 auto* field = dynamic_cast<engine::ui::TextField*>(
                     guild_->GetNode("Ground/MyGuildPanel/EditBulletinDlg/InputBg/TextField"));
                 EXPECT_EQ(field->getString(), "notice");
                 // An emptied notice closes the editor without a request, so the single request
                 // expected here comes from the second round with "new notice".
                 field->setString("");
                 tapPath("Ground/MyGuildPanel/EditBulletinDlg/OkBtn");
                 EXPECT_FALSE(shown("Ground/MyGuildPanel/EditBulletinDlg"));
                 tapPath("Ground/MyGuildPanel/bianji");
                 field->setString("new notice");
                 tapPath("Ground/MyGuildPanel/EditBulletinDlg/OkBtn");
             }, {{1040, 0, 0, 0, 0, "new notice"}}},
            {"cancelling an alliance needs a row", [&] {
                 guild_->SetInfoStatus(2000, "North,Lee,ok");
                 showTab(GUILD_PANEL_ALLIES);
                 // No row is selected yet, so the tap neither sends anything nor closes the
                 // window. With North selected the same button does both, and the next step
                 // therefore has to open the window again.
                 tapPath("Ground/UnionPanel/quxiao");
                 EXPECT_TRUE(guild_->isVisible());
                 selectRow(0);
                 tapPath("Ground/UnionPanel/quxiao");
                 EXPECT_FALSE(guild_->isVisible());
             }, {{3030, 0, 0, 0, 0, gbk("@取消联盟 ") + "North"}}},
            {"an alliance is asked for after its prompt", [&] {
                 UIManagerEx::GetInstance()->Open(UI_GUILD);
                 showTab(GUILD_PANEL_ALLIES);
                 tapPath("Ground/UnionPanel/lianmeng");
                 // Cancel keeps the window open and sends nothing; only confirming sends the
                 // command and closes it.
                 answer(PROMPT_BTN_CANCEL);
                 EXPECT_TRUE(guild_->isVisible());
                 tapPath("Ground/UnionPanel/lianmeng");
                 answer(PROMPT_BTN_CONFIRM);
                 EXPECT_FALSE(guild_->isVisible());
             }, {{3030, 0, 0, 0, 0, gbk("@联盟")}}},
        },
        kCertification);
}

// Shows the other side of the leader's script: Hero is first an ordinary member under Ann, then
// one of two leaders, and finally the prompt answers are called with no prompt before them.
TEST_F(GuildWindowTest, AMemberLeavesWithTheOwnNameAndTheLeaderIsNeverRetitled) {
    memberGuild();
    // The notice editor opens only for the name on the guild's page.
    tapPath("Ground/MyGuildPanel/bianji");
    EXPECT_FALSE(shown("Ground/MyGuildPanel/EditBulletinDlg"));
    showTab(GUILD_PANEL_MEMBERS); // its member-list request goes nowhere yet
    nettest::expectRequests(
        {
            {"leaving: the own row", [&] {
                 // No time has passed since the tab was last opened, so this visit adds no 1037
                 // and the 1039 request stays the only one.
                 showTab(GUILD_PANEL_MEMBERS);
                 for (size_t i = 0; i < rows(); ++i)
                     if (rowText(i, "NickName") == "Hero") selectRow(i);
                 tapPath("Ground/MemberPanel/KickOutBtn");
                 // The own row brings a different question from the one for removing others, yet
                 // the request is the same 1039, with the own name as its text.
                 EXPECT_EQ(promptText(), gbk("您要解散自己的行会吗？"));
                 answer(PROMPT_BTN_CONFIRM);
             }, {{1039, 0, 0, 0, 0, "Hero"}}},
            {"the leader's title, asked for directly", [&] {
                 // Hero also gets rank 1 here, which makes him a leader with the title button. Ann
                 // precedes him in the text and so becomes row 0; with Hero first, the refusal for
                 // the own row would appear instead.
                 guild_->SetInfoStatus(1000, "Ann,1,0,45,t,1|Hero,1,1,40,m,1");
                 showTab(GUILD_PANEL_MEMBERS);
                 selectRow(0); // Ann: the leader, listed first
                 tapPath("Ground/MemberPanel/UpPositionBtn");
                 EXPECT_EQ(promptText(), gbk("不能修改掌门的封号"));
                 answer(PROMPT_BTN_OK);
             }, {}},
            {"the removal answers without a name send nothing", [&] {
                 // Called directly, as if a prompt had been confirmed. With no name waiting there
                 // is nobody to remove, so even a confirm must stay silent.
                 AppjiesanEnt(PROMPT_BTN_CONFIRM);
                 ApptichuEnt(PROMPT_BTN_CONFIRM);
             }, {}},
        },
        kCertification);
}

// Exercises the setters that take ready records instead of texts; most are read back directly,
// while the guild record also triggers a request and the level ends in a label.
TEST_F(GuildWindowTest, GuildRecordsAreKeptAndAskForTheMemberList) {
    GuildData record;
    record.HeadLine1 = "Wolves";
    nettest::expectRequests({{"the guild record asks for the members", [&] { guild_->SetGuildData(record); },
                              {{1037, 0, 0, 0, 0, ""}}}},
                            kCertification);
    EXPECT_EQ(guild_->GetGuildRecord().HeadLine1, "Wolves");
    guild_->SetDataList({{"North", "Lee", "open", "4", 7}});
    ASSERT_EQ(guild_->GetGuildListData().size(), 1u);
    guild_->SetMemberDataList({{3, "#3", "Ann", "t", "", ""}, {7, "#7", "Bo", "u", "", ""}});
    // The search goes by the first field of the record and returns a position: 7 belongs to the
    // second entry, hence 1. A number that no entry has gives -1.
    EXPECT_EQ(guild_->FindMemberDataIndex(7), 1);
    EXPECT_EQ(guild_->FindMemberDataIndex(5), -1);
    guild_->SetJoinGuildStatus(JOIN_GUILD_MEMBER);
    EXPECT_EQ(guild_->GetJoinGuildStatus(), JOIN_GUILD_MEMBER);
    guild_->SetAllowStatus(true);
    EXPECT_TRUE(guild_->GetAllowStatus());
    // A level of -1 empties the label instead of being printed after the caption.
    guild_->RefreshDatas(-1);
    EXPECT_EQ(label("Ground/MyGuildPanel/jingyan"), "");
    guild_->RefreshDatas(12);
    EXPECT_EQ(label("Ground/MyGuildPanel/jingyan"), gbk("行会等级:12"));
}

} // namespace
} // namespace chattest
