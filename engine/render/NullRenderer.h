#pragma once
// The renderer that draws nothing and records every command of the frame:
// texture, source rectangle, quads, position, blend, colour, opacity,
// program, global z-order and final order. Tests assert on the list.
// records() holds the last finished frame (or the frame in progress, in
// submission order, before endFrame).
#include <vector>

#include "engine/core/Renderer.h"
#include "engine/render/FrameCommands.h"

namespace engine {

class NullRenderer : public Renderer {
public:
    void beginFrame(Color4B clearColor) override;
    void endFrame() override;
    void addQuads(const QuadCommand& cmd) override { frame_.addQuads(cmd); }
    void addPrimitives(const PrimitiveCommand& cmd) override { frame_.addPrimitives(cmd); }

    const std::vector<DrawRecord>& records() const { return frame_.records(); }
    const FrameCommands& frame() const { return frame_; }
    const Quad* quadsOf(const DrawRecord& r) const { return frame_.quadsOf(r); }
    const Vertex* verticesOf(const DrawRecord& r) const { return frame_.verticesOf(r); }
    // Records submitted by `node` in the last frame, in drawing order.
    std::vector<const DrawRecord*> recordsOf(const Node* node) const;
    // The first record of `node`, or null.
    const DrawRecord* find(const Node* node) const;

    uint64_t getFrameCount() const { return frames_; }
    Color4B getClearColor() const { return clear_; }

private:
    FrameCommands frame_;
    uint64_t frames_ = 0;
    Color4B clear_{0, 0, 0, 255};
};

} // namespace engine
