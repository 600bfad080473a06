#pragma once
// A touch: id, current, previous and start location, in design coordinates
// (origin bottom-left). On the desktop the mouse is touch 0.
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    explicit Touch(int id = 0) : id_(id) {}
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    // Used by the input layer.
    void begin(Vec2 p) { start_ = previous_ = location_ = p; }
    void moveTo(Vec2 p) { previous_ = location_; location_ = p; }

private:
    int id_;
    Vec2 location_, previous_, start_;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

} // namespace engine
