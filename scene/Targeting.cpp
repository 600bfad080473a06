/*
 * Chooses the melee hit the own character performs, decides when it may start, and picks the
 * actors to attack or butcher. AttackTarget is the centre: it checks the state of both actors,
 * measures the distance in cells, then queues a hit on g_MySelf, or leaves a step goal in
 * g_nTargetX and g_nTargetY with g_ChrAction, or does both. One-shot permissions such as
 * g_boNextTimeFireHit are shared flags, cleared by the hit that uses them. LastHitTick spaces hits
 * and digs, so it is stamped only after the other tests have passed. The pickers scan ActorList
 * and feed g_FocusCret and g_TargetCret.
 */
#include "scene/Targeting.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "actors/Actor.h"
#include "core/CharsetConvert.h"
#include "core/SceneManager.h"
#include "engine/core/Clock.h"
#include "messages/TClientMagic.h"
#include "net/SendSocket.h"
#include "scene/AutoWalk.h"
#include "scene/CellGeometry.h"
#include "scene/GameScene.h"
#include "scene/ItemLists.h"
#include "scene/PathFind.h"
#include "scene/PlayerAction.h"
#include "scene/PlayerOptions.h"
#include "scene/PlayerTouch.h"
#include "scene/SceneGlobals.h"

int64_t LastHitTick = 0;
// AttackTarget gives this tick and the next one the same value when it queues a hit. CanNextHit
// stamps LastHitTick alone, so a dig does not touch them.
int64_t g_dwLatestHitTick = 0;
int64_t g_dwLastAttackTick = 0;
// Seconds; AutoLieHuo multiplies them by 1000 to compare with the ms ticks below. At 0 the second
// and third casts still stay more than 500 ms apart.
int32_t g_Kill26UseTime = 0;
int32_t g_KillUseTime1 = 0;
int32_t g_KillUseTime2 = 0;
int64_t g_dwAutoLieHuo = 0;
int64_t g_dwAutokaitian = 0;
int64_t g_dwAutozhuri = 0;

namespace {

constexpr int kJobWarrior = 0;
constexpr int kRequestButch = 1007;

GameScene* Game() { return SceneManager::GetInstance()->getGameLayer(); }

// The name part that marks the archer guards, who are never picked as targets.
const std::string& GuardName() {
    // Converted once, at the first call, because IsGuard runs for many actors in one scan.
    static const std::string name = CharsetConvert::u2a("弓箭护卫");
    return name;
}

bool IsGuard(const TActor* a) { return a->Name.find(GuardName()) != std::string::npos; }

bool Living(const TActor* a) { return a && !a->Dead; }

// The first living actor standing on (x, y), or null.
TActor* LivingActorAt(int x, int y) {
    GameScene* game = Game();
    TActor* a = game ? game->FindActorXY(x, y) : nullptr;
    return Living(a) ? a : nullptr;
}

// A target pointer that still names an actor of the list.
TActor* Live(TActor* a) {
    // Targets are kept as raw pointers in globals and may have left the list since, so this test
    // comes before any field is read. A dead actor passes, which DoButchSkill relies on.
    GameScene* game = Game();
    return a && game && game->IsValidActor(a) ? a : nullptr;
}

// Takes signed or absolute differences: (2, 0) and (3, -3) are in line, (2, 1) is not.
bool InLine(int dx, int dy) { return dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy); }

int MyMP() { return g_MySelf ? g_MySelf->Ability.MP : 0; }

// Strictly more than the interval: at 600 ms, a hit at 1000 lets the next one start at 1601.
bool IntervalPassed(int64_t now) { return now - LastHitTick > HitInterval(); }

bool AnyOneShotPending() {
    // AttackTarget does not step back while one of these is set, since a hit from the neighbouring
    // cell can use it. The MP is not looked at here.
    return g_boNextTimeFireHit || g_boNextTime4FireHit || g_boNextItemDAILYHit || g_boNextTimePowerHit ||
           g_boCanTwnHit || g_boCanQTwnHit || g_boCanCIDHit;
}

