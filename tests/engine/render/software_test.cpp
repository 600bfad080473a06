// The software backend: a frame drawn into memory, checked pixel by pixel
// and written as a PNG.
#include <gtest/gtest.h>
#include <malloc.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <set>

#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/DrawNode.h"
#include "engine/render/FontDefinition.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "support/TextRuns.h"
#include "support/HeapInUse.h"
#include "support/Pictures.h"
#include "support/SoftwareFixture.h"

using namespace engine;

namespace {

class SoftwareTest : public testsupport::SoftwareFixture {
protected:
    void SetUp() override {
        SoftwareFixture::SetUp();
        StartSoftware(200, 100, {0, 0, 0, 255});
    }
    RefPtr<Texture2D> solid(Color4B c, bool premultiplied = false) {
        std::vector<uint8_t> px(16 * 16 * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = c.r; px[i + 1] = c.g; px[i + 2] = c.b; px[i + 3] = c.a;
        }
        auto t = Texture2D::create();
        t->initWithData(px.data(), 16, 16);
        t->setPremultipliedAlpha(premultiplied);
        return t;
    }
    RefPtr<Sprite> put(Texture2D* t, float x, float y) {
        auto s = Sprite::createWithTexture(t);
        s->setPosition(x, y);
        scene()->addChild(s.get());
        return s;
    }
    // Pixel at design point (x, y).
    Color4B at(int x, int y) { return renderer_->getPixel(x, 100 - y); }
    // Every pixel of the picture, row by row from the top.
    std::vector<Color4B> screen() const {
        std::vector<Color4B> px;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) px.push_back(renderer_->getPixel(x, y));
        return px;
    }

};

// The resource folder as the only search path while it lives, and the
// textures read from it gone after.
struct ResourceSearchPath {
    explicit ResourceSearchPath(const char* res) : saved(FileUtils::getInstance().getSearchPaths()) {
        FileUtils::getInstance().setSearchPaths({std::string(res) + "/"});
    }
    ~ResourceSearchPath() {
        FileUtils::getInstance().setSearchPaths(saved);
        TextureCache::getInstance().removeAllTextures();
    }
    std::vector<std::string> saved;
};

void expectNear(Color4B got, Color4B want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 2) << what;
    EXPECT_NEAR(got.g, want.g, 2) << what;
    EXPECT_NEAR(got.b, want.b, 2) << what;
}

} // namespace

TEST_F(SoftwareTest, TintBlendGreyAndLabelInkShowInThePixels) {
    auto white = solid({255, 255, 255, 255});
    auto tinted = put(white.get(), 20, 50);
    tinted->setColor({255, 0, 128});

    auto red = DrawNode::create();
    red->drawSolidRect({50, 30}, {150, 70}, Color4B(255, 0, 0, 255));
    scene()->addChild(red.get());
    auto additive = put(white.get(), 70, 50);
    additive->setColor({0, 255, 0});
    additive->setOpacity(128);
    additive->setBlendFunc(BlendFunc::ADDITIVE);
    auto lighten = put(white.get(), 100, 50);
    lighten->setColor({0, 255, 0});
    lighten->setOpacity(128);
    lighten->setBlendFunc(BlendFunc::SCREEN);

    auto pm = solid({128, 0, 0, 128}, true);
    put(pm.get(), 20, 15);

    auto greyState = GLProgramState::create(GLProgramCache::getInstance().getGLProgram(GLProgram::SHADER_GRAYSCALE));
    auto greySprite = put(solid({255, 0, 0, 255}).get(), 20, 85);
    greySprite->setGLProgramState(greyState.get());

    auto label = Label::createWithTTF("H", "msyh.ttf", 40);
    ASSERT_TRUE(label->usesRealMetrics() || !FileUtils::exists(Label::resolveFontPath("msyh.ttf")));
    label->setPosition(175, 50);
    scene()->addChild(label.get());
    frame();

    expectNear(at(20, 50), {255, 0, 128, 255}, "tinted sprite");
    expectNear(at(70, 50), {255, 128, 0, 255}, "additive sprite over red");
    expectNear(at(100, 50), {255, 128, 0, 255}, "lighten sprite over red (additive stand-in)");
    expectNear(at(60, 35), {255, 0, 0, 255}, "red rectangle");
    expectNear(at(20, 15), {128, 0, 0, 255}, "premultiplied texture");
    expectNear(at(20, 85), {77, 77, 77, 255}, "grey program");
    expectNear(at(5, 5), {0, 0, 0, 255}, "clear colour");

    if (label->usesRealMetrics()) {
        int bright = 0;
        for (int y = 30; y < 70; ++y)
            for (int x = 155; x < 195; ++x) bright += at(x, y).r > 200 ? 1 : 0;
        EXPECT_GT(bright, 40) << "label ink";
    }

    std::string png = dataDir_ + "frame.png";
    ASSERT_TRUE(renderer_->savePNG(png));
    if (const char* keep = std::getenv("HALCYRA_KEEP_FRAME")) renderer_->savePNG(keep);
    auto img = Image::create();
    ASSERT_TRUE(img->initWithImageFile(png));
    EXPECT_EQ(img->getWidth(), 200);
    const uint8_t* p = img->getData() + (size_t(50) * 200 + 20) * 4;
    EXPECT_NEAR(p[0], 255, 2);
    EXPECT_NEAR(p[2], 128, 2);
}

