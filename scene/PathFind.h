#pragma once
// The path finder: a wave (breadth-by-cost) search over a window around the
// start and the target, traced back into a path of cells whose pairs of equal
// steps are merged into run steps, handed out point by point.
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Geometry.h"

// The current waypoint of the automatic walk; reset by FindPath and GetPointOver.
extern engine::Vec2 g_pathPoint;
// When the last search started (ms); the automatic walk reads it.
extern int64_t Time;

// One wave of the expansion: the cells reached at their cost relative to the
// wave before, and the direction by which each was reached.
class TWave {
public:
    struct Item {
        int32_t x, y;  // window cells
        int32_t cost;
        int32_t dir;   // 0-7
    };

    void Add(int x, int y, int cost, int dir) {
        Reserve(1);
        AddIf(true, x, y, cost, dir);
    }
    // Room for `n` more items without growing.
    void Reserve(int n) {
        if (count_ + n > static_cast<int>(items_.size())) items_.resize(static_cast<size_t>(count_ + n) * 2);
    }
    // Appends when `take` holds, without a branch (room reserved first).
    void AddIf(bool take, int x, int y, int cost, int dir) {
        items_[static_cast<size_t>(count_)] = Item{x, y, cost, dir};
        minCost_ = take && cost < minCost_ ? cost : minCost_;
        count_ += take;
    }
    // For a batch of AddIf without reloading the wave's fields: the next
    // free item (room reserved first), then the new count and minimum.
    Item* End() { return items_.data() + count_; }
    void Commit(int count, int minCost) {
        count_ = count;
        minCost_ = minCost;
    }
    // Empties the wave; the storage is kept for the next wave.
    void Clear();
    bool Start();
    bool Next();
    Item* GetItem() { return &items_[cursor_]; }
    int MinCost() const { return minCost_; }
    int Count() const { return count_; }

private:
    std::vector<Item> items_;
    int cursor_ = 0;
    int count_ = 0;
    int minCost_ = 1000000;
};

// Marks, for the map cells [left, left + width) x [top, top + height), the
// ones a path may enter: walkable[row * width + column] = 1. It answers what
// GameScene::NewCanWalkEx answers cell by cell, for the whole window at once.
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
    void TestNeighbours(TWave& current, TWave& next);
    void FindPathOnMap(int tx, int ty);
    void WalkToRun();
    void ExchangeWaves(TWave*& a, TWave*& b);
    void ClearPreparePath();
    int GetCost(int x, int y, int d) const;
    int MapX(int x) const { return x + m_nLeft; }
    int MapY(int y) const { return y + m_nTop; }
    int LoaclX(int x) const { return x - m_nLeft; }
    int LoaclY(int y) const { return y - m_nTop; }
    bool InWindow(int x, int y) const { return x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight; }
    // One cell of the distance grid. The grid has a border of one cell that
    // is never walkable, so neighbours need no bounds test.
    struct Cell {
        int32_t dist; // steps from the start; kOpen not reached; kWall never entered
        // Before the cell settles: the least total cost of an entry waiting
        // for it. After: the direction by which it was reached.
        int32_t aux;
    };
    static constexpr int32_t kOpen = -1, kWall = -2;
    Cell& At(int x, int y) { return m_Grid[static_cast<size_t>((y + 1) * m_nStride + x + 1)]; }
    int32_t& Dist(int x, int y) { return At(x, y).dist; }

    engine::Vec2 m_Target, m_TargetCopy, m_Start;
    std::atomic<bool> m_boSearching{false};
    bool m_boPathReady = false;
    int m_nMapWidth = 0, m_nMapHeight = 0;
    int m_nHandedOut = 0;
    int m_nLeft = 0, m_nTop = 0, m_nRight = 0, m_nBottom = 0;
    int m_nWidth = 0, m_nHeight = 0;

    // The distance grid of the window with its border; in use only during a
    // search (its storage is kept for the next one unless it was large).
    std::vector<Cell> m_Grid;
    int m_nStride = 0;
    int m_Offset[8] = {}; // index step of each direction
    // The walkable cells of the window as the fill gives them.
    std::vector<uint8_t> m_Walkable;
    TWave m_Waves[2];
    int m_nBase = 0; // total cost of the current pass

    std::vector<engine::Vec2> m_Path;     // traced, start first
    std::vector<engine::Vec2> m_PathList; // after the run merge, handed out from the front
    size_t m_nNextPoint = 0;

    PathWalkFill m_WalkFill;
    int m_nCurMapWidth = 0, m_nCurMapHeight = 0;
};
