/*
 * Defines the HUD's map, attack mode and announcement globals declared in MapState.h.
 */
#include "messages/MapState.h"

std::string g_sMapTitle;
int g_nMiniMapIndex = -1;
std::string g_sAttackMode;
std::vector<std::string> g_GunPingList;
