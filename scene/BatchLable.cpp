/*
 * Turns many short texts into glyph quads, using one shared label for the layout and one quad
 * batch per atlas page for drawing. DrawSubLable lays a text out and updateQuadsTest copies its
 * outline and then its letters through AddLetters, with BatchFor choosing the batch. The quads
 * stay until ClearAllSubLable, which therefore has to run before the first text of a frame, and
 * draw only sends what has been gathered.
 */
#include "scene/BatchLable.h"

#include <cmath>

#include "images/Palette.h"

int g_nAutoFots1 = 26;

BatchLable* BatchLable::GetInstance() {
    static engine::RefPtr<BatchLable> instance = engine::make<BatchLable>();
    return instance.get();
}

// Returns the label itself, or null when the face cannot be set, in which case none of the later
// settings are applied.
BatchLable* BatchLable::InitializeWithTTF(const std::string& font, int /*size*/) {
    g_nAutoFots1 = 26;
    engine::TTFConfig config(font, float(g_nAutoFots1), true, 0);
    if (!setTTFConfig(config)) return nullptr;
    setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    setTextColor(engine::Color4B(255, 255, 255, 255));
    setAnchorPoint({0, 0});
    enableOutline(engine::Color4B(0, 0, 0, 255), 2);
    setAdditionalKerning(1);
    setString("一二三四五六七");
    return this;
}

size_t BatchLable::QuadCount() const {
    size_t n = 0;
    for (auto& b : batches_) n += b->getTotalQuads();
    return n;
}

engine::QuadBatch* BatchLable::BatchFor(engine::Texture2D* texture) {
    // The letters of a text mostly share a page.
    if (last_ && last_->getTexture() == texture) return last_;
    auto it = byPage_.find(texture);
    if (it != byPage_.end()) return last_ = it->second;
    batches_.push_back(engine::QuadBatch::create(texture, kBatchCapacity));
    // batches_ owns the batch; last_ and byPage_ only borrow the pointer. Growth of the vector
    // moves the references, not the batches, so both stay valid.
    last_ = batches_.back().get();
    byPage_.emplace(texture, last_);
    return last_;
}

// The page entries go first, while the batches can still name their texture. last_ is reset
// because its batch may have just been freed.
void BatchLable::ClearAllSubLable() {
    // Nothing used these pages since the last clear: let them go.
    for (auto& b : batches_)
        if (b->getTotalQuads() == 0) byPage_.erase(b->getTexture());
    std::erase_if(batches_, [](const engine::RefPtr<engine::QuadBatch>& b) { return b->getTotalQuads() == 0; });
    for (auto& b : batches_) b->removeAllQuads();
    last_ = nullptr;
}

void BatchLable::DrawSubLable(int x, int y, int colour, int, const std::string& text, int, int) {
    if (text.empty()) return;
    std::u32string codes;
    if (!utf8ToUtf32(text, codes)) return;
    setString(text);
    updateQuadsTest(x, y, colour);
    // The quads are already copied into the batches, so the label can drop the text.
    setString("");
}

void BatchLable::AddLetters(const std::vector<Letter>& letters, int x, int y, engine::Color4B colour) {
    const engine::Size& size = getContentSize();
    // The layout has twice the shown size, and positions are cut to whole units. With a width of
    // 53 halfW is 26, so a letter at 10 shown around x = 100 starts at 100 + trunc(-16 * 0.5) =
    // 92.
    const float halfW = std::trunc(size.width * 0.5f), halfH = std::trunc(size.height * 0.5f);
    for (const Letter& l : letters) {
        const engine::Rect& r = l.rect;
        const float left = float(x) + std::trunc((r.getMinX() - halfW) * 0.5f);
        const float bottom = float(y) + std::trunc((r.getMinY() - halfH) * 0.5f);
        const float w = r.size.width * 0.5f, h = r.size.height * 0.5f;
        engine::Quad q;
        q.bl.pos = {left, bottom};
        q.br.pos = {left + w, bottom};
        q.tl.pos = {left, bottom + h};
        q.tr.pos = {left + w, bottom + h};
        const float tw = l.texture ? float(l.texture->getPixelsWide()) : 1;
        const float th = l.texture ? float(l.texture->getPixelsHigh()) : 1;
        const float u0 = l.source.getMinX() / tw, u1 = l.source.getMaxX() / tw;
        const float v0 = l.source.getMinY() / th, v1 = l.source.getMaxY() / th;
        // The source rectangle counts rows downward and the quad upward, so the bottom corners
        // take the larger v.
        q.bl.uv = {u0, v1};
        q.br.uv = {u1, v1};
        q.tl.uv = {u0, v0};
        q.tr.uv = {u1, v0};
        q.bl.color = q.br.color = q.tl.color = q.tr.color = colour;
        BatchFor(l.texture)->appendQuad(q);
    }
}

void BatchLable::updateQuadsTest(int x, int y, int colour) {
    if (colour > 255) return;
    const engine::Color3B c = ColorToColor3B(unsigned(colour));
    // The outline under the letters, as the label draws itself.
    AddLetters(getOutlineLetters(), x, y, getOutlineColor());
    AddLetters(getLetters(), x, y, engine::Color4B(c.r, c.g, c.b, 255));
}

void BatchLable::draw(engine::Renderer& renderer, const engine::Affine& world) {
    for (auto& b : batches_) b->draw(renderer, world, b->getDefaultBlendFunc(), getGlobalZOrder(), this);
}
