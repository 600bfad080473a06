// Attacks of the own character: the hit kind each permission gives and in
// which order, the hit interval, stepping back for the long hit, hits from
// two to four cells, walking or running into reach; the target pickers, the
// own-pet test and the butcher button.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/CharsetConvert.h"
#include "messages/TClientMagic.h"
#include "scene/ItemLists.h"
#include "scene/PlayerAction.h"
#include "scene/PlayerOptions.h"
#include "scene/PlayerTouch.h"
#include "scene/SceneGlobals.h"
#include "scene/Targeting.h"
#include "tests/scene/PlayerFixture.h"

namespace {

// Fixture for the attack, target-picking, butchering and digging tests. The code under test reads
// its permissions, options and skills from globals, so each test sets the ones it needs, calls
// AttackTarget (often through HitOn) or a game_ method, and then reads the own actor's message
// queue, the movement globals or the sent requests. SetUp and TearDown both clear the permissions,
// because a flag left set would change the hit chosen in the next test.
class Attacks : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        ClearPermissions();
        me_->Job = 0;
        me_->Ability.MP = 100;
        clock_.advance(5000); // past any hit interval
    }
    void TearDown() override {
        ClearPermissions();
        // The list holds raw pointers made with new by Know and by the timed-cast test, so they
        // are freed before the list is emptied.
        for (TClientMagic* m : g_MagicList) delete m;
        g_MagicList.clear();
        g_boAutoWideHit = g_boCanLongHitXE = boSmartPosLongHit = g_boMagicLock = false;
        g_nAreaStateValue = 0;
        PlayerFixture::TearDown();
    }
    static void ClearPermissions() {
        for (bool* b : {&g_boNextTimeFireHit, &g_boNextTime4FireHit, &g_boNextItemDAILYHit, &g_boNextTimePowerHit,
                        &g_boCanTwnHit, &g_boCanQTwnHit, &g_boCanCIDHit, &g_boCanLongHit, &g_boLongHit,
                        &g_boCanWideHit, &g_boCanCrsHit})
            *b = false;
    }
    // Creates the actor through message 11, then overwrites race, name and HP directly. The queue
    // is emptied so that nothing left from the creation message is pending. Returns null if the
    // actor was not created.
    TActor* Monster(int id, int x, int y, int race = 81, const std::string& name = "m") {
        game_->SendMsg(11, id, x, y, 4, race, 0, 0, "", 0);
        TActor* a = game_->FindActor(id);
        if (a) {
            a->MsgQueue.clear();
            a->Race = static_cast<uint8_t>(race);
            a->Name = name;
            a->Ability.HP = a->Ability.MaxHP = 30;
        }
        return a;
    }
    // The hit queued by one attack step, or 0.
    int HitOn(TActor* target) {
        // Clearing the queue and the current action keeps an earlier hit from being read as the
        // new one or from keeping the actor busy. A result of -1 means the attack was accepted but
        // queued nothing, which no expected code should match.
        me_->MsgQueue.clear();
        me_->CurAction = 0;
        if (!AttackTarget(target)) return 0;
        return me_->MsgQueue.empty() ? -1 : me_->MsgQueue.back().MsgCode;
    }
    // Sets the id only, which is enough for checks that a skill is known. g_MagicList owns the
    // record until TearDown.
    void Know(int magicId) {
        auto* m = new TClientMagic();
        m->MagicId = static_cast<uint16_t>(magicId);
        g_MagicList.push_back(m);
    }
};

// One row of the permission table: the flags raised beforehand, the MP at hand, the hit expected,
// and which of the raised flags must survive it.
struct HitCase {
    const char* what;
    std::vector<bool*> flags;
    int mp;
    int code;
    std::vector<bool*> stillSet; // flags the hit leaves set
};

