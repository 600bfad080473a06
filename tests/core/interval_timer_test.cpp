/*
 * Drives a TTimer by advancing the engine clock in fixed steps and counting callbacks. The fixture
 * adds the timer to the scene and sets a counting callback, but each test enables it. A changed
 * interval or callback takes effect at the next schedule, which UpdateTimer forces.
 */
#include <gtest/gtest.h>

#include "core/TTimer.h"
#include "support/EngineFixture.h"

namespace {

class IntervalTimer : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        timer_ = TTimer::create();
        scene()->addChild(timer_.get());
        timer_->SetOnTimer([this](float) { ++calls_; });
    }
    engine::RefPtr<TTimer> timer_;
    int calls_ = 0;
};

TEST_F(IntervalTimer, CallsEveryIntervalWhileEnabled) {
    timer_->SetInterval(100);
    EXPECT_FALSE(timer_->GetEnabled());
    timer_->SetEnabled(true);
    EXPECT_TRUE(timer_->GetEnabled());
    // 1000 in steps of 50 at an interval of 100 gives 10 calls.
    advance(1000, 50);
    EXPECT_EQ(calls_, 10);
    timer_->SetEnabled(false);
    advance(500, 50);
    EXPECT_EQ(calls_, 10);
}

TEST_F(IntervalTimer, NewIntervalWaitsForUpdateTimer) {
    timer_->SetInterval(100);
    timer_->SetEnabled(true);
    timer_->SetInterval(50);
    advance(500, 50);
    // Still the old interval: 500 / 100 = 5. After UpdateTimer, 500 / 50 adds 10, making 15.
    EXPECT_EQ(calls_, 5);
    timer_->UpdateTimer();
    advance(500, 50);
    EXPECT_EQ(calls_, 15);
}

TEST_F(IntervalTimer, NewCallbackWaitsForTheNextScheduleLikeANewInterval) {
    int second = 0;
    timer_->SetInterval(100);
    timer_->SetEnabled(true);
    timer_->SetOnTimer([&](float) { ++second; });
    advance(300, 50);
    EXPECT_EQ(calls_, 3);
    EXPECT_EQ(second, 0);
    timer_->UpdateTimer();
    advance(300, 50);
    EXPECT_EQ(calls_, 3);
    EXPECT_EQ(second, 3);
}

TEST_F(IntervalTimer, ZeroIntervalRunsEveryFrameAndDisablingANeverEnabledTimerIsHarmless) {
    timer_->SetEnabled(false);
    EXPECT_FALSE(timer_->GetEnabled());
    advance(100, 10);
    EXPECT_EQ(calls_, 0);
    timer_->SetEnabled(true);
    advance(50, 10);
    // The interval was never set, so each of the five steps of 10 makes one call.
    EXPECT_EQ(calls_, 5);
}

TEST_F(IntervalTimer, RunsAlsoWhenNotInTheScene) {
    auto loose = TTimer::create();
    int n = 0;
    loose->SetOnTimer([&](float) { ++n; });
    loose->SetInterval(100);
    loose->SetEnabled(true);
    advance(300, 50);
    EXPECT_EQ(n, 3);
}

} // namespace
