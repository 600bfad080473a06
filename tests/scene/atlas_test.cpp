// The play scene's texture atlases as the drawing routines use them.
#include <gtest/gtest.h>

#include "core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "scene/GameScene.h"
#include "support/DecodedFrame.h"
#include "scene/DynamicTexture.h"
#include "support/EngineFixture.h"
#include "support/HeadlessPlay.h"

namespace {

using Frame = testsupport::DecodedFrame;

using Atlases = testsupport::EngineFixture;

} // namespace

TEST_F(Atlases, AtlasesFillInColumnsWithTwoPixelGaps) {
    DynamicTexture dt;
    std::vector<std::unique_ptr<Frame>> frames;
    std::vector<engine::Rect> rects;
    for (int i = 0; i < 6; ++i) {
        frames.push_back(std::make_unique<Frame>(100, 1000));
        engine::Sprite* s = dt.FindOrCreateAtlas(&frames.back()->slot, 1, 0);
        ASSERT_NE(s, nullptr);
        rects.push_back(s->getTextureRect());
    }
    EXPECT_EQ(rects[0], engine::Rect(0, 0, 100, 1000));
    EXPECT_EQ(rects[1], engine::Rect(0, 1002, 100, 1000));
    EXPECT_EQ(rects[3], engine::Rect(0, 3006, 100, 1000));
    // 4096 - 4008 leaves too little: a new column, no gap under its first image.
    EXPECT_EQ(rects[4], engine::Rect(102, 0, 100, 1000));
    // The first image of a column keeps the gap below it too.
    EXPECT_EQ(rects[5], engine::Rect(102, 1002, 100, 1000));
    // An image exactly as tall as the space left still goes into the column;
    // one pixel taller starts a new one.
    DynamicTexture exact;
    Frame first(10, 2000), exactFit(10, 2094), oneMore(10, 2095);
    ASSERT_NE(exact.FindOrCreateAtlas(&first.slot, 2, 0), nullptr); // the column goes on at 2002
    EXPECT_EQ(exact.FindOrCreateAtlas(&exactFit.slot, 2, 0)->getTextureRect(), engine::Rect(0, 2002, 10, 2094));
    DynamicTexture over;
    ASSERT_NE(over.FindOrCreateAtlas(&first.slot, 2, 0), nullptr);
    EXPECT_EQ(over.FindOrCreateAtlas(&oneMore.slot, 2, 0)->getTextureRect(), engine::Rect(12, 0, 10, 2095));
}