// Texts of ever new characters (as a hostile server sends them) fill glyph
// pages that no label shows any more: those go, with the renderer's copies,
// once the budget needs them, while a label on show keeps its page and a
// text whose page went is drawn again as it was.
TEST_F(SoftwareTest, GlyphPagesStayWithinTheBudgetAndWhatIsShownStillDraws) {
    if (Label::resolveFontPath("msyh.ttf").empty()) GTEST_SKIP() << "no CJK font";
    auto text = testsupport::CharacterRun;
    // An unusual size, so that the atlas starts empty.
    constexpr float kSize = 37;
    auto kept = Label::createWithTTF(text(0x6C49, 2), "msyh.ttf", kSize);
    ASSERT_TRUE(kept->usesRealMetrics());
    kept->setPosition(50, 50);
    scene()->addChild(kept.get());
    auto once = Label::createWithTTF(text(0x5B57, 2), "msyh.ttf", kSize);
    once->setPosition(150, 50);
    scene()->addChild(once.get());
    frame();
    const std::vector<Color4B> before = screen();
    const RefPtr<Texture2D> keptPage = kept->getLetters().front().texture;
    once->removeFromParent();
    once = nullptr;

    // 16,000 other ideographs at this size and the next, 400 to a label,
    // each drawn once and gone: some thirty pages of 1024 pixels.
    for (int k = 0; k < 40; ++k) {
        auto l = Label::createWithTTF(text(char32_t(0x7000 + 400 * k), 400), "msyh.ttf", kSize + float(k % 2));
        l->setPosition(100, 50);
        scene()->addChild(l.get());
        frame();
        l->removeFromParent();
        EXPECT_LE(Label::glyphAtlasBytes(), Label::GLYPH_PAGE_BUDGET + (5u << 20) * 3) << "label " << k;
        EXPECT_LE(renderer_->getBackendMemory().bytes, Label::GLYPH_PAGE_BUDGET) << "label " << k;
    }
    frame();
    EXPECT_LE(Label::glyphAtlasBytes(), Label::GLYPH_PAGE_BUDGET);
    EXPECT_EQ(kept->getLetters().front().texture, keptPage);

    once = Label::createWithTTF(text(0x5B57, 2), "msyh.ttf", kSize);
    once->setPosition(150, 50);
    scene()->addChild(once.get());
    frame();
    const std::vector<Color4B> after = screen();
    int differ = 0;
    for (size_t i = 0; i < after.size(); ++i)
        differ += std::abs(after[i].r - before[i].r) > 2 || std::abs(after[i].a - before[i].a) > 2;
    EXPECT_EQ(differ, 0) << "pixels not drawn as before";
    int ink = 0;
    for (const Color4B& c : after) ink += c.r > 128;
    EXPECT_GT(ink, 100) << "both texts show";
}

