/*
 * Runs the player's automatic behaviour from one tick, MouseTimerTimer, which drops dead targets,
 * approaches or strikes the current one, runs the timed routines and then calls AutoAckMonster.
 * That call performs one step of a state machine held in g_Gjstatus, and the fight, fetch and
 * search steps hand over to one another by writing that variable, so a change takes effect on a
 * later step. Fetching shares g_DropedItemList and g_pickupIndex between calls: the list is
 * re-sorted in place and entries before the index count as passed over. g_boAutoWalk tells the
 * steps that a walk is under way and holds back new ones.
 */
#include "scene/AutoPlay.h"

#include <algorithm>
#include <bitset>
#include <cstdlib>

#include "actors/Actor.h"
#include "core/CharsetConvert.h"
#include "core/SceneManager.h"
#include "core/xmlManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "ui/DollyTextManager.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "messages/GroundItems.h"
#include "messages/PlayerMessages.h"
#include "messages/TClientMagic.h"
#include "net/GameRequests.h"
#include "scene/AutoWalk.h"
#include "scene/CellGeometry.h"
#include "scene/GameScene.h"
#include "scene/ItemLists.h"
#include "scene/PlayerAction.h"
#include "scene/SceneGlobals.h"
#include "scene/SpellCast.h"
#include "scene/TMap.h"
#include "scene/Targeting.h"
#include "windows/settings/SetUpOptions.h"

int32_t g_Gjstatus = 0;
std::vector<TWayPoint> g_Gxy;
int32_t g_ggggg = 0;
int64_t g_dwAutoPickupTime = 200;
int64_t g_dwAutoPickupTick = 0;
int64_t g_nAutoMagicTimeTick = 0;

