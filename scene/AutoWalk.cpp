#include "scene/AutoWalk.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "actors/Actor.h"
#include "core/SceneManager.h"
#include "engine/core/Clock.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "messages/PlayerMessages.h"
#include "scene/GameScene.h"
#include "scene/CellGeometry.h"
#include "scene/PathFind.h"
#include "scene/PlayerAction.h"
#include "scene/Targeting.h"
#include "scene/SceneGlobals.h"
#include "scene/TMap.h"

bool g_boAutoWalk = false;
int32_t g_nAutoWalkErrorCount = 0;
bool g_AutoAttackMonster = false;
int32_t g_To1X = 0;
int32_t g_To1Y = 0;

namespace {

// A repeated request for the same cell during auto-battle waits this long (ms).
constexpr int64_t kSameCellReplanMs = 349;

void StopWalking() {
    g_boAutoWalk = false;
    g_nAutoWalkErrorCount = 0;
}

// Everything the walk grid of a search is made of (see MakeWalkFill): the
// whole-map grid, and the actors with what decides whether they block, as
// the actor list counts their changes.
uint64_t WalkGridPrint(const GameScene& game) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    const TMap* map = game.GetMap();
    mix(reinterpret_cast<uintptr_t>(map));
    if (map) {
        mix(std::hash<std::string>{}(map->m_sGridMapName));
        mix(map->GridBuilt());
        mix(uint64_t(uint32_t(map->MapWidth())) << 32 | uint32_t(map->MapHeight()));
        mix(map->ValidPointCount());
    }
    mix(reinterpret_cast<uintptr_t>(g_FocusCret));
    mix(uint64_t(g_boCanRunHuman) | uint64_t(g_boCanRunMon) << 1 | uint64_t(g_boCanRunNpc) << 2);
    mix(game.ActorList.size());
    mix(game.ActorChanges());
    return h;
}

// The last search that found no path; one with the same start, target and
// walk grid would find none again and is not run.
struct FailedSearch {
    bool valid = false;
    int sx = 0, sy = 0, tx = 0, ty = 0;
    uint64_t grid = 0;
} g_FailedSearch;

bool RepeatsFailedSearch(const GameScene& game, int sx, int sy, int tx, int ty) {
    const PathMap* pm = PathMap::GetInstance();
    const FailedSearch& f = g_FailedSearch;
    // The path finder must still hold that failure (no search ran since).
    return f.valid && f.sx == sx && f.sy == sy && f.tx == tx && f.ty == ty && !pm->IsPathReady() &&
           pm->GetTarget() == engine::Vec2(float(tx), float(ty)) && f.grid == WalkGridPrint(game);
}

} // namespace

// The walkable cells of a piece of a search window, as NewCanWalkEx answers
// them: the whole-map grid, then one pass over the actors.
PathWalkFill MakeWalkFill(GameScene* game) {
    return [game](int left, int top, int width, int height, uint8_t* walkable) {
        const TMap* map = game->GetMap();
        if (!map) {
            std::fill(walkable, walkable + static_cast<size_t>(width) * height, 0);
            return;
        }
        map->FillCanMove(left, top, width, height, walkable);
        game->ClearRunBlockers(left, top, width, height, walkable);
    };
}

void StopAutoWalk() {
    StopWalking();
    PathMap::GetInstance()->GetPointOver();
}

void ShowWalking() {
    MainUILayer* hud = CurrentMainUILayer();
    if (MainUIExpProgress* panel = hud ? hud->GetBottomPanel() : nullptr) panel->AutoBattler(2, "");
}

bool FindMapWaits(const GameScene& game, int x, int y) {
    return g_AutoAttackMonster && x == game.LastFindMapX && y == game.LastFindMapY &&
           engine::nowMs() - game.LastFindMapTick <= kSameCellReplanMs;
}

bool GameScene::StartFindMap(int x, int y) {
    PathMap* pm = PathMap::GetInstance();
    TMap* map = GetMap();
    if (!g_MySelf || !map || map->MapWidth() <= 0 || map->MapHeight() <= 0) return false;
    pm->SetMap(map->MapWidth(), map->MapHeight(), MakeWalkFill(this));
    if (g_MySelf->CellX == x && g_MySelf->CellY == y) {
        g_boAutoWalk = false;
        return true;
    }
    if (FindMapWaits(*this, x, y)) return false;
    const int64_t now = engine::nowMs();
    const int sx = g_MySelf->CellX, sy = g_MySelf->CellY;
    g_nAutoWalkErrorCount = 0;
    if (!RepeatsFailedSearch(*this, sx, sy, x, y)) {
        pm->FindPath(sx, sy, x, y, pm->GetMapWidth(), pm->GetMapHeight(), 0);
        g_FailedSearch.valid = !pm->IsPathReady();
        if (g_FailedSearch.valid) g_FailedSearch = {true, sx, sy, x, y, WalkGridPrint(*this)};
    }
    LastFindMapTick = now;
    LastFindMapX = x;
    LastFindMapY = y;
    g_boAutoWalk = pm->IsPathReady();
    if (g_boAutoWalk) ShowWalking();
    return g_boAutoWalk;
}

void AutoFindPathTimer() {
    TActor* me = g_MySelf;
    if (!me || !g_boAutoWalk || me->Dead) return;
    PathMap* pm = PathMap::GetInstance();
    if (!pm->IsPathReady()) {
        StopWalking();
        return;
    }
    const engine::Vec2 end = pm->GetTarget();
    const int endX = static_cast<int>(end.x), endY = static_cast<int>(end.y);
    if (g_nAutoWalkErrorCount >= kAutoWalkMaxErrors) {
        if (g_AutoAttackMonster) {
            // Auto-battle gives the goal up: the item being fetched is
            // passed over, and the search takes its next waypoint.
            StopAutoWalk();
            ++g_pickupIndex;
            return;
        }
        g_nTargetX = me->CellX;
        g_nTargetY = me->CellY;
        pm->FindPath(me->CellX, me->CellY, endX, endY, pm->GetMapWidth(), pm->GetMapHeight(), 0);
        g_boAutoWalk = true;
        g_pathPoint = engine::Vec2();
        ShowWalking();
        g_nAutoWalkErrorCount = 0;
        return;
    }
    if (!CanNextAction() || !ServerAcceptNextAction()) return;
    if (me->CellX == endX && me->CellY == endY) {
        pm->GetPointOver();
        g_boAutoWalk = false;
        g_To1X = g_To1Y = 0;
        return;
    }
    const bool atPoint = static_cast<int>(g_pathPoint.x) == me->CellX && static_cast<int>(g_pathPoint.y) == me->CellY;
    if (atPoint || (g_pathPoint.x == 0 && g_pathPoint.y == 0)) {
        if (pm->GetPointsLeft() == 0) {
            // Every point was handed out but the end is not reached (a step
            // was refused and rolled back): plan again from here rather than
            // walk toward (0, 0).
            pm->FindPath(me->CellX, me->CellY, endX, endY, pm->GetMapWidth(), pm->GetMapHeight(), 0);
            g_boAutoWalk = pm->IsPathReady();
            if (!g_boAutoWalk) return;
        }
        g_pathPoint = pm->GetPathPoint();
    }
    const int px = static_cast<int>(g_pathPoint.x), py = static_cast<int>(g_pathPoint.y);
    g_nTargetX = px;
    g_nTargetY = py;
    g_ChrAction = (std::abs(px - me->CellX) > 1 || std::abs(py - me->CellY) > 1) ? 1 : 0;
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    if (game && game->NewCrashManEx(px, py)) ++g_nAutoWalkErrorCount;
}
