#pragma once
// The own character's action pipeline. Whoever wants the character to move
// writes a target cell into g_nTargetX/g_nTargetY and the walk or run choice
// into g_ChrAction; once a frame ProcessActionMessages turns that into one
// walk, run or turn on the own actor, which starts moving at once (local
// prediction), and sends the action the actor has started as a request under
// the action lock. The server's "GOOD" clears the lock; "FAIL" rolls the
// actor back (ActionFailed) and blocks new steps for 1,000 ms. A lock that is
// never answered releases itself after 10,000 ms. Also the spell notices of
// any actor and the global spell interval. Main thread only.
#include <cstdint>

struct TClientMagic;

// A request awaits the server's answer since ActionLockTime (ms).
extern bool ActionLock;
extern int64_t ActionLockTime;
// The server refused the last step at ActionFailLockTime (ms); new steps wait.
extern bool ActionFailLock;
extern int64_t ActionFailLockTime;
// 0 walk, 1 run toward g_nTargetX/g_nTargetY; other values move nothing.
extern int32_t g_ChrAction;
// When the last walk or run was queued (ms).
extern int64_t g_dwLastMoveTick;
// The own cell when an NPC dialogue opened; -1 when none is anchored.
extern int32_t g_nMDlgX;
extern int32_t g_nMDlgY;
// The global spell interval (ms) and the extra delay of the last spell's skill.
extern int64_t g_dwSpellTime;
extern int64_t g_dwMagicDelayTime;

// How long an unanswered request holds the pipeline, and a refusal blocks it (ms).
constexpr int64_t kActionLockTimeout = 10000;
constexpr int64_t kActionFailBlock = 1000;
// The held state bit: the character may not act.
constexpr int32_t kStateHeld = 0x04000000;

// The per-frame step (after the actors have been stepped).
void ProcessActionMessages();
// True when no request awaits the server. A lock older than 10,000 ms is
// released by this call, which still answers false.
bool ServerAcceptNextAction();
// The own actor is idle, not held and the movement pause after a step is over.
bool CanNextAction();
// Expires a refusal older than 1,000 ms; then true when no refusal, map
// change or server change holds new steps.
bool IsUnLockAction();

// The server refused the last step or run: back to the saved cell and direction.
void ActionFailed();
void RunActionFailed();

// The requests of the pipeline; each sets the action lock.
void SendActMsg(int code, int x, int y, int dir);
void SendSpellMsg(int code, int x, int y, int magic, int target);

// Server notices 17 (spell starts), 638 (fired) and 639 (failed), for any actor.
void UseMagicSpell(int actorId, int effectNumber, int targetX, int targetY, int magicId);
void UseMagicFire(int actorId, int effectType, int effectNumber, int targetX, int targetY, int targetId);
void UseMagicFireFail(int actorId);

// The global spell interval has passed since the last spell.
bool CanCastMagicNow();
// Stamps the last spell and takes the skill's extra delay (0 for null).
void MarkMagicCastGlobal(const TClientMagic* magic);
