#pragma once
// The interface every renderer backend offers to the node tree.
//
// A frame is bracketed by beginFrame/endFrame. In between, drawing nodes
// submit commands: textured quads (a sprite is one quad, a label or a sprite
// batch many quads in one command) and untextured primitives (draw nodes).
// Positions are in design points, y up, already transformed to world space.
// Backends keep the commands of a frame and draw them at endFrame ordered by
// global z-order, then by order of submission; a command's pointers need to
// stay valid only for the duration of the submitting call (backends copy),
// except for quads that the command says lie in a QuadStore: a backend may
// borrow the store for the frame instead of copying them.
// Clip rectangles nest like the node tree that pushes them.
#include <cstddef>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Texture2D;
class GLProgram;
class Node;

struct Vertex {
    Vec2 pos;      // world position, design points
    Vec2 uv;       // texture coordinates, 0..1, v down from the picture's top
    Color4B color; // multiplied into the texel (rgb tint, a opacity)
};

// Corners: bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex bl, br, tl, tr;
    // Every corner moved by `o`.
    void move(Vec2 o) {
        bl.pos += o;
        br.pos += o;
        tl.pos += o;
        tr.pos += o;
    }
};

// Quads a drawing node keeps from frame to frame and lends to the frames
// that draw them instead of having them copied. While lent they do not
// change: the node puts changed quads into a new store. A store its node
// let go lives until the last frame that borrowed it gives it back. Main
// thread only, as drawing is.
class QuadStore {
public:
    std::vector<Quad> quads;

    bool isLent() const { return lent_ > 0; }
    void lend() const { ++lent_; }
    void giveBack() const {
        if (--lent_ == 0 && dropped_) delete this;
    }
    // The node lets the store go: freed now, or when the last frame gives it back.
    void drop() {
        if (lent_ == 0) delete this;
        else dropped_ = true;
    }
    struct Dropper {
        void operator()(QuadStore* s) const { s->drop(); }
    };

private:
    mutable int lent_ = 0;
    bool dropped_ = false;
};

struct QuadCommand {
    Texture2D* texture = nullptr;    // null: the quads are drawn with nothing
    const Quad* quads = nullptr;
    size_t quadCount = 0;
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
    const GLProgram* program = nullptr; // null: the default program
    float globalZ = 0;
    const Node* node = nullptr;      // the submitting node (diagnostics, tests)
    Rect sourceRect;                 // texels of the first quad (diagnostics, tests)
    Vec2 offset;                     // added to every position of the quads
    // The store the quads lie in, when they may be borrowed (see above);
    // null: copied.
    const QuadStore* quadStore = nullptr;
    // The first quad's colour, when the submitter has it at hand: a backend
    // that only records the command then need not read borrowed quads.
    bool firstColorKnown = false;
    Color4B firstColor;
};

enum class PrimitiveKind { Points, Lines, Triangles };

struct PrimitiveCommand {
    PrimitiveKind kind = PrimitiveKind::Lines;
    const Vertex* vertices = nullptr; // Lines: pairs; Triangles: triples
    size_t vertexCount = 0;
    float size = 1;                   // point size or line width, points
    BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    float globalZ = 0;
    const Node* node = nullptr;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(Color4B clearColor) = 0;
    virtual void endFrame() = 0;
    virtual void addQuads(const QuadCommand& /*cmd*/) {}
    virtual void addPrimitives(const PrimitiveCommand& /*cmd*/) {}
    // Clipping: commands submitted between pushClip and its popClip are cut
    // to `world` (world space, design points), intersected with the clip
    // around it. The clip is taken when a command is submitted, so it holds
    // whatever order the frame is drawn in. A pop without a push does nothing.
    virtual void pushClip(const Rect& /*world*/, const Node* /*node*/ = nullptr) {}
    virtual void popClip() {}
};

} // namespace engine
