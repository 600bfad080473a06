#pragma once
// Skill and spell casting of the own character. UseMagic checks the skill's
// cost and the spell timers, picks the target and the facing and queues the
// spell action 3017 on the own actor with its spell record (the action
// pipeline sends the request when the actor starts it); an instant skill
// (EffectKind 0) sends its request at once. GameScene::SkillAttack is the
// entry of a skill button, GameScene::SkillAttackUP that of auto-cast.
// Main thread only.
#include <cstdint>

class TActor;
struct TClientMagic;
struct TSpellInfo;

// When the last spell that counts for the struck-and-hit pause of magic 76 ran (ms).
extern int64_t g_dwLatestMagicTick;
// How long the player may not walk after a spell on a player character (ms).
extern int32_t dwMagicPKDelayTime;
// When the last lack-of-MP prompt was shown during auto-battle (ms).
extern int64_t MagicTipstime;
// False after a cast refused for lack of MP, true once the MP test passed.
extern bool g_boDoFastFadeOut;
// A one-shot target chosen by auto-play, taken and cleared by the next UseMagic.
extern TActor* g_ZIZHENCret;
// Auto-cast settings of skills 22, 23, 33 and 58: a press toggles the
// button's auto-cast marker instead of casting (without auto-battle).
extern bool g_boAutoHUOQIANG;
extern bool g_boAuto_BLHY;
extern bool g_boAuto_BPX;
extern bool g_boAuto_LXHY;

// Casts a skill from the caster cell (callers pass the own cell). True when
// a spell action was queued or an instant skill's request sent.
bool UseMagic(int x, int y, TClientMagic* magic);

// Queues the own actor's spell action 3017 at cell (x, y) facing `dir`, on
// target `targetId` (0: none); the queue owns the spell.
void QueueOwnSpell(int x, int y, int dir, int targetId, const TSpellInfo& spell);

// The auto-cast setting of a toggle skill (22, 23, 33, 58); false for others.
bool AutoCastSettingOn(int id);
