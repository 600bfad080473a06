// The quest tracker of the top panel: quests announced, set, replaced, done
// and removed, in and out of view; ids outside the slot table; the resets;
// and the links of a quest text.
#include <gtest/gtest.h>

#include "tests/hud/TopPanelFixture.h"
#include "tests/net/RequestGroups.h"
#include "ui/RichTextEx.h"

namespace {

using hudtest::gbk;
using hudtest::MakeMember;
using QuestTracker = hudtest::TopPanelFixture;
using QuestLinks = hudtest::TopPanelNetFixture;

// Entries carry their quest id as tag, so the result gives both which quests are shown and in what
// order.
std::vector<int> Tags(engine::ui::ListView* list) {
    std::vector<int> tags;
    for (engine::ui::Widget* w : list->getItems()) tags.push_back(w->getTag());
    return tags;
}

// The steps build on each other. The list and the store are checked apart because they may differ:
// after the fourth step only quest 4 is shown while four records are stored, and the rebuild
// brings the two together.
TEST_F(QuestTracker, AnnouncedQuestsShowAtOnceAndSetOnesAtTheNextRebuild) {
    const struct {
        const char* name;
        std::function<void()> act;
        std::vector<int> shown;
        size_t stored;
    } steps[] = {
        {"announced", [&] { top_->senRwData(4, "four"); }, {4}, 1},
        {"announced with an empty text: stored, not shown", [&] { top_->senRwData(7, ""); }, {4}, 2},
        {"set", [&] { top_->SetQMission(100, 2, "two"); }, {4}, 3},
        {"set with an empty text", [&] { top_->SetQMission(100, 9, ""); }, {4}, 4},
        {"the quest tab rebuilds in arrival order", [&] { questTab(); }, {4, 7, 2, 9}, 4},
        {"announced again: updated in place", [&] { top_->senRwData(7, "seven"); }, {4, 7, 2, 9}, 4},
        {"removed while shown", [&] { top_->SetQMission(200, 2, ""); }, {4, 7, 9}, 3},
        {"removing an unknown id", [&] { top_->SetQMission(200, 3, ""); }, {4, 7, 9}, 3},
        {"kinds other than 100, 200 and 300", [&] { top_->SetQMission(400, 4, "x"); }, {4, 7, 9}, 3},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(Tags(list()), s.shown);
        EXPECT_EQ(top_->GetQuestStore().size(), s.stored);
    }
    // The store held 4, 7, 2, 9; with 2 removed the later record moves up, so index 1 is quest 7
    // and index 2 is quest 9.
    EXPECT_EQ(top_->GetQuestStore()[1]->QuestText, "seven");
    EXPECT_EQ(top_->GetQuestStore()[2]->QuestText, "");
    EXPECT_NE(top_->GetQuestText(9), nullptr) << "the empty text has its entry";
}

TEST_F(QuestTracker, ReplacedTextKeepsItsPlaceAndDoneMarkAndDropsTheLinksUntilARebuild) {
    top_->senRwData(1, "one");
    top_->senRwData(2, "two");
    top_->SetQMission(300, 1, "");
    engine::Node* first = entry(0);
    engine::Node* done = first->getChildByName("is");
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->isVisible());
    // Position and height are noted before the text changes, to tell what must stay from what must
    // grow.
    const engine::Vec2 markAt = done->getPosition();
    const float height = first->getContentSize().height;

    // Each doubled backslash is a single one in the text. The new text needs more room than "one",
    // so the same entry node has to grow, and its "Select" child with it.
    top_->senRwData(1, "line one\\line two\\line three");
    ASSERT_EQ(entry(0), first) << "updated in place";
    EXPECT_GT(first->getContentSize().height, height);
    EXPECT_EQ(first->getChildByName("Select")->getContentSize(), first->getContentSize());
    EXPECT_TRUE(done->isVisible());
    EXPECT_EQ(done->getPosition(), markAt);
    // The text's y follows its own content height plus 10, so a text 60 high would stand at 70.
    EXPECT_EQ(top_->GetQuestText(1)->getPosition().y, float(top_->GetQuestText(1)->GetContentHeight()) + 10);