namespace {

constexpr int kJobWarrior = 0;
constexpr int kJobWizard = 1;
constexpr int kJobTaoist = 2;
constexpr int kSkillPoison = 6;
constexpr uint32_t kStateGreenPoison = 0x80000000u;
constexpr uint32_t kStateRedPoison = 0x40000000u;
// A wizard with this many actors around the target casts the group skill.
constexpr int kCrowd = 3;

// The nearby-item test runs at most once per millisecond value of the clock.
bool PickableNearby = false;
// Starts at -1, which no non-negative clock reading equals, so the first tick runs the test.
int64_t PickableCheckTick = -1;

GameScene* Game() { return SceneManager::GetInstance()->getGameLayer(); }

void ClearTargets() { g_FocusCret = g_TargetCret = g_MagicLockActor = nullptr; }

// The name is converted once, on the first call, because item names are compared byte for byte in
// the client's own charset rather than in UTF-8.
const std::string& GoldName() {
    static const std::string gbk = CharsetConvert::u2a("金币");
    return gbk;
}

// Matches the gold word anywhere in the name, which is why callers that exempt gold from the bag
// limits also require a weight of 0.
bool IsGold(const TDropItem* item) { return item->Name.find(GoldName()) != std::string::npos; }

bool BagFull() { return FreeBagSlots() == 0; }

// The comparison is strict, so an item that would fill the bag exactly is refused: with 45 of 50
// carried, weight 4 fits and weight 5 does not. g_MySelf must be set.
bool Fits(const TDropItem* item) {
    const TAbilityRecord& a = g_MySelf->Ability;
    return int(item->Weight) + int(a.BagWeight) < int(a.BagWeightMax);
}

// Worth taking: free gold, or an item the bag can carry.
bool Takeable(const TDropItem* item) { return (item->Weight == 0 && IsGold(item)) || (!BagFull() && Fits(item)); }

// Reach is a square, not a circle: an item 10 cells off on both axes still counts, one 11 off on a
// single axis does not.
bool WithinReach(const TDropItem* item) {
    return std::abs(item->X - g_MySelf->CellX) <= kPickupReach && std::abs(item->Y - g_MySelf->CellY) <= kPickupReach;
}

// The cells within reach of the player on which another living, visible,
// blocking actor stands (what XYOnMonster asks of one cell), found in one
// pass over the actors, so that the ground items are then tested without
// going over the actors again for each.
class BlockedNearby {
public:
    // Takes a snapshot of where actors stand now, with the square's upper-left corner as origin.
    // It goes stale as soon as someone moves, so callers build a new one for each scan. Without a
    // game layer no cell is marked.
    BlockedNearby(const GameScene* game, const TActor* me) : x0_(me->CellX - kPickupReach), y0_(me->CellY - kPickupReach) {
        if (!game) return;
        for (const TActor* a : game->ActorList)
            if (a && a != g_MySelf && !a->Dead && a->Visible && a->Blocking && Inside(a->CellX, a->CellY))
                cells_.set(Index(a->CellX, a->CellY));
    }
    // Cells outside the square were never recorded, so they are asked of XYOnMonster directly
    // instead of being read as free.
    bool At(int x, int y) const { return Inside(x, y) ? cells_.test(Index(x, y)) : XYOnMonster(x, y); }

private:
    static constexpr int kSide = 2 * kPickupReach + 1;
    bool Inside(int x, int y) const { return x >= x0_ && y >= y0_ && x < x0_ + kSide && y < y0_ + kSide; }
    // Row by row: with a side of 21 the player's own cell, 10 across and 10 down, is 10 * 21 + 10
    // = 220 of 441. Inside must hold first, since a negative offset would wrap to a huge index and
    // make the bitset throw.
    size_t Index(int x, int y) const { return size_t(y - y0_) * kSide + size_t(x - x0_); }
    int x0_, y0_;
    std::bitset<kSide * kSide> cells_;
};

// Accepted by the item filter and no one else stands on it; the actor test
// comes last.
bool Pickable(const TDropItem* item, const BlockedNearby& blocked) {
    return GetCanPickUpItem(item) && !blocked.At(item->X, item->Y);
}

// What a walk to a cell came to.
enum class Walk { Started, NoPath, Wait };

// StartFindMap, telling a cell asked for again too soon (wait) from one
// that cannot be reached.
Walk WalkTo(GameScene* game, int x, int y) {
    // Read before the request, so that the answer describes the state the request met and not the
    // one it leaves behind.
    const bool tooSoon = FindMapWaits(*game, x, y);
    if (game->StartFindMap(x, y)) return Walk::Started;
    return tooSoon ? Walk::Wait : Walk::NoPath;
}

// Walks to ground item `index`; one that cannot be reached is passed over
// (it changes places with the item at g_pickupIndex, which moves on), so
// the same item is not asked for again and again.
void WalkToItem(GameScene* game, size_t index) {
    TDropItem* item = g_DropedItemList[index];
    switch (WalkTo(game, item->X, item->Y)) {
    case Walk::Started:
        // The index follows the chosen item, so later scans start from it and leave the entries
        // before it alone.
        g_pickupIndex = int32_t(index);
        return;
    case Walk::Wait:
        return;
    case Walk::NoPath:
        // With g_pickupIndex 2 and an unreachable item at 5, entries 2 and 5 change places and the
        // index becomes 3, which puts the item outside the range that AutoRunTargetEx sorts and
        // searches. The index must be a valid position here; AutoRunTargetEx checks that before
        // calling.
        std::swap(g_DropedItemList[index], g_DropedItemList[size_t(g_pickupIndex)]);
        ++g_pickupIndex;
        return;
    }
}

bool Known(int skill) { return skill > 0 && GetMagicBySkillID(skill) != nullptr; }

// Both the spell's own time and the extra magic delay must have passed since the last cast.
bool SpellTimerReady() { return engine::nowMs() - g_dwLatestSpellTick >= g_dwSpellTime + g_dwMagicDelayTime; }

bool IsTrainingDummy(const TActor* a) {
    static const std::string guard = CharsetConvert::u2a("卫士");
    static const std::string dummy = CharsetConvert::u2a("练功师");
    return a->Name == guard || a->Name == dummy;
}

// One attack by job. The target t is read only for the wizard's crowd count; the attack calls take
// no target, and the taoist branch looks at g_FocusCret instead.
void CastStep(GameScene* game, TActor* me, TActor* t) {
    switch (me->Job) {
    case kJobWarrior:
        game->NormalAttack();
        return;
    case kJobWizard: {
        if (!SpellTimerReady()) return;
        // The count includes t itself. At exactly 3 the group skill is tried first and the single
        // skill may stand in for it; at 4 or more without a usable group skill the wizard makes a
        // normal attack.
        const int crowd = g_boguajiRun(t->CellX, t->CellY);
        if (crowd >= kCrowd && g_AutoPutguaji2 && g_boTarget_B >= 1 && Known(g_boTarget_B))
            game->SkillAttack(g_boTarget_B);
        else if (crowd <= kCrowd && g_AutoPutguaji1 && g_boTarget_A >= 1 && Known(g_boTarget_A))
            game->SkillAttack(g_boTarget_A);
        else
            game->NormalAttack();
        return;
    }
    case kJobTaoist: {
        if (!SpellTimerReady()) return;
        if (!g_FocusCret) g_FocusCret = game->GetRecentTarget();
        TActor* focus = g_FocusCret;
        if (g_boAutoCallBB1 && focus && !IsTrainingDummy(focus)) {
            const uint32_t state = uint32_t(focus->StateWord);
            // One poison per step, green before red: the return leaves the other colour to a later
            // step, and once both state bits are set the taoist goes on to the attack skill.
            if (!(state & kStateGreenPoison) && GetDesignationIndeint(1) >= 0 && Known(kSkillPoison)) {
                game->SkillAttack(kSkillPoison);
                return;
            }
            if (!(state & kStateRedPoison) && GetDesignationIndeint(2) >= 0 && Known(kSkillPoison)) {
                game->SkillAttack(kSkillPoison);
                return;
            }
        }
        if (GetDesignationIndexx(5) != -1 && g_AutoPutguaji1 && g_boTarget_A >= 1 && Known(g_boTarget_A))
            game->SkillAttack(g_boTarget_A);
        else
            game->NormalAttack();
        return;
    }
    default:
        return;
    }
}

} // namespace