// Labels kept alive but hidden (windows built once, prompts) do not keep
// their glyph pages: while new texts keep coming, each drawn once and then
// hidden, the pages stay within the budget, and a hidden label shown again
// lays its text out anew and draws it as it did.
TEST_F(SoftwareTest, HiddenLabelsLetTheirGlyphPagesGoAndDrawTheSameWhenShownAgain) {
    const char* res = std::getenv("HALCYRA_RES_DIR");
    if (!res || Label::resolveFontPath("msyh.ttf").empty()) GTEST_SKIP() << "no resource folder or CJK font";
    const ResourceSearchPath searchPath(res);
    auto text = testsupport::CharacterRun;
    auto pageBytes = [](const Label& l) {
        std::set<const Texture2D*> pages;
        for (const auto* letters : {&l.getLetters(), &l.getOutlineLetters()})
            for (const auto& letter : *letters) pages.insert(letter.texture.get());
        size_t n = 0;
        // A page: a byte of coverage a texel, and four in the renderer's copy.
        for (const Texture2D* p : pages) n += p ? size_t(p->getPixelsWide()) * size_t(p->getPixelsHigh()) * 5 : 0;
        return n;
    };
    struct Case {
        const char* what;
        std::function<RefPtr<Label>()> make;
    };
    const Case cases[] = {
        {"a text", [&] { return Label::createWithTTF(text(0x6C49, 2), "msyh.ttf", 31); }},
        {"a text with an outline",
         [&] {
             auto l = Label::createWithTTF(text(0x5B57, 2), "msyh.ttf", 33);
             l->enableOutline({255, 0, 0, 255}, 2);
             return l;
         }},
        {"a bitmap font's text shown small (its characters from the face at the size shown)",
         [&] {
             auto l = Label::createWithBMFont(std::string(res) + "/newfont32.fnt", "ab欢迎");
             if (l) l->setScale(0.4f);
             return l;
         }},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Label> hidden = c.make();
        ASSERT_NE(hidden, nullptr);
        hidden->setPosition(100, 50);
        scene()->addChild(hidden.get());
        frame();
        const std::vector<Color4B> before = screen();
        const size_t letters = hidden->getLetters().size() + hidden->getOutlineLetters().size();
        ASSERT_GT(letters, 0u);
        hidden->setVisible(false);

        // New texts, each drawn once (below the picture) and hidden, kept
        // alive as prompts are; held together they would take several
        // times the budget.
        std::vector<RefPtr<Label>> prompts;
        for (int k = 0; k < 8; ++k, ++round) {
            auto l = Label::createWithTTF(text(char32_t(0x8000 + 300 * round), 300), "msyh.ttf", 57);
            l->setPosition(100, -400);
            scene()->addChild(l.get());
            frame();
            EXPECT_LE(Label::glyphAtlasBytes(), Label::GLYPH_PAGE_BUDGET + pageBytes(*l)) << "text " << k;
            EXPECT_LE(renderer_->getBackendMemory().bytes, Label::GLYPH_PAGE_BUDGET + pageBytes(*l)) << "text " << k;
            l->setVisible(false);
            prompts.push_back(l);
            frame(Label::GLYPH_PAGE_IDLE_MS);
        }

        hidden->setVisible(true);
        frame();
        EXPECT_EQ(hidden->getLetters().size() + hidden->getOutlineLetters().size(), letters);
        const std::vector<Color4B> after = screen();
        int differ = 0, ink = 0;
        for (size_t i = 0; i < after.size(); ++i) {
            differ += std::abs(after[i].r - before[i].r) > 2 || std::abs(after[i].g - before[i].g) > 2 ||
                      std::abs(after[i].b - before[i].b) > 2;
            ink += after[i].r > 128;
        }
        EXPECT_EQ(differ, 0) << "pixels not drawn as before";
        EXPECT_GT(ink, 20) << "the text shows";
        hidden->removeFromParent();
        for (auto& l : prompts) l->removeFromParent();
    }
}

