#include "scene/PathFind.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Clock.h"
#include "scene/CellGeometry.h"

engine::Vec2 g_pathPoint;
int64_t Time = 0;

// ---- PathMap

namespace {
constexpr int kMargin = 48;
constexpr int kDX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
} // namespace

int PathMap::GetNextDirection(int sx, int sy, int tx, int ty) { return ::GetNextDirection(sx, sy, tx, ty); }

PathMap* PathMap::GetInstance() {
    static PathMap* instance = new PathMap();
    return instance;
}

int PathMap::DirToDX(int d) { return d >= 0 && d < 8 ? kDX[d] : -1; }
int PathMap::DirToDY(int d) { return d >= 0 && d < 8 ? kDY[d] : -1; }

void PathMap::FindPath(int sx, int sy, int tx, int ty, int mapWidth, int mapHeight, int) {
    g_pathPoint = engine::Vec2();
    m_PathList.clear();
    m_nNextPoint = 0;
    m_nMapWidth = mapWidth;
    m_nMapHeight = mapHeight;
    m_nHandedOut = 0;
    m_Target = m_TargetCopy = engine::Vec2(static_cast<float>(tx), static_cast<float>(ty));
    m_Start = engine::Vec2(static_cast<float>(sx), static_cast<float>(sy));
    m_boSearching.store(true);
    m_boPathReady = false;
    FillPathMap(sx, sy, tx, ty);
}

engine::Vec2 PathMap::GetPathPoint() {
    if (!m_boPathReady || m_nNextPoint >= m_PathList.size()) return engine::Vec2();
    ++m_nHandedOut;
    return m_PathList[m_nNextPoint++];
}

void PathMap::GetPointOver() {
    g_pathPoint = engine::Vec2();
    m_PathList.clear();
    m_nNextPoint = 0;
    m_boPathReady = false;
    m_Target = engine::Vec2();
}

void PathMap::GetClientRect(int sx, int sy, int tx, int ty) {
    const int minX = std::min(sx, tx), maxX = std::max(sx, tx);
    const int minY = std::min(sy, ty), maxY = std::max(sy, ty);
    m_nLeft = std::max(minX - kMargin, 0);
    m_nRight = std::min(maxX + kMargin + 1, m_nMapWidth);
    m_nTop = std::max(minY - kMargin, 0);
    m_nBottom = std::min(maxY + kMargin + 1, m_nMapHeight);
    if (m_nLeft >= m_nRight) m_nRight = std::min(minX <= kMargin ? 1 : minX - kMargin + 1, m_nMapWidth);
    if (m_nTop >= m_nBottom) m_nBottom = std::min(minY <= kMargin ? 1 : minY - kMargin + 1, m_nMapHeight);
    m_nWidth = std::max(m_nRight - m_nLeft, 0);
    m_nHeight = std::max(m_nBottom - m_nTop, 0);
}

void PathMap::PreparePathMap() {
    const size_t cells = static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight);
    m_nTilesX = (m_nWidth + (1 << kTileShift) - 1) >> kTileShift;
    const int tilesY = (m_nHeight + (1 << kTileShift) - 1) >> kTileShift;
    // The cells are set when their piece is read; only the pieces' marks are cleared here.
    m_CostTo.resize(cells);
    m_State.resize(cells);
    m_TileRead.assign(static_cast<size_t>(m_nTilesX) * static_cast<size_t>(tilesY), 0);
    m_TileBuffer.resize(static_cast<size_t>(1) << (2 * kTileShift));
    for (std::vector<int32_t>& level : m_Levels) level.clear();
    m_nLevel = 0;
    m_nWaiting = 0;
    m_Flood.clear();
    m_nFloodNext = 0;
    m_bFlooding = m_bFloodDone = m_bTargetFlooded = false;
}

void PathMap::ReadTile(int tx, int ty) {
    m_TileRead[static_cast<size_t>(ty) * m_nTilesX + tx] = 1;
    const int x0 = tx << kTileShift, y0 = ty << kTileShift;
    const int w = std::min(1 << kTileShift, m_nWidth - x0), h = std::min(1 << kTileShift, m_nHeight - y0);
    uint8_t* buffer = m_TileBuffer.data();
    std::fill(buffer, buffer + w * h, 0);
    if (m_WalkFill) m_WalkFill(MapX(x0), MapY(y0), w, h, buffer);
    for (int y = 0; y < h; ++y) {
        const size_t row = Index(x0, y0 + y);
        for (int x = 0; x < w; ++x) {
            m_State[row + x] = buffer[y * w + x] ? kWalkable : 0;
            m_CostTo[row + x] = kNone;
        }
    }
}

