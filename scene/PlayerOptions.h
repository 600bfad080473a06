#pragma once
// Player settings that the player control reads (tap-to-walk is among the
// scene options); the settings window sets
// them from the stored per-character settings.
#include <cstdint>

extern bool g_boAuto_6;       // touching an actor also makes it the attack target
extern bool g_AutoPut12;      // keep the target while using the joystick
extern bool g_boAutoWideHit;  // wide hit when a second actor stands beside the target
extern bool g_boCanLongHitXE; // step back to strike with the long hit
extern bool boSmartPosLongHit;
extern bool g_boMagicLock;    // a non-warrior locks on strong monsters first
extern bool g_boAutoFireHit;  // timed self-casts before close hits
extern bool g_AutoPut5;
extern bool g_AutoPut6;
extern bool g_boExpFiltrate;  // hide small experience gains
extern int32_t g_nEditExpFiltrate;
