// Ground events (add, run, draw, delete by id and by cell, expiry of the
// effect events) and the sounds of actors (chosen by action, weapon, ground
// and distance; played at the start and at a frame).
#include <gtest/gtest.h>

#include "ActorsFixture.h"
#include "actors/ActorOptions.h"
#include "actors/ClEvent.h"
#include "actors/HumActor.h"
#include "actors/ServerEffects.h"
#include "scene/MagicEffects.h"
#include "core/SoundManager.h"
#include "engine/core/Random.h"
#include "images/AsyncLoader.h"
#include "images/ImageLibs.h"
#include "support/WaitFor.h"

namespace {

class Events : public ActorsFixture {};

TEST_F(Events, AddRejectsDuplicatesAndDeletesByIdAndCell) {
    EXPECT_NE(EventMan.AddEvent(new TClEvent(5, 1, 1, 7, 0)), nullptr);
    EXPECT_EQ(EventMan.AddEvent(new TClEvent(5, 9, 9, 7, 0)), nullptr); // same id and type
    EXPECT_NE(EventMan.AddEvent(new TClEvent(5, 2, 2, 8, 0)), nullptr); // same id, other type
    EXPECT_NE(EventMan.AddEvent(new TClEvent(6, 3, 3, 4, 0)), nullptr);
    EXPECT_EQ(EventMan.AddEvent(new TClEvent(7, 3, 3, 4, 0)), nullptr); // a second type 4 on the cell
    EXPECT_NE(EventMan.AddEvent(new TClEvent(8, 4, 4, 20, 0)), nullptr);
    EXPECT_EQ(EventMan.Events().size(), 4u);

    EventMan.DelEventById(8); // type 20 is never matched by id
    EXPECT_EQ(EventMan.Events().size(), 4u);
    EventMan.DelEventById2(1, 1); // only type 19 and above by cell
    EXPECT_EQ(EventMan.Events().size(), 4u);
    EventMan.DelEventById2(4, 4);
    EXPECT_EQ(EventMan.GetEvent(4, 4, 20), nullptr);
    EventMan.DelEventById(5);
    EXPECT_EQ(EventMan.GetEvent(1, 1, 7), nullptr);
    EXPECT_NE(EventMan.GetEvent(2, 2, 8), nullptr);
    EventMan.DelEventById(12345);
    EXPECT_EQ(EventMan.Events().size(), 2u);

    // Clearing the map events leaves the effect events alone.
    EventMan.AddEnEvent(new TClEvent(10000000, 5, 5, 1, 0));
    EventMan.ClearEvents();
    EXPECT_TRUE(EventMan.Events().empty());
    EXPECT_EQ(EventMan.EffectList.size(), 1u);
}

TEST_F(Events, ImagesByTypeAndCounter) {
    Library("effect", 80, 1);
    Library("magic3", 200, 2);
    Library("npc", 4600, 3);
    auto* pile = EventMan.AddEvent(new TClEvent(1, 0, 0, 3, 0));
    auto* pile9 = EventMan.AddEvent(new TClEvent(2, 0, 0, 3, 9));
    auto* burst = EventMan.AddEvent(new TClEvent(3, 0, 0, 7, 0));
    auto* loop = EventMan.AddEvent(new TClEvent(4, 0, 0, 19, 0));
    auto* never = EventMan.AddEvent(new TClEvent(5, 0, 0, 2, 0));
    auto* unknown = EventMan.AddEvent(new TClEvent(6, 0, 0, 26, 0));
    EventMan.Execute(); // asks for the frames
    ASSERT_TRUE(AsyncLoader::GetInstance()->WaitIdle(testsupport::kRealTimeBoundMs));
    EventMan.Execute();
    ASSERT_NE(pile->CurImage, nullptr);
    EXPECT_EQ(pile->ImageX, 64);
    EXPECT_EQ(pile->Param, 1);
    EXPECT_EQ(pile9->ImageX, 68);
    EXPECT_EQ(pile9->Param, 5);
    EXPECT_EQ(never->CurImage, nullptr);
    EXPECT_EQ(unknown->CurImage, nullptr);

    std::vector<int> bursts, loops;
    for (int i = 0; i < 30; ++i) {
        clock_.advance(101);
        EventMan.Execute();
        bursts.push_back(burst->CurImage ? burst->ImageX : -1);
        loops.push_back(loop->CurImage ? loop->ImageX : -1);
    }
    // Type 7: 60 to 79, one image per 100 ms, then nothing, staying in the list.
    EXPECT_EQ(bursts[0], 61);
    EXPECT_EQ(bursts[18], 79);
    EXPECT_EQ(bursts[19], -1);
    EXPECT_EQ(bursts[29], -1);
    EXPECT_NE(EventMan.GetEvent(0, 0, 7), nullptr);
    // Type 19 loops 4490-4499 on the 80 ms counter.
    for (int x : loops) {
        EXPECT_GE(x, 4490);
        EXPECT_LE(x, 4499);
    }
    EXPECT_EQ(loop->BlendKind, 0);
    EXPECT_EQ(burst->BlendKind, 1);
}

TEST_F(Events, EffectEventsAreDrawnOnceAndDeletedWhenFinished) {
    Library("ui_android", 70, 1);
    THumActor me;
    me.CellX = me.CellY = me.DrawCellX = me.DrawCellY = 10;
    SetMyself(&me);
    g_WUCPrguseImages->GetCachedImage(45, nullptr, nullptr);
    auto* e = EventMan.AddEnEvent(new TClEvent(10000001, 11, 10, 1, 0));
    EventMan.Execute();
    EXPECT_EQ(e->StepTickD, 0);
    EXPECT_EQ(e->StepTickE, clock_.nowMs());
    int64_t drawn = e->StepTickE;
    clock_.advance(50);
    EventMan.Execute();
    EXPECT_EQ(e->StepTickE, drawn); // drawn once only
    ASSERT_EQ(EventMan.EffectList.size(), 1u);
    e->Id = 0; // the play layer saw its node finish
    EventMan.Execute();
    EXPECT_TRUE(EventMan.EffectList.empty());
}

TEST_F(Events, FarEventsAreDeleted) {
    EventMan.AddEvent(new TClEvent(1, 10, 10, 7, 0));
    EventMan.AddEvent(new TClEvent(2, 26, 10, 7, 0));
    EventMan.AddEvent(new TClEvent(3, 10, 25, 7, 0));
    EventMan.AddEvent(new TClEvent(4, 10, 26, 7, 0));
    EventMan.DelFarEvents(10, 10, 15);
    ASSERT_EQ(EventMan.Events().size(), 2u);
    EXPECT_EQ(EventMan.Events()[0]->Id, 1);
    EXPECT_EQ(EventMan.Events()[1]->Id, 3);
}

class ActorSounds : public ActorsFixture {};

TEST_F(ActorSounds, HumanSwingsAndBlowsByWeapon) {
    struct {
        int weapon, swing;
    } swings[] = {{1, 51}, {7, 54}, {0, 57}, {24, 55}, {25, 57}, {6, 50}, {13, 52}, {21, 56}};
    for (auto& c : swings) {
        THumActor h;
        h.Race = 0;
        h.Weapon = uint16_t(2 * c.weapon);
        h.CurAction = 14;
        h.SetSound();
        EXPECT_EQ(h.SwingSound, c.swing) << c.weapon;
    }
    THumActor attacker;
    attacker.Race = 0;
    attacker.Weapon = 16; // weapon number 8
    THumActor h;
    h.Race = 0;
    h.Dress = 6; // dress number 3
    h.CurAction = 31;
    h.ChooseStruckSounds(&attacker);
    EXPECT_EQ(h.StruckWeaponSound, 82);
    EXPECT_EQ(h.StruckHitSound, 61);
    h.Dress = 4;
    h.ChooseStruckSounds(&attacker);
    EXPECT_EQ(h.StruckWeaponSound, 72);
    h.StruckValue = 1;
    h.StruckWeaponSound = h.StruckHitSound = 5;
    h.ChooseStruckSounds(&attacker);
    EXPECT_EQ(h.StruckWeaponSound, -1);
    EXPECT_EQ(h.StruckHitSound, -1);
    h.SetSound();
    EXPECT_EQ(h.StruckCrySound, 138);

    // A monster struck by that human, and by a monster (no blow sound).
    TActor m;
    m.Race = 14;
    m.CurAction = 31;
    m.ChooseStruckSounds(&attacker);
    EXPECT_EQ(m.StruckWeaponSound, 72);
    EXPECT_EQ(m.StruckHitSound, 61);
    TActor beast;
    beast.Race = 14;
    beast.Weapon = 14; // weapon number 7
    m.ChooseStruckSounds(&beast);
    EXPECT_EQ(m.StruckWeaponSound, 73);
    EXPECT_EQ(m.StruckHitSound, -1);
}

TEST_F(ActorSounds, MonsterSoundsNearThePlayer) {
    THumActor me;
    me.CellX = me.CellY = 10;
    SetMyself(&me);
    TActor m;
    m.Race = 14;
    m.Appearance = 35;
    m.CellX = 13;
    m.CellY = 12;
    clock_.advance(301);
    m.SetSound();
    EXPECT_EQ(m.AttackSound, 552);
    EXPECT_EQ(m.DeathSound, 555);
    EXPECT_EQ(m.ArrivalSound, 550);
    // Not again within 300 ms; never four columns away.
    m.Appearance = 36;
    m.SetSound();
    EXPECT_EQ(m.AttackSound, 552);
    TActor far;
    far.Race = 14;
    far.Appearance = 35;
    far.CellX = 14;
    far.CellY = 10;
    clock_.advance(301);
    far.SetSound();
    EXPECT_EQ(far.AttackSound, -1);
    TActor r108;
    r108.Race = 108;
    r108.Appearance = 35;
    r108.CellX = 10;
    r108.CellY = 10;
    clock_.advance(301);
    r108.SetSound();
    EXPECT_EQ(r108.DeathSound, 1925);
}

TEST_F(ActorSounds, FootstepsFromTheGround) {
    struct {
        int g, m, b, kind;
    } cases[] = {
        {1402, 0, 0, 9},  {1006, 0, 0, 13}, {607, 0, 0, 5},   {1900, 0, 0, 21}, {3231, 0, 0, 17},
        {3826, 0, 0, 17}, {3827, 0, 0, 1},  {2080, 0, 0, 25}, {1810, 0, 0, 29}, {826, 0, 0, 5},
        {851, 0, 0, 1},   {1386, 0, 0, 17}, {1402, 3, 0, 1},  {5, 122, 0, 9},   {5, 0, 250, 5},
        {5, 0, 3200, 17}, {5, 0, 3500, 25}, {0, 0, 0, 1},
    };
    for (auto& c : cases) EXPECT_EQ(FootstepKind(c.g, c.m, c.b), c.kind) << c.g << "/" << c.m << "/" << c.b;
}

TEST_F(ActorSounds, StartAndFrameSounds) {
    THumActor h;
    h.Race = 0;
    h.Feature = 7 << 8; // weapon number 7: swing 54
    h.ReadyAction(Msg(18, 0, 0, 1));
    EXPECT_TRUE(h.SoundPending);
    Sounds();
    h.RunActSound(1);
    EXPECT_TRUE(Sounds().empty());
    h.RunActSound(2);
    EXPECT_EQ(Sounds(), (std::vector<int>{54, 130}));
    EXPECT_FALSE(h.SoundPending);
    h.RunActSound(2);
    EXPECT_TRUE(Sounds().empty());

    // Sound off: nothing chosen, nothing pending, nothing played.
    g_boSound = false;
    THumActor quiet;
    quiet.Race = 0;
    quiet.ReadyAction(Msg(14, 0, 0, 1));
    EXPECT_FALSE(quiet.SoundPending);
    EXPECT_EQ(quiet.SwingSound, -1);
    g_boSound = true;

    // A struck actor plays blow, weapon and cry in this order.
    TActor m;
    m.Race = 14;
    m.StruckHitSound = 61;
    m.StruckWeaponSound = 70;
    m.StruckCrySound = 400;
    m.CurAction = 31;
    m.RunSound();
    // No attacker: the blow is cleared by the choice; weapon and cry stay.
    EXPECT_EQ(Sounds(), (std::vector<int>{70, 400}));

    // Spell sounds by magic.
    THumActor c;
    c.Race = 0;
    c.Spelling = 1;
    c.SpellMagicId = 30;
    c.CurAction = 17;
    c.SetSound();
    EXPECT_EQ(c.SpellStartSound, 10300);
    EXPECT_EQ(c.SpellFireSound, 10301);
    EXPECT_EQ(c.SpellTargetSound, 10302);
    c.SpellMagicId = 45;
    c.SpellFireSound = 9;
    c.SetSound();
    EXPECT_EQ(c.SpellStartSound, 10350);
    EXPECT_EQ(c.SpellFireSound, 9);
    EXPECT_EQ(c.SpellTargetSound, 10037);
}

TEST_F(ActorSounds, MonsterFrameSoundsAreRandomNearThePlayer) {
    THumActor me;
    me.CellX = me.CellY = 10;
    SetMyself(&me);
    engine::seedRandom(7);
    int played = 0;
    for (int i = 0; i < 90; ++i) {
        TActor m;
        m.Race = 14;
        m.CellX = 11;
        m.CellY = 10;
        m.WalkSound = 700;
        m.CurAction = 11;
        m.SoundPending = 1;
        m.RunActSound(1);
        played += m.SoundPending ? 0 : 1;
    }
    // One in nine on average; never all, never none.
    EXPECT_GT(played, 2);
    EXPECT_LT(played, 25);
    auto s = Sounds();
    EXPECT_EQ(int(s.size()), std::min(played, 5));
}

} // namespace

