#pragma once
// Display options that the play scene's drawing and texts read; the
// settings window sets them (defaults as in res/config/SetUpConfig.xml).
extern bool g_boShowAllItem;        // ground-item names
extern bool g_boShowName;           // player names
extern bool g_boShowGuild;          // guild lines
extern bool g_boShowHono;           // title lines and title pictures
extern bool g_boShowNpcName;
extern bool g_boShowMonName;
extern bool g_boShowHPNumber;       // HP numbers over actors
extern bool g_boShowRedHPLable;     // HP bars over actors
extern bool g_boFilterAutoItemShow; // job letter and level after a player's HP number
extern bool g_boDeathNoShow;        // hide dead bodies
extern bool g_AutoPut10;            // tap to walk: shows the walk-target marker
extern int g_nEditShiYe;            // text size step (default 14)
extern float g_ScaleValue;          // view scale of the map content layer (default 1)
