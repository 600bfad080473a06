/*
 * Checks how a ListView orders, lays out and scrolls its rows, and how clone() copies widget
 * trees. The list tests share one 100 x 100 view and read the inner container's y: 0 shows the
 * bottom, and 100 minus the inner height shows the top. Movement comes from jumps, timed scrolls
 * or touches, and timed motion needs advance() to run the clock. The clone test builds one
 * template with varied children, then changes and touches the copy to show that the original is
 * unaffected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetTouchRouter.h"

using namespace engine;
using namespace engine::ui;

namespace {

class ListViewTest : public uitest::ListFixture {
protected:
    // Content adaptation is turned off before the size is set, so that the explicit 100 x h is
    // what the list lays out.
    RefPtr<Button> row(const std::string& name, float h = 40) {
        auto b = Button::create();
        b->ignoreContentAdaptWithSize(false);
        b->setContentSize({100, h});
        b->setName(name);
        return b;
    }
    // Joins the row names in list order, so with one-letter names a whole arrangement compares as
    // one short string.
    std::string names() {
        std::string s;
        for (Widget* w : list_->getItems()) s += w->getName();
        return s;
    }
};

TEST_F(ListViewTest, ItemsInsertRemoveAndLayOutTopDown) {
    list_->pushBackItem(row("a"));
    list_->pushBackItem(row("c"));
    list_->insertItem(row("b"), 1);
    // An index past the end appends the row, so d lands after c.
    list_->insertItem(row("d"), 99);
    EXPECT_EQ(names(), "abcd");
    EXPECT_EQ(list_->getInnerContainerSize(), Size(100, 160));
    // Rows stack down from the inner height of 160, and the position is the row's centre: 140,
    // 100, 60 and 20.
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(list_->getItem(i)->getPositionY(), 160 - 40 * float(i) - 20) << i;
    EXPECT_EQ(list_->getIndex(list_->getItem(2)), 2);

    list_->removeItem(0);
    list_->removeItem(17); // nothing there
    EXPECT_EQ(names(), "bcd");
    Widget* c = list_->getItem(1);
    c->removeFromParent(); // taken out by other means
    // The row left through the node tree and not through removeItem, yet the list's own order must
    // drop it too.
    EXPECT_EQ(names(), "bd");
    EXPECT_EQ(list_->getIndex(c), -1);
    list_->removeAllItems();
    EXPECT_EQ(list_->getItemCount(), 0u);
    // The inner container does not shrink below the view, so an empty list still reports 100 x
    // 100.
    EXPECT_EQ(list_->getInnerContainerSize(), Size(100, 100));
}

TEST_F(ListViewTest, JumpsAndGrowthKeepWhatTheReaderSees) {
    for (const char* n : {"a", "b", "c"}) list_->pushBackItem(row(n)); // 120 high in a 100 view
    list_->jumpToTop();
    // Three rows make 120, so the top is at 100 - 120 = -20. Each later push of 40 lowers y by the
    // same 40, which keeps the distance to the top edge: -20 becomes -60, and 0 becomes -40.
    EXPECT_FLOAT_EQ(innerY(), -20);
    list_->pushBackItem(row("d"));
    EXPECT_FLOAT_EQ(innerY(), -60); // still showing the top
    list_->jumpToBottom();
    EXPECT_FLOAT_EQ(innerY(), 0);
    list_->pushBackItem(row("e"));
    EXPECT_FLOAT_EQ(innerY(), -40); // the top edge stays put; a jump follows the new row
    list_->jumpToBottom();
    EXPECT_FLOAT_EQ(innerY(), 0);

    list_->setItemsMargin(10);
    list_->setGravity(ListView::Gravity::LEFT);
    auto narrow = row("n");
    narrow->setContentSize({40, 40});
    list_->insertItem(narrow, 0);
    list_->forceDoLayout();
    // Rows a to e and the new one make six heights of 40 with five gaps between them, 290 in all;
    // no margin is added at the ends.
    EXPECT_EQ(list_->getInnerContainerSize(), Size(100, 6 * 40 + 5 * 10));
    EXPECT_FLOAT_EQ(narrow->getPositionX(), 20); // centre of a 40-wide row at the left
}

TEST_F(ListViewTest, ScrollToTopMovesOverTime) {
    for (const char* n : {"a", "b", "c"}) list_->pushBackItem(row(n));
    list_->jumpToBottom();
    list_->scrollToTop(1.0f, false);
    EXPECT_TRUE(list_->isAutoScrolling());
    advance(500);
    // The way from 0 to -20 takes one second at even speed, so half the time gives half the
    // distance. The next 600 ms run past the end and must not overshoot.
    EXPECT_NEAR(innerY(), -10, 0.5);
    advance(600);
    EXPECT_FLOAT_EQ(innerY(), -20);
    EXPECT_FALSE(list_->isAutoScrolling());
    list_->jumpToBottom();
    list_->scrollToTop(0, true); // at once
    EXPECT_FLOAT_EQ(innerY(), -20);
}

TEST_F(ListViewTest, DragOnARowScrollsInsteadOfClicking) {
    for (const char* n : {"a", "b", "c"}) list_->pushBackItem(row(n));
    list_->jumpToTop(); // y -20: rows a (top) and most of b show
    int clicks = 0;
    // With a listener the row wants the touch for itself, so the drag below has to take it away
    // from the button for clicks to stay 0.
    static_cast<Button*>(list_->getItem(0))->addClickEventListener([&](Ref*) { ++clicks; });
    auto& d = director();
    d.handleTouchDesign(TouchPhase::Began, 0, {50, 80}); // on row a
    d.handleTouchDesign(TouchPhase::Moved, 0, {50, 83}); // within the slop: no scroll yet
    EXPECT_FLOAT_EQ(innerY(), -20);
    d.handleTouchDesign(TouchPhase::Moved, 0, {50, 95});
    d.handleTouchDesign(TouchPhase::Moved, 0, {50, 140}); // far past the end
    d.handleTouchDesign(TouchPhase::Ended, 0, {50, 140});
    EXPECT_GT(innerY(), 0);
    advance(500); // springs back to the end
    EXPECT_FLOAT_EQ(innerY(), 0);
    EXPECT_EQ(clicks, 0);

    // Touches forwarded by hand scroll the same way.
    auto t = uitest::touchAt({50, 50}, 3);
    ASSERT_TRUE(list_->onTouchBegan(t));
    t->moveTo({50, 40});
    list_->onTouchMoved(t);
    list_->onTouchEnded(t);
    // The finger went down 10 points and the content followed one for one from 0. No frame runs
    // before the check, so no glide can add to it.
    EXPECT_FLOAT_EQ(innerY(), -10);

    // Rows outside the visible part are clipped from touches.
    list_->jumpToBottom(); // row a is now above the view
    Widget* a = list_->getItem(0);
    // Row a spans 80 to 120 of the inner container while the view ends at 100. Local y 30 is at
    // 110 and cut off; local y 10 is at 90 and still reachable.
    EXPECT_FALSE(a->hitTest(a->convertToWorldSpace({50, 30})));
    EXPECT_TRUE(a->hitTest(a->convertToWorldSpace({50, 10})));
}

class CloneTest : public uitest::UiFixture {};

TEST_F(CloneTest, CloneKeepsNamesTagsAndKindsAndIsIndependent) {
    auto tpl = ImageView::create();
    tpl->setName("BossImage");
    tpl->setTag(5);
    tpl->ignoreContentAdaptWithSize(false);
    tpl->setContentSize({200, 50});
    tpl->setVisible(false);
    auto name = Text::create("orc", "msyh.ttf", 18);
    name->setName("name");
    name->setTag(1);
    name->setPosition(10, 25);
    tpl->addChild(name);
    auto hp = LoadingBar::create("", 40);
    hp->setName("hp");
    tpl->addChild(hp);
    // A plain Node with a child of its own, to show that the copy also takes in children that are
    // not widgets, and goes deeper than one level.
    auto mark = Node::create();
    mark->setName("set");
    mark->setVisible(false);
    auto deep = Node::create();
    deep->setName("deep");
    mark->addChild(deep);
    tpl->addChild(mark);
    auto btn = Button::create();
    btn->setName("Button");
    btn->setTitleText("buy");
    int clicks = 0;
    btn->addClickEventListener([&](Ref*) { ++clicks; });
    // Draw order 3 and tag 77 are given on adding, not through setters, and the copy must carry
    // both.
    tpl->addChild(btn, 3, 77);

    RefPtr<Widget> copy = tpl->clone();
    ASSERT_NE(dynamic_cast<ImageView*>(copy.get()), nullptr);
    EXPECT_EQ(copy->getName(), "BossImage");
    EXPECT_EQ(copy->getTag(), 5);
    EXPECT_FALSE(copy->isVisible());
    EXPECT_EQ(copy->getContentSize(), Size(200, 50));
    // The copy comes back without a parent, so the caller has to hold it and add it to a tree.
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(copy->getChildrenCount(), tpl->getChildrenCount());

    auto* cName = copy->getChildByNameAs<Text>("name");
    ASSERT_NE(cName, nullptr);
    EXPECT_NE(cName, name.get());
    EXPECT_EQ(cName->getString(), "orc");
    EXPECT_EQ(cName->getTag(), 1);
    EXPECT_EQ(cName->getPosition(), Vec2(10, 25));
    EXPECT_FLOAT_EQ(copy->getChildByNameAs<LoadingBar>("hp")->getPercent(), 40);
    EXPECT_NE(copy->getChildByPath("set/deep"), nullptr);
    EXPECT_FALSE(copy->getChildByName("set")->isVisible());
    auto* cBtn = copy->getChildByNameAs<Button>("Button");
    ASSERT_NE(cBtn, nullptr);
    EXPECT_EQ(cBtn->getTag(), 77);
    EXPECT_EQ(cBtn->getLocalZOrder(), 3);
    EXPECT_EQ(cBtn->getTitleText(), "buy");

    cName->setString("wolf");
    copy->getChildByName("set")->setVisible(true);
    EXPECT_EQ(name->getString(), "orc");
    EXPECT_FALSE(mark->isVisible());

    // Listeners stay with the original.
    scene()->addChild(copy);
    copy->setVisible(true);
    copy->setPosition(300, 300);
    auto t = uitest::touchAt(cBtn->convertToWorldSpace({1, 1}));
    // The assertion matters for the count below: it proves the copied button took the press, so 0
    // clicks means that no listener was copied and not that the touch missed.
    ASSERT_TRUE(cBtn->onTouchBegan(t));
    cBtn->onTouchEnded(t);
    EXPECT_EQ(clicks, 0);

    // A list keeps its items through a copy.
    auto list = ListView::create();
    list->setContentSize({100, 100});
    list->pushBackItem(copy->clone());
    list->pushBackItem(tpl->clone());
    // Copied rows must be registered as items of the new list and not merely hang below it as
    // children, hence the check through getItemCount and getItem.
    RefPtr<Widget> listCopy = list->clone();
    auto* lc = dynamic_cast<ListView*>(listCopy.get());
    ASSERT_NE(lc, nullptr);
    ASSERT_EQ(lc->getItemCount(), 2u);
    EXPECT_NE(lc->getItem(0), list->getItem(0));
    EXPECT_EQ(lc->getItem(1)->getName(), "BossImage");
}

} // namespace
