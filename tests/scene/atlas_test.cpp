// The play scene's texture atlases as the drawing routines use them.
#include <gtest/gtest.h>

#include "support/DecodedFrame.h"
#include "scene/DynamicTexture.h"
#include "support/EngineFixture.h"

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
    EXPECT_EQ(rects[5], engine::Rect(102, 1000, 100, 1000));
    // The fit test is strict: an image exactly as tall as the space left
    // starts a new column.
    DynamicTexture exact;
    Frame first(10, 2000), exactFit(10, 2094), lessOne(10, 2093);
    ASSERT_NE(exact.FindOrCreateAtlas(&first.slot, 2, 0), nullptr); // the column goes on at 2002
    EXPECT_EQ(exact.FindOrCreateAtlas(&exactFit.slot, 2, 0)->getTextureRect(), engine::Rect(12, 0, 10, 2094));
    DynamicTexture under;
    ASSERT_NE(under.FindOrCreateAtlas(&first.slot, 2, 0), nullptr);
    EXPECT_EQ(under.FindOrCreateAtlas(&lessOne.slot, 2, 0)->getTextureRect(), engine::Rect(0, 2002, 10, 2093));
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
    EXPECT_EQ(dt.FindCreateLooks(&f.slot, 2)->getTextureRect(), engine::Rect(2000, 0, 2000, 2000));
    EXPECT_EQ(dt.FindCreateLooks(&f.slot, 3)->getTextureRect(), engine::Rect(0, 2000, 2000, 2000));
    EXPECT_EQ(dt.FindCreateLooks(&f.slot, 4)->getTextureRect(), engine::Rect(2000, 2000, 2000, 2000));
    // When nothing more fits the texture is emptied; that call misses, the next starts again.
    unsigned key = 5;
    while (dt.FindCreateLooks(&f.slot, key) != nullptr && key < 20) ++key;
    ASSERT_LT(key, 20u);
    EXPECT_EQ(dt.FindCreateLooks(&f.slot, key)->getTextureRect(), engine::Rect(0, 0, 2000, 2000));
    EXPECT_EQ(dt.FindCreateLooks(&f.slot, 1)->getTextureRect(), engine::Rect(2000, 0, 2000, 2000)); // made again
}
