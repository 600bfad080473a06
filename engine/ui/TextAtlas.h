#pragma once
// A text drawn from a strip of glyph pictures (numbers on bars and badges):
// the picture holds cells of itemWidth x itemHeight, row by row, for the
// characters from `startChar` on in character order, and each character of
// the text shows its cell, side by side. What a cell holds is the picture's
// business: a strip may show another glyph than its character's (a "%" in
// the cell of "/"). A character before `startChar` or past the last cell
// shows nothing and takes no room.
//
// It is a Text, so what reads or sets a text widget works on it alike; the
// font, colour and outline of the style are not used.
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

namespace engine::ui {

class TextAtlas : public Text {
public:
    TextAtlas();
    // The strip is a sprite frame of that name, else a picture file.
    static RefPtr<TextAtlas> create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                    int itemHeight, char startChar);
    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     char startChar);

    const std::string& getCharMapFile() const { return file_; }
    // The cells drawn for the present text, in order (tests and tools).
    const std::vector<RefPtr<Sprite>>& getGlyphs() const { return glyphs_; }
    Size getVirtualRendererSize() const override;

protected:
    RefPtr<Widget> createCloneInstance() const override { return make<TextAtlas>(); }
    void copySpecialProperties(const Widget& model) override;
    void onSizeChanged() override;
    void refresh() override;

private:
    void place();

    std::string file_;
    int itemWidth_ = 0, itemHeight_ = 0;
    char startChar_ = '0';
    std::string shown_; // the text the glyphs stand for
    bool stale_ = true;
    RefPtr<Node> holder_;
    std::vector<RefPtr<Sprite>> glyphs_;
};

} // namespace engine::ui
