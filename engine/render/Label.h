#pragma once
// Text labels: TrueType (font file, size, text colour, outline colour and
// width, extra letter spacing, alignment, dimensions), bitmap fonts (BMFont
// text ".fnt" files) and character maps (a picture of fixed-size glyphs in
// code order from a start character).
//
// Metrics rule for TrueType labels. Layout uses one of two metric sources:
//  - deterministic (the default, and always in headless runs): every glyph
//    advances fontSize * 0.5, except wide glyphs (CJK ideographs, kana,
//    Hangul, full-width forms) which advance fontSize; a line is
//    round(fontSize * 1.25) high. No font file is read, so layout tests
//    need none. Glyph quads are produced but carry no texture.
//  - the real font (SDL_ttf), used only once a drawing backend (software or
//    desktop) has called Label::setRealFontMetrics(true): advances and line
//    height come from the font, glyphs are rasterised into shared glyph
//    atlases, and a font that cannot be opened falls back to deterministic
//    metrics with one log line.
// Bitmap-font and character-map labels use their files' metrics; a
// character a bitmap font lacks (the client's own font holds printable
// ASCII) is taken from the "msyh.ttf" face at the font's size, with the
// same two metric sources as TrueType labels. Drawn with real glyphs, such
// a character is rasterised at the size it is shown at (the font's size
// times the label's world scale, rounded; one glyph set per size), while the
// layout keeps the font's size. Font pages are sampled linearly.
//
// An outline of width w widens and heightens the content by 2w. Extra
// letter spacing is added between consecutive letters of a line. Without
// dimensions the content is as wide as the widest line; alignment places
// lines within the content width (and, with a fixed height, vertically).
// Content size is measured on every change.
//
// Font names: a name is looked up through the search path, then by its
// alias (setFontAlias); "msyh.ttf" is aliased to $HALCYRA_CJK_FONT or
// /usr/share/fonts/truetype/wqy/wqy-microhei.ttc.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Renderer.h"
#include "engine/render/FontDefinition.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace detail {
struct GlyphPage;
} // namespace detail

struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;
    bool distanceFieldEnabled = false; // accepted; glyphs are drawn as plain coverage
    int outlineSize = 0;
    TTFConfig() = default;
    TTFConfig(const std::string& path, float size = 12, bool distanceField = false, int outline = 0)
        : fontFilePath(path), fontSize(size), distanceFieldEnabled(distanceField), outlineSize(outline) {}
};

class Label : public Node {
public:
    enum class LabelType { TTF, BMFONT, CHARMAP };

    // One laid-out glyph. `rect` is in label space (y up, origin at the
    // content's bottom-left); `source` in texels of `texture` (top-left origin).
    struct Letter {
        char32_t code = 0;
        int line = 0;
        Rect rect;
        Rect source;
        // The atlas page, held by the letter as well. Null in deterministic
        // mode.
        RefPtr<Texture2D> texture;
    };

    // TrueType sizes (and outline widths) above these are drawn at these;
    // sizes can come from server texts.
    static constexpr float MAX_FONT_SIZE = 256;
    static constexpr int MAX_OUTLINE_SIZE = 32;

    Label();
    ~Label() override;
    static RefPtr<Label> create() { return make<Label>(); }
    static RefPtr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                       const Size& dimensions = Size(), TextHAlignment h = TextHAlignment::LEFT,
                                       TextVAlignment v = TextVAlignment::TOP);
    static RefPtr<Label> createWithTTF(const TTFConfig& config, const std::string& text,
                                       TextHAlignment h = TextHAlignment::LEFT, int maxLineWidth = 0);
    // Null when the font file or its picture cannot be read.
    // Forgets the bitmap fonts read so far (labels keep theirs); the next
    // label of a font reads its file again.
    static void purgeCachedBitmapFonts();
    static RefPtr<Label> createWithBMFont(const std::string& fntFile, const std::string& text,
                                          TextHAlignment h = TextHAlignment::LEFT, int maxLineWidth = 0);
    // Null when the picture cannot be read or the glyph size is not positive.
    static RefPtr<Label> createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                           int startCharMap);

    // False when the font cannot be found (the label keeps deterministic metrics).
    bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return ttf_; }
    bool setBMFontFilePath(const std::string& fntFile);
    bool setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    LabelType getLabelType() const { return type_; }

    void setString(const std::string& utf8);
    const std::string& getString() const { return text_; }
    size_t getStringLength() const { return codes_.size(); }
    int getStringNumLines() const { return lines_; }

    void setTextColor(const Color4B& c);
    const Color4B& getTextColor() const { return textColor_; }
    // outlineSize < 0 keeps the current width.
    void enableOutline(const Color4B& outlineColor, int outlineSize = -1);
    void disableOutline();
    const Color4B& getOutlineColor() const { return outlineColor_; }
    int getOutlineSize() const { return ttf_.outlineSize; }
    void setAdditionalKerning(float space);
    float getAdditionalKerning() const { return kerning_; }

    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h);
    void setVerticalAlignment(TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    // 0 means unlimited. A width wraps lines; a height fixes the content height.
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float w) { setDimensions(w, dimensions_.height); }
    void setMaxLineWidth(float w);
    float getMaxLineWidth() const { return maxLineWidth_; }
    float getLineHeight() const { return lineHeight_; }

    const std::vector<Letter>& getLetters() const { return letters_; }
    const std::vector<Letter>& getOutlineLetters() const { return outlineLetters_; }
    bool usesRealMetrics() const { return realMetrics_; }

    void draw(Renderer& renderer, const Affine& world) override;

    static void setRealFontMetrics(bool on);
    // Glyph pages the TrueType atlases hold now, all faces and sizes
    // together, and their bytes counted with the renderer's copies (a page
    // keeps a byte of coverage a pixel, the renderer's copy four).
    static size_t glyphAtlasPages();
    static size_t glyphAtlasBytes();
    // Of those, the bytes the pages themselves hold now.
    static size_t glyphPagePixelBytes();
    // Heap bytes of the TrueType font files read (one copy of each; files
    // read through their descriptor take none).
    static size_t fontFileBytes();
    // What the pages may take before a new one frees those no label holds
    // (least recently used first), then those that no label has drawn and
    // no layout has asked a glyph of for GLYPH_PAGE_IDLE_MS (a hidden
    // label's): the labels holding such a page let go of their letters
    // (getLetters() is empty until then) and lay themselves out again when
    // they are next drawn. Pages drawn lately are kept, so the budget is
    // passed only by what is on show. (Sixteen pages of 512 pixels with
    // their renderer copies.)
    static constexpr size_t GLYPH_PAGE_BUDGET = size_t(20) << 20;
    static constexpr int64_t GLYPH_PAGE_IDLE_MS = 5000;
    static bool isRealFontMetrics();
    static void setFontAlias(const std::string& name, const std::string& path);
    // Full path of a font name, "" when not found.
    static std::string resolveFontPath(const std::string& name);
    // UTF-8 to code points; false (and `out` empty) on malformed input.
    static bool utf8ToUtf32(const std::string& utf8, std::u32string& out);
    static bool isWideCodePoint(char32_t c);

