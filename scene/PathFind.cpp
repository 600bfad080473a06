#include "scene/PathFind.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "scene/CellGeometry.h"

engine::Vec2 g_pathPoint;
int64_t Time = 0;

// ---- TWave

void TWave::Add(int x, int y, int cost, int dir) {
    if (count_ < static_cast<int>(items_.size()))
        items_[count_] = Item{x, y, cost, dir};
    else
        items_.push_back(Item{x, y, cost, dir});
    if (cost < minCost_) minCost_ = cost;
    ++count_;
}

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

bool PathMap::CanWalkOnMap(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_nCurMapWidth || y >= m_nCurMapHeight || !m_WalkFill) return false;
    uint8_t walkable = 0;
    m_WalkFill(x, y, 1, 1, &walkable);
    return walkable != 0;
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
    m_Grid.assign(2 * cells, 0);
    for (size_t i = 0; i < cells; ++i) m_Grid[2 * i] = -1;
    m_Walkable.assign(cells, 0);
    if (m_WalkFill && cells > 0) m_WalkFill(m_nLeft, m_nTop, m_nWidth, m_nHeight, m_Walkable.data());
}

void PathMap::ClearPreparePath() {
    m_Grid.clear();
    m_Grid.shrink_to_fit();
    m_Walkable.clear();
    m_Walkable.shrink_to_fit();
}

int PathMap::GetCost(int x, int y, int d) const {
    if (!InWindow(x, y) || !m_Walkable[static_cast<size_t>(y) * m_nWidth + x]) return -1;
    return (d & 1) ? 6 : 4;
}

void PathMap::ExchangeWaves(TWave*& a, TWave*& b) {
    std::swap(a, b);
    b->Clear();
}

void PathMap::TestNeighbours(TWave& current, TWave& next) {
    const TWave::Item item = *current.GetItem();
    for (int d = 0; d < 8; ++d) {
        const int x = item.x + kDX[d], y = item.y + kDY[d];
        const int cost = GetCost(x, y, d);
        if (cost < 0 || Dist(x, y) != -1) continue;
        next.Add(x, y, cost, d);
    }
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

    Dist(lsx, lsy) = 0;
    DirAt(lsx, lsy) = 0;
    w->Add(lsx, lsy, 0, 0);
    w->Start();
    TestNeighbours(*w, *n);

    if (lsx != ltx || lsy != lty) {
        bool found = false;
        while (!found) {
            ExchangeWaves(w, n);
            if (!m_boSearching.load() || !w->Start()) break;
            const int minCost = w->MinCost();
            do {
                TWave::Item& r = *w->GetItem();
                const int cost = r.cost - minCost;
                if (cost >= 1) {
                    n->Add(r.x, r.y, cost, r.dir);
                    continue;
                }
                if (Dist(r.x, r.y) != -1) continue;
                Dist(r.x, r.y) = Dist(r.x - kDX[r.dir], r.y - kDY[r.dir]) + 1;
                DirAt(r.x, r.y) = r.dir;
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
        const int d = DirAt(x, y);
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
