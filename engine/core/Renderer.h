#pragma once
// The interface every renderer backend offers to the node tree. Node kinds
// that draw (sprites, labels, draw nodes) submit their commands through the
// richer interface in engine/render; the core only brackets a frame.
#include "engine/core/Geometry.h"

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(Color4B clearColor) = 0;
    virtual void endFrame() = 0;
};

} // namespace engine
