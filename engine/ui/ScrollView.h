#pragma once
// A clipping view over a larger inner container that the finger drags.
// Children added to the scroll view itself are moved into the inner
// container; reach them there (getInnerContainer()).
//
// The inner container's position is its lower-left corner in the view: at
// the top of the content its y is view height - inner height (0 or less), at
// the bottom 0. When the inner container grows or shrinks, its top edge
// stays where it is on the screen.
//
// A drag moves the content with the finger; past an end it follows at half
// speed (bounce on) or stops there (bounce off). Released with speed, the
// content glides on and slows down to rest (inertia); content left past an
// end springs back to it. Everything moves on the scheduler's frame steps,
// so the manual clock of the tests drives it.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ui/Layout.h"

namespace engine::ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,    // the content reached (or passed) its top end
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,        // the inner container moved
        BOUNCE_TOP,       // content past that end starts springing back
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
        AUTOSCROLL_ENDED, // a scrollTo... or a spring-back arrived
    };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    ScrollView();
    static RefPtr<ScrollView> create() { return make<ScrollView>(); }

    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    Layout* getInnerContainer();
    // At least the view's size.
    void setInnerContainerSize(const Size& s);
    Size getInnerContainerSize();
    // Placed as given, also past the ends.
    void setInnerContainerPosition(const Vec2& p);
    Vec2 getInnerContainerPosition();

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // Scrolls over `seconds` (0 or less: at once); attenuated slows down
    // towards the end. A touch on the view stops it.
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    // Also true while content past an end springs back.
    bool isAutoScrolling() const { return autoScrolling_; }
    // Gliding after a release with speed.
    bool isInertiaScrolling() const { return inertia_; }

    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool on) { inertiaEnabled_ = on; }
    bool isInertiaScrollEnabled() const { return inertiaEnabled_; }
    // No scroll bar is drawn; the switch is kept for the layouts and windows
    // that turn it off.
    void setScrollBarEnabled(bool on) { scrollBar_ = on; }
    bool isScrollBarEnabled() const { return scrollBar_; }

    void addEventListener(EventCallback cb) { eventCallback_ = std::move(cb); }

    // Moves of more than this many points make a touch that began on a child
    // widget a scroll (the child then does not see a click).
    static constexpr float kChildFocusCancelOffset = 5;
    // Past an end a drag moves the content by this share of the finger's
    // move, and no further than this share of the view beyond the end.
    static constexpr float kOverscrollFollow = 0.5f;
    static constexpr float kOverscrollLimit = 0.5f;
    // Gliding speed falls by e every 1 / kInertiaDecay seconds (much faster
    // past an end) and stops below kRestSpeed points per second; releases
    // slower than kMinFlingSpeed do not glide. The speed is the finger's over
    // its last kVelocityWindowMs.
    static constexpr float kInertiaDecay = 4;
    static constexpr float kOverscrollDecay = 30;
    static constexpr float kRestSpeed = 5;
    static constexpr float kMinFlingSpeed = 30;
    static constexpr int64_t kVelocityWindowMs = 100;
    static constexpr float kBounceSeconds = 0.3f;

    void doLayout() override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    // Children of the inner container wholly outside a clipping view are not
    // visited at all; the rest is cut at the view's edges.
    void visit(Renderer& renderer, const Affine& parentTransform) override;

protected:
    RefPtr<Widget> createCloneInstance() const override { return make<ScrollView>(); }
    void copySpecialProperties(const Widget& model) override;
    void copyClonedChildren(const Widget& model) override;
    void onSizeChanged() override;
    Node* layoutContainer() override { return inner_.get(); }
    void pushDownEvent() override;
    void releaseUpEvent() override;
    void cancelUpEvent() override;
    // Moves the inner container by the finger's `delta` (view space).
    void scrollBy(Vec2 delta);
    Vec2 clampPosition(Vec2 p) const;
    // Takes stray children into the inner container.
    void adoptChildren();
    void startAutoScroll(Vec2 target, float seconds, bool attenuated);
    // Stops any scroll that runs by itself (auto, spring-back, glide).
    void stopAutoScroll();

    RefPtr<Layout> inner_;

private:
    void beginDrag();
    void endDrag();
    void step(float dt);
    void stepInertia(float dt);
    // Springs back when the content is past an end; true when it does.
    bool startBounceBackIfNeeded();
    // Places the inner container and reports the events of the move.
    void moveInner(Vec2 p);
    void report(EventType type);
    void ensureStepping();
    Vec2 masked(Vec2 v) const;

    Direction direction_ = Direction::VERTICAL;
    bool scrollBar_ = true;
    bool bounce_ = true;
    bool inertiaEnabled_ = true;
    EventCallback eventCallback_;

    bool autoScrolling_ = false;
    Vec2 autoFrom_, autoTo_;
    float autoTime_ = 0, autoElapsed_ = 0;
    bool autoAttenuated_ = false;

    bool inertia_ = false;
    Vec2 velocity_; // points per second, view space

    // The finger's path while dragging: times and summed moves.
    struct Sample {
        int64_t ms = 0;
        Vec2 sum;
    };
    bool dragging_ = false;
    std::array<Sample, 8> samples_{};
    size_t sampleCount_ = 0, sampleNext_ = 0;
    Vec2 dragSum_;

    std::vector<RefPtr<Node>> culled_;
};

} // namespace engine::ui