TEST_F(Attacks, AWarriorTakesTheFirstPermissionThatApplies) {
    TActor* target = Monster(900, 101, 100);
    ASSERT_NE(target, nullptr);
    // The MP limits are tested from both sides: fire works with 7 and is passed over with 6, cross
    // works with 6 and fails with 5. A permission passed over for lack of MP stays set, while the
    // next one that applies, here power, is used up.
    const HitCase cases[] = {
        {"nothing pending", {}, 100, HIT_PLAIN, {}},
        {"fire hit", {&g_boNextTimeFireHit}, 7, HIT_FIRE, {}},
        {"fire hit without the MP", {&g_boNextTimeFireHit, &g_boNextTimePowerHit}, 6, HIT_POWER,
         {&g_boNextTimeFireHit}},
        {"second fire hit", {&g_boNextTime4FireHit}, 7, HIT_FIRE2, {}},
        {"two pending: fire first", {&g_boNextTimeFireHit, &g_boNextItemDAILYHit}, 100, HIT_FIRE,
         {&g_boNextItemDAILYHit}},
        {"daily", {&g_boNextItemDAILYHit}, 10, HIT_DAILY, {}},
        {"power", {&g_boNextTimePowerHit}, 0, HIT_POWER, {}},
        {"twin", {&g_boCanTwnHit}, 10, HIT_TWIN, {}},
        {"short twin", {&g_boCanQTwnHit}, 10, HIT_SHORT_TWIN, {}},
        {"CID", {&g_boCanCIDHit}, 10, HIT_CID, {}},
        {"wide", {&g_boCanWideHit}, 3, HIT_WIDE, {&g_boCanWideHit}},
        {"cross", {&g_boCanCrsHit}, 6, HIT_CROSS, {&g_boCanCrsHit}},
        {"cross without the MP", {&g_boCanCrsHit}, 5, HIT_PLAIN, {&g_boCanCrsHit}},
        {"long hit chosen", {&g_boCanLongHit, &g_boLongHit}, 0, HIT_LONG, {&g_boCanLongHit, &g_boLongHit}},
        {"long hit with nobody behind", {&g_boCanLongHit}, 0, HIT_PLAIN, {&g_boCanLongHit}},
    };
    for (const HitCase& c : cases) {
        ClearPermissions();
        for (bool* f : c.flags) *f = true;
        me_->Ability.MP = c.mp;
        // The hit interval is global state too, so the clock must move on between rows; 2,000 ms
        // exceeds the default 1,400.
        clock_.advance(2000);
        EXPECT_EQ(HitOn(target), c.code) << c.what;
        for (bool* f : c.flags) {
            // A raised flag is expected to be still set only if the row lists it in stillSet;
            // otherwise the hit must have consumed it.
            bool kept = false;
            for (bool* s : c.stillSet) kept = kept || s == f;
            EXPECT_EQ(*f, kept) << c.what;
        }
    }
    // Not a warrior: always the plain hit, and the permission stays.
    ClearPermissions();
    me_->Job = 1;
    g_boNextTimeFireHit = true;
    clock_.advance(2000);
    EXPECT_EQ(HitOn(target), HIT_PLAIN);
    EXPECT_TRUE(g_boNextTimeFireHit);
}

TEST_F(Attacks, TheAutomaticWideHitNeedsItsSkillAndASecondActorBeside) {
    TActor* target = Monster(900, 101, 100);
    g_boAutoWideHit = true;
    g_boCanWideHit = true;
    Monster(901, 101, 101); // beside the target, clockwise
    EXPECT_EQ(HitOn(target), HIT_PLAIN) << "skill 25 unknown: plain, even with the wide permission";
    // Knowing the skill is the only thing that changes here, so the wide hit can be put down to
    // it.
    Know(25);
    clock_.advance(2000);
    EXPECT_EQ(HitOn(target), HIT_WIDE);
}

TEST_F(Attacks, TheHitIntervalFollowsTheAttackSpeed) {
    // The rows fit 1400 - 60 * speed with a floor of 600: speed 10 gives 800, speed 14 would give
    // 560 and is raised to 600, and a negative speed lengthens the interval, -5 giving 1,700.
    struct Case {
        int speed, interval;
    } cases[] = {{0, 1400}, {10, 800}, {14, 600}, {100, 600}, {-5, 1700}};
    for (const Case& c : cases) {
        me_->HitSpeed = static_cast<int8_t>(c.speed);
        EXPECT_EQ(HitInterval(), c.interval) << c.speed;
        // HitInterval also stores its result in g_nHitUPTime.
        EXPECT_EQ(g_nHitUPTime, c.interval);
    }
    me_->HitSpeed = 0;
    TActor* target = Monster(900, 101, 100);
    EXPECT_EQ(HitOn(target), HIT_PLAIN);
    clock_.advance(1400);
    EXPECT_EQ(HitOn(target), 0) << "1,400 ms is not past the interval";
    clock_.advance(1);
    EXPECT_EQ(HitOn(target), HIT_PLAIN);
}

