#pragma once
// Walking a found path: GameScene::StartFindMap plans a path from the own
// cell (a tap on a far cell, a world-map waypoint, a link) and the auto-walk
// tick hands its points one by one to the action pipeline as movement
// targets, walking single cells and running pairs. Main thread only.
#include <cstdint>

#include "scene/PathFind.h"

// A path is being walked.
extern bool g_boAutoWalk;
// Blocked steps on the current walk; 4 or more make the walk re-plan or stop.
extern int32_t g_nAutoWalkErrorCount;
// Auto-battle is on.
extern bool g_AutoAttackMonster;
// The walk-target marker's cell; cleared on arrival.
extern int32_t g_To1X;
extern int32_t g_To1Y;

constexpr int kAutoWalkMaxErrors = 4;

class GameScene;
// The HUD's walking effect (when the HUD exists).
void ShowWalking();
// Ends the walk: the flag and the blocked-step count go, and so does the path.
void StopAutoWalk();
// During auto-battle a walk to the cell last searched waits 349 ms after
// that search: GameScene::StartFindMap then does nothing.
bool FindMapWaits(const GameScene& game, int x, int y);

// The path finder's walkable cells on the play layer's map and actors.
PathWalkFill MakeWalkFill(GameScene* game);

// The auto-play tick, once a frame after the play step (scene/AutoPlay.h).
void MouseTimerTimer();
// The auto-walk tick, once a frame after MouseTimerTimer.
void AutoFindPathTimer();
