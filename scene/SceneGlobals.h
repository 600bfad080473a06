#pragma once
// Play-scene globals that the actors, the drawing routines and the HUD share.
#include <cstdint>
#include <vector>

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
// The skill the magic lock holds on to (0: none).
extern int32_t g_nMagicLockSkillID;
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

// Actors taken off the play layer's list, each stamped with its removal
// time; deleted by the frame loop once that is more than 60 s old.
extern std::vector<TActor*> g_FreeActorList;
// Half the view width and height in cells.
extern int g_ScaleW;
extern int g_ScaleH;
// Attack timing: the base hit interval (ms), the interval taken off per
// point of attack speed, and the own actor's last computed interval.
extern int32_t g_nHitTime;
extern int32_t g_nItemSpeed;
extern int32_t g_nHitUPTime;
// When the own actor, with the name colour of a fight, was last struck (ms).
extern int64_t g_dwLatestStruckTick;
// Players and NPCs may be chosen as the automatic target.
extern bool g_boNoShift;
// Set by the server configuration: actors of that kind do not block walking
// or running.
extern bool g_boCanRunHuman;
extern bool g_boCanRunMon;
extern bool g_boCanRunNpc;

// An ability message that arrived while no own actor existed, applied by
// the logon message.
#pragma pack(push, 1)
struct TCachedAbility {
    int32_t Gold = 0;      // the message's Object
    int32_t JobWord = 0;   // its P1 (the low byte is the job)
    int32_t Ingots = 0;    // P2 + P3 * 65536
    int32_t Header[4] = {}; // Object, P1, P2, P3 once more
    uint8_t Ability[70] = {}; // the TAbilityRecord as received
    uint8_t Pending = 0;    // 1 while waiting to be applied
};
#pragma pack(pop)
static_assert(sizeof(TCachedAbility) == 99, "the cached ability record is 99 bytes");
extern TCachedAbility g_cachedAbility;

// True when no action of the own player awaits the server's answer; an
// action lock older than 10,000 ms is released (that call still answers false).
bool ServerAcceptNextAction();
// The automatic combo-skill chain may go on until now + ms.
void AuToUseSerieMagic(int ms);
// Wall-clock deadline (ms) of the automatic combo-skill chain.
extern int64_t g_dwSerieMagicDeadline;
// The opposite direction (0 for values outside 0..7).
int GetBack(int dir);