TEST_F(Attacks, RefusedWhileBusyHeldHiddenOrAwaitingTheServer) {
    TActor* target = Monster(900, 101, 100);
    // Each obstacle is removed before the next is set, so every refusal has a single cause.
    target->Hidden = 1;
    EXPECT_FALSE(AttackTarget(target)) << "hidden";
    target->Hidden = 0;
    me_->StateWord = kStateHeld;
    EXPECT_FALSE(AttackTarget(target)) << "held";
    me_->StateWord = 0;
    me_->StallOpen = 1;
    EXPECT_FALSE(AttackTarget(target)) << "own stall";
    me_->StallOpen = 0;
    ActionLock = true;
    ActionLockTime = clock_.nowMs();
    EXPECT_FALSE(AttackTarget(target)) << "request awaited";
    ActionLock = false;
    TActor* gone = target;
    game_->DeleteActor(900);
    EXPECT_FALSE(AttackTarget(gone)) << "no longer in the actor list";
    EXPECT_TRUE(me_->MsgQueue.empty());
}

// From a distance AttackTarget returns false even when it queues a hit, so this test reads the
// queue itself instead of using HitOn. Distances are from the own cell (100, 100): (104, 100) is
// four cells in line and gets the twin hit, while (103, 101) is neither in line nor diagonal and
// only starts a run.
TEST_F(Attacks, ReachFromADistance) {
    me_->Dir = 2;
    struct Case {
        const char* what;
        int tx, ty;
        std::vector<bool*> flags;
        int code;   // hit queued, 0 none
        int action; // g_ChrAction afterwards
    } cases[] = {
        {"two cells diagonal, short twin", 102, 102, {&g_boCanQTwnHit}, HIT_SHORT_TWIN, -7},
        {"two cells in line, daily", 98, 100, {&g_boNextItemDAILYHit}, HIT_DAILY, -7},
        {"two off and one off: not in line, walk", 102, 101, {&g_boCanQTwnHit}, 0, 0},
        {"three off and one off: run", 103, 101, {&g_boCanTwnHit}, 0, 1},
        {"four in line, twin", 104, 100, {&g_boCanTwnHit}, HIT_TWIN, -7},
        {"far: run", 110, 100, {}, 0, 1},
    };
    for (const Case& c : cases) {
        ClearPermissions();
        for (bool* f : c.flags) *f = true;
        TActor* target = Monster(910, c.tx, c.ty);
        ASSERT_NE(target, nullptr);
        // -7 is a marker no movement uses: finding it afterwards shows that the attack left
        // g_ChrAction alone, while 0 is a walk and 1 a run.
        g_ChrAction = -7;
        g_nTargetX = g_nTargetY = -1;
        clock_.advance(2000);
        me_->MsgQueue.clear();
        EXPECT_FALSE(AttackTarget(target)) << c.what;
        const int code = me_->MsgQueue.empty() ? 0 : me_->MsgQueue.back().MsgCode;
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(g_ChrAction, c.action) << c.what;
        // The movement target: the cell before the target on the player's side.
        EXPECT_NE(g_nTargetX, -1) << c.what;
        EXPECT_LE(std::abs(g_nTargetX - c.tx), 1) << c.what;
        EXPECT_LE(std::abs(g_nTargetY - c.ty), 1) << c.what;
        // The next row creates its monster under the same id.
        game_->DeleteActor(910);
    }
}