// What a hostile server's texts cost levels off: rounds of texts of random
// ideographs (shop names, notices, chat lines, names with outlines, at the
// sizes the windows use) shown round after round, as one connection after
// another would bring them; the heap in use grows by at most 5 % between
// the 10th round and the 30th.
TEST_F(SoftwareTest, MemoryLevelsOffUnderEverNewTexts) {
    if (Label::resolveFontPath("msyh.ttf").empty()) GTEST_SKIP() << "no CJK font";
    std::mt19937 rng(52);
    std::uniform_int_distribution<int> ideograph(0x4E00, 0x9FA5);
    std::vector<RefPtr<Label>> shown;
    for (int i = 0; i < 16; ++i) {
        auto l = Label::createWithTTF("", "msyh.ttf", float(12 + 2 * (i % 4)));
        if (i % 3 == 0) l->enableOutline({0, 0, 0, 255}, 1 + i % 2);
        l->setPosition(100, float(5 + 6 * i));
        scene()->addChild(l.get());
        shown.push_back(l);
    }
    std::vector<size_t> heap;
    for (int round = 0; round < 30; ++round) {
        for (auto& l : shown) {
            std::string text;
            for (int k = 0; k < 40; ++k) text += testsupport::CharacterRun(char32_t(ideograph(rng)), 1);
            l->setString(text);
            frame();
        }
        heap.push_back(testsupport::HeapInUse());
    }
    EXPECT_LE(heap[29], heap[9] + heap[9] / 20)
        << "heap " << (heap[9] >> 20) << " MB at the 10th round, " << (heap[29] >> 20) << " MB at the 30th";
}

// The peak resident set from now on (the kernel's count started again).
// Also gives the heap's free pages back, so that what is allocated next
// costs fresh pages whichever blocks it reuses.
void restartPeak() {
    malloc_trim(0);
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}
long peakKiB() {
    long kib = 0;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::atol(line + 6);
        std::fclose(f);
    }
    return kib;
}

// What the peak resident set grows by for `bytes` of heap written: the
// bytes, and the sanitizers' shadow of them.
size_t residentCostOf(size_t bytes) {
    restartPeak();
    const long before = peakKiB();
    std::unique_ptr<uint8_t[]> block(new uint8_t[bytes]);
    std::memset(block.get(), 1, bytes);
    volatile uint8_t last = block[bytes - 1];
    (void)last;
    return size_t(std::max(peakKiB() - before, 1L)) * 1024;
}

// A picture file not decoded yet goes up to the renderer a band of rows at
// a time, in colour and in grey, and draws what its decoded pixels draw:
// the process never holds its pixels beside the renderer's copy.
TEST_F(SoftwareTest, APictureGoesUpFromItsFileWithoutItsPixelsHeldWhole) {
    constexpr int w = 1600, h = 1200; // 7.3 MB of pixels
    auto pixel = [](int x, int y) { return Color4B(uint8_t(x), uint8_t(y), uint8_t(x ^ y), uint8_t(64 + (x + y) % 192)); };
    const std::vector<uint8_t> file = testsupport::makePng(w, h, pixel);
    ASSERT_FALSE(file.empty());
    auto fromFile = Texture2D::create();
    ASSERT_TRUE(fromFile->initWithEncoded(file));
    auto decoded = Image::create();
    ASSERT_TRUE(decoded->initWithImageData(file.data(), file.size()));
    auto fromPixels = Texture2D::create();
    ASSERT_TRUE(fromPixels->initWithData(decoded->getData(), w, h));
    decoded = nullptr;
    auto greyState = GLProgramState::create(GLProgramCache::getInstance().getGLProgram(GLProgram::SHADER_GRAYSCALE));
    std::vector<std::vector<Color4B>> screens;
    for (Texture2D* t : {fromFile.get(), fromPixels.get()}) {
        scene()->removeAllChildren();
        // A corner of the picture as it is, and the whole of it shrunk, in grey.
        auto corner = Sprite::createWithTexture(t, Rect(1400, 1100, 100, 100));
        corner->setPosition(50, 50);
        scene()->addChild(corner.get());
        auto grey = put(t, 150, 50);
        grey->setScale(0.08f);
        grey->setGLProgramState(greyState.get());
        const size_t pixelBytes = size_t(w) * h * 4;
        const size_t unit = residentCostOf(pixelBytes);
        restartPeak();
        const long before = peakKiB();
        frame();
        if (t == fromFile.get()) {
            // The renderer's two copies, and nothing near the picture's size beside them.
            EXPECT_LT(size_t(peakKiB() - before) * 1024, 2 * unit + unit / 2);
            EXPECT_EQ(fromFile->getPixelBytes(), 0u) << "never decoded";
        }
        screens.push_back(screen());
    }
    EXPECT_TRUE(screens[0] == screens[1]) << "the picture drawn from its file differs from its pixels";
}

