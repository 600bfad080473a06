// Auto-play decisions on the manual clock: the auto-battle states, the
// approach and strike of a target (and letting go of one that left the actor
// list), fetching ground items nearest first and passing over one that
// cannot be reached, the monster search along waypoints and at random, the
// wizard's skill by the crowd around its target, the pick-up button and the
// auto-cast interval.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/CharsetConvert.h"
#include "core/SceneManager.h"
#include "core/xmlManager.h"
#include "engine/core/Random.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "messages/GroundItems.h"
#include "messages/PlayerMessages.h"
#include "messages/TClientMagic.h"
#include "scene/AutoPlay.h"
#include "scene/AutoWalk.h"
#include "scene/PathFind.h"
#include "scene/PlayerAction.h"
#include "scene/SceneGlobals.h"
#include "scene/SpellCast.h"
#include "scene/TMap.h"
#include "scene/Targeting.h"
#include "support/ItemRecords.h"
#include "tests/scene/PlayerFixture.h"
#include "ui/DollyTextManager.h"
#include "windows/settings/SetUpOptions.h"

namespace {

// Gold is recognised by this name and needs no entry in the item filter; Drop() uses it unless
// told otherwise.
const std::string kGold = CharsetConvert::u2a("金币");

// The tests put monsters and ground items around the player, who stands at (100, 100), run one
// routine or timer, and read the outcome from the auto-battle state, the walk goal, the own
// actor's message queue or the requests sent. The routines share their state through globals, so
// rows of a table have to clear what the row before left behind.
class AutoPlay : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        testsupport::ResetItemState();
        ResetAutoPlay();
        // The play layer outlives the tests: no stamp of an earlier one counts.
        game_->LastPickUpSweepTick = game_->LastFindMapTick = 0;
        // Job 0 is the warrior, who fights without skills; the wizard and taoist tests set 1 and
        // 2.
        me_->Job = 0;
        me_->Ability.MP = me_->Ability.MaxMP = 100;
        me_->Ability.BagWeightMax = 100;
        clock_.advance(20000); // every interval long past
    }
    void TearDown() override {
        for (TClientMagic* m : g_MagicList) delete m;
        g_MagicList.clear();
        // The item filter belongs to a singleton, so entries made by one test would otherwise
        // still be in force in the next.
        xmlManager::GetInstance()->GoodsMap.clear();
        testsupport::ResetItemState();
        ResetAutoPlay();
        PlayerFixture::TearDown();
    }
    static void ResetAutoPlay() {
        g_Gjstatus = 0;
        g_Gxy.clear();
        g_ggggg = 0;
        g_pickupIndex = 0;
        g_dwAutoPickupTick = 0;
        g_nAutoMagicTimeTick = 0;
        g_boGJPickUpItem = false;
        g_boAutoPuckUpItem = true;
        g_AutoPutguaji1 = g_AutoPutguaji2 = false;
        // Both hold the magic number of a chosen skill, and -1 matches none that Know() creates.
        g_boTarget_A = g_boTarget_B = -1;
        g_boAutoMagic = false;
        g_nAutoMagicKey = 0;
        g_nAutoMagicTime = 1;
        g_boDoFastFadeOut = true;
        // This is the full side of the search square, not its radius: 30 gives goals 15 cells to
        // either side, 85 to 115 around a player at 100.
        GuaJiFanWei = 30;
    }
    // The actor comes into being through the ordinary appear message. Its queue is then emptied so
    // that it stands still on its cell, and it gets hit points so that it counts as alive.
    TActor* Monster(int id, int x, int y) {
        game_->SendMsg(11, id, x, y, 4, 81, 0, 0, "", 0);
        TActor* a = game_->FindActor(id);
        if (a) {
            a->MsgQueue.clear();
            a->Race = 81;
            a->Name = "m";
            a->Ability.HP = a->Ability.MaxHP = 30;
        }
        return a;
    }
    void Know(int id) {
        auto* m = new TClientMagic();
        m->MagicId = uint16_t(id);
        m->EffectKind = 1;
        g_MagicList.push_back(m);
    }
    TDropItem* Drop(int id, int x, int y, const std::string& name = kGold, int weight = 0) {
        auto* d = new TDropItem;
        d->Id = id;
        d->X = x;
        d->Y = y;
        d->Name = name;
        d->Weight = uint8_t(weight);
        // The list keeps the order of the calls until a routine sorts it, so an index is only
        // meaningful together with the routine that ran last.
        g_DropedItemList.push_back(d);
        return d;
    }
    static engine::Vec2 WalkGoal() {
        PathMap* pm = PathMap::GetInstance();
        // Without a ready path the answer is a cell off the map, so an old goal cannot pass for a
        // new one.
        return pm->IsPathReady() ? pm->GetTarget() : engine::Vec2(-1, -1);
    }
    static void StopWalk() {
        // Flag and path are both dropped, because WalkGoal() asks the path map and does not look
        // at the flag.
        g_boAutoWalk = false;
        PathMap::GetInstance()->GetPointOver();
    }
    // The magic number of the spell the own actor queued last, 0 for none.
    int QueuedSpell() const {
        for (auto it = me_->MsgQueue.rbegin(); it != me_->MsgQueue.rend(); ++it)
            if (it->Spell) return it->Spell->MagicId;
        return 0;
    }
};

