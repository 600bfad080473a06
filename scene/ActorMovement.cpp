// Collision of cells with the map and the actors, the draw order of dead
// actors, and the play layer's per-frame actor step.
#include <algorithm>

#include "actors/Actor.h"
#include "engine/core/Clock.h"
#include "net/SendSocket.h"
#include "scene/CellGeometry.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"

namespace {

bool blocksHere(const TActor* a, int x, int y) {
    return a->CellX == x && a->CellY == y && a->Visible && a->Blocking && !a->Dead;
}

// Whether an actor of race r blocks running, by the server's permissions.
bool blocksRunning(int race) {
    if ((race == 0 || race == 1 || race == 150) && g_boCanRunHuman) return false;
    if (race == 50 && g_boCanRunNpc) return false;
    if (race == 0 || race == 50) return true;
    return !g_boCanRunMon;
}

} // namespace

bool GameScene::mapAllows(int x, int y) const {
    // Before the first map every cell is free, as on a map whose file is missing.
    return !m_pMap || m_pMap->CanMove(x, y);
}

bool GameScene::CrashMan(int x, int y) {
    for (const TActor* a : ActorList)
        if (a != g_MySelf && blocksHere(a, x, y)) return true;
    return false;
}

bool GameScene::CanWalk(int x, int y, int pass) {
    if (pass > 0) return true;
    if (!mapAllows(x, y)) return false;
    return !CrashMan(x, y);
}

bool GameScene::CrashManEx(int x, int y) {
    for (const TActor* a : ActorList)
        if (blocksHere(a, x, y)) return blocksRunning(a->Race);
    return false;
}

bool GameScene::CanWalkEx(int x, int y) {
    if (!mapAllows(x, y)) return false;
    return !CrashManEx(x, y);
}

bool GameScene::CanRun(int sx, int sy, int tx, int ty, int) {
    int mx = sx, my = sy;
    GetNextPosXY(static_cast<uint8_t>(GetNextDirection(sx, sy, tx, ty)), mx, my);
    if (!mapAllows(mx, my) || !mapAllows(tx, ty)) return false;
    return CanWalkEx(mx, my) && CanWalkEx(tx, ty);
}

bool GameScene::NewCrashManEx(int x, int y) {
    for (const TActor* a : ActorList)
        if (a != g_FocusCret && blocksHere(a, x, y)) return blocksRunning(a->Race);
    return false;
}

void GameScene::ClearRunBlockers(int left, int top, int width, int height, uint8_t* walkable) const {
    // The first actor standing on a cell decides for it, as in NewCrashManEx;
    // a cell it leaves free is marked 2 until the pass ends, so that a later
    // actor on it is not asked.
    const auto cellOf = [&](const TActor* a) -> uint8_t* {
        if (!a || a == g_FocusCret || !blocksHere(a, a->CellX, a->CellY)) return nullptr;
        const int x = a->CellX - left, y = a->CellY - top;
        if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
        return &walkable[static_cast<size_t>(y) * width + x];
    };
    bool anyFree = false;
    for (const TActor* a : ActorList)
        if (uint8_t* cell = cellOf(a); cell && *cell == 1) {
            *cell = blocksRunning(a->Race) ? 0 : 2;
            anyFree |= *cell == 2;
        }
    if (anyFree)
        for (const TActor* a : ActorList)
            if (uint8_t* cell = cellOf(a); cell && *cell == 2) *cell = 1;
}

bool GameScene::NewCanWalkEx(int x, int y) {
    return m_pMap && m_pMap->NewCanMove(x, y) && !NewCrashManEx(x, y);
}

bool GameScene::GetCellTiles(int x, int y, int& ground, int& middle, int& object, int& objectLib) {
    const TMapCell* cell = m_pMap ? m_pMap->WindowCell(x, y) : nullptr;
    if (!cell || x >= m_pMap->MapWidth() || y >= m_pMap->MapHeight()) return false;
    ground = cell->GroundTile & 0x7FFF;
    middle = cell->MiddleTile & 0x7FFF;
    object = cell->ObjectTile & 0x7FFF;
    objectLib = cell->ObjectLib;
    return true;
}

bool GameScene::CheckDoorAction(int x, int y) {
    if (!m_pMap) return false;
    const int door = m_pMap->GetDoor(x, y);
    if (door <= 0 || m_pMap->IsDoorOpen(x, y)) return false;
    // The walk runs into the door every frame while the server thinks it
    // over (or never answers): the same door is asked again only after a pause.
    const int64_t now = engine::nowMs();
    if (door == m_nDoorAsked && now - m_dwDoorAskedTick >= 0 && now - m_dwDoorAskedTick < kDoorAskPauseMs) return true;
    m_nDoorAsked = door;
    m_dwDoorAskedTick = now;
    SendClientMessage(1002, door, x, y, 0);
    return true;
}

void GameScene::ActorDied(TActor* actor) {
    if (!actor) return;
    const size_t before = ActorList.size();
    ActorList.erase(std::remove(ActorList.begin(), ActorList.end(), actor), ActorList.end());
    if (ActorList.size() == before) return;
    // Dead bodies are drawn under the living.
    auto firstLiving = std::find_if(ActorList.begin(), ActorList.end(), [](const TActor* a) { return !a->Dead; });
    ActorList.insert(firstLiving, actor);
    m_ActorIndex.Moved(actor, ActorList);
    ActorsChanged();
}

void GameScene::SetActorDrawLevel(TActor* actor, int level) {
    if (level == 1) {
        if (!g_MySelf || g_MySelf->Dead) return;
        actor = g_MySelf;
    } else if (level != 0 || !actor) {
        return;
    }
    auto it = std::find(ActorList.begin(), ActorList.end(), actor);
    if (it == ActorList.end()) return;
    ActorList.erase(it);
    ActorList.push_back(actor);
    m_ActorIndex.Moved(actor, ActorList);
    ActorsChanged();
}

void GameScene::RendActorMove(bool stepFrame) {
    if (!g_MySelf) return;
    // Actors added during the walk wait for the next frame; one taken out
    // during it is not visited again, and does not make the walk skip another.
    m_StepActors.assign(ActorList.begin(), ActorList.end());
    for (TActor* a : m_StepActors) {
        if (a->RemovedTick != 0) continue;
        if (stepFrame) {
            a->MoveEnded = 0;
            a->ProcMsg();
            if (!a->Move(0)) a->Run();
            a->ProcHurryMsg();
        } else if (!a->MoveEnded) {
            a->ProcMsg();
            a->Run();
            a->ProcHurryMsg();
        }
        if (a->ChangeFaceId != 0 && a->IsIdle()) {
            NewActor(a->ChangeFaceId, static_cast<uint16_t>(a->CellX), static_cast<uint16_t>(a->CellY), a->Dir,
                     a->ChangeFaceFeature, a->ChangeFaceState, 0);
            a->ChangeFaceId = 0;
            a->DeleteMe = 1;
        }
        NoteActor(*a);
        if (a->DeleteMe) {
            DelActor(a);
            if (g_TargetCret == a) g_TargetCret = nullptr;
            if (g_FocusCret == a) g_FocusCret = nullptr;
            if (g_MagicLockActor == a) g_MagicLockActor = nullptr;
            if (g_MagicTarget == a) g_MagicTarget = nullptr;
        }
    }
}

void GameScene::updateActorMove(float dt) {
    RendActorMove(AdvanceClocks(dt));
}