// A glyph page, which keeps a byte of coverage a texel, draws shown smaller
// and larger exactly as an RGBA texture of what it reads back as draws,
// also where the edges of a picture sample the gaps between glyphs; drawing
// it keeps no RGBA copy of the page, and the pages are counted as held.
TEST_F(SoftwareTest, GlyphPagesDrawAsTheRgbaTheyReadAsAndKeepOnlyCoverage) {
    if (Label::resolveFontPath("msyh.ttf").empty()) GTEST_SKIP() << "no CJK font";
    auto label = Label::createWithTTF("Wg汉字", "msyh.ttf", 29);
    ASSERT_TRUE(label->usesRealMetrics());
    ASSERT_FALSE(label->getLetters().empty());
    const RefPtr<Texture2D> page = label->getLetters().front().texture;
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isCoverage());
    const int side = page->getPixelsWide();
    std::vector<uint8_t> px(size_t(side) * side * 4);
    ASSERT_TRUE(page->readPixels(0, 0, side, side, px.data(), side * 4));
    auto copy = Texture2D::create();
    ASSERT_TRUE(copy->initWithData(px.data(), side, side));
    copy->setSampling(page->getSampling());

    int compared = 0;
    for (const Label::Letter& l : label->getLetters()) {
        ASSERT_EQ(l.texture, page);
        // The glyph with the texels around it.
        const Rect around{l.source.origin.x - 1, l.source.origin.y - 1, l.source.size.width + 2,
                          l.source.size.height + 2};
        for (float scale : {0.6f, 1.0f, 2.5f}) {
            std::vector<Color4B> shown[2];
            for (int k = 0; k < 2; ++k) {
                auto s = Sprite::createWithTexture(k == 0 ? page.get() : copy.get(), around);
                s->setPosition(100, 50);
                s->setScale(scale);
                scene()->addChild(s.get());
                frame();
                shown[k] = screen();
                s->removeFromParent();
            }
            int ink = 0;
            for (const Color4B& c : shown[0]) ink += c.r > 0;
            EXPECT_GT(ink, 0) << "letter " << uint32_t(l.code) << " at " << scale;
            EXPECT_TRUE(shown[0] == shown[1]) << "letter " << uint32_t(l.code) << " at " << scale;
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
    EXPECT_EQ(page->getPixelBytes(), size_t(side) * side) << "a byte a texel, no RGBA copy kept";
    EXPECT_EQ(Label::glyphPagePixelBytes() * 5, Label::glyphAtlasBytes()) << "every page counted as held";
}

TEST_F(SoftwareTest, AtlasUpdatesReachTheNextFrame) {
    auto atlas = Texture2D::create();
    ASSERT_TRUE(atlas->initWithData(nullptr, 1024, 1024));
    auto s = Sprite::createWithTexture(atlas.get(), {512, 512, 16, 16});
    s->setPosition(50, 50);
    scene()->addChild(s.get());
    for (int i = 0; i < 3; ++i) {
        auto more = Sprite::createWithTexture(atlas.get(), {0, 0, 8, 8});
        more->setPosition(150, float(20 + 20 * i));
        scene()->addChild(more.get());
    }
    frame();
    expectNear(at(50, 50), {0, 0, 0, 255}, "empty atlas");
    EXPECT_EQ(renderer_->getLastDrawCount(), 1u); // four sprites of one atlas, one call

    std::vector<uint8_t> blue(16 * 16 * 4);
    for (size_t i = 0; i < blue.size(); i += 4) { blue[i + 2] = 255; blue[i + 3] = 255; }
    atlas->updateSubRect(512, 512, 16, 16, blue.data());
    frame();
    expectNear(at(50, 50), {0, 0, 255, 255}, "updated atlas");
    atlas->clear();
    frame();
    expectNear(at(50, 50), {0, 0, 0, 255}, "cleared atlas");
}

TEST_F(SoftwareTest, TextRenderedIntoATextureHasInkAndOutline) {
    if (Label::resolveFontPath("msyh.ttf").empty()) GTEST_SKIP() << "no CJK font";
    FontDefinition f;
    f.fontName = "msyh.ttf";
    f.fontSize = 30;
    f.fontFillColor = {255, 255, 0};
    f.stroke.strokeEnabled = true;
    f.stroke.strokeSize = 2;
    auto t = Texture2D::create();
    ASSERT_TRUE(t->initWithString("中", f));
    int ink = 0, edge = 0;
    for (int y = 0; y < t->getPixelsHigh(); ++y)
        for (int x = 0; x < t->getPixelsWide(); ++x) {
            Color4B c = t->getPixel(x, y);
            if (c.a > 200 && c.r > 200 && c.g > 200 && c.b < 60) ++ink;
            if (c.a > 200 && c.r < 40 && c.g < 40) ++edge;
        }
    EXPECT_GT(ink, 30);
    EXPECT_GT(edge, 30);
    EXPECT_GE(t->getPixelsWide(), 30);
}

TEST_F(SoftwareTest, WideLinesCoverTheirWidth) {
    auto dn = DrawNode::create();
    dn->setLineWidth(6);
    dn->drawLine({20, 50}, {180, 50}, Color4B(0, 255, 0, 255));
    scene()->addChild(dn.get());
    frame();
    expectNear(at(100, 52), {0, 255, 0, 255}, "inside the width");
    expectNear(at(100, 56), {0, 0, 0, 255}, "outside the width");
}

namespace {

// Ink of a white-on-black picture: pixels at least half bright, and the
// strokes met crossing it row by row and column by column (runs of ink).
struct Ink {
    int pixels = 0, strokes = 0;
};

template <class Bright>
Ink inkOf(int w, int h, Bright bright) {
    Ink ink;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool on = bright(x, y);
            ink.pixels += on;
            ink.strokes += on && (x == 0 || !bright(x - 1, y));
            ink.strokes += on && (y == 0 || !bright(x, y - 1));
        }
    return ink;
}

// A 16x16 picture, clear but for one white line `line` pixels in.
RefPtr<Texture2D> lineTexture(bool vertical, int line) {
    std::vector<uint8_t> px(16 * 16 * 4);
    for (int i = 0; i < 16; ++i) {
        size_t at = (vertical ? size_t(i) * 16 + size_t(line) : size_t(line) * 16 + size_t(i)) * 4;
        px[at] = px[at + 1] = px[at + 2] = px[at + 3] = 255;
    }
    auto t = Texture2D::create();
    t->initWithData(px.data(), 16, 16);
    return t;
}

} // namespace

