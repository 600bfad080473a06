#include "scene/SceneGlobals.h"

TActor* g_MySelf = nullptr;
int32_t g_nTargetX = -1;
int32_t g_nTargetY = -1;
int64_t g_dwDizzyDelayStart = 0;
int64_t g_dwDizzyDelayTime = 0;
int64_t g_dwLatestSpellTick = 0;
int64_t g_dwMagicPKDelayTime = 0;
bool g_boAutoDig = false;
bool G_Earthquake = false;
int OffEartTime = 0;
int64_t AllEartTime = 0;
TActor* g_TargetCret = nullptr;
TActor* g_FocusCret = nullptr;
TActor* g_MagicLockActor = nullptr;
TActor* g_MagicTarget = nullptr;
