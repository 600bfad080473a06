// The tooltip panel on the HUD layer: placement by mode, sizes and scrolling
// with the headless text metrics, the split flow with its requests, posting
// to chat and the designation records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/CharsetConvert.h"
#include "core/xmlManager.h"
#include "support/TouchDriver.h"
#include "tests/net/RequestGroups.h"
#include "tests/windows/social/ChatFixture.h"
#include "tooltips/TipsManagerEx.h"
#include "ui/PromptManager.h"

namespace {

// Names, titles and descriptions go into the client's records in its own charset, so they pass
// through here; captions and field texts are compared as UTF-8 literals instead.
std::string A(const char* utf8) { return CharsetConvert::u2a(utf8); }

// The name goes by its length, so its converted bytes must fit s.Name. Fields not set here stay
// zero; each test fills in the flags, weight and Durability it needs.
TClientItem Item(uint8_t kind, const char* utf8Name, int id) {
    TClientItem c{};
    const std::string name = A(utf8Name);
    c.s.NameLen = static_cast<uint8_t>(name.size());
    std::memcpy(c.s.Name, name.data(), name.size());
    c.s.Kind = kind;
    c.ItemId = id;
    return c;
}

// The panel is reached through a singleton, so what one test leaves in it can reach the next.
// SetUp therefore checks that its root hangs on this test's HUD and puts g_panduduankuang at -1,
// and TearDown closes the panel before the base fixture tears down.
class TipsPanel : public chattest::ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        tips_ = TipsManagerEx::GetInstance();
        ASSERT_NE(tips_->GetRoot(), nullptr);
        ASSERT_EQ(tips_->GetRoot()->getParent(), hud_.get());
        g_panduduankuang = -1;
    }
    void TearDown() override {
        tips_->Close();
        g_panduduankuang = -1;
        ChatFixture::TearDown();
    }
    void describe(const TClientItem& item, const std::string& title = "", bool allowSplit = true) {
        tips_->SetShowData(&item, 0, TStdItem{}, title, allowSplit);
    }
    // Calls the click handler directly, past touch routing and visibility. A missing button ends
    // only this helper; the test goes on.
    void click(int tag) {
        engine::ui::Button* b = tips_->GetButton(tag);
        ASSERT_NE(b, nullptr) << tag;
        tips_->ClicJM(b);
    }
    engine::Size background() const { return tips_->GetBackground()->getContentSize(); }
    TipsManagerEx* tips_ = nullptr;
};

