/*
 * Defines the state shared by the scene code: the own actor, movement and attack targets, hit
 * flags and timing values, with what they hold before anything sets them. Two small helpers
 * follow, for a deadline and for directions.
 */
#include "scene/SceneGlobals.h"

#include "engine/core/Clock.h"

TActor* g_MySelf = nullptr;
// -1 means no movement target.
int32_t g_nTargetX = -1;
int32_t g_nTargetY = -1;
int64_t g_dwDizzyDelayStart = 0;
int64_t g_dwDizzyDelayTime = 0;
int64_t g_dwLatestSpellTick = 0;
int64_t g_dwMagicPKDelayTime = 0;
bool g_boAutoDig = false;
bool G_Earthquake = false;
int OffEartTime = 0;
int64_t AllEartTime = 0;
TActor* g_TargetCret = nullptr;
TActor* g_FocusCret = nullptr;
TActor* g_MagicLockActor = nullptr;
int32_t g_nMagicLockSkillID = 0;
TActor* g_MagicTarget = nullptr;
bool g_boNextTimePowerHit = false;
bool g_boCanLongHit = false;
bool g_boLongHit = true;
bool g_boCanWideHit = false;
bool g_boCanCrsHit = false;
bool g_boNextTimeFireHit = false;
bool g_boNextTime4FireHit = false;
bool g_boCanCIDHit = false;
bool g_boNextItemDAILYHit = false;
bool g_boCanTwnHit = false;
bool g_boCanQTwnHit = false;
bool g_boMapMoving = false;
bool g_boServerChanging = false;
std::vector<TActor*> g_FreeActorList;
int g_ScaleW = 0;
int g_ScaleH = 0;
int32_t g_nHitTime = 1400;
int32_t g_nItemSpeed = 60;
int32_t g_nHitUPTime = 0;
bool g_boNoShift = false;
int64_t g_dwLatestStruckTick = 0;
bool g_boCanRunHuman = false;
bool g_boCanRunMon = false;
bool g_boCanRunNpc = false;
TCachedAbility g_cachedAbility;

int64_t g_dwSerieMagicDeadline = 0;

// Stores a point in time, not a duration; a later call replaces the earlier deadline.
void AuToUseSerieMagic(int ms) { g_dwSerieMagicDeadline = engine::nowMs() + ms; }

// Opposite of the eight directions: 1 gives 5, and 6 gives 10 % 8 = 2. Values outside 0 to 7 give
// 0.
int GetBack(int dir) { return dir >= 0 && dir <= 7 ? (dir + 4) % 8 : 0; }
