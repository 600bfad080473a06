// Path finding: the search over a window, the path read from it and the run
// merge, on small maps drawn as text and on random maps checked cell for cell
// against the wave search the path finder first did.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "scene/PathFind.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

// A map drawn as rows of text: '#' is a wall, anything else free.
struct TextMap {
    int width = 0, height = 0;
    std::vector<uint8_t> free;
    explicit TextMap(const std::vector<std::string>& rows) {
        height = static_cast<int>(rows.size());
        width = static_cast<int>(rows[0].size());
        for (const std::string& r : rows)
            for (char c : r) free.push_back(c == '#' ? 0 : 1);
    }
    TextMap(int w, int h) : width(w), height(h), free(static_cast<size_t>(w) * h, 1) {}
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && free[y * width + x]; }
    PathWalkFill fill() const {
        return [this](int left, int top, int w, int h, uint8_t* out) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) out[y * w + x] = at(left + x, top + y) ? 1 : 0;
        };
    }
};

Points toPoints(const std::vector<engine::Vec2>& v) {
    Points out;
    for (const auto& p : v) out.emplace_back(static_cast<int>(p.x), static_cast<int>(p.y));
    return out;
}

class PathFinding : public ::testing::Test {
protected:
    void TearDown() override {
        PathMap::GetInstance()->GetPointOver();
        PathMap::GetInstance()->SetWalkFill({});
    }
    // Plans on `map` and answers the path list (empty when none was found).
    Points plan(const TextMap& map, int sx, int sy, int tx, int ty) {
        PathMap* pm = PathMap::GetInstance();
        pm->SetWalkFill(map.fill());
        pm->FindPath(sx, sy, tx, ty, map.width, map.height, 0);
        EXPECT_FALSE(pm->IsSearching());
        if (!pm->IsPathReady()) return {};
        return toPoints(pm->GetRemainingPoints());
    }
};

struct MergeCase {
    const char* what;
    int sx, sy, tx, ty;
    Points expected;
};

TEST_F(PathFinding, StraightAndDiagonalRunsMergeIntoRunSteps) {
    const TextMap open(20, 20);
    const std::vector<MergeCase> cases = {
        {"five cells right", 0, 0, 4, 0, {{0, 0}, {2, 0}, {4, 0}}},
        {"five cells up", 5, 10, 5, 6, {{5, 10}, {5, 8}, {5, 6}}},
        {"up-left diagonal", 10, 10, 6, 6, {{10, 10}, {8, 8}, {6, 6}}},
        // From the marked point the direction equals the down-right step, so
        // every middle point of a down-right diagonal goes.
        {"down-right diagonal", 5, 5, 10, 10, {{5, 5}, {10, 10}}},
        {"next cell", 3, 3, 4, 3, {{3, 3}, {4, 3}}},
        {"start is the target", 7, 7, 7, 7, {{7, 7}}},
        {"two cells left", 9, 2, 7, 2, {{9, 2}, {7, 2}}},
    };
    for (const MergeCase& c : cases) EXPECT_EQ(plan(open, c.sx, c.sy, c.tx, c.ty), c.expected) << c.what;
}

