// Casting a skill: the refusals in the order they are checked, the instant
// road (request at once) and the casting road (a spell action with its spell
// record on the own actor, then the request when the actor starts it), the
// target and facing, the walking pause after a spell on a player, and the
// skill-button entry with its magic-lock rules.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "messages/TClientMagic.h"
#include "scene/AutoWalk.h"
#include "scene/CellGeometry.h"
#include "scene/PlayerAction.h"
#include "scene/PlayerOptions.h"
#include "scene/SceneGlobals.h"
#include "scene/SpellCast.h"
#include "scene/Targeting.h"
#include "tests/scene/PlayerFixture.h"

namespace {

int ObjectOf(int x, int y) { return (x & 0xFFFF) | (y << 16); }

class SpellCastTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        g_dwLatestMagicTick = 0;
        g_dwLatestStruckTick = 0;
        g_ZIZHENCret = nullptr;
        g_boMagicLock = false;
        g_boAutoHUOQIANG = false;
        MagicTipstime = 0;
        me_->Ability.MP = 50;
        clock_.advance(20000); // every timer long past
    }
    void TearDown() override {
        for (TClientMagic* m : g_MagicList) delete m;
        g_MagicList.clear();
        g_ZIZHENCret = nullptr;
        PlayerFixture::TearDown();
    }
    TClientMagic* Learn(int id, int kind = 1, int cost = 10, int extra = 0, int effect = 0, uint32_t delay = 0) {
        auto* m = new TClientMagic();
        m->MagicId = uint16_t(id);
        m->EffectKind = uint8_t(kind);
        m->SpellCost = uint16_t(cost);
        m->ExtraCost = uint8_t(extra);
        m->MagicEffectNumber = uint8_t(effect);
        m->DelayTime = delay;
        g_MagicList.push_back(m);
        return m;
    }
    bool Cast(TClientMagic* m) { return UseMagic(me_->CellX, me_->CellY, m); }
};

TEST_F(SpellCastTest, RefusalsComeInTheirOrder) {
    TClientMagic* spell = Learn(11, 1, 40, 11); // costs 51 of 50 MP
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool fadeBefore, fadeAfter; // the MP test, when reached, leaves its verdict
    } cases[] = {
        {"stall", [&] { me_->StallOpen = 1; }, true, true},
        {"held", [&] { me_->StateWord = kStateHeld; }, true, true},
        {"magic 0", [&] { spell->MagicId = 0; }, true, true},
        {"MP", [] {}, true, false},
        {"never cast here", [&] { me_->Ability.MP = 60; spell->MagicId = 5; }, false, true},
        {"spell delay", [&] { me_->Ability.MP = 60; g_dwLatestSpellTick = clock_.nowMs(); }, false, true},
        {"busy", [&] { me_->Ability.MP = 60; me_->MsgQueue.push_back(TChrMsg{}); }, false, true},
        {"action lock", [&] { me_->Ability.MP = 60; ActionLock = true; ActionLockTime = clock_.nowMs(); }, false, true},
    };
    for (const Case& c : cases) {
        me_->StallOpen = 0;
        me_->StateWord = 0;
        me_->Ability.MP = 50;
        me_->MsgQueue.clear();
        spell->MagicId = 11;
        g_dwLatestSpellTick = 0;
        ActionLock = false;
        g_boDoFastFadeOut = c.fadeBefore;
        c.arrange();
        EXPECT_FALSE(Cast(spell)) << c.what;
        EXPECT_EQ(g_boDoFastFadeOut, c.fadeAfter) << c.what;
        if (std::string(c.what) != "busy") {
            EXPECT_TRUE(me_->MsgQueue.empty()) << c.what;
        }
    }
    EXPECT_TRUE(RequestsSoFar().empty());
}

TEST_F(SpellCastTest, AnOldActionLockIsReleasedButTheCastStillRefused) {
    TClientMagic* spell = Learn(11);
    ActionLock = true;
    ActionLockTime = clock_.nowMs() - 10001;
    EXPECT_FALSE(Cast(spell));
    EXPECT_FALSE(ActionLock);
    EXPECT_TRUE(Cast(spell));
}

