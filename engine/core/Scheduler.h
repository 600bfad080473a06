#pragma once
// Main-thread scheduler: per-frame updates, interval and one-shot callbacks
// identified by (target, key), and a thread-safe queue of work for the main
// thread that is drained once per frame.
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

using SchedulerFunc = std::function<void(float)>;

class Scheduler {
public:
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX;

    // Calls `func` every `interval` seconds (0 = every frame), after an initial
    // `delay`, `repeat` + 1 times in all (REPEAT_FOREVER for no end). Scheduling
    // a key that the target already has replaces its interval, repeat and delay
    // and keeps one timer.
    void schedule(SchedulerFunc func, const void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(SchedulerFunc func, const void* target, float interval, bool paused,
                  const std::string& key) {
        schedule(std::move(func), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
    }
    void scheduleOnce(SchedulerFunc func, const void* target, float delay, const std::string& key) {
        schedule(std::move(func), target, 0.0f, 0, delay, false, key);
    }
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Per-frame update; lower priority runs first.
    void scheduleUpdate(std::function<void(float)> func, const void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);

    void unscheduleAllForTarget(const void* target);
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Thread-safe: queue work for the main thread, run at the end of the next update().
    void performFunctionInMainThread(std::function<void()> func);
    // Runs what is queued now (also called by update()).
    void drainMainThreadQueue();
    size_t pendingMainThreadFunctions() const;

    // Advances everything by dt seconds. Called by the director once per frame.
    void update(float dt);

    // Drops every timer, update and queued function (for test teardown).
    void clear();

    float getTimeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s; }

private:
    struct Timer {
        SchedulerFunc func;
        float interval = 0;
        float delay = 0;
        unsigned repeat = 0;
        unsigned timesExecuted = 0;
        float elapsed = 0;
        bool useDelay = false;
        bool removed = false;
        uint64_t id = 0;
    };
    struct TargetEntry {
        std::vector<std::pair<std::string, Timer>> timers;
        bool paused = false;
    };
    struct UpdateEntry {
        const void* target;
        int priority;
        std::function<void(float)> func;
        bool paused;
        bool removed;
        uint64_t order;
    };

    void purge();

    std::map<const void*, TargetEntry> targets_;
    std::vector<UpdateEntry> updates_;
    bool updatesDirty_ = false;
    bool inUpdate_ = false;
    uint64_t nextId_ = 1;
    float timeScale_ = 1.0f;

    mutable std::mutex queueMutex_;
    std::vector<std::function<void()>> mainQueue_;
};

} // namespace engine
