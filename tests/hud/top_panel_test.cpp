// The top panel: its place on the HUD, the tabs and the slide of the list,
// which widgets take a touch, the attack badge, the requests of the team
// bar and the member pop-up, and a software-rendered picture of it.
#include <gtest/gtest.h>

#include "engine/render/TextureCache.h"
#include "hud/HudPictures.h"
#include "messages/MapState.h"
#include "tests/hud/SoftwareScreen.h"
#include "tests/hud/TopPanelFixture.h"
#include "tests/net/RequestGroups.h"
#include "ui/RichTextEx.h"
#include "windows/social/ChatUI.h"
#include "windows/social/TeamUI.h"

namespace {

using hudtest::gbk;
using hudtest::MakeMember;
using TopPanel = hudtest::TopPanelFixture;
using TopPanelRequests = hudtest::TopPanelNetFixture;

TEST_F(TopPanel, StandsAtTheTopWithItsPartsHiddenAndAHiddenCopyAsWindow20) {
    EXPECT_EQ(top_->getPosition(), engine::Vec2(0, 720));
    EXPECT_TRUE(top_->isVisible());
    EXPECT_EQ(top_->getTag(), MainUILayer::kPanelTag);
    EXPECT_EQ(top_->ListMode, MainUITop::kQuestMode);
    EXPECT_TRUE(top_->ListShown);
    for (const char* hidden : {"Imageintm", "DNode", "ZNode"}) EXPECT_FALSE(widget(hidden)->isVisible()) << hidden;
    // The order counts as well as the set: the first seven tags, 3000 to 3006, belong to the
    // pop-up, and the request test below picks an action by its index in this list.
    std::vector<int> tags;
    for (engine::Node* n : top_->GetTouchWidgets()) tags.push_back(n->getTag());
    EXPECT_EQ(tags, (std::vector<int>{3000, 3001, 3002, 3003, 3004, 3005, 3006, 4001, 4002, 4003, 103, 201, 202, 203}));
    // The window manager holds a second MainUITop under its own id. It has to be a different
    // object from the HUD's panel and stay hidden, or two panels would show.
    auto* copy = dynamic_cast<MainUITop*>(UIManagerEx::GetInstance()->GetUI(UI_MAINUITOP));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, top_);
    EXPECT_FALSE(copy->isVisible());
}

