#pragma once
// Attacks of the own character: which melee hit it performs on a target,
// when the next hit may start, when it steps back, walks or runs to get in
// reach; the reach tests of the weapon skills and the own-pet test. A hit is
// queued on the own actor as client action 3014 and up; the action pipeline
// sends it when the actor starts it. The target pickers, dig and butcher
// are GameScene members (scene/Targeting.cpp). Main thread only.
#include <cstdint>

class TActor;
struct TClientMagic;

// When the last hit started (ms), and when a hit was last queued.
extern int64_t LastHitTick;
extern int64_t g_dwLatestHitTick;
extern int64_t g_dwLastAttackTick;
// Intervals of the timed self-casts (s), and when each last ran (ms).
extern int32_t g_Kill26UseTime;
extern int32_t g_KillUseTime1;
extern int32_t g_KillUseTime2;
extern int64_t g_dwAutoLieHuo;
extern int64_t g_dwAutokaitian;
extern int64_t g_dwAutozhuri;

// Client hit codes (3000 + the server's action number).
enum HitCode : int {
    HIT_PLAIN = 3014,
    HIT_POWER = 3018,
    HIT_LONG = 3019,
    HIT_WIDE = 3024,
    HIT_FIRE = 3025,
    HIT_FIRE2 = 3031,
    HIT_CROSS = 3036,
    HIT_TWIN = 3037,
    HIT_CID = 3040,
    HIT_SHORT_TWIN = 3041,
    HIT_DAILY = 3042,
    ACTION_BUTCH = 3012,
    ACTION_DIG = 3015,
};

// The attack step: true when a hit was queued next to the target.
bool AttackTarget(TActor* target);
// Idle, not held, pause over, no request awaited and the hit interval
// passed; stamps LastHitTick when true.
bool CanDoActionHit();
// Only the hit-interval test, stamping LastHitTick when true.
bool CanNextHit();
// The current hit interval (ms); kept in g_nHitUPTime.
int HitInterval();

bool TargetInSwordLongAttackRange(int dir);
bool TargetInSwordLongAttackRange(int dir, TActor* actor, int mode);
bool TargetInSwordLongAttackRangeXE(int dir, int& x, int& y);
bool TargetInSwordWideAttackRange(int dir);
bool TargetInAttack(int dir);
bool TargetInCanQTwnAttackRange(int x1, int y1, int x2, int y2);
bool TargetInCanTwnAttackRange(int x1, int y1, int x2, int y2);
bool IsAttackTarget(TActor* actor);
// True (may not attack) when the target's hidden byte is above 0.
bool ChackHideAttack(int hide, int kind, TActor* actor);
TClientMagic* GetMagicBySkillID(int id);
bool AutoLieHuo();
bool IsMyPetActor(TActor* actor);
