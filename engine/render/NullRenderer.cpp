/*
 * Gathers a frame's commands between beginFrame, which empties the list, and endFrame, which sorts
 * it; the pointers from recordsOf and find lead into that list and hold until it changes.
 */
#include "engine/render/NullRenderer.h"

namespace engine {

void NullRenderer::beginFrame(Color4B clearColor) {
    clear_ = clearColor;
    frame_.clear();
}

void NullRenderer::endFrame() {
    frame_.sort();
    ++frames_;
}

std::vector<const DrawRecord*> NullRenderer::recordsOf(const Node* node) const {
    std::vector<const DrawRecord*> out;
    for (auto& r : frame_.records())
        if (r.node == node) out.push_back(&r);
    return out;
}

const DrawRecord* NullRenderer::find(const Node* node) const {
    for (auto& r : frame_.records())
        if (r.node == node) return &r;
    return nullptr;
}

} // namespace engine
