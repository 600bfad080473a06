/*
 * Drives changes to nodes over time and keeps the list of running actions. ActionManager::update
 * hands the frame's dt to step; an interval action turns its elapsed time into progress from 0 to
 * 1 and passes that to update, which writes to the node, while the combinations pass the time on
 * to their children. Start values are read from the node in startWithTarget, so that call has to
 * come before the first step. stop clears the target, and the combinations test that pointer after
 * stepping a child, because the child may have caused them to be stopped.
 */
#include "engine/core/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {

// ---- ActionInterval
void ActionInterval::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    // Time counts from the start: an action run during a frame is credited
    // with the whole next frame, as that time passes after it started.
    firstTick_ = false;
    elapsed_ += dt;
    // A zero duration goes straight to progress 1, which also avoids a division by zero. The clamp
    // stops a late step from overshooting: 0.6 s into a 0.5 s action gives 1, not 1.2.
    float t = duration_ > 0 ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f;
    update(t);
}

// ---- instant
void Show::update(float) { if (target_) target_->setVisible(true); }
void Hide::update(float) { if (target_) target_->setVisible(false); }
void RemoveSelf::update(float) { if (target_) target_->removeFromParentAndCleanup(true); }

// ---- move
void MoveBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // previous_ is the last position this action knows of, so the first update sees only what
    // others moved since the start.
    start_ = previous_ = t->getPosition();
}
void MoveBy::update(float t) {
    if (!target_) return;
    // Keep changes made by other actions (stacked moves add up).
    Vec2 current = target_->getPosition();
    // Whatever moved the node since our last write shifts the start too. With a delta of 100 from
    // x = 0, progress 0.5 writes 50; if another action makes that 60, progress 0.6 gives diff 10,
    // start 10 and writes 70.
    Vec2 diff = current - previous_;
    start_ = start_ + diff;
    Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}
void MoveTo::startWithTarget(Node* t) {
    MoveBy::startWithTarget(t);
    // Worked out at start rather than at construction, so a move late in a sequence sets off from
    // where the earlier ones left the node.
    delta_ = end_ - t->getPosition();
}

// ---- fade / tint
void FadeTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from_ = t->getOpacity();
}
void FadeTo::update(float t) {
    // Rounds to the nearest step instead of cutting off: from 255 to 0 at progress 0.5 is 127.5,
    // which becomes 128.
    if (target_) target_->setOpacity(uint8_t(std::lround(from_ + (float(to_) - from_) * t)));
}
void TintTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from_ = t->getColor();
}
void TintTo::update(float t) {
    if (!target_) return;
    auto mix = [t](uint8_t a, uint8_t b) { return uint8_t(std::lround(a + (float(b) - a) * t)); };
    target_->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
}

// ---- scale / rotate
void ScaleTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX_ = t->getScaleX();
    startY_ = t->getScaleY();
}
void ScaleTo::update(float t) {
    // Written outright from the start values, so scale changes made by others in the meantime are
    // overwritten, unlike with MoveBy.
    if (target_) target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}
void RotateBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getRotation();
}
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}
void RotateTo::startWithTarget(Node* t) {
    RotateBy::startWithTarget(t);
    // Turn the short way round.
    float from = std::fmod(start_, 360.0f);
    // From 350 to 10 the raw difference is -340, which the lines below turn into +20, so the node
    // ends at 370, the same heading as 10. A difference of exactly 180 either way is kept.
    float diff = std::fmod(end_ - from, 360.0f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    start_ = from;
    delta_ = diff;
}

// ---- blink
void Blink::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    originalVisible_ = t->isVisible();
}
void Blink::update(float t) {
    if (!target_) return;
    // The end needs its own case: fmod(1, slice) can be 0, which would leave the node hidden.
    if (t >= 1.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each blink is one slice, hidden in its first half and visible in its second. With 2 blinks
    // the slice is 0.5, so progress 0.1 hides, 0.3 shows and 0.6 hides again. A count below 1 is
    // treated as 1 to keep the division valid.
    float slice = 1.0f / float(std::max(times_, 1));
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2);
}
void Blink::stop() {
    // Restores visibility when cut short in a hidden half. It must come before the base call,
    // which clears target_.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

// ---- sequence
namespace {
// The combinations call their children without null checks, so empty entries are dropped once,
// here.
std::vector<ActionPtr> withoutNulls(std::vector<ActionPtr> actions) {
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    return actions;
}
// The cast holds because the finite actions clone to their own type. The temporary from clone()
// lives until the new pointer has been built from it.
ActionPtr cloneOf(const ActionPtr& a) { return ActionPtr(static_cast<FiniteTimeAction*>(a->clone().get())); }
std::vector<ActionPtr> clonesOf(const std::vector<ActionPtr>& actions) {
    std::vector<ActionPtr> copies;
    copies.reserve(actions.size());
    for (auto& a : actions) copies.push_back(cloneOf(a));
    return copies;
}
} // namespace

Sequence::Sequence(std::vector<ActionPtr> actions) : actions_(withoutNulls(std::move(actions))) {
    float d = 0;
    for (auto& a : actions_) d += a->getDuration();
    initDuration(d);
}
void Sequence::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // Rewinds to the first child, so a sequence can be run again inside a repeat.
    current_ = 0;
    started_ = false;
}
namespace {
// Time left over after an action finished within a step.
float overflow(const FiniteTimeAction& a, float stepDt) {
    // A 0.5 s action stepped from 0.4 to 0.7 leaves 0.2 s. An interval of zero length used no
    // time, so the whole step is handed on.
    if (auto* ai = dynamic_cast<const ActionInterval*>(&a))
        return ai->getDuration() > 0 ? std::max(0.0f, ai->getElapsed() - ai->getDuration()) : stepDt;
    return stepDt; // instant actions take no time
}
} // namespace

