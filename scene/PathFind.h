#pragma once
// The path finder: a least-cost search (4 a straight step, 6 a diagonal one)
// over a window around the start and the target, giving of all the cheapest
// paths the one whose steps, read from the start as directions 0-7, come
// first; its pairs of equal steps are merged into run steps, handed out point
// by point.
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Geometry.h"

// The current waypoint of the automatic walk; reset by FindPath and GetPointOver.
extern engine::Vec2 g_pathPoint;
// When the last search started (ms); the automatic walk reads it.
extern int64_t Time;

// Marks, for the map cells [left, left + width) x [top, top + height), the
// ones a path may enter: walkable[row * width + column] = 1. It answers what
// GameScene::NewCanWalkEx answers cell by cell, for a piece of the search
// window at a time: the search asks for the pieces it reaches.
using PathWalkFill = std::function<void(int left, int top, int width, int height, uint8_t* walkable)>;

class PathMap {
public:
    static PathMap* GetInstance();

    // Plans a path from (sx, sy) to (tx, ty) at once; IsPathReady tells
    // whether one was found. The last argument is not used.
    void FindPath(int sx, int sy, int tx, int ty, int mapWidth, int mapHeight, int = 0);
    // The next point of the path (the start cell first), or (0, 0) when none is left.
    engine::Vec2 GetPathPoint();
    // Drops the path.
    void GetPointOver();

    bool IsPathReady() const { return m_boPathReady; }
    bool IsSearching() const { return m_boSearching.load(); }
    // Clearing the flag stops a search that is running.
    void StopSearch() { m_boSearching.store(false); }
    int GetHandedOut() const { return m_nHandedOut; }
    // The points still to hand out.
    std::vector<engine::Vec2> GetRemainingPoints() const {
        return {m_PathList.begin() + static_cast<long>(m_nNextPoint), m_PathList.end()};
    }
    engine::Vec2 GetTarget() const { return m_Target; }
    // The cells of the last path found, step by step before the run merge.
    const std::vector<engine::Vec2>& GetTracedPath() const { return m_Path; }

    // Where the walkable cells come from; without one, no cell is walkable.
    void SetWalkFill(PathWalkFill fill) { m_WalkFill = std::move(fill); }
    // The current map: its size and its walkable cells (the play layer sets
    // it when a map is loaded; 0 x 0 when there is none).
    void SetMap(int width, int height, PathWalkFill fill) {
        m_nCurMapWidth = width;
        m_nCurMapHeight = height;
        m_WalkFill = std::move(fill);
    }
    // Points still to hand out.
    size_t GetPointsLeft() const { return m_PathList.size() - m_nNextPoint; }
    int GetMapWidth() const { return m_nCurMapWidth; }
    int GetMapHeight() const { return m_nCurMapHeight; }

    // Computes the search window only (left, top inclusive; right, bottom exclusive).
    void GetClientRect(int sx, int sy, int tx, int ty);
    int GetLeft() const { return m_nLeft; }
    int GetTop() const { return m_nTop; }
    int GetRight() const { return m_nRight; }
    int GetBottom() const { return m_nBottom; }

    static int DirToDX(int d);
    static int GetNextDirection(int sx, int sy, int tx, int ty);
    static int DirToDY(int d);

private:
    PathMap() = default;

    void FillPathMap(int sx, int sy, int tx, int ty);
    void PreparePathMap();
    void FindPathOnMap(int tx, int ty);
    void WalkToRun();
    void ClearPreparePath();
    int GetCost(int x, int y, int d);
    int MapX(int x) const { return x + m_nLeft; }
    int MapY(int y) const { return y + m_nTop; }
    int LoaclX(int x) const { return x - m_nLeft; }
    int LoaclY(int y) const { return y - m_nTop; }
    bool InWindow(int x, int y) const { return x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight; }

    // The search runs from the target back to the start, A* with the octile
    // distance to the start as its estimate; it settles the exact cost to the
    // target of every cell it needs, and the path is then read forward from
    // the start, taking at each cell the lowest direction that stays on a
    // cheapest path (the search goes on where that needs a cell not yet settled).
    static constexpr int32_t kNone = INT32_MAX;
    enum : uint8_t { kWalkable = 1, kSettled = 2, kFlooded = 4 };
    // The cell's walkability, its piece of the window read first when needed.
    bool Walkable(int x, int y) {
        const size_t tile = static_cast<size_t>(y >> kTileShift) * m_nTilesX + static_cast<size_t>(x >> kTileShift);
        if (!m_TileRead[tile]) ReadTile(x >> kTileShift, y >> kTileShift);
        return m_State[Index(x, y)] & kWalkable;
    }
    void ReadTile(int tx, int ty);
    // Reads the pieces that hold the cells around (x, y).
    void ReadAround(int x, int y);
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * m_nWidth + x; }
    int Estimate(int x, int y) const;
    void Push(int x, int y, int32_t cost);
    // Moves to the lowest level holding a cell; false when none does.
    bool NextLevel();
    // Settles the next cell of the search; false when none is left.
    bool Step();
    // Whether the cheapest cost from (x, y) to the target is `cost` (it is
    // known to be no less), searching on as far as that takes.
    bool CostIs(int x, int y, int32_t cost);
    // One cell of the flood from the start that proves a far target
    // unreachable when the search from the target would take long.
    void FloodStep();

    static constexpr int kTileShift = 4; // pieces of 16 x 16 cells
    engine::Vec2 m_Target, m_TargetCopy, m_Start;
    std::atomic<bool> m_boSearching{false};
    bool m_boPathReady = false;
    int m_nMapWidth = 0, m_nMapHeight = 0;
    int m_nHandedOut = 0;
    int m_nLeft = 0, m_nTop = 0, m_nRight = 0, m_nBottom = 0;
    int m_nWidth = 0, m_nHeight = 0;

    // The search's cells over the window; in use only during a search (the
    // storage is kept for the next one unless it was large).
    std::vector<int32_t> m_CostTo;  // cost to the target; kNone not reached
    std::vector<uint8_t> m_State;
    std::vector<uint8_t> m_TileRead;
    std::vector<uint8_t> m_TileBuffer;
    int m_nTilesX = 0;
    // The cells waiting, by the estimate of a whole path through them less
    // that of the target (the costs are small integers, so one list per
    // level; the last one added is taken first).
    std::vector<std::vector<int32_t>> m_Levels;
    size_t m_nLevel = 0;   // the lowest level that may hold a cell
    size_t m_nWaiting = 0;
    int m_nBaseLevel = 0;
    std::vector<int32_t> m_Flood;   // the flood's queue
    size_t m_nFloodNext = 0;
    bool m_bFlooding = false, m_bFloodDone = false, m_bTargetFlooded = false;
    int m_nStartX = 0, m_nStartY = 0, m_nGoalX = 0, m_nGoalY = 0; // window cells

    std::vector<engine::Vec2> m_Path;     // traced, start first
    std::vector<engine::Vec2> m_PathList; // after the run merge, handed out from the front
    size_t m_nNextPoint = 0;

    PathWalkFill m_WalkFill;
    int m_nCurMapWidth = 0, m_nCurMapHeight = 0;
};