// Placements of a packer, as (w, h) in and (x, y) or "full" out.
TEST(AtlasPacker, LinesAreAsThickAsTheirLargestPictureAndNeverPassTheEdge) {
    struct Step {
        int w, h;
        int x, y; // -1: does not fit
    };
    struct Case {
        const char* name;
        bool columns;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a wide picture widens its column: the next column starts past it",
         true,
         {{10, 3000, 0, 0}, {300, 1000, 0, 3002}, {50, 100, 302, 0}}},
        {"a picture with room below it in the column but reaching past the right edge does not go in",
         true,
         {{3000, 4000, 0, 0}, {50, 4000, 3002, 0}, {1200, 10, -1, -1}}},
        {"a tall picture heightens its row: the next row starts below it",
         false,
         {{3000, 10, 0, 0}, {1000, 300, 3002, 0}, {100, 50, 0, 302}}},
        {"rows fill to the bottom edge exactly",
         false,
         {{4096, 2047, 0, 0}, {4096, 2047, 0, 2049}, {1, 1, -1, -1}}},
        {"a picture larger than the texture never fits",
         false,
         {{4097, 1, -1, -1}, {1, 4097, -1, -1}, {0, 5, -1, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DynamicTexture::Packer packer(c.columns, DynamicTexture::kGap);
        for (const Step& s : c.steps) {
            int x = -1, y = -1;
            bool placed = packer.Place(s.w, s.h, x, y);
            EXPECT_EQ(placed, s.x >= 0) << s.w << "x" << s.h;
            if (placed) {
                EXPECT_EQ(x, s.x) << s.w << "x" << s.h;
                EXPECT_EQ(y, s.y) << s.w << "x" << s.h;
                EXPECT_LE(x + s.w, DynamicTexture::kTextureSide);
                EXPECT_LE(y + s.h, DynamicTexture::kTextureSide);
            }
        }
    }
}

TEST_F(Atlases, AFullAtlasGivesNothingUntilTheNextFrameStart) {
    DynamicTexture dt;
    std::vector<std::unique_ptr<Frame>> frames;
    int placed = 0;
    for (int i = 0; i < 200 && !dt.IsAtlasFull(3); ++i) {
        frames.push_back(std::make_unique<Frame>(1000, 1000));
        if (dt.FindOrCreateAtlas(&frames.back()->slot, 3, 0)) ++placed;
    }
    EXPECT_TRUE(dt.IsAtlasFull(3));
    EXPECT_EQ(placed, 16); // four columns of four
    Frame late(4, 4);
    EXPECT_EQ(dt.FindOrCreateAtlas(&late.slot, 3, 0), nullptr);
    // Pictures already in the atlas are still handed out.
    EXPECT_NE(dt.FindOrCreateAtlas(&frames[0]->slot, 3, 0), nullptr);
    engine::Texture2D* before = dt.GetAtlasTexture(3);
    dt.Begin();
    EXPECT_FALSE(dt.IsAtlasFull(3));
    EXPECT_NE(dt.GetAtlasTexture(3), before);
    engine::Sprite* s = dt.FindOrCreateAtlas(&late.slot, 3, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTextureRect(), engine::Rect(0, 0, 4, 4));
    // A picture the emptied atlas held goes in again, after the new one.
    engine::Sprite* again = dt.FindOrCreateAtlas(&frames[0]->slot, 3, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getTextureRect(), engine::Rect(0, 6, 1000, 1000));
    EXPECT_EQ(again->getTexture(), dt.GetAtlasTexture(3));
}

TEST_F(Atlases, OwnTexturesAreKeyedAndRoundedDownToEvenSizes) {
    DynamicTexture dt;
    Frame f(301, 99, 4242);
    engine::Sprite* a = dt.FindOrCreateAtlas(&f.slot, -1, 4242);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getTextureRect(), engine::Rect(0, 0, 300, 98));
    engine::Texture2D* tex = a->getTexture();
    engine::Sprite* b = dt.FindOrCreateAtlas(&f.slot, -1, 4242); // same key: same texture, next pool sprite
    EXPECT_NE(a, b);
    EXPECT_EQ(b->getTexture(), tex);
    dt.Begin();
    EXPECT_EQ(dt.FindOrCreateAtlas(&f.slot, -1, 4242), a);
    EXPECT_EQ(dt.PoolSize(-1), 2u);
}

TEST_F(Atlases, OwnTexturesNotDrawnForAWhileAreLetGoAndMadeAgainWhenDrawn) {
    DynamicTexture dt;
    Frame once(301, 99, 4242), often(400, 300, 4343);
    dt.Begin();
    engine::Sprite* a = dt.FindOrCreateAtlas(&once.slot, -1, 4242);
    engine::Sprite* b = dt.FindOrCreateAtlas(&often.slot, -1, 4343);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    dt.End();
    EXPECT_EQ(dt.OwnTextureCount(), 2u);
    EXPECT_EQ(dt.OwnTextureBytes(), size_t(301 * 99 + 400 * 300) * 4);
    // Frames that draw only the other picture: the pool sprite not handed out
    // lets its texture go at once, the texture itself goes once it has idled.
    for (unsigned f = 0; f <= DynamicTexture::kOwnIdleFrames + DynamicTexture::kOwnIdleCheckFrames; ++f) {
        dt.Begin();
        ASSERT_EQ(dt.FindOrCreateAtlas(&often.slot, -1, 4343), a);
        dt.End();
        EXPECT_EQ(b->getTexture(), nullptr);
    }
    EXPECT_EQ(dt.OwnTextureCount(), 1u);
    EXPECT_EQ(dt.OwnTextureBytes(), size_t(400 * 300) * 4);
    // Drawn again, it is copied again.
    dt.Begin();
    dt.FindOrCreateAtlas(&often.slot, -1, 4343);
    engine::Sprite* again = dt.FindOrCreateAtlas(&once.slot, -1, 4242);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->getTexture(), nullptr);
    EXPECT_EQ(again->getTextureRect(), engine::Rect(0, 0, 300, 98));
    EXPECT_EQ(again->getTexture()->getPixel(5, 5), engine::Color4B(200, 0, 0, 255));
    EXPECT_EQ(dt.OwnTextureCount(), 2u);
}