void Sequence::step(float dt) {
    if (!target_) return;
    ActionInterval::step(dt); // keeps elapsed_ for callers
    float left = dt;
    while (current_ < actions_.size()) {
        auto& a = actions_[current_];
        if (!started_) {
            // A child starts only when its turn comes, so it reads the node state its predecessor
            // left behind.
            a->startWithTarget(target_);
            started_ = true;
        }
        a->step(left);
        if (!target_) return; // an action removed the node and stopped us
        if (!a->isDone()) return;
        // The remainder goes to the next child within the same frame; otherwise a long sequence
        // would lose part of a frame at every boundary.
        left = overflow(*a, left);
        a->stop();
        ++current_;
        started_ = false;
    }
}
// Done means the list is used up, not that the time has passed, so instant actions at the end
// still run. An empty sequence is done at once.
bool Sequence::isDone() const { return current_ >= actions_.size(); }
void Sequence::stop() {
    // Only the current child can be running: earlier ones were stopped in step and later ones have
    // not started.
    if (started_ && current_ < actions_.size()) actions_[current_]->stop();
    ActionInterval::stop();
}
RefPtr<Action> Sequence::clone() const { return create(clonesOf(actions_)); }

// ---- spawn
Spawn::Spawn(std::vector<ActionPtr> actions) : actions_(withoutNulls(std::move(actions))) {
    float d = 0;
    // The children run side by side, so the longest one sets the duration.
    for (auto& a : actions_) d = std::max(d, a->getDuration());
    initDuration(d);
}
void Spawn::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    for (auto& a : actions_) a->startWithTarget(t);
}
void Spawn::step(float dt) {
    ActionInterval::step(dt);
    for (auto& a : actions_) {
        // Checked before each child because the one before it may have stopped this whole group.
        if (!target_) return;
        if (!a->isDone()) {
            a->step(dt);
            // A child is stopped as soon as it finishes while the others go on; stop() then skips
            // the finished ones, so they are not stopped twice.
            if (a->isDone()) a->stop();
        }
    }
}
bool Spawn::isDone() const {
    for (auto& a : actions_)
        if (!a->isDone()) return false;
    return true;
}
void Spawn::stop() {
    for (auto& a : actions_)
        if (!a->isDone()) a->stop();
    ActionInterval::stop();
}
RefPtr<Action> Spawn::clone() const { return create(clonesOf(actions_)); }

