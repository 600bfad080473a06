// Scroll and list views: what they clip (null renderer's draw list and the
// software renderer's pixels) and how they move under the finger and on
// their own (manual clock).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/WidgetTouchRouter.h"

using namespace engine;
using namespace engine::ui;

namespace {

RefPtr<Layout> solidRow(float w, float h, Color3B c = Color3B::RED) {
    auto row = Layout::create();
    row->setContentSize({w, h});
    row->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    row->setBackGroundColor(c);
    return row;
}

void expectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.getMinX(), want.getMinX(), 0.01) << what;
    EXPECT_NEAR(got.getMinY(), want.getMinY(), 0.01) << what;
    EXPECT_NEAR(got.size.width, want.size.width, 0.01) << what;
    EXPECT_NEAR(got.size.height, want.size.height, 0.01) << what;
}

class ScrollClipTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        director().setRenderer(&renderer_);
    }
    void TearDown() override {
        director().setRenderer(nullptr);
        UiFixture::TearDown();
    }
    NullRenderer renderer_;
};

TEST_F(ScrollClipTest, RowsOfAListInAMovedScaledParentAreCutToTheListInWorldSpace) {
    auto parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    scene()->addChild(parent);
    auto list = ListView::create();
    list->setContentSize({100, 100});
    list->setPosition({10, 10});
    parent->addChild(list);
    std::vector<RefPtr<Layout>> rows;
    for (int i = 0; i < 4; ++i) {
        rows.push_back(solidRow(100, 40));
        list->pushBackItem(rows.back());
    }
    list->jumpToTop(); // inner y -60: rows 0 and 1 whole, row 2 cut, row 3 outside
    auto outside = solidRow(10, 10);
    parent->addChild(outside);
    frame();

    const Rect world(120, 70, 200, 200);
    auto& clips = renderer_.clips();
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_TRUE(clips[0].push);
    EXPECT_EQ(clips[0].node, list.get());
    expectRect(clips[0].requested, world, "pushed rectangle");
    EXPECT_FALSE(clips[1].push);
    EXPECT_FALSE(clips[1].clipped);

    for (int i = 0; i < 3; ++i) {
        const DrawRecord* r = renderer_.find(rows[size_t(i)]->getBackGroundColorRenderer());
        ASSERT_NE(r, nullptr) << i;
        EXPECT_TRUE(r->clipped) << i;
        expectRect(r->clip, world, "row clip");
    }
    // Row 2 reaches below the list: its record is whole, the clip cuts it.
    const DrawRecord* cut = renderer_.find(rows[2]->getBackGroundColorRenderer());
    EXPECT_LT(renderer_.frame().boundsOf(*cut).getMinY(), world.getMinY());
    EXPECT_EQ(renderer_.find(rows[3]->getBackGroundColorRenderer()), nullptr); // wholly outside
    const DrawRecord* loose = renderer_.find(outside->getBackGroundColorRenderer());
    ASSERT_NE(loose, nullptr);
    EXPECT_FALSE(loose->clipped);
}

TEST_F(ScrollClipTest, NestedClipsIntersectAndAViewWithClippingOffCutsNothing) {
    auto panel = Layout::create();
    panel->setContentSize({100, 100});
    panel->setPosition({0, 0});
    panel->setClippingEnabled(true);
    scene()->addChild(panel);
    auto view = ScrollView::create();
    view->setContentSize({80, 80});
    view->setPosition({50, 50}); // reaches out of the panel to (130, 130)
    panel->addChild(view);
    auto row = solidRow(80, 80);
    view->addChild(row);
    frame();

    const DrawRecord* r = renderer_.find(row->getBackGroundColorRenderer());
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->clipped);
    expectRect(r->clip, Rect(50, 50, 50, 50), "intersection");
    ASSERT_EQ(renderer_.clips().size(), 4u);
    EXPECT_TRUE(renderer_.clips()[2].push == false && renderer_.clips()[2].clipped); // back to the panel's
    expectRect(renderer_.clips()[2].effective, Rect(0, 0, 100, 100), "after the inner pop");

    // Disjoint clips leave nothing to draw.
    view->setPosition({150, 150});
    frame();
    r = renderer_.find(row->getBackGroundColorRenderer());
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->clip.isEmpty());

    // A layout file can switch clipping off: rows outside are then drawn too.
    auto root = LayoutLoader::createNodeFromString(
        R"(<UILayout><Layout name="root" w="200" h="200">
             <ListView name="list" w="100" h="50" clip="0">
               <Layout name="a" w="100" h="40"/><Layout name="b" w="100" h="40"/>
             </ListView>
           </Layout></UILayout>)", "clip.xml");
    ASSERT_NE(root, nullptr);
    auto* list = static_cast<ListView*>(root->getChildByName("list"));
    EXPECT_FALSE(list->isClippingEnabled());
    scene()->removeAllChildren();
    scene()->addChild(root);
    for (Widget* w : list->getItems()) static_cast<Layout*>(w)->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    list->jumpToTop();
    frame();
    EXPECT_TRUE(renderer_.clips().empty());
    for (Widget* w : list->getItems()) {
        const DrawRecord* rr = renderer_.find(static_cast<Layout*>(w)->getBackGroundColorRenderer());
        ASSERT_NE(rr, nullptr) << w->getName();
        EXPECT_FALSE(rr->clipped);
    }
}

