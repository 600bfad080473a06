/*
 * Declares the action classes and the manager that runs them. The life of an action is
 * startWithTarget, then step until isDone, then stop; step measures time and update applies a
 * progress value to the node. Instant actions apply progress 1 in a single step, interval actions
 * spread it over their duration, and combinations drive children through the same calls. An action
 * holds one target and one set of running values, so it cannot serve two nodes at once; clone
 * gives a fresh action with the same settings, but without the tag or the progress.
 */
#pragma once
// Actions: timed changes of a node (move, fade, scale, rotate, blink, tint),
// instant ones (show, hide, call a function) and their combinations
// (sequence, spawn, repeat, repeat forever). Actions run through the
// director's ActionManager, which steps them once per frame.
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    ~Action() override = default;

    virtual RefPtr<Action> clone() const = 0;
    virtual void startWithTarget(Node* target) { target_ = target; }
    // A null target doubles as the sign of having been stopped, which the combinations look for in
    // the middle of a step.
    virtual void stop() { target_ = nullptr; }
    // Defaults to done, so a class that needs more than one step must override this.
    virtual bool isDone() const { return true; }
    // dt: seconds since the last step.
    virtual void step(float dt) = 0;
    // t: progress in [0, 1].
    virtual void update(float /*t*/) {}

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

protected:
    Node* target_ = nullptr; // not owned: the action manager holds the target
    // Actions without a tag of their own share this value, so a lookup by tag needs a distinct one
    // to find a particular action.
    int tag_ = INVALID_TAG;
};

// An action with a known length. The combinations take this type because they add up, compare or
// multiply durations.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    float duration_ = 0;
};

class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    // Clearing done_ lets the same instant action fire again in each round of a repeat.
    void startWithTarget(Node* t) override { FiniteTimeAction::startWithTarget(t); done_ = false; }
    // done_ is set after update, so the action does not yet count as done while its own effect
    // runs.
    void step(float) override { update(1); done_ = true; }

private:
    bool done_ = false;
};

class ActionInterval : public FiniteTimeAction {
public:
    // Without the firstTick_ test an action of zero duration would be done before its first step,
    // and Spawn, which skips finished children, would never apply it.
    bool isDone() const override { return elapsed_ >= duration_ && !firstTick_; }
    void startWithTarget(Node* t) override;
    void step(float dt) override;
    float getElapsed() const { return elapsed_; }

protected:
    // The comparison is written so that negative values and NaN both end up as 0.
    void initDuration(float d) { duration_ = d > 0 ? d : 0; }
    // Seconds since the start. It may run past duration_, and Sequence uses that excess as time
    // for the next child.
    float elapsed_ = 0;
    bool firstTick_ = true;
};

using ActionPtr = RefPtr<FiniteTimeAction>;

// ---- instant actions
class Show : public ActionInstant {
public:
    static RefPtr<Show> create() { return make<Show>(); }
    void update(float) override;
    RefPtr<Action> clone() const override { return create(); }
};
class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create() { return make<Hide>(); }
    void update(float) override;
    RefPtr<Action> clone() const override { return create(); }
};
class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create() { return make<RemoveSelf>(); }
    void update(float) override;
    RefPtr<Action> clone() const override { return create(); }
};
// Runs a function once per start; an empty function is skipped. Clones get their own copy of the
// function object, but whatever it captured by reference or pointer stays shared.
class CallFunc : public ActionInstant {
public:
    explicit CallFunc(std::function<void()> f) : f_(std::move(f)) {}
    static RefPtr<CallFunc> create(std::function<void()> f) { return make<CallFunc>(std::move(f)); }
    void update(float) override { if (f_) f_(); }
    RefPtr<Action> clone() const override { return create(f_); }

private:
    std::function<void()> f_;
};
// Calls a function with the target node.
class CallFuncN : public ActionInstant {
public:
    explicit CallFuncN(std::function<void(Node*)> f) : f_(std::move(f)) {}
    static RefPtr<CallFuncN> create(std::function<void(Node*)> f) { return make<CallFuncN>(std::move(f)); }
    // target_ is the node this action was started on, so one clone per node lets the same function
    // serve many.
    void update(float) override { if (f_) f_(target_); }
    RefPtr<Action> clone() const override { return create(f_); }

private:
    std::function<void(Node*)> f_;
};