TEST_F(AutoPlay, EachStateStepsToTheNextOne) {
    struct Case {
        const char* what;
        int state;
        std::function<void()> arrange;
        int next;
    } cases[] = {
        {"fight with nobody near: search", GJ_FIGHT, [] {}, GJ_SEARCH},
        {"search with a monster near: fight", GJ_SEARCH, [&] { Monster(900, 104, 100); }, GJ_FIGHT},
        {"an unknown state starts fighting", 7, [] {}, GJ_FIGHT},
        {"fetch with nothing on the ground: fight", GJ_PICKUP, [] {}, GJ_FIGHT},
        {"fetch with gold out of reach only: fight", GJ_PICKUP, [&] { Drop(1, 111, 100); }, GJ_FIGHT},
        {"fetch with an item the filter refuses: fight", GJ_PICKUP, [&] { Drop(1, 102, 100, "rock", 1); }, GJ_FIGHT},
    };
    for (const Case& c : cases) {
        // The monster and the ground items of the row before go first; a leftover monster would
        // turn a search into a fight, and leftover gold would keep the fetch state busy.
        game_->DeleteActor(900);
        testsupport::ResetItemState();
        StopWalk();
        g_pickupIndex = 0;
        g_Gjstatus = c.state;
        c.arrange();
        // One call makes one step. The expected state is the one right after it, before the new
        // state has done any work, which is why no row may start a walk.
        AutoAckMonster();
        EXPECT_EQ(g_Gjstatus, c.next) << c.what;
        EXPECT_FALSE(g_boAutoWalk) << c.what;
    }
    // Finding a monster on the way steps the waypoint back, so that it is walked again later.
    Monster(900, 104, 100);
    g_Gjstatus = GJ_SEARCH;
    g_ggggg = 2;
    AutoAckMonster();
    EXPECT_EQ(g_Gjstatus, GJ_FIGHT);
    EXPECT_EQ(g_ggggg, 1);

    // The HUD's stop starts the next auto-battle afresh.
    MainUIExpProgress* panel = game_->m_pMainUILayer ? game_->m_pMainUILayer->GetBottomPanel() : nullptr;
    ASSERT_NE(panel, nullptr);
    g_AutoAttackMonster = true;
    g_Gjstatus = GJ_PICKUP;
    panel->StopAutoBattle();
    EXPECT_FALSE(g_AutoAttackMonster);
    EXPECT_EQ(g_Gjstatus, 0);
}

TEST_F(AutoPlay, AWarriorWalksToItsTargetAndStrikesItOnlyWhileItIsListed) {
    TActor* monster = Monster(900, 105, 100);
    ASSERT_NE(monster, nullptr);
    g_AutoAttackMonster = true;
    g_Gjstatus = GJ_FIGHT;
    MouseTimerTimer();
    EXPECT_EQ(g_FocusCret, monster) << "the fight step focuses the nearest monster";
    EXPECT_EQ(g_TargetCret, monster);
    // The first timer call only chooses the target; walking up to it takes a further call.
    clock_.advance(16);
    MouseTimerTimer();
    EXPECT_TRUE(g_boAutoWalk) << "five cells away: walk up";
    EXPECT_EQ(WalkGoal(), engine::Vec2(105, 100));

    // The player is put next to the monster directly instead of walking there, and the 2 s that
    // follow let the strike interval pass.
    me_->CellX = 104;
    clock_.advance(2000);
    MouseTimerTimer();
    EXPECT_FALSE(g_boAutoWalk) << "next to it the walk stops";
    ASSERT_FALSE(QueuedCodes().empty());
    EXPECT_EQ(QueuedCodes().back(), HIT_PLAIN);

    // It leaves the actor list; a stale pointer to it (as a window may
    // still hold) is neither walked to nor struck.
    game_->DeleteActor(900);
    me_->MsgQueue.clear();
    // Five cells away again, as at the start, so a target that was still accepted would show
    // itself by a new walk. From here on the test only assigns and compares the pointer and does
    // not follow it.
    me_->CellX = 100;
    g_FocusCret = g_TargetCret = monster;
    clock_.advance(2000);
    MouseTimerTimer();
    EXPECT_EQ(g_FocusCret, nullptr);
    EXPECT_EQ(g_TargetCret, nullptr);
    EXPECT_FALSE(g_boAutoWalk);
    EXPECT_TRUE(me_->MsgQueue.empty());
    EXPECT_EQ(g_Gjstatus, GJ_SEARCH);
}