protected:
    // Recomputes letters and content size.
    void layout();
    // Appends quads for `letters` (tint by `color`) into `quads`.
    void buildQuads(const Letter* letters, size_t count, const Affine& world, Color4B color,
                    std::vector<Quad>& quads) const;

private:
    friend struct detail::GlyphPage;
    struct Glyph {
        bool found = false;
        float advance = 0;
        Rect rect;   // relative to the pen at the line's top (y down from top), size of the quad
        Rect source;
        Texture2D* texture = nullptr;
        detail::GlyphPage* page = nullptr; // of a TrueType atlas
    };
    struct BMFontData;
    bool glyphFor(char32_t c, bool outline, Glyph& g);
    bool fallbackGlyph(char32_t c, Glyph& g);
    float fallbackSize() const;
    const std::vector<Letter>& shownLetters(const Affine& world);
    // Appends the quads of `letters` through `linear` (no translation) to the
    // cache, one run per texture.
    void cacheRuns(const std::vector<Letter>& letters, const Affine& linear, Color4B color);
    // The glyph pages its letters use: each lists the label among its
    // holders, so that taking a page back reaches the labels that hold it.
    void holdGlyphPage(detail::GlyphPage* page);
    void letGoOfGlyphPages();
    // `page` is taken back by its atlas; a label whose letters may use it
    // drops its letters and lays out again when next drawn.
    void glyphPageTakenBack(detail::GlyphPage* page, bool inUse);

    // What a draw of unchanged text reads, first (next to the node's own):
    // the colours and the quads of the last draw, built through the world
    // transform without its translation.
    Color4B textColor_{255, 255, 255, 255};
    Color4B outlineColor_{0, 0, 0, 255};
    struct CachedRun {
        size_t first = 0, count = 0;
        Texture2D* texture = nullptr;
        Rect source;
        // Where the run's quads lie in the store and their colour, so that
        // a draw reads neither the store nor the quads.
        const Quad* quads = nullptr;
        Color4B color;
    };
    bool cacheValid_ = false;
    Affine cacheLinear_; // the transform they were built with
    Color4B cacheOutline_, cacheFill_;
    // The quads, in a store a renderer may borrow for its frame instead of
    // copying them: while it is lent a rebuild goes into a new one.
    std::unique_ptr<QuadStore, QuadStore::Dropper> cacheLocal_;
    // The runs of the quads: the first two (a text and its outline) kept in
    // the label itself, so that drawing a label reads no other memory.
    CachedRun firstRuns_[2];
    size_t runCount_ = 0;

    LabelType type_ = LabelType::TTF;
    TTFConfig ttf_;
    std::string fontPath_;     // resolved TrueType path
    void* font_ = nullptr;     // internal atlas of the fill glyphs (real metrics)
    void* outlineFont_ = nullptr;
    std::shared_ptr<BMFontData> bmfont_;
    RefPtr<Texture2D> charMapTexture_;
    int itemW_ = 0, itemH_ = 0, startChar_ = 0;

    std::string text_;
    std::u32string codes_;
    bool outlineOn_ = false;
    float kerning_ = 0;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Size dimensions_;
    float maxLineWidth_ = 0;
    float lineHeight_ = 0;
    int lines_ = 0;
    bool realMetrics_ = false;
    std::vector<Letter> letters_, outlineLetters_;
    std::vector<size_t> faceLetters_;  // indices in letters_ of a bitmap font's TrueType glyphs
    std::vector<Letter> shownLetters_; // letters_ with those glyphs at shownSize_ pixels
    int shownSize_ = 0;
    std::vector<detail::GlyphPage*> glyphPages_;
    bool glyphsLost_ = false; // a page it used was taken back: lay out before drawing
    std::vector<CachedRun> moreRuns_;
};

} // namespace engine
