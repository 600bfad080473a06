/*
 * Tests timers, per-frame updates and the queue that carries work from other threads to the main
 * thread. Most tests attach a node to the scene, schedule counting callbacks under a key, move the
 * fixture's clock and compare the counts. Callbacks run inside frames, so a count changes after
 * advance() or frame() and not at the schedule call.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "support/EngineFixture.h"

using namespace engine;

class SchedulerTest : public testsupport::EngineFixture {};

TEST_F(SchedulerTest, OneShotFiresOnceAfterItsDelay) {
    auto n = Node::create();
    scene()->addChild(n);
    int fired = 0;
    n->scheduleOnce([&](float) { ++fired; }, 0.5f, "ok");
    advance(480);
    // 480 ms is just short of the 0.5 s delay; 32 ms more makes 512 ms and passes it.
    EXPECT_EQ(fired, 0);
    advance(32);
    EXPECT_EQ(fired, 1);
    advance(2000);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(n->isScheduled("ok"));
}

TEST_F(SchedulerTest, ReschedulingAKeyKeepsOneTimer) {
    auto n = Node::create();
    scene()->addChild(n);
    int a = 0, b = 0;
    n->schedule([&](float) { ++a; }, 0.1f, "reconnect_key");
    // The second call under the same key replaces the callback, so a stays 0 and b alone counts.
    n->schedule([&](float) { ++b; }, 0.1f, "reconnect_key");
    advance(1000, 10);
    EXPECT_EQ(a, 0);
    EXPECT_GE(b, 9);
    EXPECT_LE(b, 10);
    n->unschedule("reconnect_key");
    int before = b;
    advance(500);
    EXPECT_EQ(b, before);
}

TEST_F(SchedulerTest, IntervalWithRepeatRunsRepeatPlusOneTimes) {
    auto n = Node::create();
    scene()->addChild(n);
    int fired = 0;
    // Arguments are interval, repeat count, first delay and key. The repeats come on top of the
    // first run: 2 + 1 = 3.
    n->schedule([&](float) { ++fired; }, 0.1f, 2, 0.0f, "three");
    advance(2000, 10);
    EXPECT_EQ(fired, 3);
}

TEST_F(SchedulerTest, CallbackMayUnscheduleItselfAndScheduleAnother) {
    auto n = Node::create();
    scene()->addChild(n);
    int first = 0, second = 0;
    n->schedule(
        [&](float) {
            ++first;
            // Removes the timer whose callback is running and then adds another, so the scheduler
            // must cope with its timers changing while it runs them.
            n->unschedule("a");
            n->scheduleOnce([&](float) { ++second; }, 0.0f, "b");
        },
        0.0f, "a");
    advance(100);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(SchedulerTest, UpdatesRunInPriorityOrderEveryFrame) {
    struct Upd : Node {
        // Neither log nor id has an initial value, so both must be set before a frame calls
        // update().
        std::vector<int>* log;
        int id;
        void update(float) override { log->push_back(id); }
    };
    std::vector<int> order;
    auto a = make<Upd>(), b = make<Upd>();
    a->log = b->log = &order;
    a->id = 1;
    b->id = 2;
    scene()->addChild(a);
    scene()->addChild(b);
    // Lower priorities run first: b at -5 goes before a at 5, although a was added earlier.
    a->scheduleUpdate(5);
    b->scheduleUpdate(-5);
    frame();
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    a->unscheduleUpdate();
    frame();
    EXPECT_EQ(order, (std::vector<int>{2, 1, 2}));
}

TEST_F(SchedulerTest, WorkQueuedFromOtherThreadsRunsOnTheMainThreadInOrder) {
    std::vector<int> seen;
    std::thread::id mainId = std::this_thread::get_id();
    std::atomic<bool> wrongThread{false};
    std::thread t([&] {
        for (int i = 0; i < 100; ++i)
            director().getScheduler().performFunctionInMainThread([&, i] {
                if (std::this_thread::get_id() != mainId) wrongThread = true;
                seen.push_back(i);
            });
    });
    t.join();
    // Queuing must not run the function on the calling thread. After join() the list is still
    // empty, and a single frame then runs the whole queue.
    EXPECT_TRUE(seen.empty());
    frame();
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[size_t(i)], i);
    EXPECT_FALSE(wrongThread);
}

TEST_F(SchedulerTest, StoppedAnimationRunsNothingUntilRestarted) {
    auto n = Node::create();
    scene()->addChild(n);
    int fired = 0;
    n->schedule([&](float) { ++fired; }, 0.0f, "t");
    director().stopAnimation();
    advance(100);
    EXPECT_EQ(fired, 0);
    director().startAnimation();
    clock_.advance(60'000); // a long pause must not become one huge step
    frame();
    // An interval of 0 gives one call per frame however long the pause was, and the frame's delta
    // must stay below 1 s despite the clock jump.
    EXPECT_EQ(fired, 1);
    EXPECT_LT(director().getDeltaTime(), 1.0f);
}