TEST_F(TopPanel, TabsSwitchModeColoursAndTeamBar) {
    const struct {
        const char* name;
        std::function<void()> act;
        int mode;
        // These are the nodes' own flags, which a hidden parent does not change. Dissolving the
        // team in quest mode leaves the button flags as they were, and the next team tab sets
        // them.
        bool teamBar, groupButton, teamButtons;
    } steps[] = {
        {"team tab without a team", [&] { teamTab(); }, 2, true, true, false},
        {"a team arrives", [&] { setTeam({MakeMember("a", 11), MakeMember("b", 12)}); }, 2, true, false, true},
        {"quest tab", [&] { questTab(); }, 1, false, false, true},
        {"the team is dissolved in quest mode", [&] { top_->RefresClear(0); }, 1, false, false, true},
        {"team tab again", [&] { teamTab(); }, 2, true, true, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(top_->ListMode, s.mode);
        EXPECT_EQ(widget("ZNode")->isVisible(), s.teamBar);
        EXPECT_EQ(widget("ZNode/Sprite1")->isVisible(), s.groupButton);
        EXPECT_EQ(widget("ZNode/Sprite2")->isVisible(), s.teamButtons);
        EXPECT_EQ(widget("ZNode/Sprite3")->isVisible(), s.teamButtons);
        const bool team = s.mode == 2;
        // The selected tab is white and the other grey: xia stands for the team list, shang for
        // the quests.
        EXPECT_EQ(widget("xia")->getColor(), team ? engine::Color3B::WHITE : engine::Color3B::GRAY);
        EXPECT_EQ(widget("shang")->getColor(), team ? engine::Color3B::GRAY : engine::Color3B::WHITE);
    }
    EXPECT_EQ(entries(), 0u);
    EXPECT_EQ(text(widget("ZNode/Sprite3"), "name"), "队员(0/2)");
}

TEST_F(TopPanel, SlideTabMovesTheListOutAndBackOneSlideAtATime) {
    engine::ui::ListView* l = list();
    const engine::Vec2 home = top_->GetListHomePosition();
    top_->senRwData(0, "<go/@q0>");
    top_->senRwData(1, "one");
    ASSERT_EQ(entries(), 2u);
    tapWidget("zhong");
    EXPECT_FALSE(top_->ListShown);
    // Long enough for the list to have moved but not arrived, so the next tap falls inside the
    // running slide.
    advance(100);
    const engine::Vec2 midway = l->getPosition();
    tapWidget("zhong"); // ignored while the first slide runs
    EXPECT_FALSE(top_->ListShown);
    settle();
    EXPECT_LT(midway.x, home.x);
    EXPECT_FALSE(l->isVisible());
    // The list is parked one full width left of the screen edge at unchanged height: a list 200
    // wide would rest at x = -200.
    EXPECT_EQ(l->getPosition(), engine::Vec2(-l->getContentSize().width, home.y));
    tapWidget("zhong");
    EXPECT_TRUE(l->isVisible());
    EXPECT_TRUE(top_->ListShown);
    settle();
    EXPECT_EQ(l->getPosition(), home);
    // Back in place, the entries of quest 0 are dropped.
    ASSERT_EQ(entries(), 1u);
    EXPECT_EQ(entry(0)->getTag(), 1);
}

TEST_F(TopPanel, HiddenPopupTeamBarAndEmptyScreenTakeNoTouch) {
    top_->senRwData(3, "quest");
    ASSERT_EQ(entries(), 1u);
    // The buttons have real screen positions although DNode or ZNode above them is hidden, so a
    // hit test that looked only at position would wrongly take these touches.
    const struct {
        const char* name;
        engine::Vec2 at;
        bool taken;
    } cases[] = {
        {"a hidden pop-up's button", centre(widget("DNode/weizhi_0")), false},
        {"the hidden pop-up's close", centre(widget("DNode/Sprite_Close")), false},
        {"the hidden team bar", centre(widget("ZNode/Sprite1")), false},
        {"nothing at all", {640, 400}, false},
        {"a quest entry", centre(entry(0)), true},
        {"the quest tab", centre(widget("shang")), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(down(c.at), c.taken);
        up();
        // No press may outlive its release, whether or not the panel took the touch.
        EXPECT_EQ(top_->PressedWidget, nullptr);
    }
    // The highlight shows while an entry is held and goes at any release,
    // also one that the panel did not take.
    down(centre(entry(0)));
    EXPECT_TRUE(entry(0)->getChildByName("Select")->isVisible());
    top_->TouchUp(touches_[0].get());
    EXPECT_FALSE(entry(0)->getChildByName("Select")->isVisible());
    top_->ClickItem(entry(0), 1);
    down({640, 400});
    top_->TouchUp(touches_[0].get());
    EXPECT_FALSE(entry(0)->getChildByName("Select")->isVisible());
}

TEST_F(TopPanel, PressedWidgetShrinksUntilItsReleaseAndAnswersWhileShrunk) {
    teamTab();
    setTeam({MakeMember("a", 11)});
    engine::Node* count = widget("ZNode/Sprite3");
    // A point near the edge of the button, inside what it draws.
    const engine::Size s = count->getContentSize();
    const engine::Vec2 edge = count->convertToWorldSpace({s.width - 3, s.height - 3});
    EXPECT_TRUE(down(edge));
    EXPECT_FLOAT_EQ(count->getScale(), 0.9f);
    EXPECT_EQ(top_->PressedWidget, count);
    up();
    EXPECT_FLOAT_EQ(count->getScale(), 1.0f);
    // Pressed again: the shrunk widget still answers at the same point.
    count->setScale(0.9f);
    // The point is worked out again after scaling, so it lies 3 units inside the corner as drawn.
    // A hit test that also shrank the local size would miss it: at a width of 100 the point is at
    // 97, beyond 90.
    EXPECT_TRUE(down(count->convertToWorldSpace({s.width - 3, s.height - 3})));
    EXPECT_EQ(top_->PressedWidget, count);
    up();
}

TEST_F(TopPanel, BadgeShowsTheJobsAttackRangeAndIcon) {
    TActor* me = makeMe();
    me->Ability.AttackLo = 5, me->Ability.AttackHi = 9;
    me->Ability.MagicLo = 7, me->Ability.MagicHi = 12;
    // The largest unsigned 16-bit value has to appear as 65535, not as a negative number.
    me->Ability.TaoLo = 3, me->Ability.TaoHi = 65535;
    auto* label = dynamic_cast<engine::ui::Text*>(widget("ZDLNode/atlasLabel"));
    auto* icon = dynamic_cast<engine::Sprite*>(widget("ZDLNode/fenlei"));
    ASSERT_TRUE(label && icon);
    // The order matters: job 3 changes nothing, so it shows the badge that job 2 left in the case
    // before.
    const struct {
        int job;
        const char* shown;
        const char* picture;
    } cases[] = {
        {0, "5/9", "res/topzu/gongji.png"},
        {1, "7/12", "res/topzu/mofa.png"},
        {2, "3/65535", "res/topzu/daoshu.png"},
        {3, "3/65535", "res/topzu/daoshu.png"}, // an assassin keeps the last badge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        me->Job = uint8_t(c.job);
        hud_->Update(0.1f); // the HUD tick refreshes the badge
        EXPECT_EQ(label->getString(), c.shown);
        engine::Texture2D* expected = engine::TextureCache::getInstance().addImage(c.picture);
        ASSERT_TRUE(expected);
        EXPECT_EQ(icon->getTexture(), expected);
    }
    // Without an own actor there is no ability record to read. The marker text shows that the
    // refresh then leaves the label alone.
    g_MySelf = nullptr;
    label->setString("kept");
    top_->RefreshData();
    EXPECT_EQ(label->getString(), "kept");
}

TEST_F(TopPanelRequests, TeamBarAndMemberActionsSendTheirRequests) {
    TActor* me = makeMe(120, 130);
    // The own name equals the leader's in the team below, which is what lets the kick request
    // through.
    me->Name = gbk("队长");
    g_PrivateChatName.clear();
    g_sMapTitle = gbk("比奇城");
    teamTab();
    // The second record carries a guild after the backslash, yet the requests below must hold the
    // bare name.
    setTeam({MakeMember(gbk("队长"), 1, 30, 10, 20, 5, 10, 0, true), MakeMember(gbk("小明\\行会"), 22)});
    ASSERT_EQ(entries(), 2u);
    // A tap on a row closes an open pop-up, so it is hidden first to make this tap open it. A
    // failed ASSERT here leaves only the lambda, not the test.
    auto openFor = [&](size_t i) {
        widget("DNode")->setVisible(false);
        tap(entry(i));
        ASSERT_TRUE(widget("DNode")->isVisible());
    };
    // The number n is the index in the touch list: 0 sends the own position, 1 leaves, 2 kicks, 3
    // views, 4 trades, 5 whispers and 6 closes.
    auto action = [&](size_t member, int n) {
        openFor(member);
        // By tag: the pop-up keeps the member's name as the name of "weizhi_2".
        tap(top_->GetTouchWidgets().at(size_t(n)));
        EXPECT_FALSE(widget("DNode")->isVisible());
    };
    auto* chat = dynamic_cast<ChatUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHAT));
    // Each step is paired with the requests it must send, an empty list meaning none. State
    // carries over: the change of leader comes after the steps that need the old one, and leaving
    // comes after the member actions because it empties the rows they tap.
    nettest::expectRequests(
        {
            {"own position to the team", [&] { action(1, 0); }, {{3030, 0, 0, 0, 0, "!! " + gbk("比奇城") + "[120:130]"}}},
            {"view the member", [&] { action(1, 3); }, {{1020, 1000, 1001, 1002, 1003, gbk("小明")}}},
            {"kick the member", [&] { action(1, 2); }, {{1022, 0, 0, 0, 0, gbk("小明")}}},
            {"the leader cannot kick himself", [&] { action(0, 2); }, {}},
            {"trade", [&] { action(1, 4); }, {{1025, 0, 0, 0, 0, ""}}},
            {"no trade while dead",
             [&] {
                 // Set back after the action, or the later steps would run with a dead actor.
                 me->Dead = 1;
                 action(1, 4);
                 me->Dead = 0;
             },
             {}},
            {"whisper opens the chat", [&] { action(1, 5); }, {}},
            {"close sends nothing", [&] { action(1, 6); }, {}},
            {"a member may not kick",
             [&] {
                 g_GroupNe = gbk("小明");
                 action(0, 2);
             },
             {}},
            {"leave the team", [&] { action(1, 1); }, {{1022, 0, 0, 0, 0, gbk("队长")}}},
            {"group mode too soon after the last group reply",
             [&] {
                 // A tap 100 ms after the last reply sends nothing and one after 600 ms is sent,
                 // so the required wait lies in between.
                 g_dwChangeGroupModeTick = hud::NowMs() - 100;
                 tapWidget("ZNode/Sprite1");
             },
             {}},
            {"group mode",
             [&] {
                 // Shown by hand, because a hidden widget takes no touch.
                 widget("ZNode/Sprite1")->setVisible(true);
                 g_dwChangeGroupModeTick = hud::NowMs() - 600;
                 tapWidget("ZNode/Sprite1");
             },
             {{1019, 0, 3, 0, 0, ""}}},
        },
        kCertification);
    // Leaving emptied the team and its list, and the group button went away
    // once pressed.
    EXPECT_TRUE(g_GroupMembers.empty());
    EXPECT_EQ(entries(), 0u);
    EXPECT_FALSE(widget("ZNode/Sprite1")->isVisible());
    ASSERT_TRUE(chat);
    EXPECT_TRUE(chat->isVisible());
    // The refusals are floating lines of the play layer's HUD.
    const FloatingPromptQueue& lines = CurrentMainUILayer()->GetCenterPrompts();
    // Guards the end() - 2 below, which would reach before the start of a shorter queue.
    ASSERT_GE(lines.size(), 2u);
    // Only the last two lines are compared, so earlier ones do not matter. The refused trade
    // between the two kicks and the early group tap after them must not have added any.
    EXPECT_EQ(FloatingPromptQueue(lines.end() - 2, lines.end()),
              (FloatingPromptQueue{gbk("您是队长，不能踢自己出队伍..."), gbk("您不是队长，无法使用此操作...")}));
}

