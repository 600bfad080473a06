#pragma once
// The small geometry of the world: the eight directions (0 up, clockwise)
// and the steps they make, the direction from one cell toward another, the
// cells in front of and behind a cell, and distances. Pure functions.
#include <cstdint>

// max(|x1 - x2|, |y1 - y2|).
int GetDistance(int x1, int y1, int x2, int y2);
// Moves (x, y) one cell in dir (0-7); other values leave it.
void GetNextPosXY(uint8_t dir, int& x, int& y);
// Moves (x, y) two cells in dir (0-7); other values leave it.
void GetNextRunXY(uint8_t dir, int& x, int& y);
// (x, y) moved one cell in dir, or against it; (x, y) for other values.
void GetFrontPosition(int x, int y, int dir, int& fx, int& fy);
void GetBackPosition(int x, int y, int dir, int& bx, int& by);
// The neighbour directions: one step counter-clockwise, one step clockwise.
int PrivDir(int d);
int NextDir(int d);
// The walking direction from (sx, sy) toward (tx, ty). The row band is
// one-sided on purpose: a target three or more columns away and one row
// above gives a horizontal step, one row below a diagonal one. A cell to
// itself gives 4.
int GetNextDirection(int sx, int sy, int tx, int ty);
// The 8-direction of a straight flight from (sx, sy) to (tx, ty); 4 to itself.
int GetFlyDirection(int sx, int sy, int tx, int ty);
// The 16-direction variant (0 up, 4 right, 8 down, 12 left); 8 to itself.
int GetFlyDirection16(int sx, int sy, int tx, int ty);
// Between map cells and the world map's square cells: x scaled by 32 / 48
// (or 48 / 32), truncated toward zero; y kept.
void MapXYToActorXY(int x, int y, int& ox, int& oy);
void ActorXYToMapXY(int x, int y, int& ox, int& oy);