// Takes a one-shot permission when it is set and the MP suffices.
bool Take(bool& flag, int mp) {
    // A flag refused for lack of MP stays set for a later hit.
    if (!flag || MyMP() < mp) return false;
    flag = false;
    return true;
}

// The close hit of a warrior, first permission that applies.
int ChooseCloseHit(int d) {
    // The order is the priority, and one call spends at most one permission. With the fire and
    // daily flags set and 8 MP, the fire hit goes out and the daily flag stays; with the daily
    // flag alone, 8 MP is too little and the choice falls through.
    if (Take(g_boNextTimeFireHit, 7)) return HIT_FIRE;
    if (Take(g_boNextTime4FireHit, 7)) return HIT_FIRE2;
    if (Take(g_boNextItemDAILYHit, 10)) return HIT_DAILY;
    if (Take(g_boNextTimePowerHit, 0)) return HIT_POWER;
    if (Take(g_boCanTwnHit, 10)) return HIT_TWIN;
    if (Take(g_boCanQTwnHit, 10)) return HIT_SHORT_TWIN;
    if (Take(g_boCanCIDHit, 10)) return HIT_CID;
    // From here on the flags are lasting modes, read but not cleared. Without skill 25 in the
    // magic list this case ends in a plain hit, and the modes below are not tried.
    if (g_boAutoWideHit && TargetInSwordWideAttackRange(d) && MyMP() >= 3)
        return GetMagicBySkillID(25) ? HIT_WIDE : HIT_PLAIN;
    if (g_boCanWideHit && MyMP() >= 3) return HIT_WIDE;
    if (g_boCanCrsHit && MyMP() >= 6) return HIT_CROSS;
    // g_boLongHit forces the long hit; otherwise a living actor must stand on the second cell in
    // direction d.
    if (g_boCanLongHit && g_boLongHit) return HIT_LONG;
    if (g_boCanLongHit) return TargetInSwordLongAttackRange(d) ? HIT_LONG : HIT_PLAIN;
    return HIT_PLAIN;
}

void QueueHit(int code, int d) {
    g_MySelf->SendMsg(static_cast<uint16_t>(code), g_MySelf->CellX, g_MySelf->CellY, d, 0, 0, 0, "", 0);
}

int MagicCost(const TClientMagic* m) {
    // The integer division comes first: Level 1, SpellCost 10, MaxLevel 3 and ExtraCost 4 give 2 *
    // (10 / 4) + 4 = 8.
    return (m->Level + 1) * (m->SpellCost / (m->MaxLevel + 1)) + m->ExtraCost;
}

// Casts the first known skill of that number whose cost is below the MP.
bool SelfCast(int magicId) {
    for (const TClientMagic* m : g_MagicList) {
        // The cost must be strictly below the MP: a skill costing 10 is not cast with 10 MP left.
        if (!m || m->MagicId != magicId || MagicCost(m) >= MyMP()) continue;
        SendSpellMsg(3017, g_MySelf->CellX, g_MySelf->CellY, magicId, 0);
        g_nTargetX = -1;
        return true;
    }
    return false;
}

double CellDistance(const TActor* a, const TActor* b) {
    const double dx = a->CellX - b->CellX, dy = a->CellY - b->CellY;
    return std::sqrt(dx * dx + dy * dy);
}

bool Within(const TActor* a, const TActor* b, int cells) {
    // A square, not a circle: with 8 cells, an actor 8 columns and 8 rows away is still within.
    return std::abs(a->CellX - b->CellX) <= cells && std::abs(a->CellY - b->CellY) <= cells;
}

} // namespace

int HitInterval() {
    const int speed = g_MySelf ? g_MySelf->HitSpeed : 0;
    // Speed takes off at most 800 ms, and the result never drops below 0. With g_nHitTime 1400 and
    // g_nItemSpeed 60, speed 5 gives 1100 and speed 20 gives 600.
    g_nHitUPTime = std::max(0, g_nHitTime - std::min(speed * g_nItemSpeed, 800));
    return g_nHitUPTime;
}

bool CanNextHit() {
    const int64_t now = engine::nowMs();
    if (!IntervalPassed(now)) return false;
    // A true answer uses up the interval, so call this only when the action really follows.
    LastHitTick = now;
    return true;
}

