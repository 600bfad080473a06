#pragma once
// What the server tells of the current map and the world around it, kept
// for the HUD: the map's title, its minimap picture, the attack mode and
// the queue of announcements.
#include <cstddef>
#include <string>
#include <vector>

// The current map's title (GBK).
extern std::string g_sMapTitle;
// Frame of the current minimap picture in the minimap library; -1 none.
extern int g_nMiniMapIndex;
// The name of the current attack mode (GBK).
extern std::string g_sAttackMode;
// Server announcements waiting to scroll across the HUD (GBK), oldest first.
extern std::vector<std::string> g_GunPingList;
// Announcements waiting at most (minutes of scrolling, one a few seconds);
// a server sending them faster than they pass drops the oldest waiting.
constexpr size_t kAnnouncementBacklogLimit = 64;
