// Large textures drawn through the SDL backend: kept in tiles made only
// where pictures lie, and a picture that crosses a tile edge looks exactly
// as the same picture in a small texture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/DrawNode.h"
#include "engine/render/GLProgram.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "support/SoftwareFixture.h"

using namespace engine;

namespace {

constexpr int kOut = 640;
constexpr int kAtlas = Texture2D::MAX_SIDE; // room for pictures on both sides of a tile line
// What the renderer holds of a tile whose pictures reach n texels from its
// corner one way: that and the room it leaves to grow, in whole steps.
constexpr int roundUp(int n, int step) { return (n + step - 1) / step * step; }
constexpr int held(int n) { return roundUp(n + n / SdlRenderer::TILE_ROOM, SdlRenderer::TILE_STEP_MIN); }
// ... of the tile of texel (2100, 3000) when only a 32 x 32 picture there
// was written: from the tile's corner, at multiples of the tile step, as far
// as the picture reaches, (2132, 3032), and the room.
constexpr int kStripW = held(2132 - 2100 / SdlRenderer::TILE_STEP * SdlRenderer::TILE_STEP);
constexpr int kStripH = held(3032 - 3000 / SdlRenderer::TILE_STEP * SdlRenderer::TILE_STEP);

// A picture whose every texel differs from its neighbours, with some
// see-through texels; premultiplied when asked.
std::vector<uint8_t> pattern(int w, int h, bool premultiplied) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = px.data() + (size_t(y) * w + x) * 4;
            uint8_t a = (x + y) % 7 == 0 ? 0 : (x * 3 + y) % 5 == 0 ? 128 : 255;
            uint8_t c[3] = {uint8_t(x * 37 + y * 11), uint8_t(y * 53 + x * 5), uint8_t((x ^ y) * 29)};
            for (int i = 0; i < 3; ++i) p[i] = premultiplied ? uint8_t(c[i] * a / 255) : c[i];
            p[3] = a;
        }
    return px;
}

class TiledTextureTest : public testsupport::SoftwareFixture {
protected:
    void SetUp() override {
        SoftwareFixture::SetUp();
        StartSoftware(kOut, kOut, {20, 40, 60, 255});
    }
    // The whole output of one frame showing `sprite` over a backdrop.
    std::vector<Color4B> shot(Sprite* sprite) {
        auto backdrop = DrawNode::create();
        backdrop->drawSolidRect({0, 0}, {kOut / 2.0f, float(kOut)}, Color4B(200, 120, 40, 255));
        scene()->addChild(backdrop.get());
        scene()->addChild(sprite);
        frame();
        std::vector<Color4B> px;
        for (int y = 0; y < kOut; ++y)
            for (int x = 0; x < kOut; ++x) px.push_back(renderer_->getPixel(x, y));
        sprite->removeFromParent();
        backdrop->removeFromParent();
        return px;
    }
    static int differing(const std::vector<Color4B>& a, const std::vector<Color4B>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += a[i] == b[i] ? 0 : 1;
        return n;
    }
    // Pixels of `a` whose colour is at none of the nine places around them
    // in `b`, within a few steps.
    static int farFrom(const std::vector<Color4B>& a, const std::vector<Color4B>& b) {
        auto close = [](Color4B p, Color4B q) {
            return std::abs(p.r - q.r) <= 12 && std::abs(p.g - q.g) <= 12 && std::abs(p.b - q.b) <= 12;
        };
        int n = 0;
        for (int y = 0; y < kOut; ++y)
            for (int x = 0; x < kOut; ++x) {
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    for (int dx = -1; dx <= 1 && !found; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        found = nx >= 0 && ny >= 0 && nx < kOut && ny < kOut &&
                                close(a[size_t(y * kOut + x)], b[size_t(ny * kOut + nx)]);
                    }
                n += found ? 0 : 1;
            }
        return n;
    }
    static int drawnOver(const std::vector<Color4B>& a, const std::vector<Color4B>& backdropOnly) {
        return differing(a, backdropOnly);
    }

};

} // namespace

