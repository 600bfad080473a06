// The game's library globals, the numbered families and the lookups.
#include <gtest/gtest.h>

#include "ImagesFixture.h"
#include "images/ImageLibs.h"

class LibraryList : public ImagesFixture {
protected:
    void SetUp() override {
        ImagesFixture::SetUp();
        // Needs the base fixture to be set up first; each test then starts with the library
        // globals filled.
        LoadKXImagesLib();
    }
};

TEST_F(LibraryList, EveryLibraryIsCreatedRegisteredAndNotOpened) {
    EXPECT_EQ(g_WHumImgImages->FileName, "data/hum.psk");
    EXPECT_EQ(g_WDchenghaoImages->FileName, "data/chenghao.psk");
    EXPECT_EQ(g_WMagic7Images2->FileName, "data/magic7-16.psk");
    // Entry i of the object array is file number i + 1, with the number left out for the first.
    // The monster arrays start at 1 and at 40, so entry 39 of the second is mon79, and numbers 36
    // to 39 belong to neither.
    EXPECT_EQ(g_WObjectArr[0]->FileName, "data/objects.psk");
    EXPECT_EQ(g_WObjectArr[1]->FileName, "data/objects2.psk");
    EXPECT_EQ(g_WObjectArr[19]->FileName, "data/objects20.psk");
    EXPECT_EQ(g_WMonImagesArr[0]->FileName, "data/mon1.psk");
    EXPECT_EQ(g_WMonImagesArr[34]->FileName, "data/mon35.psk");
    EXPECT_EQ(g_WNEWMonImagesArr[0]->FileName, "data/mon40.psk");
    EXPECT_EQ(g_WNEWMonImagesArr[39]->FileName, "data/mon79.psk");
    // Two independent objects on one file, both registered; the first is found.
    EXPECT_NE(g_IconItemImages, g_WMain3Images);
    EXPECT_EQ(g_IconItemImages->FileName, g_WMain3Images->FileName);
    EXPECT_EQ(FindImageLib("data/prguse3.psk"), g_WMain3Images);
    EXPECT_EQ(FindImageLib("data/hum.psk"), g_WHumImgImages);
    EXPECT_FALSE(g_WHumImgImages->Opened);
}

TEST_F(LibraryList, MonsterLibraryOfAnAppearance) {
    // The plain cases fit a division by ten that truncates toward zero: 157 gives entry 15, -5
    // gives entry 0, and -15 gives -1, which is outside. The others are exceptions with narrow
    // ranges, so their last accepted value and the one after it are both listed, as with 5008 and
    // 5009.
    struct { int appearance; TKXBaseImages* want; } cases[] = {
        {157, g_WMonImagesArr[15]}, {-5, g_WMonImagesArr[0]}, {349, g_WMonImagesArr[34]},
        {355, nullptr},             {903, g_WEffectImages},   {904, g_WMonImagesArr[33]},
        {2310, g_WMonImagesArr[23]}, {2311, g_WMonImagesArr[23]}, {2312, nullptr},
        {3110, g_WMonImagesArr[31]}, {3113, g_WMonImagesArr[31]}, {3217, g_WMonImagesArr[32]},
        {3218, nullptr},            {5000, g_WPetImages},     {5008, g_WPetImages},
        {5009, nullptr},            {-15, nullptr},           {1999, nullptr},
    };
    for (auto& c : cases) EXPECT_EQ(GetMonImg(c.appearance), c.want) << c.appearance;
}

TEST_F(LibraryList, MissingMonsterEntryIsCreatedOnFirstUse) {
    // Takes ownership of the library before its entry is cleared, so that it is freed when the
    // test ends.
    std::unique_ptr<TKXBaseImages> old(g_WMonImagesArr[15]);
    g_WMonImagesArr[15] = nullptr;
    TKXBaseImages* lib = GetMonImg(157);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->FileName, "data/mon16.psk");
    EXPECT_EQ(GetMonImg(150), lib);
}

