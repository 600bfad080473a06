/*
 * Draws one texture region as a three by three grid of sprites that together cover the content
 * size. init creates the sprites once; later changes of insets or size only rerun layoutSlices,
 * which gives each sprite its texture part, scale and position. Insets are measured within the
 * region, not within the whole texture.
 */
#include "engine/ui/Scale9Sprite.h"

#include <algorithm>

#include "engine/render/TextureCache.h"

namespace engine::ui {

Scale9Sprite::Scale9Sprite() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

RefPtr<Scale9Sprite> Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Texture2D* tex = TextureCache::getInstance().addImage(file);
    if (!tex) return nullptr;
    return createWithTexture(tex, Rect({0, 0}, tex->getContentSize()), capInsets);
}

RefPtr<Scale9Sprite> Scale9Sprite::createWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets) {
    auto s = make<Scale9Sprite>();
    return s->init(texture, rect, capInsets) ? s : nullptr;
}

bool Scale9Sprite::init(Texture2D* texture, const Rect& rect, const Rect& insets) {
    if (!texture || rect.size.width <= 0 || rect.size.height <= 0) return false;
    texture_ = texture;
    rect_ = rect;
    for (auto& s : slices_) {
        s = Sprite::createWithTexture(texture, rect);
        if (!s) return false;
        s->setAnchorPoint({0, 0});
        addChild(s);
    }
    // The base version is used because the insets are not known yet; setCapInsets then does the
    // first layout with both in place.
    Node::setContentSize(rect.size);
    setCapInsets(insets);
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    Size o = rect_.size;
    Rect r = insets;
    // For a 30x30 region, an empty rectangle becomes x 10, y 10, width 10, height 10.
    if (r.size.width <= 0 || r.size.height <= 0) r = Rect(o.width / 3, o.height / 3, o.width / 3, o.height / 3);
    float x = std::clamp(r.origin.x, 0.0f, o.width), y = std::clamp(r.origin.y, 0.0f, o.height);
    // The origin is clamped first, so the size can be limited to what is left: in a region 30
    // wide, x 20 with width 15 gives width 10.
    insets_ = Rect(x, y, std::clamp(r.size.width, 0.0f, o.width - x), std::clamp(r.size.height, 0.0f, o.height - y));
    layoutSlices();
}

void Scale9Sprite::setContentSize(const Size& s) {
    Node::setContentSize({std::max(0.0f, s.width), std::max(0.0f, s.height)});
    layoutSlices();
}

void Scale9Sprite::layoutSlices() {
    if (!texture_) return;
    const Size& size = getContentSize();
    // Texel bounds of the three columns and rows (rows from the top).
    float tx[4] = {0, insets_.getMinX(), insets_.getMaxX(), rect_.size.width};
    float ty[4] = {0, insets_.getMinY(), insets_.getMaxY(), rect_.size.height};
    // Shown widths of the columns and heights of the rows.
    auto spans = [](const float* t, float total, float out[3]) {
        float a = t[1] - t[0], c = t[3] - t[2];
        // Caps of 10 and 10 in a total of 16 get k = 0.8, so 8, 0 and 8 are shown; in a total of
        // 50 they stay 10 with 30 between.
        float k = a + c > total && a + c > 0 ? total / (a + c) : 1;
        out[0] = a * k;
        out[2] = c * k;
        out[1] = std::max(0.0f, total - out[0] - out[2]);
    };
    float w[3], h[3];
    spans(tx, size.width, w);
    spans(ty, size.height, h);
    float top = size.height;
    for (int row = 0; row < 3; ++row) {
        float x = 0;
        for (int col = 0; col < 3; ++col) {
            Sprite* s = slices_[row * 3 + col].get();
            float sw = tx[col + 1] - tx[col], sh = ty[row + 1] - ty[row];
            // A slice without texels or shown area is hidden, which also keeps the scale below
            // from dividing by zero.
            bool shown = sw > 0 && sh > 0 && w[col] > 0 && h[row] > 0;
            s->setVisible(shown);
            if (shown) {
                s->setTextureRect(Rect(rect_.origin.x + tx[col], rect_.origin.y + ty[row], sw, sh));
                s->setScale(w[col] / sw, h[row] / sh);
                // Slices are anchored at their lower left corner while rows run down from the top,
                // so a row's y is its lower edge.
                s->setPosition(x, top - h[row]);
            }
            x += w[col];
        }
        top -= h[row];
    }
}

} // namespace engine::ui
