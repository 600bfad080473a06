// One own-action round: a joystick touch, the predicted step, the request
// built and handed to the connection, the server's "+GOOD" applied (us per
// round, "us_per_round").
//
// Path finding on the play layer: a 1000 x 1000 map with 20 % blocked cells
// loaded from its file, and 200 actors standing around; the search asks the
// play layer's own walk fill (MakeWalkFill) for the cells it reaches. Beside
// it, in the same run, a plain binary-heap A* over the same window with the
// same costs, its walkable cells taken from the same fill over the whole
// window at once (ratio_to_astar = our search's time / A*'s time): a typical
// 100-cell path, a diagonal one, and a target closed off by a ring of walls.
#include <benchmark/benchmark.h>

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
#include "scene/AutoWalk.h"
#include "scene/GameScene.h"
#include "scene/Joystick.h"
#include "scene/PathFind.h"
#include "scene/PlayerAction.h"
#include "scene/SceneGlobals.h"
#include "support/MapFileWriter.h"
#include "support/HeadlessPlay.h"
#include "support/TempDir.h"

namespace {

constexpr int kSide = 1000;
constexpr int kActors = 200;

// The play layer with the own actor logged on to map `name` at (x, y).
class PlayLayer {
public:
    PlayLayer(const std::string& name, const testsupport::MapFileLayout& layout, int x, int y) {
        engine::setClock(&clock_);
        const std::string& dir = dir_.path();
        auto& files = engine::FileUtils::getInstance();
        engine::FileUtils::createDirectory(dir + "map");
        files.setWritablePath(dir);
        const char* env = std::getenv("HALCYRA_RES_DIR");
        std::string res = env && *env ? env : "res";
        if (res.back() == '/') res.pop_back();
        const size_t slash = res.find_last_of('/');
        files.setSearchPaths({dir, slash == std::string::npos ? "./" : res.substr(0, slash + 1), res + "/"});
        testsupport::WriteMapFile(name, layout);
        engine::Director& d = engine::Director::getInstance();
        d.reset();
        d.getOpenGLView().setFrameSize(1280, 720);
        d.getOpenGLView().setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::FIXED_HEIGHT);
        d.runWithScene(engine::Scene::create());
        SceneManager::GetInstance()->initScene();
        SceneManager::GetInstance()->changeSceneEx(SCENE_GAME, 0);
        game_ = SceneManager::GetInstance()->getGameLayer();
        game_->SendMsg(51, 0, x, y, 0, 0, 0, 0, name, 0);
        game_->SendMsg(50, 7, x, y, 4, 0, 0, 0, "", 0);
        g_MySelf->MsgQueue.clear();
        g_MySelf->Ability.HP = g_MySelf->Ability.MaxHP = 100;
    }
    ~PlayLayer() {
        testsupport::ClearTheWorld(game_);
    }
    GameScene* game() const { return game_; }

private:
    engine::ManualClock clock_;
    testsupport::TempDir dir_{"halcyra-bench-player-"};
    GameScene* game_ = nullptr;
};

// The map's blocked cells: 20 % at random; start and targets kept clear, and
// one target walled in by a ring of blocked cells.
bool Blocked(int x, int y) {
    static const std::vector<uint8_t> blocked = [] {
        std::vector<uint8_t> b(static_cast<size_t>(kSide) * kSide);
        std::mt19937 rng(20241);
        for (auto& c : b) c = (rng() % 100) < 20 ? 1 : 0;
        auto at = [&](int cx, int cy) -> uint8_t& { return b[static_cast<size_t>(cy) * kSide + cx]; };
        at(450, 450) = at(550, 500) = at(530, 530) = 0;
        at(450, 300) = at(350, 300) = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) at(350 + dx, 300 + dy) = 1;
        return b;
    }();
    return blocked[static_cast<size_t>(y) * kSide + x] != 0;
}

// The play layer on the map, with the actors standing around.
class PathWorld {
public:
    PathWorld()
        : layer_("benchpath", {kSide, kSide, 12, [](int x, int y) {
                                   TMapCell c;
                                   if (Blocked(x, y)) c.GroundTile = 0x8000;
                                   return c;
                               }},
                 450, 450) {
        GameScene* game = layer_.game();
        std::mt19937 rng(7);
        for (int i = 0; i < kActors; ++i) {
            const int x = 400 + static_cast<int>(rng() % 200), y = 400 + static_cast<int>(rng() % 200);
            if ((x == 550 && y == 500) || (x == 530 && y == 530)) continue;
            game->NewActor(1000 + i, static_cast<uint16_t>(x), static_cast<uint16_t>(y), 4, 0, 0, 0);
        }
        fill_ = MakeWalkFill(game);
    }
    GameScene* game() const { return layer_.game(); }
    const PathWalkFill& fill() const { return fill_; }

private:
    PlayLayer layer_;
    PathWalkFill fill_;
};

