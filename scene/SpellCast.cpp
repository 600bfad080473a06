/*
 * Turns skill presses and auto-cast requests into spells of the own character. SkillAttack first
 * deals with toggles and the special ids 150 to 154, then settles the lock target and calls
 * UseMagic; SkillAttackUP drops the ids it does not cast and passes the rest on to SkillAttack or
 * UseMagic. UseMagic runs its tests before anything goes out, then either sends a request or
 * queues an action through QueueOwnSpell. The focus actor, the one-shot target and the cast ticks
 * are globals shared between these steps.
 */
#include "scene/SpellCast.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "actors/Actor.h"
#include "core/CharsetConvert.h"
#include "core/SceneManager.h"
#include "engine/core/Clock.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "messages/TClientMagic.h"
#include "scene/AutoWalk.h"
#include "scene/CellGeometry.h"
#include "scene/GameScene.h"
#include "scene/ItemLists.h"
#include "scene/PlayerAction.h"
#include "scene/PlayerOptions.h"
#include "scene/SceneGlobals.h"
#include "scene/Targeting.h"

int64_t g_dwLatestMagicTick = 0;
int32_t dwMagicPKDelayTime = 500;
int64_t MagicTipstime = 0;
bool g_boDoFastFadeOut = false;
TActor* g_ZIZHENCret = nullptr;
bool g_boAutoHUOQIANG = false;
bool g_boAuto_BLHY = false;
bool g_boAuto_BPX = false;
bool g_boAuto_LXHY = false;