// Null entries sort last and two nulls compare equal, which keeps the strict ordering std::sort
// needs. Squared distances avoid a root: an item at offset (3,4) gives 25 and comes before one at
// (5,1) with 26.
bool comp(const TDropItem* a, const TDropItem* b) {
    const TActor* me = g_MySelf;
    if (!me || !a) return false;
    if (!b) return true;
    auto d2 = [me](const TDropItem* i) {
        const int64_t dx = i->X - me->CellX, dy = i->Y - me->CellY;
        return dx * dx + dy * dy;
    };
    return d2(a) < d2(b);
}

int g_boguajiRun(int x, int y) {
    GameScene* game = Game();
    if (!game) return 0;
    int n = 0;
    for (const TActor* a : game->ActorList)
        if (a && a != g_MySelf && !a->Dead && std::abs(a->CellX - x) + std::abs(a->CellY - y) < 4) ++n;
    return n;
}

bool HasNearbyPickableItem() {
    if (!g_MySelf || g_DropedItemList.empty()) return false;
    // Built only after the empty-list check, so a tick with nothing on the ground costs no pass
    // over the actors.
    const BlockedNearby blocked(Game(), g_MySelf);
    for (const TDropItem* item : g_DropedItemList)
        if (item && WithinReach(item) && Takeable(item) && Pickable(item, blocked)) return true;
    return false;
}

void AutoPickUpItem() {
    TActor* me = g_MySelf;
    if (!me || g_DropedItemList.empty() || !g_boAutoPuckUpItem) return;
    if (g_AutoAttackMonster && !g_boGJPickUpItem) return;
    if (!CanNextAction() || !ServerAcceptNextAction()) return;
    // The request names no item, and one is sent for each accepted item on the player's cell, so
    // two items lying there give two requests.
    for (const TDropItem* item : g_DropedItemList)
        if (item && item->X == me->CellX && item->Y == me->CellY && GetCanPickUpItem(item)) SendPickup();
}

