#pragma once
// A node that draws untextured shapes: lines, rectangle outlines, filled
// rectangles, points and round dots, in its own coordinates. Shapes stay
// until clear().
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Renderer.h"

namespace engine {

class DrawNode : public Node {
public:
    // Vertex colours carry straight alpha, so the default blend is non-premultiplied.
    DrawNode() { setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED); }
    static RefPtr<DrawNode> create() { return make<DrawNode>(); }

    void drawLine(const Vec2& from, const Vec2& to, const Color4B& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4B& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4B& color);
    void drawPoint(const Vec2& p, float pointSize, const Color4B& color);
    void drawDot(const Vec2& centre, float radius, const Color4B& color);
    void drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color);
    void clear();

    void setLineWidth(float w) { lineWidth_ = w; }
    float getLineWidth() const { return lineWidth_; }
    bool isEmpty() const { return triangles_.empty() && lines_.empty() && points_.empty(); }

    void draw(Renderer& renderer, const Affine& world) override;

private:
    struct PointItem {
        Vertex v;
        float size;
    };
    std::vector<Vertex> triangles_, lines_;
    std::vector<PointItem> points_;
    std::vector<Vertex> scratch_;
    float lineWidth_ = 1;
};

} // namespace engine
