/*
 * Defines the shared display options with constant start values, which are in place before any
 * dynamic initialisation reads them.
 */
#include "scene/SceneOptions.h"

bool g_boShowAllItem = true;
bool g_boShowName = true;
bool g_boShowGuild = true;
bool g_boShowHono = true;
bool g_boShowNpcName = true;
bool g_boShowMonName = true;
bool g_boShowHPNumber = true;
bool g_boShowRedHPLable = true;
bool g_boFilterAutoItemShow = false;
bool g_boDeathNoShow = false;
bool g_AutoPut10 = true;
int g_nEditShiYe = 14;
float g_ScaleValue = 1.0f;
