/*
 * Turns player gestures into touch phases handed to the Director, and text into events for the
 * focused field, running frames through the callback so that the layers can react. Taps and drags
 * are built from press, move and release, which makes a tap two frames long. The callback must be
 * callable, as it is not checked.
 */
#include "support/TouchDriver.h"

#include "engine/core/Director.h"
#include "engine/core/TextInput.h"

namespace testsupport {

namespace {
constexpr int64_t kFrameMs = 16;
}

engine::Vec2 TouchDriver::centreOf(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

// A null node skips the loop and comes out as not shown, so tap and longPress refuse it before
// centreOf would dereference it.
bool TouchDriver::isShown(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}

void TouchDriver::press(engine::Vec2 p, int id) {
    engine::Director::getInstance().handleTouchDesign(engine::TouchPhase::Began, id, p);
    frame_(kFrameMs);
}

void TouchDriver::move(engine::Vec2 p, int id) {
    engine::Director::getInstance().handleTouchDesign(engine::TouchPhase::Moved, id, p);
    frame_(kFrameMs);
}

void TouchDriver::release(engine::Vec2 p, int id) {
    engine::Director::getInstance().handleTouchDesign(engine::TouchPhase::Ended, id, p);
    frame_(kFrameMs);
}

void TouchDriver::tapAt(engine::Vec2 p, int id) {
    press(p, id);
    release(p, id);
}

bool TouchDriver::tap(const engine::Node* node, int id) {
    if (!isShown(node)) return false;
    tapAt(centreOf(node), id);
    return true;
}

bool TouchDriver::longPress(const engine::Node* node, int64_t ms, int id) {
    if (!isShown(node)) return false;
    const engine::Vec2 p = centreOf(node);
    engine::Director::getInstance().handleTouchDesign(engine::TouchPhase::Began, id, p);
    // The hold is rounded up to whole frames: 100 ms runs 7 of them, 112 ms in all, and 0 ms runs
    // none.
    for (int64_t t = 0; t < ms; t += kFrameMs) frame_(kFrameMs);
    release(p, id);
    return true;
}

void TouchDriver::drag(engine::Vec2 from, engine::Vec2 to, int steps, int id) {
    press(from, id);
    // With 8 steps the moves land at 1/8, 2/8 and so on up to 8/8, so the last one is already at
    // `to`.
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (float(i) / float(steps)), id);
    release(to, id);
}

void TouchDriver::type(const std::string& utf8) {
    engine::deliverTextInput(utf8);
    frame_(kFrameMs);
}

void TouchDriver::backspace(int count) {
    for (int i = 0; i < count; ++i) engine::deliverDeleteBackward();
    frame_(kFrameMs);
}

void TouchDriver::submit() {
    engine::deliverSubmit();
    frame_(kFrameMs);
}

bool TouchDriver::typeInto(const engine::Node* field, const std::string& utf8, int erase) {
    if (!tap(field)) return false;
    if (!engine::getTextInputFocus()) return false;
    if (erase > 0) backspace(erase);
    type(utf8);
    submit();
    return true;
}

} // namespace testsupport