TEST_F(AutoPlay, GroundItemsAreFetchedNearestFirstAndOneOutOfReachIsPassedOver) {
    // (102, 100) is walled in.
    std::set<std::pair<int, int>> walls;
    // The eight cells around (102, 100) become walls, while the cell itself stays open: the item
    // lies on walkable ground that no path reaches.
    for (int x = 101; x <= 103; ++x)
        for (int y = 99; y <= 101; ++y)
            if (x != 102 || y != 100) walls.insert({x, y});
    EnterMap(walls);
    me_->Ability.BagWeightMax = 100;
    g_AutoAttackMonster = true;
    g_boGJPickUpItem = true;
    g_Gjstatus = GJ_PICKUP;
    // Seen from (100, 100) the distances are 8, 2 and 5, so the order of dropping differs from the
    // order of fetching.
    TDropItem* far = Drop(1, 108, 100);
    TDropItem* walled = Drop(2, 102, 100);
    TDropItem* near = Drop(3, 105, 100);

    AutoRunTargetEx();
    EXPECT_FALSE(g_boAutoWalk) << "the nearest cannot be reached";
    EXPECT_EQ(g_pickupIndex, 1) << "and is passed over";
    // The walled item was dropped second but is first now: the routine has sorted the list itself
    // by distance, and g_pickupIndex counts in that order.
    EXPECT_EQ(g_DropedItemList[0], walled);

    AutoRunTargetEx();
    EXPECT_TRUE(g_boAutoWalk);
    EXPECT_EQ(WalkGoal(), engine::Vec2(105, 100)) << "then the nearest of the rest";
    ASSERT_GE(g_pickupIndex, 0);
    EXPECT_EQ(g_DropedItemList[size_t(g_pickupIndex)], near);

    // Standing on it: no walk, and the timed pick-up asks for what lies here.
    StopWalk();
    me_->CellX = 105;
    AutoRunTargetEx();
    EXPECT_FALSE(g_boAutoWalk);
    // The item is looked up through the index again, since its place in the list may change when
    // the player moves.
    EXPECT_EQ(g_DropedItemList[size_t(g_pickupIndex)], near);
    AutoPickUpItem();
    const auto sent = Requests(1);
    ASSERT_EQ(sent.size(), 1u);
    const TDefaultMessage h = sent[0].header();
    EXPECT_EQ(h.MsgCode, 1001);
    EXPECT_EQ(h.P1, 105);
    EXPECT_EQ(h.P2, 100);
    EXPECT_EQ(h.Object, 0);
    (void)far;

    // Of the items that fit, one the filter highlights goes before a nearer plain one.
    StopWalk();
    testsupport::ResetItemState();
    auto& goods = xmlManager::GetInstance()->GoodsMap;
    goods["axe"].select = true;
    // Being selected makes an item worth taking, and the highlight adds priority: from x = 105 the
    // axe is 1 cell away and the ring 4, yet the walk goes to the ring.
    goods["ring"].select = goods["ring"].highlight = true;
    Drop(4, 106, 100, "axe", 1);
    Drop(5, 109, 100, "ring", 1);
    g_pickupIndex = 0;
    AutoRunTargetEx();
    EXPECT_EQ(WalkGoal(), engine::Vec2(109, 100));

    // A stuck walk during auto-battle gives its item up.
    StopWalk();
    me_->CellX = 100;
    g_pickupIndex = 1;
    ASSERT_TRUE(game_->StartFindMap(108, 100));
    // The count of failed steps is put straight to its limit, which spares the test from blocking
    // the player that often. The index then moves from 1 to 2, so the same item is not tried again
    // at once.
    g_nAutoWalkErrorCount = kAutoWalkMaxErrors;
    AutoFindPathTimer();
    EXPECT_FALSE(g_boAutoWalk);
    EXPECT_EQ(g_pickupIndex, 2);
}

