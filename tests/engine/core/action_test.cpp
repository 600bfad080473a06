/*
 * Runs actions on nodes attached to the fixture's scene, moves time forward by hand, and compares
 * the node's state with the numbers the action was given. Nodes come from node(), and time passes
 * through advance() or, where the exact frame length matters, through director().stepFrame().
 * Several callbacks write to test locals captured by reference, so those actions have to finish or
 * be stopped before the test body returns.
 */
#include <gtest/gtest.h>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "support/EngineFixture.h"

using namespace engine;

class ActionTest : public testsupport::EngineFixture {
protected:
    RefPtr<Node> node() {
        auto n = Node::create();
        scene()->addChild(n);
        return n;
    }
};

TEST_F(ActionTest, IntervalActionsReachTheirEndValues) {
    struct Case {
        const char* name;
        // A factory rather than a ready action, so that the action is built in the loop, just
        // before its own new node runs it.
        std::function<RefPtr<Action>()> make;
        std::function<void(Node*)> check;
    };
    std::vector<Case> cases = {
        {"MoveTo", [] { return MoveTo::create(0.3f, {30, 40}); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(30, 40)); }},
        {"MoveBy", [] { return MoveBy::create(0.3f, {5, -5}); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(5, -5)); }},
        {"FadeOut", [] { return FadeOut::create(0.2f); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeTo", [] { return FadeTo::create(0.2f, 100); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 100); }},
        {"ScaleTo", [] { return ScaleTo::create(0.2f, 2.0f); }, [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 2); }},
        {"RotateBy", [] { return RotateBy::create(0.2f, 270); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 270); }},
        {"TintTo", [] { return TintTo::create(0.2f, {255, 0, 128}); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(255, 0, 128)); }},
        {"Blink keeps visibility", [] { return Blink::create(0.5f, 3); },
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = node();
        n->runAction(c.make());
        advance(1000);
        // The longest case lasts 0.5 s, so 1000 ms covers the whole table. A finished action must
        // also drop off its node, not merely stop changing it.
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        c.check(n);
    }
}

TEST_F(ActionTest, SequenceRunsStepsInOrderAndCallsFunctions) {
    auto n = node();
    std::vector<std::string> log;
    n->runAction(Sequence::create({MoveTo::create(0.1f, {10, 0}), CallFunc::create([&] {
                                       log.push_back("moved " + std::to_string(int(n->getPositionX())));
                                   }),
                                   DelayTime::create(0.2f), Hide::create(),
                                   CallFunc::create([&] { log.push_back("hidden"); })}));
    // The move ends at 0.1 s and the delay at 0.3 s, so 200 ms falls inside the delay and the
    // later 400 ms lies past Hide.
    advance(200);
    EXPECT_EQ(log, (std::vector<std::string>{"moved 10"}));
    EXPECT_TRUE(n->isVisible());
    advance(200);
    EXPECT_EQ(log, (std::vector<std::string>{"moved 10", "hidden"}));
    EXPECT_FALSE(n->isVisible());
}

TEST_F(ActionTest, AStageEndingPartwayThroughAFrameGivesTheNextOnlyTheRest) {
    auto n = node();
    n->runAction(Sequence::create({MoveBy::create(1.0f, {100, 0}), MoveBy::create(1.0f, {0, 100})}));
    // Three steps reach 0.9 s; the fourth spends 0.1 s finishing x and hands the remaining 0.2 s
    // to the second move, so y = 100 * 0.2 = 20. Dropping the remainder would leave y at 0, and
    // passing on the whole frame would give 30.
    for (int i = 0; i < 4; ++i) director().stepFrame(0.3f); // the first move ends 0.2 s into the 4th step
    EXPECT_NEAR(n->getPositionX(), 100, 0.01);
    EXPECT_NEAR(n->getPositionY(), 20, 0.5);
    director().stepFrame(0.8f);
    EXPECT_NEAR(n->getPositionY(), 100, 0.01);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SpawnRepeatAndCloneCompose) {
    auto n = node();
    int calls = 0;
    auto seq = Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })});
    n->runAction(Repeat::create(seq, 3));
    // Runs beside the Repeat on the same node. The Repeat needs 3 * 0.1 s and the Spawn lasts as
    // long as its longer part, 0.4 s.
    n->runAction(Spawn::create({MoveBy::create(0.2f, {10, 0}), FadeOut::create(0.4f)}));
    advance(1000);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(n->getPosition(), Vec2(10, 0));
    EXPECT_EQ(n->getOpacity(), 0);

    auto m = node();
    auto original = MoveBy::create(0.1f, {1, 1});
    // Two clones overlap on one node and their offsets must add up to (2, 2). If both wrote "start
    // plus offset" from the same start, the node would end at (1, 1).
    m->runAction(original->clone());
    m->runAction(original->clone());
    advance(500);
    EXPECT_EQ(m->getPosition(), Vec2(2, 2));
}

TEST_F(ActionTest, RepeatForeverRunsUntilStoppedAndTagsFindActions) {
    auto n = node();
    int calls = 0;
    auto forever = RepeatForever::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })}));
    forever->setTag(7);
    n->runAction(forever);
    advance(1050, 10);
    // Ten periods of 0.1 s fit into 1050 ms; nine is accepted because frames need not line up with
    // the ends of the periods.
    EXPECT_GE(calls, 9);
    EXPECT_LE(calls, 10);
    EXPECT_EQ(n->getActionByTag(7), forever.get());
    n->stopActionByTag(7);
    int before = calls;
    advance(500);
    EXPECT_EQ(calls, before);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionThatRemovesItsNodeIsSafe) {
    auto n = node();
    Node* raw = n.get();
    // From here the scene's reference keeps the node alive, so RemoveSelf can destroy it while its
    // sequence still has a CallFunc to run. That is why raw is not touched after advance() and the
    // check goes through the scene.
    n.reset();
    raw->runAction(Sequence::create({DelayTime::create(0.05f), RemoveSelf::create(), CallFunc::create([] {})}));
    advance(200);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}
