// Pictures, textures, the texture cache and sprite frames.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/SaidOnce.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FontDefinition.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "support/EngineFixture.h"
#include "support/ResourceFixture.h"
#include "support/Pictures.h"

using namespace engine;

namespace {

using PictureTest = testsupport::ResourceFixture;

// A PNG whose header claims `w` x `h` (the rest is a tiny real picture's).
std::vector<uint8_t> pngClaiming(uint32_t w, uint32_t h) {
    auto png = testsupport::makePng(2, 2, Color4B(1, 2, 3, 255));
    uint8_t* p = png.data() + 16;
    uint32_t v[2] = {w, h};
    for (int k = 0; k < 2; ++k)
        for (int b = 0; b < 4; ++b) p[k * 4 + b] = uint8_t(v[k] >> (24 - 8 * b));
    return png;
}

// A 24-bit bitmap of `w` x `h` whose pixel (x, y) is (x, y, 7): with the
// 12-byte core header or the 40-byte one, rows bottom-up or (40-byte
// header only) top-down.
std::vector<uint8_t> makeBmp(int w, int h, bool core, bool topDown) {
    const size_t hdr = core ? 12 : 40, stride = (size_t(w) * 3 + 3) & ~size_t(3);
    const size_t offset = 14 + hdr, total = offset + stride * size_t(h);
    std::vector<uint8_t> b(total, 0);
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B'; b[1] = 'M';
    put(2, uint32_t(total), 4);
    put(10, uint32_t(offset), 4);
    put(14, uint32_t(hdr), 4);
    if (core) {
        put(18, uint32_t(w), 2); put(20, uint32_t(h), 2); put(22, 1, 2); put(24, 24, 2);
    } else {
        put(18, uint32_t(w), 4); put(22, uint32_t(topDown ? -h : h), 4); put(26, 1, 2); put(28, 24, 2);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int row = topDown ? y : h - 1 - y;
            uint8_t* px = b.data() + offset + size_t(row) * stride + size_t(x) * 3;
            px[0] = 7; px[1] = uint8_t(y); px[2] = uint8_t(x); // blue, green, red
        }
    return b;
}

long peakResidentKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

TEST(ImageDecode, DecodesPngIntoRgbaWithSize) {
    auto png = testsupport::makePng(5, 3, [](int x, int y) { return Color4B(uint8_t(x * 50), uint8_t(y * 80), 7, 200); });
    auto img = Image::create();
    ASSERT_TRUE(img->initWithImageData(png.data(), png.size()));
    EXPECT_EQ(img->getWidth(), 5);
    EXPECT_EQ(img->getHeight(), 3);
    ASSERT_EQ(img->getDataLen(), 5u * 3 * 4);
    const uint8_t* px = img->getData() + (2 * 5 + 4) * 4; // (4, 2)
    EXPECT_EQ(px[0], 200);
    EXPECT_EQ(px[1], 160);
    EXPECT_EQ(px[2], 7);
    EXPECT_EQ(px[3], 200);
    EXPECT_FALSE(img->hasPremultipliedAlpha());
}

TEST(ImageDecode, RefusesBadBytesAndAbsurdSizes) {
    auto good = testsupport::makePng(4, 4, Color4B(9, 9, 9, 255));
    std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
    std::vector<uint8_t> noise(300);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 37 + 11);
    std::vector<uint8_t> bmpHuge(60, 0);
    bmpHuge[0] = 'B'; bmpHuge[1] = 'M'; bmpHuge[14] = 40;
    bmpHuge[18] = 0x00; bmpHuge[19] = 0x00; bmpHuge[20] = 0x01; // width 65536
    bmpHuge[22] = 0x10;                                          // height 16
    struct Case { const char* what; std::vector<uint8_t> bytes; } cases[] = {
        {"empty", {}},
        {"noise", noise},
        {"truncated png", truncated},
        {"png claiming 100000x100000", pngClaiming(100000, 100000)},
        {"png claiming 0x4", pngClaiming(0, 4)},
        {"png claiming 9000x1", pngClaiming(9000, 1)},
        {"bmp claiming 65536 wide", bmpHuge},
    };
    for (auto& c : cases) {
        auto img = Image::create();
        EXPECT_FALSE(img->initWithImageData(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_TRUE(img->isEmpty()) << c.what;
    }
    int w = 0, h = 0;
    auto claim = pngClaiming(100000, 7);
    ASSERT_TRUE(Image::probeSize(claim.data(), claim.size(), w, h));
    EXPECT_EQ(w, 100000);
    EXPECT_EQ(h, 7);
}

// A JPEG whose frame header lies past stray and fill bytes: its size is
// probed before the decoder allocates.
TEST(ImageDecode, ProbesJpegSizeBeforeDecoding) {
    auto le16 = [](std::vector<uint8_t>& v, unsigned x) { v.push_back(uint8_t(x)); v.push_back(uint8_t(x >> 8)); };
    std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F', 0x00, 0xFF, 0xFF, 0xC0, 0, 17, 8};
    le16(jpeg, 0); jpeg[jpeg.size() - 2] = 0xEA; jpeg[jpeg.size() - 1] = 0x60; // height 60000
    jpeg.insert(jpeg.end(), {0xC3, 0x50, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});  // width 50000
    int w = 0, h = 0;
    ASSERT_TRUE(Image::probeSize(jpeg.data(), jpeg.size(), w, h));
    EXPECT_EQ(w, 50000);
    EXPECT_EQ(h, 60000);
    EXPECT_FALSE(Image::create()->initWithImageData(jpeg.data(), jpeg.size()));
}

TEST(ImageDecode, DecodesBothBitmapHeaderFormsAndTopDownRows) {
    struct Case { const char* what; bool core, topDown; } cases[] = {
        {"core header", true, false}, {"info header", false, false}, {"info header, top-down", false, true}};
    for (const Case& c : cases) {
        auto bmp = makeBmp(5, 3, c.core, c.topDown);
        int w = 0, h = 0;
        ASSERT_TRUE(Image::probeSize(bmp.data(), bmp.size(), w, h)) << c.what;
        EXPECT_EQ(w, 5) << c.what;
        EXPECT_EQ(h, 3) << c.what;
        auto img = Image::create();
        ASSERT_TRUE(img->initWithImageData(bmp.data(), bmp.size())) << c.what;
        ASSERT_EQ(img->getWidth(), 5) << c.what;
        ASSERT_EQ(img->getHeight(), 3) << c.what;
        const uint8_t* px = img->getData() + (2 * 5 + 4) * 4; // (4, 2)
        EXPECT_EQ(px[0], 4) << c.what;
        EXPECT_EQ(px[1], 2) << c.what;
        EXPECT_EQ(px[2], 7) << c.what;
    }
}

// Headers that claim huge pictures, or are cut before the decoder has read
// the size, are refused before the decoder allocates: a 25-byte frame would
// otherwise make it allocate and clear gigabytes.
TEST(ImageDecode, PictureBombsAreRefusedWithoutTakingMemory) {
    // An OS/2 bitmap: core header, sides 0xFFF9 x 0xFFFF, cut one byte short.
    const std::vector<uint8_t> os2Bomb = {0x42, 0x4d, 0x86, 0x3b, 0x00, 0x00, 0x00, 0x66, 0x00, 0x00, 0x04, 0x00, 0x00,
                                          0x00, 0x0c, 0x00, 0x00, 0x00, 0xf9, 0xff, 0xff, 0xff, 0xfc, 0xff, 0x04};
    std::vector<uint8_t> os2Whole = os2Bomb;
    os2Whole.push_back(0);
    auto withSides = [](std::vector<uint8_t> b, int32_t w, int32_t h) {
        for (int i = 0; i < 4; ++i) {
            b[18 + size_t(i)] = uint8_t(uint32_t(w) >> (8 * i));
            b[22 + size_t(i)] = uint8_t(uint32_t(h) >> (8 * i));
        }
        return b;
    };
    const auto info = makeBmp(2, 2, false, false);
    auto cut = [](const std::vector<uint8_t>& b, size_t n) { return std::vector<uint8_t>(b.begin(), b.begin() + long(n)); };
    const auto png = testsupport::makePng(2, 2, Color4B(1, 2, 3, 255));
    const std::vector<uint8_t> jpegNoFrame = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F', 0xFF, 0xDA, 0, 2, 0, 0};
    struct Case { const char* what; std::vector<uint8_t> bytes; } cases[] = {
        {"core header cut short", os2Bomb},
        {"core header of 65529 x 65535", os2Whole},
        {"core header cut before its sides", cut(os2Bomb, 19)},
        {"info header cut after the width", cut(info, 24)},
        {"info header cut before its end", cut(info, 40)},
        {"top-down, 65536 rows", withSides(info, 2, -65536)},
        {"top-down, the most negative height", withSides(info, 2, INT32_MIN)},
        {"negative width", withSides(info, -2, 2)},
        {"8192 x 8192 bottom-up", withSides(info, 8192, 8192)},
        {"png cut inside its header", cut(png, 28)},
        {"jpeg with no frame header", jpegNoFrame},
    };
    const long before = peakResidentKb();
    for (auto& c : cases) {
        auto img = Image::create();
        EXPECT_FALSE(img->initWithImageData(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_TRUE(img->isEmpty()) << c.what;
    }
    EXPECT_LT(peakResidentKb() - before, 64 * 1024) << "kB of peak memory taken by refused pictures";
    int w = 0, h = 0;
    EXPECT_FALSE(Image::probeSize(os2Bomb.data(), os2Bomb.size(), w, h));
    ASSERT_TRUE(Image::probeSize(os2Whole.data(), os2Whole.size(), w, h));
    EXPECT_EQ(w, 0xFFF9);
    EXPECT_EQ(h, 0xFFFF);
}

// Only PNG, JPEG and BMP reach the library's decoders: on malformed files its
// GIF reader frees a wild pointer and its WebP and SVG readers leak.
TEST(ImageDecode, OtherFormatsAreRefusedUnread) {
    const uint8_t tinyGif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255, 0x21, 0xF9,
                               4, 1, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B};
    std::vector<uint8_t> wildGif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0, 0, 0, 0, 0, 0, 0, 0x2c, 0x47, 0xd, 0x10, 0,
                                    0x20, 0, 0x80, 0, 0, 0, 0x38, 0x37, 0x46, 0x38, 0x39, 0x61, 0, 0, 0, 0, 0, 0, 0,
                                    0x2c, 0x47, 0xd, 0x10, 0, 0x20, 0, 0x80, 0, 0, 0, 0x38, 0x37, 0x61};
    wildGif.insert(wildGif.end(), 41, 0xbc);
    wildGif.insert(wildGif.end(), {0, 0});
    const std::string leakyWebp = "RIFF<svgWEBPVP8L__1_";
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>";
    struct Case { const char* what; std::vector<uint8_t> bytes; } cases[] = {
        {"well-formed gif", {tinyGif, tinyGif + sizeof tinyGif}},
        {"malformed gif", wildGif},
        {"malformed webp", {leakyWebp.begin(), leakyWebp.end()}},
        {"svg", {svg.begin(), svg.end()}},
    };
    for (auto& c : cases) EXPECT_FALSE(Image::create()->initWithImageData(c.bytes.data(), c.bytes.size())) << c.what;
}

TEST(ImageDecode, WorkerThreadsDecodeAtTheSameTime) {
    auto png = testsupport::makePng(64, 48, [](int x, int y) { return Color4B(uint8_t(x), uint8_t(y), 9, 255); });
    std::vector<uint8_t> bad(png.begin(), png.begin() + 40);
    std::atomic<int> ok{0}, refused{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                auto img = Image::create();
                if (img->initWithImageData(png.data(), png.size()) && img->getData()[(10 * 64 + 7) * 4] == 7) ++ok;
                if (!Image::create()->initWithImageData(bad.data(), bad.size())) ++refused;
            }
        });
    for (auto& w : workers) w.join();
    EXPECT_EQ(ok.load(), 80);
    EXPECT_EQ(refused.load(), 80);
}

