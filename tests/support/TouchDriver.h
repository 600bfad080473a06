#pragma once
// Drives the client the way a player does: taps, presses, drags and long
// presses on nodes (at the centre of their content rectangle in world
// space) through the director's touch input, so that the layers' own
// routing decides who gets them, and typed text into the focused field.
// Each step runs frames through the callback it is given.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

namespace testsupport {

class TouchDriver {
public:
    // `frame(ms)` runs one frame of `ms` milliseconds.
    explicit TouchDriver(std::function<void(int64_t ms)> frame) : frame_(std::move(frame)) {}

    // The centre of a node's content rectangle in world (design) space.
    static engine::Vec2 centreOf(const engine::Node* node);
    // Whether the node and all its ancestors are visible.
    static bool isShown(const engine::Node* node);

    // Began and ended on the node's centre, a frame after each. False (and
    // no touch) when the node is missing or not shown.
    bool tap(const engine::Node* node, int id = 0);
    void tapAt(engine::Vec2 point, int id = 0);
    // Down, held for `ms` (frames of 16 ms), up.
    bool longPress(const engine::Node* node, int64_t ms, int id = 0);
    // Down at `from`, `steps` moves to `to`, up there.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 8, int id = 0);
    void press(engine::Vec2 point, int id = 0);
    void move(engine::Vec2 point, int id = 0);
    void release(engine::Vec2 point, int id = 0);

    // Keyboard text to the focused text field (tap the field first).
    void type(const std::string& utf8);
    void backspace(int count = 1);
    void submit();
    // Taps a text field, types `utf8` after removing `erase` characters, and
    // ends the editing with the return key.
    bool typeInto(const engine::Node* field, const std::string& utf8, int erase = 0);

private:
    std::function<void(int64_t)> frame_;
};

} // namespace testsupport
