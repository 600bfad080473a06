/*
 * Moves an inner container behind a clipped view and reports the movement to a listener. Drags,
 * jumps, timed scrolls and glides all end in moveInner, which sets the position and raises the
 * events. Timed scrolls and glides share one scheduled step callback, and starting a drag or a
 * timed scroll stops whatever is running. Positions run from view size minus content size (top or
 * right end) up to 0 (bottom or left end). Most reads and jumps call the virtual doLayout first,
 * so a subclass can bring the content up to date before its size is used.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"

namespace engine::ui {

namespace {
const char* const kMotionKey = "ui.ScrollView.motion";
}

ScrollView::ScrollView() {
    setTouchEnabled(true);
    setClippingEnabled(true);
    inner_ = Layout::create();
    inner_->setAnchorPoint({0, 0});
    inner_->setPropagateTouchEvents(true);
    addProtectedChild(inner_, 0);
}

Layout* ScrollView::getInnerContainer() {
    adoptChildren();
    return inner_.get();
}

void ScrollView::adoptChildren() {
    // Puts the container back if it was detached or moved to another parent, since everything
    // below relies on it being a child.
    if (inner_->getParent() != this) {
        inner_->removeFromParentAndCleanup(false);
        addProtectedChild(inner_, 0);
    }
    // Strays are collected first because moving them changes the child list being walked.
    std::vector<RefPtr<Node>> stray;
    for (auto& c : getChildren())
        if (!isProtectedChild(c.get())) stray.push_back(c);
    for (auto& c : stray) {
        int z = c->getLocalZOrder(), tag = c->getTag();
        c->removeFromParentAndCleanup(false);
        inner_->addChild(c, z, tag);
    }
}

void ScrollView::setInnerContainerSize(const Size& s) {
    const Size& view = getContentSize();
    // The container is at least as large as the view, so the lower scroll limit is never above 0.
    Size size{std::max(s.width, view.width), std::max(s.height, view.height)};
    Size old = inner_->getContentSize();
    if (size == old) return;
    Vec2 p = inner_->getPosition();
    // Keep the top edge in place.
    p.y += old.height - size.height;
    inner_->setContentSize(size);
    inner_->setPosition(clampPosition(p));
}

Size ScrollView::getInnerContainerSize() {
    doLayout();
    return inner_->getContentSize();
}

// The position is taken as given, without clamping, and raises the same events as a scroll.
void ScrollView::setInnerContainerPosition(const Vec2& p) { moveInner(p); }

Vec2 ScrollView::getInnerContainerPosition() {
    doLayout();
    return inner_->getPosition();
}

Vec2 ScrollView::clampPosition(Vec2 p) const {
    const Size& view = getContentSize();
    const Size& in = inner_->getContentSize();
    // A view 200 high over content 500 high allows y from -300 (top shown) to 0 (bottom shown).
    float minX = std::min(0.0f, view.width - in.width), minY = std::min(0.0f, view.height - in.height);
    p.x = std::clamp(p.x, minX, 0.0f);
    p.y = std::clamp(p.y, minY, 0.0f);
    return p;
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // Size changes can arrive before the constructor has created the container.
    if (!inner_) return;
    const Size& view = getContentSize();
    Size in = inner_->getContentSize();
    in = {std::max(in.width, view.width), std::max(in.height, view.height)};
    inner_->setContentSize(in);
    inner_->setPosition(clampPosition(inner_->getPosition()));
}

void ScrollView::doLayout() {
    adoptChildren();
    Layout::doLayout();
}

Vec2 ScrollView::masked(Vec2 v) const {
    switch (direction_) {
    case Direction::NONE: return {};
    case Direction::VERTICAL: return {0, v.y};
    case Direction::HORIZONTAL: return {v.x, 0};
    default: return v;
    }
}

void ScrollView::report(EventType type) {
    if (eventCallback_) {
        // The listener may release the view; this reference keeps it alive until the callback
        // returns.
        RefPtr<ScrollView> keep = this;
        auto cb = eventCallback_; // the listener may replace itself
        cb(this, type);
    }
}

void ScrollView::moveInner(Vec2 p) {
    Vec2 old = inner_->getPosition();
    // Setting the same position again raises no events.
    if (p == old) return;
    inner_->setPosition(p);
    report(EventType::SCROLLING);
    // Ends reached by this move (or passed).
    const Size& view = getContentSize();
    const Size& in = inner_->getContentSize();
    float top = std::min(0.0f, view.height - in.height), right = std::min(0.0f, view.width - in.width);
    const float eps = 0.001f;
    // An end is reported on arrival, not while staying there: with top at -300, a move from -250
    // to -300 reports it and one from -300 to -310 does not. The small tolerance absorbs rounding.
    if (p.y <= top + eps && old.y > top + eps) report(EventType::SCROLL_TO_TOP);
    if (p.y >= -eps && old.y < -eps) report(EventType::SCROLL_TO_BOTTOM);
    if (p.x >= -eps && old.x < -eps) report(EventType::SCROLL_TO_LEFT);
    if (p.x <= right + eps && old.x > right + eps) report(EventType::SCROLL_TO_RIGHT);
}

void ScrollView::jumpToTop() {
    // Layout comes first so the jump uses the current content size; stopping the motion keeps the
    // next step from overwriting the jump.
    doLayout();
    stopAutoScroll();
    moveInner({inner_->getPositionX(), getContentSize().height - inner_->getContentSize().height});
}
void ScrollView::jumpToBottom() {
    doLayout();
    stopAutoScroll();
    moveInner({inner_->getPositionX(), 0});
}
void ScrollView::jumpToLeft() {
    doLayout();
    stopAutoScroll();
    moveInner({0, inner_->getPositionY()});
}
void ScrollView::jumpToRight() {
    doLayout();
    stopAutoScroll();
    moveInner({getContentSize().width - inner_->getContentSize().width, inner_->getPositionY()});
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    doLayout();
    Vec2 p = inner_->getPosition();
    startAutoScroll({p.x, getContentSize().height - inner_->getContentSize().height}, seconds, attenuated);
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    doLayout();
    startAutoScroll({inner_->getPositionX(), 0}, seconds, attenuated);
}

void ScrollView::ensureStepping() {
    // The key lets a single step callback serve both kinds of motion; it is not scheduled twice.
    if (!isScheduled(kMotionKey)) schedule([this](float dt) { step(dt); }, 0, kMotionKey);
}

void ScrollView::startAutoScroll(Vec2 target, float seconds, bool attenuated) {
    stopAutoScroll();
    // No duration means an immediate move, without AUTOSCROLL_ENDED, and keeps a zero time out of
    // the division in step.
    if (seconds <= 0) {
        moveInner(target);
        return;
    }
    autoScrolling_ = true;
    autoFrom_ = inner_->getPosition();
    autoTo_ = target;
    autoTime_ = seconds;
    autoElapsed_ = 0;
    autoAttenuated_ = attenuated;
    ensureStepping();
}

// Ends timed scroll and glide alike and removes the step callback, so an idle view costs no
// per-frame work.
void ScrollView::stopAutoScroll() {
    autoScrolling_ = inertia_ = false;
    velocity_ = {};
    if (isScheduled(kMotionKey)) unschedule(kMotionKey);
}

void ScrollView::step(float dt) {
    if (autoScrolling_) {
        autoElapsed_ += dt;
        float t = std::min(1.0f, autoElapsed_ / autoTime_);
        // Eases out: at half the time, 1 - 0.5 * 0.5 * 0.5 = 0.875 of the way is done.
        if (autoAttenuated_) t = 1 - (1 - t) * (1 - t) * (1 - t);
        moveInner(autoFrom_ + (autoTo_ - autoFrom_) * t);
        if (autoElapsed_ >= autoTime_) {
            // Stopped before reporting, so a scroll the listener starts from this event is not
            // cancelled.
            stopAutoScroll();
            report(EventType::AUTOSCROLL_ENDED);
        }
        return;
    }
    if (inertia_) {
        stepInertia(dt);
        return;
    }
    stopAutoScroll();
}

void ScrollView::stepInertia(float dt) {
    Vec2 p = inner_->getPosition() + velocity_ * dt;
    // The clamped copy serves as the nearest end for each axis; a difference of zero means that
    // axis is still inside.
    Vec2 c = clampPosition(p);
    const Size& view = getContentSize();
    float limX = view.width * kOverscrollLimit, limY = view.height * kOverscrollLimit;
    // Past an end the glide brakes hard (bounce) or stops there (no bounce).
    auto axis = [&](float& pos, float& v, float limit, float edge) {
        float out = pos - edge;
        if (out == 0) return;
        if (!bounce_) {
            pos = edge;
            v = 0;
            return;
        }
        v *= std::exp(-kOverscrollDecay * dt);
        // At the overscroll limit the position is held and that axis loses its speed, so the glide
        // can come to rest and bounce back.
        if (std::fabs(out) >= limit) {
            pos = edge + (out > 0 ? limit : -limit);
            v = 0;
        }
    };
    axis(p.x, velocity_.x, limX, c.x);
    axis(p.y, velocity_.y, limY, c.y);
    velocity_ = velocity_ * std::exp(-kInertiaDecay * dt);
    moveInner(p);
    if (velocity_.length() < kRestSpeed) {
        inertia_ = false;
        velocity_ = {};
        // The step callback stays scheduled if a bounce has started, and is removed otherwise.
        if (!startBounceBackIfNeeded()) stopAutoScroll();
    }
}

bool ScrollView::startBounceBackIfNeeded() {
    if (!bounce_) return false;
    Vec2 p = inner_->getPosition(), c = clampPosition(p);
    if (p == c) return false;
    // The way back is an ordinary eased timed scroll, so it also finishes with AUTOSCROLL_ENDED.
    // The two local positions still tell which ends were passed after the scroll has started.
    startAutoScroll(c, kBounceSeconds, true);
    // With limits -300 to 0, y -320 lies past the top end and y 20 past the bottom end.
    if (p.y < c.y) report(EventType::BOUNCE_TOP);
    if (p.y > c.y) report(EventType::BOUNCE_BOTTOM);
    if (p.x > c.x) report(EventType::BOUNCE_LEFT);
    if (p.x < c.x) report(EventType::BOUNCE_RIGHT);
    return true;
}

void ScrollView::scrollBy(Vec2 delta) {
    delta = masked(delta);
    if (delta == Vec2()) return;
    if (dragging_) {
        // Sums the finger's own movement, not the damped movement of the content, so the release
        // speed follows the finger. The samples form a ring in which the newest overwrites the
        // oldest.
        dragSum_ += delta;
        samples_[sampleNext_] = {nowMs(), dragSum_};
        sampleNext_ = (sampleNext_ + 1) % samples_.size();
        sampleCount_ = std::min(sampleCount_ + 1, samples_.size());
    }
    Vec2 p = inner_->getPosition();
    if (!bounce_) {
        moveInner(clampPosition(p + delta));
        return;
    }
    // Inside the ends the content follows the finger; past them it follows
    // at a fraction of the move, up to a limit.
    const Size& view = getContentSize();
    const Size& in = inner_->getContentSize();
    auto axis = [](float pos, float d, float lo, float hi, float limit) {
        float n = pos + d;
        if (d > 0 && n > hi) {
            // Only the part beyond the end is damped: from -10 with a move of 30 and an end at 0,
            // the first 10 count fully and the other 20 are multiplied by kOverscrollFollow. Moves
            // back towards the inside match neither branch and are not damped.
            float base = std::max(pos, hi);
            n = std::min(base + (n - base) * kOverscrollFollow, hi + limit);
        } else if (d < 0 && n < lo) {
            float base = std::min(pos, lo);
            n = std::max(base + (n - base) * kOverscrollFollow, lo - limit);
        }
        return n;
    };
    p.x = axis(p.x, delta.x, std::min(0.0f, view.width - in.width), 0, view.width * kOverscrollLimit);
    p.y = axis(p.y, delta.y, std::min(0.0f, view.height - in.height), 0, view.height * kOverscrollLimit);
    moveInner(p);
}

void ScrollView::beginDrag() {
    doLayout();
    // Touching a moving view catches it where it is.
    stopAutoScroll();
    dragging_ = true;
    dragSum_ = {};
    // A zero sample at the start gives the first move something to be measured against.
    samples_[0] = {nowMs(), {}};
    sampleCount_ = 1;
    sampleNext_ = 1;
}

void ScrollView::endDrag() {
    if (!dragging_) return;
    dragging_ = false;
    // A view released past an end bounces back instead of gliding, even with inertia turned off.
    if (startBounceBackIfNeeded() || !inertiaEnabled_) return;
    // The finger's speed over its last moves; none when it rested before
    // letting go.
    int64_t now = nowMs();
    // sampleNext_ is the slot after the newest sample. Adding the size before subtracting keeps
    // the unsigned index from wrapping below zero when that slot is 0.
    const Sample& last = samples_[(sampleNext_ + samples_.size() - 1) % samples_.size()];
    if (now - last.ms > kVelocityWindowMs) return;
    const Sample* first = &last;
    // Walks back from the newest sample to the oldest one still inside the time window.
    for (size_t i = 1; i < sampleCount_; ++i) {
        const Sample& s = samples_[(sampleNext_ + samples_.size() - 1 - i) % samples_.size()];
        if (now - s.ms > kVelocityWindowMs) break;
        first = &s;
    }
    if (first == &last) return; // no move within the window
    // The floor of 1/60 second stops samples close together from giving huge speeds: 10 units in 2
    // ms count as 600 units per second, not 5000.
    float seconds = std::max(float(now - first->ms) / 1000.0f, 1.0f / 60);
    Vec2 v = masked((last.sum - first->sum) / seconds);
    if (v.length() < kMinFlingSpeed) return;
    velocity_ = v;
    inertia_ = true;
    ensureStepping();
}

void ScrollView::pushDownEvent() {
    beginDrag();
    Layout::pushDownEvent();
}

void ScrollView::releaseUpEvent() {
    endDrag();
    Layout::releaseUpEvent();
}

void ScrollView::cancelUpEvent() {
    endDrag();
    Layout::cancelUpEvent();
}

void ScrollView::onTouchMoved(Touch* touch) {
    // Both points are converted before subtracting, so the move is in the view's own units even
    // when the view is scaled or rotated.
    if (touch && isTouchInProgress())
        scrollBy(convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation()));
    Layout::onTouchMoved(touch);
}

// Handles touches that belong to a widget inside the view, so dragging on a button can scroll as
// well.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!touch) return;
    switch (type) {
    case TouchEventType::BEGAN: beginDrag(); break;
    case TouchEventType::MOVED:
        // Small finger movement leaves the child pressed. Once past the distance, only the latest
        // step is applied, so the content does not jump by the distance already travelled.
        if (sender->getTouchBeganPosition().distance(touch->getLocation()) > kChildFocusCancelOffset) {
            sender->setHighlighted(false);
            scrollBy(convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation()));
        }
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED: endDrag(); break;
    }
    Layout::interceptTouchEvent(type, sender, touch);
}

void ScrollView::visit(Renderer& renderer, const Affine& parentTransform) {
    if (!isVisible()) return;
    doLayout();
    if (!isClippingEnabled()) {
        visitClipped(renderer, parentTransform);
        return;
    }
    // Rows wholly outside the view are left out of the frame; the clip cuts
    // the rows that are partly in view.
    const Size& view = getContentSize();
    Rect viewRect(0, 0, view.width, view.height);
    Vec2 origin = inner_->getPosition();
    std::vector<RefPtr<Node>>& hidden = culled_;
    hidden.clear();
    for (auto& c : inner_->getChildren()) {
        // Children already hidden are skipped, or the restore after drawing would make them
        // visible.
        if (!c->isVisible()) continue;
        Rect b = c->getBoundingBox();
        // Child boxes are relative to the inner container; adding its position brings them into
        // the view's coordinates.
        b.origin += origin;
        if (!b.intersectsRect(viewRect)) {
            c->setVisible(false);
            hidden.push_back(c);
        }
    }
    visitClipped(renderer, parentTransform);
    // Visibility is only borrowed for the draw. Anything leaving between the hiding and this loop
    // would keep the culled children hidden for good.
    for (auto& n : hidden) n->setVisible(true);
    hidden.clear();
}

void ScrollView::copySpecialProperties(const Widget& model) {
    // Only settings are copied here; position and children follow in copyClonedChildren, and a
    // running motion is not carried over.
    Layout::copySpecialProperties(model);
    auto& m = static_cast<const ScrollView&>(model);
    direction_ = m.direction_;
    scrollBar_ = m.scrollBar_;
    bounce_ = m.bounce_;
    inertiaEnabled_ = m.inertiaEnabled_;
}

void ScrollView::copyClonedChildren(const Widget& model) {
    auto& m = static_cast<const ScrollView&>(model);
    Layout::copyClonedChildren(model);
    // Size and position are set directly on the container, so cloning raises no scroll events.
    // Each copy keeps its z-order and tag, and a child that yields no clone is left out.
    inner_->setContentSize(m.inner_->getContentSize());
    for (auto& c : m.inner_->getChildren())
        if (RefPtr<Node> copy = cloneNode(c.get())) inner_->addChild(copy, c->getLocalZOrder(), c->getTag());
    inner_->setPosition(m.inner_->getPosition());
}

} // namespace engine::ui