// A decoded RGBA picture keeps the decoder's pixels; whatever an image held,
// making it anew or handing its pixels over frees that once.
TEST(ImageDecode, DecodedPixelsAreHandedOverAndReplacedCleanly) {
    auto colour = [](int x, int y) { return Color4B(uint8_t(x * 50), uint8_t(y * 80), 7, uint8_t(100 + x)); };
    auto png = testsupport::makePng(5, 3, colour);
    auto img = Image::create();
    ASSERT_TRUE(img->initWithImageData(png.data(), png.size()));
    auto check = [&](const uint8_t* px) {
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                const uint8_t* p = px + (size_t(y) * 5 + x) * 4;
                ASSERT_EQ(Color4B(p[0], p[1], p[2], p[3]), colour(x, y)) << x << "," << y;
            }
    };
    check(img->getData());
    uint8_t* handed = img->releaseData();
    ASSERT_NE(handed, nullptr);
    EXPECT_TRUE(img->isEmpty());
    check(handed);
    std::free(handed);
    // Decoded, then made from raw pixels, then decoded into again.
    ASSERT_TRUE(img->initWithImageData(png.data(), png.size()));
    const uint8_t raw[4] = {1, 2, 3, 4};
    ASSERT_TRUE(img->initWithRawData(raw, 1, 1));
    EXPECT_EQ(img->getData()[3], 4);
    ASSERT_TRUE(img->initWithImageData(png.data(), png.size()));
    EXPECT_FALSE(img->initWithImageData(png.data(), 10));
    EXPECT_TRUE(img->isEmpty());
    ASSERT_TRUE(img->initWithImageData(png.data(), png.size()));
    check(img->getData());
}