TEST_F(TipsPanel, PlacementByMode) {
    ASSERT_EQ(tips_->GetRoot()->getLocalZOrder(), TipsManagerEx::kZOrder);
    EXPECT_FALSE(tips_->IsPresence());
    const engine::Size screen = director().getVisibleSize();
    ASSERT_EQ(screen.width, 1280);
    ASSERT_EQ(screen.height, 720);
    // Centred, 280 x 200 gives x = (1280 - 280) / 2 = 500 and a top edge at (720 + 200) / 2 = 460,
    // whatever the point. At height 800 the bottom would fall to -40, so it is held at 0 and y is
    // 800; at width 1300 the right edge is held at 1280, so x is -20, not -10. Modes 1 and 2 add
    // their shift after that hold: 1000 + 33 = 1033, and 1000 - 1 = 999 with 200 + 1 = 201. Mode
    // 100 is not held to the screen.
    struct Row {
        const char* what;
        float w, h;
        engine::Vec2 point;
        int mode;
        engine::Vec2 placed;
    } rows[] = {
        {"centred", 280, 200, {5, 5}, 0, {500, 460}},
        {"centred, taller than the screen", 280, 800, {5, 5}, 0, {500, 800}},
        {"centred, wider than the screen", 1300, 200, {5, 5}, 0, {-20, 460}},
        {"skills", 280, 200, {50, 30}, 100, {-40, 30}},
        {"titles inside", 280, 200, {100, 400}, 1, {133, 400}},
        {"titles at the right edge and bottom", 280, 200, {1200, 50}, 1, {1033, 200}},
        {"equipment", 280, 200, {1200, 50}, 2, {999, 201}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        tips_->GetBackground()->setContentSize({r.w, r.h});
        tips_->Show(r.point, r.mode);
        EXPECT_TRUE(tips_->IsPresence());
        EXPECT_EQ(tips_->GetRoot()->getPosition().x, r.placed.x);
        EXPECT_EQ(tips_->GetRoot()->getPosition().y, r.placed.y);
        // The panel hangs down from its top-left corner.
        EXPECT_EQ(tips_->GetRoot()->getAnchorPoint().y, 1);
    }
    tips_->Close();
    EXPECT_FALSE(tips_->IsPresence());
    EXPECT_EQ(tips_->GetList()->getItemCount(), 0u);
}

TEST_F(TipsPanel, SizesAndScrolling) {
    TClientItem board = Item(100, "木牌", 3);
    board.s.Weight = 9;
    describe(board);
    ASSERT_NE(tips_->GetRichText(), nullptr);
    const int h = tips_->GetRichText()->GetContentHeight();
    // The fixed heights below hold only while the text fits the minimum of 115, so taller metrics
    // stop the test here.
    ASSERT_LE(h, 115);
    EXPECT_EQ(background().width, 280);
    EXPECT_EQ(background().height, 125); // the minimum 115 + 10
    EXPECT_EQ(tips_->GetList()->getContentSize().height, 115);
    EXPECT_EQ(tips_->GetList()->getItemCount(), 1u);
    EXPECT_EQ(tips_->GetBackground()->getChildByTag(TipsManagerEx::kScrollHintTag), nullptr);
    EXPECT_FALSE(tips_->GetActionButton()->isVisible());

    describe(board, A("售价: 10"));
    EXPECT_EQ(background().height, 167); // a title raises the minimum to 157

    // A long description scrolls: the list stops at the screen, the hint shows.
    std::string text;
    for (int i = 0; i < 60; ++i) text += std::string(i ? "\\" : "").append(A("很长的说明"));
    // The map is shared and keyed by item name, so the text is put in before describe and taken
    // out right after, ahead of the asserts that could leave the test early. The panel keeps what
    // it has built.
    xmlManager::GetInstance()->GoodsMap[board.s.GetName()].special = text;
    describe(board);
    xmlManager::GetInstance()->GoodsMap.erase(board.s.GetName());
    const int tall = tips_->GetRichText()->GetContentHeight();
    ASSERT_GE(tall, TipsManagerEx::kScrollHintHeight);
    EXPECT_EQ(tips_->GetList()->getContentSize().height, HIGHTASYS - 10);
    EXPECT_EQ(background().height, HIGHTASYS);
    EXPECT_EQ(tips_->GetList()->getInnerContainerSize().height, tall);
    EXPECT_NE(tips_->GetBackground()->getChildByTag(TipsManagerEx::kScrollHintTag), nullptr);
    // Shown from its top.
    EXPECT_EQ(tips_->GetList()->getInnerContainerPosition().y, HIGHTASYS - 10 - tall);

    // A designation record takes the hint away; its name stays inside its field.
    TFHStdItem title{};
    const std::string name = A("勇者");
    title.TitleNameLen = static_cast<uint8_t>(name.size());
    std::memcpy(title.TitleName, name.data(), name.size());
    // The pair 0 and 3 is written as the range 0-3; once this is back to 0, the markup has no such
    // line at all.
    title.TitleStats[0][1] = 3;
    tips_->SetShowDataEX(&title);
    EXPECT_EQ(tips_->GetBackground()->getChildByTag(TipsManagerEx::kScrollHintTag), nullptr);
    EXPECT_EQ(tips_->GetMarkup(), "<" + name + "/FCOLOR=251> \\" + A("防御：") + "0-3\\");
    EXPECT_EQ(background().width, 150);
    title.TitleStats[0][1] = 0;
    title.TitleNameLen = 100; // beyond its field: held to the 17 bytes
    // Filling the whole field leaves no terminator, so only the limit on the length stops the name
    // at 17 letters.
    std::memset(title.TitleName, 'a', sizeof title.TitleName);
    tips_->SetShowDataEX(&title);
    EXPECT_EQ(tips_->GetMarkup(), "<" + std::string(17, 'a') + "/FCOLOR=251> \\");

    TClientItem bad = board;
    // Unlike the title's length, this one is not cut to fit: the list is left with no item.
    bad.s.NameLen = 200;
    describe(bad);
    EXPECT_EQ(tips_->GetList()->getItemCount(), 0u);
}

TEST_F(TipsPanel, SplitFlowSendsOnlyCountsTheStackHolds) {
    TClientItem stack = Item(47, "金条", 55);
    stack.s.Flag20 = 5;
    // Durability is the number of pieces in the stack here: 20 can be split off, 21 cannot. Flag20
    // at 5 offers the split, at 4 it does not.
    stack.Durability = 20;
    describe(stack, "", false);
    EXPECT_FALSE(tips_->GetActionButton()->isVisible()) << "the stall windows offer no split";
    TClientItem other = stack;
    other.s.Flag20 = 4;
    describe(other);
    EXPECT_FALSE(tips_->GetActionButton()->isVisible());

    // Brings the panel to a pending split with an empty field. A sent request or a cancel drops
    // the pending item, so a group that follows one calls this again.
    auto open = [&] {
        describe(stack);
        tips_->Show({0, 0}, 0);
        ASSERT_TRUE(tips_->GetActionButton()->isVisible());
        EXPECT_EQ(tips_->GetActionButton()->getTag(), TipsManagerEx::kSplitTag);
        EXPECT_EQ(tips_->GetActionLabel()->getString(), "拆 分");
        EXPECT_EQ(tips_->PendingItemId, 55);
        click(TipsManagerEx::kSplitTag);
        EXPECT_TRUE(tips_->GetSplitPanel()->isVisible());
        EXPECT_EQ(tips_->GetField()->getString(), "");
    };
    // Each group has a label, an action and the requests it must cause, an empty list meaning
    // none. In the request for 12, 55 is the item and 12 the count. The groups carry on from one
    // another on the same panel, so their order matters.
    nettest::expectRequests(
        {
            {"OK on the empty field",
             [&] {
                 open();
                 click(TipsManagerEx::kOkTag);
                 EXPECT_TRUE(tips_->IsPresence());
             },
             {}},
            {"minus at 1, plus twice",
             [&] {
                 // The counter cannot go below 1, and a minus there leaves the field blank. Two
                 // pluses take it from 1 to 3, and the next minus back to 2.
                 click(TipsManagerEx::kMinusTag);
                 EXPECT_EQ(tips_->SplitCounter, 1);
                 EXPECT_EQ(tips_->GetField()->getString(), "");
                 click(TipsManagerEx::kPlusTag);
                 click(TipsManagerEx::kPlusTag);
                 EXPECT_EQ(tips_->GetField()->getString(), "3");
                 click(TipsManagerEx::kMinusTag);
                 EXPECT_EQ(tips_->GetField()->getString(), "2");
             },
             {}},
            {"typed 12 is sent",
             [&] {
                 // The field wins over the counter, which the clicks left at 2, and only its
                 // leading digits count.
                 tips_->GetField()->setString("12abc");
                 click(TipsManagerEx::kOkTag);
                 EXPECT_FALSE(tips_->IsPresence());
                 EXPECT_EQ(tips_->PendingItemId, -1);
                 EXPECT_EQ(tips_->SplitCounter, 1);
                 EXPECT_EQ(tips_->GetField()->getString(), "");
             },
             {{9810, 55, 12, 0, 0, ""}}},
            {"more than the stack holds",
             [&] {
                 open();
                 // Both refusals keep the panel and its pending item, which is why the next group
                 // can send without calling open.
                 tips_->GetField()->setString("21");
                 click(TipsManagerEx::kOkTag);
                 EXPECT_TRUE(tips_->IsPresence());
                 tips_->GetField()->setString("-3");
                 click(TipsManagerEx::kOkTag);
                 EXPECT_TRUE(tips_->IsPresence());
             },
             {}},
            {"the whole stack",
             [&] {
                 tips_->GetField()->setString("20");
                 click(TipsManagerEx::kOkTag);
             },
             {{9810, 55, 20, 0, 0, ""}}},
            {"cancel",
             [&] {
                 open();
                 tips_->GetField()->setString("5");
                 click(TipsManagerEx::kCancelTag);
                 EXPECT_FALSE(tips_->IsPresence());
                 EXPECT_FALSE(tips_->GetSplitPanel()->isVisible());
                 EXPECT_EQ(tips_->PendingItemId, -1);
                 // OK with nothing pending changes nothing.
                 click(TipsManagerEx::kOkTag);
             },
             {}},
        },
        kCertification);
}

// The split as a player reaches it: clicks through the play layer's touch
// path on the tooltip's buttons and a count typed into its field. A count
// past the stack is refused with a line that says why; a prompt waiting for
// its answer holds the clicks on the tooltip behind it.
TEST_F(TipsPanel, TheSplitButtonsAnswerClicksThroughThePlayLayer) {
    becomePlayLayersHud();
    // Touch and text steps run fixture frames, so the answer to a tap is in place when the next
    // line checks it.
    testsupport::TouchDriver finger([this](int64_t ms) { frame(ms); });
    TClientItem stack = Item(47, "金条", 55);
    stack.s.Flag20 = 5;
    stack.Durability = 20;
    auto told = [&](const char* utf8) {
        const auto& lines = CurrentMainUILayer()->GetCenterPrompts();
        return std::find(lines.begin(), lines.end(), A(utf8)) != lines.end();
    };
    nettest::expectRequests(
        {
            {"more than the stack holds is refused, and the player is told",
             [&] {
                 describe(stack);
                 tips_->Show({0, 0}, 0);
                 // A true result only says that the button was shown and touched, not that it
                 // answered, so the effect is checked separately.
                 ASSERT_TRUE(finger.tap(tips_->GetActionButton()));
                 ASSERT_TRUE(tips_->GetSplitPanel()->isVisible());
                 ASSERT_TRUE(finger.typeInto(tips_->GetField(), "21"));
                 ASSERT_TRUE(finger.tap(tips_->GetButton(TipsManagerEx::kOkTag)));
                 EXPECT_TRUE(tips_->IsPresence()) << "the panel stays for another count";
                 EXPECT_TRUE(told("拆分的数量不能超过物品的数量"));
             },
             {}},
            {"behind a prompt the tooltip's buttons take no click",
             [&] {
                 PromptManager* prompt = PromptManager::GetInstance();
                 prompt->SetData(PROMPT_CANCEL_CONFIRM, A("确定吗？"), nullptr);
                 prompt->Show();
                 ASSERT_TRUE(prompt->IsPresence());
                 // 5 is a count the stack would allow, so a click that reached OK would send a
                 // request and break the empty list below.
                 tips_->GetField()->setString("5");
                 finger.tapAt(testsupport::TouchDriver::centreOf(tips_->GetButton(TipsManagerEx::kOkTag)));
                 EXPECT_TRUE(prompt->IsPresence());
                 prompt->Close();
             },
             {}},
            {"plus and OK split the count off",
             [&] {
                 ASSERT_TRUE(tips_->IsPresence());
                 // The groups before left other counts behind, so field and counter are put back
                 // by hand for two pluses to give 3.
                 tips_->GetField()->setString("");
                 tips_->SplitCounter = 1;
                 ASSERT_TRUE(finger.tap(tips_->GetButton(TipsManagerEx::kPlusTag)));
                 ASSERT_TRUE(finger.tap(tips_->GetButton(TipsManagerEx::kPlusTag)));
                 EXPECT_EQ(tips_->GetField()->getString(), "3");
                 ASSERT_TRUE(finger.tap(tips_->GetButton(TipsManagerEx::kOkTag)));
                 EXPECT_FALSE(tips_->IsPresence());
             },
             {{9810, 55, 3, 0, 0, ""}}},
        },
        kCertification);
}

TEST_F(TipsPanel, PostToChatFromTheBag) {
    TClientItem sword = Item(5, "长剑", 91);
    sword.s.Flag21 = 1;
    // The offer depends on the chat window and on where the item was asked for: with the window
    // open, 2 offers the post and 1 does not.
    g_panduduankuang = 2;
    describe(sword);
    EXPECT_FALSE(tips_->GetActionButton()->isVisible()) << "chat window closed";

    UIManagerEx::GetInstance()->Open(UI_CHAT);
    // Without this check the refusal below could pass merely because the window never opened.
    ASSERT_TRUE(chat_->isVisible());
    g_panduduankuang = 1;
    describe(sword);
    EXPECT_FALSE(tips_->GetActionButton()->isVisible()) << "asked for from the chat window";
    EXPECT_EQ(tips_->GetActionButton()->getTag(), TipsManagerEx::kDisabledTag);

    g_panduduankuang = 2;
    g_nitemidx = 91;
    describe(sword);
    ASSERT_TRUE(tips_->GetActionButton()->isVisible());
    EXPECT_EQ(tips_->GetActionButton()->getTag(), TipsManagerEx::kPostTag);
    EXPECT_EQ(tips_->GetActionLabel()->getString(), "发布聊天");
    EXPECT_EQ(tips_->PendingItemName, A("长剑")) << "posted unmarked";
    tips_->Show({0, 0}, 0);
    click(TipsManagerEx::kPostTag);
    // The pending name is in the client's charset, while the input shows it in braces as UTF-8.
    EXPECT_EQ(chat_->GetInput()->getString(), "{长剑}");
    EXPECT_FALSE(tips_->IsPresence());
    EXPECT_EQ(tips_->PendingItemId, -1);

    // A potion never offers the post.
    describe(Item(0, "药水", 92));
    EXPECT_FALSE(tips_->GetActionButton()->isVisible());
}

} // namespace
