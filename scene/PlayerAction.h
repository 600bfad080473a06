#pragma once
// The own character's action pipeline: requests predicted locally, sent,
// and confirmed or rolled back by the server's answer; the spell notices
// of any actor.
#include <cstdint>

// A request awaits the server's answer since ActionLockTime (ms).
extern bool ActionLock;
extern int64_t ActionLockTime;

// The server refused the last step: roll the own actor back.
void ActionFailed();
// The server refused the last run.
void RunActionFailed();
// Server notices 17, 638 and 639.
void UseMagicSpell(int actorId, int effectNumber, int targetX, int targetY, int magicId);
void UseMagicFire(int actorId, int effectType, int effectNumber, int targetX, int targetY, int targetId);
void UseMagicFireFail(int actorId);
