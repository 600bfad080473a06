#pragma once
// Play-scene globals that the actors, the drawing routines and the HUD share.
#include <cstdint>

class TActor;

// The own player actor; null before log-on.
extern TActor* g_MySelf;
// The own player's current target cell (-1 none).
extern int32_t g_nTargetX;
extern int32_t g_nTargetY;
// No new move of the own player starts before this delay has passed (ms).
extern int64_t g_dwDizzyDelayStart;
extern int64_t g_dwDizzyDelayTime;
// Walking is refused for g_dwMagicPKDelayTime ms after g_dwLatestSpellTick.
extern int64_t g_dwLatestSpellTick;
extern int64_t g_dwMagicPKDelayTime;
// Automatic digging; cleared when the own actor dies.
extern bool g_boAutoDig;
// Screen shake started by a weapon skill.
extern bool G_Earthquake;
extern int OffEartTime;
extern int64_t AllEartTime;
// Target and focus pointers, cleared when their actor is removed.
extern TActor* g_TargetCret;
extern TActor* g_FocusCret;
extern TActor* g_MagicLockActor;
extern TActor* g_MagicTarget;

// Hit-kind permissions granted and withdrawn by the server's flag texts; the
// attack code reads and clears them.
extern bool g_boNextTimePowerHit;
extern bool g_boCanLongHit;
extern bool g_boLongHit;
extern bool g_boCanWideHit;
extern bool g_boCanCrsHit;
extern bool g_boNextTimeFireHit;
extern bool g_boNextTime4FireHit;
extern bool g_boCanCIDHit;
extern bool g_boNextItemDAILYHit;
extern bool g_boCanTwnHit;
extern bool g_boCanQTwnHit;
// A map change (633 until 634) or a server change is under way.
extern bool g_boMapMoving;
extern bool g_boServerChanging;

// True when no action of the own player awaits the server's answer; an
// action lock older than 10,000 ms is released (that call still answers false).
bool ServerAcceptNextAction();
// The automatic combo-skill chain may go on until now + ms.
void AuToUseSerieMagic(int ms);
// The opposite direction (0 for values outside 0..7).
int GetBack(int dir);