TEST_F(PathFinding, FollowsTheOnlyCheapestCellsThroughACorridor) {
    const TextMap map({
        "..####",
        "#.####",
        "#.....",
    });
    PathMap* pm = PathMap::GetInstance();
    // Hand-checked: down-right twice (6 + 6), then right three times (4 each);
    // every other way costs more.
    const Points merged = plan(map, 0, 0, 5, 2);
    ASSERT_TRUE(pm->IsPathReady());
    EXPECT_EQ(toPoints(pm->GetTracedPath()), (Points{{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}));
    EXPECT_EQ(merged, (Points{{0, 0}, {2, 2}, {4, 2}, {5, 2}}));
}

TEST_F(PathFinding, NoPathToAWalledOffOrBlockedTargetOrOutsideTheMap) {
    const TextMap map({
        ".....",
        ".###.",
        ".#.#.",
        ".###.",
        ".....",
    });
    PathMap* pm = PathMap::GetInstance();
    EXPECT_TRUE(plan(map, 0, 0, 2, 2).empty()) << "walled off";
    EXPECT_FALSE(pm->IsPathReady());
    EXPECT_TRUE(plan(map, 0, 0, 1, 1).empty()) << "the target itself is a wall";
    EXPECT_TRUE(plan(map, 0, 0, 9, 0).empty()) << "beyond the map's right edge";
    EXPECT_TRUE(plan(map, 0, 0, -1, 0).empty()) << "negative target";
    EXPECT_EQ(pm->GetPathPoint().x, 0.f);
    // The same search is fine afterwards.
    EXPECT_EQ(plan(map, 0, 0, 4, 4).front(), (std::pair<int, int>{0, 0}));
}

TEST_F(PathFinding, TheWindowReachesFortyEightCellsBeyondStartAndTargetInsideTheMap) {
    PathMap* pm = PathMap::GetInstance();
    const TextMap big(300, 200);
    pm->SetWalkFill(big.fill());
    pm->FindPath(100, 100, 110, 90, 300, 200, 0);
    EXPECT_EQ(pm->GetLeft(), 52);
    EXPECT_EQ(pm->GetRight(), 159);
    EXPECT_EQ(pm->GetTop(), 42);
    EXPECT_EQ(pm->GetBottom(), 149);
    // Clipped at the map's edges.
    pm->FindPath(5, 190, 20, 199, 300, 200, 0);
    EXPECT_EQ(pm->GetLeft(), 0);
    EXPECT_EQ(pm->GetRight(), 69);
    EXPECT_EQ(pm->GetTop(), 142);
    EXPECT_EQ(pm->GetBottom(), 200);
    EXPECT_TRUE(pm->IsPathReady());
    // A path that would need a detour outside the window is not found: a
    // wall right across the window between start and target, open only
    // more than 48 cells beyond both.
    TextMap walled(300, 20);
    for (int y = 0; y < 20; ++y) walled.free[y * 300 + 150] = 0;
    walled.free[19 * 300 + 150] = 1; // a gap in the bottom row is inside the window
    pm->SetWalkFill(walled.fill());
    pm->FindPath(149, 0, 151, 0, 300, 20, 0);
    EXPECT_TRUE(pm->IsPathReady());
    TextMap tall(20, 300);
    for (int x = 0; x < 20; ++x) tall.free[150 * 20 + x] = 0;
    tall.free[150 * 20 + 0] = 1;
    pm->SetWalkFill(tall.fill());
    // Start and target at x = 19, the gap at x = 0: inside the window (19 - 48 < 0).
    pm->FindPath(19, 149, 19, 151, 20, 300, 0);
    EXPECT_TRUE(pm->IsPathReady());
    TextMap wide(200, 300);
    for (int x = 0; x < 200; ++x) wide.free[150 * 200 + x] = 0;
    wide.free[150 * 200 + 0] = 1; // 150 - 48 = 102 > 0: the gap lies outside the window
    pm->SetWalkFill(wide.fill());
    pm->FindPath(150, 149, 150, 151, 200, 300, 0);
    EXPECT_FALSE(pm->IsPathReady());
}

TEST_F(PathFinding, PointsAreHandedOutStartFirstAndThePathCanBeDropped) {
    const TextMap open(10, 10);
    PathMap* pm = PathMap::GetInstance();
    pm->SetWalkFill(open.fill());
    pm->FindPath(0, 0, 4, 0, 10, 10, 0);
    ASSERT_TRUE(pm->IsPathReady());
    const Points expected = {{0, 0}, {2, 0}, {4, 0}};
    for (const auto& p : expected) {
        const engine::Vec2 got = pm->GetPathPoint();
        EXPECT_EQ(std::make_pair(static_cast<int>(got.x), static_cast<int>(got.y)), p);
    }
    EXPECT_EQ(pm->GetHandedOut(), 3);
    const engine::Vec2 none = pm->GetPathPoint();
    EXPECT_EQ(none.x, 0.f);
    EXPECT_EQ(none.y, 0.f);
    EXPECT_EQ(pm->GetHandedOut(), 3);

    pm->FindPath(0, 0, 4, 4, 10, 10, 0);
    g_pathPoint = engine::Vec2(3, 3);
    pm->GetPointOver();
    EXPECT_FALSE(pm->IsPathReady());
    EXPECT_EQ(g_pathPoint.x, 0.f);
    EXPECT_EQ(pm->GetTarget().x, 0.f);
    EXPECT_EQ(pm->GetPathPoint().x, 0.f);
}

TEST_F(PathFinding, DirectionSteps) {
    const int dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    const int dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    for (int d = 0; d < 8; ++d) {
        EXPECT_EQ(PathMap::DirToDX(d), dx[d]);
        EXPECT_EQ(PathMap::DirToDY(d), dy[d]);
    }
    EXPECT_EQ(PathMap::DirToDX(8), -1);
    EXPECT_EQ(PathMap::DirToDY(-1), -1);
}

// The wave search over the window, step by step as the path finder first
// did it: each pass settles, in wave order, the entries at the wave's least
// cost and carries the others with their cost lowered by it; a cell's first
// settling wins. The traced cells (start first), or none.
Points waveReference(const TextMap& map, int left, int top, int right, int bottom, int sx, int sy, int tx, int ty) {
    const int dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    const int dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    const int w = right - left, h = bottom - top;
    const int lsx = sx - left, lsy = sy - top, ltx = tx - left, lty = ty - top;
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h; };
    if (!inside(lsx, lsy) || !inside(ltx, lty)) return {};
    struct Item {
        int x, y, cost, dir;
    };
    struct Wave {
        std::vector<Item> items;
        int minCost = 1000000;
        void add(const Item& i) {
            items.push_back(i);
            minCost = std::min(minCost, i.cost);
        }
    };
    std::vector<int> dist(static_cast<size_t>(w) * h, -1), dir(dist.size(), 0);
    auto at = [&](std::vector<int>& v, int x, int y) -> int& { return v[static_cast<size_t>(y) * w + x]; };
    Wave next;
    auto expand = [&](const Item& r) {
        for (int d = 0; d < 8; ++d) {
            const int nx = r.x + dx[d], ny = r.y + dy[d];
            if (inside(nx, ny) && map.at(left + nx, top + ny) && at(dist, nx, ny) < 0)
                next.add({nx, ny, (d & 1) ? 6 : 4, d});
        }
    };
    at(dist, lsx, lsy) = 0;
    expand({lsx, lsy, 0, 0});
    bool found = lsx == ltx && lsy == lty;
    while (!found && !next.items.empty()) {
        Wave wave = std::move(next);
        next = Wave();
        for (const Item& item : wave.items) {
            Item r = item;
            r.cost -= wave.minCost;
            if (r.cost >= 1) {
                next.add(r);
                continue;
            }
            if (at(dist, r.x, r.y) >= 0) continue;
            at(dist, r.x, r.y) = at(dist, r.x - dx[r.dir], r.y - dy[r.dir]) + 1;
            at(dir, r.x, r.y) = r.dir;
            if (r.x == ltx && r.y == lty) {
                found = true;
                break;
            }
            expand(r);
        }
    }
    if (!found) return {};
    Points path(static_cast<size_t>(at(dist, ltx, lty)) + 1);
    for (int x = ltx, y = lty;;) {
        const int k = at(dist, x, y);
        path[static_cast<size_t>(k)] = {left + x, top + y};
        if (k == 0) break;
        const int d = at(dir, x, y);
        x -= dx[d];
        y -= dy[d];
    }
    return path;
}

