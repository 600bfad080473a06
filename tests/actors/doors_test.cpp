// Castle gates and walls: the footprints they write into the play map's walk
// grid for each state, their frames and their blocking.
#include <gtest/gtest.h>

#include "ActorsFixture.h"
#include "actors/ActionTables.h"
#include "actors/MonsterActors.h"
#include "scene/TMap.h"
#include "support/MapFileWriter.h"

namespace {

class Doors : public ActorsFixture {
protected:
    void SetUp() override {
        ActorsFixture::SetUp();
        testsupport::MapFileLayout layout;
        layout.width = 30;
        layout.height = 30;
        testsupport::WriteMapFile("gates", layout);
        ASSERT_TRUE(map_.LoadMap("gates", 10, 10));
    }
    // Walkability of the gate's nine cells: the three frame cells, then the six passage cells.
    std::vector<int> Footprint(int x, int y, bool second) {
        static const int frame[3][2] = {{0, -2}, {1, -1}, {1, -2}};
        static const int passage[6][2] = {{0, 0}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {-2, 0}};
        static const int passage2[6][2] = {{0, 0}, {0, -1}, {-1, -1}, {-2, -2}, {-1, -2}, {-1, -3}};
        std::vector<int> out;
        for (auto& c : frame) out.push_back(map_.CanMove(x + c[0], y + c[1]) ? 1 : 0);
        for (auto& c : second ? passage2 : passage) out.push_back(map_.CanMove(x + c[0], y + c[1]) ? 1 : 0);
        return out;
    }
    TMap map_;
};

TEST_F(Doors, FootprintsByState) {
    struct {
        bool second;
        int state;
        std::vector<int> cells;
    } cases[] = {
        {false, 0, {0, 0, 0, 1, 1, 1, 1, 1, 1}}, // open: passage walkable, frame blocked
        {false, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0}}, // closed: everything blocked
        {false, 2, {1, 1, 1, 1, 1, 1, 1, 1, 1}}, // destroyed: all walkable
        {true, 0, {0, 0, 0, 1, 1, 1, 1, 1, 1}},
        {true, 1, {1, 1, 1, 0, 0, 0, 0, 0, 0}},  // the second gate's frame stays walkable when closed
        {true, 2, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.second) + " state " + std::to_string(c.state));
        MarkGateFootprint(&map_, 12, 12, c.second, c.state);
        EXPECT_EQ(Footprint(12, 12, c.second), c.cells);
        MarkGateFootprint(&map_, 12, 12, c.second, 2); // and opened again
        EXPECT_EQ(Footprint(12, 12, c.second), std::vector<int>(9, 1));
    }
    // A gate on the map's corner marks only the cells inside the map.
    MarkGateFootprint(&map_, 0, 0, false, 1);
    EXPECT_FALSE(map_.CanMove(0, 0));
    EXPECT_TRUE(map_.CanMove(2, 0)); // not part of the footprint
    MarkGateFootprint(&map_, 29, 29, true, 1);
    EXPECT_FALSE(map_.CanMove(29, 29));
    MarkGateFootprint(nullptr, 5, 5, false, 1); // no map: nothing
}

TEST_F(Doors, GateFramesAndBlocking) {
    TCastleDoor gate;
    gate.Race = 99;
    EXPECT_EQ(gate.Dir, 0);
    EXPECT_EQ(gate.DrawRowOffset, 1);
    const TRaceActionTable& t = *GetRaceByPM(99, 0);
    // An idle gate facing 3 or more stands open, whatever the server sends above 7.
    for (int dir : {3, 7, 8, 255}) {
        gate.CurAction = 10;
        gate.Dir = 0;
        gate.CalcActorFrame();
        ASSERT_FALSE(gate.GateOpen);
        gate.Dir = uint8_t(dir);
        gate.CalcActorFrame();
        EXPECT_EQ(gate.StartFrame, t[3].StartFrame) << dir;
        EXPECT_TRUE(gate.GateOpen) << dir;
        EXPECT_EQ(gate.Blocking, 0) << dir;
        EXPECT_EQ(gate.Name, " ");
        EXPECT_EQ(gate.GetDefaultFrame(false), t[3].StartFrame) << dir;
        EXPECT_EQ(gate.DrawRowOffset, 2);
    }
    // Facing 0 to 2 it stands closed in that look.
    gate.Dir = 2;
    gate.CalcActorFrame();
    EXPECT_EQ(gate.StartFrame, t[0].DirStart(2));
    EXPECT_FALSE(gate.GateOpen);
    EXPECT_EQ(gate.Blocking, 1);
    // Opening keeps blocking until the action ends.
    gate.CurAction = 20;
    gate.CalcActorFrame();
    EXPECT_EQ(gate.Blocking, 1);
    gate.ActionEnded();
    EXPECT_TRUE(gate.GateOpen);
    EXPECT_EQ(gate.Blocking, 0);
    // Closing blocks at once; struck plays record 7 at record 0's frame time.
    gate.CurAction = 21;
    gate.CalcActorFrame();
    EXPECT_EQ(gate.Blocking, 1);
    EXPECT_FALSE(gate.GateOpen);
    gate.CurAction = 31;
    gate.Dir = 1;
    gate.CalcActorFrame();
    EXPECT_EQ(gate.StartFrame, t[7].DirStart(1));
    EXPECT_EQ(gate.FrameTime, t[0].FrameTime);
    // Dying shows the effect layer.
    gate.CurAction = 34;
    gate.CalcActorFrame();
    EXPECT_TRUE(gate.UseEffect);
    EXPECT_EQ(gate.StartFrame, t[8].StartFrame);

    // The second gate always faces 0.
    TCastleDoor2 second;
    second.Race = 191;
    second.Dir = 5;
    second.CurAction = 10;
    second.CalcActorFrame();
    EXPECT_EQ(second.Dir, 0);
    EXPECT_FALSE(second.GateOpen);
    EXPECT_EQ(second.StartFrame, GetRaceByPM(191, 0)->Rec[0].StartFrame);

    // A race without a table leaves frames and name alone.
    TCastleDoor odd;
    odd.Race = 7;
    odd.CurAction = 10;
    odd.StartFrame = 5;
    odd.CalcActorFrame();
    EXPECT_EQ(odd.StartFrame, 5);
    EXPECT_TRUE(odd.Name.empty());
}

TEST_F(Doors, WallFrames) {
    TWallStructure wall;
    wall.Race = 98;
    wall.Dir = 2; // its damage look
    wall.CurAction = 10;
    wall.CalcActorFrame();
    const TRaceActionTable& t = *GetRaceByPM(98, 0);
    EXPECT_EQ(wall.StartFrame, t[0].StartFrame + 2);
    EXPECT_EQ(wall.EndFrame, wall.StartFrame);
    EXPECT_EQ(wall.Blocking, 1);
    EXPECT_EQ(wall.GetDefaultFrame(false), t[0].StartFrame + 2);
    wall.CurAction = 34;
    wall.CalcActorFrame();
    EXPECT_TRUE(wall.UseEffect);
    EXPECT_EQ(wall.WallFrame, t[0].StartFrame + 2);
    EXPECT_EQ(wall.EndFrame, t[8].DirEnd(0));
    wall.CurAction = 32;
    wall.CalcActorFrame();
    EXPECT_EQ(wall.WallFrame, 0);
    EXPECT_EQ(wall.StartFrame, t[8].DirEnd(0));
}

} // namespace