void PathMap::ReadAround(int x, int y) {
    const int tx0 = std::max(x - 1, 0) >> kTileShift, tx1 = std::min(x + 1, m_nWidth - 1) >> kTileShift;
    const int ty0 = std::max(y - 1, 0) >> kTileShift, ty1 = std::min(y + 1, m_nHeight - 1) >> kTileShift;
    for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx)
            if (!m_TileRead[static_cast<size_t>(ty) * m_nTilesX + tx]) ReadTile(tx, ty);
}

void PathMap::ClearPreparePath() {
    // A small window keeps its storage for the next search.
    constexpr size_t kKeepCells = 1 << 20;
    if (m_CostTo.capacity() > kKeepCells) {
        m_CostTo = {};
        m_State = {};
        m_Levels = {};
        m_Flood = {};
    }
    m_TileRead.clear();
}

int PathMap::GetCost(int x, int y, int d) {
    if (!InWindow(x, y) || !Walkable(x, y)) return -1;
    return (d & 1) ? 6 : 4;
}

// The octile distance to the start with steps of 4 and 6: never more than
// the cost of any path, and it falls by no more than a step's cost per step.
int PathMap::Estimate(int x, int y) const {
    const int dx = std::abs(x - m_nStartX), dy = std::abs(y - m_nStartY);
    return 4 * std::max(dx, dy) + 2 * std::min(dx, dy);
}

void PathMap::Push(int x, int y, int32_t cost) {
    // The estimate never falls by more than a step costs, so nothing is
    // pushed below the level being taken.
    const size_t level = static_cast<size_t>(cost + Estimate(x, y) - m_nBaseLevel);
    if (level >= m_Levels.size()) m_Levels.resize(level + 64);
    m_Levels[level].push_back(static_cast<int32_t>(Index(x, y)));
    ++m_nWaiting;
}

bool PathMap::NextLevel() {
    while (m_nLevel < m_Levels.size() && m_Levels[m_nLevel].empty()) ++m_nLevel;
    return m_nLevel < m_Levels.size();
}

bool PathMap::Step() {
    while (m_nWaiting > 0 && m_boSearching.load(std::memory_order_relaxed)) {
        NextLevel();
        std::vector<int32_t>& level = m_Levels[m_nLevel];
        const int32_t cell = level.back();
        level.pop_back();
        --m_nWaiting;
        const size_t i = static_cast<size_t>(cell);
        const int x = cell % m_nWidth, y = cell / m_nWidth;
        const int32_t cost = m_CostTo[i];
        // Settled already, or waiting at a lower level since this entry was made.
        if ((m_State[i] & kSettled) || cost + Estimate(x, y) - m_nBaseLevel != static_cast<int>(m_nLevel)) continue;
        m_State[i] |= kSettled;
        if (m_bFlooding) FloodStep();
        // Paths leave the start and never come back to it.
        if (x == m_nStartX && y == m_nStartY) return true;
        ReadAround(x, y);
        const size_t start = Index(m_nStartX, m_nStartY);
        for (int d = 0; d < 8; ++d) {
            // The cell from which a step in direction d arrives here.
            const int px = x - kDX[d], py = y - kDY[d];
            if (!InWindow(px, py)) continue;
            const size_t p = Index(px, py);
            const uint8_t state = m_State[p];
            if ((state & kSettled) || (!(state & kWalkable) && p != start)) continue;
            const int32_t through = cost + ((d & 1) ? 6 : 4);
            if (through >= m_CostTo[p]) continue;
            m_CostTo[p] = through;
            Push(px, py, through);
        }
        return true;
    }
    return false;
}

void PathMap::FloodStep() {
    if (m_bFloodDone) return;
    if (m_nFloodNext >= m_Flood.size()) {
        m_bFloodDone = true;
        return;
    }
    const int32_t cell = m_Flood[m_nFloodNext++];
    const int x = cell % m_nWidth, y = cell / m_nWidth;
    for (int d = 0; d < 8; ++d) {
        const int nx = x + kDX[d], ny = y + kDY[d];
        if (!InWindow(nx, ny) || !Walkable(nx, ny)) continue;
        uint8_t& state = m_State[Index(nx, ny)];
        if (state & kFlooded) continue;
        state |= kFlooded;
        if (nx == m_nGoalX && ny == m_nGoalY) {
            // Reachable: the search from the target will get there.
            m_bTargetFlooded = m_bFloodDone = true;
            m_bFlooding = false;
            return;
        }
        m_Flood.push_back(static_cast<int32_t>(Index(nx, ny)));
    }
}