bool CanDoActionHit() {
    // CanNextHit has to come last because it stamps LastHitTick; asked first, it would spend the
    // interval even when another test then refuses.
    if (!CanNextAction() || !ServerAcceptNextAction()) return false;
    return CanNextHit();
}

bool TargetInSwordLongAttackRange(int dir) {
    if (!g_MySelf) return false;
    int x = 0, y = 0, x2 = 0, y2 = 0;
    GetFrontPosition(g_MySelf->CellX, g_MySelf->CellY, dir, x, y);
    GetFrontPosition(x, y, dir, x2, y2);
    return LivingActorAt(x2, y2) != nullptr;
}

bool TargetInSwordLongAttackRange(int dir, TActor* actor, int mode) {
    if (!g_MySelf || !Living(actor) || actor->Race == kRaceNpc) return false;
    int x = 0, y = 0, x2 = 0, y2 = 0;
    GetFrontPosition(g_MySelf->CellX, g_MySelf->CellY, dir, x, y);
    GetFrontPosition(x, y, dir, x2, y2);
    // Mode 1 accepts the first cell ahead, mode 3 the second and mode 2 either; other modes give
    // false.
    if ((mode == 1 || mode == 2) && actor->CellX == x && actor->CellY == y) return true;
    if ((mode == 2 || mode == 3) && actor->CellX == x2 && actor->CellY == y2) return true;
    return false;
}

bool TargetInSwordLongAttackRangeXE(int dir, int& x, int& y) {
    x = y = 0;
    GameScene* game = Game();
    if (!g_MySelf || !game || !game->GetMap()) return false;
    int bx = 0, by = 0;
    // Looks for a cell to step back to, so that a neighbouring target ends up two cells away,
    // within the long hit. It must hold no living actor and be walkable in the map window;
    // otherwise x and y stay 0.
    GetBackPosition(g_MySelf->CellX, g_MySelf->CellY, dir, bx, by);
    if (LivingActorAt(bx, by) || !game->GetMap()->CanMove(bx, by)) return false;
    x = bx;
    y = by;
    return true;
}

namespace {

// The actor ahead and a second one beside it, both living and not of race 1.
TActor* WideTargets(int dir) {
    if (!g_MySelf) return nullptr;
    auto at = [](int d) -> TActor* {
        int x = 0, y = 0;
        GetFrontPosition(g_MySelf->CellX, g_MySelf->CellY, d, x, y);
        TActor* a = LivingActorAt(x, y);
        return a && a->Race != 1 ? a : nullptr;
    };
    TActor* ahead = at(dir);
    if (!ahead) return nullptr;
    // Directions wrap within 0 to 7, so adding 7 turns one step the other way: for dir 7 the side
    // cells lie in directions 0, 1 and 6.
    for (int side : {(dir + 1) % 8, (dir + 2) % 8, (dir + 7) % 8})
        if (at(side)) return ahead;
    return nullptr;
}

} // namespace

bool TargetInSwordWideAttackRange(int dir) { return WideTargets(dir) != nullptr; }

bool TargetInAttack(int dir) {
    // Unlike TargetInSwordWideAttackRange, success here also changes the selection; on failure
    // focus and target stay as they were.
    TActor* ahead = WideTargets(dir);
    if (!ahead) return false;
    g_FocusCret = ahead;
    g_TargetCret = ahead;
    return true;
}

bool TargetInCanQTwnAttackRange(int x1, int y1, int x2, int y2) {
    const int dx = std::abs(x1 - x2), dy = std::abs(y1 - y2);
    // Exactly two cells away on a line: (2, 0) and (2, 2) pass, (2, 1) and (1, 1) do not.
    return std::max(dx, dy) == 2 && InLine(dx, dy);
}

bool TargetInCanTwnAttackRange(int x1, int y1, int x2, int y2) {
    const int dx = std::abs(x1 - x2), dy = std::abs(y1 - y2);
    // Straight lines pass up to 4 cells, diagonals only from 2 to 4.
    if (dy == 0 && dx <= 4) return true;
    if (dx == 0 && dy <= 4) return true;
    return dx == dy && dx >= 2 && dx <= 4;
}