void GameScene::UpdateAutoPickUp() {
    TActor* me = g_MySelf;
    const int64_t now = engine::nowMs();
    if (!me || now - LastPickUpSweepTick < 200 || !g_boAutoPuckUpItem || g_DropedItemList.empty()) return;
    for (const TDropItem* item : g_DropedItemList) {
        if (!item) continue;
        if (!Fits(item)) {
            static const std::string tooHeavy = CharsetConvert::u2a("背包负重不足，请清理后再试！！");
            DollyTextManager::GetInstance()->AddColorText(tooHeavy, 0);
            break;
        }
        if (item->X == me->CellX && item->Y == me->CellY && GetCanPickUpItem(item)) SendPickup();
    }
    LastPickUpSweepTick = now;
    // Outside auto-battle this sweep is what starts the walks to items; during auto-battle
    // AutoAckMonster calls the same step in its fetch state.
    if (!g_AutoAttackMonster) AutoRunTargetEx();
}

void AutoAckMonster() {
    switch (g_Gjstatus) {
    case GJ_SEARCH: FindMonster(); return;
    case GJ_PICKUP: AutoRunTargetEx(); return;
    case GJ_FIGHT: GJ_act(); return;
    // Covers the initial 0 as well: this call only sets the state, and the fight begins on the
    // next one.
    default: g_Gjstatus = GJ_FIGHT; return;
    }
}

void GJ_act() {
    TActor* me = g_MySelf;
    GameScene* game = Game();
    if (!me || !game) return;
    // t is searched for anew on each step, while the focus persists between steps, so the two can
    // differ; the code below decides which one wins.
    TActor* t = game->GetRecentTarget();
    if (!t) {
        g_Gjstatus = GJ_SEARCH;
        return;
    }
    TActor* focus = game->IsValidActor(g_FocusCret) ? g_FocusCret : nullptr;
    if (!focus) {
        g_FocusCret = nullptr;
        StopAutoWalk();
        CastStep(game, me, t);
        return;
    }
    const int d = GetDistance(me->CellX, me->CellY, focus->CellX, focus->CellY);
    const int reach = me->Job == kJobTaoist ? 6 : 9;
    const bool skillSet =
        (g_AutoPutguaji1 && g_boTarget_A > 0) || (me->Job == kJobWizard && g_AutoPutguaji2 && g_boTarget_B >= 1);
    // Casters with a skill set attack from a distance, up to 6 cells for a taoist and 9 otherwise,
    // without closing in first.
    if (me->Job != kJobWarrior && d <= reach && skillSet && g_boDoFastFadeOut) {
        StopAutoWalk();
        CastStep(game, me, t);
        return;
    }
    // Warriors start no walk here: MouseTimerTimer copies the focus to g_TargetCret during
    // auto-battle and handles the approach.
    if (me->Job != kJobWarrior && d >= 3 && !g_boAutoWalk) game->StartFindMap(focus->CellX, focus->CellY);
    if (g_boAutoWalk) {
        // While walking to the focus, nothing is cast as long as it is still the target found. If
        // another actor has taken that place, it becomes the focus, the walk ends and the attack
        // follows at once.
        if (t == focus) return;
        g_FocusCret = g_TargetCret = t;
        StopAutoWalk();
    }
    CastStep(game, me, t);
}