// ---- interval actions
class DelayTime : public ActionInterval {
public:
    // Overrides no update, so only time passes. In a sequence it pushes back the children after
    // it.
    explicit DelayTime(float d) { initDuration(d); }
    static RefPtr<DelayTime> create(float d) { return make<DelayTime>(d); }
    RefPtr<Action> clone() const override { return create(duration_); }
};

// Moves by an offset relative to wherever the node is at the start. Several can run on one node
// and their offsets add up.
class MoveBy : public ActionInterval {
public:
    MoveBy(float d, Vec2 delta) : delta_(delta) { initDuration(d); }
    static RefPtr<MoveBy> create(float d, Vec2 delta) { return make<MoveBy>(d, delta); }
    void startWithTarget(Node* t) override;
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(duration_, delta_); }

protected:
    // delta_ is the whole distance, start_ the origin, shifted when others move the node, and
    // previous_ the last position written.
    Vec2 delta_, start_, previous_;
};

class MoveTo : public MoveBy {
public:
    // The distance is not known until the node is, so the base gets an empty delta that
    // startWithTarget replaces.
    MoveTo(float d, Vec2 to) : MoveBy(d, {}), end_(to) {}
    static RefPtr<MoveTo> create(float d, Vec2 to) { return make<MoveTo>(d, to); }
    void startWithTarget(Node* t) override;
    RefPtr<Action> clone() const override { return create(duration_, end_); }

private:
    // Kept apart from delta_ so that a clone or a second start can work out the distance afresh.
    Vec2 end_;
};

class FadeTo : public ActionInterval {
public:
    FadeTo(float d, uint8_t to) : to_(to) { initDuration(d); }
    static RefPtr<FadeTo> create(float d, uint8_t to) { return make<FadeTo>(d, to); }
    void startWithTarget(Node* t) override;
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(duration_, to_); }

protected:
    // from_ is overwritten at each start with the node's opacity; 255 only stands until then.
    uint8_t to_, from_ = 255;
};
// Fades from the current opacity up to 255, not from 0, so an already opaque node shows no change.
class FadeIn : public FadeTo {
public:
    explicit FadeIn(float d) : FadeTo(d, 255) {}
    static RefPtr<FadeIn> create(float d) { return make<FadeIn>(d); }
    RefPtr<Action> clone() const override { return create(duration_); }
};
// Ends at opacity 0 but leaves the node's visible flag as it was.
class FadeOut : public FadeTo {
public:
    explicit FadeOut(float d) : FadeTo(d, 0) {}
    static RefPtr<FadeOut> create(float d) { return make<FadeOut>(d); }
    RefPtr<Action> clone() const override { return create(duration_); }
};

class TintTo : public ActionInterval {
public:
    TintTo(float d, Color3B to) : to_(to) { initDuration(d); }
    static RefPtr<TintTo> create(float d, Color3B to) { return make<TintTo>(d, to); }
    void startWithTarget(Node* t) override;
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(duration_, to_); }

private:
    // from_ is read from the node at the start; red, green and blue are then mixed separately.
    Color3B to_, from_;
};

// Goes to absolute factors, not relative ones: a node at scale 2 with an end value of 3 finishes
// at 3, not 6.
class ScaleTo : public ActionInterval {
public:
    ScaleTo(float d, float sx, float sy) : endX_(sx), endY_(sy) { initDuration(d); }
    static RefPtr<ScaleTo> create(float d, float s) { return make<ScaleTo>(d, s, s); }
    static RefPtr<ScaleTo> create(float d, float sx, float sy) { return make<ScaleTo>(d, sx, sy); }
    void startWithTarget(Node* t) override;
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(duration_, endX_, endY_); }

private:
    float endX_, endY_, startX_ = 1, startY_ = 1;
};