bool IsAttackTarget(TActor* actor) { return actor && !actor->Dead && actor->Race != kRaceNpc; }

bool ChackHideAttack(int hide, int, TActor*) { return hide > 0; }

TClientMagic* GetMagicBySkillID(int id) {
    for (TClientMagic* m : g_MagicList)
        if (m && m->MagicId == id) return m;
    return nullptr;
}

bool AutoLieHuo() {
    if (!g_MySelf) return false;
    const int64_t now = engine::nowMs();
    // SelfCast stands last in each condition because it sends the spell. When it finds no
    // affordable skill the tick is not moved, so the next call tries again.
    if (g_boAutoFireHit && now - g_dwAutoLieHuo > int64_t(g_Kill26UseTime) * 1000 && g_MySelf->Job == kJobWarrior &&
        SelfCast(26))
        g_dwAutoLieHuo = now;
    if (g_AutoPut5 && now - g_dwAutokaitian > int64_t(g_KillUseTime1) * 1000 + 500 && SelfCast(43))
        g_dwAutokaitian = now;
    if (g_AutoPut6 && now - g_dwAutozhuri > int64_t(g_KillUseTime2) * 1000 + 500 && SelfCast(74)) {
        g_dwAutozhuri = now;
        return true;
    }
    return false;
}

bool AttackTarget(TActor* target) {
    TActor* me = g_MySelf;
    // Checked against the actor list before any field of the target is read.
    target = Live(target);
    if (!me || !target || target == me) return false;
    const int64_t now = engine::nowMs();
    if (me->StallOpen || ChackHideAttack(target->Hidden, 3, target)) return false;
    if ((me->StateWord & kStateHeld) || !me->IsIdle()) return false;
    if (now - g_dwDizzyDelayStart <= g_dwDizzyDelayTime) return false;
    if (!ServerAcceptNextAction()) return false;

    const int d = GetNextDirection(me->CellX, me->CellY, target->CellX, target->CellY);
    const int dx = std::abs(me->CellX - target->CellX), dy = std::abs(me->CellY - target->CellY);
    const bool warrior = me->Job == kJobWarrior;

    if (dx < 2 && dy < 2) {
        // With the long hit on and no one-shot hit waiting, a warrior steps back instead of
        // striking. The free cell behind becomes the step goal, and false tells the caller that no
        // hit was queued.
        if (!AnyOneShotPending() && warrior && g_boCanLongHit && g_boCanLongHitXE && boSmartPosLongHit) {
            int bx = 0, by = 0;
            if (TargetInSwordLongAttackRangeXE(d, bx, by) && bx > 0 && by > 0) {
                g_nTargetX = bx;
                g_nTargetY = by;
                g_ChrAction = 0;
                g_dwLastMoveTick = now;
                return false;
            }
        }
        if (!IntervalPassed(now)) return false;
        LastHitTick = now;
        // The timed self-casts go out before the hit is chosen, and only once the hit interval has
        // passed.
        AutoLieHuo();
        QueueHit(warrior ? ChooseCloseHit(d) : HIT_PLAIN, d);
        g_dwLatestHitTick = g_dwLastAttackTick = now;
        return true;
    }

    int code = 0;
    // The target is exactly two cells away in at least one axis here. Each branch tests the
    // interval before clearing its flag, so a hit that comes too early does not lose the
    // permission.
    if (dx <= 2 && dy <= 2) {
        const bool twoInLine = TargetInCanQTwnAttackRange(me->CellX, me->CellY, target->CellX, target->CellY);
        if (warrior && twoInLine && g_boCanQTwnHit && MyMP() >= 10) {
            if (!IntervalPassed(now)) return false;
            g_boCanQTwnHit = false;
            code = HIT_SHORT_TWIN;
        } else if (warrior && g_boNextItemDAILYHit && MyMP() >= 10 && twoInLine) {
            if (!IntervalPassed(now)) return false;
            g_boNextItemDAILYHit = false;
            // With g_AutoAttackMonster off, a waiting fire hit and g_boCanLongHitXE set, the long
            // hit is passed over; the character closes in, where ChooseCloseHit can spend the fire
            // hit.
            code = HIT_DAILY;
        } else if (warrior && !(!g_AutoAttackMonster && g_boNextTimeFireHit && g_boCanLongHitXE) && g_boCanLongHit &&
                   boSmartPosLongHit && twoInLine) {
            if (!IntervalPassed(now)) return false;
            code = HIT_LONG;
        } else {
            g_ChrAction = 0;
        }
    } else if (dx <= 4 && dy <= 4 && warrior) {
        // The larger difference is 3 or 4 here: (3, 0) and (4, 4) are in line, (4, 3) is not.
        const bool inLine = InLine(dx, dy);
        if (g_boCanTwnHit && MyMP() >= 10 && inLine) {
            if (!IntervalPassed(now)) return false;
            g_boCanTwnHit = false;
            code = HIT_TWIN;
        } else if (g_boNextItemDAILYHit && MyMP() >= 10 && inLine) {
            if (!IntervalPassed(now)) return false;
            g_boNextItemDAILYHit = false;
            code = HIT_DAILY;
        } else {
            g_ChrAction = 1;
        }
    } else {
        g_ChrAction = 1;
    }
    if (code) {
        LastHitTick = now;
        QueueHit(code, d);
        g_dwLatestHitTick = g_dwLastAttackTick = now;
    }
    // Also reached after a hit from a distance. The goal is the cell next to the target on the own
    // side, and the result stays false because true is kept for hits on a neighbouring target.
    GetBackPosition(target->CellX, target->CellY, d, g_nTargetX, g_nTargetY);
    return false;
}

