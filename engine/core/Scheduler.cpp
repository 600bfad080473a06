/*
 * Runs per-frame updates in priority order, then due timers, then queued main-thread work, all
 * inside update(). Timers are grouped by target and found by key, and a target's entry carries the
 * pause flag for its timers. Unscheduling only marks an entry as removed; purge() erases marked
 * entries at once outside update(), or after the callbacks when one of them unscheduled. The mutex
 * guards just the main-thread queue, so the timers and updates belong to the main thread.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {

void Scheduler::schedule(SchedulerFunc func, const void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    auto [it, inserted] = targets_.try_emplace(target);
    // The paused argument counts only for a target without an entry; one that has an entry keeps
    // its current pause state, shared by all its timers.
    if (inserted) it->second.paused = paused;
    auto& timers = it->second.timers;
    for (auto& [k, t] : timers) {
        // Removed timers are passed over, so a key unscheduled earlier in the same update() gets a
        // fresh timer instead of reviving the old one.
        if (k == key && !t.removed) {
            // Same key: keep the one timer, take the new settings.
            t.func = std::move(func);
            t.interval = interval;
            t.repeat = repeat;
            t.delay = delay;
            t.useDelay = delay > 0;
            return;
        }
    }
    Timer t;
    t.func = std::move(func);
    t.interval = interval;
    t.repeat = repeat;
    t.delay = delay;
    t.useDelay = delay > 0;
    t.id = nextId_++;
    timers.emplace_back(key, std::move(t));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    for (auto& [k, t] : it->second.timers)
        if (k == key) t.removed = true;
    // Erasing during update() would shift the vectors its loops walk, so there the mark alone
    // stops the callback and update() purges at the end.
    if (!inUpdate_) purge();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return false;
    for (auto& [k, t] : it->second.timers)
        if (k == key && !t.removed) return true;
    return false;
}

void Scheduler::scheduleUpdate(std::function<void(float)> func, const void* target, int priority,
                               bool paused) {
    for (auto& u : updates_) {
        if (u.target == target && !u.removed) {
            u.func = std::move(func);
            u.priority = priority;
            updatesDirty_ = true;
            return;
        }
    }
    updates_.push_back({target, priority, std::move(func), paused, false, nextId_++});
    updatesDirty_ = true;
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& u : updates_)
        if (u.target == target) u.removed = true;
    if (!inUpdate_) purge();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end())
        for (auto& [k, t] : it->second.timers) t.removed = true;
    unscheduleUpdate(target);
}

void Scheduler::pauseTarget(const void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = true;
    for (auto& u : updates_)
        if (u.target == target) u.paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
    for (auto& u : updates_)
        if (u.target == target) u.paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = targets_.find(target);
    // The timer entry decides when there is one; the per-frame update is asked only without it.
    if (it != targets_.end()) return it->second.paused;
    for (auto& u : updates_)
        if (u.target == target && !u.removed) return u.paused;
    return false;
}

void Scheduler::performFunctionInMainThread(std::function<void()> func) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    mainQueue_.push_back(std::move(func));
}

size_t Scheduler::pendingMainThreadFunctions() const {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return mainQueue_.size();
}

void Scheduler::drainMainThreadQueue() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // The functions run after the lock is released, so one that queues more work does not
        // deadlock; its addition waits for the next drain.
        work.swap(mainQueue_);
    }
    for (auto& f : work) f();
}

void Scheduler::purge() {
    for (auto it = targets_.begin(); it != targets_.end();) {
        auto& timers = it->second.timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(), [](auto& p) { return p.second.removed; }),
                     timers.end());
        // An empty entry stays while paused, so that timers scheduled later for that target start
        // paused too.
        if (timers.empty() && !it->second.paused)
            it = targets_.erase(it);
        else
            ++it;
    }
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](auto& u) { return u.removed; }),
                   updates_.end());
}

void Scheduler::update(float dt) {
    dt *= timeScale_;
    inUpdate_ = true;

    if (updatesDirty_) {
        std::stable_sort(updates_.begin(), updates_.end(), [](const UpdateEntry& a, const UpdateEntry& b) {
            return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
        });
        updatesDirty_ = false;
    }
    // Index loop: callbacks may add updates (appended, they run next frame).
    const size_t nUpdates = updates_.size();
    for (size_t i = 0; i < nUpdates && i < updates_.size(); ++i) {
        if (updates_[i].removed || updates_[i].paused) continue;
        auto func = updates_[i].func; // copy: the entry may move
        func(dt);
    }

    // Timers. Collect the ids first: callbacks may schedule and unschedule.
    std::vector<std::pair<const void*, uint64_t>> due;
    for (auto& [target, entry] : targets_) {
        if (entry.paused) continue;
        for (auto& [key, t] : entry.timers)
            if (!t.removed) due.emplace_back(target, t.id);
    }
    for (auto& [target, id] : due) {
        // An earlier callback in this pass may have removed or paused this timer, so each id is
        // looked up again.
        auto it = targets_.find(target);
        if (it == targets_.end() || it->second.paused) continue;
        auto& timers = it->second.timers;
        auto ti = std::find_if(timers.begin(), timers.end(), [id = id](auto& p) { return p.second.id == id; });
        if (ti == timers.end() || ti->second.removed) continue;
        Timer& t = ti->second;
        t.elapsed += dt;
        bool fire = false;
        float passed = 0;
        // The delay replaces the first interval. With delay 2 and interval 0.5 the first call
        // comes once 2 seconds have built up, the next after 0.5 more.
        if (t.useDelay) {
            if (t.elapsed >= t.delay) {
                fire = true;
                passed = t.elapsed;
                t.elapsed = 0;
                t.useDelay = false;
            }
        } else if (t.elapsed >= t.interval) {
            fire = true;
            passed = t.elapsed;
            // With interval 1 and steps of 0.4 the timer fires at 1.2 and passes 1.2; the extra
            // 0.2 is not carried over.
            t.elapsed = 0;
        }
        if (!fire) continue;
        // Tested before the increment: with repeat 2 the counts 0, 1 and 2 each fire and the third
        // call is the last.
        bool last = t.repeat != REPEAT_FOREVER && t.timesExecuted >= t.repeat;
        ++t.timesExecuted;
        if (last) t.removed = true;
        auto func = t.func; // the callback may reschedule or unschedule itself
        // t must not be used after this call, since a callback that schedules for the same target
        // can reallocate the timers.
        func(passed);
    }

    inUpdate_ = false;
    purge();
    drainMainThreadQueue();
}

void Scheduler::clear() {
    targets_.clear();
    updates_.clear();
    std::lock_guard<std::mutex> lock(queueMutex_);
    mainQueue_.clear();
}

} // namespace engine