void AutoRunTargetEx() {
    TActor* me = g_MySelf;
    GameScene* game = Game();
    if (!me || !game || me->Dead) return;
    if (!CanNextAction()) {
        if (!ActionLock) return;
        ServerAcceptNextAction(); // releases a lock older than 10,000 ms
    }
    if (g_boAutoWalk) return;
    std::vector<TDropItem*>& items = g_DropedItemList;
    if (g_pickupIndex < 0) g_pickupIndex = 0;
    if (items.empty() || size_t(g_pickupIndex) >= items.size()) {
        g_pickupIndex = 0;
        g_Gjstatus = GJ_FIGHT;
        return;
    }
    // Only the part from g_pickupIndex on is sorted, so items already passed over stay out of it.
    // It is sorted on each call because the distances change as the player moves.
    if (size_t(g_pickupIndex) + 1 < items.size())
        std::sort(items.begin() + g_pickupIndex, items.end(),
                  [](const TDropItem* a, const TDropItem* b) { return comp(a, b); });
    const BlockedNearby blocked(game, me);
    // Searches the whole list, since an item underfoot may lie before g_pickupIndex. Finding one
    // ends the step without a walk, so the player stays on the cell until the pick-up routines
    // have taken it.
    for (size_t i = 0; i < items.size(); ++i) {
        const TDropItem* item = items[i];
        if (item && item->X == me->CellX && item->Y == me->CellY && Takeable(item) && Pickable(item, blocked)) {
            g_pickupIndex = int32_t(i);
            return;
        }
    }
    for (size_t i = size_t(g_pickupIndex); i < items.size(); ++i) {
        const TDropItem* item = items[i];
        if (!item || !WithinReach(item) || !Pickable(item, blocked)) continue;
        if (item->Weight == 0 && IsGold(item)) {
            WalkToItem(game, i);
            return;
        }
        if (BagFull() || !Fits(item)) continue;
        // Items the filter marks (or does not know) go first.
        size_t chosen = i;
        // If the item at 2 is the nearest that can be fetched but plain, and the one at 4 is
        // highlighted or absent from GoodsMap, the walk goes to 4. Without such an item the choice
        // stays at i.
        const auto& goods = xmlManager::GetInstance()->GoodsMap;
        for (size_t j = size_t(g_pickupIndex); j < items.size(); ++j) {
            const TDropItem* other = items[j];
            if (!other || !GetCanPickUpItem(other)) continue;
            auto entry = goods.find(other->Name);
            if (entry == goods.end() || entry->second.highlight) {
                chosen = j;
                break;
            }
        }
        WalkToItem(game, chosen);
        return;
    }
    g_Gjstatus = GJ_FIGHT;
}

void FindMonster() {
    TActor* me = g_MySelf;
    GameScene* game = Game();
    if (!me || !game) return;
    if (game->GetRecentTarget()) {
        g_Gjstatus = GJ_FIGHT;
        StopAutoWalk();
        // The index already points past the waypoint being walked to, so stepping back resumes the
        // interrupted leg after the fight: a walk to point 2 left the index at 3, and it returns
        // to 2.
        if (g_ggggg > 0) --g_ggggg;
        return;
    }
    TMap* map = game->GetMap();
    if (g_boAutoWalk || !map || map->MapWidth() <= 0) return;
    auto walkTo = [&](int x, int y) {
        if (!game->StartFindMap(x, y)) return;
        g_boAutoWalk = true;
        ShowWalking();
        g_nAutoWalkErrorCount = 0;
    };
    if (g_Gxy.empty()) {
        g_ggggg = 0;
        // Picks a cell in a square around the player: with GuaJiFanWei 20, a draw of 0 means 10
        // cells back and a draw of 15 means 5 ahead. A blocked cell starts no walk, and a later
        // search step draws again.
        const int x = me->CellX + engine::randomInt(0, GuaJiFanWei) - GuaJiFanWei / 2;
        const int y = me->CellY + engine::randomInt(0, GuaJiFanWei) - GuaJiFanWei / 2;
        if (map->NewCanMove(x, y)) walkTo(x, y);
        return;
    }
    // Wraps to the first waypoint after the last, and also catches an index left over from a
    // longer list.
    if (g_ggggg < 0 || size_t(g_ggggg) >= g_Gxy.size()) g_ggggg = 0;
    // The index moves on before the walk: a waypoint that cannot be walked
    // or reached is passed over instead of tried again every frame.
    const TWayPoint point = g_Gxy[size_t(g_ggggg)];
    ++g_ggggg;
    if (map->NewCanMove(point.X, point.Y)) walkTo(point.X, point.Y);
}

