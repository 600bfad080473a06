// Path finding: the wave search over a window, the trace back and the run
// merge, on small maps drawn as text and on random maps checked against a
// cost-ordered breadth-first reference.
#include <gtest/gtest.h>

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

// Least cost (4 straight, 6 diagonal) from start to every cell, by buckets
// of equal cost: an independent reference for the wave search.
int referenceCost(const TextMap& map, int sx, int sy, int tx, int ty) {
    const int dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    const int dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    std::vector<int> best(map.free.size(), -1);
    std::vector<std::vector<std::pair<int, int>>> buckets(1);
    buckets[0].emplace_back(sx, sy);
    for (size_t c = 0; c < buckets.size(); ++c) {
        for (size_t i = 0; i < buckets[c].size(); ++i) {
            const auto [x, y] = buckets[c][i];
            int& b = best[y * map.width + x];
            if (b != -1) continue;
            b = static_cast<int>(c);
            if (x == tx && y == ty) return b;
            for (int d = 0; d < 8; ++d) {
                const int nx = x + dx[d], ny = y + dy[d];
                if (!map.at(nx, ny) || best[ny * map.width + nx] != -1) continue;
                const size_t nc = c + ((d & 1) ? 6 : 4);
                if (buckets.size() <= nc) buckets.resize(nc + 1);
                buckets[nc].emplace_back(nx, ny);
            }
        }
    }
    return -1;
}

TEST_F(PathFinding, RandomMapsAgreeWithTheReferenceOnCostAndEveryStepIsWalkable) {
    std::mt19937 rng(1234);
    PathMap* pm = PathMap::GetInstance();
    int found = 0, missing = 0;
    for (int round = 0; round < 60; ++round) {
        TextMap map(40, 30);
        for (auto& c : map.free) c = (rng() % 100) < 28 ? 0 : 1;
        const int sx = static_cast<int>(rng() % 40), sy = static_cast<int>(rng() % 30);
        const int tx = static_cast<int>(rng() % 40), ty = static_cast<int>(rng() % 30);
        map.free[sy * 40 + sx] = 1;
        const int want = map.at(tx, ty) ? referenceCost(map, sx, sy, tx, ty) : -1;
        pm->SetWalkFill(map.fill());
        pm->FindPath(sx, sy, tx, ty, 40, 30, 0);
        ASSERT_EQ(pm->IsPathReady(), want >= 0) << "round " << round;
        if (want < 0) {
            ++missing;
            continue;
        }
        ++found;
        const Points traced = toPoints(pm->GetTracedPath());
        ASSERT_FALSE(traced.empty());
        EXPECT_EQ(traced.front(), std::make_pair(sx, sy));
        EXPECT_EQ(traced.back(), std::make_pair(tx, ty));
        int cost = 0;
        for (size_t i = 1; i < traced.size(); ++i) {
            const int ddx = std::abs(traced[i].first - traced[i - 1].first);
            const int ddy = std::abs(traced[i].second - traced[i - 1].second);
            ASSERT_TRUE(ddx <= 1 && ddy <= 1 && ddx + ddy > 0) << "round " << round << " step " << i;
            ASSERT_TRUE(map.at(traced[i].first, traced[i].second)) << "round " << round << " step " << i;
            cost += (ddx && ddy) ? 6 : 4;
        }
        EXPECT_EQ(cost, want) << "round " << round;
        // The merged list keeps both ends.
        const Points merged = toPoints(pm->GetRemainingPoints());
        EXPECT_EQ(merged.front(), traced.front());
        EXPECT_EQ(merged.back(), traced.back());
    }
    EXPECT_GT(found, 10);
    EXPECT_GT(missing, 0);
}

} // namespace