// Each pose draws a picture of a 4096 atlas that crosses a vertical and a
// horizontal line of the tile grid, and the same picture in a small
// texture. A small picture lies in the tile of its top-left texel, which
// reaches past the lines, and is drawn whole; a large one is cut.
TEST_F(TiledTextureTest, PictureAcrossTileEdgesLooksAsInASmallTexture) {
    const float line = float(SdlRenderer::TILE_STEP);
    const Rect smallAt{line - 24, line - 16, 64, 32};
    const Rect largeAt{line - 16, line - 24, float(SdlRenderer::TILE_OVERLAP + 40), float(SdlRenderer::TILE_OVERLAP)};
    // Upright poses whose cuts fall on whole pixels come out exactly.
    // Turned ones go through SDL's triangle rasterizer, which cuts the
    // corners of the uncut picture (off whole pixels by rounding) down to
    // whole pixels, while the pieces' corners lie on them: there texels may
    // land one pixel off.
    struct Pose {
        const char* name;
        bool large, premultiplied, linear, exact;
        std::function<void(Sprite*)> set;
    } poses[] = {
        {"plain", true, false, false, true, [](Sprite*) {}},
        {"premultiplied", true, true, false, true, [](Sprite*) {}},
        {"scaled up", true, false, false, true, [](Sprite* s) { s->setScale(2); }},
        {"scaled unevenly", true, true, false, true, [](Sprite* s) { s->setScale(1.5f, 0.5f); }},
        {"flipped", true, false, false, true, [](Sprite* s) { s->setFlippedX(true); s->setFlippedY(true); }},
        {"turned a quarter", true, true, false, false, [](Sprite* s) { s->setRotation(90); }},
        {"tinted", true, false, false, true, [](Sprite* s) { s->setColor({255, 128, 60}); s->setOpacity(150); }},
        {"additive", true, true, false, true,
         [](Sprite* s) { s->setBlendFunc(BlendFunc::ADDITIVE); s->setColor({90, 255, 200}); }},
        {"grey", true, false, false, true,
         [](Sprite* s) {
             s->setGLProgramState(
                 GLProgramState::create(GLProgramCache::getInstance().getGLProgram(GLProgram::SHADER_GRAYSCALE)).get());
         }},
        {"linear", true, false, true, true, [](Sprite*) {}},
        {"linear halved", true, false, true, true, [](Sprite* s) { s->setScale(0.5f); }},
        {"linear tinted", true, true, true, true, [](Sprite* s) { s->setColor({100, 255, 30}); }},
        {"linear flipped", true, false, true, true, [](Sprite* s) { s->setFlippedX(true); }},
        // Drawn whole, at any scale.
        {"small, scaled oddly", false, false, false, true, [](Sprite* s) { s->setScale(1.3f, 0.7f); }},
        {"small, turned at a slant", false, true, false, true, [](Sprite* s) { s->setRotation(30); s->setScale(1.7f); }},
        {"small, linear, scaled oddly", false, false, true, true, [](Sprite* s) { s->setScale(0.6f); }},
    };
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.name);
        const Rect at = pose.large ? largeAt : smallAt;
        const int w = int(at.size.width), h = int(at.size.height);
        const auto px = pattern(w, h, pose.premultiplied);
        auto atlas = Texture2D::create();
        ASSERT_TRUE(atlas->initWithData(nullptr, kAtlas, kAtlas));
        atlas->setPremultipliedAlpha(pose.premultiplied);
        ASSERT_TRUE(atlas->updateSubRect(int(at.origin.x), int(at.origin.y), w, h, px.data()));
        // In the small texture the picture lies off its corner too, as in
        // an atlas, so that SDL takes the same ways with both.
        auto small = Texture2D::create();
        ASSERT_TRUE(small->initWithData(nullptr, 512, 512));
        ASSERT_TRUE(small->updateSubRect(16, 8, w, h, px.data()));
        small->setPremultipliedAlpha(pose.premultiplied);
        for (Texture2D* t : {atlas.get(), small.get()})
            t->setSampling(pose.linear ? Texture2D::Sampling::Linear : Texture2D::Sampling::Nearest);

        auto place = [&](RefPtr<Sprite> s) {
            s->setPosition(kOut / 2.0f, kOut / 2.0f);
            s->setBlendFunc(pose.premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED);
            pose.set(s.get());
            return s;
        };
        auto want = shot(place(Sprite::createWithTexture(small.get(), {16, 8, float(w), float(h)})).get());
        auto got = shot(place(Sprite::createWithTexture(atlas.get(), at)).get());
        auto blank = shot(place(Sprite::createWithTexture(small.get(), {0, 0, 0, 0})).get());
        EXPECT_GT(drawnOver(want, blank), w * h / 8) << "the picture shows";
        if (pose.exact) EXPECT_EQ(differing(got, want), 0);
        else EXPECT_LE(farFrom(got, want), w * h / 50) << "pixels matching none beside them in the uncut picture";
        // The tiles it is drawn from, and the small texture.
        EXPECT_EQ(renderer_->getBackendMemory().textures, (pose.large ? 4u : 1u) + 1u);
    }
}