TEST_F(TopPanel, TeamWindowButtonOpensTheTeamPanelOfTheTeamWindow) {
    teamTab();
    setTeam({MakeMember("a", 11)});
    tapWidget("ZNode/Sprite2");
    auto* team = dynamic_cast<TeamUI*>(UIManagerEx::GetInstance()->GetUI(UI_TEAM));
    ASSERT_TRUE(team);
    EXPECT_TRUE(team->isVisible());
}

// The panel drawn by the software renderer with two members, saved as
// "screens/top_panel.png" beside the test program.
using TopPanelScreenshot = hudtest::SoftwareScreenOf<hudtest::TopPanelFixture>;

TEST_F(TopPanelScreenshot, TeamListShowsRowsWithBarsAndThePopUp) {
    TActor* me = makeMe();
    me->Ability.AttackLo = 12, me->Ability.AttackHi = 30;
    hud_->Update(0.1f);
    teamTab();
    setTeam({MakeMember(gbk("队长"), 1, 30, 100, 100, 50, 100, 0, true), MakeMember(gbk("小明"), 22, 12, 25, 100, 0, 0, 1)});
    tap(entry(1));
    frame();
    frame();
    EXPECT_TRUE(Save("top_panel.png"));
    const engine::Rect row = entry(0)->getWorldBoundingBox();
    EXPECT_GT(Drawn(row), int(row.size.width * row.size.height) / 2) << "a member row is drawn";
    const engine::Rect popup = widget("DNode")->getWorldBoundingBox();
    EXPECT_GT(Drawn(popup), int(popup.size.width * popup.size.height) / 2) << "the pop-up is drawn";
    // The full HP bar of the first row is drawn longer than the quarter bar
    // of the second.
    auto barPixels = [&](engine::Node* e) {
        engine::Node* b = e->getChildByName("LoadingBarhp");
        const engine::Rect r = b->getWorldBoundingBox();
        int n = 0;
        for (int x = int(r.getMinX()); x < int(r.getMaxX()); ++x) {
            // World y counts from the bottom and picture rows from the top, hence the flip on a
            // screen 720 high: y 100 is row 619.
            const engine::Color4B p = soft_->getPixel(x, 720 - 1 - int(r.getMidY()));
            // The condition adds 1 for each reddish pixel, so n measures the filled part of the
            // bar along its middle line.
            n += p.r > 150 && p.g < 120;
        }
        return n;
    };
    // The bars stand at 100 and 25 percent, so about four times the pixels are expected; asking
    // for more than double leaves room for edges.
    EXPECT_GT(barPixels(entry(0)), 2 * barPixels(entry(1)));
}

