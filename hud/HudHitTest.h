#pragma once
// The hit test of the HUD windows that test their controls by hand: the
// touch, converted into the space of the control's parent, lies inside the
// control's bounding box (which the engine gives in that same space). A
// control without a parent is tested in world space.
#include "engine/core/Node.h"
#include "engine/core/Touch.h"

namespace hud {

inline bool IsTouchOnBox(const engine::Node* control, const engine::Vec2& world) {
    if (!control) return false;
    const engine::Node* parent = control->getParent();
    const engine::Vec2 p = parent ? parent->convertToNodeSpace(world) : world;
    return control->getBoundingBox().containsPoint(p);
}

inline bool IsTouchOnBox(const engine::Node* control, const engine::Touch* touch) {
    return touch && IsTouchOnBox(control, touch->getLocation());
}

} // namespace hud
