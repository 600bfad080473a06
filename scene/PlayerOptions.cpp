/*
 * Holds the starting values of the player settings, in force until the settings window overwrites
 * them.
 */
#include "scene/PlayerOptions.h"

bool g_boAuto_6 = false;
bool g_AutoPut12 = false;
bool g_boAutoWideHit = false;
bool g_boCanLongHitXE = false;
bool boSmartPosLongHit = false;
bool g_boMagicLock = true;
bool g_boAutoFireHit = true;
bool g_AutoPut5 = true;
bool g_AutoPut6 = true;
bool g_boExpFiltrate = false;
int32_t g_nEditExpFiltrate = 0;
