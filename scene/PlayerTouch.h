#pragma once
// Touches on the play screen: each new touch goes to the HUD and its
// windows, then the joystick, then an armed skill, then the actor under the
// finger, and last to tap-to-walk. Also the conversions between touch
// points, screen points and map cells (GameScene members).
#include <cstdint>

// The cell chosen for an armed skill.
extern int32_t g_nMouseX;
extern int32_t g_nMouseY;
// A skill is armed to be cast at the next touched cell.
extern bool g_boNoSuoDing;
// An NPC dialogue was asked for by a touch.
extern bool g_boetix;
// The skill the casting code is about to use on the target (0 none).
extern int32_t g_nMagicIDS;
extern int32_t g_nMagicIDK;
// The kind of area the player stands in (3: player-fight area).
extern int32_t g_nAreaStateValue;

// The race of NPCs, and of actors a touch passes through.
constexpr int kRaceNpc = 50;
constexpr int kRaceTouchThrough = 10;
