// Path finding on a 1000 x 1000 map with 20 % blocked cells and 200 actors:
// a typical 100-cell path and an unreachable target inside the window, each
// beside a plain binary-heap A* over the same window written here as the
// baseline (ratio_to_astar = the wave search's time / A*'s time in the same
// run). The walkable cells come from one occupancy fill per search, as the
// play layer's fill does it (grid first, then the actors once).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <random>
#include <vector>

#include "bench/BenchTiming.h"
#include "scene/PathFind.h"

namespace {

constexpr int kSide = 1000;
constexpr int kActors = 200;

struct World {
    std::vector<uint8_t> free; // row by row
    std::vector<std::pair<int, int>> actors;

    World() : free(static_cast<size_t>(kSide) * kSide, 1) {
        std::mt19937 rng(20241);
        for (auto& c : free) c = (rng() % 100) < 20 ? 0 : 1;
        for (int i = 0; i < kActors; ++i)
            actors.emplace_back(400 + static_cast<int>(rng() % 200), 400 + static_cast<int>(rng() % 200));
    }
    void clear(int x, int y) { free[static_cast<size_t>(y) * kSide + x] = 1; }
    void block(int x, int y) { free[static_cast<size_t>(y) * kSide + x] = 0; }

    // The window's walkable cells: the grid, then the cells actors stand on.
    void fill(int left, int top, int w, int h, uint8_t* out) const {
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = &free[static_cast<size_t>(top + y) * kSide + left];
            std::copy(row, row + w, out + static_cast<size_t>(y) * w);
        }
        for (const auto& [ax, ay] : actors) {
            const int x = ax - left, y = ay - top;
            if (x >= 0 && y >= 0 && x < w && y < h) out[static_cast<size_t>(y) * w + x] = 0;
        }
    }
};

World& TheWorld() {
    static World* world = [] {
        auto* w = new World();
        // A clear start and target for the typical path.
        w->clear(450, 450);
        w->clear(550, 500);
        // A target walled in by a ring of blocked cells, 100 cells away.
        w->clear(450, 300);
        w->clear(350, 300);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) w->block(350 + dx, 300 + dy);
        return w;
    }();
    return *world;
}

void UseWorld() {
    World& w = TheWorld();
    PathMap::GetInstance()->SetMap(kSide, kSide, [&w](int l, int t, int ww, int hh, uint8_t* out) {
        w.fill(l, t, ww, hh, out);
    });
}

// The baseline: A* with a binary heap over the same window and the same
// fill, costs 4 straight and 6 diagonal, octile distance as the estimate.
int AStar(int sx, int sy, int tx, int ty) {
    const World& world = TheWorld();
    const int left = std::max(std::min(sx, tx) - 48, 0), top = std::max(std::min(sy, ty) - 48, 0);
    const int right = std::min(std::max(sx, tx) + 49, kSide), bottom = std::min(std::max(sy, ty) + 49, kSide);
    const int w = right - left, h = bottom - top;
    std::vector<uint8_t> walkable(static_cast<size_t>(w) * h);
    world.fill(left, top, w, h, walkable.data());
    std::vector<int> best(walkable.size(), INT32_MAX);
    using Entry = std::pair<int, int>; // (estimate, cell)
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    auto estimate = [&](int x, int y) {
        const int dx = std::abs(x - (tx - left)), dy = std::abs(y - (ty - top));
        return 4 * std::max(dx, dy) + 2 * std::min(dx, dy);
    };
    const int start = (sy - top) * w + (sx - left), goal = (ty - top) * w + (tx - left);
    best[static_cast<size_t>(start)] = 0;
    open.emplace(estimate(sx - left, sy - top), start);
    static constexpr int kDX[8] = {0, 1, 1, 1, 0, -1, -1, -1}, kDY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    while (!open.empty()) {
        const auto [f, cell] = open.top();
        open.pop();
        const int x = cell % w, y = cell / w, g = best[static_cast<size_t>(cell)];
        if (f - estimate(x, y) > g) continue;
        if (cell == goal) return g;
        for (int d = 0; d < 8; ++d) {
            const int nx = x + kDX[d], ny = y + kDY[d];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const int n = ny * w + nx;
            if (!walkable[static_cast<size_t>(n)]) continue;
            const int ng = g + ((d & 1) ? 6 : 4);
            if (ng < best[static_cast<size_t>(n)]) {
                best[static_cast<size_t>(n)] = ng;
                open.emplace(ng + estimate(nx, ny), n);
            }
        }
    }
    return -1;
}

void RunSearch(benchmark::State& state, int sx, int sy, int tx, int ty, bool expectPath) {
    UseWorld();
    PathMap* pm = PathMap::GetInstance();
    pm->FindPath(sx, sy, tx, ty, kSide, kSide, 0);
    if (pm->IsPathReady() != expectPath || (AStar(sx, sy, tx, ty) >= 0) != expectPath) {
        state.SkipWithError("the fixture's path is not as expected");
        return;
    }
    for (auto _ : state) {
        pm->FindPath(sx, sy, tx, ty, kSide, kSide, 0);
        benchmark::DoNotOptimize(pm->IsPathReady());
    }
    const double wave = benchtiming::secondsPerCall([&] { pm->FindPath(sx, sy, tx, ty, kSide, kSide, 0); }, 200, 4);
    const double astar = benchtiming::secondsPerCall([&] { benchmark::DoNotOptimize(AStar(sx, sy, tx, ty)); }, 200, 4);
    state.counters["ms_per_search"] = wave * 1e3;
    state.counters["astar_ms"] = astar * 1e3;
    state.counters["ratio_to_astar"] = wave / astar;
    if (expectPath) state.counters["path_cells"] = static_cast<double>(pm->GetTracedPath().size());
}

void BM_FindPathTypical100Cells(benchmark::State& state) { RunSearch(state, 450, 450, 550, 500, true); }
void BM_FindPathUnreachableInsideWindow(benchmark::State& state) { RunSearch(state, 450, 300, 350, 300, false); }

BENCHMARK(BM_FindPathTypical100Cells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPathUnreachableInsideWindow)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