// An atlas costs the renderer only the tiles its pictures lie in, whatever
// renderer draws it; clearing it lets them go.
TEST_F(TiledTextureTest, AtlasKeepsTilesOnlyWherePicturesLie) {
    auto atlas = Texture2D::create();
    ASSERT_TRUE(atlas->initWithData(nullptr, kAtlas, kAtlas));
    atlas->setPremultipliedAlpha(true);
    const auto px = pattern(32, 32, true);
    ASSERT_TRUE(atlas->updateSubRect(2100, 3000, 32, 32, px.data()));
    auto picture = Sprite::createWithTexture(atlas.get(), {2100, 3000, 32, 32});
    picture->setPosition(40, 40);
    scene()->addChild(picture.get());
    // A sprite over a part nothing was written to shows nothing and costs nothing.
    auto empty = Sprite::createWithTexture(atlas.get(), {10, 10, 50, 50});
    empty->setPosition(120, 120);
    scene()->addChild(empty.get());
    frame();
    EXPECT_EQ(renderer_->getBackendMemory().textures, 1u);
    // Its tile holds its square only as far as the picture reaches.
    EXPECT_EQ(renderer_->getBackendMemory().bytes, size_t(kStripW) * kStripH * 4);
    EXPECT_EQ(renderer_->getPixel(120, kOut - 120), Color4B(20, 40, 60, 255));

    // A picture shown grey adds the grey copy of its tile only.
    picture->setGLProgramState(
        GLProgramState::create(GLProgramCache::getInstance().getGLProgram(GLProgram::SHADER_GRAYSCALE)).get());
    frame();
    EXPECT_EQ(renderer_->getBackendMemory().textures, 2u);

    // The next renderer knows from the texture where its pictures lie.
    director().setRenderer(nullptr);
    renderer_ = SoftwareRenderer::create(kOut, kOut);
    director().setRenderer(renderer_.get());
    picture->setGLProgramState(nullptr);
    frame();
    EXPECT_EQ(renderer_->getBackendMemory().textures, 1u);
    const Color4B shown = renderer_->getPixel(40 + 5, kOut - (40 + 3));
    EXPECT_NE(shown, Color4B(20, 40, 60, 255)) << "the picture is drawn";

    atlas->clear();
    frame();
    EXPECT_EQ(renderer_->getBackendMemory().textures, 0u);
    EXPECT_EQ(renderer_->getPixel(40, kOut - 40), Color4B(20, 40, 60, 255));

    // Written again after the clearing: its tile comes back with the new pixels.
    std::vector<uint8_t> blue(32 * 32 * 4);
    for (size_t i = 0; i < blue.size(); i += 4) { blue[i + 2] = 255; blue[i + 3] = 255; }
    ASSERT_TRUE(atlas->updateSubRect(2100, 3000, 32, 32, blue.data()));
    frame();
    EXPECT_EQ(renderer_->getBackendMemory().textures, 1u);
    EXPECT_EQ(renderer_->getPixel(40, kOut - 40), Color4B(0, 0, 255, 255));
}

// A tile made for a picture near its corner is made again, larger, for a
// picture that reaches further into its square: the far picture is drawn
// right, and a part of the square nothing was written to shows its zeros.
TEST_F(TiledTextureTest, ATileGrowsForPicturesReachingPastWhatItHolds) {
    auto atlas = Texture2D::create();
    ASSERT_TRUE(atlas->initWithData(nullptr, kAtlas, kAtlas));
    const auto near = pattern(32, 32, false), far = pattern(40, 40, false);
    ASSERT_TRUE(atlas->updateSubRect(2100, 3000, 32, 32, near.data()));
    auto first = Sprite::createWithTexture(atlas.get(), {2100, 3000, 32, 32});
    first->setPosition(40, 40);
    scene()->addChild(first.get());
    frame();
    ASSERT_EQ(renderer_->getBackendMemory().bytes, size_t(kStripW) * kStripH * 4);

    // Replacing what is under it: the unwritten part beyond the tile's strip.
    auto empty = Sprite::createWithTexture(atlas.get(), {2300, 2700, 40, 40});
    empty->setBlendFunc({BlendFactor::One, BlendFactor::Zero});
    empty->setPosition(200, 200);
    scene()->addChild(empty.get());
    frame();
    EXPECT_EQ(renderer_->getPixel(200, kOut - 200), Color4B(0, 0, 0, 0));
    EXPECT_NE(renderer_->getPixel(40 + 5, kOut - (40 + 3)), Color4B(20, 40, 60, 255)) << "the first still shows";
    empty->removeFromParent();

    // Written after the tile was made, in its square but past its strip.
    ASSERT_TRUE(atlas->updateSubRect(2450, 2600, 40, 40, far.data()));
    auto small = Texture2D::create();
    ASSERT_TRUE(small->initWithData(nullptr, 512, 512));
    ASSERT_TRUE(small->updateSubRect(16, 8, 40, 40, far.data()));
    auto place = [](RefPtr<Sprite> s) {
        s->setPosition(kOut / 2.0f, kOut / 2.0f);
        s->setScale(1.5f);
        return s;
    };
    auto want = shot(place(Sprite::createWithTexture(small.get(), {16, 8, 40, 40})).get());
    auto got = shot(place(Sprite::createWithTexture(atlas.get(), {2450, 2600, 40, 40})).get());
    EXPECT_EQ(differing(got, want), 0);
    EXPECT_EQ(renderer_->getBackendMemory().textures, 2u) << "the atlas's tile and the small texture";
}