TEST(ImageDecode, PremultiplyScalesColourByAlphaOnce) {
    uint8_t px[4] = {200, 100, 50, 128};
    auto img = Image::create();
    ASSERT_TRUE(img->initWithRawData(px, 1, 1));
    img->premultiplyAlpha();
    img->premultiplyAlpha();
    EXPECT_EQ(img->getData()[0], 100);
    EXPECT_EQ(img->getData()[1], 50);
    EXPECT_EQ(img->getData()[2], 25);
    EXPECT_EQ(img->getData()[3], 128);
}

TEST(Texture, ZeroFilledAtlasTakesSubRectUpdatesClipped) {
    auto tex = Texture2D::create();
    ASSERT_TRUE(tex->initWithData(nullptr, 4096, 4096));
    EXPECT_EQ(tex->getPixelsWide(), 4096);
    EXPECT_EQ(tex->getPixel(4095, 4095), Color4B(0, 0, 0, 0));
    uint64_t v0 = tex->getVersion();
    tex->markSynced();

    std::vector<uint8_t> block(3 * 2 * 4);
    for (size_t i = 0; i < block.size(); i += 4) {
        block[i] = 10; block[i + 1] = 20; block[i + 2] = 30; block[i + 3] = 255;
    }
    ASSERT_TRUE(tex->updateSubRect(100, 200, 3, 2, block.data()));
    EXPECT_EQ(tex->getPixel(102, 201), Color4B(10, 20, 30, 255));
    EXPECT_EQ(tex->getPixel(103, 201), Color4B(0, 0, 0, 0));
    EXPECT_GT(tex->getVersion(), v0);
    int x, y, w, h;
    ASSERT_TRUE(tex->getDirtyRect(x, y, w, h));
    EXPECT_EQ(x, 100); EXPECT_EQ(y, 200); EXPECT_EQ(w, 3); EXPECT_EQ(h, 2);

    // Hanging over the right and bottom edges: the inside part lands.
    ASSERT_TRUE(tex->updateSubRect(4094, 4095, 3, 2, block.data()));
    EXPECT_EQ(tex->getPixel(4095, 4095), Color4B(10, 20, 30, 255));
    EXPECT_FALSE(tex->updateSubRect(5000, 0, 3, 2, block.data()));
    EXPECT_FALSE(tex->updateSubRect(-10, 0, 3, 2, block.data()));

    tex->clear();
    EXPECT_EQ(tex->getPixel(102, 201), Color4B(0, 0, 0, 0));
    EXPECT_EQ(tex->getPixelsWide(), 4096);
}

