#pragma once
// The renderer that draws nothing and records every command of the frame:
// texture, source rectangle, quads, blend, colour, opacity,
// program, global z-order, clip and final order, and every clip push and
// pop. Tests assert on the lists.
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
    void pushClip(const Rect& world, const Node* node) override { frame_.pushClip(world, node); }
    void popClip() override { frame_.popClip(); }

    const std::vector<DrawRecord>& records() const { return frame_.records(); }
    // The clip pushes and pops of the frame, in submission order.
    const std::vector<ClipRecord>& clips() const { return frame_.clips(); }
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
