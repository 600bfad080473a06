// The test world's own image libraries (tools/world) as the client reads them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ImagesFixture.h"
#include "actors/ActionTables.h"
#include "actors/FeatureWord.h"
#include "engine/platform/FileUtils.h"
#include "images/PskFormat.h"
#include "world/WorldArt.h"

namespace {

// Parses the raw bytes of the test world's image libraries without the client's image reader and
// uses the result as the yardstick. FramesOf follows the index to each frame and gives a map from
// frame number to header and stored picture, while BytesOf finds a library by its file name. One
// test writes each library out and compares what the reader returns with those headers. The others
// need no reader and check the parsed frames for the layout that drawing depends on: matching
// layers, centred figures and rows within bounds.
struct RawFrame {
    psk::FrameRecordHeader header;
    std::vector<uint8_t> picture;
};

// The frames of a library's bytes by number, empty entries left out.
std::map<int, RawFrame> FramesOf(const std::vector<uint8_t>& bytes) {
    std::map<int, RawFrame> out;
    const int count = psk::ReadI32(&bytes[psk::kFrameCountAt]);
    const int index = psk::ReadI32(&bytes[psk::kIndexOffsetAt]);
    for (int i = 0; i < count; ++i) {
        const int at = psk::ReadI32(&bytes[size_t(index) + 4 * size_t(i)]);
        // An entry below 1 holds no frame. Its number is passed over but not reused, so the map's
        // keys stay the library's own frame numbers.
        if (at < 1) continue;
        RawFrame f;
        f.header = psk::ParseFrameRecordHeader(&bytes[size_t(at)]);
        const auto from = bytes.begin() + at + psk::kFrameHeaderSize;
        f.picture.assign(from, from + f.header.DataLength);
        out.emplace(i, std::move(f));
    }
    return out;
}

const std::vector<uint8_t>& BytesOf(const std::string& file) {
    for (const worldart::Library& lib : worldart::TestWorldLibraries())
        if (lib.file == file) return lib.bytes;
    // Static because the function returns a reference, which has to stay valid after the call.
    static const std::vector<uint8_t> none;
    ADD_FAILURE() << "no library " << file;
    return none;
}

} // namespace

class WorldArt : public ImagesFixture {};

TEST_F(WorldArt, EveryFrameReadsBackThroughTheLibraryReaderWithItsOffsets) {
    for (const worldart::Library& lib : worldart::TestWorldLibraries()) {
        SCOPED_TRACE(lib.file);
        ASSERT_TRUE(engine::FileUtils::writeDataToFile(lib.bytes.data(), lib.bytes.size(), PathOf(lib.file)));
        TKXBaseImages* reader = Lib(lib.file);
        const std::map<int, RawFrame> frames = FramesOf(lib.bytes);
        // With no frames the loops below would check nothing and the test would pass.
        ASSERT_FALSE(frames.empty());
        // Libraries decoded on the decoding thread answer once it is done.
        for (const auto& [i, f] : frames) reader->GetCachedImage(i, nullptr, nullptr);
        DrainDecoder();
        for (const auto& [i, f] : frames) {
            int x = 0, y = 0;
            TDXTextureSurface* s = reader->GetCachedImage(i, &x, &y);
            ASSERT_TRUE(s && s->isLoaded()) << "frame " << i;
            EXPECT_EQ(x, f.header.OffsetX) << "frame " << i;
            EXPECT_EQ(y, f.header.OffsetY) << "frame " << i;
            EXPECT_EQ(s->Width, f.header.Width) << "frame " << i;
            EXPECT_EQ(s->Height, f.header.Height) << "frame " << i;
        }
    }
}

TEST_F(WorldArt, TheHumanHasEveryRunOfItsActionsInEveryDirectionInAllThreeLayersEachFrameItsOwn) {
    using namespace worldart::look;
    const std::map<int, RawFrame> body = FramesOf(BytesOf("data/hum.psk"));
    const std::map<int, RawFrame> hair = FramesOf(BytesOf("data/hair.psk"));
    const std::map<int, RawFrame> weapon = FramesOf(BytesOf("data/weapon.psk"));
    // Each step of a look number skips 2 * 600 frames, so a dress numbered 3 would start at 3600.
    const int bodyBase = 2 * kDress * 600, weaponBase = 2 * kWeapon * 600;
    const int hairBase = HairOffsetsOf(0, 0, kHair, true).HairOffset;
    // Stand, walk, run, battle stance, hit, spell, struck and die.
    for (int record : {0, 1, 2, 5, 6, 12, 14, 15}) {
        const TActionFrames& run = HA[record];
        // Started afresh for each record: a picture may come back in another action, but not
        // within one, whatever the direction.
        std::set<std::string> seen;
        for (int d = 0; d < 8; ++d)
            for (int i = 0; i < run.FrameCount; ++i) {
                const int f = run.DirStart(d) + i;
                SCOPED_TRACE("record " + std::to_string(record) + ", direction " + std::to_string(d) + ", frame " +
                             std::to_string(f));
                const auto b = body.find(bodyBase + f), h = hair.find(hairBase + f), w = weapon.find(weaponBase + f);
                // A fatal check, since the iterators are dereferenced below.
                ASSERT_TRUE(b != body.end() && h != hair.end() && w != weapon.end());
                // The layers lie over one another: the same size and offsets.
                for (const auto& layer : {h->second, w->second}) {
                    EXPECT_EQ(layer.header.OffsetX, b->second.header.OffsetX);
                    EXPECT_EQ(layer.header.OffsetY, b->second.header.OffsetY);
                    EXPECT_EQ(layer.header.Width, b->second.header.Width);
                }
                // Equal margins in a width of 48: a picture 20 wide needs offset 14, as 2 * 14 +
                // 20 = 48. Doubling the offset avoids halving, so an odd width cannot pass by
                // rounding.
                EXPECT_EQ(2 * b->second.header.OffsetX + b->second.header.Width, 48) << "centred on the cell";
                EXPECT_TRUE(seen.insert(std::string(b->second.picture.begin(), b->second.picture.end())).second) << "a body frame like another of the action";
            }
    }
}

TEST_F(WorldArt, EveryFigureFrameStandsBetweenTheBarAndTheNameOfItsCell) {
    using namespace worldart::look;
    // Rows counted from the cell's corner, where the play layer draws an actor from.
    const std::string monsters = "data/mon" + std::to_string(kMonsterAppearance / 10 + 1) + ".psk";
    // The monster library is chosen by whole tens, counted from 1: appearance 23 would give 23 /
    // 10 + 1 = 3, hence mon3.psk.
    for (const std::string& file : {std::string("data/hum.psk"), std::string("data/hair.psk"),
                                    std::string("data/weapon.psk"), std::string("data/npc.psk"), monsters}) {
        SCOPED_TRACE(file);
        const std::map<int, RawFrame> frames = FramesOf(BytesOf(file));
        ASSERT_FALSE(frames.empty());
        for (const auto& [i, f] : frames) {
            EXPECT_GE(f.header.OffsetY, kFigureTop) << "frame " << i;
            // The last row is offset + height - 1: offset 5 and height 10 cover rows 5 to 14.
            EXPECT_LE(f.header.OffsetY + f.header.Height - 1, kFigureBottom) << "frame " << i;
            EXPECT_EQ(2 * f.header.OffsetX + f.header.Width, 48) << "frame " << i << " centred on the cell";
        }
    }
}
