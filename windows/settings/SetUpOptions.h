#pragma once
// The options the settings window keeps that no other folder declares:
// pick-up and bundles, the automatic skills and summons, the protection
// rows (potions and the escape item), automatic casting, auto-play, and a
// few stored-only switches. The display, player, actor and sound options
// live beside their readers (scene/SceneOptions.h, scene/PlayerOptions.h,
// actors/ActorOptions.h, core/SoundManager.h) and the settings window sets
// them too.
#include <cstdint>
#include <string>

extern bool g_boAutoPuckUpItem; // pick up items automatically (on)
extern bool g_AutoPut;          // unpack bundles automatically (on)
extern bool g_AutoPut2;         // stored only (on)
extern bool g_AutoPut8;         // stored only (on)
extern bool g_boAuto_3;         // stored only
extern bool g_boAuto_5;         // stored only
extern bool g_boAutoShield;     // raise the magic shield automatically
extern bool g_boAutoHide;       // hide automatically
extern bool g_boAutoMoFang;     // automatic magic defence
extern bool g_boAutoCallBB;     // summon the pet automatically
extern bool g_boAutoCallBB1;
extern bool g_boAutoCallBB2;
extern bool g_boAutoCallBB3;
extern bool g_boGJPickUpItem;   // pick up during auto-play

// Protection rows: flag, threshold in percent, item name (GBK).
extern bool g_boCommonHp;
extern bool g_boCommonMp;
extern bool g_boSpecialHp;
extern bool g_boSpecialMp;
extern bool g_boEscape;
extern int32_t g_nEditCommonHp;  // 50
extern int32_t g_nEditCommonMp;  // 50
extern int32_t g_nEditSpecialHp; // 30
extern int32_t g_nEditSpecialMp; // 30
extern int32_t g_nEditEscapeHp;  // 0
// Slot 0 ordinary HP potion, 1 ordinary MP potion, 2 instant HP potion,
// 3 instant MP potion, 4 escape item; 5 unused here.
extern std::string g_nEditCommonName[6];
extern bool g_boRestoration;
extern int32_t g_nEditRestoration;

// Automatic casting: on, interval in seconds, the skill number.
extern bool g_boAutoMagic;
extern int64_t g_nAutoMagicTime;
extern uint16_t g_nAutoMagicKey;

// Auto-play skills for single targets and for groups (-1 none).
extern bool g_AutoPutguaji1;
extern bool g_AutoPutguaji2;
extern int32_t g_boTarget_A;
extern int32_t g_boTarget_B;

extern bool g_Renwu;   // stored only (on)
extern bool g_Magipan; // stored only

// Where the player dragged the HUD's movable button (x, y).
struct ConfigPoint {
    float x = 0;
    float y = 0;
};
extern ConfigPoint g_ConfigPoint0;