// A large texture made with zeros keeps only the blocks written to, and
// reads back what was written wherever it is read from: by pixel, by
// rectangle, or joined into rows.
TEST(Texture, ZeroFilledAtlasKeepsWrittenBlocksAndReadsThemBack) {
    constexpr int kSide = 4096, kBlock = Texture2D::WRITTEN_BLOCK;
    constexpr size_t kBlockBytes = size_t(kBlock) * kBlock * 4;
    auto tex = Texture2D::create();
    ASSERT_TRUE(tex->initWithData(nullptr, kSide, kSide));
    EXPECT_TRUE(tex->isBlocked());
    EXPECT_TRUE(tex->isValid());
    EXPECT_EQ(tex->getPixelBytes(), 0u);
    // A picture over the corner of four blocks, and one in a column far down.
    const int w = 10, h = 6, x = kBlock - 4, y = 3 * kBlock - 2;
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 7 + 1);
    ASSERT_TRUE(tex->updateSubRect(x, y, w, h, px.data()));
    const int farX = 3000 / kBlock * kBlock + 8, farY = 4000 / kBlock * kBlock + 8; // inside one block
    ASSERT_TRUE(tex->updateSubRect(farX, farY, w, h, px.data()));
    EXPECT_EQ(tex->getPixelBytes(), 5 * kBlockBytes);
    EXPECT_EQ(tex->getWrittenBytes(), 5 * kBlockBytes);

    // The rectangle with a texel of zeros around it, read whole.
    std::vector<uint8_t> out(size_t(w + 2) * (h + 2) * 4, 0xEE);
    ASSERT_TRUE(tex->readPixels(x - 1, y - 1, w + 2, h + 2, out.data(), (w + 2) * 4));
    const uint8_t* joined = tex->getPixels();
    ASSERT_NE(joined, nullptr);
    for (int row = -1; row <= h; ++row)
        for (int col = -1; col <= w; ++col) {
            const bool inside = row >= 0 && row < h && col >= 0 && col < w;
            const uint8_t* want = inside ? px.data() + (size_t(row) * w + col) * 4 : nullptr;
            const uint8_t* got = out.data() + (size_t(row + 1) * (w + 2) + col + 1) * 4;
            const uint8_t* flat = joined + (size_t(y + row) * kSide + x + col) * 4;
            const Color4B one = tex->getPixel(x + col, y + row);
            for (int k = 0; k < 4; ++k) {
                const int v = want ? want[k] : 0;
                ASSERT_EQ(got[k], v) << col << "," << row;
                ASSERT_EQ(flat[k], v) << col << "," << row;
            }
            ASSERT_EQ(one, want ? Color4B(want[0], want[1], want[2], want[3]) : Color4B(0, 0, 0, 0));
        }
    EXPECT_EQ(tex->getPixel(farX + w - 1, farY + h - 1).a, px[px.size() - 1]);
    EXPECT_FALSE(tex->readPixels(kSide - 2, 0, 4, 1, out.data(), 16)) << "past the edge";

    // The joined rows follow a change, and clearing lets every block go.
    const uint8_t white[4] = {255, 255, 255, 255};
    ASSERT_TRUE(tex->updateSubRect(x, y, 1, 1, white));
    EXPECT_EQ(tex->getPixels()[(size_t(y) * kSide + x) * 4], 255);
    tex->clear();
    EXPECT_EQ(tex->getPixel(x, y), Color4B(0, 0, 0, 0));
    EXPECT_EQ(tex->getPixelBytes(), 0u);
    EXPECT_TRUE(tex->isValid());
    // At a side up to the limit a texture made with zeros keeps its rows.
    auto small = Texture2D::create();
    ASSERT_TRUE(small->initWithData(nullptr, Texture2D::BLOCKED_ABOVE, 16));
    EXPECT_FALSE(small->isBlocked());
}