TEST_F(ScrollClipTest, SoftwarePixelsOutsideTheListStayTheBackground) {
    director().getOpenGLView().setFrameSize(200, 100);
    director().getOpenGLView().setDesignResolutionSize(200, 100, ResolutionPolicy::FIXED_HEIGHT);
    auto soft = SoftwareRenderer::create(200, 100);
    ASSERT_NE(soft, nullptr);
    director().setRenderer(soft.get());
    director().setClearColor({0, 0, 0, 255});

    auto parent = Node::create();
    parent->setPosition(20, 10);
    parent->setScale(2);
    scene()->addChild(parent);
    auto list = ListView::create();
    list->setContentSize({40, 20}); // world (40, 30) .. (120, 70)
    list->setPosition({10, 10});
    parent->addChild(list);
    for (int i = 0; i < 3; ++i) list->pushBackItem(solidRow(60, 15)); // wider than the list
    list->jumpToTop(); // inner y -25: row 0 whole, row 1 cut at the bottom edge
    frame();

    auto at = [&](int x, int y) { return soft->getPixel(x, 100 - 1 - y); };
    EXPECT_EQ(at(80, 65).r, 255);  // row 0
    EXPECT_EQ(at(80, 31).r, 255);  // row 1, the part in view
    EXPECT_EQ(at(80, 28).r, 0);    // row 1 below the list
    EXPECT_EQ(at(80, 5).r, 0);     // where row 2 would be
    EXPECT_EQ(at(125, 50).r, 0);   // the rows' right part beyond the list
    EXPECT_EQ(at(118, 50).r, 255);
    EXPECT_EQ(at(30, 50).r, 0);    // left of the list (the rows are centred)
    director().setRenderer(&renderer_);
}

class ScrollMotionTest : public uitest::ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        for (int i = 0; i < 20; ++i) {
            auto r = solidRow(100, 40);
            r->setName(std::to_string(i));
            list_->pushBackItem(r); // 800 high
        }
        list_->addEventListener([this](Ref*, ScrollView::EventType t) { events_.push_back(t); });
    }
    float y() { return innerY(); }
    size_t count(ScrollView::EventType t) const { return size_t(std::count(events_.begin(), events_.end(), t)); }
    // A drag of `steps` moves of `dy` points, one per frame, starting at (50, startY).
    void drag(float startY, float dy, int steps, bool release = true) {
        auto& d = director();
        float at = startY;
        d.handleTouchDesign(TouchPhase::Began, 0, {50, at});
        for (int i = 0; i < steps; ++i) {
            frame();
            at += dy;
            d.handleTouchDesign(TouchPhase::Moved, 0, {50, at});
        }
        if (release) d.handleTouchDesign(TouchPhase::Ended, 0, {50, at});
    }

    std::vector<ScrollView::EventType> events_;
};

TEST_F(ScrollMotionTest, AFlingGlidesOnSlowerAndSlowerToRest) {
    list_->jumpToTop(); // y -700
    drag(20, 10, 5);    // 50 points in 80 ms
    float released = y();
    EXPECT_FLOAT_EQ(released, -650);
    EXPECT_TRUE(list_->isInertiaScrolling());
    advance(100);
    float first = y() - released;
    advance(100);
    float second = y() - released - first;
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_LT(second, first);
    advance(3000);
    EXPECT_FALSE(list_->isInertiaScrolling());
    float rest = y();
    EXPECT_GT(rest - released, 100); // about speed / decay = 625 / 4 points
    EXPECT_LT(rest - released, 200);
    advance(500);
    EXPECT_FLOAT_EQ(y(), rest);

    // A finger that rests before letting go does not fling.
    drag(20, 10, 3, false);
    advance(200);
    director().handleTouchDesign(TouchPhase::Ended, 0, {50, 50});
    EXPECT_FALSE(list_->isInertiaScrolling());
    float held = y();
    advance(500);
    EXPECT_FLOAT_EQ(y(), held);

    // A touch stops a glide where it is.
    list_->jumpToTop();
    drag(20, 10, 5);
    advance(50);
    director().handleTouchDesign(TouchPhase::Began, 0, {50, 50});
    float caught = y();
    advance(300);
    EXPECT_FLOAT_EQ(y(), caught);
    director().handleTouchDesign(TouchPhase::Ended, 0, {50, 50});
}

