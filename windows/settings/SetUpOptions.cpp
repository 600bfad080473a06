/*
 * Gives the settings their storage and starting values, which hold until SetUpUI applies a stored
 * record or the player changes them.
 */
#include "windows/settings/SetUpOptions.h"

bool g_boAutoPuckUpItem = true;
bool g_AutoPut = true;
bool g_AutoPut2 = true;
bool g_AutoPut8 = true;
bool g_boAuto_3 = false;
bool g_boAuto_5 = false;
bool g_boAutoShield = false;
bool g_boAutoHide = false;
bool g_boAutoMoFang = false;
bool g_boAutoCallBB = false;
bool g_boAutoCallBB1 = false;
bool g_boAutoCallBB2 = false;
bool g_boAutoCallBB3 = false;
bool g_boGJPickUpItem = false;

bool g_boCommonHp = false;
bool g_boCommonMp = false;
bool g_boSpecialHp = false;
bool g_boSpecialMp = false;
bool g_boEscape = false;
int32_t g_nEditCommonHp = 50;
int32_t g_nEditCommonMp = 50;
int32_t g_nEditSpecialHp = 30;
int32_t g_nEditSpecialMp = 30;
int32_t g_nEditEscapeHp = 0;
std::string g_nEditCommonName[6];
bool g_boRestoration = false;
int32_t g_nEditRestoration = 0;

bool g_boAutoMagic = false;
// SetUpUI raises this to at least 1 when it applies the stored record or refreshes.
int64_t g_nAutoMagicTime = 0;
// 0 means no skill chosen; switching automatic casting on then offers the skill list.
uint16_t g_nAutoMagicKey = 0;

bool g_AutoPutguaji1 = false;
bool g_AutoPutguaji2 = false;
int32_t g_boTarget_A = -1;
int32_t g_boTarget_B = -1;

bool g_Renwu = true;
bool g_Magipan = false;

ConfigPoint g_ConfigPoint0;
