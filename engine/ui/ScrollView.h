#pragma once
// A clipping view over a larger inner container that the finger drags.
// Children added to the scroll view itself are moved into the inner
// container; reach them there (getInnerContainer()).
//
// The inner container's position is its lower-left corner in the view: at
// the top of the content its y is view height - inner height (0 or less), at
// the bottom 0. When the inner container grows or shrinks, its top edge
// stays where it is on the screen.
#include <vector>

#include "engine/ui/Layout.h"

namespace engine::ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };

    ScrollView();
    static RefPtr<ScrollView> create() { return make<ScrollView>(); }

    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    Layout* getInnerContainer();
    // At least the view's size.
    void setInnerContainerSize(const Size& s);
    Size getInnerContainerSize();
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
    bool isAutoScrolling() const { return autoScrolling_; }

    void setScrollBarEnabled(bool on) { scrollBar_ = on; }
    bool isScrollBarEnabled() const { return scrollBar_; }

    // Moves of more than this many points make a touch that began on a child
    // widget a scroll (the child then does not see a click).
    static constexpr float kChildFocusCancelOffset = 5;

    void doLayout() override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    // Children of the inner container wholly outside the view are not drawn.
    void visit(Renderer& renderer, const Affine& parentTransform) override;

protected:
    RefPtr<Widget> createCloneInstance() const override { return make<ScrollView>(); }
    void copySpecialProperties(const Widget& model) override;
    void copyClonedChildren(const Widget& model) override;
    void onSizeChanged() override;
    Node* layoutContainer() override { return inner_.get(); }
    void pushDownEvent() override;
    // Moves the inner container by `delta` (view space) within its bounds.
    void scrollBy(Vec2 delta);
    Vec2 clampPosition(Vec2 p) const;
    // Takes stray children into the inner container.
    void adoptChildren();
    void startAutoScroll(Vec2 target, float seconds, bool attenuated);
    void stopAutoScroll();

    RefPtr<Layout> inner_;

private:
    Direction direction_ = Direction::VERTICAL;
    bool scrollBar_ = true;
    bool autoScrolling_ = false;
    Vec2 autoFrom_, autoTo_;
    float autoTime_ = 0, autoElapsed_ = 0;
    bool autoAttenuated_ = false;
    std::vector<RefPtr<Node>> culled_;
};

} // namespace engine::ui