TEST_F(ScrollMotionTest, PastAnEndTheContentFollowsHalfwayAndSpringsBack) {
    list_->jumpToBottom(); // y 0
    events_.clear();
    drag(20, 10, 6, false); // the finger pushes the content 60 up, past the bottom
    EXPECT_FLOAT_EQ(y(), 30);
    drag(80, 10, 6, false); // no further than half the view
    EXPECT_FLOAT_EQ(y(), 50);
    director().handleTouchDesign(TouchPhase::Ended, 0, {50, 90});
    EXPECT_EQ(count(ScrollView::EventType::BOUNCE_BOTTOM), 1u);
    EXPECT_TRUE(list_->isAutoScrolling());
    advance(150);
    EXPECT_GT(y(), 0);
    EXPECT_LT(y(), 50);
    advance(300);
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_FALSE(list_->isAutoScrolling());
    EXPECT_EQ(count(ScrollView::EventType::AUTOSCROLL_ENDED), 1u);

    // A fling towards the end overshoots it and comes back.
    list_->jumpToBottom();
    list_->setInnerContainerPosition({0, -40});
    drag(20, 10, 3); // 30 points in 48 ms, towards the bottom
    float peak = y();
    for (int i = 0; i < 60; ++i) {
        frame();
        peak = std::max(peak, y());
    }
    EXPECT_GT(peak, 0);
    advance(2000);
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_GE(count(ScrollView::EventType::SCROLL_TO_BOTTOM), 1u);

    // Without bounce a drag stops at the end and so does a glide.
    list_->setBounceEnabled(false);
    list_->jumpToBottom();
    drag(20, 10, 4);
    EXPECT_FLOAT_EQ(y(), 0);
    list_->setInnerContainerPosition({0, -40});
    drag(20, 10, 3);
    for (int i = 0; i < 60; ++i) {
        frame();
        EXPECT_LE(y(), 0);
    }
    EXPECT_FLOAT_EQ(y(), 0);
}

TEST_F(ScrollMotionTest, ANewRowKeepsTheReadRowsInPlaceOrIsFollowedAtTheBottom) {
    // What the chat window does with each new row: note the inner position
    // and height, add, lay out, then follow the bottom or keep the place.
    auto addRow = [this](const std::string& name) {
        Vec2 p = list_->getInnerContainerPosition();
        float h = list_->getInnerContainerSize().height;
        auto r = solidRow(100, 22);
        r->setName(name);
        list_->pushBackItem(r);
        list_->forceDoLayout();
        if (p.y > -1) list_->jumpToBottom();
        else list_->setInnerContainerPosition({p.x, p.y - (list_->getInnerContainerSize().height - h)});
    };
    list_->jumpToBottom();
    list_->setInnerContainerPosition({0, -200}); // scrolled up
    Widget* read = list_->getItem(14);           // in view: inner 200..240 is view 0..40
    Vec2 before = read->convertToWorldSpace({0, 0});
    addRow("new");
    EXPECT_EQ(read->convertToWorldSpace({0, 0}), before);
    EXPECT_FLOAT_EQ(y(), -222);

    list_->jumpToBottom();
    addRow("newer");
    EXPECT_FLOAT_EQ(y(), 0);
    Widget* last = list_->getItem(list_->getItemCount() - 1);
    EXPECT_EQ(last->getName(), "newer");
    EXPECT_FLOAT_EQ(last->convertToWorldSpace({0, 0}).y, 0); // at the view's bottom edge

    // Scrolls on the clock still arrive where they are sent.
    list_->scrollToTop(0.5f, true);
    advance(600);
    EXPECT_FLOAT_EQ(y(), 100 - list_->getInnerContainerSize().height);
    EXPECT_GE(count(ScrollView::EventType::SCROLL_TO_TOP), 1u);
}

} // namespace
