#include "core/TTimer.h"

#include "engine/core/Director.h"

namespace {
const char* const kTimerKey = "TTimer";
}

TTimer::TTimer() = default;

void TTimer::SetOnTimer(Callback callback) { onTimer_ = std::move(callback); }

void TTimer::SetInterval(int milliseconds) { interval_ = static_cast<float>(milliseconds); }

void TTimer::scheduleTimer() {
    // The scheduled call goes through the stored callback as it is at the time of the call.
    schedule([this](float dt) {
        if (onTimer_) onTimer_(dt);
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
