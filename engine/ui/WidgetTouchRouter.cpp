/*
 * Delivers touches to the widgets of a node tree. touchBegan lists the visible, touch-enabled
 * widgets front to back, offers them the touch and stores those that accept it in claims_ under
 * the touch id. The later calls look the id up there, and do nothing for an id without a claim.
 */
#include "engine/ui/WidgetTouchRouter.h"

#include "engine/ui/TextField.h"

namespace engine::ui {

namespace {
// Visible widgets of the subtree, the one drawn last first.
void collectTopmostFirst(Node* n, std::vector<RefPtr<Widget>>& out) {
    if (!n || !n->isVisible()) return;
    const auto& kids = n->getChildren();
    size_t i = kids.size();
    // Relies on children being sorted by rising z order: with z values -1, 0 and 5 the order is 5,
    // 0, the node itself, then -1.
    for (; i > 0 && kids[i - 1]->getLocalZOrder() >= 0; --i) collectTopmostFirst(kids[i - 1], out);
    if (auto* w = dynamic_cast<Widget*>(n); w && w->isTouchEnabled()) out.push_back(w);
    for (; i > 0; --i) collectTopmostFirst(kids[i - 1], out);
}
} // namespace

bool WidgetTouchRouter::touchBegan(Node* root, Touch* touch) {
    if (!root || !touch) return false;
    RefPtr<Touch> keepTouch = touch;
    if (TextField* f = TextField::getAttached(); f && !f->hitTest(touch->getLocation())) f->detachWithIME();
    // Counted references keep a widget alive when a listener removes it from the tree during the
    // loop.
    std::vector<RefPtr<Widget>> candidates;
    collectTopmostFirst(root, candidates);
    std::vector<RefPtr<Widget>> took;
    for (auto& w : candidates) {
        if (!w->onTouchBegan(touch)) continue;
        took.push_back(w);
        if (w->isSwallowTouches()) break;
    }
    if (took.empty()) return false;
    claims_[touch->getId()] = std::move(took);
    return true;
}

void WidgetTouchRouter::touchMoved(Touch* touch) {
    if (!touch) return;
    auto it = claims_.find(touch->getId());
    if (it == claims_.end()) return;
    auto widgets = it->second; // a listener may start or end touches
    for (auto& w : widgets) w->onTouchMoved(touch);
}

void WidgetTouchRouter::touchEnded(Touch* touch) {
    if (!touch) return;
    auto it = claims_.find(touch->getId());
    if (it == claims_.end()) return;
    // The claim is gone before the listeners run, so a touch they begin under the same id keeps
    // its own claim.
    auto widgets = std::move(it->second);
    claims_.erase(it);
    for (auto& w : widgets) w->onTouchEnded(touch);
}

void WidgetTouchRouter::touchCancelled(Touch* touch) {
    if (!touch) return;
    auto it = claims_.find(touch->getId());
    if (it == claims_.end()) return;
    auto widgets = std::move(it->second);
    claims_.erase(it);
    for (auto& w : widgets) w->onTouchCancelled(touch);
}

} // namespace engine::ui
