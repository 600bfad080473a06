/*
 * Shapes become coloured vertices in three lists (triangles, lines, points), in the node's own
 * coordinates. draw() leaves the lists alone and submits copies, transformed to world space and
 * tinted, so a node that moves or fades needs no shape added again. Triangles are submitted before
 * lines and lines before points, whatever order they were added in.
 */
#include "engine/render/DrawNode.h"

#include <cmath>

namespace engine {

namespace {
Vertex vtx(Vec2 p, Color4B c) { return Vertex{p, {0, 0}, c}; }
} // namespace

void DrawNode::drawLine(const Vec2& a, const Vec2& b, const Color4B& c) {
    lines_.push_back(vtx(a, c));
    lines_.push_back(vtx(b, c));
}

// d is the opposite corner, not a size. The modulo closes the outline: the last side runs from
// p[3] back to p[0].
void DrawNode::drawRect(const Vec2& o, const Vec2& d, const Color4B& c) {
    Vec2 p[4] = {o, {d.x, o.y}, d, {o.x, d.y}};
    for (int i = 0; i < 4; ++i) drawLine(p[i], p[(i + 1) % 4], c);
}

void DrawNode::drawTriangle(const Vec2& a, const Vec2& b, const Vec2& cc, const Color4B& c) {
    triangles_.push_back(vtx(a, c));
    triangles_.push_back(vtx(b, c));
    triangles_.push_back(vtx(cc, c));
}

void DrawNode::drawSolidRect(const Vec2& o, const Vec2& d, const Color4B& c) {
    drawTriangle(o, {d.x, o.y}, d, c);
    drawTriangle(o, d, {o.x, d.y}, c);
}

void DrawNode::drawPoint(const Vec2& p, float size, const Color4B& c) { points_.push_back({vtx(p, c), size}); }

// A fan of 16 slices, 22.5 degrees and three vertices each, so one dot costs 48 vertices.
void DrawNode::drawDot(const Vec2& centre, float radius, const Color4B& c) {
    constexpr int segments = 16;
    for (int i = 0; i < segments; ++i) {
        float a0 = float(2 * M_PI * i / segments), a1 = float(2 * M_PI * (i + 1) / segments);
        drawTriangle(centre, centre + Vec2(std::cos(a0), std::sin(a0)) * radius,
                     centre + Vec2(std::cos(a1), std::sin(a1)) * radius, c);
    }
}

void DrawNode::clear() {
    triangles_.clear();
    lines_.clear();
    points_.clear();
}

void DrawNode::draw(Renderer& renderer, const Affine& world) {
    uint8_t opacity = getDisplayedOpacity();
    Color3B tint = getDisplayedColor();
    auto submit = [&](PrimitiveKind kind, const std::vector<Vertex>& src, float size) {
        if (src.empty()) return;
        scratch_.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) {
            Vertex v = src[i];
            v.pos = world.apply(v.pos);
            // The products are ints and the division rounds down: 200 under a tint of 128 gives
            // 25600 / 255 = 100.
            v.color = {uint8_t(v.color.r * tint.r / 255), uint8_t(v.color.g * tint.g / 255),
                       uint8_t(v.color.b * tint.b / 255), uint8_t(v.color.a * opacity / 255)};
            scratch_[i] = v;
        }
        PrimitiveCommand cmd;
        cmd.kind = kind;
        // The next submit overwrites scratch_, so the renderer must take the vertices before
        // addPrimitives returns.
        cmd.vertices = scratch_.data();
        cmd.vertexCount = scratch_.size();
        cmd.size = size;
        cmd.blend = getBlendFunc();
        cmd.globalZ = getGlobalZOrder();
        cmd.node = this;
        renderer.addPrimitives(cmd);
    };
    submit(PrimitiveKind::Triangles, triangles_, 1);
    submit(PrimitiveKind::Lines, lines_, lineWidth_);
    // Points of one size go together.
    size_t i = 0;
    std::vector<Vertex> run;
    while (i < points_.size()) {
        float size = points_[i].size;
        run.clear();
        // A command carries one size, so only neighbours are joined: sizes 4, 4, 2, 4 make three
        // commands.
        for (; i < points_.size() && points_[i].size == size; ++i) run.push_back(points_[i].v);
        submit(PrimitiveKind::Points, run, size);
    }
}

} // namespace engine
