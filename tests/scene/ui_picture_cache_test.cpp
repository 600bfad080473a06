// The windows' picture cache: pictures packed once into one shared texture.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/FileUtils.h"
#include "scene/UiPictureCache.h"
#include "support/EngineFixture.h"
#include "support/Pictures.h"
#include "support/ResourcePaths.h"

namespace {

engine::RefPtr<engine::Image> Picture(int w, int h, uint8_t red = 200) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 0);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = red;
        px[i + 3] = 255;
    }
    auto img = engine::Image::create();
    img->initWithRawData(px.data(), w, h);
    return img;
}

class UiPictures : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        testsupport::useClientSearchPaths(dataDir_);
    }
    // Writes a w x h PNG into the writable directory's "res" folder.
    void WritePicture(const std::string& name, int w, int h) {
        std::filesystem::path path(dataDir_ + "res/" + name);
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(testsupport::writePng(path.string(), w, h, engine::Color4B(10, 20, 30, 255)));
    }
    bool IsDefault(const engine::Sprite* s) {
        return s && s->getTexture() && s->getTexture() != cache_.Texture() &&
               s->getTexture()->getPath().find(UiPictureCache::kDefaultPicture) != std::string::npos;
    }
    UiPictureCache cache_;
};

} // namespace

TEST_F(UiPictures, AFileIsReadAndPackedOnceAndSharedByEveryRequest) {
    WritePicture("items/a.png", 30, 20);
    auto first = cache_.GetSprite("items/a.png", 0, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(cache_.Texture(), nullptr);
    EXPECT_EQ(first->getTexture(), cache_.Texture());
    EXPECT_EQ(first->getTextureRect(), engine::Rect(0, 0, 30, 20));
    // The file is not read again: gone, it still shows.
    std::filesystem::remove(dataDir_ + "res/items/a.png");
    auto second = cache_.GetSprite("items/a.png", 0, nullptr);
    EXPECT_NE(second.get(), first.get());
    EXPECT_EQ(second->getTextureRect(), first->getTextureRect());
    const engine::Rect* r = cache_.GetRect("items/a.png", 0, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r, cache_.GetRect("items/a.png", 0, nullptr)); // one stored rectangle
    // A name is found below "res/" or as given on the search path.
    WritePicture("b.png", 4, 4);
    EXPECT_NE(cache_.GetRect("res/b.png", 0, nullptr), nullptr);
}

TEST_F(UiPictures, WhatCannotBeHadGivesTheDefaultPictureAndIsAskedForAgainLater) {
    EXPECT_EQ(cache_.GetRect("later.png", 0, nullptr), nullptr);
    EXPECT_TRUE(IsDefault(cache_.GetSprite("later.png", 0, nullptr).get()));
    WritePicture("later.png", 5, 6);
    const engine::Rect* r = cache_.GetRect("later.png", 0, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(*r, engine::Rect(0, 0, 5, 6));

    ASSERT_TRUE(testsupport::writeFileUnder(dataDir_, "res/broken.png", "not a picture"));
    EXPECT_EQ(cache_.GetRect("broken.png", 0, nullptr), nullptr);
    EXPECT_TRUE(IsDefault(cache_.GetSprite("broken.png", 0, nullptr).get()));

    // A library frame not decoded yet, then decoded.
    EXPECT_EQ(cache_.GetRect("", 4200017, nullptr), nullptr);
    EXPECT_TRUE(IsDefault(cache_.GetSprite("", 4200017, nullptr).get()));
    auto frame = Picture(7, 8);
    EXPECT_EQ(cache_.GetSprite("", 4200017, frame.get())->getTextureRect(), engine::Rect(0, 6, 7, 8));
    EXPECT_EQ(cache_.GetRect("", 4200017, nullptr), cache_.GetRect("", 4200017, frame.get()));

    // Names from server texts never leave the search path.
    for (const char* bad : {"../secret.png", "/etc/passwd", "a/../../b.png"})
        EXPECT_EQ(cache_.GetRect(bad, 0, nullptr), nullptr) << bad;
}

TEST_F(UiPictures, NamesAndKeysNeverShareAnEntry) {
    // "Aa" and "BB" have the same 31-hash.
    WritePicture("Aa", 3, 3);
    WritePicture("BB", 4, 4);
    const engine::Rect* a = cache_.GetRect("Aa", 0, nullptr);
    const engine::Rect* b = cache_.GetRect("BB", 0, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(*a, *b);
    EXPECT_EQ(b->size, engine::Size(4, 4));
    // A key equal to a name's hash is its own picture.
    auto frame = Picture(9, 9);
    const engine::Rect* k = cache_.GetRect("", 2112u * 1000000u, frame.get());
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->size, engine::Size(9, 9));
    EXPECT_EQ(cache_.PictureCount(), 3u);
}

TEST_F(UiPictures, PicturesFillColumnsWithoutGapsAndStopWhenNothingFits) {
    auto tall = Picture(10, 4000), rest = Picture(10, 96), one = Picture(10, 1), wide = Picture(4096, 10);
    EXPECT_EQ(*cache_.GetRect("", 1, tall.get()), engine::Rect(0, 0, 10, 4000));
    EXPECT_EQ(*cache_.GetRect("", 2, rest.get()), engine::Rect(0, 4000, 10, 96)); // exactly the room left
    EXPECT_EQ(*cache_.GetRect("", 3, one.get()), engine::Rect(10, 0, 10, 1));    // a new column
    // Wider than the room to the right: no room, nothing stored, the default picture.
    EXPECT_EQ(cache_.GetRect("", 4, wide.get()), nullptr);
    EXPECT_TRUE(IsDefault(cache_.GetSprite("", 4, wide.get()).get()));
    EXPECT_EQ(cache_.PictureCount(), 3u);
    // The pixels are where the rectangle says.
    EXPECT_EQ(cache_.Texture()->getPixel(12, 0), engine::Color4B(200, 0, 0, 255));
    EXPECT_EQ(cache_.Texture()->getPixel(12, 1), engine::Color4B(0, 0, 0, 0));
}
