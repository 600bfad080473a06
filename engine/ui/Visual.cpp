/*
 * Builds and updates the pictures, labels and filled rectangles that widgets draw with, and cuts
 * UTF-8 text at character boundaries. Callers hold plain Node pointers; each function finds the
 * real kind by a dynamic cast and leaves a node of an unsuitable kind unchanged. The creating
 * functions for texts and rectangles go through the matching set function, so new and reused nodes
 * get the same treatment.
 */
#include "engine/ui/Visual.h"

#include <algorithm>

#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Scale9Sprite.h"

namespace engine::ui::visual {

namespace {
// A sprite frame of that name, else the picture file of that name. The
// frame cache reports each missing name once.
SpriteFrame* frameFor(const std::string& file) {
    // A frame without a texture counts as missing, so callers may use the texture of any non-null
    // result.
    if (file.empty()) return nullptr;
    SpriteFrame* f = SpriteFrameCache::getInstance().getSpriteFrameByName(file);
    return f && f->getTexture() ? f : nullptr;
}

const char* const kDefaultFont = "msyh.ttf";
} // namespace

RefPtr<Node> picture(const std::string& file, bool scale9, const Rect& capInsets) {
    SpriteFrame* f = frameFor(file);
    if (!f) return nullptr;
    if (scale9) return Scale9Sprite::createWithTexture(f->getTexture(), f->getRect(), capInsets);
    return Sprite::createWithSpriteFrame(f);
}

// For a nine-slice this is the source size, whatever size it is stretched to. For a sprite it is
// the texture area now shown, which showPart may have narrowed.
Size pictureSize(const Node* p) {
    if (auto* s9 = dynamic_cast<const Scale9Sprite*>(p)) return s9->getOriginalSize();
    if (auto* s = dynamic_cast<const Sprite*>(p)) return s->getTextureRect().size;
    return p ? p->getContentSize() : Size();
}

void fitPicture(Node* p, const Size& size, bool /*scale9*/) {
    if (!p) return;
    if (auto* s9 = dynamic_cast<Scale9Sprite*>(p)) {
        // A nine-slice takes the size itself, so a scale left from before has to go or it would
        // stretch the result again.
        s9->setContentSize(size);
        s9->setScale(1);
        return;
    }
    Size s = pictureSize(p);
    // A 50 x 20 picture over 100 x 100 gets scales 2 and 5. An empty side keeps scale 1 and avoids
    // a division by zero.
    p->setScale(s.width > 0 ? size.width / s.width : 1, s.height > 0 ? size.height / s.height : 1);
}

Rect pictureRect(const Node* p) {
    if (auto* s = dynamic_cast<const Sprite*>(p)) return s->getTextureRect();
    return Rect({0, 0}, pictureSize(p));
}

// The caller passes the whole area because each call narrows the sprite's own rectangle. With a
// full width of 200 from x 0, a target width of 100 and a fraction of 0.25 from the right, texels
// 150 to 200 are shown at scale 0.5, which is 25 wide.
void showPart(Node* p, const Rect& full, const Size& target, float fraction, bool fromRight) {
    auto* s = dynamic_cast<Sprite*>(p);
    if (!s || full.size.width <= 0 || full.size.height <= 0) return;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    float shown = full.size.width * fraction;
    float x0 = fromRight ? full.getMaxX() - shown : full.getMinX();
    // At fraction 0 the sprite is hidden and keeps its last rectangle, so no empty one is set.
    s->setVisible(shown > 0);
    if (shown > 0) s->setTextureRect(Rect(x0, full.origin.y, shown, full.size.height));
    s->setScale(target.width / full.size.width, target.height / full.size.height);
}

void setPictureFile(Node* node, const std::string& file) {
    if (auto* iv = dynamic_cast<ImageView*>(node)) {
        iv->loadTexture(file);
    } else if (auto* s = dynamic_cast<Sprite*>(node)) {
        // When no frame is found the sprite keeps its present picture.
        if (SpriteFrame* f = frameFor(file)) s->setSpriteFrame(f);
    }
}

namespace {
TextHAlignment toH(HAlign a) {
    return a == HAlign::CENTER ? TextHAlignment::CENTER : a == HAlign::RIGHT ? TextHAlignment::RIGHT : TextHAlignment::LEFT;
}
TextVAlignment toV(VAlign a) {
    return a == VAlign::CENTER ? TextVAlignment::CENTER : a == VAlign::BOTTOM ? TextVAlignment::BOTTOM : TextVAlignment::TOP;
}
} // namespace

RefPtr<Node> text(const std::string& utf8, const TextStyle& style) {
    auto l = Label::create();
    setText(l, utf8, style);
    return l;
}

void setText(Node* node, const std::string& utf8, const TextStyle& style) {
    auto* l = dynamic_cast<Label*>(node);
    if (!l) return;
    std::string font = style.font.empty() ? kDefaultFont : style.font;
    const TTFConfig& cur = l->getTTFConfig();
    // The font is set again only when file, size or outline differ. An outline that is off counts
    // as width 0, whatever width the style holds.
    if (cur.fontFilePath != font || cur.fontSize != style.size || cur.outlineSize != (style.outline ? style.outlineWidth : 0))
        l->setTTFConfig(TTFConfig(font, style.size, false, style.outline ? style.outlineWidth : 0));
    if (style.outline) l->enableOutline(Color4B(style.outlineColor), style.outlineWidth);
    else l->disableOutline();
    l->setTextColor(Color4B(style.color, style.alpha));
    l->setAlignment(toH(style.hAlign), toV(style.vAlign));
    l->setDimensions(style.area.width, style.area.height);
    l->setString(utf8);
}

Size textSize(const Node* label) { return label ? label->getContentSize() : Size(); }

RefPtr<Node> solidRect(const Color3B& color, uint8_t opacity, const Size& size) {
    auto d = DrawNode::create();
    setSolidRect(d, color, opacity, size);
    return d;
}

void setSolidRect(Node* node, const Color3B& color, uint8_t opacity, const Size& size) {
    auto* d = dynamic_cast<DrawNode*>(node);
    if (!d) return;
    // A DrawNode adds each shape to those it has, so the old rectangle must be cleared first. An
    // empty size then leaves nothing drawn.
    d->clear();
    d->setContentSize(size);
    if (size.width > 0 && size.height > 0) d->drawSolidRect({0, 0}, {size.width, size.height}, Color4B(color, opacity));
}

size_t utf8Length(const std::string& s) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted: C3 A9 is one character.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string utf8Prefix(const std::string& s, size_t count) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Cutting at the first byte of the next character keeps the last one whole: for 61 C3
            // A9 62 and a count of 2, the cut falls at index 3. A count of 0 gives an empty text.
            if (n == count) return s.substr(0, i);
            ++n;
        }
    }
    return s;
}

std::string utf8DropLast(const std::string& s) {
    if (s.empty()) return s;
    // Steps back over continuation bytes to the character's first byte: 61 C3 A9 goes from index 2
    // to 1 and leaves 61.
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return s.substr(0, i);
}

} // namespace engine::ui::visual