    // Set anew: the entry shows the text but its slot is empty.
    top_->SetQMission(100, 1, "<go/@q1>");
    EXPECT_EQ(Tags(list()), (std::vector<int>{1, 2}));
    EXPECT_EQ(top_->GetQuestText(1), nullptr);
    // GetQuestText(1) gives null now, so the text is reached through the entry's child instead.
    auto* shown = dynamic_cast<RichTextEx*>(first->getChildByName("RichText"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetLinkLabels().size(), 1u);
    EXPECT_EQ(shown->getTag(), RichTextEx::kQuestTag);
    // The new record is not done and comes last.
    questTab();
    // Setting a known id makes a new record at the end of the store, unlike announcing it, which
    // updates the old one. Quest 1 therefore moves behind 2 and loses its done mark.
    EXPECT_EQ(Tags(list()), (std::vector<int>{2, 1}));
    EXPECT_FALSE(entry(1)->getChildByName("is")->isVisible());
    EXPECT_NE(top_->GetQuestText(1), nullptr);
}

// A change made while the list is out of view goes to the store alone. The list catches up at
// questTab(), so the shown entries are no measure of what is stored.
TEST_F(QuestTracker, ChangesOutOfViewReachTheRecordsAndShowAtTheRebuild) {
    top_->senRwData(1, "one");
    top_->senRwData(2, "two");
    teamTab();
    top_->SetQMission(300, 1, "");
    EXPECT_EQ(top_->GetQuestStore()[0]->QuestDone, 1);
    questTab();
    EXPECT_TRUE(entry(0)->getChildByName("is")->isVisible());
    EXPECT_FALSE(entry(1)->getChildByName("is")->isVisible());

    // The first tap hides the list and the second shows it again. Showing it does not rebuild it:
    // the removed quest 2 is still listed until the quest tab is chosen.
    tapWidget("zhong");
    settle();
    top_->SetQMission(200, 2, "");
    EXPECT_EQ(top_->GetQuestStore().size(), 1u);
    EXPECT_EQ(Tags(list()), (std::vector<int>{1, 2})) << "the hidden list keeps the entry";
    tapWidget("zhong");
    settle();
    EXPECT_EQ(Tags(list()), (std::vector<int>{1, 2}));
    questTab();
    EXPECT_EQ(Tags(list()), (std::vector<int>{1}));
}

// The checks pin the upper limit from both sides: 50 is refused by all four ways in, 49 is taken.
TEST_F(QuestTracker, IdsOutsideTheSlotTableAreRefused) {
    const struct {
        const char* name;
        std::function<void()> act;
    } refused[] = {
        {"set -1", [&] { top_->SetQMission(100, -1, "x"); }},
        {"set 50", [&] { top_->SetQMission(100, 50, "x"); }},
        {"set 65535", [&] { top_->SetQMission(100, 65535, "x"); }},
        {"done 50", [&] { top_->SetQMission(300, 50, ""); }},
        {"remove 50", [&] { top_->SetQMission(200, 50, ""); }},
        {"announce 50", [&] { top_->senRwData(50, "x"); }},
        {"announce -7", [&] { top_->senRwData(-7, "x"); }},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        r.act();
        EXPECT_TRUE(top_->GetQuestStore().empty());
        EXPECT_EQ(entries(), 0u);
    }
    // Each refusal logs exactly one line, so the count also shows that none of the calls was
    // dropped silently.
    EXPECT_EQ(logged("quest id"), std::size(refused));
    // Reading a slot outside the table gives null as well.
    EXPECT_EQ(top_->GetQuestText(50), nullptr);
    top_->senRwData(49, "last");
    EXPECT_EQ(Tags(list()), (std::vector<int>{49}));
    EXPECT_NE(top_->GetQuestText(49), nullptr);
}

// A first field of 100, 200 or 300 sets, removes or marks done the quest named by the second
// field. With 1 the message is an announcement and the id comes from the third field.
TEST_F(QuestTracker, Message688SetsByItsFirstFieldAndAnnouncesOtherwise) {
    makeMe();
    auto quest = [&](int p1, int p2, int p3, const std::string& text) {
        deliver(ODClient::MakeDefaultMsg(688, 0, p1, p2, p3, 0), ODClient::EncodeString(text.c_str()));
    };
    const struct {
        const char* name;
        int p1, p2, p3;
        std::string text;
        std::vector<int> shown;
    } steps[] = {
        {"announced by its third field", 1, 0, 6, "six", {6}},
        {"an empty announcement is dropped", 1, 0, 8, "", {6}},
        {"set: shown at the next rebuild", 100, 3, 0, "three", {6}},
        {"done", 300, 6, 0, "", {6}},
        {"400 is ignored", 400, 6, 0, "x", {6}},
        {"removed", 200, 6, 0, "", {}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        quest(s.p1, s.p2, s.p3, s.text);
        EXPECT_EQ(Tags(list()), s.shown);
    }
    // The rebuild shows what was really stored. Quest 8 is absent, so the message drops an empty
    // announcement before it is stored, whereas a direct senRwData(7, "") keeps a record.
    questTab();
    EXPECT_EQ(Tags(list()), (std::vector<int>{3}));
    // The manager's window is a different object from top_, the one that received the messages.
    auto* hidden = dynamic_cast<MainUITop*>(UIManagerEx::GetInstance()->GetUI(UI_MAINUITOP));
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(hidden->GetQuestStore().empty()) << "the hidden window copy is not driven";
}

TEST_F(QuestTracker, LogOnAndLogOutForgetTheQuests) {
    const struct {
        const char* name;
        std::function<void()> reset;
        bool listEmptied;
    } resets[] = {
        // The log-out rebuilds the list before it forgets the records.
        {"log-out", [&] { top_->RenwuData(5); }, false},
        {"log-on", [&] { top_->RefresClear(1); }, true},
    };
    // Each round starts on the team tab, so the check of ListMode proves that the reset itself
    // switched to the quests.
    for (const auto& r : resets) {
        SCOPED_TRACE(r.name);
        teamTab();
        // The list holds plain pointers, so the members left by the round before are deleted
        // before the list is replaced. Log-out leaves its member there; log-on runs last and
        // empties the list, which the final check needs.
        for (TGroupMember* m : g_GroupMembers) delete m;
        g_GroupMembers = {MakeMember("a", 11)};
        top_->senRwData(3, "three");
        r.reset();
        EXPECT_EQ(top_->ListMode, MainUITop::kQuestMode);
        EXPECT_TRUE(top_->GetQuestStore().empty());
        // After the log-out the entry of quest 3 is still listed although its record is gone; the
        // next questTab() clears it.
        EXPECT_EQ(entries() == 0, r.listEmptied);
        questTab();
        EXPECT_EQ(entries(), 0u);
    }
    EXPECT_TRUE(g_GroupMembers.empty()) << "log-on also forgets the team";
}

TEST_F(QuestLinks, ALinkTappedInAQuestTextGoesToTheQuestPanelsNpcAndADragRunsNone) {
    top_->senRwData(5, gbk("去<找村长/@q5>"));
    // Laid out at once, so that the touch points computed from the link's position below are up to
    // date.
    list()->doLayout();
    // Looked up on every use, because setting the quest anew empties the slot and a rebuild fills
    // it again. It must not be called between those two.
    auto link = [&] { return top_->GetQuestText(5)->GetLinkLabels().at(0).get(); };
    const nettest::SentFrame choice{1011, RichTextEx::kQuestTag, 0, 0, 0, "@q5"};
    nettest::expectRequests(
        {
            {"tap the link", [&] { tap(link()); }, {choice}},
            {"a drag that ends on the link",
             [&] {
                 // The touch goes down 5 units off the link's centre and is lifted right on it, so
                 // the movement alone keeps the link from running.
                 down(centre(link()) + engine::Vec2(0, -5));
                 moveTo(centre(link()));
                 up();
             },
             {}},
            {"after the quest is set anew its links wait for a rebuild",
             [&] {
                 top_->SetQMission(100, 5, gbk("去<找村长/@q5>"));
                 list()->doLayout();
                 // The slot is empty here, so the link is found through the entry. It is there and
                 // can be tapped, yet sends nothing.
                 auto* shown = dynamic_cast<RichTextEx*>(entry(0)->getChildByName("RichText"));
                 ASSERT_TRUE(shown && !shown->GetLinkLabels().empty());
                 tap(shown->GetLinkLabels()[0].get());
             },
             {}},
            {"after the rebuild",
             [&] {
                 // The rebuild fills the slot again, so link() works and the same tap sends the
                 // same choice as in the first case.
                 questTab();
                 list()->doLayout();
                 tap(link());
             },
             {choice}},
        },
        kCertification);
}

} // namespace
