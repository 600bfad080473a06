#pragma once
// The one wall clock of the client. Game times are milliseconds computed as
// seconds * 1000 + microseconds / 1000. Tests install a ManualClock.
#include <atomic>
#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t nowMs() const = 0;
};

class SystemClock final : public Clock {
public:
    int64_t nowMs() const override;
};

// A clock that moves only when told to. Safe to read from any thread.
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t startMs = 1'000'000) : now_(startMs) {}
    int64_t nowMs() const override { return now_.load(); }
    void advance(int64_t ms) { now_ += ms; }
    void set(int64_t ms) { now_ = ms; }

private:
    std::atomic<int64_t> now_;
};

// The installed clock (a SystemClock unless replaced). The pointer is not owned.
Clock& clock();
void setClock(Clock* c); // nullptr restores the system clock
inline int64_t nowMs() { return clock().nowMs(); }

} // namespace engine