// A coverage texture (a glyph page) reads back, pixel by pixel, by
// rectangle across its blocks and joined into rows, the RGBA that a texture
// made with zeros reads after the same glyphs were written into it in white:
// white of the coverage inside every rectangle written (also where the
// coverage is 0), transparent black in the gaps; in a quarter of the bytes.
TEST(Texture, CoverageTextureReadsAsWhiteGlyphsWrittenIntoRgba) {
    constexpr int kW = 300, kH = 200; // blocks of WRITTEN_BLOCK both ways
    constexpr size_t kArea = size_t(kW) * kH;
    auto cov = Texture2D::create();
    auto rgba = Texture2D::create();
    ASSERT_TRUE(cov->initCoverage(kW, kH));
    ASSERT_TRUE(rgba->initWithData(nullptr, kW, kH));
    EXPECT_TRUE(cov->isCoverage());
    EXPECT_FALSE(cov->keepsRgbaRows());
    EXPECT_EQ(cov->getPixelBytes(), kArea);
    EXPECT_EQ(cov->getPixelBytes() * 4, rgba->getPixelBytes());
    cov->markSynced();
    const uint64_t v0 = cov->getVersion();
    struct Glyph {
        int x, y, w, h, pitch;
    };
    // Two glyphs a texel apart; one over the corner of four blocks and one
    // written over it; one from rows wider than it; one hanging over the
    // bottom right edge. Every third texel has coverage 0.
    const Glyph glyphs[] = {{1, 1, 5, 7, 5},       {7, 1, 4, 7, 4},     {124, 120, 10, 12, 10},
                            {126, 122, 3, 3, 3},  {40, 60, 6, 5, 9},   {295, 196, 8, 8, 8}};
    auto coverageAt = [](const Glyph& g, int col, int row) {
        const int i = row * g.w + col;
        return uint8_t(i % 3 == 0 ? 0 : i * 37 + g.x);
    };
    for (const Glyph& g : glyphs) {
        std::vector<uint8_t> c(size_t(g.pitch) * g.h, 0xAB), p(size_t(g.w) * g.h * 4);
        for (int row = 0; row < g.h; ++row)
            for (int col = 0; col < g.w; ++col) {
                const uint8_t a = coverageAt(g, col, row);
                c[size_t(row) * g.pitch + col] = a;
                uint8_t* o = p.data() + (size_t(row) * g.w + col) * 4;
                o[0] = o[1] = o[2] = 255;
                o[3] = a;
            }
        ASSERT_TRUE(cov->updateCoverage(g.x, g.y, g.w, g.h, c.data(), g.pitch));
        ASSERT_TRUE(rgba->updateSubRect(g.x, g.y, g.w, g.h, p.data()));
    }
    EXPECT_GT(cov->getVersion(), v0);
    int x, y, w, h;
    ASSERT_TRUE(cov->getDirtyRect(x, y, w, h));
    EXPECT_EQ(x, 1); EXPECT_EQ(y, 1); EXPECT_EQ(w, kW - 1); EXPECT_EQ(h, kH - 1);
    EXPECT_FALSE(cov->mayHoldPixels(260, 0, 40, 100));
    EXPECT_TRUE(cov->mayHoldPixels(0, 0, 8, 8));

    struct Texel {
        const char* what;
        int x, y;
        Color4B want;
    };
    const Texel texels[] = {
        {"border before the first glyph", 0, 0, {0, 0, 0, 0}},
        {"a glyph's texel of coverage 0", 1, 1, {255, 255, 255, 0}},
        {"a glyph's inked texel", 2, 1, {255, 255, 255, coverageAt(glyphs[0], 1, 0)}},
        {"its last texel", 5, 7, {255, 255, 255, coverageAt(glyphs[0], 4, 6)}},
        {"the gap between two glyphs", 6, 3, {0, 0, 0, 0}},
        {"the next glyph's first texel", 7, 1, {255, 255, 255, 0}},
        {"below a glyph", 3, 8, {0, 0, 0, 0}},
        {"a glyph written over another", 127, 123, {255, 255, 255, coverageAt(glyphs[3], 1, 1)}},
        {"where only the glyph below was written", 133, 131, {255, 255, 255, coverageAt(glyphs[2], 9, 11)}},
        {"the corner of a glyph hanging over the edge", kW - 1, kH - 1, {255, 255, 255, coverageAt(glyphs[5], 4, 3)}},
        {"a block nothing was written to", 200, 30, {0, 0, 0, 0}},
    };
    for (const Texel& t : texels) {
        EXPECT_EQ(cov->getPixel(t.x, t.y), t.want) << t.what;
        EXPECT_EQ(rgba->getPixel(t.x, t.y), t.want) << t.what << " (RGBA)";
    }

    // Whole, and in rectangles across block edges into rows wider than them.
    std::vector<uint8_t> want(kArea * 4), got(kArea * 4);
    ASSERT_TRUE(rgba->readPixels(0, 0, kW, kH, want.data(), kW * 4));
    ASSERT_TRUE(cov->readPixels(0, 0, kW, kH, got.data(), kW * 4));
    EXPECT_TRUE(got == want);
    const Glyph rects[] = {{120, 118, 20, 20, 0}, {0, 0, 12, 9, 0}, {127, 0, 2, kH, 0}, {250, 190, 50, 10, 0}};
    for (const Glyph& r : rects) {
        const int pitch = r.w * 4 + 12;
        std::vector<uint8_t> a(size_t(pitch) * r.h, 0xEE), b(a.size(), 0xEE);
        ASSERT_TRUE(rgba->readPixels(r.x, r.y, r.w, r.h, a.data(), pitch));
        ASSERT_TRUE(cov->readPixels(r.x, r.y, r.w, r.h, b.data(), pitch));
        EXPECT_TRUE(a == b) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
    EXPECT_FALSE(cov->readPixels(kW - 2, 0, 4, 1, got.data(), 16)) << "past the edge";

    // Joined into rows, kept until the pixels next change.
    const uint8_t* joined = cov->getPixels();
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(std::memcmp(joined, want.data(), want.size()), 0);
    EXPECT_EQ(cov->getPixelBytes(), kArea * 5);
    const uint8_t full = 255;
    ASSERT_TRUE(cov->updateCoverage(200, 30, 1, 1, &full));
    EXPECT_EQ(cov->getPixelBytes(), kArea);
    EXPECT_EQ(cov->getPixel(200, 30), Color4B(255, 255, 255, 255));

    // RGBA writes are refused; clearing leaves nothing written.
    const uint8_t white[4] = {255, 255, 255, 255};
    EXPECT_FALSE(cov->updateSubRect(0, 0, 1, 1, white));
    EXPECT_FALSE(rgba->updateCoverage(0, 0, 1, 1, &full));
    cov->clear();
    EXPECT_TRUE(cov->isValid());
    EXPECT_EQ(cov->getPixel(1, 1), Color4B(0, 0, 0, 0));
    EXPECT_EQ(cov->getPixel(2, 1), Color4B(0, 0, 0, 0));
    EXPECT_FALSE(cov->mayHoldPixels(0, 0, kW, kH));
    EXPECT_EQ(cov->getPixelBytes(), kArea);

    // What was written reaches to the texel (blocks reach their edges), as
    // counted from the clearing on.
    int reachW = -1, reachH = -1;
    cov->getWrittenExtent(0, 0, kW, kH, reachW, reachH);
    EXPECT_EQ(reachW, 0);
    EXPECT_EQ(reachH, 0);
    const uint8_t ink[5 * 7] = {255};
    ASSERT_TRUE(cov->updateCoverage(1, 1, 5, 7, ink));
    cov->getWrittenExtent(0, 0, kW, kH, reachW, reachH);
    EXPECT_EQ(reachW, 6);
    EXPECT_EQ(reachH, 8);
    cov->getWrittenExtent(2, 0, 3, kH, reachW, reachH);
    EXPECT_EQ(reachW, 3) << "within the rectangle asked about";
    EXPECT_EQ(reachH, 8);
    cov->getWrittenExtent(Texture2D::WRITTEN_BLOCK, 0, kW - Texture2D::WRITTEN_BLOCK, kH, reachW, reachH);
    EXPECT_EQ(reachW, 0) << "a block nothing was written to";
}

TEST(Texture, RefusesBadSizesAndKeepsPremultipliedFlag) {
    auto tex = Texture2D::create();
    EXPECT_FALSE(tex->initWithData(nullptr, 0, 16));
    EXPECT_FALSE(tex->initWithData(nullptr, 16, Texture2D::MAX_SIDE + 1));
    EXPECT_FALSE(tex->isValid());
    ASSERT_TRUE(tex->initWithData(nullptr, 8, 8));
    EXPECT_FALSE(tex->hasPremultipliedAlpha());
    tex->setPremultipliedAlpha(true);
    EXPECT_TRUE(tex->hasPremultipliedAlpha());
}

TEST(TextTexture, HeadlessTextTextureHasTheFixedMetricsSize) {
    FontDefinition f;
    f.fontName = "msyh.ttf";
    f.fontSize = 20;
    auto t = Texture2D::create();
    ASSERT_TRUE(t->initWithString("ab一", f));
    EXPECT_EQ(t->getContentSize(), Size(40, 25));
    f.dimensions = {100, 30};
    ASSERT_TRUE(t->initWithString("ab", f));
    EXPECT_EQ(t->getContentSize(), Size(100, 30));
    EXPECT_FALSE(Texture2D::create()->initWithString("", f));
}

TEST_F(PictureTest, TextureCacheSharesOneTexturePerFileAndRefusesMissing) {
    ASSERT_TRUE(FileUtils::createDirectory(dataDir_ + "pic"));
    ASSERT_TRUE(testsupport::writePng(dataDir_ + "pic/a.png", 6, 4, Color4B(255, 0, 0, 255)));
    Texture2D* a = TextureCache::getInstance().addImage("pic/a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(TextureCache::getInstance().addImage("pic/a.png"), a);
    EXPECT_EQ(a->getPixelsWide(), 6);
    // A file's texture holds no pixels until they are read; they are decoded
    // then, and again after a backend has let them go.
    EXPECT_TRUE(a->isValid());
    EXPECT_FALSE(a->canReleasePixels());
    EXPECT_EQ(a->getPixel(0, 0), Color4B(255, 0, 0, 255));
    EXPECT_TRUE(a->canReleasePixels());
    a->releasePixels();
    EXPECT_EQ(a->getPixel(5, 3), Color4B(255, 0, 0, 255));
    // Pixels changed in place are the texture's own: they stay.
    const uint8_t green[4] = {0, 255, 0, 255};
    ASSERT_TRUE(a->updateSubRect(1, 1, 1, 1, green));
    EXPECT_FALSE(a->canReleasePixels());
    a->releasePixels();
    EXPECT_EQ(a->getPixel(1, 1), Color4B(0, 255, 0, 255));
    EXPECT_EQ(a->getPixel(0, 0), Color4B(255, 0, 0, 255));
    EXPECT_EQ(TextureCache::getInstance().addImage("pic/missing.png"), nullptr);
    EXPECT_EQ(TextureCache::getInstance().addImage(""), nullptr);

    // A picture that does not decode is reported once and not read again
    // until the file changes, as when a download replaces it.
    std::vector<std::string> lines;
    LogSink old = setLogSink([&lines](const std::string& l) { lines.push_back(l); });
    FileUtils::writeStringToFile("not a picture", dataDir_ + "pic/bad.png");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TextureCache::getInstance().addImage("pic/bad.png"), nullptr);
    EXPECT_EQ(lines.size(), 1u);
    ASSERT_TRUE(testsupport::writePng(dataDir_ + "pic/bad.png", 3, 2, Color4B(0, 0, 255, 255)));
    Texture2D* fixed = TextureCache::getInstance().addImage("pic/bad.png");
    setLogSink(old);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->getPixelsWide(), 3);
}