TEST_F(Atlases, WhatCannotBePlaced) {
    DynamicTexture dt;
    Frame f(8, 8);
    EXPECT_EQ(dt.FindOrCreateAtlas(nullptr, 1, 0), nullptr);
    EXPECT_EQ(dt.FindOrCreateAtlas(&f.slot, 5, 0), nullptr);
    EXPECT_EQ(dt.FindOrCreateAtlas(&f.slot, -2, 0), nullptr);
    f.slot.Loaded = false;
    EXPECT_EQ(dt.FindOrCreateAtlas(&f.slot, 1, 0), nullptr);
    f.slot.Loaded = true;
    f.slot.Image.reset();
    EXPECT_EQ(dt.FindOrCreateAtlas(&f.slot, 1, 0), nullptr);
}

TEST_F(Atlases, PremultipliedAtlasesStorePremultipliedPixels) {
    DynamicTexture dt;
    Frame half(4, 4, 1, 128);
    ASSERT_NE(dt.FindOrCreateAtlas(&half.slot, 0, 0), nullptr);
    ASSERT_NE(dt.FindOrCreateAtlas(&half.slot, 1, 0), nullptr);
    EXPECT_EQ(dt.GetAtlasTexture(0)->getPixel(1, 1), engine::Color4B(100, 0, 0, 128));
    EXPECT_EQ(dt.GetAtlasTexture(1)->getPixel(1, 1), engine::Color4B(200, 0, 0, 128));
    // Atlases are made when first used.
    EXPECT_EQ(dt.GetAtlasTexture(4), nullptr);
    EXPECT_EQ(dt.GetAtlasTexture(3), nullptr);
    ASSERT_NE(dt.FindOrCreateAtlas(&half.slot, 4, 0), nullptr);
    ASSERT_NE(dt.FindOrCreateAtlas(&half.slot, 3, 0), nullptr);
    EXPECT_TRUE(dt.GetAtlasTexture(4)->hasPremultipliedAlpha());
    EXPECT_FALSE(dt.GetAtlasTexture(3)->hasPremultipliedAlpha());
}

TEST_F(Atlases, LooksAreKeptByKeyAndRestartWhenTheTextureIsFull) {
    DynamicTexture dt;
    Frame f(2000, 2000);
    EXPECT_EQ(dt.FindCreateLooks(&f.slot, 0), nullptr);
    engine::Sprite* a = dt.FindCreateLooks(&f.slot, 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getTextureRect(), engine::Rect(0, 0, 2000, 2000));
    EXPECT_EQ(dt.FindCreateLooks(nullptr, 1), a);
    EXPECT_EQ(dt.FindCreateLooks(&f.slot, 2)->getTextureRect(), engine::Rect(2002, 0, 2000, 2000));
    EXPECT_EQ(dt.FindCreateLooks(&f.slot, 3)->getTextureRect(), engine::Rect(0, 2002, 2000, 2000));
    EXPECT_EQ(dt.FindCreateLooks(&f.slot, 4)->getTextureRect(), engine::Rect(2002, 2002, 2000, 2000));
    // When nothing more fits the texture is emptied; that call misses, the next starts again.
    unsigned key = 5;
    while (dt.FindCreateLooks(&f.slot, key) != nullptr && key < 20) ++key;
    ASSERT_LT(key, 20u);
    EXPECT_EQ(dt.FindCreateLooks(&f.slot, key)->getTextureRect(), engine::Rect(0, 0, 2000, 2000));
    EXPECT_EQ(dt.FindCreateLooks(&f.slot, 1)->getTextureRect(), engine::Rect(2002, 0, 2000, 2000)); // made again
}

namespace {

engine::RefPtr<engine::Image> Picture(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 255);
    auto img = engine::Image::create();
    img->initWithRawData(px.data(), w, h);
    return img;
}

} // namespace