TEST_F(SpellCastTest, AnInstantSkillSendsItsRequestAtOnceWithTheDirection) {
    TClientMagic* skill = Learn(27, 0, 200); // no MP test for an instant skill
    me_->Dir = 6;
    ActionLock = true; // instant skills ignore the lock
    ActionLockTime = clock_.nowMs();
    g_dwMagicDelayTime = 900;
    EXPECT_TRUE(Cast(skill));
    EXPECT_TRUE(me_->MsgQueue.empty());
    EXPECT_EQ(g_dwMagicDelayTime, 0);
    EXPECT_EQ(g_dwLatestSpellTick, clock_.nowMs());
    const auto sent = Requests(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header().MsgCode, 3017);
    EXPECT_EQ(sent[0].header().Object, 6);
    EXPECT_EQ(sent[0].header().P2, 27);

    // A second press within the spell interval is refused silently.
    clock_.advance(500);
    EXPECT_FALSE(Cast(skill));
    clock_.advance(301);
    EXPECT_TRUE(Cast(skill));
}

TEST_F(SpellCastTest, ASpellWithoutATargetAimsAtTheFrontCellAndIsSentWhenStarted) {
    TClientMagic* spell = Learn(11, 1, 10, 0, 9, 250);
    me_->Dir = 2; // facing right: the front cell is (101, 100)
    ASSERT_TRUE(Cast(spell));
    ASSERT_EQ(QueuedCodes(), std::vector<int>{3017});
    const TChrMsg& m = me_->MsgQueue.front();
    EXPECT_EQ(m.X, 101);
    EXPECT_EQ(m.Y, 100);
    EXPECT_EQ(m.Dir, 2);
    EXPECT_EQ(m.State, 0);
    ASSERT_TRUE(m.Spell.has_value());
    EXPECT_EQ(m.Spell->State, 0);
    EXPECT_EQ(m.Spell->MagicId, 11);
    EXPECT_EQ(m.Spell->EffectNumber, 9);
    EXPECT_EQ(g_dwMagicDelayTime, 250);
    EXPECT_EQ(g_dwLatestMagicTick, clock_.nowMs());
    EXPECT_EQ(g_dwMagicPKDelayTime, 0);

    Step();
    const auto sent = Requests(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header().MsgCode, 3017);
    EXPECT_EQ(sent[0].header().Object, ObjectOf(101, 100));
    EXPECT_EQ(sent[0].header().P2, 11);
    EXPECT_EQ(sent[0].header().P1, 0);
}

TEST_F(SpellCastTest, TargetFacingAndTheWalkingPauseOnPlayers) {
    TClientMagic* spell = Learn(13, 1, 10, 0, 4);
    TActor* monster = game_->NewActor(500, 103, 97, 4, 60, 0, 0);
    TActor* player = game_->NewActor(0x00120034, 97, 100, 4, 0, 0, 0);
    struct Case {
        TActor* focus;
        TActor* chosen; // auto-play's one-shot target
        int magic;
        TActor* expectTarget;
        int64_t pkDelay;
    } cases[] = {
        {monster, nullptr, 13, monster, 0},
        {monster, player, 13, player, 500},
        {player, nullptr, 14, player, 0}, // 14 sets no pause and keeps the facing
    };
    for (const Case& c : cases) {
        me_->MsgQueue.clear();
        me_->Dir = 4;
        g_dwLatestSpellTick = 0;
        g_FocusCret = c.focus;
        g_ZIZHENCret = c.chosen;
        spell->MagicId = uint16_t(c.magic);
        ASSERT_TRUE(Cast(spell)) << c.magic;
        EXPECT_EQ(g_ZIZHENCret, nullptr);
        const TChrMsg& m = me_->MsgQueue.front();
        EXPECT_EQ(m.X, c.expectTarget->CellX);
        EXPECT_EQ(m.Y, c.expectTarget->CellY);
        EXPECT_EQ(m.State, c.expectTarget->ObjectId);
        EXPECT_EQ(g_dwMagicPKDelayTime, c.pkDelay);
        const int facing = c.magic == 14 ? 4 : GetFlyDirection(100, 100, c.expectTarget->CellX, c.expectTarget->CellY);
        EXPECT_EQ(m.Dir, facing) << c.magic;
    }
    // The request splits the target id into P1 (low) and P3 (high).
    me_->MsgQueue.clear();
    g_dwLatestSpellTick = 0;
    g_FocusCret = player;
    spell->MagicId = 13;
    ASSERT_TRUE(Cast(spell));
    Step();
    const auto sent = Requests(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header().P1, 0x0034);
    EXPECT_EQ(sent[0].header().P3, 0x0012);
}