// Missing pictures are named once each however often they are asked for;
// names a server makes up (an icon per skill number, say) are remembered
// only up to a bound, after which they are forgotten and may be named again.
TEST_F(PictureTest, MissingPicturesAreNamedOnceEachWithinABound) {
    std::vector<std::string> lines;
    LogSink old = setLogSink([&lines](const std::string& l) { lines.push_back(l); });
    auto& textures = TextureCache::getInstance();
    auto& frames = SpriteFrameCache::getInstance();
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(textures.addImage("icon/none/1.png"), nullptr);
        EXPECT_EQ(frames.getSpriteFrameByName("icon/none/2.png"), nullptr);
    }
    EXPECT_EQ(lines.size(), 2u);
    for (size_t i = 0; i < SaidOnce::kCap + 10; ++i) {
        const std::string name = "icon/made/" + std::to_string(i) + ".png";
        EXPECT_EQ(textures.addImage(name), nullptr);
        EXPECT_EQ(frames.getSpriteFrameByName(name), nullptr);
    }
    EXPECT_EQ(lines.size(), 2u + 2 * (SaidOnce::kCap + 10));
    lines.clear();
    // Forgotten when the bound was reached, so named again, once.
    for (int round = 0; round < 3; ++round) EXPECT_EQ(textures.addImage("icon/none/1.png"), nullptr);
    setLogSink(old);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(PictureTest, SpriteFramesByNameFromSheetsAndPlainFiles) {
    FileUtils::createDirectory(dataDir_ + "Server");
    ASSERT_TRUE(testsupport::writePng(dataDir_ + "Server/loading.png", 10, 8, Color4B(0, 255, 0, 255)));
    ASSERT_TRUE(testsupport::writePng(dataDir_ + "sheet.png", 64, 32, Color4B(0, 0, 255, 255)));
    FileUtils::writeStringToFile("texture sheet.png\n# comment\nicon/a 0 0 16 16\nicon/b 16 0 16 16\n"
                                 "broken 60 0 16 16\nshort 1 2\n",
                                 dataDir_ + "ui.frames");
    auto& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("ui.frames"));
    SpriteFrame* b = cache.getSpriteFrameByName("icon/b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getRect(), Rect(16, 0, 16, 16));
    EXPECT_FALSE(cache.isSpriteFrameCached("broken")); // runs past the picture
    EXPECT_FALSE(cache.isSpriteFrameCached("short"));

    SpriteFrame* loading = cache.getSpriteFrameByName("Server/loading.png");
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getRect(), Rect(0, 0, 10, 8));
    EXPECT_EQ(cache.getSpriteFrameByName("Server/loading.png"), loading);
    EXPECT_EQ(cache.getSpriteFrameByName("Server/none.png"), nullptr);
    EXPECT_FALSE(cache.addSpriteFramesWithFile("none.frames"));
}