int pathCost(const Points& path) {
    int cost = 0;
    for (size_t i = 1; i < path.size(); ++i)
        cost += (path[i].first != path[i - 1].first && path[i].second != path[i - 1].second) ? 6 : 4;
    return cost;
}

struct RandomCase {
    const char* what;
    int width, height;
    int wallPercent;
    int actors;    // blocked cells dropped on the map after the walls
    int maxReach;  // target within this many cells of the start (0: anywhere)
    int rounds;
};

// The search answers what the wave answers: the same cells, so the same cost
// and, where several paths cost the same, the same one; and no path where
// the wave has none. Open maps have the most ties; dense ones the most
// detours and closed-off targets; the large ones clip the window.
TEST_F(PathFinding, RandomMapsGiveTheWavesPathCellForCell) {
    const std::vector<RandomCase> cases = {
        {"open", 60, 50, 0, 0, 0, 30},
        {"open with actors", 60, 50, 0, 40, 0, 40},
        {"sparse walls", 80, 60, 10, 30, 0, 60},
        {"walls and actors", 40, 30, 28, 20, 0, 120},
        {"dense walls", 40, 30, 42, 10, 0, 150},
        {"large map, short paths", 300, 300, 20, 200, 40, 40},
        {"large map, long paths", 400, 300, 15, 200, 0, 20},
        {"thin map", 200, 3, 20, 5, 0, 60},
    };
    std::mt19937 rng(1234);
    PathMap* pm = PathMap::GetInstance();
    for (const RandomCase& c : cases) {
        int found = 0, missing = 0;
        for (int round = 0; round < c.rounds; ++round) {
            TextMap map(c.width, c.height);
            for (auto& cell : map.free) cell = static_cast<int>(rng() % 100) < c.wallPercent ? 0 : 1;
            for (int i = 0; i < c.actors; ++i) map.free[rng() % map.free.size()] = 0;
            const int sx = static_cast<int>(rng() % c.width), sy = static_cast<int>(rng() % c.height);
            int tx = static_cast<int>(rng() % c.width), ty = static_cast<int>(rng() % c.height);
            if (c.maxReach > 0) {
                tx = std::clamp(sx + static_cast<int>(rng() % (2 * c.maxReach + 1)) - c.maxReach, 0, c.width - 1);
                ty = std::clamp(sy + static_cast<int>(rng() % (2 * c.maxReach + 1)) - c.maxReach, 0, c.height - 1);
            }
            // Now and then the start stands on a blocked cell (an actor on it).
            if (round % 5) map.free[static_cast<size_t>(sy) * c.width + sx] = 1;
            pm->SetWalkFill(map.fill());
            pm->FindPath(sx, sy, tx, ty, c.width, c.height, 0);
            EXPECT_FALSE(pm->IsSearching());
            const Points want =
                waveReference(map, pm->GetLeft(), pm->GetTop(), pm->GetRight(), pm->GetBottom(), sx, sy, tx, ty);
            const std::string where = std::string(c.what) + " round " + std::to_string(round);
            ASSERT_EQ(pm->IsPathReady(), !want.empty()) << where;
            if (want.empty()) {
                ++missing;
                continue;
            }
            ++found;
            const Points traced = toPoints(pm->GetTracedPath());
            EXPECT_EQ(pathCost(traced), pathCost(want)) << where;
            ASSERT_EQ(traced, want) << where;
            const Points merged = toPoints(pm->GetRemainingPoints());
            EXPECT_EQ(merged.front(), traced.front()) << where;
            EXPECT_EQ(merged.back(), traced.back()) << where;
        }
        EXPECT_GT(found, 0) << c.what;
        if (c.wallPercent >= 28) {
            EXPECT_GT(missing, 0) << c.what;
        }
    }
}

