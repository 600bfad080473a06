#include "scene/PathFind.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Clock.h"
#include "scene/CellGeometry.h"

engine::Vec2 g_pathPoint;
int64_t Time = 0;

// ---- TWave

void TWave::Clear() {
    cursor_ = 0;
    count_ = 0;
    minCost_ = 1000000;
}

bool TWave::Start() {
    cursor_ = 0;
    return count_ > 0;
}

bool TWave::Next() {
    ++cursor_;
    return cursor_ < count_;
}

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
    m_nStride = m_nWidth + 2;
    const size_t cells = static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight);
    m_Grid.assign(static_cast<size_t>(m_nStride) * static_cast<size_t>(m_nHeight + 2), Cell{kWall, INT32_MAX});
    for (int d = 0; d < 8; ++d) m_Offset[d] = kDY[d] * m_nStride + kDX[d];
    m_Walkable.assign(cells, 0);
    if (m_WalkFill && cells > 0) m_WalkFill(m_nLeft, m_nTop, m_nWidth, m_nHeight, m_Walkable.data());
    for (int y = 0; y < m_nHeight; ++y) {
        const uint8_t* row = &m_Walkable[static_cast<size_t>(y) * m_nWidth];
        Cell* cell = &At(0, y);
        for (int x = 0; x < m_nWidth; ++x) cell[x].dist = row[x] ? kOpen : kWall;
    }
}

void PathMap::ClearPreparePath() {
    // A small grid keeps its storage for the next search.
    constexpr size_t kKeepCells = 1 << 20;
    m_Grid.clear();
    m_Walkable.clear();
    if (m_Grid.capacity() > kKeepCells) {
        m_Grid.shrink_to_fit();
        m_Walkable.shrink_to_fit();
    }
}

int PathMap::GetCost(int x, int y, int d) const {
    if (!InWindow(x, y) || m_Grid[static_cast<size_t>((y + 1) * m_nStride + x + 1)].dist == kWall) return -1;
    return (d & 1) ? 6 : 4;
}

void PathMap::ExchangeWaves(TWave*& a, TWave*& b) {
    std::swap(a, b);
    b->Clear();
}

void PathMap::TestNeighbours(TWave& current, TWave& next) {
    const TWave::Item item = *current.GetItem();
    Cell* const here = &At(item.x, item.y);
    next.Reserve(8);
    // Locals, so that the cell writes cannot make the compiler reload them.
    TWave::Item* out = next.End();
    int added = 0;
    int minCost = next.MinCost();
    const int base = m_nBase;
    int offset[8];
    std::copy(m_Offset, m_Offset + 8, offset);
    for (int d = 0; d < 8; ++d) {
        Cell& c = here[offset[d]];
        const int cost = (d & 1) ? 6 : 4;
        const int total = base + cost;
        // Walkable, not settled, and no cheaper entry for it waits (a dearer
        // entry could never be the first to settle it; one of equal cost
        // may, by its place in the wave). Branch-free: the walk grid is random.
        const bool take = (c.dist == kOpen) & (c.aux >= total);
        c.aux = take ? total : c.aux;
        out[added] = TWave::Item{item.x + kDX[d], item.y + kDY[d], cost, d};
        minCost = take && cost < minCost ? cost : minCost;
        added += take;
    }
    next.Commit(next.Count() + added, minCost);
}

void PathMap::FillPathMap(int sx, int sy, int tx, int ty) {
    Time = engine::nowMs();
    GetClientRect(sx, sy, tx, ty);
    const int lsx = LoaclX(sx), lsy = LoaclY(sy);
    const int ltx = LoaclX(tx), lty = LoaclY(ty);
    // Either end outside the window: nothing can be found (a start outside
    // the map leaves an empty or far window).
    if (!InWindow(lsx, lsy) || !InWindow(ltx, lty)) {
        m_boSearching.store(false);
        ClearPreparePath();
        return;
    }
    TWave* w = &m_Waves[0];
    TWave* n = &m_Waves[1];
    w->Clear();
    n->Clear();
    PreparePathMap();

    m_nBase = 0;
    At(lsx, lsy).dist = 0;
    At(lsx, lsy).aux = 0;
    w->Add(lsx, lsy, 0, 0);
    w->Start();
    TestNeighbours(*w, *n);

    if (lsx != ltx || lsy != lty) {
        bool found = false;
        while (!found) {
            ExchangeWaves(w, n);
            if (!m_boSearching.load() || !w->Start()) break;
            const int minCost = w->MinCost();
            m_nBase += minCost;
            do {
                const TWave::Item r = *w->GetItem();
                const int cost = r.cost - minCost;
                if (cost >= 1) {
                    n->Add(r.x, r.y, cost, r.dir);
                    continue;
                }
                Cell& c = At(r.x, r.y);
                if (c.dist != kOpen) continue;
                c.dist = (&c)[-m_Offset[r.dir]].dist + 1;
                c.aux = r.dir;
                if (r.x == ltx && r.y == lty) {
                    found = true;
                    break;
                }
                TestNeighbours(*w, *n);
            } while (w->Next());
        }
    }
    FindPathOnMap(tx, ty);
}

void PathMap::FindPathOnMap(int tx, int ty) {
    m_Path.clear();
    const int x0 = LoaclX(tx), y0 = LoaclY(ty);
    if (!InWindow(x0, y0) || m_Grid.empty() || Dist(x0, y0) < 0) {
        m_boSearching.store(false);
        ClearPreparePath();
        return;
    }
    const int length = Dist(x0, y0) + 1;
    m_Path.assign(static_cast<size_t>(length), engine::Vec2());
    int x = x0, y = y0;
    while (Dist(x, y) >= 1) {
        const int d = At(x, y).aux;
        m_Path[static_cast<size_t>(Dist(x, y))] = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
        x -= kDX[d];
        y -= kDY[d];
    }
    m_Path[0] = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
    for (engine::Vec2& p : m_Path) {
        p.x += static_cast<float>(m_nLeft);
        p.y += static_cast<float>(m_nTop);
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