namespace {

// Names read from layouts, sheets and fonts that would lead out of the
// resource and data folders, for each reader that takes such a name.
struct RefusedName {
    const char* what;
    // The name, given the private data folder and a folder outside every root.
    std::function<std::string(const std::string& data, const std::string& outside)> name;
};

void PrintTo(const RefusedName& c, std::ostream* os) { *os << c.what; }

class RefusedNames : public PictureTest, public ::testing::WithParamInterface<RefusedName> {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        outside_ = testsupport::makeTempDir("halcyra-outside");
        ASSERT_TRUE(testsupport::writePng(outside_ + "x.png", 4, 4, Color4B(255, 0, 0, 255)));
        ASSERT_TRUE(FileUtils::writeStringToFile(
            "info size=8\ncommon lineHeight=8\npage id=0 file=\"x.png\"\nchar id=65 x=0 y=0 width=4 height=4 xadvance=4\n",
            outside_ + "x.fnt"));
        ASSERT_TRUE(FileUtils::writeStringToFile("texture x.png\nframe 0 0 4 4\n", outside_ + "x.sheet"));
        ASSERT_TRUE(FileUtils::writeStringToFile("not a font", outside_ + "x.ttf"));
        FileUtils::createDirectory(dataDir_ + "sub");
        // A link inside the data folder to each file outside it.
        for (const char* f : {"x.png", "x.fnt", "x.sheet", "x.ttf"})
            ASSERT_EQ(::symlink((outside_ + f).c_str(), (dataDir_ + "sub/link-" + f).c_str()), 0);
        old_ = setLogSink([this](const std::string& l) { logs_.push_back(l); });
    }
    void TearDown() override {
        setLogSink(old_);
        testsupport::removeTree(outside_);
        PictureTest::TearDown();
    }
    size_t refusals() const {
        size_t n = 0;
        for (auto& l : logs_) n += l.find("refused") != std::string::npos;
        return n;
    }
    std::string outside_;
    std::vector<std::string> logs_;
    LogSink old_;
};

} // namespace