bool PathMap::CostIs(int x, int y, int32_t cost) {
    const size_t i = Index(x, y);
    const size_t bound = static_cast<size_t>(cost + Estimate(x, y));
    for (;;) {
        if (m_CostTo[i] <= cost) return true;
        if (m_State[i] & kSettled) return false;
        // Every cell not yet settled costs at least the least estimate waiting.
        if (!NextLevel() || m_nLevel + static_cast<size_t>(m_nBaseLevel) > bound) return false;
        if (!Step()) return false;
    }
}

void PathMap::FillPathMap(int sx, int sy, int tx, int ty) {
    Time = engine::nowMs();
    GetClientRect(sx, sy, tx, ty);
    m_Path.clear();
    m_nStartX = LoaclX(sx);
    m_nStartY = LoaclY(sy);
    m_nGoalX = LoaclX(tx);
    m_nGoalY = LoaclY(ty);
    // Either end outside the window: nothing can be found (a start outside
    // the map leaves an empty or far window).
    if (!InWindow(m_nStartX, m_nStartY) || !InWindow(m_nGoalX, m_nGoalY)) {
        m_boSearching.store(false);
        ClearPreparePath();
        return;
    }
    PreparePathMap();
    (void)Walkable(m_nStartX, m_nStartY); // the start's piece is read: its cell is looked at
    if (m_nStartX == m_nGoalX && m_nStartY == m_nGoalY) {
        FindPathOnMap(tx, ty);
        return;
    }
    // Only a cell that can be entered can be the target.
    if (Walkable(m_nGoalX, m_nGoalY)) {
        const size_t goal = Index(m_nGoalX, m_nGoalY);
        m_CostTo[goal] = 0;
        m_nBaseLevel = Estimate(m_nGoalX, m_nGoalY);
        Push(m_nGoalX, m_nGoalY, 0);
    }
    // A search that has settled this many cells without reaching the start
    // floods from the start beside it, one cell per settled cell: when the
    // start's side is the closed one, the flood ends first.
    constexpr int kFloodAfter = 2048;
    const size_t start = Index(m_nStartX, m_nStartY);
    for (int settled = 0; !(m_State[start] & kSettled); ++settled) {
        if (settled == kFloodAfter && m_nWaiting > 0) {
            m_bFlooding = true;
            m_State[start] |= kFlooded;
            m_Flood.push_back(static_cast<int32_t>(start));
        }
        if (m_bFloodDone && !m_bTargetFlooded) break;
        if (!Step()) break;
    }
    FindPathOnMap(tx, ty);
}

void PathMap::FindPathOnMap(int, int) {
    m_Path.clear();
    const bool same = m_nStartX == m_nGoalX && m_nStartY == m_nGoalY;
    const size_t start = Index(m_nStartX, m_nStartY);
    if (!same && (!(m_State[start] & kSettled) || !m_boSearching.load())) {
        m_boSearching.store(false);
        ClearPreparePath();
        return;
    }
    // Forward from the start: the lowest direction whose cell keeps the cost
    // to the target falling by exactly that step's cost.
    int x = m_nStartX, y = m_nStartY;
    int32_t left = same ? 0 : m_CostTo[start];
    m_Path.emplace_back(static_cast<float>(MapX(x)), static_cast<float>(MapY(y)));
    while (left > 0) {
        bool stepped = false;
        for (int d = 0; d < 8 && !stepped; ++d) {
            const int nx = x + kDX[d], ny = y + kDY[d];
            const int cost = GetCost(nx, ny, d);
            if (cost < 0 || cost > left || !CostIs(nx, ny, left - cost)) continue;
            x = nx;
            y = ny;
            left -= cost;
            stepped = true;
        }
        if (!stepped) { // cannot happen: the start's cost came from such a chain
            m_Path.clear();
            m_boSearching.store(false);
            ClearPreparePath();
            return;
        }
        m_Path.emplace_back(static_cast<float>(MapX(x)), static_cast<float>(MapY(y)));
    }
    ClearPreparePath();
    WalkToRun();
    m_boSearching.store(false);
    m_boPathReady = true;
}

void PathMap::WalkToRun() {
    std::vector<engine::Vec2> work = m_Path;
    const engine::Vec2 marked(-1, -1);
    for (size_t j = 2; j < work.size(); ++j) {
        const int ax = static_cast<int>(work[j - 2].x), ay = static_cast<int>(work[j - 2].y);
        const int bx = static_cast<int>(work[j - 1].x), by = static_cast<int>(work[j - 1].y);
        const int cx = static_cast<int>(work[j].x), cy = static_cast<int>(work[j].y);
        if (GetNextDirection(ax, ay, bx, by) == GetNextDirection(bx, by, cx, cy)) work[j - 1] = marked;
    }
    m_PathList.clear();
    m_nNextPoint = 0;
    for (const engine::Vec2& p : work)
        if (!(p.x == marked.x && p.y == marked.y)) m_PathList.push_back(p);
}