bool IsMyPetActor(TActor* actor) {
    if (!actor || !g_MySelf) return false;
    const std::string& name = actor->Name;
    // Takes the text from the first "(" to the last ")", which must equal the own name in full:
    // "Wolf(Ann)" is a pet of Ann. Failing that, MasterId decides, where 0 never matches.
    const size_t open = name.find('(');
    const size_t close = name.rfind(')');
    if (open != std::string::npos && close != std::string::npos && close > open + 1 &&
        name.compare(open + 1, close - open - 1, g_MySelf->Name) == 0)
        return true;
    return actor->MasterId > 0 && actor->MasterId == g_MySelf->ObjectId;
}

// ---- the play layer's target pickers and buttons

void GameScene::NormalAttack() {
    g_boAutoDig = false;
    // A focus still in the list is kept, even a dead one. GetRecentTarget may return null, which
    // clears the target too.
    if (!Live(g_FocusCret)) g_FocusCret = GetRecentTarget();
    g_TargetCret = g_FocusCret;
}

TActor* GameScene::GetRecentTarget() {
    TActor* me = g_MySelf;
    if (!me) return nullptr;
    TActor* best = nullptr;
    double bestDistance = 0;
    for (auto it = ActorList.rbegin(); it != ActorList.rend(); ++it) {
        TActor* a = *it;
        if (!a || a == me || a->Dead || !Within(a, me, 8)) continue;
        // Area state 3 looks for race 0 with another name colour; elsewhere race 0 is skipped,
        // along with guards, own pets and some other races.
        if (g_nAreaStateValue == 3) {
            if (a->Race != 0 || a->Ability.HP == 0 || a->NameColor == me->NameColor) continue;
        } else {
            if ((a->StateWord & 1) || a->Ability.HP <= 0) continue;
            if (a->Race == 45 || a->Race == kRaceNpc || a->Race == 0 || a->Race == 12 || a->Race == 24) continue;
            if (a->Name.empty() || IsGuard(a) || IsMyPetActor(a)) continue;
            // Returned at once without comparing distances, so a nearer actor further on in the
            // scan is not considered.
            if (g_boMagicLock && me->Job != kJobWarrior && a->Ability.CharLevel >= 60 && a->Race != 0) return a;
        }
        const double dist = CellDistance(a, me);
        if (!best || dist < bestDistance) {
            best = a;
            bestDistance = dist;
        }
    }
    return best;
}