TEST_F(LibraryList, ObjectAndGroundItemLookups) {
    testsupport::PskBuilder b;
    // Each frame carries its own number as offset, x positive and y negative, so the offsets read
    // back tell which frame was answered.
    for (int i = 0; i < 8; ++i) b.Picture(8, 8, int16_t(i), int16_t(-i));
    WriteLibrary("data/objects.psk", b);
    WriteLibrary("data/dnitems1.psk", b);
    TDXTextureSurface* s = GetObjs(25, 7); // out of range: entry 0
    ASSERT_NE(s, nullptr);
    // The object library decodes on the thread, so the picture and its offsets are there only
    // after this.
    DrainDecoder();
    int x = 0, y = 0;
    EXPECT_EQ(GetObjsEx(-1, 7, x, y), s);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, -7);

    // Numbers from 10000 on go to the second ground-item library: 10005 is its frame 5, as the
    // texture key shows.
    TDXTextureSurface* item = GetDntateImg(10005);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->TextureKey, g_WDnItem2Images->BaseKey + 5);
    EXPECT_EQ(GetDntateImg(5), nullptr); // "data/dnitems.psk" is not there
    EXPECT_EQ(GetMinmapImg(0), nullptr);
}

TEST_F(LibraryList, ReplacingByShortName) {
    // The old pointers in this test are only compared and never followed, because a replaced
    // library may no longer exist.
    TKXBaseImages* oldHum2 = g_WHum2ImgImages;
    LoadKXImagesLibMax("hum2");
    EXPECT_NE(g_WHum2ImgImages, oldHum2);
    EXPECT_EQ(g_WHum2ImgImages->FileName, "data/hum2.psk");
    // The replaced object leaves the registry; the new one is not in it
    // until its first lookup.
    EXPECT_EQ(FindImageLib("data/hum2.psk"), nullptr);
    // The answer is ignored; the call is made for the registration it brings about.
    g_WHum2ImgImages->GetCachedImage(0, nullptr, nullptr);
    EXPECT_EQ(FindImageLib("data/hum2.psk"), g_WHum2ImgImages);

    // Holds the address of each global, since the replacement writes a new pointer into it. For
    // the numbered families, mon45 is entry 45 - 40 = 5 and objects3 is entry 3 - 1 = 2.
    struct { const char* name; TKXBaseImages** entry; const char* file; } hits[] = {
        {"mon45", &g_WNEWMonImagesArr[5], "data/mon45.psk"},
        {"mon1", &g_WMonImagesArr[0], "data/mon1.psk"},
        {"objects", &g_WObjectArr[0], "data/objects.psk"},
        {"objects3", &g_WObjectArr[2], "data/objects3.psk"},
        {"hum3", &g_WHum3ImgImages, "data/hum3.psk"},
        {"tiles", &g_WTilesImages, "data/tiles.psk"},
    };
    for (auto& h : hits) {
        TKXBaseImages* before = *h.entry;
        LoadKXImagesLibMax(h.name);
        EXPECT_NE(*h.entry, before) << h.name;
        EXPECT_EQ((*h.entry)->FileName, h.file) << h.name;
    }
    TKXBaseImages* pet = g_WPetImages;
    // This is entry 1, the library of mon2. The names mon36 and mon37 fall between the two monster
    // arrays and must not spill into it.
    TKXBaseImages* mon = g_WMonImagesArr[36 - 35];
    TKXBaseImages* obj = g_WObjectArr[19];
    for (const char* miss : {"pet", "mon37", "mon36", "mon80", "objects21", "objects0", "cbohum", "nothing"})
        LoadKXImagesLibMax(miss);
    EXPECT_EQ(g_WPetImages, pet);
    EXPECT_EQ(g_WMonImagesArr[1], mon);
    EXPECT_EQ(g_WObjectArr[19], obj);
}
