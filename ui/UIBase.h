#pragma once
// The base of the game's windows: a scene node with the eight operations the
// window manager drives them through. The defaults take every touch and do
// nothing else; every window class overrides the touch operations.
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Touch.h"

class UIBase : public engine::Node {
public:
    UIBase() = default;
    ~UIBase() override = default;

    // A finger went down while the window is visible; true = the window takes it.
    virtual bool TouchDown(engine::Touch* touch);
    // The finger moved (every visible window hears it).
    virtual void TouchMove(engine::Touch* touch);
    // The finger was lifted; true = the window used it.
    virtual bool TouchUp(engine::Touch* touch);
    // Place, fill and show the window.
    virtual void Open();
    // Hide the window and drop transient state.
    virtual void Close();
    // Periodic step from the HUD, for every window visible or not.
    virtual void Updata();
    // Rebuild the contents from the client's state.
    virtual void RefreshData();
    // A node dragged from elsewhere (an item whose name holds its bag slot)
    // was dropped on the window.
    virtual bool ImpactCheck(engine::Node* dropped, engine::Touch* touch);
};

// A new node of a window, HUD or widget class after its init, or null when
// init fails: the body of every class's create function.
template <class T>
engine::RefPtr<T> MakeInitialised() {
    auto node = engine::make<T>();
    if (!node->init()) return nullptr;
    return node;
}

// Whether the touch lies on the node: inside the rectangle from (0, 0) to its
// content size, in the node's own coordinates (so a scaled node answers over
// the whole of what it shows).
bool IsTouchInside(const engine::Node* node, const engine::Touch* touch);

// Whether the touch has left the small slack around where it went down, in
// any direction: from then on a press on a list is a drag that scrolls it,
// no longer a tap on a row.
bool MovedPastSlack(const engine::Touch* touch, float slack = 2);
