// The run loop on the manual clock: step placement on the 48 x 32 cell,
// walks by movement ticks, hurried and backward steps, frame timing, spell
// hold and fire, idle loops, the war stance.
#include <gtest/gtest.h>

#include "ActorsFixture.h"
#include "actors/ActionTables.h"
#include "actors/ActorOptions.h"
#include "actors/ClEvent.h"
#include "actors/HumActor.h"
#include "actors/NpcActor.h"
#include "scene/MagicEffects.h"
#include "scene/PlayerAction.h"
#include "scene/SceneGlobals.h"

namespace {

class RunLoop : public ActorsFixture {
protected:
    // A monster of the common table standing on (10, 10).
    void Monster(TActor& a) {
        a.Race = 14;
        a.Appearance = 0;
        a.CellX = a.CellY = 10;
        a.ObjectId = 500;
    }
};

// The drawn position is the drawn cell times the cell size plus the shift. Moving in direction 2,
// tick 8 of 16 gives -48 + 24 = -24 pixels from the destination and tick 9 gives 0 - 21 = -21. The
// drawn cell jumps by a whole cell between them, yet the picture moves only 3 pixels, which is 48
// / 16.
TEST_F(RunLoop, ShiftPlacesTheStepOnTheCell) {
    // drawDX and drawDY are measured from the actor's own cell, which is already the destination.
    // A start two cells to the right while moving left therefore reads as drawDX 2, as in the row
    // with step 2 at tick 0. The last two rows hold the edge cases of a zero step and a negative
    // total, both of which draw the actor centred on its cell.
    struct Case {
        int dir, step, tick, total, drawDX, drawDY, shiftX, shiftY;
    } cases[] = {
        {2, 1, 8, 16, -1, 0, 24, 0},   {2, 1, 9, 16, 0, 0, -21, 0},  {0, 1, 7, 16, 0, 1, 0, -14},
        {0, 1, 8, 16, 0, 0, 0, 16},    {1, 1, 10, 16, -1, 1, 30, -20}, {1, 1, 11, 16, 0, 0, -15, 10},
        {3, 1, 6, 16, -1, -1, 18, 12}, {3, 1, 7, 16, 0, 0, -27, -18}, {6, 2, 0, 16, 2, 0, 0, 0},
        {4, 0, 0, 1, 0, 0, 0, 0},      {4, 1, 16, -2, 0, 0, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("dir " + std::to_string(c.dir) + " tick " + std::to_string(c.tick));
        TActor a;
        a.CellX = 10;
        a.CellY = 20;
        a.Shift(c.dir, c.step, c.tick, c.total);
        EXPECT_EQ(a.DrawCellX - a.CellX, c.drawDX);
        EXPECT_EQ(a.DrawCellY - a.CellY, c.drawDY);
        EXPECT_EQ(a.ShiftX, c.shiftX);
        EXPECT_EQ(a.ShiftY, c.shiftY);
    }
    // An invalid direction only resets the drawn cell.
    TActor a;
    a.CellX = 3;
    a.ShiftX = 11;
    // Direction 9 leaves ShiftX at 11, so a caller cannot count on Shift to clear an old offset.
    a.Shift(9, 1, 5, 16);
    EXPECT_EQ(a.DrawCellX, 3);
    EXPECT_EQ(a.ShiftX, 11);
}

// The walk is counted in calls to Move, not in milliseconds, so the clock never advances here. The
// message names cell (11, 10) for every direction; the direction alone decides from which side the
// actor is drawn coming in, and at which tick the drawn cell becomes the destination.
TEST_F(RunLoop, AWalkTakesSixteenTicksAndSwitchesCellsByDirection) {
    for (auto [dir, switchTick] : {std::pair{2, 9}, {6, 9}, {0, 8}, {4, 8}, {1, 11}, {7, 11}, {3, 7}, {5, 7}}) {
        SCOPED_TRACE("dir " + std::to_string(dir));
        TActor a;
        Monster(a);
        a.SendMsg(11, 11, 10, dir, 0, 0, 0, "", 0);
        a.ProcMsg();
        ASSERT_EQ(a.CurAction, 11);
        std::vector<int> frameTicks;
        int firstOnDestination = -1;
        // The cap of 20 keeps a walk that never ends from hanging the test; the inner check then
        // insists that the end comes at tick 16.
        for (int tick = 1; tick <= 20 && a.CurAction; ++tick) {
            int before = a.CurFrame;
            EXPECT_TRUE(a.Move(0));
            if (a.CurFrame != before) frameTicks.push_back(tick);
            // The actor's own cell is the destination from the start, so the first tick on which
            // the drawn cell equals it is the switch. It agrees with the Shift cases: direction 2
            // at tick 9, direction 0 at 8, direction 1 at 11 and direction 3 at 7.
            if (firstOnDestination < 0 && a.DrawCellX == a.CellX && a.DrawCellY == a.CellY) firstOnDestination = tick;
            if (a.CurAction == 0) {
                EXPECT_EQ(tick, 16);
            }
        }
        EXPECT_EQ(a.CurAction, 0);
        EXPECT_TRUE(a.MoveEnded);
        // Six frame changes are spread unevenly over 16 ticks: four gaps of 3 ticks, then two of
        // 2, as 4 x 3 + 2 x 2 = 16.
        EXPECT_EQ(frameTicks, (std::vector<int>{3, 6, 9, 12, 14, 16}));
        EXPECT_EQ(firstOnDestination, switchTick);
        EXPECT_EQ(a.ShiftX, 0);
        EXPECT_EQ(a.ShiftY, 0);
        EXPECT_FALSE(a.Move(0)); // idle: not a stepping action
    }
}

TEST_F(RunLoop, HurriedWalkEndsAtTickNineCentredOnItsDestination) {
    TActor a;
    Monster(a);
    a.SendMsg(11, 11, 10, 2, 0, 0, 0, "", 0);
    a.SendMsg(11, 12, 10, 2, 0, 0, 0, "", 0);
    a.SendMsg(11, 13, 10, 2, 0, 0, 0, "", 0);
    // ProcMsg takes one message, so two more walks stay queued behind the first. That backlog sets
    // Hurry and shortens the walk from 16 ticks to 9.
    a.ProcMsg();
    int tick = 0;
    while (a.CurAction && tick < 20) {
        ++tick;
        a.Move(0);
    }
    EXPECT_EQ(tick, 9);
    // Cell 11 belongs to the first message; the queued walks to 12 and 13 have not begun. A ShiftX
    // of 0 shows that cutting the walk short does not leave the actor drawn part of the way.
    EXPECT_EQ(a.DrawCellX, 11);
    EXPECT_EQ(a.ShiftX, 0);
    EXPECT_TRUE(a.Hurry);
}

TEST_F(RunLoop, BackstepAndBounce) {
    THumActor me;
    me.CellX = me.CellY = 10;
    // The dizzy delay checked below belongs to the player's own actor, so me has to be registered
    // as that actor before the action starts.
    SetMyself(&me);
    me.ReadyAction(Msg(9, 9, 10, 2));
    ASSERT_EQ(me.CurAction, 9);
    int ticks = 0;
    while (me.CurAction && ticks < 10) {
        ++ticks;
        me.Move(0);
    }
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(g_dwDizzyDelayTime, 1000);
    // Move does not advance the manual clock, so the delay's start can be compared exactly.
    EXPECT_EQ(g_dwDizzyDelayStart, clock_.nowMs());

    // Action 7 ends as soon as it reaches EndFrame - 3 and stands where it started.
    TActor a;
    Monster(a);
    a.ReadyAction(Msg(7, 11, 10, 2));
    ASSERT_EQ(a.CurAction, 7);
    ticks = 0;
    while (a.CurAction && ticks < 20) {
        ++ticks;
        a.Move(0);
    }
    EXPECT_EQ(a.CurFrame, a.EndFrame - 3);
    EXPECT_EQ(ticks, 9);
    // The message named x = 11, but action 7 does not take it over: both the actor's cell and the
    // drawn cell stay at 10.
    EXPECT_EQ(a.CellX, 10);
    EXPECT_EQ(a.DrawCellX, 10);
}

TEST_F(RunLoop, FrameTimedActionsAndTheIdleLoop) {
    TActor a;
    Monster(a);
    // Monster() sets appearance 0, which rests at IdleFrame -10 after an action. Appearance 5 has
    // no such rest, so IdleFrame is expected to be 0 once the hit ends.
    a.Appearance = 5;
    a.ReadyAction(Msg(14, 10, 10, 0));
    ASSERT_EQ(a.FrameTime, 100);
    a.Run();
    EXPECT_EQ(a.CurFrame, a.StartFrame);
    clock_.advance(100);
    a.Run();
    EXPECT_EQ(a.CurFrame, a.StartFrame); // not more than 100 ms yet
    // The comparison is strict: with a frame time of 100 ms the frame holds at exactly 100 and
    // moves at 101. This is why the loops in these tests advance by 101.
    clock_.advance(1);
    a.Run();
    EXPECT_EQ(a.CurFrame, a.StartFrame + 1);
    for (int i = 0; i < 10 && a.CurAction; ++i) {
        clock_.advance(101);
        a.Run();
    }
    EXPECT_EQ(a.CurAction, 0);
    EXPECT_EQ(a.IdleFrame, 0);

    // Idle: the posture shows after 200 ms, the loop steps every 500 ms.
    a.LastMoveTick = clock_.nowMs();
    a.IdleTick = clock_.nowMs();
    // 99 is no stand image of this monster, so any write to CurFrame by the idle code shows up.
    a.CurFrame = 99;
    clock_.advance(150);
    a.Run();
    EXPECT_EQ(a.CurFrame, 99);
    clock_.advance(100);
    a.Run();
    EXPECT_EQ(a.CurFrame, 0); // stand image of direction 0
    // Both ticks were set at the same moment, so the elapsed time goes 150, 250, 550 ms. The first
    // is under 200 and changes nothing, the second shows the posture, and the third passes 500 and
    // steps the loop to image 1.
    clock_.advance(300);
    a.Run();
    EXPECT_EQ(a.CurFrame, 1);
    EXPECT_EQ(a.IdleFrameCount, 4);

    // A hurried frame time is two thirds; another actor's spell runs at 1 / 1.8.
    a.Hurry = 1;
    a.SendMsg(10, 10, 10, 0, 0, 0, 0, "", 0);
    a.SendMsg(10, 10, 10, 0, 0, 0, 0, "", 0);
    a.ProcMsg(); // the turn starts, one left in the queue
    // With this message two are waiting when Run is called, the same backlog that hurried the walk
    // above. A turn normally holds a frame for 200 ms, so a change after 134 ms can only come from
    // the shortened time.
    a.SendMsg(10, 10, 10, 0, 0, 0, 0, "", 0);
    a.Run();
    int at = a.CurFrame;
    clock_.advance(134); // 200 x 2/3 = 133
    a.Run();
    EXPECT_EQ(a.CurFrame, at + 1);
}

TEST_F(RunLoop, AppearancesZeroOneAnd43RestTenIdleStepsFirst) {
    TActor a;
    Monster(a);
    a.Appearance = 43;
    a.ReadyAction(Msg(10, 10, 10));
    for (int i = 0; i < 10 && a.CurAction; ++i) {
        clock_.advance(250);
        a.Run();
    }
    ASSERT_EQ(a.CurAction, 0);
    EXPECT_EQ(a.IdleFrame, -10);
    int steps = 0;
    while (a.IdleFrame < 1 && steps < 30) {
        clock_.advance(501);
        a.Run();
        ++steps;
        if (a.IdleFrame <= 0) {
            EXPECT_EQ(a.CurFrame, a.RaceTable->Rec[0].DirStart(a.Dir));
        }
    }
    // Each step of 501 ms raises IdleFrame by one, so going from -10 to 1 takes 11 steps. As long
    // as it is 0 or below, the first stand image stays on screen.
    EXPECT_EQ(steps, 11);
}

TEST_F(RunLoop, OwnActorHoldsUntilTheServerAccepts) {
    // Another actor's hit ends at its last frame; the own actor's ends only
    // once the action lock is clear.
    TActor other;
    Monster(other);
    other.ReadyAction(Msg(14, 10, 10));
    THumActor me;
    me.Race = 0;
    SetMyself(&me);
    me.ReadyAction(Msg(14, 10, 10));
    // The lock is set after both hits have started, so the two actors differ only in whether the
    // lock applies to them. Ten steps of 101 ms are more than the six frames of a hit need.
    ActionLock = true;
    ActionLockTime = clock_.nowMs();
    for (int i = 0; i < 10; ++i) {
        clock_.advance(101);
        other.Run();
        me.Run();
    }
    EXPECT_EQ(other.CurAction, 0);
    EXPECT_EQ(me.CurAction, 14);
    EXPECT_EQ(me.CurFrame, me.EndFrame);
    ActionLock = false;
    // Clearing the lock ends nothing by itself; the action ends in the next Run after the frame
    // time has passed.
    clock_.advance(101);
    me.Run();
    EXPECT_EQ(me.CurAction, 0);

    // An own walk stays on its last frame, renewing nothing, until the lock clears.
    me.ReadyAction(Msg(11, 11, 10, 2));
    ActionLock = true;
    ActionLockTime = clock_.nowMs();
    // The monster's walk above was over at tick 16, so 20 ticks are enough to reach the last frame
    // and be held there.
    for (int i = 0; i < 20; ++i) me.Move(0);
    EXPECT_EQ(me.CurAction, 11);
    EXPECT_EQ(me.CurFrame, me.EndFrame);
    ActionLock = false;
    me.Move(0);
    EXPECT_EQ(me.CurAction, 0);
}

TEST_F(RunLoop, WarStanceLastsFourSeconds) {
    THumActor h;
    h.Race = 0;
    h.CellX = h.CellY = 10;
    h.ReadyAction(Msg(14, 10, 10, 2));
    EXPECT_TRUE(h.WarMode);
    for (int i = 0; i < 10 && h.CurAction; ++i) {
        clock_.advance(101);
        h.Run();
    }
    ASSERT_EQ(h.CurAction, 0);
    // 150 ms is past the 100 ms a human waits before showing an idle image. At most 10 x 101 + 150
    // = 1160 ms have passed since the hit began, so the stance is still on.
    clock_.advance(150);
    h.Run();
    EXPECT_EQ(h.CurFrame, HA[5].DirStart(2)); // the battle stance
    clock_.advance(4000);
    // One Run both ends the war stance and picks the ordinary stand image, so the battle stance is
    // not drawn for an extra step.
    h.Run();
    EXPECT_FALSE(h.WarMode);
    EXPECT_EQ(h.CurFrame, HA[0].DirStart(2) + h.IdleFrame);
}

TEST_F(RunLoop, SpellHoldsForTheFiredMessageThenFires) {
    TActor caster;
    Monster(caster);
    caster.ObjectId = 7;
    caster.SpellFireSound = 8001;
    caster.SpellTargetSound = 8002;
    TChrMsg m = Msg(17, 14, 12, 0);
    m.Spell = TSpellInfo{0, 5, 0, 0, 3, 0, 0, 0, 0};
    caster.ReadyAction(m);
    // The action, frame range and frame time are written by hand after ReadyAction, so the test
    // does not depend on what the monster's table offers for a spell. Frames 160 to 175 leave room
    // beyond the frame where the spell is held.
    caster.CurAction = 17;
    caster.Spelling = 1;
    caster.StartFrame = 160;
    caster.EndFrame = 175;
    caster.FrameTime = 90; // another actor's spell: 90 / 1.8 = 50 ms
    caster.SpellTick = clock_.nowMs();
    caster.FrameTick = clock_.nowMs();
    ASSERT_EQ(caster.SpellState, -1);
    for (int i = 0; i < 12; ++i) {
        clock_.advance(51);
        caster.Run();
    }
    // SpellFireFrame starts at 10 in a new actor, so the spell holds at frame 8. Twelve steps of
    // 51 ms, each longer than the 50 ms frame time, are more than enough to get there. A
    // SpellState of -1 is what keeps it waiting.
    EXPECT_EQ(caster.SpellFrame, caster.SpellFireFrame - 2); // held: no fired message yet
    int held = caster.CurFrame;
    clock_.advance(51);
    caster.Run();
    EXPECT_EQ(caster.CurFrame, held);

    caster.UpdateMsg(638, 33, 2, 3, 14, 12, 0, "", 0);
    // ProcHurryMsg handles message 638 while action 17 is still playing; ProcMsg is not called
    // here at all.
    caster.ProcHurryMsg();
    EXPECT_EQ(caster.SpellState, 111);
    Sounds();
    clock_.advance(51);
    caster.Run();
    EXPECT_EQ(caster.SpellFrame, caster.SpellFireFrame - 1);
    // The launch sets SpellState back to 0, so the frames that follow do not launch the same spell
    // again.
    EXPECT_EQ(caster.SpellState, 0);
    ASSERT_EQ(game_->MagicEffList.size(), 1u);
    EXPECT_EQ(game_->MagicEffList[0]->MagicId, 111);
    EXPECT_EQ(game_->MagicEffList[0]->CasterId, 7);
    EXPECT_EQ(game_->MagicEffList[0]->MapX, 14);
    std::vector<int> s = Sounds();
    EXPECT_NE(std::find(s.begin(), s.end(), 8002), s.end()); // type 2 does not fly: the target sound
}

TEST_F(RunLoop, ASpellWithoutItsFiredMessageTimesOut) {
    TActor caster;
    Monster(caster);
    caster.Spelling = 1;
    caster.CurAction = 17;
    caster.SpellState = -1;
    caster.StartFrame = 160;
    caster.EndFrame = 175;
    caster.FrameTime = 90;
    caster.SpellTick = caster.FrameTick = clock_.nowMs();
    // 60 x 51 = 3060 ms leaves room for the 2000 ms limit. The spell then ends without adding an
    // effect, since SpellState stayed at -1.
    for (int i = 0; i < 60 && caster.CurAction; ++i) {
        clock_.advance(51);
        caster.Run();
    }
    EXPECT_EQ(caster.CurAction, 0);
    EXPECT_GE(clock_.nowMs() - caster.SpellTick, 2000);
    EXPECT_TRUE(game_->MagicEffList.empty());
}

TEST_F(RunLoop, HumanSpellEffectsAndWeaponSkills) {
    g_AutoPut1 = false;
    THumActor me;
    me.Race = 0;
    me.ObjectId = 3;
    me.CellX = me.CellY = 10;
    SetMyself(&me);
    // Effect 110 fires at spell frames 5, 7 and 9.
    TChrMsg m = Msg(17, 12, 10);
    m.Spell = TSpellInfo{0, 109, 0, 0, 110, 0, 0, 0, 0};
    me.ReadyAction(m);
    // Setting the state by hand stands in for the fired message; left at -1, the spell would hold
    // before its fire frame.
    me.SpellState = 111;
    std::vector<int> firedAt;
    for (int i = 0; i < 40 && me.CurAction; ++i) {
        clock_.advance(60);
        size_t before = game_->MagicEffList.size();
        me.Run();
        // The frame is noted only when the list has grown, so firedAt records the launches and not
        // every step.
        if (game_->MagicEffList.size() != before) firedAt.push_back(me.SpellFrame);
    }
    EXPECT_EQ(firedAt, (std::vector<int>{5, 7, 9}));
    EXPECT_GT(g_dwLatestSpellTick, 0);

    // A weapon skill of kind 7 shakes the screen one frame before its end.
    G_Earthquake = false;
    me.CurAction = 0;
    me.ReadyAction(Msg(26, 10, 10, 2));
    ASSERT_EQ(me.HitEffectKind, 7);
    int shakeFrame = -1;
    for (int i = 0; i < 12 && me.CurAction; ++i) {
        clock_.advance(101);
        me.Run();
        // The check for a negative shakeFrame keeps the first frame at which the flag is seen; the
        // flag may stay set on later steps.
        if (G_Earthquake && shakeFrame < 0) shakeFrame = me.CurFrame;
    }
    EXPECT_EQ(shakeFrame, me.EndFrame - 1);
    EXPECT_EQ(OffEartTime, 1);
    // The flag is global, so it is cleared here to keep it from leaking into later tests.
    G_Earthquake = false;

    // The idle loop of a human: the stand image after 100 ms, then a step every 250 ms.
    me.WarMode = 0;
    me.LastMoveTick = clock_.nowMs();
    me.CurFrame = 70;
    clock_.advance(50);
    me.Run();
    EXPECT_EQ(me.CurFrame, 70);
    clock_.advance(60);
    me.Run();
    EXPECT_EQ(me.CurFrame, HA[0].DirStart(2) + me.IdleFrame);
}

TEST_F(RunLoop, TargetedShotLaunchesOnceAndDigShowsItsEffect) {
    THumActor h;
    h.Race = 0;
    h.CellX = h.CellY = 10;
    h.TargetX = 15;
    h.TargetY = 12;
    h.ReadyAction(Msg(65069, 10, 10, 2));
    // FlyShotPending is the guard for a single launch. The frame action runs again on each step
    // while its frame shows, and the launch clears the flag, so the second Run finds nothing left
    // to fire.
    ASSERT_TRUE(h.FlyShotPending);
    for (int i = 0; i < 8 && h.CurAction; ++i) {
        clock_.advance(101);
        h.Run();
        h.Run(); // the frame action runs on every step while a frame shows
    }
    ASSERT_EQ(game_->FlyObjectList.size(), 1u);
    EXPECT_EQ(game_->FlyObjectList[0]->MapX, 15);
    EXPECT_FALSE(h.FlyShotPending);

    EventMan.AddEvent(new TClEvent(1, 10, 10, 3, 2));
    h.DigEffectPending = 1;
    h.CurAction = 0;
    h.ReadyAction(Msg(15, 10, 10, 2));
    // The dig effect is tied to the fifth frame of the action. Calling RunFrameAction(5) twice
    // imitates two steps on that frame, and the list must still hold one effect.
    h.CurFrame = h.StartFrame + 5;
    h.RunFrameAction(5);
    h.RunFrameAction(5);
    ASSERT_EQ(game_->MagicEffList.size(), 1u);
    auto* dig = dynamic_cast<TMapEffect*>(game_->MagicEffList[0].get());
    ASSERT_NE(dig, nullptr);
    EXPECT_EQ(dig->BurstBase, 16);
    EXPECT_EQ(dig->FrameCount, 3);
    EXPECT_EQ(dig->FrameMs, 80);
    EXPECT_EQ(EventMan.GetEvent(10, 10, 3)->Param, 3);
    std::vector<int> s = Sounds();
    EXPECT_NE(std::find(s.begin(), s.end(), 91), s.end());
    EXPECT_NE(std::find(s.begin(), s.end(), 92), s.end());
}

TEST_F(RunLoop, NpcEffectLoopsAndTimedEffects) {
    TNpcActor n;
    n.Race = 50;
    n.Appearance = 52;
    n.ReadyAction(Msg(20, 5, 5));
    ASSERT_TRUE(n.UseEffect);
    EXPECT_EQ(n.EffectStart, 60);
    EXPECT_EQ(n.EffectEnd, 71);
    int loops = 0;
    for (int i = 0; i < 400 && n.UseEffect; ++i) {
        clock_.advance(101);
        n.Run();
        if (n.EffectFrame == 60) ++loops;
    }
    EXPECT_FALSE(n.UseEffect);
    // One round covers frames 60 to 71, so 12 x 101 = 1212 ms, and 23000 / 1212 is 18 in integer
    // division. The outer loop allows 40400 ms, so the effect has to switch itself off well before
    // that.
    EXPECT_GE(loops, 23000 / (12 * 101));

    TNpcActor s;
    s.Race = 50;
    s.Appearance = 81;
    s.ReadyAction(Msg(20110, 5, 5));
    ASSERT_TRUE(s.SpecialAnim);
    bool second = false;
    for (int i = 0; i < 200 && s.SpecialAnim; ++i) {
        clock_.advance(81);
        s.Run();
        // The flag limits the frame check to the first step on which the second layer is seen;
        // CurFrame moves on afterwards.
        if (s.SecondLayerOn && !second) {
            second = true;
            EXPECT_EQ(s.CurFrame, 4297);
        }
    }
    EXPECT_TRUE(second);
    EXPECT_FALSE(s.SpecialAnim);
    // The test sent no such message: the actor queues a turn, code 10, for itself when the special
    // animation ends.
    ASSERT_EQ(s.MsgQueue.size(), 1u);
    EXPECT_EQ(s.MsgQueue.front().MsgCode, 10);
}

} // namespace
