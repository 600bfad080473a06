// Glyph pages drawn through the SDL backend: the renderer's copy of a page
// holds it only as far as its letters reach, grows when letters further
// down are drawn, and draws exactly what a copy of the whole page draws.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "support/SoftwareFixture.h"

using namespace engine;

namespace {

constexpr int kOut = 320;

// Letters written into a page as the font atlases place them: from (1, 1),
// a texel apart, row by row, every third texel of a letter without ink.
struct Letters {
    Letters(Texture2D* p, int letterW, int letterH) : page(p), w(letterW), h(letterH) {}
    Texture2D* page;
    int w, h;
    int penX = 1, penY = 1;
    std::vector<Rect> placed;

    void add(int count) {
        const int side = page->getPixelsWide();
        std::vector<uint8_t> c(size_t(w) * size_t(h));
        for (int n = 0; n < count; ++n) {
            if (penX + w + 1 > side) {
                penX = 1;
                penY += h + 1;
            }
            const int seed = int(placed.size());
            for (size_t i = 0; i < c.size(); ++i) c[i] = i % 3 == 0 ? 0 : uint8_t(i * 41 + size_t(seed) * 23);
            ASSERT_TRUE(page->updateCoverage(penX, penY, w, h, c.data()));
            placed.push_back({float(penX), float(penY), float(w), float(h)});
            penX += w + 1;
        }
    }
};

// Ways a letter is shown: at its size, smaller and larger (smooth pages
// scale as rectangle copies on SDL's software renderer), and mirrored or
// turned (geometry, which reads texels through the copy's coordinates).
struct Pose {
    float scale, rotation;
    bool flipped;
};
const Pose kPoses[] = {{1, 0, false}, {0.6f, 0, false}, {2.5f, 0, false}, {0.7f, 0, true}, {1.3f, 90, false}};

class GlyphPageCopyTest : public testsupport::SoftwareFixture {
protected:
    void SetUp() override {
        SoftwareFixture::SetUp();
        StartSoftware(kOut, kOut, {20, 40, 60, 255});
        std::vector<uint8_t> px(16 * 16 * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = 200; px[i + 1] = 120; px[i + 2] = 40; px[i + 3] = 255;
        }
        other_ = Texture2D::create();
        ASSERT_TRUE(other_->initWithData(px.data(), 16, 16));
    }

    // One frame drawing, from `tex`, the letters `order` names in that
    // order (as labels do, or each with the texel around it, which samples
    // the gaps and the rows below), with a picture of another texture among
    // them; the whole output after it.
    std::vector<Color4B> shot(Texture2D* tex, const std::vector<Rect>& letters, const std::vector<size_t>& order,
                              bool around) {
        std::vector<RefPtr<Sprite>> shown;
        for (size_t k = 0; k < order.size(); ++k) {
            const Rect& l = letters[order[k]];
            const float b = around ? 1 : 0;
            auto s = Sprite::createWithTexture(
                tex, {l.origin.x - b, l.origin.y - b, l.size.width + 2 * b, l.size.height + 2 * b});
            const Pose& p = kPoses[order[k] % std::size(kPoses)];
            // Where the letter lies in the page, so that the same letter
            // drawn twice in a frame lands on itself.
            s->setPosition(20 + float(order[k] % 9) * 33, float(kOut) - 24 - float(order[k] / 9) * 31);
            s->setScale(p.scale);
            s->setRotation(p.rotation);
            s->setFlippedY(p.flipped);
            scene()->addChild(s.get());
            shown.push_back(s);
            if (k == order.size() / 2) {
                auto o = Sprite::createWithTexture(other_.get());
                o->setPosition(60, float(kOut) - 40);
                o->setScale(3);
                scene()->addChild(o.get());
                shown.push_back(o);
            }
        }
        frame();
        std::vector<Color4B> px;
        for (int y = 0; y < kOut; ++y)
            for (int x = 0; x < kOut; ++x) px.push_back(renderer_->getPixel(x, y));
        for (auto& s : shown) s->removeFromParent();
        return px;
    }
    // What a copy of the whole page draws: an RGBA texture of what the page
    // reads as (which draws as the page, see the software renderer's tests)
    // is always held whole.
    std::vector<Color4B> wholeShot(Texture2D* page, const std::vector<Rect>& letters,
                                   const std::vector<size_t>& order, bool around) {
        const int side = page->getPixelsWide();
        std::vector<uint8_t> px(size_t(side) * size_t(side) * 4);
        EXPECT_TRUE(page->readPixels(0, 0, side, side, px.data(), side * 4));
        auto whole = Texture2D::create();
        EXPECT_TRUE(whole->initWithData(px.data(), side, side));
        whole->setSampling(page->getSampling());
        return shot(whole.get(), letters, order, around);
    }
    // The renderer's bytes for the page's copy (the other texture is held whole).
    size_t pageCopyBytes() const { return renderer_->getBackendMemory().bytes - 16 * 16 * 4; }