// Names over actors are bitmap-font labels of the ASCII font shown at about
// 0.4 scale; their CJK characters must look like the face drawn at that
// size, not like 32-pixel glyphs with the pixels between samples dropped.
TEST_F(SoftwareTest, BitmapFontTextShownSmallKeepsItsStrokes) {
    const char* res = std::getenv("HALCYRA_RES_DIR");
    std::string face = Label::resolveFontPath("msyh.ttf");
    if (!res || face.empty()) GTEST_SKIP() << "no resource folder or CJK font";
    const std::string text = "欢迎来到新世界";
    const ResourceSearchPath searchPath(res);
    auto label = Label::createWithBMFont(std::string(res) + "/newfont32.fnt", text);
    ASSERT_NE(label, nullptr);
    label->setScale(0.4f);
    label->setPosition(100, 50);
    scene()->addChild(label.get());
    frame();
    Ink shown = inkOf(200, 100, [&](int x, int y) { return renderer_->getPixel(x, y).r >= 128; });

    ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0);
    TTF_Font* font = TTF_OpenFont(face.c_str(), 13); // 32 * 0.4, rounded
    ASSERT_NE(font, nullptr);
    SDL_Surface* direct = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_CloseFont(font);
    ASSERT_NE(direct, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(direct, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(direct);
    ASSERT_NE(rgba, nullptr);
    Ink want = inkOf(rgba->w, rgba->h, [&](int x, int y) {
        return static_cast<const uint8_t*>(rgba->pixels)[size_t(y) * size_t(rgba->pitch) + size_t(x) * 4 + 3] >= 128;
    });
    SDL_FreeSurface(rgba);

    ASSERT_GT(want.pixels, 100);
    // Sampled nearest, the 32-pixel glyphs lose about a tenth of both.
    EXPECT_NEAR(shown.pixels, want.pixels, want.pixels / 20) << "ink pixels";
    EXPECT_NEAR(shown.strokes, want.strokes, want.strokes / 20) << "strokes";
    if (const char* keep = std::getenv("HALCYRA_KEEP_FRAME")) renderer_->savePNG(keep);
}

// A smoothly sampled picture shown at half size keeps a one-pixel line
// wherever it lies; mirrored or turned it still shows the right way round.
TEST_F(SoftwareTest, SmoothTexturesShownSmallKeepThinLines) {
    struct Case {
        bool vertical;
        int line;
    } cases[] = {{true, 6}, {true, 7}, {false, 6}, {false, 7}};
    for (const Case& c : cases) {
        auto t = lineTexture(c.vertical, c.line);
        t->setSampling(Texture2D::Sampling::Linear);
        auto s = put(t.get(), 100, 50);
        s->setScale(0.5f);
        frame();
        int brightest = 0;
        for (int y = 40; y < 60; ++y)
            for (int x = 90; x < 110; ++x) brightest = std::max<int>(brightest, at(x, y).r);
        EXPECT_GT(brightest, 40) << (c.vertical ? "column " : "row ") << c.line;
        s->removeFromParent();
    }

    // Left half red, right half green, drawn plain, mirrored and turned.
    std::vector<uint8_t> px(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = px.data() + (size_t(y) * 16 + size_t(x)) * 4;
            p[x < 8 ? 0 : 1] = 255;
            p[3] = 255;
        }
    auto halves = Texture2D::create();
    ASSERT_TRUE(halves->initWithData(px.data(), 16, 16));
    halves->setSampling(Texture2D::Sampling::Linear);
    struct Pose {
        bool flipX;
        float rotation;
        Color4B left;
    } poses[] = {{false, 0, {255, 0, 0, 255}}, {true, 0, {0, 255, 0, 255}}, {false, 180, {0, 255, 0, 255}}};
    for (const Pose& p : poses) {
        auto s = put(halves.get(), 100, 50);
        s->setScale(2);
        s->setFlippedX(p.flipX);
        s->setRotation(p.rotation);
        frame();
        expectNear(at(88, 50), p.left, p.flipX ? "mirrored" : p.rotation != 0 ? "turned" : "plain");
        s->removeFromParent();
    }
}