TEST_F(AutoPlay, AnItemNearbyIsWorthFetchingOnlyWhenItCanBeTaken) {
    const std::string axe = "axe";
    // Reach is a square of 10 cells to each side, so (110, 90) counts although it is off by 10 on
    // both axes. Gold needs neither a free slot nor a filter entry. A living monster that blocks
    // the very cell rules the item out; a dead one, or one on the next cell, does not.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool expected;
    } cases[] = {
        {"gold of weight 0 within 10 cells", [&] { Drop(1, 110, 90); }, true},
        {"gold 11 cells away", [&] { Drop(1, 111, 100); }, false},
        {"gold with a full bag", [&] {
             Drop(1, 101, 100);
             for (int s = 0; s < kBagSlots; ++s) g_ItemArr[s] = testsupport::NewItem("b", s + 1);
         }, true},
        {"an item the filter takes that fits", [&] { Drop(1, 101, 100, axe, 5); }, true},
        {"an item that does not fit", [&] { Drop(1, 101, 100, axe, 10); }, false},
        {"an item with a full bag", [&] {
             Drop(1, 101, 100, axe, 1);
             for (int s = 0; s < kBagSlots; ++s) g_ItemArr[s] = testsupport::NewItem("b", s + 1);
         }, false},
        {"an item the filter does not take", [&] { Drop(1, 101, 100, "rock", 0); }, false},
        {"gold a monster stands on", [&] {
             Drop(1, 101, 100);
             Monster(900, 101, 100)->Blocking = 1;
         }, false},
        {"gold at the corner of reach a monster stands on", [&] {
             Drop(1, 110, 90);
             Monster(900, 110, 90)->Blocking = 1;
         }, false},
        {"gold at the other corner, a monster one cell off", [&] {
             Drop(1, 90, 110);
             Monster(900, 90, 109)->Blocking = 1;
         }, true},
        {"gold a dead monster lies on", [&] {
             Drop(1, 101, 100);
             TActor* m = Monster(900, 101, 100);
             m->Blocking = 1;
             m->Dead = true;
         }, true},
    };
    for (const Case& c : cases) {
        game_->DeleteActor(900);
        testsupport::ResetItemState();
        xmlManager::GetInstance()->GoodsMap[axe].select = true;
        // With 10 of 20 carried, an item of weight 5 makes 15 and fits. One of weight 10 would
        // make exactly 20 and is refused, so the maximum itself may not be reached.
        me_->Ability.BagWeight = 10;
        me_->Ability.BagWeightMax = 20;
        c.arrange();
        EXPECT_EQ(HasNearbyPickableItem(), c.expected) << c.what;
    }
}

TEST_F(AutoPlay, TheSearchWalksTheWaypointsAndPassesOverOneThatCannotBeWalked) {
    EnterMap({{110, 100}});
    // g_ggggg is the index of the next waypoint. Point 0 is the wall, point 1 can be walked to.
    g_Gxy = {{110, 100}, {100, 108}};
    FindMonster();
    EXPECT_FALSE(g_boAutoWalk) << "a wall is no waypoint";
    EXPECT_EQ(g_ggggg, 1) << "and is passed over";
    FindMonster();
    EXPECT_TRUE(g_boAutoWalk);
    EXPECT_EQ(WalkGoal(), engine::Vec2(100, 108));
    EXPECT_EQ(g_ggggg, 2);
    FindMonster();
    EXPECT_EQ(WalkGoal(), engine::Vec2(100, 108)) << "nothing new while walking";
    StopWalk();
    FindMonster();
    // The index was 2, past both points. It went back to 0, met the wall there and passed over it,
    // which leaves 1.
    EXPECT_EQ(g_ggggg, 1) << "past the end it starts again";

    // Without waypoints: random cells of the square around the player.
    g_Gxy.clear();
    // A fixed seed makes the run repeatable. Each axis has 31 possible values, and 400 draws give
    // both ends of each axis ample chance to turn up.
    engine::seedRandom(7);
    int minX = 1000, maxX = -1000, minY = 1000, maxY = -1000;
    for (int i = 0; i < 400; ++i) {
        StopWalk();
        FindMonster();
        // Some cells give no path, the wall for one. WalkGoal() would answer (-1, -1) for them and
        // spoil both minimums.
        if (!PathMap::GetInstance()->IsPathReady()) continue;
        const engine::Vec2 goal = WalkGoal();
        minX = std::min(minX, int(goal.x));
        maxX = std::max(maxX, int(goal.x));
        minY = std::min(minY, int(goal.y));
        maxY = std::max(maxY, int(goal.y));
    }
    EXPECT_EQ(minX, 85);
    EXPECT_EQ(maxX, 115);
    EXPECT_EQ(minY, 85);
    EXPECT_EQ(maxY, 115);
    // The waypoint part left the index at 1, so the search without waypoints has put it back to 0.
    EXPECT_EQ(g_ggggg, 0);
}