namespace {

constexpr int64_t kLowMpPromptGap = 3000;
constexpr int64_t kMagic76Pause = 5000;

bool OneOf(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

// During auto-battle a prompt at 10000 ms silences the next ones up to and including 13000.
// Outside it every refused cast prompts, and the tick goes back to 0 so that a later auto-battle
// does not inherit an old wait.
void LowMpPrompt() {
    const int64_t now = engine::nowMs();
    if (g_AutoAttackMonster) {
        if (now - MagicTipstime <= kLowMpPromptGap) return;
        MagicTipstime = now;
    } else {
        MagicTipstime = 0;
    }
    if (MainUILayer* hud = CurrentMainUILayer()) hud->SetPromptUp(249, 1, CharsetConvert::u2a("<魔法值不足./F249>"));
}

// The spell sets the walking pause only for these magics' opposites.
bool SetsPkDelay(int id) { return !OneOf(id, {14, 15, 16, 19, 29, 39}); }
// Casting one of the listed ids leaves g_dwLatestMagicTick alone and so does not hold back magic
// 76.
bool CountsAsMagicTick(int id) {
    return !OneOf(id, {2, 12, 14, 15, 16, 17, 18, 19, 21, 25, 26, 28, 29, 30, 31});
}

MainUIExpProgress* BottomPanel() {
    MainUILayer* hud = CurrentMainUILayer();
    return hud ? hud->GetBottomPanel() : nullptr;
}

} // namespace

bool AutoCastSettingOn(int id) {
    switch (id) {
    case 22: return g_boAutoHUOQIANG;
    case 23: return g_boAuto_BLHY;
    case 33: return g_boAuto_BPX;
    case 58: return g_boAuto_LXHY;
    default: return false;
    }
}

// The target id travels in the message's State field. The message is moved into the actor's queue
// and must not be used afterwards.
void QueueOwnSpell(int x, int y, int dir, int targetId, const TSpellInfo& spell) {
    if (!g_MySelf) return;
    TChrMsg msg;
    msg.MsgCode = 3017;
    msg.X = x;
    msg.Y = y;
    msg.Dir = dir;
    msg.State = targetId;
    msg.Spell = spell;
    g_MySelf->SendMsg(std::move(msg));
}

bool UseMagic(int x, int y, TClientMagic* magic) {
    TActor* me = g_MySelf;
    if (!me || me->StallOpen || !magic || (me->StateWord & kStateHeld) || magic->MagicId == 0) return false;
    TActor* chosen = g_ZIZHENCret;
    // Taken before the MP and timer tests, so a cast refused by them uses up the one-shot target
    // too. A refusal on the line above leaves it in place.
    g_ZIZHENCret = nullptr;
    const int id = magic->MagicId;
    int tx = 0, ty = 0;
    // The cell in front of the character is the aim when there is no target.
    GetFrontPosition(me->CellX, me->CellY, me->Dir, tx, ty);
    int facing = me->Dir;

    // Cost 12 with an extra 5 needs 17 MP: 17 passes, 16 is refused. Instant skills skip the test.
    if (magic->EffectKind != 0 && int(magic->SpellCost) + magic->ExtraCost > me->Ability.MP) {
        LowMpPrompt();
        g_boDoFastFadeOut = false;
        return false;
    }
    g_boDoFastFadeOut = true;

    // These ids are not cast from here, but the MP test has already run, so they can still raise
    // the prompt.
    if (OneOf(id, {3, 4, 5, 67, 130})) return false;
    const int64_t now = engine::nowMs();
    // Magic 76 needs more than 5000 ms since the last of all three events; at exactly 5000 it is
    // still refused.
    if (id == 76 && (now - g_dwLatestStruckTick <= kMagic76Pause || now - g_dwLatestMagicTick <= kMagic76Pause ||
                     now - g_dwLatestHitTick <= kMagic76Pause))
        return false;
    const bool ready = CanCastMagicNow();

    // An instant skill carries only the direction and its id. It ignores the target, skips the two
    // next-action tests below and leaves the magic tick and walking delay as they were.
    if (magic->EffectKind == 0) {
        if (!ready) return false;
        MarkMagicCastGlobal(nullptr);
        SendSpellMsg(3017, me->Dir, 0, id, 0);
        return true;
    }

    if (!ready || !CanNextAction() || !ServerAcceptNextAction()) return false;
    TActor* target = chosen ? chosen : g_FocusCret;
    int targetId = 0;
    if (target) {
        tx = target->CellX;
        ty = target->CellY;
        targetId = target->ObjectId;
    }
    TSpellInfo spell;
    spell.MagicId = id;
    spell.EffectNumber = magic->MagicEffectNumber;
    MarkMagicCastGlobal(magic);
    if (CountsAsMagicTick(id)) g_dwLatestMagicTick = now;
    // Each queued spell resets the delay, so one cast on a monster ends the delay left by an
    // earlier cast on a player.
    g_dwMagicPKDelayTime = 0;
    if (SetsPkDelay(id) && target) {
        if (target->Race < 2 || target->Race == 150) g_dwMagicPKDelayTime = dwMagicPKDelayTime;
        // Turns towards the target's cell. Without a target, or for the ids SetsPkDelay excludes,
        // the character keeps its direction.
        facing = GetFlyDirection(x, y, tx, ty);
    }
    QueueOwnSpell(tx, ty, facing, targetId, spell);
    return true;
}

void GameScene::SkillAttack(int id) {
    if (id <= 0) return;
    if (id != 152) g_boAutoDig = false;
    // The press is used up even when there is no panel to mark. In auto-battle the same id goes on
    // to the code below instead.
    if (!g_AutoAttackMonster && AutoCastSettingOn(id)) {
        if (MainUIExpProgress* panel = BottomPanel()) panel->SetMagciBnt2(id);
        return;
    }
    TActor* me = g_MySelf;
    switch (id) {
    case 150:
        if (!g_FocusCret) g_FocusCret = GetRecentTarget();
        g_TargetCret = g_FocusCret;
        return;
    case 151:
        if (me && CanDoActionHit())
            me->SendMsg(me->Job == 0 && g_boLongHit && g_boCanLongHit ? HIT_LONG : HIT_PLAIN, me->CellX, me->CellY,
                        me->Dir, 0, 0, 0, "", 0);
        return;
    case 152: StartAutoDig(); return;
    case 153:
        if (CanDoActionHit()) DoButchSkill();
        return;
    case 154: UpdateAutoPickUp(); return;
    default: break;
    }
    TClientMagic* magic = GetMagicBySkillID(id);
    if (!magic || !me) return;
    const int m = magic->MagicId;
    // An existing focus is kept. As UseMagic aims at g_FocusCret, the actor found here also
    // becomes the spell's target.
    auto lockNearest = [this] {
        if (!g_FocusCret) g_FocusCret = GetRecentTarget();
        g_MagicLockActor = g_FocusCret;
    };
    // The option decides more than the lock: id 14 clears the lock and goes on to UseMagic with it
    // on, but returns without a cast with it off. Ids in neither list of the active branch lock
    // the focus or the nearest target.
    if (g_boMagicLock) {
        if (OneOf(m, {2, 3, 4, 7, 8, 12, 14, 15, 17, 18, 19, 21, 22, 24, 25, 26, 27, 29, 30, 31, 35}))
            g_MagicLockActor = nullptr;
        else
            lockNearest();
    } else if (OneOf(m, {2, 3, 4, 7, 8, 12, 17, 18, 21, 24, 25, 26, 27, 30, 31, 35})) {
        g_MagicLockActor = nullptr;
    } else if (OneOf(m, {14, 15, 16, 19, 22, 23, 29, 32, 33})) {
        return;
    } else {
        lockNearest();
    }
    UseMagic(me->CellX, me->CellY, magic);
}

void GameScene::SkillAttackUP(int id) {
    TActor* me = g_MySelf;
    if (id <= 0 || !me || me->Dead) return;
    if (id == 152) {
        StartAutoDig();
        return;
    }
    g_boAutoDig = false;
    // Unlike in SkillAttack, auto-battle makes no difference here: a skill whose auto-cast setting
    // is on is dropped either way.
    if (OneOf(id, {14, 15, 16, 19, 29, 39}) || AutoCastSettingOn(id)) return;
    if (OneOf(id, {150, 151, 153, 154})) {
        SkillAttack(id);
        return;
    }
    TClientMagic* magic = GetMagicBySkillID(id);
    if (!magic) return;
    if (OneOf(id, {17, 30, 72})) {
        UseMagic(me->CellX, me->CellY, magic);
        return;
    }
    TActor* focus = g_FocusCret;
    // Each state bit is paired with one GetDesignationIndeint argument. If the first bit is clear
    // and argument 1 yields an index, that decides; otherwise the second bit is tried with
    // argument 2. Both lead to SkillAttack(6), which also locks the target, while a focus with
    // both bits set falls through to the plain UseMagic.
    if (magic->MagicId == 6 && focus && focus->Name != CharsetConvert::u2a("卫士") &&
        focus->Name != CharsetConvert::u2a("练功师")) {
        const bool known = GetMagicBySkillID(6) != nullptr;
        if (!(uint32_t(focus->StateWord) & 0x80000000u) && GetDesignationIndeint(1) >= 0 && known) {
            SkillAttack(6);
            return;
        }
        if (!(focus->StateWord & 0x40000000) && GetDesignationIndeint(2) >= 0 && known) {
            SkillAttack(6);
            return;
        }
    }
    UseMagic(me->CellX, me->CellY, magic);
}
