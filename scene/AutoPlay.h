#pragma once
// Auto-play: the character acting by itself. The auto-play tick
// (MouseTimerTimer, scene/AutoWalk.h) keeps the targets, digs, walks up to
// the target and strikes it, runs the timed routines every 200 ms (picking
// up, protection and healing casts, potions, bundles, pet calls) and, with
// auto-battle on, one step of the auto-battle states: fight the nearest
// monster, fetch ground items, search for monsters along the world map's
// waypoints or at random. Auto-play sends no request of its own: it moves
// the player only through g_nTargetX/g_nTargetY/g_ChrAction and
// GameScene::StartFindMap, and presses the operations a player would
// (attacks, skills, item use, pick-up). Main thread only.
#include <cstdint>
#include <string>
#include <vector>

struct TDropItem;

// ---- auto-battle
// The auto-battle state.
enum GuaJiState : int32_t { GJ_FIGHT = 2, GJ_PICKUP = 3, GJ_SEARCH = 4 };
extern int32_t g_Gjstatus;
// One waypoint cell chosen on the world map.
struct TWayPoint {
    int32_t X = 0;
    int32_t Y = 0;
};
// The world map's waypoints for the monster search (emptied when the map
// changes) and the index of the next one.
extern std::vector<TWayPoint> g_Gxy;
extern int32_t g_ggggg;
// Interval of the timed routines and their last run (ms).
extern int64_t g_dwAutoPickupTime;
extern int64_t g_dwAutoPickupTick;
// When auto-cast last cast (ms).
extern int64_t g_nAutoMagicTimeTick;

// Ground items farther than this (in either axis) are not fetched.
constexpr int kPickupReach = 10;

// One step of the current auto-battle state; any other state becomes fight.
void AutoAckMonster();
// Fight: the nearest target, approached and struck or cast at by job.
void GJ_act();
// Fetch: walk to the nearest ground item worth taking.
void AutoRunTargetEx();
// Search: back to fight when a target is near, else walk to the next
// waypoint or a random cell of the search square.
void FindMonster();
// A pickable, unoccupied item that fits the bag lies within reach.
bool HasNearbyPickableItem();
// Asks to pick up what lies under the player (the timed routine).
void AutoPickUpItem();
// a lies strictly nearer to the player than b.
bool comp(const TDropItem* a, const TDropItem* b);
// Living actors other than the player within |dx| + |dy| < 4 of the cell.
int g_boguajiRun(int x, int y);

// ---- the timed care routines (scene/AutoPlayCare.cpp)
// Each rule's interval (s) and the time of its last use (ms).
extern int32_t g_nEditCommonHpTimer;
extern int32_t g_nEditSpecialHpTimer;
extern int32_t g_nEditCommonMpTimer;
extern int32_t g_nEditSpecialMpTimer;
extern int32_t g_nEditRestorationTimer;
extern int32_t g_nEditEscapeHpTimer;
extern int64_t g_dwCommonHpTick;
extern int64_t g_dwSpecialHpTick;
extern int64_t g_dwCommonMpTick;
extern int64_t g_dwSpecialMpTick;
extern int64_t g_dwRestorationTick;
extern int64_t g_dwEscapeHpTick;
// Seconds between two bundle openings.
extern int32_t g_nEditPutPackageTick;
// The last protection or healing cast (ms), shared by all of them.
extern int64_t g_nAutoMagicTimer;
// The pet list: entry 0 the pets allowed in all, 1 the skeletons, 2 the
// divine beasts, 3 the moon spirits (decimal texts); from 4 on the names of
// the current pets (GBK).
extern std::vector<std::string> g_baobaoList;

// Potions, repair water and the escape item, as the settings say.
void AutoEatItem();
// Uses the bag item `name`, or when it is empty or not in the bag the first
// of the `count` default names found there; nothing when none is.
void AutoEatByName(const std::string& name, const std::string* fallbacks, int count);
// Opens one bundle whose content has run out; true when one was used.
bool AutoPutPackage();
// Shield, hiding, magic defence, self and pet healing; false only without a
// living own actor or with the shield already up.
bool NearActor();
// The taoist's pet summons by the pet list.
void AutoCallBB();
// Summons with the first known of skills 72, 30, 17 when the MP allows;
// that skill's number, 0 when none is known.
int HaveFuBB();