void MouseTimerTimer() {
    TActor* me = g_MySelf;
    GameScene* game = Game();
    if (!me || me->Dead || me->StallOpen || !game) return;
    const int64_t now = engine::nowMs();

    // Targets: an actor that left the list or died is let go.
    if (g_FocusCret && (!game->IsValidActor(g_FocusCret) || g_FocusCret->Dead)) ClearTargets();
    if (g_FocusCret && g_AutoAttackMonster) g_TargetCret = g_FocusCret;

    // Digging excludes everything below: the tick ends here even when the dig is not yet due or
    // has just been switched off.
    if (g_boAutoDig) {
        if (!game->IsMineWeapon())
            g_boAutoDig = false;
        else if (CanDoActionHit())
            me->SendMsg(ACTION_DIG, me->CellX, me->CellY, me->Dir, 0, 0, 0, "", 0);
        return;
    }

    if (now != PickableCheckTick) {
        PickableCheckTick = now;
        PickableNearby = g_AutoAttackMonster && g_boGJPickUpItem && HasNearbyPickableItem();
    }

    // While items are being fetched the target is left alone, otherwise a walk to the monster
    // would compete with the walk to the item.
    const bool fetching = g_AutoAttackMonster && g_boGJPickUpItem && (PickableNearby || g_Gjstatus == GJ_PICKUP);
    if (!fetching && g_TargetCret) {
        TActor* target = g_TargetCret;
        if (!game->IsValidActor(target)) {
            ClearTargets();
        } else if (!target->Dead && game->BsValidActor(target)) {
            if (GetDistance(me->CellX, me->CellY, target->CellX, target->CellY) < 3) {
                StopAutoWalk();
                // When an auto-battle skill is set the strike is left to CastStep, reached through
                // AutoAckMonster below. Otherwise a successful AttackTarget ends the tick, and the
                // timed routines wait for a later one.
                const bool bySkill = g_AutoAttackMonster && ((me->Job != kJobWarrior && g_AutoPutguaji1) ||
                                                             (me->Job == kJobWizard && g_AutoPutguaji2));
                if (!bySkill && AttackTarget(target)) return;
            } else if (!g_boAutoWalk && !TargetInAttack(me->Dir)) {
                game->StartFindMap(target->CellX, target->CellY);
            }
        }
    }

    if (now - g_dwAutoPickupTick > g_dwAutoPickupTime) {
        g_dwAutoPickupTick = now;
        AutoPickUpItem();
        NearActor();
        AutoEatItem();
        AutoPutPackage();
        AutoCallBB();
        // The index returns to 0 so that items passed over earlier get another try, and the walk
        // is stopped because AutoRunTargetEx does nothing while g_boAutoWalk is set.
        if (g_AutoAttackMonster && g_boGJPickUpItem && PickableNearby && g_Gjstatus != GJ_PICKUP) {
            g_Gjstatus = GJ_PICKUP;
            g_pickupIndex = 0;
            StopAutoWalk();
        }
    }
    // Comes after the timed block, so a switch to fetching made there is acted on in the same
    // tick.
    if (g_AutoAttackMonster) AutoAckMonster();

    if (g_boAutoMagic && g_nAutoMagicKey != 0) {
        if (g_nAutoMagicTime < 1) g_nAutoMagicTime = 1;
        // The interval is in seconds, at least 1: a setting of 3 casts once more than 3000 ms have
        // passed. The time is stored before the skill is looked up, so an unknown skill also waits
        // a full interval.
        if (now - g_nAutoMagicTimeTick > g_nAutoMagicTime * 1000) {
            g_nAutoMagicTimeTick = now;
            if (TClientMagic* magic = GetMagicBySkillID(g_nAutoMagicKey)) {
                if (g_FocusCret && !g_FocusCret->Dead)
                    game->SkillAttackUP(magic->MagicId);
                else
                    UseMagic(me->CellX, me->CellY, magic);
                return;
            }
        }
    }

    // Without auto-battle a non-warrior lets a far focused actor go.
    if (!g_AutoAttackMonster && me->Job != kJobWarrior && g_FocusCret && !g_FocusCret->Dead &&
        (std::abs(g_FocusCret->CellX - me->CellX) > 8 || std::abs(g_FocusCret->CellY - me->CellY) > 8))
        ClearTargets();
}
