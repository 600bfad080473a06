// Cell geometry the player's steps and paths are built on.
#include <gtest/gtest.h>

#include "scene/CellGeometry.h"

namespace {

TEST(CellGeometry, DirectionTowardACellKeepsItsOneSidedRowBand) {
    // Codes run clockwise from 0 for up, with y growing downward. The band that still counts as
    // level is lopsided: from 0,0 a target at 5,-1 gives 2 (right), while 5,1 already gives 3
    // (down-right). The own cell gives 4.
    struct Case {
        int sx, sy, tx, ty, dir;
    } cases[] = {
        {0, 0, 5, -1, 2}, {0, 0, 5, 1, 3},  {0, 0, 1, -4, 0}, {0, 0, 1, 4, 4}, {0, 0, 1, 2, 3},
        {0, 0, 0, 0, 4},  {0, 0, -1, -1, 7}, {0, 0, -3, 0, 6}, {0, 0, -1, 1, 5}, {0, 0, 2, -2, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetNextDirection(c.sx, c.sy, c.tx, c.ty), c.dir) << c.sx << "," << c.sy << " -> " << c.tx << "," << c.ty;
}

TEST(CellGeometry, StepsNeighboursAndDistances) {
    EXPECT_EQ(PrivDir(0), 7);
    // Out-of-range input is clamped to the wrap, not taken modulo 8: -3 gives 7 and 9 gives 0.
    EXPECT_EQ(PrivDir(-3), 7);
    EXPECT_EQ(NextDir(7), 0);
    EXPECT_EQ(NextDir(9), 0);
    EXPECT_EQ(NextDir(3), 4);
    int x = 10, y = 10;
    // x and y are changed in place, so the steps add up: 10,10 becomes 11,11, then a run of two
    // cells left gives 9,11. Code 8 is no direction and leaves x at 9.
    GetNextPosXY(3, x, y);
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 11);
    GetNextRunXY(6, x, y);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 11);
    GetNextPosXY(8, x, y);
    EXPECT_EQ(x, 9);
    int bx = 0, by = 0;
    GetBackPosition(5, 5, 1, bx, by);
    EXPECT_EQ(bx, 4);
    EXPECT_EQ(by, 6);
    GetFrontPosition(5, 5, 9, bx, by);
    EXPECT_EQ(bx, 5);
    EXPECT_EQ(by, 5);
    // 3 columns and 2 rows apart count as 3, not as the sum 5.
    EXPECT_EQ(GetDistance(1, 1, 4, -1), 3);
}

TEST(CellGeometry, FlightDirections) {
    EXPECT_EQ(GetFlyDirection(0, 0, 0, 0), 4);
    EXPECT_EQ(GetFlyDirection(0, 0, 2, -5), 1) << "b = 2.5 a is not above it";
    EXPECT_EQ(GetFlyDirection(0, 0, 2, -6), 0);
    EXPECT_EQ(GetFlyDirection(0, 0, -7, 2), 6);
    EXPECT_EQ(GetFlyDirection(0, 0, -3, 3), 5);
    EXPECT_EQ(GetFlyDirection16(0, 0, 0, 0), 8);
    // Up-right from vertical to horizontal, and the other quadrants.
    const int upRight[5] = {0, 1, 2, 3, 4}, downRight[5] = {8, 7, 6, 5, 4};
    const int downLeft[5] = {8, 9, 10, 11, 12}, upLeft[5] = {0, 15, 14, 13, 12};
    // With a = 10 the limits are 40, 14, about 5.3 and 2.5, so each b falls in its own band.
    const int b[5] = {50, 20, 10, 4, 1}; // a = 10: b > 4a, > 1.4a, > a/1.9, > a/4, else
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(GetFlyDirection16(0, 0, 10, -b[i]), upRight[i]) << i;
        EXPECT_EQ(GetFlyDirection16(0, 0, 10, b[i]), downRight[i]) << i;
        EXPECT_EQ(GetFlyDirection16(0, 0, -10, b[i]), downLeft[i]) << i;
        EXPECT_EQ(GetFlyDirection16(0, 0, -10, -b[i]), upLeft[i]) << i;
    }
}

} // namespace