// A 4096 atlas filled column by column, each picture drawn in the frame it
// goes in, as the play layer's atlases fill: its copy is as wide as its
// columns reach and the room to grow, is made again each time larger by
// that room, and the pictures show as written.
TEST_F(TiledTextureTest, AnAtlasFilledByColumnsHoldsAsFarAsItsColumnsReach) {
    constexpr int kSide = 4096, kW = 70, kH = 64, kGap = 2, kRows = kSide / (kH + kGap);
    const auto px = pattern(kW, kH, false);
    auto atlas = Texture2D::create();
    ASSERT_TRUE(atlas->initWithData(nullptr, kSide, kSide));
    auto sprite = Sprite::createWithTexture(atlas.get(), {0, 0, kW, kH});
    sprite->setPosition(kOut / 2.0f, kOut / 2.0f);
    scene()->addChild(sprite.get());
    size_t makes = 0, lastBytes = 0;
    auto put = [&](int x, int y) {
        ASSERT_TRUE(atlas->updateSubRect(x, y, kW, kH, px.data()));
        sprite->setTextureRect({float(x), float(y), float(kW), float(kH)});
        frame();
        const size_t bytes = renderer_->getBackendMemory().bytes;
        makes += bytes != lastBytes;
        lastBytes = bytes;
    };
    for (int row = 0; row < kRows; ++row) put(0, row * (kH + kGap));
    const int columnH = (kRows - 1) * (kH + kGap) + kH;
    EXPECT_EQ(renderer_->getBackendMemory().textures, 1u);
    EXPECT_EQ(lastBytes, size_t(held(kW)) * std::min(held(columnH), kSide) * 4) << "as wide as the column";
    size_t growths = 1;
    for (double h = kH; h < kSide; h *= 1 + 1.0 / SdlRenderer::TILE_ROOM) ++growths;
    EXPECT_LE(makes, growths) << "made again only when it grows by its room";
    // A second column: the copy widens to it, not to a whole block.
    for (int row = 0; row < 3; ++row) put(kW + kGap, row * (kH + kGap));
    EXPECT_EQ(lastBytes, size_t(held(2 * kW + kGap)) * kSide * 4);
    sprite->removeFromParent();
    auto small = Texture2D::create();
    ASSERT_TRUE(small->initWithData(nullptr, 512, 512));
    ASSERT_TRUE(small->updateSubRect(16, 8, kW, kH, px.data()));
    auto centred = [](RefPtr<Sprite> s) {
        s->setPosition(kOut / 2.0f, kOut / 2.0f);
        return s;
    };
    const auto want = shot(centred(Sprite::createWithTexture(small.get(), {16, 8, float(kW), float(kH)})).get());
    for (const Rect& at : {Rect(0, 0, kW, kH), Rect(0, float(30 * (kH + kGap)), kW, kH),
                           Rect(0, float((kRows - 1) * (kH + kGap)), kW, kH), Rect(kW + kGap, float(2 * (kH + kGap)), kW, kH)}) {
        SCOPED_TRACE(at.origin.y);
        EXPECT_EQ(differing(shot(centred(Sprite::createWithTexture(atlas.get(), at)).get()), want), 0);
    }
}

