/*
 * Checks the node tree: child order and lookup, ownership through RefPtr, coordinate conversion,
 * inherited opacity and colour, and what happens to timers and actions when a subtree leaves the
 * scene. The structural tests build detached trees and need no frames. The last two attach a layer
 * to the fixture's scene and call frame(), because timers have to tick there before removal can be
 * seen to stop them.
 */
#include <gtest/gtest.h>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "support/EngineFixture.h"

using namespace engine;

class NodeTest : public testsupport::EngineFixture {};

TEST_F(NodeTest, ChildrenSortByZThenArrivalAndLookupsFindThem) {
    auto root = Node::create();
    auto a = Node::create(), b = Node::create(), c = Node::create();
    root->addChild(a, 5, 1);
    root->addChild(b, -1, 2);
    root->addChild(c, 5, "c");
    ASSERT_EQ(root->getChildrenCount(), 3u);
    // b comes first with z -1; a and c share z 5, so the order in which they were added decides
    // between them.
    EXPECT_EQ(root->getChildren()[0].get(), b.get());
    EXPECT_EQ(root->getChildren()[1].get(), a.get());
    EXPECT_EQ(root->getChildren()[2].get(), c.get());
    EXPECT_EQ(root->getChildByTag(2), b.get());
    EXPECT_EQ(root->getChildByName("c"), c.get());
    EXPECT_EQ(root->getChildByTag(99), nullptr);
    // Changing z on an attached child must reorder the parent's list by the next getChildren(),
    // without adding the child again.
    a->setLocalZOrder(-5);
    EXPECT_EQ(root->getChildren()[0].get(), a.get());
}

TEST_F(NodeTest, PathLookupFollowsDirectChildrenAndDescendantSearchGoesDeep) {
    auto root = Node::create();
    auto panel = Node::create();
    auto row = Node::create();
    auto button = Node::create();
    root->addChild(panel, 0, "panel");
    panel->addChild(row, 0, "row");
    row->addChild(button, 0, "ok");
    EXPECT_EQ(root->getChildByPath("panel/row/ok"), button.get());
    // A path names one direct child per segment, so leaving out "row" finds nothing, although the
    // search by name below reaches the same button at any depth.
    EXPECT_EQ(root->getChildByPath("panel/ok"), nullptr);
    EXPECT_EQ(root->getChildByPath("panel/row/ok/none"), nullptr);
    EXPECT_EQ(root->getChildByPath(""), nullptr);
    EXPECT_EQ(root->findDescendantByName("ok"), button.get());
}

TEST_F(NodeTest, RemovedNodeStaysValidWhileHeldAndReaddingWorks) {
    auto parent = Node::create();
    RefPtr<Node> child = Node::create();
    Node* raw = child.get();
    parent->addChild(child);
    child.reset();
    // With the local RefPtr gone, the parent's reference is the one left.
    EXPECT_EQ(raw->referenceCount(), 1);
    // Taken before removeChild(), which gives up the parent's reference; without a second owner
    // the count would reach 0 and the later uses of raw would touch a destroyed node. The count
    // lives in the node, so a RefPtr can be made from the raw pointer.
    RefPtr<Node> kept = raw; // the pool keeps it
    parent->removeChild(raw);
    EXPECT_EQ(raw->getParent(), nullptr);
    EXPECT_EQ(kept->referenceCount(), 1);
    auto other = Node::create();
    other->addChild(kept);
    EXPECT_EQ(kept->getParent(), other.get());
    // Adding to a new parent moves the node.
    parent->addChild(kept);
    // A node has one parent at a time: addChild() must take it out of the old list as well as
    // change getParent().
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(kept->getParent(), parent.get());
}

TEST_F(NodeTest, TransformsConvertBetweenSpaces) {
    auto parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    auto child = Node::create();
    child->setContentSize({10, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    parent->addChild(child);
    // The child's bottom-left corner is at (10-5, 10-10) in the parent, scaled by 2.
    Vec2 world = child->convertToWorldSpace({0, 0});
    // x = 100 + 5 * 2 = 110 and y = 50 + 0 * 2 = 50.
    EXPECT_FLOAT_EQ(world.x, 110);
    EXPECT_FLOAT_EQ(world.y, 50);
    Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
    // The bounding box is in the parent's space, before the parent's scale: 10 x 20 centred on
    // (10, 10) starts at (5, 0).
    Rect bb = child->getBoundingBox();
    EXPECT_EQ(bb, Rect(5, 0, 10, 20));
    // Hit points are in world space, where the child covers x 110 to 130 and y 50 to 90.
    EXPECT_TRUE(child->hitTest({120, 70}));
    EXPECT_FALSE(child->hitTest({140, 70}));

    child->setRotation(90); // clockwise: +x goes to -y
    // Measured from the anchor, which lies at world (120, 70). The unit x vector turns to (0, -1)
    // and the parent's scale doubles it, giving (120, 68).
    Vec2 r = child->convertToWorldSpaceAR({1, 0});
    EXPECT_NEAR(r.x, 120, 1e-3);
    EXPECT_NEAR(r.y, 68, 1e-3);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    // Switching the flag on must update existing children at once, without another setOpacity() on
    // the parent.
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 0, 128});
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
    // A child added after the flag and the opacity were set must pick them up on entry.
    auto late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, CleanupStopsActionsAndCallbacksOfTheSubtree) {
    auto layer = Node::create();
    scene()->addChild(layer);
    auto child = Node::create();
    layer->addChild(child);
    int fired = 0;
    // Timer and action sit on the grandchild, so clean-up of the removed layer has to walk down
    // the tree. An interval of 0 fires once a frame.
    child->schedule([&](float) { ++fired; }, 0.0f, "tick");
    child->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    frame();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);
    scene()->removeChild(layer); // with clean-up
    frame();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeTest, RemovedWithoutCleanupPausesAndResumesOnReentry) {
    auto layer = Node::create();
    scene()->addChild(layer);
    int fired = 0;
    layer->schedule([&](float) { ++fired; }, 0.0f, "tick");
    frame();
    EXPECT_EQ(fired, 1);
    RefPtr<Node> keep = layer;
    // Passing false keeps the timer but pauses it. After re-entry it fires again without a new
    // schedule(), and the frame missed meanwhile is not made up: the count is 2, not 3.
    scene()->removeChild(layer, false);
    frame();
    EXPECT_EQ(fired, 1);
    scene()->addChild(layer);
    frame();
    EXPECT_EQ(fired, 2);
}
