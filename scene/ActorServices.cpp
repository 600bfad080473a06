// The play layer's answers to the actors that no part of the play layer
// gives yet. Each is a weak definition: the play layer's own definition of
// the same operation takes its place at link time.
#include "scene/GameScene.h"

#include "actors/Actor.h"
#include "scene/SceneGlobals.h"

#define HALCYRA_WEAK __attribute__((weak))

HALCYRA_WEAK void GameScene::ScreenXYfromMCXY(int x, int y, int& sx, int& sy) {
    sx = 0;
    sy = 0;
    if (!g_MySelf) return;
    sx = (x - g_MySelf->DrawCellX) * 48 - g_MySelf->ShiftX;
    sy = (y - g_MySelf->DrawCellY) * 32 - g_MySelf->ShiftY;
}

HALCYRA_WEAK void AuToUseSerieMagic(int) {}

HALCYRA_WEAK int GetBack(int dir) { return dir >= 0 && dir <= 7 ? (dir + 4) % 8 : 0; }