// A blend that replaces what is under it shows the zeros of a part nothing
// was written to, as a small texture of zeros does.
TEST_F(TiledTextureTest, ReplacingBlendShowsUnwrittenParts) {
    auto atlas = Texture2D::create();
    ASSERT_TRUE(atlas->initWithData(nullptr, kAtlas, kAtlas));
    auto empty = Sprite::createWithTexture(atlas.get(), {3000, 3000, 40, 40});
    empty->setBlendFunc({BlendFactor::One, BlendFactor::Zero});
    empty->setPosition(80, 80);
    scene()->addChild(empty.get());
    frame();
    EXPECT_EQ(renderer_->getPixel(80, kOut - 80), Color4B(0, 0, 0, 0));
    EXPECT_EQ(renderer_->getBackendMemory().textures, 1u);
}

// A picture from a file that has not been drawn for a while lets the
// renderer's copy go, and looks the same when it is drawn again; a picture
// made in memory keeps its copy.
TEST_F(TiledTextureTest, PicturesFromFilesLetTheirCopiesGoWhileNotDrawn) {
    const auto px = pattern(64, 32, false);
    auto made = Texture2D::create();
    ASSERT_TRUE(made->initWithData(px.data(), 64, 32));
    auto maker = Sprite::createWithTexture(made.get());
    maker->setPosition(32, float(kOut - 16));
    scene()->addChild(maker.get());
    frame();
    const std::string file = dataDir_ + "picture.png";
    ASSERT_TRUE(renderer_->savePNG(file));
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto picture = Texture2D::create();
    ASSERT_TRUE(picture->initWithEncoded(bytes));
    maker->removeFromParent();

    auto shown = Sprite::createWithTexture(picture.get(), {0, 0, 64, 32});
    shown->setPosition(kOut / 2.0f, kOut / 2.0f);
    scene()->addChild(shown.get());
    auto first = shot(maker.get());
    EXPECT_EQ(renderer_->getBackendMemory().textures, 2u);

    shown->removeFromParent();
    scene()->addChild(maker.get());
    for (uint64_t i = 0; i < SdlRenderer::IDLE_FRAMES + SdlRenderer::IDLE_CHECK_FRAMES; ++i) frame();
    EXPECT_EQ(renderer_->getBackendMemory().textures, 1u) << "only the picture made in memory";
    maker->removeFromParent();

    scene()->addChild(shown.get());
    auto again = shot(maker.get());
    EXPECT_EQ(differing(again, first), 0);
    EXPECT_EQ(renderer_->getBackendMemory().textures, 2u);

    // Let go at once (a layer that has left): the picture's copy goes, the
    // one made in memory has nothing to be made again from and stays.
    picture->releaseCopies();
    made->releaseCopies();
    EXPECT_EQ(renderer_->getBackendMemory().textures, 1u);
    EXPECT_TRUE(made->isValid());
    auto redrawn = shot(maker.get());
    EXPECT_EQ(differing(redrawn, first), 0);
    EXPECT_EQ(renderer_->getBackendMemory().textures, 2u);

    // A new renderer has neither copy: the picture is decoded from its file
    // again (its pixels went once the first renderer had them), the one made
    // in memory goes up from its own pixels.
    EXPECT_FALSE(picture->canReleasePixels()) << "no pixels held beside the renderer's copy";
    director().setRenderer(nullptr);
    renderer_ = SoftwareRenderer::create(kOut, kOut);
    director().setRenderer(renderer_.get());
    auto renewed = shot(maker.get());
    EXPECT_EQ(differing(renewed, first), 0);
}

// Tiles are as large as the driver makes textures, overlap included, within
// the grid's largest and smallest steps.
TEST(TileStep, FollowsTheLargestTextureTheDriverMakes) {
    const struct {
        int maxSide, step;
    } cases[] = {
        {0, SdlRenderer::TILE_STEP},     // no limit said (SDL's software renderer)
        {16384, SdlRenderer::TILE_STEP}, {4096, SdlRenderer::TILE_STEP},
        {2048, 2048 - SdlRenderer::TILE_OVERLAP},
        {1024, SdlRenderer::MIN_TILE_STEP}, {256, SdlRenderer::MIN_TILE_STEP},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SdlRenderer::tileStepFor(c.maxSide), c.step) << c.maxSide;
        if (c.maxSide >= SdlRenderer::MIN_TILE_STEP + SdlRenderer::TILE_OVERLAP) {
            EXPECT_LE(SdlRenderer::tileStepFor(c.maxSide) + SdlRenderer::TILE_OVERLAP, c.maxSide);
        }
    }
}