TActor* GameScene::SwitchRecentTarget(bool monsters) {
    TActor* me = g_MySelf;
    if (!me) return nullptr;
    std::unordered_set<int32_t>& cycled = monsters ? CycledMonsterIds : CycledPlayerIds;
    if (TActor* focus = Live(g_FocusCret); focus && !focus->Dead) {
        // The current focus counts as visited, so the switch moves on to another actor.
        if (monsters && !IsGuard(focus)) cycled.insert(focus->ObjectId);
        if (!monsters && focus->Race == 0) cycled.insert(focus->ObjectId);
    }
    auto pick = [&](bool useSet) -> TActor* {
        TActor* best = nullptr;
        // Actors 100 or more cells away are never picked.
        double bestDistance = 100;
        for (auto it = ActorList.rbegin(); it != ActorList.rend(); ++it) {
            TActor* a = *it;
            if (!a || a == me || a->Dead) continue;
            if (useSet && (a->Ability.HP == 0 || cycled.count(a->ObjectId))) continue;
            if (monsters) {
                if (a->Race == 0 || a->Race == 12 || a->Race == kRaceNpc || IsGuard(a) || IsMyPetActor(a)) continue;
            } else if (a->Race != 0) {
                continue;
            }
            const double dist = CellDistance(a, me);
            if (dist < bestDistance) {
                best = a;
                bestDistance = dist;
            }
        }
        return best;
    };
    TActor* found = pick(true);
    if (!found) {
        // All candidates have been visited, so the round starts again at the nearest. Monsters 2,
        // 3 and 5 cells away are picked in that order, then the one at 2 again.
        cycled.clear();
        found = pick(false);
    }
    if (found) cycled.insert(found->ObjectId);
    return found;
}

TActor* GameScene::ButchAnimal(int x, int y) {
    for (auto it = ActorList.rbegin(); it != ActorList.rend(); ++it) {
        TActor* a = *it;
        if (a && a->Dead && a->Race != 0 && std::abs(a->CellX - x) <= 1 && std::abs(a->CellY - y) <= 1) return a;
    }
    return nullptr;
}

void GameScene::DoButchSkill() {
    TActor* me = g_MySelf;
    if (!me || me->Dead) return;
    g_boAutoDig = false;
    TActor* body = Live(g_FocusCret);
    // A focused body within one cell goes first; otherwise ButchAnimal looks for one around the
    // character.
    if (!(body && body->Dead && body->Race != 0 && std::abs(body->CellX - me->CellX) <= 1 &&
          std::abs(body->CellY - me->CellY) <= 1))
        body = ButchAnimal(me->CellX, me->CellY);
    if (body) {
        const int d = GetNextDirection(me->CellX, me->CellY, body->CellX, body->CellY);
        SendClientMessage(kRequestButch, body->ObjectId, body->CellX, body->CellY, d);
        me->SendMsg(ACTION_BUTCH, me->CellX, me->CellY, d, 0, 0, 0, "", 0);
    } else {
        // Without a body the action is still queued in the current direction, but no request is
        // sent.
        me->SendMsg(ACTION_BUTCH, me->CellX, me->CellY, me->Dir, 0, 0, 0, "", 0);
    }
}

bool GameScene::IsMineWeapon() {
    const TStdItem& weapon = g_UseItems[1].s;
    if (weapon.GetName().empty()) return false;
    // Kind and Variant must match as a pair: Kind 6 with Variant 13 does not count.
    return (weapon.Kind == 6 && weapon.Variant == 19) || (weapon.Kind == 99 && weapon.Variant == 13);
}

void GameScene::StartAutoDig() {
    TActor* me = g_MySelf;
    if (!me || me->Dead || !IsMineWeapon()) return;
    g_boAutoDig = true;
    // Digging replaces attacking and automatic walking, so the target and the walk state are
    // dropped. g_boAutoDig stays set even if the first dig below has to wait.
    g_TargetCret = nullptr;
    g_boAutoWalk = false;
    g_nAutoWalkErrorCount = 0;
    PathMap::GetInstance()->GetPointOver();
    if (CanDoActionHit()) me->SendMsg(ACTION_DIG, me->CellX, me->CellY, me->Dir, 0, 0, 0, "", 0);
}