TEST_F(AutoPlay, AWizardCastsTheGroupSkillOnACrowdAndTheSingleSkillOtherwise) {
    me_->Job = 1;
    Know(11);
    Know(13);
    // The first choice is the single skill, switched by g_AutoPutguaji1; the second is the group
    // skill, switched by g_AutoPutguaji2.
    g_boTarget_A = 11;
    g_boTarget_B = 13;
    struct Case {
        int crowd; // actors within |dx| + |dy| < 4 of the target, the target included
        bool single, group;
        int spell; // 0: the plain attack (no spell, the target set)
    } cases[] = {
        {3, true, true, 13}, {3, true, false, 11}, {2, true, true, 11},
        {4, true, false, 0}, {1, false, false, 0}, {5, false, true, 13},
    };
    // The target is the nearest; the others stand farther from the player but near it.
    const int around[][2] = {{104, 100}, {104, 101}, {105, 100}, {104, 99}};
    for (const Case& c : cases) {
        for (int id = 900; id < 905; ++id) game_->DeleteActor(id);
        me_->MsgQueue.clear();
        TActor* target = Monster(900, 103, 100);
        // The target itself is one of the crowd, hence one actor fewer here.
        for (int i = 0; i + 1 < c.crowd; ++i) Monster(901 + i, around[i][0], around[i][1]);
        g_FocusCret = g_TargetCret = target;
        g_AutoPutguaji1 = c.single;
        g_AutoPutguaji2 = c.group;
        g_dwLatestSpellTick = 0;
        StopWalk();
        // Checked before the cast, so that a wrongly built crowd is not mistaken for a wrong
        // choice of skill.
        ASSERT_EQ(g_boguajiRun(103, 100), c.crowd);
        GJ_act();
        EXPECT_EQ(QueuedSpell(), c.spell) << c.crowd << " " << c.single << c.group;
        EXPECT_NE(g_TargetCret, nullptr);
    }
    // The spell timer holds the next cast.
    me_->MsgQueue.clear();
    // The crowd of five and the group switch from the last row are still in place, so only the
    // timer can stop the cast.
    g_dwLatestSpellTick = engine::nowMs();
    GJ_act();
    EXPECT_EQ(QueuedSpell(), 0);
}

TEST_F(AutoPlay, ATaoistPoisonsFirstThenCastsItsSkillWithAnAmulet) {
    me_->Job = 2;
    Know(6);
    Know(13);
    g_boTarget_A = 13;
    g_AutoPutguaji1 = true;
    const std::string guard = CharsetConvert::u2a("卫士");
    // The state bit 0x80000000 marks green poison. Green powder is therefore pointless on a target
    // that has it, while red powder still calls for skill 6. When there is nothing to poison, the
    // chosen skill 13 follows, which needs the amulet.
    struct Case {
        const char* what;
        bool poisonOn;
        int powderWorn; // variant of the powder worn at place 9, 0 none
        bool amulet;
        const char* name;
        uint32_t state;
        int spell;
    } cases[] = {
        {"green powder on an unpoisoned target", true, 1, true, "m", 0, 6},
        {"red powder on a target without red", true, 2, true, "m", 0x80000000u, 6},
        {"poisoned green, only green powder: the amulet skill", true, 1, true, "m", 0x80000000u, 13},
        {"a guard is never poisoned", true, 1, true, "卫士", 0, 13},
        {"poisoning off", false, 1, true, "m", 0, 13},
        {"no amulet: the plain attack", false, 0, false, "m", 0, 0},
    };
    for (const Case& c : cases) {
        game_->DeleteActor(900);
        testsupport::ResetItemState();
        me_->MsgQueue.clear();
        g_dwLatestSpellTick = 0;
        StopWalk();
        TActor* target = Monster(900, 102, 100);
        // The table holds the guard's name as UTF-8, so it is swapped for the converted form the
        // game compares. Wrapping it in std::string compares the text and not the two pointers.
        target->Name = std::string(c.name) == "卫士" ? guard : c.name;
        target->StateWord = int32_t(c.state);
        g_FocusCret = g_TargetCret = target;
        g_boAutoCallBB1 = c.poisonOn;
        // Powder and amulet share kind 25 and differ by variant: 1 is green, 2 is red and 5 is the
        // amulet. The powder is worn, the amulet lies in the bag.
        if (c.powderWorn) g_UseItems[9] = testsupport::MakeItem("powder", 50, 25, uint8_t(c.powderWorn));
        if (c.amulet) g_ItemArr[10] = testsupport::NewItem("amulet", 51, 25, 5);
        GJ_act();
        EXPECT_EQ(QueuedSpell(), c.spell) << c.what;
    }
    // ResetAutoPlay() does not cover this switch, so it is put back by hand.
    g_boAutoCallBB1 = false;
}

