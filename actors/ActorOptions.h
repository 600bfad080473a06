#pragma once
// Display and sound options that the actors read; the settings window sets
// them.
extern bool g_boShowHPMPItem; // floating HP/MP numbers
extern bool g_AutoPut1;       // hide show effects and other casters' magic (on by default)
extern bool g_AutoPut9;       // hide other actors' monster bodies except races 0, 10 and 50
extern bool g_boAuto_0;       // all monsters with the simplified images
extern bool g_boAuto_1;       // players with the fixed appearance of their job
extern bool g_boAuto_2;       // wings, weapon glows and icon effects
extern bool g_boAuto_4;       // hide other players of race 0
extern bool g_boNewMofadun;   // the new magic-shield frames (always on)
