#pragma once
// A small periodic timer: a node that calls one stored callback every
// interval while it is enabled.
#include <functional>

#include "engine/core/Node.h"

class TTimer : public engine::Node {
public:
    using Callback = std::function<void(float)>;

    TTimer();
    static engine::RefPtr<TTimer> create() { return engine::make<TTimer>(); }

    // Stores the callback; a running timer goes on calling the one it was
    // scheduled with until the next SetEnabled(true) or UpdateTimer().
    void SetOnTimer(Callback callback);
    // Milliseconds; takes effect at the next SetEnabled(true) or UpdateTimer().
    void SetInterval(int milliseconds);
    void SetEnabled(bool on);
    bool GetEnabled() const { return enabled_; }
    // Schedules the callback again with the current interval, flag untouched.
    void UpdateTimer();

private:
    void scheduleTimer();

    Callback onTimer_;
    float interval_ = 0;
    bool enabled_ = false;
};