TEST_F(Attacks, SmartLongHitStepsBackWhenTheCellBehindIsFree) {
    TActor* target = Monster(900, 101, 100);
    g_boCanLongHit = g_boCanLongHitXE = boSmartPosLongHit = true;
    // No hit is made yet: the player at 100 is sent to 99, which puts the target at 101 two cells
    // away, the distance of the long hit.
    EXPECT_FALSE(AttackTarget(target));
    EXPECT_EQ(g_nTargetX, 99);
    EXPECT_EQ(g_nTargetY, 100);
    EXPECT_EQ(g_ChrAction, 0);
    // A wall behind: the hit happens where the player stands.
    EnterMap({{99, 100}});
    me_->Ability.MP = 100;
    target = Monster(900, 101, 100);
    // Reset so that the check below can tell that no step back was ordered.
    g_nTargetX = -1;
    EXPECT_EQ(HitOn(target), HIT_PLAIN) << "long hit permission but nobody two cells ahead";
    EXPECT_EQ(g_nTargetX, -1);
}

// The NPC, the guard and the pet all stand next to the player, closer than any valid target, so
// picking the monster at (102, 101) proves that they are skipped and not merely farther away.
TEST_F(Attacks, TheNearestTargetAndTheCycleThroughMonsters) {
    TActor* near = Monster(901, 102, 101);
    TActor* mid = Monster(902, 104, 100);
    TActor* far = Monster(903, 100, 107);
    Monster(904, 100, 120);                                          // beyond 8 cells
    Monster(905, 101, 101, 50, "npc");                               // NPC
    Monster(906, 101, 99, 81, CharsetConvert::u2a("弓箭护卫"));     // guard
    TActor* pet = Monster(907, 99, 99, 81, "pet");
    pet->MasterId = me_->ObjectId;
    EXPECT_EQ(game_->GetRecentTarget(), near);

    g_FocusCret = nullptr;
    std::vector<TActor*> seen;
    for (int i = 0; i < 4; ++i) {
        // The pick becomes the focused actor before the next call, so each round starts from the
        // previous choice.
        g_FocusCret = game_->SwitchRecentTarget(true);
        seen.push_back(g_FocusCret);
    }
    EXPECT_EQ(seen[0], near);
    EXPECT_EQ(seen[1], mid);
    EXPECT_EQ(seen[2], far) << "each nearby monster once";
    EXPECT_NE(seen[3], nullptr) << "then again from the nearest";
    EXPECT_NE(seen[3], seen[2]);

    // A non-warrior with the magic lock takes a strong monster first.
    me_->Job = 1;
    g_boMagicLock = true;
    // This monster is seven cells away and the farthest of the three candidates, so only its level
    // can put it first.
    far->Ability.CharLevel = 60;
    EXPECT_EQ(game_->GetRecentTarget(), far);
}

TEST_F(Attacks, OwnPetByNameOrByMaster) {
    const std::string myName = me_->Name = "Hero";
    TActor* a = Monster(920, 110, 110, 81, "Wolf(Hero)");
    EXPECT_TRUE(IsMyPetActor(a));
    // The text compared is "Hero)x(Other", which is not the player's name.
    a->Name = "Wolf(Hero)x(Other)";
    EXPECT_FALSE(IsMyPetActor(a)) << "the text between the first ( and the last )";
    a->Name = "Wolf(Other)";
    a->MasterId = me_->ObjectId;
    EXPECT_TRUE(IsMyPetActor(a)) << "its master id, whatever its name";
    a->MasterId = 0;
    EXPECT_FALSE(IsMyPetActor(a));
    EXPECT_FALSE(IsMyPetActor(nullptr));
}

TEST_F(Attacks, ButcheringABodyAsksTheServerAndWithoutOneOnlyPlays) {
    // Without a body the player keeps this direction; with one at (101, 101) he turns to 3, the
    // diagonal toward it.
    me_->Dir = 6;
    game_->DoButchSkill();
    ASSERT_EQ(me_->MsgQueue.size(), 1u);
    EXPECT_EQ(me_->MsgQueue.back().MsgCode, ACTION_BUTCH);
    EXPECT_EQ(me_->MsgQueue.back().Dir, 6);
    EXPECT_TRUE(RequestsSoFar().empty()) << "no body: no request";

    TActor* body = Monster(930, 101, 101);
    body->Dead = 1;
    me_->MsgQueue.clear();
    game_->DoButchSkill();
    ASSERT_EQ(me_->MsgQueue.size(), 1u);
    EXPECT_EQ(me_->MsgQueue.back().Dir, 3);
    const auto sent = Requests(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header().MsgCode, 1007);
    EXPECT_EQ(sent[0].header().Object, 930);
    EXPECT_EQ(sent[0].header().P1, 101);
    EXPECT_EQ(sent[0].header().P2, 101);
    EXPECT_EQ(sent[0].header().P3, 3);
}