TEST_P(RefusedNames, PicturesSheetsAndFontsOutsideTheRootsAreRefusedWithOneLine) {
    const std::string base = GetParam().name(dataDir_, outside_);
    // Outside ".." names reach the outside folder from the data folder.
    for (const char* ext : {".png", ".sheet", ".fnt", ".ttf"}) {
        SCOPED_TRACE(ext);
        logs_.clear();
        const std::string name = base + ext;
        ASSERT_TRUE(FileUtils::exists(name[0] == '/' ? name : dataDir_ + name)) << name; // there to be taken
        std::string e = ext;
        for (int twice = 0; twice < 2; ++twice) {
            if (e == ".png") {
                EXPECT_EQ(TextureCache::getInstance().addImage(name), nullptr);
                EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName(name), nullptr);
            } else if (e == ".sheet") {
                EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(name));
            } else if (e == ".fnt") {
                EXPECT_EQ(Label::createWithBMFont(name, "A"), nullptr);
            } else {
                EXPECT_EQ(Label::resolveFontPath(name), "");
            }
        }
        if (e == ".png") EXPECT_EQ(refusals(), 1u); // once per name, however often asked
        else EXPECT_GE(refusals(), 1u);
        EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, RefusedNames,
    ::testing::Values(
        RefusedName{"absolute", [](const std::string&, const std::string& out) { return out + "x"; }},
        RefusedName{"dotdot",
                    [](const std::string& data, const std::string& out) {
                        // From the data folder up to the common parent, then down.
                        std::string up;
                        for (char c : data.substr(1)) up += c == '/' ? "../" : "";
                        return "sub/../" + up + out.substr(1) + "x";
                    }},
        RefusedName{"link", [](const std::string&, const std::string&) { return std::string("sub/link-x"); }}),
    [](const ::testing::TestParamInfo<RefusedName>& i) { return std::string(i.param.what); });

TEST_F(PictureTest, NamesInsideTheDataFolderStillLoad) {
    ASSERT_TRUE(testsupport::writePng(dataDir_ + "in.png", 4, 4, Color4B(0, 255, 0, 255)));
    EXPECT_NE(TextureCache::getInstance().addImage("in.png"), nullptr);
    // An absolute path the code builds from the writable directory.
    EXPECT_NE(TextureCache::getInstance().addImage(FileUtils::getInstance().getWritablePath() + "in.png"), nullptr);
    FileUtils::createDirectory(dataDir_ + "alias");
    ASSERT_EQ(::symlink((dataDir_ + "in.png").c_str(), (dataDir_ + "alias/in.png").c_str()), 0);
    EXPECT_NE(TextureCache::getInstance().addImage("alias/in.png"), nullptr); // a link that stays inside
}

TEST_F(PictureTest, FoldersOfTheWritableDirectoryAreTheUsersAlone) {
    mode_t old = ::umask(0);
    ASSERT_TRUE(FileUtils::createDirectory(dataDir_ + "a/b/c"));
    ::umask(old);
    for (const char* d : {"a", "a/b", "a/b/c"}) {
        struct stat st{};
        ASSERT_EQ(::stat((dataDir_ + d).c_str(), &st), 0) << d;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << d;
    }
}