TEST_F(AutoPlay, EnteringThePlayLayerStartsTheIntervalOfTheTimedRoutines) {
    Drop(1, 100, 100); // gold under the player
    SceneManager::GetInstance()->changeSceneEx(SCENE_GAME, 0);
    // SetUp() left the pick-up tick at 0 with the clock far ahead, so the first frame would pick
    // up at once if entering the layer did not stamp the tick.
    frame(16);
    EXPECT_TRUE(RequestsSoFar().empty()) << "nothing is picked up on entering";
    clock_.advance(200);
    frame(16);
    const auto sent = Requests(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header().MsgCode, 1001);
}

TEST_F(AutoPlay, ThePickUpButtonSweepsOnceIn200Ms) {
    Drop(1, 100, 100);
    game_->SkillAttack(154);
    EXPECT_EQ(Requests(1).size(), 1u);
    clock_.advance(199);
    game_->UpdateAutoPickUp();
    EXPECT_EQ(RequestsSoFar().size(), 1u) << "pressed again within 200 ms";
    // 199 + 1 = 200 ms since the first sweep: the interval is over at exactly 200, not one later.
    clock_.advance(1);
    game_->UpdateAutoPickUp();
    EXPECT_EQ(Requests(2).size(), 2u);

    // An item the bag cannot carry ends the sweep with the rising text.
    testsupport::ResetItemState();
    me_->Ability.BagWeight = 95;
    // 95 carried plus 10 makes 105, more than the 100 allowed by SetUp().
    Drop(2, 100, 100, "axe", 10);
    // The text manager is shared, so the test compares with the count before the sweep and clears
    // the list at the end.
    const size_t texts = DollyTextManager::GetInstance()->GetWaiting().size();
    clock_.advance(200);
    game_->UpdateAutoPickUp();
    EXPECT_EQ(DollyTextManager::GetInstance()->GetWaiting().size(), texts + 1);
    EXPECT_EQ(RequestsSoFar().size(), 2u);
    DollyTextManager::GetInstance()->Clear();
}

TEST_F(AutoPlay, AutoCastCastsItsSkillEveryIntervalOfAtLeastOneSecond) {
    Know(11);
    g_boAutoMagic = true;
    g_nAutoMagicKey = 11;
    g_nAutoMagicTime = 0;
    MouseTimerTimer();
    EXPECT_EQ(g_nAutoMagicTime, 1) << "an interval below one second is raised";
    EXPECT_EQ(QueuedSpell(), 11);
    me_->MsgQueue.clear();
    // The general spell timer is cleared so that only the auto-cast interval can hold the next
    // cast. That interval has to be exceeded: 1,000 ms is too early, 1,001 ms casts.
    g_dwLatestSpellTick = 0;
    clock_.advance(1000);
    MouseTimerTimer();
    EXPECT_EQ(QueuedSpell(), 0) << "not before the second has passed";
    clock_.advance(1);
    MouseTimerTimer();
    EXPECT_EQ(QueuedSpell(), 11);
    // A key no known skill has casts nothing.
    me_->MsgQueue.clear();
    g_nAutoMagicKey = 12;
    clock_.advance(5000);
    MouseTimerTimer();
    EXPECT_EQ(QueuedSpell(), 0);
}

} // namespace