// ---- repeat
Repeat::Repeat(ActionPtr inner, unsigned times) : inner_(std::move(inner)), times_(times) {
    initDuration(inner_ ? inner_->getDuration() * float(times) : 0);
}
void Repeat::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    done_ = 0;
    // With zero times the repeat is already done, so the inner action is never started and stop()
    // leaves it alone.
    if (inner_ && times_ > 0) inner_->startWithTarget(t);
}
void Repeat::step(float dt) {
    float left = dt;
    // Carry the time past the end of one round into the next; a round that
    // takes no time runs once per step.
    for (int guard = 0; guard < 1000 && inner_ && done_ < times_ && target_; ++guard) {
        inner_->step(left);
        if (!inner_->isDone()) return;
        // For an inner action without duration, overflow would return the full step and the loop
        // would spin to its guard; 0 ends the step after one round.
        left = inner_->getDuration() > 0 ? overflow(*inner_, left) : 0;
        inner_->stop();
        ++done_;
        // Starting anew makes the inner action read the node again, so a MoveBy of 10 repeated 3
        // times moves it 30 in all.
        if (done_ < times_ && target_) inner_->startWithTarget(target_);
        if (left <= 0) return;
    }
}
void Repeat::stop() {
    if (inner_ && done_ < times_) inner_->stop();
    ActionInterval::stop();
}
RefPtr<Action> Repeat::clone() const {
    return create(cloneOf(inner_), times_);
}

void RepeatForever::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    if (inner_) inner_->startWithTarget(t);
}
void RepeatForever::step(float dt) {
    float left = dt;
    // The guard bounds the rounds in one step when dt is huge next to the inner duration; time
    // left after 1000 rounds is dropped.
    for (int guard = 0; guard < 1000 && inner_ && target_; ++guard) {
        inner_->step(left);
        if (!inner_->isDone()) return;
        left = inner_->getDuration() > 0 ? overflow(*inner_, left) : 0;
        inner_->stop();
        // Restarted at once, so between steps the inner action is running unless the target is
        // gone.
        if (target_) inner_->startWithTarget(target_);
        if (left <= 0) return;
    }
}
void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}
RefPtr<Action> RepeatForever::clone() const {
    return create(cloneOf(inner_));
}

// ---- manager
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // paused counts only for a new entry; a target that already has one keeps its current state.
    auto [it, inserted] = targets_.try_emplace(target);
    if (inserted) {
        it->second.target = target;
        it->second.paused = paused;
    }
    // Stored before it is started. Added from a running action to the same target, it is stepped
    // in this same update, since that loop reads the size anew each time.
    it->second.actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& [t, e] : targets_) {
        for (auto& a : e.actions) {
            if (a.get() == action) {
                a->stop();
                a.reset(); // erased after the update loop
                return;
            }
        }
    }
}

// Slots are emptied, not erased, so that an update loop walking the same vector by index stays
// valid. The entry, and its hold on the node, lasts until the next update sweeps it.
void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    for (auto& a : it->second.actions)
        if (a) { a->stop(); a.reset(); }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    for (auto& a : it->second.actions)
        if (a && a->getTag() == tag) { a->stop(); a.reset(); return; }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (auto& a : it->second.actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return 0;
    // Emptied slots stay in the vector until the sweep, so size() would count too many.
    return size_t(std::count_if(it->second.actions.begin(), it->second.actions.end(), [](auto& a) { return bool(a); }));
}

void ActionManager::pauseTarget(Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = true;
}
void ActionManager::resumeTarget(Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
}

void ActionManager::update(float dt) {
    // Snapshot the targets: actions may add, remove or free nodes.
    std::vector<const Node*> keys;
    keys.reserve(targets_.size());
    for (auto& [k, e] : targets_) keys.push_back(k);
    for (const Node* k : keys) {
        // Looked up again because an earlier action may have called clear().
        auto it = targets_.find(k);
        if (it == targets_.end() || it->second.paused) continue;
        // Holds the node through its actions even if the entry is dropped meanwhile.
        RefPtr<Node> keep = it->second.target;
        for (size_t i = 0; i < it->second.actions.size(); ++i) {
            // A copy, not a reference: the step may empty this slot or make the vector grow and
            // move.
            RefPtr<Action> a = it->second.actions[i];
            if (!a) continue;
            a->step(dt);
            it = targets_.find(k);
            if (it == targets_.end()) break;
            // If the slot no longer holds this action, it was removed and stopped during its own
            // step and must not be stopped again.
            if (i < it->second.actions.size() && it->second.actions[i] == a && a->isDone()) {
                a->stop();
                it->second.actions[i].reset();
            }
        }
    }
    // Sweeps paused targets too; erasing an entry releases the manager's reference to its node.
    for (auto it = targets_.begin(); it != targets_.end();) {
        auto& v = it->second.actions;
        v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
        if (v.empty()) it = targets_.erase(it);
        else ++it;
    }
}

void ActionManager::clear() {
    // Stopping first lets actions undo temporary state, as Blink does with visibility.
    for (auto& [k, e] : targets_)
        for (auto& a : e.actions)
            if (a) a->stop();
    targets_.clear();
}

} // namespace engine
