// One own-action round: a joystick touch, the predicted step, the request
// built and handed to the connection, the server's "+GOOD" applied (us per
// round, "us_per_round").
//
// Path finding on a 1000 x 1000 map with 20 % blocked cells and 200 actors:
// a typical 100-cell path and an unreachable target inside the window, each
// beside a plain binary-heap A* over the same window written here as the
// baseline (ratio_to_astar = the wave search's time / A*'s time in the same
// run). The walkable cells come from one occupancy fill per search, as the
// play layer's fill does it (grid first, then the actors once).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "actors/Actor.h"
#include "bench/BenchTiming.h"
#include "core/SceneManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "messages/MsgProcessManager.h"
#include "scene/GameScene.h"
#include "scene/Joystick.h"
#include "scene/PathFind.h"
#include "scene/PlayerAction.h"
#include "scene/SceneGlobals.h"
#include "support/MapFileWriter.h"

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

// The play layer on a small open map with the own actor logged on.
class OwnPlayer {
public:
    OwnPlayer() {
        engine::setClock(&clock_);
        dir_ = "/tmp/halcyra-bench-player-" + std::to_string(::getpid()) + "/";
        auto& files = engine::FileUtils::getInstance();
        engine::FileUtils::createDirectory(dir_);
        engine::FileUtils::createDirectory(dir_ + "map");
        files.setWritablePath(dir_);
        const char* env = std::getenv("HALCYRA_RES_DIR");
        std::string res = env && *env ? env : "res";
        if (res.back() == '/') res.pop_back();
        const size_t slash = res.find_last_of('/');
        files.setSearchPaths({dir_, slash == std::string::npos ? "./" : res.substr(0, slash + 1), res + "/"});
        testsupport::WriteMapFile("benchwalk", {200, 200, 12, {}});
        engine::Director& d = engine::Director::getInstance();
        d.reset();
        d.getOpenGLView().setFrameSize(1280, 720);
        d.getOpenGLView().setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::FIXED_HEIGHT);
        d.runWithScene(engine::Scene::create());
        SceneManager::GetInstance()->initScene();
        SceneManager::GetInstance()->changeSceneEx(SCENE_GAME, 0);
        game_ = SceneManager::GetInstance()->getGameLayer();
        game_->InitJoySticks();
        game_->m_yaogan(false);
        game_->SendMsg(51, 0, 100, 100, 0, 0, 0, 0, "benchwalk", 0);
        game_->SendMsg(50, 7, 100, 100, 4, 0, 0, 0, "", 0);
        g_MySelf->MsgQueue.clear();
        g_MySelf->Ability.HP = g_MySelf->Ability.MaxHP = 100;
    }
    ~OwnPlayer() {
        game_->CleanAllObjects();
        std::string cmd = "rm -rf '" + dir_ + "'";
        if (dir_.rfind("/tmp/halcyra-bench-player-", 0) == 0) (void)std::system(cmd.c_str());
    }
    // Touch, prediction, request, answer; then the actor is put back.
    bool Round() {
        engine::Director& d = engine::Director::getInstance();
        const engine::Vec2 home = JoyStick::kSingleHome;
        d.handleTouchDesign(engine::TouchPhase::Began, 0, home);
        d.handleTouchDesign(engine::TouchPhase::Moved, 0, home + engine::Vec2(40, 0));
        game_->UpdateRockerPos();
        ProcessActionMessages();
        g_MySelf->ProcMsg();
        ProcessActionMessages();
        const bool sent = ActionLock;
        MsgProcessManager::GetInstance()->DecodeMessagePacket("+GOOD");
        d.handleTouchDesign(engine::TouchPhase::Ended, 0, home + engine::Vec2(40, 0));
        const bool moved = g_MySelf->CellX == 101;
        g_MySelf->CleanCharMapSetting(100, 100);
        return sent && moved;
    }

private:
    engine::ManualClock clock_;
    std::string dir_;
    GameScene* game_ = nullptr;
};

void BM_OwnActionRound(benchmark::State& state) {
    OwnPlayer player;
    if (!player.Round()) {
        state.SkipWithError("the round did not step and send");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(player.Round());
    const double seconds = benchtiming::secondsPerCall([&] { player.Round(); }, 200, 16);
    state.counters["us_per_round"] = seconds * 1e6;
}

BENCHMARK(BM_FindPathTypical100Cells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPathUnreachableInsideWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnActionRound)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
