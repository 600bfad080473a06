#pragma once
// The commands of one frame, as every renderer backend keeps them: each
// draw with its texture (held for the frame, once per run of records that
// share it), blend, colour, program, global
// z-order, place in the order and clip, and the quads and vertices copied
// into frame arenas reused from frame to frame. sort() orders them by global
// z-order, then by order of submission, and numbers them.
#include <memory>
#include <vector>

#include "engine/core/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A record's texture. The frame holds it (see FrameCommands), so a record
// costs no reference count of its own.
class TextureRef {
public:
    TextureRef() = default;
    TextureRef(Texture2D* t) : p_(t) {}
    Texture2D* get() const { return p_; }
    Texture2D* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const TextureRef&) const = default;

private:
    Texture2D* p_ = nullptr;
};

struct DrawRecord {
    // Fields ordered by size, so that the frame's records take little memory.
    TextureRef texture;              // Quads only; may be null
    Rect sourceRect;                 // texels of the first quad
    const GLProgram* program = nullptr;
    const Node* node = nullptr;
    // Quads held in their owner's buffer instead of the arena, shown moved
    // by `offset` (see FrameCommands::quadsOf).
    const Quad* held = nullptr;
    size_t first = 0, count = 0;     // quads (Quads) or vertices (others) in the arena
    Vec2 offset;
    // The clip in force when the command was submitted (world space; empty:
    // nothing of the command shows).
    Rect clip;
    float globalZ = 0;
    int order = 0;                   // position after sort()
    mutable uint32_t shownFirst = 0; // where quadsOf put them moved, in the frame numbered shownFrame
    mutable unsigned shownFrame = 0;
    float size = 1;                  // point size / line width
    BlendFunc blend;
    Color3B color;                   // of the first quad or vertex
    uint8_t opacity = 255;
    enum class Kind : uint8_t { Quads, Points, Lines, Triangles };
    Kind kind = Kind::Quads;
    bool clipped = false;
};

// One push or pop of a clip rectangle, in submission order.
struct ClipRecord {
    bool push = true;
    Rect requested;            // the rectangle asked for (push only)
    Rect effective;            // the clip in force after the push or pop
    bool clipped = false;      // whether any clip is in force after it
    const Node* node = nullptr;
    size_t commandsBefore = 0; // draw commands submitted before it
};

class FrameCommands {
public:
    FrameCommands() = default;
    FrameCommands(const FrameCommands&) = delete;
    FrameCommands& operator=(const FrameCommands&) = delete;
    ~FrameCommands() { giveBackStores(); }
    void clear();
    void addQuads(const QuadCommand& cmd);
    void addPrimitives(const PrimitiveCommand& cmd);
    void pushClip(const Rect& world, const Node* node);
    void popClip();
    void sort();

    const std::vector<DrawRecord>& records() const { return records_; }
    // The record's quads in world positions. Held quads are moved into a
    // second arena when first asked for in a frame (backends that draw read
    // them where they lie, through heldQuads); the pointer stays valid until
    // the frame is cleared or more commands come.
    const Quad* quadsOf(const DrawRecord& r) const {
        return r.held ? shownQuads(r) : quads_.get() + r.first;
    }
    // The record's quads as submitted and the offset to add to each
    // position (zero for quads the arena holds, already moved).
    const Quad* heldQuads(const DrawRecord& r, Vec2& offset) const {
        offset = r.held ? r.offset : Vec2();
        return r.held ? r.held : quads_.get() + r.first;
    }
    const Vertex* verticesOf(const DrawRecord& r) const { return vertices_.data() + r.first; }
    // World position of the record's first quad's bottom-left corner (or first vertex).
    Vec2 positionOf(const DrawRecord& r) const;
    // World bounding box of all the record's quads or vertices. Measured when
    // asked: no backend needs it to draw.
    Rect boundsOf(const DrawRecord& r) const;
    size_t size() const { return records_.size(); }
    // The clip pushes and pops of the frame.
    const std::vector<ClipRecord>& clips() const { return clips_; }

private:
    // A record of the next command (not yet in the list).
    DrawRecord record(DrawRecord::Kind kind, const BlendFunc& blend, const Color4B& color, float globalZ,
                      const Node* node, size_t first, size_t count);
    std::vector<DrawRecord> records_;
    std::vector<RefPtr<Texture2D>> textures_; // every texture of the frame's records, held for the frame
    std::vector<const QuadStore*> stores_;    // borrowed for the frame, given back at clear
    size_t heldCount_ = 0;                    // quads held in owners this frame
    unsigned frameNumber_ = 1;                // counts clears
    mutable std::vector<Quad> shown_;         // held quads moved, as quadsOf asked for them
    const Quad* shownQuads(const DrawRecord& r) const;
    void giveBackStores();
    // The frame's quads: grown by doubling, never shrunk, never cleared
    // (a frame writes each quad it keeps once).
    std::unique_ptr<Quad[]> quads_;
    size_t quadCount_ = 0, quadCapacity_ = 0;
    Quad* appendQuads(size_t n);
    std::vector<Vertex> vertices_;
    std::vector<ClipRecord> clips_;
    struct OpenClip {
        Rect rect; // effective
        const Node* node;
    };
    std::vector<OpenClip> clipStack_; // innermost last
    unsigned sequence_ = 0;
};

} // namespace engine
