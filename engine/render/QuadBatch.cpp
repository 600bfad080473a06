/*
 * Stores quads untransformed; draw moves a copy of them through the world transform and submits
 * that, so one batch can be drawn again under another transform. The command points into scratch_,
 * which the next draw overwrites.
 */
#include "engine/render/QuadBatch.h"

namespace engine {

RefPtr<QuadBatch> QuadBatch::create(Texture2D* texture, size_t capacity) {
    auto b = make<QuadBatch>();
    b->texture_ = texture;
    b->quads_.reserve(capacity);
    return b;
}

size_t QuadBatch::insertQuad(const Quad& quad, size_t index) {
    if (index > quads_.size()) index = quads_.size();
    // Quads from here on move up one place, so indices returned for them earlier no longer match.
    quads_.insert(quads_.begin() + long(index), quad);
    return index;
}

void QuadBatch::draw(Renderer& renderer, const Affine& world, const BlendFunc& blend, float globalZ, const Node* node,
                     const GLProgram* program) {
    if (quads_.empty()) return;
    scratch_ = quads_;
    for (Quad& q : scratch_) {
        q.bl.pos = world.apply(q.bl.pos);
        q.br.pos = world.apply(q.br.pos);
        q.tl.pos = world.apply(q.tl.pos);
        q.tr.pos = world.apply(q.tr.pos);
    }
    QuadCommand cmd;
    cmd.texture = texture_.get();
    cmd.quads = scratch_.data();
    cmd.quadCount = scratch_.size();
    cmd.blend = blend;
    cmd.program = program;
    cmd.globalZ = globalZ;
    cmd.node = node;
    if (texture_ && texture_->getPixelsWide() > 0) {
        const Quad& q = quads_[0];
        float tw = float(texture_->getPixelsWide()), th = float(texture_->getPixelsHigh());
        // Taken from the first quad alone, in texels: u from 0.25 to 0.5 on a texture 256 wide
        // gives x 64 and width 64.
        cmd.sourceRect = {q.tl.uv.x * tw, q.tl.uv.y * th, (q.br.uv.x - q.tl.uv.x) * tw, (q.br.uv.y - q.tl.uv.y) * th};
    }
    renderer.addQuads(cmd);
}

} // namespace engine
