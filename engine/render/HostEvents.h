#pragma once
// How the desktop host turns SDL events into engine input: the left mouse
// button is touch id 0 (frame pixels through Director::handleTouch), text
// input, backspace and return go to the focused text field, minimise and
// restore call the application's background and foreground, and quitting
// or closing the window asks the director to end.
#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Geometry.h"

namespace engine {

class HostEvents {
public:
    explicit HostEvents(Application& app) : app_(app) {}
    // Window coordinates to frame pixels (1:1 unless set).
    void setScale(float sx, float sy) { sx_ = sx; sy_ = sy; }
    void handle(const SDL_Event& e);
    bool isMinimised() const { return minimised_; }

private:
    Vec2 toFrame(int x, int y) const { return {float(x) * sx_, float(y) * sy_}; }
    Application& app_;
    bool minimised_ = false, mouseDown_ = false;
    float sx_ = 1, sy_ = 1;
};

} // namespace engine