TEST_F(SpellCastTest, Magic76WaitsFiveSecondsAfterBeingStruck) {
    TClientMagic* spell = Learn(76);
    g_dwLatestStruckTick = clock_.nowMs();
    clock_.advance(5000);
    EXPECT_FALSE(Cast(spell));
    clock_.advance(1);
    EXPECT_TRUE(Cast(spell));
}

TEST_F(SpellCastTest, SkillButtonsFollowTheMagicLockRules) {
    TActor* monster = game_->NewActor(500, 102, 100, 4, 60, 0, 0);
    monster->Ability.HP = monster->Ability.MaxHP = 10;
    Learn(22); // an auto-cast toggle skill, its setting off
    Learn(11);
    // Magic lock off: 22 casts nothing at all.
    game_->SkillAttack(22);
    EXPECT_TRUE(me_->MsgQueue.empty());
    // Magic lock on: 22 is cast without locking a target.
    g_boMagicLock = true;
    g_MagicLockActor = monster;
    game_->SkillAttack(22);
    EXPECT_EQ(QueuedCodes(), std::vector<int>{3017});
    EXPECT_EQ(g_MagicLockActor, nullptr);
    // Another skill locks the focused actor.
    me_->MsgQueue.clear();
    g_dwLatestSpellTick = 0;
    g_FocusCret = monster;
    game_->SkillAttack(11);
    EXPECT_EQ(g_MagicLockActor, monster);
    EXPECT_EQ(QueuedCodes(), std::vector<int>{3017});
    // Unknown skills and ids of 0 or below do nothing.
    me_->MsgQueue.clear();
    g_dwLatestSpellTick = 0;
    game_->SkillAttack(40);
    game_->SkillAttack(0);
    EXPECT_TRUE(me_->MsgQueue.empty());
}

TEST_F(SpellCastTest, AutoCastTogglesAndTheAutoPlayPress) {
    Learn(22);
    Learn(14);
    Learn(17);
    // With its auto-cast setting on, 22 only toggles its marker unless auto-battle runs.
    g_boAutoHUOQIANG = true;
    g_boMagicLock = true;
    game_->SkillAttack(22);
    EXPECT_TRUE(me_->MsgQueue.empty());
    g_AutoAttackMonster = true;
    game_->SkillAttack(22);
    EXPECT_EQ(QueuedCodes(), std::vector<int>{3017});
    g_AutoAttackMonster = false;

    // The auto-play press: 14 and 22 (setting on) are never cast, 17 at once.
    struct Case {
        int id;
        bool casts;
    } cases[] = {{14, false}, {22, false}, {17, true}, {0, false}};
    for (const Case& c : cases) {
        me_->MsgQueue.clear();
        g_dwLatestSpellTick = 0;
        game_->SkillAttackUP(c.id);
        EXPECT_EQ(!me_->MsgQueue.empty(), c.casts) << c.id;
    }
    // Nothing while the own actor is dead.
    me_->MsgQueue.clear();
    g_dwLatestSpellTick = 0;
    me_->Dead = 1;
    game_->SkillAttackUP(17);
    me_->Dead = 0;
    EXPECT_TRUE(me_->MsgQueue.empty());
    g_boAutoHUOQIANG = false;
}

} // namespace
