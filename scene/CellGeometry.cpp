#include "scene/CellGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace {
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
    if (std::abs(ty - sy) >= 3 && sx >= tx - 1 && sx <= tx + 1) fx = 0;
    if (std::abs(tx - sx) >= 3 && sy >= ty && sy <= ty + 1) fy = 0;
    static constexpr int kDirOf[3][3] = {{7, 6, 5}, {0, 4, 4}, {1, 2, 3}}; // [fx + 1][fy + 1]
    return kDirOf[fx + 1][fy + 1];
}