// Turns by a relative angle with no wrapping, so 720 makes two full turns.
class RotateBy : public ActionInterval {
public:
    RotateBy(float d, float deg) : delta_(deg) { initDuration(d); }
    static RefPtr<RotateBy> create(float d, float deg) { return make<RotateBy>(d, deg); }
    void startWithTarget(Node* t) override;
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(duration_, delta_); }

protected:
    // The angle is always written as start_ plus a share of delta_, so a rotation made by others
    // while this runs is lost.
    float delta_, start_ = 0;
};
class RotateTo : public RotateBy {
public:
    RotateTo(float d, float deg) : RotateBy(d, 0), end_(deg) {}
    static RefPtr<RotateTo> create(float d, float deg) { return make<RotateTo>(d, deg); }
    void startWithTarget(Node* t) override;
    RefPtr<Action> clone() const override { return create(duration_, end_); }

private:
    // The angle as asked for. delta_ is derived from it at each start, taking the shorter way.
    float end_;
};

class Blink : public ActionInterval {
public:
    Blink(float d, int times) : times_(times) { initDuration(d); }
    static RefPtr<Blink> create(float d, int times) { return make<Blink>(d, times); }
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;
    RefPtr<Action> clone() const override { return create(duration_, times_); }

private:
    int times_;
    // Visibility found at the start, put back at the end and on an early stop.
    bool originalVisible_ = true;
};

// Runs its children one after another; its duration is their sum, fixed at construction. Changing
// a child's duration later does not update it.
class Sequence : public ActionInterval {
public:
    explicit Sequence(std::vector<ActionPtr> actions);
    static RefPtr<Sequence> create(std::vector<ActionPtr> actions) { return make<Sequence>(std::move(actions)); }
    void startWithTarget(Node* t) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override;
    RefPtr<Action> clone() const override;

private:
    std::vector<ActionPtr> actions_;
    size_t current_ = 0;
    // Tells whether the child at current_ has been given its target, so that it is started once
    // and stopped only if it was started.
    bool started_ = false;
};

// Runs its children at the same time, each receiving the full dt, and is done when the last of
// them is. All are started together, so they read the same initial node state.
class Spawn : public ActionInterval {
public:
    explicit Spawn(std::vector<ActionPtr> actions);
    static RefPtr<Spawn> create(std::vector<ActionPtr> actions) { return make<Spawn>(std::move(actions)); }
    void startWithTarget(Node* t) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override;
    RefPtr<Action> clone() const override;

private:
    std::vector<ActionPtr> actions_;
};

class Repeat : public ActionInterval {
public:
    Repeat(ActionPtr inner, unsigned times);
    static RefPtr<Repeat> create(ActionPtr inner, unsigned times) { return make<Repeat>(std::move(inner), times); }
    void startWithTarget(Node* t) override;
    void step(float dt) override;
    void stop() override;
    // Counts finished rounds, not time, so zero times is done from the beginning.
    bool isDone() const override { return done_ >= times_; }
    RefPtr<Action> clone() const override;

private:
    ActionPtr inner_;
    unsigned times_, done_ = 0;
};

// Has no duration and is not a FiniteTimeAction, the type the other combinations take, so it is
// run on its own.
class RepeatForever : public Action {
public:
    explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}
    static RefPtr<RepeatForever> create(ActionPtr inner) { return make<RepeatForever>(std::move(inner)); }
    void startWithTarget(Node* t) override;
    void step(float dt) override;
    void stop() override;
    // Never finishes by itself; it ends when it is removed or the manager is cleared.
    bool isDone() const override { return false; }
    RefPtr<Action> clone() const override;

private:
    ActionPtr inner_;
};

// Runs the actions of every node; owned by the director.
class ActionManager {
public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);
    void clear();

private:
    // All actions of one node, sharing one pause flag, so pausing affects the whole node and not a
    // single action.
    struct Entry {
        RefPtr<Node> target; // keeps the node alive while it has actions
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
    };
    // Keyed by a const pointer so that const lookups work; the reference that keeps the key valid
    // is Entry::target.
    std::map<const Node*, Entry> targets_;
};

} // namespace engine
