/*
 * Defines the shared option flags with the values they hold at start.
 */
#include "actors/ActorOptions.h"

bool g_boShowHPMPItem = true;
bool g_AutoPut1 = true;
bool g_AutoPut9 = true;
bool g_boAuto_0 = false;
bool g_boAuto_1 = false;
bool g_boAuto_2 = false;
bool g_boAuto_4 = false;
bool g_boNewMofadun = true;
