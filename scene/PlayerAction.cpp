#include "scene/PlayerAction.h"

bool ActionLock = false;
int64_t ActionLockTime = 0;

void ActionFailed() {}
void RunActionFailed() {}
void UseMagicSpell(int, int, int, int, int) {}
void UseMagicFire(int, int, int, int, int, int) {}
void UseMagicFireFail(int) {}