    static int differing(const std::vector<Color4B>& a, const std::vector<Color4B>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += a[i] == b[i] ? 0 : 1;
        return n;
    }

    RefPtr<Texture2D> other_;
};

} // namespace

// Each case writes letters into a page and draws them all, then writes more
// below and draws them with the earlier ones in a later frame: the new
// letters first (the copy is made again before anything is gathered from
// it), or between earlier letters (it grows between two draws of the frame,
// after what was gathered from the smaller copy is drawn). The copy is held
// in steps of an eighth of the page, as far as the letters and the texel
// beside them that smooth sampling takes reach (SDL's software renderer
// reads no texel past a picture; a GPU does).
TEST_F(GlyphPageCopyTest, HeldAsFarAsItsLettersReachAndDrawnAsTheWholePage) {
    struct Size2 {
        int w, h;
    };
    struct Case {
        const char* name;
        int side, letterW, letterH;
        int first, added;
        bool around;       // each letter drawn with the texel around it
        bool addedBetween; // drawn between earlier letters in their frame
        Size2 made, grown;
    } cases[] = {
        // Rows of 13 reaching x 247; two rows reach y 42, four 84.
        {"two rows on a page of 256, two more below", 256, 18, 20, 26, 26, true, false, {256, 64}, {256, 96}},
        // Four letters reach (44, 13); then the first row fills up to x
        // 121 and a second starts, reaching y 26.
        {"a short row on a page of 128, filled and a row begun", 128, 10, 12, 4, 14, true, true, {48, 16},
         {128, 32}},
        // Rows of 9 reaching x 117. Three rows reach y 63: the gap below
        // them is the copy's last row; a fourth reaches 84.
        {"the gap below the letters is the copy's last row", 128, 12, 20, 27, 9, false, false, {128, 64},
         {128, 96}},
        // Four rows reach y 64, a step: the row below them is held in the
        // next step; a fifth reaches 80.
        {"letters ending at a step", 128, 12, 15, 36, 9, false, true, {128, 80}, {128, 96}},
    };
    for (const Case& c : cases) {
        for (Texture2D::Sampling sampling : {Texture2D::Sampling::Linear, Texture2D::Sampling::Nearest}) {
            SCOPED_TRACE(std::string(c.name) + (sampling == Texture2D::Sampling::Linear ? ", smooth" : ", nearest"));
            auto page = Texture2D::create();
            ASSERT_TRUE(page->initCoverage(c.side, c.side));
            page->setSampling(sampling);
            Letters letters(page.get(), c.letterW, c.letterH);
            letters.add(c.first);
            std::vector<size_t> order;
            for (size_t i = 0; i < letters.placed.size(); ++i) order.push_back(i);

            auto got = shot(page.get(), letters.placed, order, c.around);
            EXPECT_EQ(renderer_->getBackendMemory().textures, 2u);
            EXPECT_EQ(pageCopyBytes(), size_t(c.made.w) * size_t(c.made.h) * 4);
            auto want = wholeShot(page.get(), letters.placed, order, c.around);
            EXPECT_EQ(differing(got, want), 0);
            const auto backdrop = shot(page.get(), letters.placed, {}, c.around);
            EXPECT_GT(differing(got, backdrop), c.first * c.letterW * c.letterH / 8) << "the letters show";

            letters.add(c.added);
            order.clear();
            const size_t firstNew = size_t(c.first), all = letters.placed.size();
            if (c.addedBetween) {
                for (size_t i = 0; i < firstNew; ++i) order.push_back(i);
                for (size_t i = firstNew; i < all; ++i) order.push_back(i);
                for (size_t i = 0; i < firstNew; ++i) order.push_back(i); // over themselves again
            } else {
                for (size_t i = all; i-- > 0;) order.push_back(i);
            }
            got = shot(page.get(), letters.placed, order, c.around);
            EXPECT_EQ(pageCopyBytes(), size_t(c.grown.w) * size_t(c.grown.h) * 4);
            want = wholeShot(page.get(), letters.placed, order, c.around);
            EXPECT_EQ(differing(got, want), 0);
            // Drawn again: the grown copy serves.
            EXPECT_EQ(differing(shot(page.get(), letters.placed, order, c.around), want), 0);
            EXPECT_EQ(pageCopyBytes(), size_t(c.grown.w) * size_t(c.grown.h) * 4);
        }
    }
}