// The baseline: A* with a binary heap over the same window, the walkable
// cells from the same fill for the whole window, costs 4 straight and 6
// diagonal, octile distance as the estimate.
int AStar(const PathWorld& world, int sx, int sy, int tx, int ty) {
    const int left = std::max(std::min(sx, tx) - 48, 0), top = std::max(std::min(sy, ty) - 48, 0);
    const int right = std::min(std::max(sx, tx) + 49, kSide), bottom = std::min(std::max(sy, ty) + 49, kSide);
    const int w = right - left, h = bottom - top;
    std::vector<uint8_t> walkable(static_cast<size_t>(w) * h);
    world.fill()(left, top, w, h, walkable.data());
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
    PathWorld world;
    PathMap* pm = PathMap::GetInstance();
    pm->SetMap(kSide, kSide, world.fill());
    // The fixture: the map's grid is built and the actors block their cells.
    GameScene* game = world.game();
    if (game->GetMap()->MapWidth() != kSide || !game->GetMap()->GridBuilt() ||
        game->NewCanWalkEx(game->ActorList.back()->CellX, game->ActorList.back()->CellY)) {
        state.SkipWithError("the map or the actors are not as expected");
        return;
    }
    auto search = [&] {
        g_MySelf->CellX = sx;
        g_MySelf->CellY = sy;
        pm->FindPath(sx, sy, tx, ty, kSide, kSide, 0);
    };
    search();
    const int astarCost = AStar(world, sx, sy, tx, ty);
    int cost = 0;
    const auto& path = pm->GetTracedPath();
    for (size_t i = 1; i < path.size(); ++i) cost += (path[i].x != path[i - 1].x && path[i].y != path[i - 1].y) ? 6 : 4;
    if (pm->IsPathReady() != expectPath || (astarCost >= 0) != expectPath || (expectPath && cost != astarCost)) {
        state.SkipWithError("the fixture's path is not as expected");
        return;
    }
    for (auto _ : state) {
        search();
        benchmark::DoNotOptimize(pm->IsPathReady());
    }
    const double ours = benchtiming::secondsPerCall(search, 200, 4);
    const double astar = benchtiming::secondsPerCall([&] { benchmark::DoNotOptimize(AStar(world, sx, sy, tx, ty)); }, 200, 4);
    state.counters["ms_per_search"] = ours * 1e3;
    state.counters["astar_ms"] = astar * 1e3;
    state.counters["ratio_to_astar"] = ours / astar;
    if (expectPath) state.counters["path_cells"] = static_cast<double>(pm->GetTracedPath().size());
    pm->SetMap(0, 0, {});
}

void BM_FindPathTypical100Cells(benchmark::State& state) { RunSearch(state, 450, 450, 550, 500, true); }
void BM_FindPathDiagonal(benchmark::State& state) { RunSearch(state, 450, 450, 530, 530, true); }
void BM_FindPathUnreachableInsideWindow(benchmark::State& state) { RunSearch(state, 450, 300, 350, 300, false); }

// The play layer on a small open map with the own actor logged on.
class OwnPlayer {
public:
    OwnPlayer() : layer_("benchwalk", {200, 200, 12, {}}, 100, 100) {
        layer_.game()->InitJoySticks();
        layer_.game()->m_yaogan(false);
    }
    // Touch, prediction, request, answer; then the actor is put back.
    bool Round() {
        engine::Director& d = engine::Director::getInstance();
        const engine::Vec2 home = JoyStick::kSingleHome;
        d.handleTouchDesign(engine::TouchPhase::Began, 0, home);
        d.handleTouchDesign(engine::TouchPhase::Moved, 0, home + engine::Vec2(40, 0));
        layer_.game()->UpdateRockerPos();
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
    PlayLayer layer_;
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
BENCHMARK(BM_FindPathDiagonal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPathUnreachableInsideWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnActionRound)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
