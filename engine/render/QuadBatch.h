#pragma once
// A batch of textured quads of one texture, kept in node space and drawn as
// one command (e.g. a label's glyphs of one atlas page, many texts a frame).
// The capacity grows as quads are added. Main thread only.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

class QuadBatch : public Ref {
public:
    static RefPtr<QuadBatch> create(Texture2D* texture, size_t capacity = 29);

    Texture2D* getTexture() const { return texture_.get(); }
    bool hasPremultipliedAlpha() const { return texture_ && texture_->hasPremultipliedAlpha(); }
    // The blend that matches the texture's alpha.
    BlendFunc getDefaultBlendFunc() const {
        return hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }

    // Inserts at `index` (clamped to the end); returns the index used.
    size_t insertQuad(const Quad& quad, size_t index);
    size_t appendQuad(const Quad& quad) { return insertQuad(quad, quads_.size()); }
    void removeAllQuads() { quads_.clear(); }
    size_t getTotalQuads() const { return quads_.size(); }
    size_t getCapacity() const { return quads_.capacity(); }
    const std::vector<Quad>& getQuads() const { return quads_; }

    // One command with every quad, positions through `world`.
    void draw(Renderer& renderer, const Affine& world, const BlendFunc& blend, float globalZ, const Node* node,
              const GLProgram* program = nullptr);

private:
    RefPtr<Texture2D> texture_;
    std::vector<Quad> quads_;
    std::vector<Quad> scratch_;
};

} // namespace engine
