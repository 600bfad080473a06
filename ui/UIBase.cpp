/*
 * Gives windows neutral default handlers, plus two touch tests that answer false for a null
 * pointer.
 */
#include "ui/UIBase.h"

#include <cmath>

bool UIBase::TouchDown(engine::Touch*) { return true; }
void UIBase::TouchMove(engine::Touch*) {}
bool UIBase::TouchUp(engine::Touch*) { return true; }
void UIBase::Open() {}
void UIBase::Close() {}
void UIBase::Updata() {}
void UIBase::RefreshData() {}
bool UIBase::ImpactCheck(engine::Node*, engine::Touch*) { return true; }

bool MovedPastSlack(const engine::Touch* touch, float slack) {
    if (!touch) return false;
    const engine::Vec2 d = touch->getLocation() - touch->getStartLocation();
    // Each axis is compared on its own and strictly: with a slack of 2, a move of (2, 2) is still
    // a tap, while (2.5, 0) is a drag.
    return std::fabs(d.x) > slack || std::fabs(d.y) > slack;
}

bool IsTouchInside(const engine::Node* node, const engine::Touch* touch) {
    if (!node || !touch) return false;
    const engine::Vec2 p = node->convertToNodeSpace(touch->getLocation());
    const engine::Size size = node->getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height;
}
