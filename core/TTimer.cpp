#include "core/TTimer.h"

#include "engine/core/Director.h"

namespace {
const char* const kTimerKey = "TTimer";
}

TTimer::TTimer() = default;

void TTimer::SetOnTimer(Callback callback) { onTimer_ = std::move(callback); }

void TTimer::SetInterval(int milliseconds) { interval_ = static_cast<float>(milliseconds); }

void TTimer::scheduleTimer() {
    // The schedule takes the callback stored now; a later SetOnTimer waits
    // for the next SetEnabled(true) or UpdateTimer().
    schedule([callback = onTimer_](float dt) {
        if (callback) callback(dt);
    }, interval_ / 1000.0f, kTimerKey);
    engine::Director::getInstance().getScheduler().resumeTarget(this);
}

void TTimer::SetEnabled(bool on) {
    enabled_ = on;
    if (on)
        scheduleTimer();
    else
        unschedule(kTimerKey);
}

void TTimer::UpdateTimer() { scheduleTimer(); }