// A target on the far side of a closed ring, around the start or around the
// target, inside a large open window: no path, and the search gives up long
// before it has gone through the window (timed against the window's size).
TEST_F(PathFinding, AClosedStartOrTargetEndsTheSearchEarly) {
    TextMap map(400, 400);
    auto ring = [&](int cx, int cy) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) map.free[static_cast<size_t>(cy + dy) * 400 + cx + dx] = 0;
    };
    ring(100, 100);
    ring(300, 300);
    PathMap* pm = PathMap::GetInstance();
    pm->SetWalkFill(map.fill());
    int asked = 0;
    pm->SetWalkFill([&](int l, int t, int w, int h, uint8_t* out) {
        asked += w * h;
        map.fill()(l, t, w, h, out);
    });
    pm->FindPath(200, 200, 100, 100, 400, 400, 0);
    EXPECT_FALSE(pm->IsPathReady()) << "closed target";
    EXPECT_LT(asked, 2000) << "the closed target's side is gone through";
    asked = 0;
    pm->FindPath(300, 300, 150, 150, 400, 400, 0);
    EXPECT_FALSE(pm->IsPathReady()) << "closed start";
    EXPECT_LT(asked, 40000) << "the flood from the start ends long before the window (about 250 x 250) is read";
    // The same rings do not stop a path that goes around them.
    pm->FindPath(98, 98, 102, 102, 400, 400, 0);
    ASSERT_TRUE(pm->IsPathReady());
    EXPECT_EQ(pathCost(toPoints(pm->GetTracedPath())),
              pathCost(waveReference(map, pm->GetLeft(), pm->GetTop(), pm->GetRight(), pm->GetBottom(), 98, 98, 102, 102)));
}

} // namespace

// A target beside a room whose only way to the start is a long winding
// corridor: the search from the target goes through the whole room before
// it enters the corridor, long past the point where the flood from the
// start begins, and the flood, one corridor cell at a time, reaches the
// target first. A flood that reaches the target proves it reachable: the
// search goes on to the start.
TEST_F(PathFinding, AFarTargetThatTheFloodFromTheStartReachesFirstIsFound) {
    TextMap map(120, 160);
    // Walls left of the room, a corridor winding through them: rows 60, 62,
    // ..., 100 from x 14 to 58, joined at alternate ends; the top row opens
    // to the room beside the target, the start ends the bottom row.
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < 62; ++x) map.free[static_cast<size_t>(y) * map.width + x] = 0;
    auto carve = [&](int x, int y) { map.free[static_cast<size_t>(y) * map.width + x] = 1; };
    for (int row = 0; row < 21; ++row) {
        const int y = 60 + 2 * row;
        for (int x = 14; x <= 58; ++x) carve(x, y);
        if (row < 20) carve(row % 2 ? 58 : 14, y + 1);
    }
    for (int x = 59; x < 62; ++x) carve(x, 60);
    PathMap* pm = PathMap::GetInstance();
    pm->SetWalkFill(map.fill());
    pm->FindPath(14, 100, 62, 60, map.width, map.height, 0);
    ASSERT_TRUE(pm->IsPathReady()) << "the target is reachable";
    const Points want = waveReference(map, pm->GetLeft(), pm->GetTop(), pm->GetRight(), pm->GetBottom(), 14, 100, 62, 60);
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(toPoints(pm->GetTracedPath()), want);
}
