// The map: files read back cell by cell into the window and the grid, the
// walk, fly and door answers, and files that are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/platform/FileUtils.h"

#include "scene/TMap.h"
#include "support/EngineFixture.h"
#include "support/MapFileWriter.h"

namespace {

using testsupport::MapFileLayout;
using testsupport::WriteMapFile;

// Every field tells its cell apart, so a misplaced copy shows.
TMapCell numbered(int x, int y) {
    TMapCell c;
    c.GroundTile = static_cast<uint16_t>(x + 1);
    c.MiddleTile = static_cast<uint16_t>(y + 1);
    c.ObjectTile = static_cast<uint16_t>((x * 7 + y) & 0x7FFF);
    c.DoorState = static_cast<uint8_t>(x & 0x7F);
    c.AnimFrames = static_cast<uint8_t>(y & 0x7F);
    c.AnimTicks = 3;
    c.ObjectLib = static_cast<uint8_t>(x % 5);
    c.LightLevel = 9;
    c.GroundLib = 1;
    c.MiddleLib = static_cast<uint8_t>(y % 2);
    return c;
}

class MapTest : public testsupport::EngineFixture {};

TEST_F(MapTest, WindowHoldsTheFileCellsAroundTheBlock) {
    WriteMapFile("wide", {200, 150, 14, numbered});
    TMap map;
    ASSERT_TRUE(map.LoadMap("wide", 100, 100)); // block (2, 2)
    EXPECT_EQ(map.OriginX(), 40);
    EXPECT_EQ(map.OriginY(), 40);
    EXPECT_EQ(map.DrawOriginX, 40);
    EXPECT_EQ(map.CellSize(), 14);
    for (int x = 40; x < 40 + TMap::kWindow; ++x) {
        for (int y = 40; y < 40 + TMap::kWindow; ++y) {
            const TMapCell* c = map.WindowCell(x, y);
            ASSERT_NE(c, nullptr);
            // Columns 40 to 159 and rows 40 to 149 (the map's last) come from the file.
            const TMapCell want = (x < 160 && y < 150) ? numbered(x, y) : TMapCell{};
            ASSERT_EQ(0, std::memcmp(c, &want, sizeof want)) << x << "," << y;
        }
    }
    EXPECT_EQ(map.WindowCell(39, 50), nullptr);
    EXPECT_EQ(map.WindowCell(50, 40 + TMap::kWindow), nullptr);

    // Moving within the block changes nothing; into the next block the
    // window is cut again from the file as it was read on entering the map:
    // the disk is not read again (a file changed meanwhile is not seen).
    WriteMapFile("wide", {200, 150, 14, {}});
    map.UpdateMapPos(119, 119);
    EXPECT_EQ(map.OriginX(), 40);
    map.UpdateMapPos(130, 100);
    EXPECT_EQ(map.OriginX(), 80);
    EXPECT_EQ(map.BlockX(), 3);
    EXPECT_EQ(map.WindowCell(199, 60)->GroundTile, 200);
    const TMapCell corner = numbered(150, 149);
    EXPECT_EQ(0, std::memcmp(map.WindowCell(150, 149), &corner, sizeof corner));
    // Entering the map again reads the file again.
    ASSERT_TRUE(map.LoadMap("wide", 130, 100));
    EXPECT_EQ(map.WindowCell(199, 60)->GroundTile, 0);
}

TEST_F(MapTest, AMapFileThatComesAfterTheMapWasEnteredIsReadWhenTheWindowMoves) {
    TMap map;
    ASSERT_TRUE(map.LoadMap("later", 100, 100));
    EXPECT_EQ(map.WindowCell(100, 100)->GroundTile, 0);
    EXPECT_EQ(map.MapWidth(), 0);
    WriteMapFile("later", {200, 150, 12, numbered});
    map.UpdateMapPos(130, 100);
    EXPECT_EQ(map.MapWidth(), 200);
    EXPECT_EQ(map.WindowCell(150, 60)->GroundTile, 151);
    map.LoadAllMap();
    EXPECT_TRUE(map.GridBuilt());
}

TEST_F(MapTest, TopLeftBlockOfATwelveByteMapFillsEightyCellsEachWay) {
    WriteMapFile("corner", {100, 100, 12, numbered});
    TMap map;
    ASSERT_TRUE(map.LoadMap("corner", 3, 5));
    EXPECT_EQ(map.OriginX(), 0);
    EXPECT_EQ(map.CellSize(), 12);
    TMapCell want = numbered(79, 79);
    want.GroundLib = want.MiddleLib = 0; // a 12-byte cell has neither
    EXPECT_EQ(0, std::memcmp(map.WindowCell(79, 79), &want, sizeof want));
    EXPECT_EQ(map.WindowCell(80, 10)->GroundTile, 0);
    EXPECT_EQ(map.WindowCell(10, 80)->MiddleTile, 0);
    EXPECT_TRUE(map.CanMove(130, 130)); // zero cells beyond the file are walkable
}

TEST_F(MapTest, WalkFlyAndDoorAnswers) {
    // Row 0 of a small map holds one cell of each kind.
    const TMapCell kinds[] = {
        {},                                   // 0 free
        {0x8000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // 1 ground blocks walking only
        {0, 0, 0x8000, 0, 0, 0, 0, 0, 0, 0, 0}, // 2 object blocks both
        {0, 0, 0, 0x85, 0x00, 0, 0, 0, 0, 0, 0}, // 3 door 5, closed
        {0, 0, 0, 0x85, 0x80, 0, 0, 0, 0, 0, 0}, // 4 door 5, open
        {0, 0, 0, 0x05, 0x80, 0, 0, 0, 0, 0, 0}, // 5 door number without the door bit
    };
    WriteMapFile("kinds", {6, 1, 12, [&](int x, int) { return kinds[x]; }});
    TMap map;
    ASSERT_TRUE(map.LoadMap("kinds", 0, 0));
    struct Row {
        int x;
        bool move, fly;
        int door;
        bool open;
    } rows[] = {
        {0, true, true, 0, false}, {1, false, true, 0, false}, {2, false, false, 0, false},
        {3, false, false, 5, false}, {4, true, true, 5, true},  {5, true, true, 0, false},
        {-1, false, false, 0, false}, {151, false, false, 0, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(map.CanMove(r.x, 0), r.move) << r.x;
        EXPECT_EQ(map.CanFly(r.x, 0), r.fly) << r.x;
        EXPECT_EQ(map.GetDoor(r.x, 0), r.door) << r.x;
        EXPECT_EQ(map.IsDoorOpen(r.x, 0), r.open) << r.x;
    }
    map.MarkCanWalk(0, 0, false);
    EXPECT_FALSE(map.CanMove(0, 0));
    map.MarkCanWalk(0, 0, true);
    EXPECT_TRUE(map.CanMove(0, 0));
    map.MarkCanWalk(500, 500, false); // outside the window: nothing
}

TEST_F(MapTest, DoorsOpenFurtherLeftAndUpThanTheyClose) {
    // Door 7 on every cell of a 40 x 40 map; the touched cell is (20, 20).
    WriteMapFile("doors", {40, 40, 12, [](int, int) {
                               TMapCell c;
                               c.DoorFlags = 0x87;
                               return c;
                           }});
    TMap map;
    ASSERT_TRUE(map.LoadMap("doors", 20, 20));
    map.OpenDoor(20, 20);
    for (const auto& [x, y, open] : {std::tuple{10, 20, true}, {11, 11, true}, {29, 29, true}, {30, 20, false},
                                      {20, 9, false}, {9, 20, false}}) {
        EXPECT_EQ(map.IsDoorOpen(x, y), open) << x << "," << y;
    }
    map.CloseDoor(20, 20);
    // Cells 9 and 10 left of or above the touched cell were opened but are not closed.
    EXPECT_TRUE(map.IsDoorOpen(10, 20));
    EXPECT_TRUE(map.IsDoorOpen(11, 20));
    EXPECT_TRUE(map.IsDoorOpen(20, 11));
    EXPECT_FALSE(map.IsDoorOpen(12, 20));
    EXPECT_FALSE(map.IsDoorOpen(29, 29));
    // A cell without the door bit opens nothing.
    map.OpenDoor(100, 100);
}

TEST_F(MapTest, GridMarksGroundAndObjectBlocksAndListsFreeCells) {
    WriteMapFile("grid", {30, 20, 14, [](int x, int y) {
                              TMapCell c;
                              if (x == 3) c.GroundTile = 0x8000;
                              if (y == 4) c.ObjectTile = 0x8001;
                              return c;
                          }});
    TMap map;
    EXPECT_FALSE(map.NewCanMove(0, 0)); // no grid yet
    EXPECT_EQ(map.GetMapCellInfo(0, 0), -1);
    ASSERT_TRUE(map.LoadMap("grid", 5, 5));
    map.LoadAllMap();
    ASSERT_TRUE(map.GridBuilt());
    EXPECT_EQ(map.m_sLoadedMapName, "grid");
    EXPECT_EQ(map.GetMapCellInfo(3, 0), 1);
    EXPECT_EQ(map.GetMapCellInfo(0, 4), 2);
    EXPECT_EQ(map.GetMapCellInfo(3, 4), 2); // both: the object wins
    EXPECT_EQ(map.GetMapCellInfo(0, 0), 0);
    EXPECT_TRUE(map.NewCanMove(29, 19));
    EXPECT_FALSE(map.NewCanMove(30, 0));
    EXPECT_FALSE(map.NewCanMove(0, 20));
    EXPECT_FALSE(map.NewCanMove(-1, 0));
    EXPECT_EQ(map.ValidPointCount(), size_t(29 * 19));
    EXPECT_TRUE(map.IsValidPoint(0, 0));
    EXPECT_FALSE(map.IsValidPoint(3, 0));
    EXPECT_FALSE(map.IsValidPoint(29, 19)); // the list's last entry does not count
    int x = -1, y = -1;
    for (int i = 0; i < 20; ++i) {
        map.GetValidPoint(10, 10, false, x, y);
        ASSERT_TRUE(map.NewCanMove(x, y)) << x << "," << y;
    }
    // Built once per map: a second call keeps the grid.
    map.LoadAllMap();
    EXPECT_TRUE(map.GridBuilt());
}

// A file cut short (an interrupted download, a full disk) is read as far as
// it goes: the cells past its end are empty, in the window and in the grid.
TEST_F(MapTest, AShortFileGivesTheCellsItHoldsAndTheRestEmpty) {
    auto walled = [](int x, int y) {
        TMapCell c = numbered(x, y);
        c.GroundTile = 0x8000; // every cell blocks walking
        return c;
    };
    // Cells go column by column: the last 5 columns and half a cell are cut.
    WriteMapFile("cut", {50, 50, 12, walled}, 5 * 50 * 12 + 6);
    TMap map;
    ASSERT_TRUE(map.LoadMap("cut", 40, 10));
    EXPECT_EQ(map.MapName(), "cut");
    TMapCell want = walled(44, 48);
    want.GroundLib = want.MiddleLib = 0;
    EXPECT_EQ(0, std::memcmp(map.WindowCell(44, 48), &want, sizeof want)) << "the last whole cell";
    EXPECT_EQ(map.WindowCell(44, 49)->GroundTile, 0x8000) << "half a cell keeps its first bytes";
    EXPECT_EQ(map.WindowCell(44, 49)->AnimTicks, 0);
    EXPECT_EQ(map.WindowCell(45, 0)->GroundTile, 0);
    EXPECT_EQ(map.WindowCell(49, 49)->MiddleTile, 0);
    map.LoadAllMap();
    ASSERT_TRUE(map.GridBuilt());
    EXPECT_FALSE(map.NewCanMove(44, 10));
    EXPECT_TRUE(map.NewCanMove(45, 10));
    EXPECT_TRUE(map.NewCanMove(49, 49));
}

TEST_F(MapTest, RefusedFilesAndNamesKeepThePreviousMap) {
    WriteMapFile("good", {50, 50, 12, numbered});
    TMap map;
    ASSERT_TRUE(map.LoadMap("good", 10, 10));
    map.LoadAllMap();

    WriteMapFile("huge", {10001, 1, 12, nullptr});           // wider than any map
    WriteMapFile("empty", {0, 40, 12, nullptr});
    engine::FileUtils::writeStringToFile("tiny", engine::FileUtils::getInstance().getWritablePath() + "map/tiny.map");
    // A few cells under a header that claims a map of two million cells: its
    // grid would cost what the file never held.
    std::string claims = testsupport::MapFileBytes({50, 50, 12, numbered});
    claims[0] = char(2000 & 0xff), claims[1] = char(2000 >> 8), claims[2] = char(1000 & 0xff), claims[3] = char(1000 >> 8);
    engine::FileUtils::writeStringToFile(claims, engine::FileUtils::getInstance().getWritablePath() + "map/claims.map");
    for (const char* name : {"huge", "empty", "tiny", "claims", "../good", "map/good", "..", "", "a\\b"}) {
        EXPECT_FALSE(map.LoadMap(name, 20, 20)) << name;
        EXPECT_EQ(map.MapName(), "good") << name;
        EXPECT_EQ(map.WindowCell(10, 10)->GroundTile, 11) << name;
        EXPECT_TRUE(map.GridBuilt()) << name;
    }
    EXPECT_EQ(TMap::MapFilePath("../x"), "");

    // A missing file is no fault: the window is empty and walkable.
    EXPECT_TRUE(map.LoadMap("nowhere", 10, 10));
    EXPECT_EQ(map.WindowCell(10, 10)->GroundTile, 0);
    EXPECT_TRUE(map.CanMove(10, 10));
    EXPECT_FALSE(map.GridBuilt());
}

// The free cells as a plain list of grid indexes, ascending, and the answers
// the map gives from it: the map answers from counts over its grid instead,
// and must give the same cell, after the same draw, for every question.
struct FreeList {
    std::vector<uint32_t> cells;
    int height = 0;
    bool digitName = false;

    bool valid(int x, int y, int width) const {
        if (cells.size() < 2 || x < 0 || y < 0 || x >= width || y >= height) return false;
        return std::binary_search(cells.begin(), cells.end() - 1, uint32_t(x * height + y)); // not the last
    }
    void pick(int x, int y, int width, int range, int firstRange, int& ox, int& oy) const {
        ox = oy = 0;
        const int count = int(cells.size());
        if (count == 0) return;
        int lo = 0, hi = count - 1;
        if (!digitName) {
            if (firstRange >= 0) hi = std::min(firstRange, count - 1);
        } else if (valid(x, y, width)) {
            const int k = int(std::lower_bound(cells.begin(), cells.end(), uint32_t(x * height + y)) - cells.begin());
            lo = k + 100 >= count - 1 ? std::max(k - range, 0) : k;
            hi = k + 100 >= count - 1 ? k : std::min(k + range, count - 1);
        }
        const uint32_t cell = cells[size_t(engine::randomInt(lo, hi))];
        ox = int(cell) / height;
        oy = int(cell) % height;
    }
};

TEST_F(MapTest, FreeCellAnswersAreThoseOfThePlainListOfFreeCells) {
    std::mt19937 pattern(20261230);
    std::vector<uint8_t> noise(120 * 90);
    for (uint8_t& n : noise) n = uint8_t(pattern() % 100);
    using Blocked = std::function<bool(int x, int y)>;
    struct Shape {
        const char* name;
        int width, height; // 0: no map file
        Blocked blocked;
    } shapes[] = {
        {"nofile", 0, 0, nullptr},
        {"walled", 20, 13, [](int, int) { return true; }},
        {"open256", 16, 16, [](int, int) { return false; }},   // one whole run
        {"open255", 17, 15, [](int, int) { return false; }},   // a run short of one cell
        {"open1600", 40, 40, [](int, int) { return false; }},  // six runs and a part
        {"one", 9, 33, [](int x, int y) { return !(x == 5 && y == 7); }},
        {"two", 23, 23, [](int x, int y) { return !((x == 0 && y == 0) || (x == 22 && y == 22)); }},
        // Free cells only at the edges: the runs between hold none.
        {"edges", 30, 100, [](int x, int) { return x != 0 && x != 29; }},
        {"half", 64, 48, [&](int x, int y) { return noise[size_t(x * 48 + y)] < 50; }},  // twelve runs
        {"sparse", 61, 53, [&](int x, int y) { return noise[size_t(x * 53 + y)] < 95; }},
        {"dense", 120, 90, [&](int x, int y) { return noise[size_t(x * 90 + y)] < 20; }},
    };
    const int savedFanWei = GuaJiFanWei;
    uint32_t seed = 1;
    for (const Shape& shape : shapes) {
        // A name that begins with a digit picks near the asking cell; any
        // other from the start of the list.
        for (const std::string& name : {std::string(shape.name), std::string("7") + shape.name}) {
            SCOPED_TRACE(name);
            if (shape.width > 0) {
                WriteMapFile(name, {shape.width, shape.height, 12, [&](int x, int y) {
                                        TMapCell c;
                                        // Ground and object blocks alike.
                                        if (shape.blocked(x, y)) ((x + y) % 2 ? c.GroundTile : c.ObjectTile) = 0x8000;
                                        return c;
                                    }});
            }
            TMap map;
            ASSERT_TRUE(map.LoadMap(name.c_str(), 0, 0));
            map.LoadAllMap();
            FreeList list;
            list.height = shape.height;
            list.digitName = std::isdigit(static_cast<unsigned char>(name[0])) != 0;
            for (int x = 0; x < shape.width; ++x)
                for (int y = 0; y < shape.height; ++y)
                    if (!shape.blocked(x, y)) list.cells.push_back(uint32_t(x * shape.height + y));

            ASSERT_EQ(map.ValidPointCount(), list.cells.size());
            for (int x = -1; x <= shape.width; ++x)
                for (int y = -1; y <= shape.height; ++y)
                    ASSERT_EQ(map.IsValidPoint(x, y), list.valid(x, y, shape.width)) << x << "," << y;

            // Same seed, same question: the same cell, and the engine's
            // random numbers left where the list leaves them.
            auto same = [&](int x, int y, int range, int firstRange) {
                int ox = -1, oy = -1, wantX = -1, wantY = -1;
                engine::seedRandom(++seed);
                GuaJiFanWei = firstRange;
                if (range == 300 && firstRange == -1)
                    map.GetValidPoint(x, y, false, ox, oy);
                else
                    map.GetValidPointEX(x, y, range, false, ox, oy);
                const int next = engine::randomInt(0, 1 << 30);
                engine::seedRandom(seed);
                list.pick(x, y, shape.width, range, firstRange, wantX, wantY);
                ASSERT_EQ(std::tuple(ox, oy, next), std::tuple(wantX, wantY, engine::randomInt(0, 1 << 30)))
                    << "from " << x << "," << y << " range " << range << " first range " << firstRange;
            };
            if (list.digitName) {
                // Range 0 from a free cell gives that cell: every entry but the last.
                for (int x = -1; x <= shape.width; ++x)
                    for (int y = -1; y <= shape.height; ++y)
                        for (int range : {0, 1, 7, 300}) ASSERT_NO_FATAL_FAILURE(same(x, y, range, 30));
            }
            // Draws over the whole list reach its last entry too.
            for (int i = 0; i < 64; ++i)
                for (int firstRange : {30, 0, -1, 5000}) ASSERT_NO_FATAL_FAILURE(same(i % 3, i % 5, 300, firstRange));
        }
    }
    GuaJiFanWei = savedFanWei;
}

// A negative range near the end of the list draws an entry past its end: the
// answer is the list's last cell, not a read past the grid.
TEST_F(MapTest, ANegativeRangeNearTheEndOfTheFreeCellsGivesTheLastOne) {
    WriteMapFile("7open", {20, 20, 12, {}});
    TMap map;
    ASSERT_TRUE(map.LoadMap("7open", 0, 0));
    map.LoadAllMap();
    ASSERT_EQ(map.ValidPointCount(), 400u);
    int x = -1, y = -1;
    map.GetValidPointEX(19, 18, -5, false, x, y); // entry 398 draws entry 403
    EXPECT_EQ(std::pair(x, y), std::pair(19, 19));
    map.GetValidPointEX(0, 2, -5, false, x, y); // far from the end: entry 2 itself
    EXPECT_EQ(std::pair(x, y), std::pair(0, 2));
}

} // namespace