TEST_F(Attacks, TimedSelfCastsGoBeforeACloseHitWhenTheirSkillIsAffordable) {
    TActor* target = Monster(900, 101, 100);
    auto* fire = new TClientMagic();
    fire->MagicId = 26;
    fire->Level = 1;
    fire->SpellCost = 40; // (1 + 1) * (40 / (3 + 1)) + 2 = 22 MP
    fire->MaxLevel = 3;
    fire->ExtraCost = 2;
    g_MagicList.push_back(fire);
    g_boAutoFireHit = true;
    g_Kill26UseTime = 5;
    // 5,001 ms have passed since the last cast, just over the 5 set above, so the timer permits
    // the cast and only the MP can stop it.
    g_dwAutoLieHuo = clock_.nowMs() - 5001;
    // Exactly the cost of 22: the MP must be greater than the cost, so the cast first happens at
    // 23.
    me_->Ability.MP = 22;
    EXPECT_EQ(HitOn(target), HIT_PLAIN);
    EXPECT_TRUE(RequestsSoFar().empty()) << "a cost not below the MP casts nothing";
    me_->Ability.MP = 23;
    g_dwAutoLieHuo = clock_.nowMs() - 5001;
    clock_.advance(2000);
    // Any value other than -1 will do; the cast is expected to drop the pending movement target.
    // The close hit still follows in the same step.
    g_nTargetX = 5;
    EXPECT_EQ(HitOn(target), HIT_PLAIN);
    const auto sent = Requests(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header().MsgCode, 3017);
    EXPECT_EQ(sent[0].header().P2, 26);
    EXPECT_EQ(sent[0].header().P1, 0);
    // Casting restarts the timer from the present moment.
    EXPECT_EQ(g_dwAutoLieHuo, clock_.nowMs());
    EXPECT_EQ(g_nTargetX, -1);
    // TearDown does not reset these two, so the test does it itself.
    g_boAutoFireHit = false;
    g_Kill26UseTime = 0;
}

// Two pairs of kind and variant count as mining weapons, 6 with 19 and 99 with 13. The last row
// has a valid pair but no name, which stands for an empty weapon slot and is refused.
TEST_F(Attacks, DiggingNeedsAMiningWeapon) {
    struct Case {
        const char* name;
        int kind, variant;
        bool mine;
    } cases[] = {{"pick", 6, 19, true}, {"hoe", 99, 13, true}, {"sword", 6, 5, false}, {"", 6, 19, false}};
    for (const Case& c : cases) {
        TStdItem& w = g_UseItems[1].s;
        w = TStdItem{};
        w.NameLen = static_cast<uint8_t>(std::strlen(c.name));
        std::memcpy(w.Name, c.name, w.NameLen);
        w.Kind = static_cast<uint8_t>(c.kind);
        w.Variant = static_cast<uint8_t>(c.variant);
        EXPECT_EQ(game_->IsMineWeapon(), c.mine) << c.name;
    }
    g_UseItems[1].s = TStdItem{};
    game_->StartAutoDig();
    EXPECT_FALSE(g_boAutoDig);
    EXPECT_TRUE(me_->MsgQueue.empty());

    TStdItem& w = g_UseItems[1].s;
    w.NameLen = 4;
    std::memcpy(w.Name, "pick", 4);
    w.Kind = 6;
    w.Variant = 19;
    // The own actor serves as any non-null target, to show that starting to dig clears it.
    g_TargetCret = me_;
    game_->StartAutoDig();
    EXPECT_TRUE(g_boAutoDig);
    EXPECT_EQ(g_TargetCret, nullptr);
    ASSERT_EQ(me_->MsgQueue.size(), 1u);
    EXPECT_EQ(me_->MsgQueue.back().MsgCode, ACTION_DIG);
    g_UseItems[1].s = TStdItem{};
    g_boAutoDig = false;
}

} // namespace