namespace {

class ServerEffects : public ActorsFixture {};

TEST_F(ServerEffects, CodesMakeTheirCellEffectsAndSounds) {
    g_AutoPut1 = false;
    THumActor me;
    me.ObjectId = 9;
    SetMyself(&me);
    struct {
        int code;
        size_t effects;
        int firstFrame;
        int sound;
    } cases[] = {
        {2, 1, 670, -1}, {3, 1, 690, 48}, {208, 1, 70, -1}, {226, 1, 4490, -1}, {230, 1, 4530, -1},
        {225, 1, 830, -1}, {5, 2, -1, 8302}, {203, 2, -1, 8302}, {4, 1, -1, 8301}, {12, 1, -1, -1},
        {8, 0, -1, -1}, {13, 0, -1, -1}, {216, 0, -1, -1}, {231, 0, -1, -1}, {0, 0, -1, -1}, {-4, 0, -1, -1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        game_->MagicEffList.clear();
        Sounds();
        DrawEffectHum(c.code, 7, 8);
        ASSERT_EQ(game_->MagicEffList.size(), c.effects);
        if (c.firstFrame >= 0) {
            auto* e = dynamic_cast<TNormalDrawEffect*>(game_->MagicEffList[0].get());
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->BurstBase, c.firstFrame);
            EXPECT_EQ(e->MapX, 7);
            EXPECT_EQ(e->CasterId, 9);
        }
        std::vector<int> s = Sounds();
        if (c.sound >= 0) {
            EXPECT_EQ(s, std::vector<int>{c.sound});
        } else {
            EXPECT_TRUE(s.empty());
        }
    }
    // Two magics on one cell, 71 and 72.
    game_->MagicEffList.clear();
    DrawEffectHum(5, 7, 8);
    ASSERT_EQ(game_->MagicEffList.size(), 2u);
    // Both are thunder bolts on the cell, which never count as a repeated spell.
    EXPECT_EQ(game_->MagicEffList[0]->MagicId, 111);
    EXPECT_EQ(game_->MagicEffList[1]->MagicId, 111);
    // While effects of other casters are hidden, the cell magics make nothing (the sound still plays).
    g_AutoPut1 = true;
    game_->MagicEffList.clear();
    DrawEffectHum(4, 7, 8);
    EXPECT_TRUE(game_->MagicEffList.empty());
}

} // namespace
