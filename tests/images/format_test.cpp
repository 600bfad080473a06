// Byte layout helpers shared by the reader and the downloader.
#include <gtest/gtest.h>

#include "images/PskFormat.h"

TEST(PskFormat, FrameExtentsFollowTheNextGreaterEntryAndStopAtTheIndex) {
    // frames 0..5; frame 2 empty; frame 4 has the same start as frame 3.
    std::vector<int32_t> offs = {100, 200, 0, 300, 300, 450};
    const int32_t index = 600;
    struct { int frame; int64_t end; } cases[] = {
        {0, 200}, {1, 300}, {3, 450}, {4, 450}, {5, 600}, {2, 300 /* an empty entry: the next one above 0 */},
    };
    for (auto& c : cases) EXPECT_EQ(psk::FrameEnd(offs, c.frame, index), c.end) << c.frame;
    // An entry past the index never lets an extent run past it.
    std::vector<int32_t> wild = {100, 5000};
    EXPECT_EQ(psk::FrameEnd(wild, 0, 600), 600);
}

TEST(PskFormat, IndexEntriesThatCannotNameARecordAreEmpty) {
    uint8_t raw[6 * 4];
    int32_t entries[6] = {80, 79, 0, -5, 599, 600};
    for (int i = 0; i < 6; ++i) psk::WriteI32(raw + 4 * i, entries[i]);
    auto offs = psk::ParseIndex(raw, 6, 600);
    EXPECT_EQ(offs, (std::vector<int32_t>{80, 0, 0, 0, 599, 0}));
}

TEST(PskFormat, DownloadHeaderLimits) {
    struct { int size; int32_t count, index; bool ok; } cases[] = {
        {80, 1, 1, true},   {52, 10'000'000, 80, true}, {51, 5, 100, false},
        {80, 0, 100, false}, {80, 10'000'001, 100, false}, {80, -1, 100, false},
        {80, 5, 0, false},  {80, 5, -100, false},
    };
    for (auto& c : cases) {
        std::vector<uint8_t> h(80, 0);
        psk::WriteI32(h.data() + 44, c.count);
        psk::WriteI32(h.data() + 48, c.index);
        psk::HeaderNumbers out;
        EXPECT_EQ(psk::ParseDownloadHeader(h.data(), size_t(c.size), out), c.ok)
            << c.size << " " << c.count << " " << c.index;
    }
    psk::HeaderNumbers big{10'000'000, 0x7FFFFFF0};
    EXPECT_EQ(big.IndexEnd(), int64_t(0x7FFFFFF0) + 40'000'000); // no 32-bit overflow
}

TEST(PskFormat, PartsBitsAreLowBitFirstAndMissingBeyondTheFile) {
    std::vector<uint8_t> bits = {0x01, 0x80};
    EXPECT_TRUE(psk::PartsBit(bits, 0));
    EXPECT_FALSE(psk::PartsBit(bits, 1));
    EXPECT_TRUE(psk::PartsBit(bits, 15));
    EXPECT_FALSE(psk::PartsBit(bits, 16)); // past the last byte
    EXPECT_FALSE(psk::PartsBit(bits, -1));
    psk::SetPartsBit(bits, 21);
    EXPECT_EQ(bits.size(), 3u);
    EXPECT_EQ(bits[2], 0x20);
    EXPECT_EQ(psk::PartsBytesFor(9), 2u);
    EXPECT_EQ(psk::PartsBytesFor(0), 0u);
}