TEST_F(Atlases, TilesArePackedByKeyAndPlacedFromThePool) {
    auto content = engine::Layer::create();
    DynamicTexture dt(content.get());
    ASSERT_EQ(content->getChildrenCount(), 1u);
    engine::Layer* tiles = dt.GetTileLayer();
    EXPECT_EQ(content->getChildren()[0].get(), tiles);
    ASSERT_EQ(tiles->getChildrenCount(), size_t(DynamicTexture::kTilePoolStart));
    for (auto& c : tiles->getChildren()) EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(dt.GetStringLayer()->getName(), "m_pStringTiles");

    auto ground = Picture(96, 64), small = Picture(48, 32);
    EXPECT_EQ(dt.GetTileTexture(0), nullptr);
    EXPECT_TRUE(dt.addGrounTiles(100000, 0, ground.get()));
    EXPECT_TRUE(dt.addGrounTiles(100000, 0, ground.get())); // already there: not packed twice
    EXPECT_TRUE(dt.addGrounTiles(100001, 0, ground.get()));
    EXPECT_TRUE(dt.addGrounTiles(300000, 1, small.get()));
    EXPECT_FALSE(dt.addGrounTiles(1, 0, nullptr));
    EXPECT_FALSE(dt.addGrounTiles(1, 2, ground.get()));

    engine::Sprite* a = dt.GetTiles(100000, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getParent(), tiles);
    EXPECT_EQ(a->getTexture(), dt.GetTileTexture(0));
    EXPECT_EQ(a->getTextureRect(), engine::Rect(0, 0, 96, 64));
    EXPECT_EQ(a->getTag(), 100000);
    engine::Sprite* b = dt.GetTiles(100001, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->getTextureRect(), engine::Rect(98, 0, 96, 64));
    EXPECT_EQ(dt.GetTiles(300000, 1)->getTexture(), dt.GetTileTexture(1));
    EXPECT_EQ(dt.GetTiles(300000, 0), nullptr); // each texture has its own keys
    EXPECT_EQ(dt.GetTiles(5, 0), nullptr);
    EXPECT_EQ(dt.gettiles(1), nullptr);

    // A rebuild hands the pool out again from the first sprite, hidden.
    a->setVisible(true);
    a->setLocalZOrder(3);
    dt.Tiles();
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(a->getLocalZOrder(), 0);
    EXPECT_EQ(dt.GetTiles(100001, 0), a);
    EXPECT_EQ(a->getTextureRect(), engine::Rect(98, 0, 96, 64));

    // More tiles than the pool holds grow it by one sprite each.
    for (int i = 1; i < DynamicTexture::kTilePoolStart + 2; ++i) ASSERT_NE(dt.gettiles(0), nullptr);
    EXPECT_EQ(dt.TilePoolSize(), size_t(DynamicTexture::kTilePoolStart) + 2);
    EXPECT_EQ(tiles->getChildrenCount(), dt.TilePoolSize());
}

TEST_F(Atlases, AFullTileTextureIsEmptiedByTheNextRebuildWhichIsThenForced) {
    GameScene* game = testsupport::ScenesForPlay();
    ASSERT_NE(game, nullptr);
    DynamicTexture dt;
    auto big = Picture(2000, 2000);
    for (int key = 1; key <= 4; ++key) ASSERT_TRUE(dt.addGrounTiles(key, 1, big.get())) << key;
    EXPECT_FALSE(dt.addGrounTiles(5, 1, big.get()));
    EXPECT_TRUE(dt.IsTileTextureFull(1));
    EXPECT_TRUE(dt.addGrounTiles(4, 1, big.get())); // what is in stays usable
    engine::Sprite* shown = dt.GetTiles(4, 1);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getTextureRect(), engine::Rect(2002, 2002, 2000, 2000));

    game->TileCacheX = 12;
    game->TileCacheY = 7;
    dt.Tiles();
    EXPECT_FALSE(dt.IsTileTextureFull(1));
    EXPECT_EQ(game->TileCacheX, 0);
    EXPECT_EQ(game->TileCacheY, 0);
    EXPECT_EQ(dt.GetTiles(4, 1), nullptr);
    ASSERT_TRUE(dt.addGrounTiles(5, 1, big.get()));
    // The first pool sprite showed key 4 at another place: it takes the new rectangle.
    engine::Sprite* again = dt.GetTiles(5, 1);
    EXPECT_EQ(again, shown);
    EXPECT_EQ(again->getTextureRect(), engine::Rect(0, 0, 2000, 2000));
    EXPECT_EQ(dt.GetTileTexture(1)->getPixel(2500, 2500), engine::Color4B(0, 0, 0, 0));
}

