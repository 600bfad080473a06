// Texture2D::initWithString: a text laid out by a TrueType label and
// composited from its glyph pictures into one texture.
#include <cmath>
#include <vector>

#include "engine/render/FontDefinition.h"
#include "engine/render/Label.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Source-over of `glyph` coverage (a glyph page's) in `colour`, straight alpha.
void composite(std::vector<uint8_t>& canvas, int cw, int ch, const Label::Letter& l, Color4B colour) {
    const Texture2D* page = l.texture;
    if (!page || !page->getCoverage()) return;
    // Letter rectangles have y upwards, canvas rows run down. On a canvas 40 high, a top edge at
    // 30.5 rounds up to 31, so the glyph starts at row 9. Its texels are then copied one to one,
    // and those off the canvas are skipped.
    int x0 = int(std::floor(l.rect.getMinX())), y0 = ch - int(std::ceil(l.rect.getMaxY()));
    int sw = int(l.source.size.width), sh = int(l.source.size.height);
    int sx = int(l.source.origin.x), sy = int(l.source.origin.y), pw = page->getPixelsWide();
    const uint8_t* src = page->getCoverage();
    for (int y = 0; y < sh; ++y) {
        int ty = y0 + y;
        if (ty < 0 || ty >= ch) continue;
        for (int x = 0; x < sw; ++x) {
            int tx = x0 + x;
            if (tx < 0 || tx >= cw) continue;
            unsigned a = src[size_t(sy + y) * pw + size_t(sx + x)] * colour.a / 255;
            if (a == 0) continue;
            uint8_t* d = canvas.data() + (size_t(ty) * cw + tx) * 4;
            // On an empty pixel outA equals a and the colour comes out unchanged. With a of 64
            // over an opaque pixel, outA is 64 + 191 = 255 and the colours mix 64 to 191. Dividing
            // by outA keeps the result in straight alpha.
            unsigned da = d[3], outA = a + da * (255 - a) / 255;
            const uint8_t c[3] = {colour.r, colour.g, colour.b};
            for (int k = 0; k < 3; ++k)
                d[k] = uint8_t(outA ? (c[k] * a + d[k] * da * (255 - a) / 255) / outA : 0);
            d[3] = uint8_t(outA);
        }
    }
}

} // namespace

// Refusals for empty text or too large a size come before initWithData, so the texture keeps its
// old contents then.
bool Texture2D::initWithString(const std::string& text, const FontDefinition& f) {
    if (text.empty()) return false;
    auto label = Label::createWithTTF(text, f.fontName, float(f.fontSize > 0 ? f.fontSize : 12),
                                      Size(f.enableWrap ? f.dimensions.width : 0, f.dimensions.height), f.alignment,
                                      f.vertAlignment);
    if (f.stroke.strokeEnabled && f.stroke.strokeSize > 0)
        label->enableOutline(Color4B(f.stroke.strokeColor, f.stroke.strokeAlpha), int(std::lround(f.stroke.strokeSize)));
    Size content = label->getContentSize();
    // A given dimension wins over the measured one. Fractions round up, so 101.2 becomes 102, and
    // the minimum of 1 keeps initWithData from refusing a zero size.
    int w = std::max(1, int(std::ceil(f.dimensions.width > 0 ? f.dimensions.width : content.width)));
    int h = std::max(1, int(std::ceil(f.dimensions.height > 0 ? f.dimensions.height : content.height)));
    if (w > MAX_SIDE || h > MAX_SIDE) return false;
    std::vector<uint8_t> canvas(size_t(w) * h * 4, 0);
    // Outlines go down for all letters before any fill, so no letter's outline covers a
    // neighbour's face.
    for (const auto& l : label->getOutlineLetters())
        composite(canvas, w, h, l, Color4B(f.stroke.strokeColor, f.stroke.strokeAlpha));
    for (const auto& l : label->getLetters()) composite(canvas, w, h, l, Color4B(f.fontFillColor, f.fontAlpha));
    if (!initWithData(canvas.data(), w, h)) return false;
    setPath("");
    return true;
}

} // namespace engine
