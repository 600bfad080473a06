#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
const char* const kAutoScrollKey = "ui.ScrollView.autoScroll";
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
    if (inner_->getParent() != this) {
        inner_->removeFromParentAndCleanup(false);
        addProtectedChild(inner_, 0);
    }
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
    Size size{std::max(s.width, view.width), std::max(s.height, view.height)};
    Size old = inner_->getContentSize();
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

void ScrollView::setInnerContainerPosition(const Vec2& p) { inner_->setPosition(p); }

Vec2 ScrollView::getInnerContainerPosition() {
    doLayout();
    return inner_->getPosition();
}

Vec2 ScrollView::clampPosition(Vec2 p) const {
    const Size& view = getContentSize();
    const Size& in = inner_->getContentSize();
    float minX = std::min(0.0f, view.width - in.width), minY = std::min(0.0f, view.height - in.height);
    p.x = std::clamp(p.x, minX, 0.0f);
    p.y = std::clamp(p.y, minY, 0.0f);
    return p;
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    if (inner_) setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::doLayout() {
    adoptChildren();
    Layout::doLayout();
}

void ScrollView::jumpToTop() {
    doLayout();
    stopAutoScroll();
    inner_->setPositionY(getContentSize().height - inner_->getContentSize().height);
}
void ScrollView::jumpToBottom() {
    doLayout();
    stopAutoScroll();
    inner_->setPositionY(0);
}
void ScrollView::jumpToLeft() {
    doLayout();
    stopAutoScroll();
    inner_->setPositionX(0);
}
void ScrollView::jumpToRight() {
    doLayout();
    stopAutoScroll();
    inner_->setPositionX(getContentSize().width - inner_->getContentSize().width);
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

void ScrollView::startAutoScroll(Vec2 target, float seconds, bool attenuated) {
    stopAutoScroll();
    if (seconds <= 0) {
        inner_->setPosition(target);
        return;
    }
    autoScrolling_ = true;
    autoFrom_ = inner_->getPosition();
    autoTo_ = target;
    autoTime_ = seconds;
    autoElapsed_ = 0;
    autoAttenuated_ = attenuated;
    schedule(
        [this](float dt) {
            autoElapsed_ += dt;
            float t = std::min(1.0f, autoElapsed_ / autoTime_);
            if (autoAttenuated_) t = 1 - (1 - t) * (1 - t) * (1 - t);
            inner_->setPosition(autoFrom_ + (autoTo_ - autoFrom_) * t);
            if (autoElapsed_ >= autoTime_) stopAutoScroll();
        },
        0, kAutoScrollKey);
}

void ScrollView::stopAutoScroll() {
    if (!autoScrolling_) return;
    autoScrolling_ = false;
    unschedule(kAutoScrollKey);
}

void ScrollView::scrollBy(Vec2 delta) {
    if (direction_ == Direction::NONE) return;
    if (direction_ == Direction::VERTICAL) delta.x = 0;
    if (direction_ == Direction::HORIZONTAL) delta.y = 0;
    inner_->setPosition(clampPosition(inner_->getPosition() + delta));
}

void ScrollView::pushDownEvent() {
    doLayout();
    stopAutoScroll();
    Layout::pushDownEvent();
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (touch && isTouchInProgress())
        scrollBy(convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation()));
    Layout::onTouchMoved(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!touch) return;
    switch (type) {
    case TouchEventType::BEGAN:
        doLayout();
        stopAutoScroll();
        break;
    case TouchEventType::MOVED:
        if (sender->getTouchBeganPosition().distance(touch->getLocation()) > kChildFocusCancelOffset) {
            sender->setHighlighted(false);
            scrollBy(convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation()));
        }
        break;
    default: break;
    }
    Layout::interceptTouchEvent(type, sender, touch);
}

void ScrollView::visit(Renderer& renderer, const Affine& parentTransform) {
    if (!isVisible()) return;
    doLayout();
    // The renderer has no clipping, so rows scrolled out of the view are left
    // out of the frame; a row that is partly in view is drawn whole.
    const Size& view = getContentSize();
    Rect viewRect(0, 0, view.width, view.height);
    Vec2 origin = inner_->getPosition();
    std::vector<RefPtr<Node>>& hidden = culled_;
    hidden.clear();
    for (auto& c : inner_->getChildren()) {
        if (!c->isVisible()) continue;
        Rect b = c->getBoundingBox();
        b.origin += origin;
        if (!b.intersectsRect(viewRect)) {
            c->setVisible(false);
            hidden.push_back(c);
        }
    }
    Widget::visit(renderer, parentTransform);
    for (auto& n : hidden) n->setVisible(true);
    hidden.clear();
}

void ScrollView::copySpecialProperties(const Widget& model) {
    Layout::copySpecialProperties(model);
    auto& m = static_cast<const ScrollView&>(model);
    direction_ = m.direction_;
    scrollBar_ = m.scrollBar_;
}

void ScrollView::copyClonedChildren(const Widget& model) {
    auto& m = static_cast<const ScrollView&>(model);
    Layout::copyClonedChildren(model);
    inner_->setContentSize(m.inner_->getContentSize());
    for (auto& c : m.inner_->getChildren())
        if (RefPtr<Node> copy = cloneNode(c.get())) inner_->addChild(copy, c->getLocalZOrder(), c->getTag());
    inner_->setPosition(m.inner_->getPosition());
}

} // namespace engine::ui