TEST_F(Atlases, AFrameDrawsThePoolSpritesItPlacesInItsOrderAndTakesTheOthersOff) {
    DynamicTexture dt, other;
    auto layer = engine::Layer::create();
    Frame f(8, 8, 7), g(6, 6, 8);
    auto own = engine::Sprite::create();
    layer->addChild(own.get());
    DynamicTexture::PoolSprite* a = dt.FindOrCreateAtlas(&f.slot, 1, 7);
    DynamicTexture::PoolSprite* b = dt.FindOrCreateAtlas(&g.slot, -1, 8);
    DynamicTexture::PoolSprite* c = other.FindOrCreateAtlas(&f.slot, 1, 7);
    dt.Place(layer.get(), a);
    dt.Place(layer.get(), b);
    other.Place(layer.get(), c);
    dt.Place(layer.get(), a); // placed once a frame: stays where it was put
    a->setOpacity(10);
    a->setLocalZOrder(300);
    a->setTag(5);
    auto order = [&] {
        std::vector<engine::Node*> out;
        for (auto& n : layer->getChildren()) out.push_back(n.get());
        return out;
    };
    EXPECT_EQ(order(), (std::vector<engine::Node*>{own.get(), b, c, a}));

    // The next frame places b, then a: they are drawn in that order, over
    // what they did not draw.
    dt.Begin();
    EXPECT_EQ(layer->getChildByTag(5), nullptr) << "only what this frame placed is found by its tag";
    {
        // Until placed again, what the last frame drew is not seen.
        engine::NullRenderer r;
        r.beginFrame({});
        layer->visit(r, engine::Affine::identity());
        r.endFrame();
        EXPECT_EQ(r.find(a), nullptr);
        EXPECT_EQ(r.find(b), nullptr);
        EXPECT_NE(r.find(c), nullptr);
    }
    EXPECT_EQ(dt.FindOrCreateAtlas(&f.slot, 1, 7), a);
    EXPECT_EQ(a->getOpacity(), 255) << "handed out again with its looks put back";
    EXPECT_EQ(a->getLocalZOrder(), 0);
    EXPECT_EQ(dt.FindOrCreateAtlas(&g.slot, -1, 8), b);
    dt.Place(layer.get(), b);
    dt.Place(layer.get(), a);
    dt.End();
    EXPECT_EQ(order(), (std::vector<engine::Node*>{own.get(), c, b, a}));
    EXPECT_EQ(layer->getChildByTag(5), a);

    // Its tag is set aside again at the next frame start, after a frame
    // that ended.
    dt.Begin();
    EXPECT_EQ(layer->getChildByTag(5), nullptr);
    dt.FindOrCreateAtlas(&g.slot, -1, 8);
    dt.FindOrCreateAtlas(&f.slot, 1, 7);
    dt.Place(layer.get(), b);
    dt.Place(layer.get(), a);
    dt.End();
    EXPECT_EQ(layer->getChildByTag(5), a);

    // A frame that draws only b takes a off; another manager's sprite and
    // the layer's own child stay.
    dt.Begin();
    dt.FindOrCreateAtlas(&g.slot, -1, 8);
    dt.Place(layer.get(), b);
    dt.FindOrCreateAtlas(&f.slot, 1, 7); // handed out, never placed
    dt.End();
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(a->getTag(), 5);
    EXPECT_EQ(order(), (std::vector<engine::Node*>{own.get(), c, b}));

    // Placed into another layer, a sprite leaves the one it stood on.
    auto second = engine::Layer::create();
    dt.Begin();
    dt.FindOrCreateAtlas(&g.slot, -1, 8);
    dt.Place(second.get(), b);
    dt.End();
    EXPECT_EQ(b->getParent(), second.get());
    EXPECT_EQ(order(), (std::vector<engine::Node*>{own.get(), c}));
}
