/*
 * Draws a string as a row of sprites cut from one strip picture, in place of the label inherited
 * from Text. Text's setters reach this refresh through the virtual call; it rebuilds the sprites
 * only when the string or the strip settings changed, then sizes the widget and places them.
 */
#include "engine/ui/TextAtlas.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/SpriteFrame.h"

namespace engine::ui {

TextAtlas::TextAtlas() {
    if (Node* label = getVirtualRenderer()) label->setVisible(false);
    holder_ = make<Node>();
    addProtectedChild(holder_.get());
}

RefPtr<TextAtlas> TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                    int itemHeight, char startChar) {
    auto t = make<TextAtlas>();
    t->setProperty(text, charMapFile, itemWidth, itemHeight, startChar);
    return t;
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                            char startChar) {
    file_ = charMapFile;
    itemWidth_ = std::max(0, itemWidth);
    itemHeight_ = std::max(0, itemHeight);
    startChar_ = startChar;
    // Forces a rebuild even when the text is the same but the strip or cell size is new.
    stale_ = true;
    setString(text);
}

Size TextAtlas::getVirtualRendererSize() const {
    // Counts sprites, not characters: three cells of 20 x 30 give 60 x 30, and no sprites give 0 x
    // 0.
    return {float(glyphs_.size()) * float(itemWidth_), glyphs_.empty() ? 0.0f : float(itemHeight_)};
}

void TextAtlas::refresh() {
    if (!holder_) return; // Text's own set-up, before this one's
    const std::string& text = getString();
    if (stale_ || text != shown_) {
        stale_ = false;
        shown_ = text;
        holder_->removeAllChildren();
        glyphs_.clear();
        SpriteFrame* strip = file_.empty() ? nullptr : SpriteFrameCache::getInstance().getSpriteFrameByName(file_);
        // The size checks also guard the divisions below.
        if (strip && strip->getTexture() && itemWidth_ > 0 && itemHeight_ > 0) {
            const Rect r = strip->getRect();
            const int columns = int(r.size.width) / itemWidth_, rows = int(r.size.height) / itemHeight_;
            for (char c : text) {
                // Through unsigned char, bytes above 127 stay positive where char is signed. With
                // cells of 20 x 30 in a 100 x 60 strip starting at '0', '7' is cell 7: column 2,
                // row 1, so its offset is 40, 30.
                const int cell = int(static_cast<unsigned char>(c)) - int(static_cast<unsigned char>(startChar_));
                if (cell < 0 || cell >= columns * rows) continue;
                const Rect texels{r.origin.x + float(cell % columns * itemWidth_),
                                  r.origin.y + float(cell / columns * itemHeight_), float(itemWidth_),
                                  float(itemHeight_)};
                RefPtr<Sprite> glyph = Sprite::createWithTexture(strip->getTexture(), texels);
                if (!glyph) continue;
                glyph->setAnchorPoint({0, 0});
                holder_->addChild(glyph.get());
                glyphs_.push_back(glyph);
            }
        } else if (!text.empty() && !file_.empty() && !strip) {
            // Inside the rebuild branch, so a missing strip is logged once per change, not on
            // every refresh.
            log("TextAtlas %s: no glyph strip %s", getName().c_str(), file_.c_str());
        }
    }
    if (isIgnoreContentAdaptWithSize()) Node::setContentSize(getVirtualRendererSize());
    // New sprites need their places even when the widget's size did not change.
    place();
}

void TextAtlas::onSizeChanged() {
    if (holder_) place();
}

// Side by side from the left edge, centred in the widget's height.
void TextAtlas::place() {
    const Size s = getContentSize();
    for (size_t i = 0; i < glyphs_.size(); ++i)
        glyphs_[i]->setPosition(float(i) * float(itemWidth_), (s.height - float(itemHeight_)) / 2);
}

void TextAtlas::copySpecialProperties(const Widget& model) {
    auto& m = static_cast<const TextAtlas&>(model);
    file_ = m.file_;
    itemWidth_ = m.itemWidth_;
    itemHeight_ = m.itemHeight_;
    startChar_ = m.startChar_;
    // The fields above must be in place before Text's copy, whose setString runs this class's
    // refresh and builds the sprites from them.
    stale_ = true;
    Text::copySpecialProperties(model);
}

} // namespace engine::ui
