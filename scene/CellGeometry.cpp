/*
 * Computes steps, directions and distances between cells from one pair of offset tables, with y
 * growing downward. The functions share no changing state, and the step functions accept the
 * directions that the direction functions return, except for the 16-way result, which has its own
 * numbering.
 */
#include "scene/CellGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Read as pairs by direction: 3 is (1, 1), one cell right and one down.
constexpr int kDX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
} // namespace

int GetDistance(int x1, int y1, int x2, int y2) { return std::max(std::abs(x1 - x2), std::abs(y1 - y2)); }

void GetNextPosXY(uint8_t dir, int& x, int& y) {
    if (dir >= 8) return;
    x += kDX[dir];
    y += kDY[dir];
}

void GetNextRunXY(uint8_t dir, int& x, int& y) {
    if (dir >= 8) return;
    x += 2 * kDX[dir];
    y += 2 * kDY[dir];
}

void GetFrontPosition(int x, int y, int dir, int& fx, int& fy) {
    // Written before the range check, so a bad direction still yields the cell itself.
    fx = x;
    fy = y;
    if (dir < 0 || dir >= 8) return;
    fx += kDX[dir];
    fy += kDY[dir];
}

void GetBackPosition(int x, int y, int dir, int& bx, int& by) {
    bx = x;
    by = y;
    if (dir < 0 || dir >= 8) return;
    bx -= kDX[dir];
    by -= kDY[dir];
}

int PrivDir(int d) { return d <= 0 ? 7 : d - 1; }

int NextDir(int d) { return d >= 7 ? 0 : d + 1; }

int GetNextDirection(int sx, int sy, int tx, int ty) {
    int fx = tx > sx ? 1 : (tx < sx ? -1 : 0);
    int fy = ty > sy ? 1 : (ty < sy ? -1 : 0);
    // A far target in nearly the same column is approached straight: from (10, 10) to (11, 14) fx
    // becomes 0 and the result is 4, down.
    if (std::abs(ty - sy) >= 3 && sx >= tx - 1 && sx <= tx + 1) fx = 0;
    // From (10, 10), a target at (14, 9) gives 2, while (14, 11) keeps its fy and gives 3.
    if (std::abs(tx - sx) >= 3 && sy >= ty && sy <= ty + 1) fy = 0;
    static constexpr int kDirOf[3][3] = {{7, 6, 5}, {0, 4, 4}, {1, 2, 3}}; // [fx + 1][fy + 1]
    return kDirOf[fx + 1][fy + 1];
}

int GetFlyDirection(int sx, int sy, int tx, int ty) {
    const int dx = tx - sx, dy = ty - sy;
    if (dx == 0) return dy < 0 ? 0 : 4;
    if (dy == 0) return dx < 0 ? 6 : 2;
    // Doubles keep the fractions of the ratios: for 10 across and 3 down, 3 < 3.33 counts as
    // horizontal.
    const double a = std::abs(dx), b = std::abs(dy);
    const int vertical = dy < 0 ? 0 : 4;
    const int horizontal = dx < 0 ? 6 : 2;
    if (b > 2.5 * a) return vertical;
    if (b < a / 3) return horizontal;
    if (dx > 0) return dy < 0 ? 1 : 3;
    return dy < 0 ? 7 : 5;
}

int GetFlyDirection16(int sx, int sy, int tx, int ty) {
    const int dx = tx - sx, dy = ty - sy;
    if (dx == 0) return dy < 0 ? 0 : 8;
    if (dy == 0) return dx < 0 ? 12 : 4;
    const double a = std::abs(dx), b = std::abs(dy);
    // Steps from the vertical of the quadrant toward its horizontal.
    int steps = 4;
    if (b > 4 * a)
        steps = 0;
    else if (b > 1.4 * a)
        steps = 1;
    else if (b > a / 1.9)
        steps = 2;
    else if (b > 0.25 * a)
        steps = 3;
    // The steps are mirrored into the other quadrants; the remainder turns 16 into 0. For (-3, -3)
    // steps is 2 and the result 14.
    if (dy < 0) return dx > 0 ? steps : (16 - steps) % 16;
    return dx > 0 ? 8 - steps : 8 + steps;
}

void MapXYToActorXY(int x, int y, int& ox, int& oy) {
    // The truncation loses part of a cell: 100 becomes 66, and ActorXYToMapXY turns that into 99.
    ox = x * 32 / 48;
    oy = y;
}

void ActorXYToMapXY(int x, int y, int& ox, int& oy) {
    ox = x * 48 / 32;
    oy = y;
}