TEST_F(TopPanelScreenshot, QuestListShowsEntriesWithDoneMarkAndHighlight) {
    top_->senRwData(1, gbk("<去比奇城/@q1>找村长"));
    top_->senRwData(2, gbk("杀死十只鹿\\(3/10)"));
    top_->SetQMission(300, 1, "");
    // The rows need their final places before the frame is drawn and before the touch point is
    // taken from one of them.
    list()->doLayout();
    frame();
    // The held entry is lit by its highlight.
    auto lit = [](engine::Color4B c) { return c.r > 60 && c.g > 50; };
    const engine::Rect held = entry(1)->getWorldBoundingBox();
    // Bright pixels, such as those of the text, may be there before the touch, so this count is
    // the baseline: the highlight has to add more than half the row's area.
    const int before = Count(held, lit);
    down(centre(entry(1)));
    frame();
    EXPECT_TRUE(Save("top_panel_quests.png"));
    EXPECT_GT(Count(held, lit), before + int(held.size.width * held.size.height) / 2);
    up();
    engine::Node* done = entry(0)->getChildByName("is");
    const engine::Rect mark = done->getWorldBoundingBox();
    EXPECT_GT(Drawn(mark), int(mark.size.width * mark.size.height) / 2) << "the done mark is drawn";
}

} // namespace
