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
// except for quads that the command says lie in an object that keeps them
// unchanged for as long as anyone holds it: a backend may hold that object
// for the frame instead of copying the quads.
// Clip rectangles nest like the node tree that pushes them.
#include <cstddef>

#include "engine/core/Geometry.h"

namespace engine {

class Texture2D;
class GLProgram;
class Node;
class Ref;

struct Vertex {
    Vec2 pos;      // world position, design points
    Vec2 uv;       // texture coordinates, 0..1, v down from the picture's top
    Color4B color; // multiplied into the texel (rgb tint, a opacity)
};

// Corners: bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex bl, br, tl, tr;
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
    // The object the quads lie in, when it does not change them while
    // another holds it (see above); null: copied.
    const Ref* quadOwner = nullptr;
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
