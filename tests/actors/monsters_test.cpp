// The first monster family: frames by race, action and direction, the effect
// layer, the run step's timing, and the projectile, map effect and ground
// event that a family member starts at a frame.
#include <gtest/gtest.h>

#include "ActorsFixture.h"
#include "actors/ActionTables.h"
#include "actors/ActorFactory.h"
#include "actors/ActorOptions.h"
#include "actors/ClEvent.h"
#include "actors/MonsterActors.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "images/ImageLibs.h"
#include "engine/core/Random.h"
#include "images/ImageLibs.h"
#include "scene/MagicEffects.h"
#include "scene/SceneGlobals.h"

namespace {

// Shared by the tests of this family. Make builds an actor from its race number, with appearance 0
// unless a test passes another. The appearance matters where body images are loaded or, as with
// the dead body of appearance 31 below, where it changes how the actor is drawn.
class SkeletonLine : public ActorsFixture {
protected:
    std::unique_ptr<TActor> Make(int race, int appearance = 0) { return MakeRace(race, appearance); }
};

// Calls CalcActorFrame on a hand-set action and direction, so the choice of frames is checked
// without messages or the clock. The expected numbers fit a stride of ten images per direction:
// action 34 runs 260 to 269 facing 0 and 280 to 289 facing 2. Action 32 holds the last image of
// such a run, so facing 1 it is 279 at both ends.
TEST_F(SkeletonLine, FramesByRaceActionAndDirection) {
    struct Case {
        int race, action, dir, start, end;
        bool effect, reverse;
    } cases[] = {
        {14, 11, 3, 110, 115, false, false}, {14, 10, 2, 20, 23, false, false}, {14, 22, 1, 170, 175, false, false},
        {19, 14, 0, 160, 165, true, false},  {14, 34, 2, 280, 289, true, false}, {22, 34, 2, 280, 289, false, false},
        {15, 34, 0, 260, 269, true, false},  {23, 20, 5, 340, 349, false, false}, // no direction for race 23
        {14, 20, 5, 390, 399, false, false}, {14, 33, 5, 340, 349, false, false}, {14, 32, 1, 279, 279, false, false},
        {55, 21, 1, 430, 437, false, true},  {14, 21, 1, 0, 0, false, false},    // 21 only for race 55
    };
    // Each row gets a fresh actor. This matters for race 14 with action 21, which chooses no
    // frames: the expected 0 and 0 are what a new actor holds, and a reused one would show the
    // previous row's numbers.
    for (auto& c : cases) {
        SCOPED_TRACE("race " + std::to_string(c.race) + " action " + std::to_string(c.action));
        auto a = Make(c.race);
        a->CurAction = c.action;
        a->Dir = uint8_t(c.dir);
        a->CalcActorFrame();
        EXPECT_EQ(a->StartFrame, c.start);
        EXPECT_EQ(a->EndFrame, c.end);
        EXPECT_EQ(a->UseEffect != 0, c.effect);
        EXPECT_EQ(a->Reverse != 0, c.reverse);
        // Choosing frames leaves CurFrame at -1, below any real image, so the new action does not
        // carry on from an image of the previous one.
        EXPECT_EQ(a->CurFrame, -1);
    }
    // The dead body of appearances 30 to 34 lies two rows earlier.
    auto body = Make(14, 31);
    // Facing 1, the dead body rests on 279, the same image action 32 holds for that direction.
    // Once Skeleton is also set the answer becomes 340 with no direction added, so Skeleton takes
    // precedence over Dead here.
    body->Dead = 1;
    body->Dir = 1;
    EXPECT_EQ(body->GetDefaultFrame(false), 279);
    EXPECT_EQ(body->DrawRowOffset, 2);
    body->Skeleton = 1;
    EXPECT_EQ(body->GetDefaultFrame(false), 340);
}

// Covers the shortened frame time of an actor that has messages waiting. The blow itself is
// started directly through ReadyAction, so the two messages sent afterwards stay behind it and put
// the actor in a hurry.
TEST_F(SkeletonLine, HurriedFramesTakeTwoThirdsAndTheActionEndsWithoutWaiting) {
    auto a = Make(14);
    a->ReadyAction(Msg(14, 10, 10, 0));
    a->SendMsg(10, 10, 10, 0, 0, 0, 0, "", 0);
    a->SendMsg(10, 10, 10, 0, 0, 0, 0, "", 0);
    a->Run();
    int at = a->CurFrame;
    // The comparison is strict. After exactly 67 ms the frame must still stand, and one more
    // millisecond moves it, which is why the steps in the loop below are 68 ms long.
    clock_.advance(67);
    a->Run();
    EXPECT_EQ(a->CurFrame, at); // 100 x 2/3 = 67: not more than that yet
    clock_.advance(1);
    a->Run();
    EXPECT_EQ(a->CurFrame, at + 1);
    // The blow has six images, so ten steps are more than it needs. The bound only stops the test
    // from hanging if CurAction is never cleared, and the check after the loop then reports it.
    for (int i = 0; i < 10 && a->CurAction; ++i) {
        clock_.advance(68);
        a->Run();
    }
    EXPECT_EQ(a->CurAction, 0);
    EXPECT_FALSE(a->UseEffect);
}

TEST_F(SkeletonLine, EffectLayersFromTheMonsterLibraries) {
    // The image number comes back as the layer's X and the last argument given here as its Y, so
    // one pair of checks tells both which image and which library was used. The image count has to
    // lie above the highest number asked for, here 3590 + 20 + 1 = 3611.
    Library("mon3", 3700, 3); // monster library 2
    Library("mon4", 400, 4);  // monster library 3
    auto a = Make(14);
    a->ReadyAction(Msg(34, 10, 10, 1));
    // Places the body at its fifth image by hand instead of stepping the clock, so that
    // LoadSurface can be checked for one known frame.
    a->CurFrame = a->StartFrame + 4;
    a->LoadSurface();
    auto* skel = dynamic_cast<TSkeletonOma*>(a.get());
    ASSERT_NE(skel, nullptr);
    ASSERT_NE(skel->EffectSurface, nullptr);
    EXPECT_EQ(skel->EffectX, 344);
    EXPECT_EQ(skel->EffectY, 3);

    auto cat = Make(19);
    cat->ReadyAction(Msg(14, 10, 10, 2));
    cat->CurFrame = cat->StartFrame + 1;
    cat->LoadSurface();
    auto* c = dynamic_cast<TSkeletonOma*>(cat.get());
    // The base 3590, ten images for each of the two directions passed, and one step into the blow:
    // 3611.
    EXPECT_EQ(c->EffectX, 3590 + 20 + 1);

    // The white skeleton appears as its effect layer alone, all on one row.
    auto white = Make(23, 30);
    // Sent facing 4, yet the effect image two steps in is 342, that is 340 + 2, so the direction
    // adds nothing. The body surface stays null during this action, which leaves the effect layer
    // as the whole picture.
    white->ReadyAction(Msg(20, 10, 10, 4));
    white->CurFrame = white->StartFrame + 2;
    white->LoadSurface();
    auto* w = dynamic_cast<TSkeletonOma*>(white.get());
    EXPECT_EQ(w->BodySurface, nullptr);
    EXPECT_TRUE(w->UseEffect);
    EXPECT_EQ(w->EffectX, 342);
    EXPECT_EQ(w->EffectY, 4);
}

// Steps attack 22 to its end for several races and notes the frame, counted from StartFrame, at
// which the list of flying objects grows. In the table, -1 for burst or frameMs means that the
// value is not checked for that race.
TEST_F(SkeletonLine, ProjectilesAreThrownOncePerAttack) {
    struct {
        int race, throwFrame, type, flight, burst, frameMs;
        bool ownTarget;
    } cases[] = {
        {15, 2, 3, 447, -1, -1, false}, {22, 2, 3, 2967, -1, -1, false}, {45, 4, 11, 272, -1, 30, false},
        {73, 4, 17, 350, 430, 50, false}, {79, 4, 18, 1989, -1, 50, true},
    };
    // The global target is set apart from the actor's own target of 14, 15, so MapX reveals which
    // one a shot took. Race 79 is the row that must end up with 30, the others with 14.
    g_nTargetX = 30;
    g_nTargetY = 31;
    for (auto& c : cases) {
        SCOPED_TRACE("race " + std::to_string(c.race));
        // Emptied for each race, so that element 0 further down is this race's shot and not one
        // left by the row before.
        game_->FlyObjectList.clear();
        auto a = Make(c.race);
        a->TargetX = 14;
        a->TargetY = 15;
        a->ReadyAction(Msg(22, 10, 10, 2));
        std::vector<int> thrownAt;
        for (int i = 0; i < 12 && a->CurAction; ++i) {
            clock_.advance(101);
            size_t before = game_->FlyObjectList.size();
            a->Run();
            a->Run(); // a second step on the same frame throws nothing more
            if (game_->FlyObjectList.size() != before) thrownAt.push_back(a->CurFrame - a->StartFrame);
        }
        // Comparing the whole list checks the count and the frame together: a second throw would
        // add an entry, and no throw would leave it empty. It is an ASSERT because the next line
        // reads element 0.
        ASSERT_EQ(thrownAt, std::vector<int>{c.throwFrame});
        auto* shot = dynamic_cast<TFlyingAxe*>(game_->FlyObjectList[0].get());
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->Type, c.type);
        EXPECT_EQ(shot->ProjectileBase, c.flight);
        EXPECT_EQ(shot->MapX, c.ownTarget ? 30 : 14);
        if (c.burst >= 0) {
            EXPECT_EQ(shot->BurstBase, c.burst);
        }
        if (c.frameMs >= 0) {
            EXPECT_EQ(shot->FrameMs, c.frameMs);
        }
    }
    // These are globals that outlive the test, so they are put back to -1 to keep 30 and 31 from
    // reaching the tests that follow.
    g_nTargetX = g_nTargetY = -1;
}

// Drives RunFrameAction directly with frame numbers, without the clock, to check what single
// frames of an action set off: a ground event, a map effect at a certain frame, and an effect made
// as soon as the action starts.
TEST_F(SkeletonLine, DigOutHoleAndWarriorElfEffect) {
    auto zombie = Make(41);
    zombie->DigEventId = 777;
    zombie->Dir = 3;
    zombie->CurAction = 20;
    zombie->RunFrameAction(6);
    zombie->RunFrameAction(6); // the duplicate is dropped by the ground events
    ASSERT_EQ(EventMan.Events().size(), 1u);
    EXPECT_EQ(EventMan.Events()[0]->Id, 777);
    EXPECT_EQ(EventMan.Events()[0]->Type, 1);
    EXPECT_EQ(EventMan.Events()[0]->FrameBase, 3);

    auto elf = Make(55);
    elf->CurAction = 14;
    elf->Dir = 2;
    // Frame 4 makes nothing and the first 5 makes the effect. The repeated 5s stand for steps in
    // which the body frame has not moved, and they must not make another one, so the list holds
    // exactly one entry.
    for (int f : {4, 5, 5, 5}) elf->RunFrameAction(f);
    ASSERT_EQ(game_->MagicEffList.size(), 1u);
    EXPECT_EQ(game_->MagicEffList[0]->BurstBase, 841);
    EXPECT_EQ(game_->MagicEffList[0]->FrameMs, 100);
    // Passing through another frame arms the hook again. Without this call the following 5 would
    // count as the same hit still standing on its frame.
    elf->RunFrameAction(0);
    elf->RunFrameAction(5); // the next hit
    EXPECT_EQ(game_->MagicEffList.size(), 2u);

    auto spider = Make(37);
    // The death effect is made by ReadyAction itself, before any step runs. It lands at index 2
    // because the two effects of the elf are still in the list.
    spider->ReadyAction(Msg(34, 10, 10, 0));
    ASSERT_EQ(game_->MagicEffList.size(), 3u);
    auto* e = dynamic_cast<TNormalDrawEffect*>(game_->MagicEffList[2].get());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->BurstBase, 1420);
    EXPECT_EQ(e->FrameCount, 20);
}

} // namespace

namespace {

class GasLine : public ActorsFixture {
protected:
    std::unique_ptr<TActor> Make(int race, int appearance = 0) { return MakeRace(race, appearance); }
    // Returns a view into the actor, which stays owned by the unique_ptr, so it may be used only
    // while that actor lives. It is null when the race built some other class.
    TGasKuDeGi* Gas(const std::unique_ptr<TActor>& a) { return dynamic_cast<TGasKuDeGi*>(a.get()); }
};

// The effect has frames and an end of its own, apart from the body. It lights the actor with 2
// while it runs and with 0 once it is over.
TEST_F(GasLine, AttackEffectOnItsOwnClockAndAimedAtNoTarget) {
    auto cow = Make(20);
    cow->ReadyAction(Msg(14, 10, 10, 3));
    TGasKuDeGi* g = Gas(cow);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->UseEffect);
    EXPECT_EQ(g->EffectDir, 3);
    EXPECT_EQ(g->FlyDir, 6); // no target on the map: 2 x Dir
    EXPECT_EQ(g->EffectStart, g->StartFrame);
    EXPECT_EQ(g->EffectEnd, g->EndFrame + 1); // race 20 keeps it one frame longer
    EXPECT_EQ(g->Light(), 2);
    // Both record the first step at which their part has ended, with -1 meaning not yet. Since the
    // effect ends one frame after the body, its step has to be the later one.
    int bodyEnded = -1, effectEnded = -1;
    for (int i = 1; i <= 12; ++i) {
        clock_.advance(101);
        g->Run();
        if (bodyEnded < 0 && g->CurAction == 0) bodyEnded = i;
        if (effectEnded < 0 && !g->UseEffect) effectEnded = i;
    }
    EXPECT_GT(effectEnded, bodyEnded);
    EXPECT_EQ(g->Light(), 0);

    // Backstep chooses no frames in this family.
    auto b = Make(16);
    // A marker value. It is still 4 afterwards, which shows that the backstep chose no frames,
    // while CurFrame has been reset to -1 all the same.
    b->StartFrame = 4;
    b->ReadyAction(Msg(9, 11, 10, 2));
    EXPECT_EQ(b->CurFrame, -1);
    EXPECT_EQ(b->StartFrame, 4);
}

// The attack effect runs on a clock of its own: a step in which only the
// effect frame moves (here the cow's one frame past the end of its blow)
// shows that frame, not the one the last body frame loaded.
TEST_F(GasLine, TheAttackEffectShowsEachFrameOfItsOwnClock) {
    Library("mon4", 1900, 4); // library 3, the library of appearance 30
    auto cow = Make(20);
    cow->ReadyAction(Msg(14, 10, 10, 3));
    TGasKuDeGi* g = Gas(cow);
    ASSERT_NE(g, nullptr);
    bool aloneSeen = false;
    for (int i = 0; i < 20 && g->UseEffect; ++i) {
        clock_.advance(101);
        // The body frame before the step. If it is unchanged afterwards while the effect still
        // runs, the step moved the effect alone, which is the case this test is about. The check
        // after the loop makes sure that it really came up.
        const int body = g->CurFrame;
        g->Run();
        // In the step that ends the effect there is no image left to check, so the loop leaves
        // before looking at the surface.
        if (!g->UseEffect) break;
        aloneSeen = aloneSeen || g->CurFrame == body;
        ASSERT_NE(g->EffectSurface, nullptr) << "step " << i;
        // Base 1800, three directions of ten images, then the offset within the effect: 1830 for
        // its first frame, 1831 for the next, and so on.
        EXPECT_EQ(g->EffectX, 1800 + 30 + g->EffectFrame - g->EffectStart) << "step " << i;
    }
    EXPECT_TRUE(aloneSeen) << "a step moved the effect alone";
}

TEST_F(GasLine, MagicAttackSoundAndDieEffects) {
    auto s = Make(52);
    s->ReadyAction(Msg(20018, 10, 10, 0));
    EXPECT_TRUE(Gas(s)->UseEffect);
    // Both the sound number and the playing of it are checked before any Run, so starting the
    // action is what plays it.
    EXPECT_EQ(s->SpellStartSound, 11010);
    std::vector<int> played = Sounds();
    EXPECT_NE(std::find(played.begin(), played.end(), 11010), played.end());

    // Pairs a race with whether its death shows an effect of its own. The loop then plays the
    // death to its end for both kinds, and the flag has to be down in either case.
    for (auto [race, dies] : {std::pair{40, true}, {65, true}, {68, true}, {100, true}, {52, false}, {24, false}}) {
        auto a = Make(race);
        a->ReadyAction(Msg(34, 10, 10, 1));
        EXPECT_EQ(Gas(a)->UseDieEffect, dies) << race;
        for (int i = 0; i < 15 && a->CurAction; ++i) {
            clock_.advance(121);
            a->Run();
        }
        EXPECT_FALSE(Gas(a)->UseDieEffect) << race; // lives as long as the die action
    }
}

TEST_F(GasLine, EffectFramesByRace) {
    Library("mon3", 3700, 3);  // library 2
    Library("mon1", 900, 1);   // library 0
    Library("mon20", 1700, 20); // library 19
    // The frame column is written as base, direction part and step. Most rows with a direction
    // part use ten images per direction (race 16 facing 2: 1444 + 20 + 1), but race 24 uses eight,
    // so facing 3 adds 24. The tag column names the library by the number it was registered with.
    struct {
        int race, action, dir, step, tag, frame;
        bool die;
    } cases[] = {
        {16, 14, 2, 1, 3, 1444 + 20 + 1, false},
        {53, 14, 4, 0, 3, 3590 + 40, false},
        {24, 14, 3, 2, 1, 760 + 24 + 2, false},
        {66, 34, 0, 3, 20, 1600 + 3, true},
        {67, 34, 2, 1, 20, 1160 + 20 + 1, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("race " + std::to_string(c.race));
        auto a = Make(c.race);
        a->ReadyAction(Msg(c.action, 10, 10, c.dir));
        TGasKuDeGi* g = Gas(a);
        // The two layers follow different counters. The death effect is taken from the body's
        // CurFrame, the attack effect from its own EffectFrame, so the step has to be put into the
        // one that the row tests.
        if (c.die) a->CurFrame = a->StartFrame + c.step;
        else g->EffectFrame = g->EffectStart + c.step;
        a->LoadSurface();
        TDXTextureSurface* s = c.die ? g->DieEffectSurface : g->EffectSurface;
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(c.die ? g->DieEffectX : g->EffectX, c.frame);
        EXPECT_EQ(c.die ? g->DieEffectY : g->EffectY, c.tag);
    }
    // Race 76 of the same class loads no effect frames.
    auto guard = Make(76);
    guard->ReadyAction(Msg(14, 10, 10, 0));
    guard->LoadSurface();
    EXPECT_EQ(Gas(guard)->EffectSurface, nullptr);
}

} // namespace

namespace {

class Stationary : public ActorsFixture {};

// These monsters ignore the direction for some or all of their actions, and dirAfter tells apart
// two ways of doing so. Races 13, 43 and 80 keep the direction they were sent, while 33, 34 and 90
// are turned to 0. The herb's death still goes by direction: facing 1 it runs from 270 to 279.
TEST_F(Stationary, FramesWithoutDirections) {
    struct Case {
        int race, action, dir, start, end, dirAfter;
    } cases[] = {
        {13, 10, 3, 0, 3, 3},    {13, 14, 2, 180, 185, 2}, {13, 20, 4, 80, 85, 4},  {13, 21, 4, 340, 349, 4},
        {13, 34, 1, 270, 279, 1}, {34, 14, 2, 160, 165, 0}, {80, 20, 5, 80, 85, 5},   {43, 14, 6, 160, 165, 6},
        {43, 32, 6, 269, 269, 6}, {33, 10, 5, 0, 3, 0},     {90, 10, 6, 0, 1, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("race " + std::to_string(c.race) + " action " + std::to_string(c.action));
        auto a = MakeRace(c.race);
        a->ReadyAction(Msg(c.action, 10, 10, c.dir));
        EXPECT_EQ(a->StartFrame, c.start);
        EXPECT_EQ(a->EndFrame, c.end);
        EXPECT_EQ(a->Dir, c.dirAfter);
    }
    // Vanishing removes the herb when the action ends; the idle image has no direction.
    auto herb = MakeRace(13);
    herb->ReadyAction(Msg(21, 10, 10, 0));
    EXPECT_TRUE(herb->DeleteAfterAction);
    herb->Dir = 5;
    // The herb's idle images are 0 to 3, as its row for action 10 shows. An IdleFrame below or
    // above that range falls back to image 0 and one inside it is used as it is. Facing 5 adds
    // nothing in either case.
    herb->IdleFrame = -3;
    EXPECT_EQ(herb->GetDefaultFrame(false), 0);
    herb->IdleFrame = 4;
    EXPECT_EQ(herb->GetDefaultFrame(false), 0);
    herb->IdleFrame = 2;
    EXPECT_EQ(herb->GetDefaultFrame(false), 2);
    auto mine = MakeRace(80);
    // An IdleFrame that is in range for the herb has no effect on the mine, which stands on image
    // 0 regardless.
    mine->IdleFrame = 2;
    EXPECT_EQ(mine->GetDefaultFrame(false), 0);
}

// The effect is not started with the blow. ReadyAction only sets AttackPending, and the effect
// comes on when the body reaches the sixth frame, which is 5 counted from StartFrame.
TEST_F(Stationary, CentipedeEffectStartsAtTheSixthFrame) {
    Library("mon15", 120, 15); // the library of appearance 140
    auto c = MakeRace(33);
    c->ReadyAction(Msg(14, 10, 10, 3));
    auto* king = dynamic_cast<TCentipedeKingMon*>(c.get());
    ASSERT_NE(king, nullptr);
    EXPECT_EQ(king->Dir, 0);
    EXPECT_TRUE(king->AttackPending);
    int startedAt = -1;
    std::vector<int> images;
    for (int i = 0; i < 40; ++i) {
        clock_.advance(63);
        king->Run();
        if (startedAt < 0 && king->UseEffect) startedAt = king->CurFrame - king->StartFrame;
        // A step may leave the effect where it was, so the same image can be noted more than once.
        // That is why only the first and last entries, 100 and 109, are compared.
        if (king->UseEffect && king->EffectSurface) images.push_back(king->EffectX);
    }
    EXPECT_EQ(startedAt, 5);
    ASSERT_FALSE(images.empty());
    EXPECT_EQ(images.front(), 100);
    EXPECT_EQ(images.back(), 109);
    EXPECT_FALSE(king->UseEffect); // ten images, then off
    // Moves leave it frozen.
    king->CurAction = 11;
    // With a move set by hand as the current action, even half a second must not change the frame.
    int frame = king->CurFrame;
    clock_.advance(500);
    king->Run();
    EXPECT_EQ(king->CurFrame, frame);
}

TEST_F(Stationary, DragonBodyAndGuardLooks) {
    Library("dragon", 200, 7);
    auto body = MakeRace(90, 0);
    body->ReadyAction(Msg(14, 10, 10, 5));
    EXPECT_EQ(body->Dir, 0);
    EXPECT_EQ(body->StartFrame, 0);
    EXPECT_EQ(body->EndFrame, 1);
    body->LoadSurface();
    ASSERT_NE(body->BodySurface, nullptr);
    EXPECT_EQ(body->BodyX, 0);

    auto guard = MakeRace(95, 0);
    EXPECT_EQ(guard->Dir, 0);
    // Facing 1 gives the body image 22. The effect runs against the body: at StartFrame it would
    // show 22 + EndFrame, and one frame later, as set here, one image less.
    guard->ReadyAction(Msg(23, 10, 10, 1));
    auto* g = dynamic_cast<TFireDragonGuard*>(guard.get());
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->UseEffect);
    g->CurFrame = g->StartFrame + 1;
    g->LoadSurface();
    EXPECT_EQ(g->BodyX, 22);                                        // look 22 facing 1
    EXPECT_EQ(g->EffectX, 22 + g->EndFrame + g->StartFrame - g->CurFrame); // backwards
    g->ReadyAction(Msg(20018, 10, 10, 4));
    // The expected time is read from the race table and not written as a number, so the check
    // covers the 80 ms that this action adds and keeps working if the record's own time changes.
    EXPECT_EQ(g->FrameTime, GetRaceByPM(95, 0)->Rec[2].FrameTime + 80);
    g->LoadSurface();
    EXPECT_EQ(g->BodyX, 2); // any other direction: look 2
}

} // namespace

namespace {

class Sculptures : public ActorsFixture {};

// Follows one statue through standing still, waking, standing awake and lying dead. Race 47 has
// still images by direction, so facing 2 it stands on 360. Races 48 and 49 use 340 for every
// direction.
TEST_F(Sculptures, StillUntilTheyWake) {
    for (auto [race, wakeStart] : {std::pair{47, 340 + 10 * 2}, {48, 340}, {49, 340}}) {
        SCOPED_TRACE("race " + std::to_string(race));
        auto s = MakeRace(race);
        s->Dir = 2;
        // The state is given twice, in the actor's own StateWord and as the last argument of the
        // message. Both are changed together again below when the statue has woken.
        s->StateWord = 1;
        s->ReadyAction(Msg(10, 10, 10, 2, 1));
        EXPECT_EQ(s->StartFrame, wakeStart);
        EXPECT_EQ(s->EndFrame, wakeStart); // one frame while still
        EXPECT_EQ(s->GetDefaultFrame(false), wakeStart);
        s->ReadyAction(Msg(20, 10, 10, 2, 1));
        // Waking begins on the very image the statue showed while still, so the picture does not
        // jump, and then runs on for ten images.
        EXPECT_EQ(s->StartFrame, wakeStart);
        EXPECT_EQ(s->EndFrame, wakeStart + 9);
        s->StateWord = 0;
        s->ReadyAction(Msg(10, 10, 10, 2, 0));
        EXPECT_EQ(s->StartFrame, 20);
        s->Dead = 1;
        s->Skeleton = 1;
        // The death run starts at 260, facing 2 adds 20, and its tenth image is 289. Skeleton is
        // set as well and must not change the answer.
        EXPECT_EQ(s->GetDefaultFrame(false), 289); // the last dying frame, never a skeleton
    }
}

// The effect counts its frames from 0, so an EffectEnd of 8 makes nine of them. The loop remembers
// the last effect frame seen while the effect was still on, because the flag is cleared in the
// same step that ends the hit.
TEST_F(Sculptures, TheKingsHitEffectHasNineFramesAndEndsWithTheHit) {
    auto k = MakeRace(49);
    k->ReadyAction(Msg(14, 10, 10, 3));
    auto* king = dynamic_cast<TSculptureMon*>(k.get());
    ASSERT_NE(king, nullptr);
    EXPECT_TRUE(king->UseEffect);
    EXPECT_EQ(king->EffectDir, 3);
    EXPECT_EQ(king->EffectEnd, 8);
    int lastEffectFrame = 0;
    for (int i = 0; i < 12 && king->CurAction; ++i) {
        clock_.advance(101);
        king->Run();
        if (king->UseEffect) lastEffectFrame = king->EffectFrame;
    }
    EXPECT_EQ(king->CurAction, 0);
    EXPECT_FALSE(king->UseEffect); // cut when the hit ends
    EXPECT_LE(lastEffectFrame, 8);
    auto plain = MakeRace(47);
    plain->ReadyAction(Msg(14, 10, 10, 3));
    EXPECT_FALSE(dynamic_cast<TSculptureMon*>(plain.get())->UseEffect);
}

} // namespace

namespace {

class ArcherLine : public ActorsFixture {};

TEST_F(ArcherLine, GuardsDieWithTheirEffectsAndSoundTheirAttack) {
    for (auto [race, dies] : {std::pair{70, true}, {71, true}, {78, true}, {72, false}, {101, true}}) {
        auto g = MakeRace(race);
        g->ReadyAction(Msg(34, 10, 10, 1));
        EXPECT_EQ(dynamic_cast<TSkeletonArcherMon*>(g.get())->UseDieEffect, dies) << race;
    }
    auto g = MakeRace(71);
    g->ReadyAction(Msg(23, 10, 10, 2));
    EXPECT_TRUE(g->UseEffect); // race 71 starts its effect with attack 23
    // Throws away what was played when the attack started, so that the loop collects only the
    // sounds of the steps. This relies on Sounds handing out each played sound once.
    Sounds();
    std::vector<int> at;
    for (int i = 0; i < 12 && g->CurAction; ++i) {
        clock_.advance(101);
        g->Run();
        for (int s : Sounds())
            if (s == 10012) at.push_back(g->CurFrame - g->StartFrame);
    }
    // A list with the single entry 4 means that sound 10012 was played once, on the fifth frame,
    // and was not repeated on later ones.
    EXPECT_EQ(at, std::vector<int>{4});
    EXPECT_FALSE(g->UseEffect);
    auto plain = MakeRace(70);
    plain->ReadyAction(Msg(23, 10, 10, 2));
    EXPECT_FALSE(plain->UseEffect);
}

// The effect outlasts the blow that started it. A second blow must not set it back to its first
// frame, whereas the death does replace it, which shows in the distance from start to end changing
// from 25 to 19.
TEST_F(ArcherLine, StoneMonsterKeepsARunningEffect) {
    auto s = MakeRace(75);
    s->Dir = 4;
    s->ReadyAction(Msg(14, 10, 10, 4));
    auto* stone = dynamic_cast<TStoneMonster*>(s.get());
    EXPECT_EQ(stone->Dir, 0);
    EXPECT_TRUE(stone->UseEffect);
    EXPECT_EQ(stone->EffectEnd - stone->EffectStart, 25);
    EXPECT_EQ(stone->EffectFrameTime, 150);
    // Moves the effect three frames on by hand, then clears the action so that the next blow
    // arrives as it would after a finished one. If the blow restarted the effect, the offset would
    // be back at 0.
    stone->EffectFrame += 3;
    stone->CurAction = 0;
    stone->ReadyAction(Msg(14, 10, 10, 4));
    EXPECT_EQ(stone->EffectFrame, stone->EffectStart + 3); // kept
    stone->ReadyAction(Msg(34, 10, 10, 0));
    EXPECT_TRUE(stone->UseDieEffect);
    EXPECT_EQ(stone->EffectEnd - stone->EffectStart, 19);
}

// The dragon turns to 0 whatever it is sent and keeps the direction of its breath in FireRow
// instead. Sent 6 the row becomes 2, and the turn toward 1 that follows leaves it there.
TEST_F(ArcherLine, FireDragonBreathesOnEveryStepOfItsAttack) {
    auto d = MakeRace(83);
    d->Dir = 6;
    d->ReadyAction(Msg(14, 10, 10, 6));
    auto* dragon = dynamic_cast<TFireDragon*>(d.get());
    EXPECT_EQ(dragon->FireRow, 2);
    EXPECT_EQ(dragon->Dir, 0);
    dragon->ReadyAction(Msg(10, 10, 10, 1));
    EXPECT_EQ(dragon->FireRow, 2); // toward 0 to 2 it keeps its last row
    g_AutoPut1 = false;
    // The number of breaths for a step is drawn at random, between one and two. The fixed seed
    // makes each run of the test repeat the same draw, and the checks below still accept the whole
    // range.
    engine::seedRandom(11);
    dragon->ReadyAction(Msg(14, 10, 10, 0));
    Sounds();
    int steps = 0, breaths = 0;
    for (int i = 0; i < 30 && dragon->CurAction; ++i) {
        clock_.advance(151);
        int before = dragon->CurFrame;
        dragon->Run();
        // Counts the steps that moved the body beyond its first image. The attack has images 0 to
        // 19, which gives 19 such steps.
        if (dragon->CurFrame != before && dragon->CurFrame > dragon->StartFrame) ++steps;
        for (int s : Sounds()) breaths += s == 8206;
    }
    EXPECT_EQ(dragon->DrawRowOffset, -2);
    EXPECT_EQ(steps, 19);
    EXPECT_GE(breaths, steps);
    EXPECT_LE(breaths, 2 * steps);
    EXPECT_FALSE(game_->MagicEffList.empty());
    for (auto& e : game_->MagicEffList) EXPECT_EQ(e->MagicId, 111); // bolts never block each other

    // With other casters' magic hidden the breath makes nothing.
    g_AutoPut1 = true;
    // The first attack left its bolts in the list, so it has to be emptied before the check that
    // the second attack adds none.
    game_->MagicEffList.clear();
    dragon->ReadyAction(Msg(14, 10, 10, 0));
    for (int i = 0; i < 30 && dragon->CurAction; ++i) {
        clock_.advance(151);
        dragon->Run();
    }
    EXPECT_TRUE(game_->MagicEffList.empty());
}

// The images of this action start at 0, so CurFrame can be compared as it stands: 4 is the fifth
// image. The earlier call to Sounds drops whatever the start of the action played.
TEST_F(ArcherLine, DragonStatuePlaysItsSoundAtTheFifthFrameOnly) {
    auto d = MakeRace(84);
    d->ReadyAction(Msg(23, 10, 10, 3));
    EXPECT_EQ(d->Dir, 0);
    EXPECT_EQ(d->EndFrame, 9);
    Sounds();
    std::vector<int> at;
    for (int i = 0; i < 15 && d->CurAction; ++i) {
        clock_.advance(101);
        d->Run();
        for (int s : Sounds())
            if (s == 8222) at.push_back(d->CurFrame);
    }
    EXPECT_EQ(at, std::vector<int>{4});
    EXPECT_FALSE(d->UseEffect);
}

} // namespace

namespace {

class GasVariants : public ActorsFixture {};

// The same action can show an effect for one race and none for another, so the table pairs the
// two. For example action 14 shows none for race 60 while 23 does, and action 34 shows one for
// race 156 but not for 151.
TEST_F(GasVariants, WhichAttacksShowTheEffect) {
    struct {
        int race, action;
        bool effect;
    } cases[] = {
        {36, 14, false}, {105, 14, false}, {131, 14, false}, {151, 14, false}, {153, 14, false},
        {60, 14, false}, {60, 23, true},   {61, 14, true},   {62, 14, true},   {105, 23, true},
        {151, 23, true}, {153, 22, true},  {63, 11, true},   {63, 31, true},   {156, 34, true},
        {151, 34, false},
    };
    for (auto& c : cases) {
        auto a = MakeRace(c.race);
        a->ReadyAction(Msg(c.action, 10, 10, 2));
        EXPECT_EQ(a->UseEffect != 0, c.effect) << c.race << "/" << c.action;
    }
    // The ten-frame effects run frames 0 to 10.
    auto crystal = MakeRace(105);
    crystal->ReadyAction(Msg(23, 10, 10, 2));
    EXPECT_EQ(crystal->EffectStart, 0);
    EXPECT_EQ(crystal->EffectEnd, 10);
    EXPECT_EQ(crystal->EffectFrameTime, 50);
    // The skeleton king's attack 23 takes its frames 80 further on.
    auto king = MakeRace(63);
    king->ReadyAction(Msg(23, 10, 10, 1));
    // The direction's run begins at 160 + 10 for facing 1, and this attack adds a further 80,
    // giving 250.
    EXPECT_EQ(king->StartFrame, 160 + 10 + 80);
}

TEST_F(GasVariants, EffectFramesByRaceAndAction) {
    Library("mon20", 3500, 20); // library 19
    Library("mon27", 1800, 27); // library 26
    Library("mon26", 10, 26);   // library 25 must exist for the ice monsters
    // The direction part differs between the actions of race 63: facing 3 adds 30 for action 14,
    // facing 2 adds 8 for action 34 and facing 5 adds 10 for action 31, that is 10, 4 and 2 images
    // per direction. The row for race 155 adds none although it faces 4.
    struct {
        int race, action, dir, step, frame;
    } cases[] = {
        {63, 14, 3, 2, 3140 + 30 + 2}, {63, 34, 2, 1, 3400 + 8 + 1}, {63, 31, 5, 0, 3380 + 10},
        {155, 23, 4, 3, 1182 + 3},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("race " + std::to_string(c.race) + " action " + std::to_string(c.action));
        auto a = MakeRace(c.race);
        a->Dir = uint8_t(c.dir); // a blow does not turn the actor
        a->ReadyAction(Msg(c.action, 10, 10, c.dir));
        a->EffectFrame = a->EffectStart + c.step;
        a->LoadSurface();
        auto* g = dynamic_cast<TGasKuDeGi*>(a.get());
        ASSERT_NE(g->EffectSurface, nullptr);
        EXPECT_EQ(g->EffectX, c.frame);
    }
    // Race 156 plays its frames backwards against the body.
    auto ice = MakeRace(156);
    ice->ReadyAction(Msg(23, 10, 10, 1));
    auto* g = dynamic_cast<TGasKuDeGi*>(ice.get());
    ice->CurFrame = ice->StartFrame + 1;
    ice->LoadSurface();
    int first = g->EffectX;
    // The body goes two frames forward, from 1 to 3, and the effect image has to fall by two.
    ice->CurFrame = ice->StartFrame + 3;
    ice->LoadSurface();
    EXPECT_EQ(g->EffectX, first - 2);
    // A dead ice monster loads no effect.
    ice->Dead = 1;
    ice->LoadSurface();
    EXPECT_EQ(g->EffectSurface, nullptr);
}

TEST_F(GasVariants, TheWalkEffectFollowsItsOwnClock) {
    Library("mon20", 3200, 20); // library 19
    auto king = MakeRace(63);
    king->ReadyAction(Msg(11, 10, 10, 2));
    auto* k = dynamic_cast<TGasKuDeGi*>(king.get());
    ASSERT_TRUE(k->UseEffect);
    // No movement tick comes between: the body frame stands, the effect moves on.
    std::vector<int> shown;
    for (int i = 0; i < 3; ++i) {
        // One millisecond past the effect's own frame time, so each step moves the effect by one
        // image, and the three images seen must follow one another.
        clock_.advance(k->EffectFrameTime + 1);
        king->Run();
        ASSERT_NE(k->EffectSurface, nullptr);
        shown.push_back(k->EffectX);
    }
    EXPECT_EQ(shown, (std::vector<int>{3081, 3082, 3083}));
}

// Plays attack 22 to its end and checks that exactly one projectile came out of it, with the type
// of its race and 40 ms for a frame. No effect may be left on when the attack is over.
TEST_F(GasVariants, ProjectilesAtTheFifthFrameOfAttack22) {
    for (auto [race, type] : {std::pair{63, 14}, {153, 23}}) {
        game_->FlyObjectList.clear();
        auto a = MakeRace(race);
        a->TargetX = 20;
        a->TargetY = 11;
        a->ReadyAction(Msg(22, 10, 10, 2));
        for (int i = 0; i < 12 && a->CurAction; ++i) {
            clock_.advance(101);
            a->Run();
        }
        ASSERT_EQ(game_->FlyObjectList.size(), 1u) << race;
        EXPECT_EQ(game_->FlyObjectList[0]->Type, type);
        EXPECT_EQ(game_->FlyObjectList[0]->FrameMs, 40);
        EXPECT_FALSE(a->UseEffect);
    }
}

} // namespace

namespace {

class Casters : public ActorsFixture {};

// The attack makes two things on the map, an effect attached to an object and a cast with magic
// number 111, and plays one sound for each. All of them must appear once, although the loop steps
// and reloads the actor many times.
TEST_F(Casters, SpiderAttachesOnceAndCastsAtTheSecondFrame) {
    Library("mon10", 400, 10); // the spider's body (appearance 90)
    g_AutoPut1 = false;
    auto s = MakeRace(92, 90);
    s->ReadyAction(Msg(23, 10, 10, 2));
    EXPECT_TRUE(s->UseEffect);
    EXPECT_EQ(s->EffectEnd, 2);
    Sounds();
    std::vector<int> sounds;
    for (int i = 0; i < 12 && s->CurAction; ++i) {
        clock_.advance(101);
        s->Run();
        s->LoadSurface(); // a reload (frames arriving) attaches nothing more
        for (int id : Sounds()) sounds.push_back(id);
    }
    int attached = 0, casts = 0;
    for (auto& e : game_->MagicEffList) {
        // The attached effect is recognised by its class and is tested first, so it can never be
        // counted as a cast as well, whatever its magic number.
        if (dynamic_cast<TObjectEffects*>(e.get())) ++attached;
        else if (e->MagicId == 111) ++casts;
    }
    EXPECT_EQ(attached, 1);
    EXPECT_EQ(casts, 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 10330), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 10332), 1);
}

// For race 94 the appearance decides whether attack 23 makes anything: 253 makes two effects and
// 250 none. The second half shows that the zuma throws its ball once per attack.
TEST_F(Casters, SnowMonsterByAppearanceAndZuma) {
    g_AutoPut1 = false;
    auto snow = MakeRace(94, 253);
    snow->ReadyAction(Msg(23, 10, 10, 2));
    Sounds();
    std::vector<int> sounds;
    for (int i = 0; i < 12 && snow->CurAction; ++i) {
        clock_.advance(101);
        snow->Run();
        for (int id : Sounds()) sounds.push_back(id);
    }
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 10450), 1); // attached even without a body frame
    ASSERT_EQ(game_->MagicEffList.size(), 2u);                       // the attached effect and the silent cast
    auto other = MakeRace(94, 250);
    // Removes the two effects of the first monster, so that an empty list afterwards speaks for
    // appearance 250 alone.
    game_->MagicEffList.clear();
    other->ReadyAction(Msg(23, 10, 10, 2));
    for (int i = 0; i < 12 && other->CurAction; ++i) {
        clock_.advance(101);
        other->Run();
    }
    EXPECT_TRUE(game_->MagicEffList.empty());

    // The zuma: one frame of record 9 while still; the ball once per attack.
    auto z = MakeRace(91);
    z->StateWord = 1;
    z->ReadyAction(Msg(10, 10, 10, 3, 1));
    EXPECT_EQ(z->StartFrame, z->EndFrame);
    EXPECT_EQ(z->StartFrame, 340 + 30);
    EXPECT_EQ(z->GetDefaultFrame(false), 370);
    z->StateWord = 0;
    z->ReadyAction(Msg(23, 10, 10, 3));
    auto* zuma = dynamic_cast<TRedThunderZuma*>(z.get());
    EXPECT_TRUE(zuma->BallPending);
    int balls = 0;
    for (int i = 0; i < 12 && z->CurAction; ++i) {
        clock_.advance(101);
        size_t before = game_->MagicEffList.size();
        z->Run();
        // A second step at the same time finds the body on the same frame. BallPending is raised
        // when the attack starts and is down again after the throw, so this step must not throw
        // another ball.
        z->Run();
        balls += int(game_->MagicEffList.size() - before);
    }
    EXPECT_EQ(balls, 1);
    EXPECT_FALSE(zuma->BallPending);
}

} // namespace

namespace {

class Foxes : public ActorsFixture {
protected:
    // Runs the attack to its end; the frames (relative) at which projectiles were thrown.
    std::vector<int> ThrowFrames(TActor& a, int action) {
        // Cleared at the start and not at the end, so a caller can still look at the projectiles
        // of the attack just played, as the white fox check below does.
        game_->FlyObjectList.clear();
        a.ReadyAction(Msg(action, 10, 10, 2));
        std::vector<int> at;
        for (int i = 0; i < 20 && a.CurAction; ++i) {
            clock_.advance(160);
            size_t before = game_->FlyObjectList.size();
            a.Run();
            a.Run();
            // Adds one entry for each new projectile, so two thrown on one frame would give that
            // frame twice. The second Run above is there to show that standing on a frame throws
            // nothing more.
            for (size_t k = before; k < game_->FlyObjectList.size(); ++k) at.push_back(a.CurFrame - a.StartFrame);
        }
        return at;
    }
};

TEST_F(Foxes, ProjectilesAtTheirFrames) {
    Library("mon33", 10, 33); // library 32
    Library("mon32", 10, 32); // library 31
    Library("mon25", 10, 25); // library 24
    Library("mon29", 10, 29); // library 28
    Library("mon27", 10, 27); // library 26
    // The lists hold frames counted from StartFrame. Race 112 throws twice within one attack 22,
    // on the third and the fifth frame, and race 109 is in the table to show an attack 23 that
    // throws nothing.
    struct {
        int race, action;
        std::vector<int> frames;
    } cases[] = {
        {111, 23, {4}}, {111, 22, {4}}, {112, 22, {2, 4}}, {112, 23, {4}}, {146, 23, {2, 5}}, {187, 14, {5}},
        {189, 94, {5}}, {190, 22, {7}}, {159, 22, {4}},    {186, 23, {5}}, {186, 22, {3}},    {181, 23, {1}},
        {109, 23, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("race " + std::to_string(c.race) + " action " + std::to_string(c.action));
        auto a = MakeRace(c.race);
        EXPECT_EQ(ThrowFrames(*a, c.action), c.frames);
    }
    // The white fox's first shot flies on frames by direction.
    auto w = MakeRace(112);
    ThrowFrames(*w, 22);
    ASSERT_EQ(game_->FlyObjectList.size(), 2u);
    // The attack was sent facing 2, so the flight images start 20 after 1160. The second shot is
    // told apart by its burst at 1320.
    EXPECT_EQ(dynamic_cast<TFlyingAxe*>(game_->FlyObjectList[0].get())->ProjectileBase, 1160 + 20);
    EXPECT_EQ(game_->FlyObjectList[1]->BurstBase, 1320);
}

TEST_F(Foxes, EffectsAndFixedImages) {
    // A black fox of race 109 hitting runs no effect; its 23 does.
    auto black = MakeRace(109);
    black->ReadyAction(Msg(14, 10, 10, 0));
    EXPECT_FALSE(black->UseEffect);
    black->ReadyAction(Msg(23, 10, 10, 0));
    EXPECT_TRUE(black->UseEffect);
    auto black179 = MakeRace(179);
    black179->ReadyAction(Msg(14, 10, 10, 0));
    EXPECT_TRUE(black179->UseEffect);
    // The fourth black fox always faces 0.
    auto b4 = MakeRace(176);
    b4->ReadyAction(Msg(10, 10, 10, 5));
    EXPECT_EQ(b4->Dir, 0);
    // The eleventh archer: fixed images, struck shows image 10 for one frame time.
    Library("mon27", 10, 27);
    auto archer = MakeRace(181);
    archer->ReadyAction(Msg(31, 10, 10, 3));
    EXPECT_EQ(archer->Dir, 0);
    EXPECT_EQ(archer->StartFrame, 10);
    // The end lies below the start on purpose of this check: with image 10 already beyond 1 there
    // is no next image to go to, so the action is over as soon as that one image has had its time.
    EXPECT_EQ(archer->EndFrame, 1);
    archer->StruckFrameTime = 80;
    for (int i = 0; i < 3 && archer->CurAction; ++i) {
        clock_.advance(201);
        archer->Run();
    }
    EXPECT_EQ(archer->CurAction, 0);
    // The tenth archer of race 171 asks for magic 111 on every frame its
    // attack advances: twice during 23 (effects 201 and 200), once during 22. Magic
    // 111 is never refused as a duplicate, so each ask makes an effect. The
    // other races of the class cast nothing.
    Library("mon26", 10, 26);
    g_AutoPut1 = false;
    struct {
        int race, action;
        size_t perFrame; // the effects cast at each advanced frame
    } casters[] = {{171, 23, 2}, {171, 22, 1}, {170, 23, 0}};
    for (const auto& c : casters) {
        SCOPED_TRACE("race " + std::to_string(c.race) + " action " + std::to_string(c.action));
        game_->MagicEffList.clear();
        auto caster = MakeRace(c.race);
        caster->ReadyAction(Msg(c.action, 10, 10, 0));
        size_t want = 0, cast = 0;
        int steps = 0;
        for (int i = 0; i < 20 && caster->CurAction; ++i) {
            clock_.advance(161);
            const int before = caster->CurFrame;
            const size_t made = game_->MagicEffList.size();
            caster->Run();
            // A cast is expected only where the frame changed and the action goes on. The step
            // that ends the attack is left out of the sum.
            if (caster->CurFrame != before && caster->CurAction) {
                ++steps;
                want += c.perFrame;
            }
            for (size_t k = made; k < game_->MagicEffList.size(); ++k, ++cast)
                EXPECT_EQ(game_->MagicEffList[k]->MagicId, 111);
        }
        // Makes sure that the attack really ran. For race 170 both sums are 0, and they would
        // agree just as well if the actor had never moved.
        EXPECT_GE(steps, 3);
        EXPECT_EQ(cast, want);
    }
    game_->MagicEffList.clear();
}

// The body is put on its fourth frame and the effect on its second, so the image tells which
// counter was used. Race 184 facing 1 must give 3090 + 10 + 1 = 3101; following the body it would
// be 3103. The death effects of races 66 and 67 above go by the body instead.
TEST_F(Foxes, DeathEffectsStepByTheEffectFrame) {
    Library("mon33", 400, 33);  // library 32
    Library("mon32", 3200, 32); // library 31
    struct {
        int race, library, first;
        bool byDir;
    } cases[] = {{109, 32, 340, false}, {184, 31, 3090, true}, {111, 32, 340, false}, {112, 32, 340, false}};
    for (auto& c : cases) {
        SCOPED_TRACE("race " + std::to_string(c.race));
        auto a = MakeRace(c.race);
        a->ReadyAction(Msg(34, 10, 10, 1));
        // The body is further on than the effect.
        a->CurFrame = a->StartFrame + 3;
        a->EffectFrame = a->EffectStart + 1;
        a->LoadSurface();
        auto* fox = dynamic_cast<TGasKuDeGi*>(a.get());
        ASSERT_NE(fox->EffectSurface, nullptr);
        EXPECT_EQ(fox->EffectX, c.first + (c.byDir ? 10 : 0) + 1);
        EXPECT_EQ(fox->EffectY, c.library + 1);
    }
}

// The first column holds the effect's image for direction 0 at its start, and the check adds ten
// images per direction and the two steps set by hand. Race 187 with action 14 facing 3 gives 5090
// + 30 + 2 = 5122. A -1 stands for an action during which no effect image may be loaded.
TEST_F(Foxes, AttackEffectsOfTheLaterFoxesAndTheZumaByActionAndDirection) {
    Library("mon32", 7700, 32); // library 31, the library of appearance 310
    struct {
        int race, action, dir;
        int first; // -1: no effect image
    } cases[] = {
        {187, 14, 3, 5090}, {187, 23, 6, 5090}, {187, 22, 3, -1},
        {190, 23, 2, 7530}, {190, 22, 2, 7430}, {190, 14, 5, 7340}, {190, 20, 2, -1},
        {177, 14, 5, 430},  {177, 20, 1, 80},   {177, 34, 4, 510},  {177, 23, 5, -1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("race " + std::to_string(c.race) + " action " + std::to_string(c.action));
        auto a = MakeRace(c.race);
        a->ReadyAction(Msg(c.action, 10, 10, c.dir));
        a->EffectFrame = a->EffectStart + 2;
        a->LoadSurface();
        auto* g = dynamic_cast<TGasKuDeGi*>(a.get());
        ASSERT_NE(g, nullptr);
        if (c.first < 0) {
            EXPECT_EQ(g->EffectSurface, nullptr);
            continue;
        }
        ASSERT_NE(g->EffectSurface, nullptr);
        EXPECT_EQ(g->EffectX, c.first + 10 * c.dir + 2);
        EXPECT_EQ(g->EffectY, 32);
    }
}

TEST_F(Foxes, FourthBlackFoxGoesNoFurtherThanItsFramesWithoutLibrary24) {
    // The library table is global, so the pointer is kept and put back further down. Without that
    // the second half, which needs the library, could not run.
    TKXBaseImages* lib24 = g_WMonImagesArr[24];
    g_WMonImagesArr[24] = nullptr; // not created
    auto a = MakeRace(176);
    a->ReadyAction(Msg(34, 10, 10, 0));
    const int frameMs = a->FrameTime;
    ASSERT_GT(frameMs, 0);
    // Marker values. Both are still 5 after the step, which shows that the step stopped after
    // moving the frame and touched neither of them.
    a->IdleTick = a->ImageLoadTime = 5;
    clock_.advance(frameMs + 1);
    a->Run();
    EXPECT_EQ(a->CurFrame, a->StartFrame + 1); // the frame moved on
    EXPECT_EQ(a->IdleTick, 5);                  // but the idle loop was not restarted
    EXPECT_EQ(a->ImageLoadTime, 5);             // nor the images fetched
    EXPECT_TRUE(game_->MagicEffList.empty());

    // With the library the step goes on, and the death leaves its mark at its third frame.
    g_WMonImagesArr[24] = lib24;
    auto b = MakeRace(176);
    b->ReadyAction(Msg(34, 10, 10, 0));
    std::vector<int> marks;
    for (int i = 0; i < 30 && b->CurAction; ++i) {
        clock_.advance(frameMs + 1);
        size_t before = game_->MagicEffList.size();
        b->Run();
        EXPECT_EQ(b->IdleTick, engine::nowMs());
        // Notes the body frame for each effect that appears. The death must leave a single mark on
        // frame 2, the third one, and not one for every step.
        for (size_t k = before; k < game_->MagicEffList.size(); ++k) marks.push_back(b->CurFrame - b->StartFrame);
    }
    EXPECT_EQ(marks, std::vector<int>{2});
    ASSERT_EQ(game_->MagicEffList.size(), 1u);
    auto* mark = dynamic_cast<TNormalDrawEffect*>(game_->MagicEffList[0].get());
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->BurstBase, 1040);
    EXPECT_EQ(mark->FrameCount, 18);
    EXPECT_EQ(mark->FrameMs, 120);
    EXPECT_EQ(mark->Images, g_WMonImagesArr[24]);
}

} // namespace

namespace {

class Elements : public ActorsFixture {};

// Covers three things: an idle loop that moves while no action runs, the overlay drawn along with
// it, and the shower that attack 22 sets off on each frame.
TEST_F(Elements, IdleLoopOverlayAndShower) {
    Library("mon11", 3000, 11); // appearances 100-109
    auto e = MakeRace(108, 100);
    auto* el = dynamic_cast<TElement*>(e.get());
    ASSERT_NE(el, nullptr);
    el->LoadSurface();
    EXPECT_EQ(el->BodySurface, nullptr); // nothing before the idle loop ran
    std::vector<int> loop;
    for (int i = 0; i < 12; ++i) {
        clock_.advance(101);
        el->Run();
        loop.push_back(el->BodyX);
    }
    // The first step already moves on to the second image, so the list begins at 2791. Nine steps
    // reach 2799 and the tenth is back at 2790.
    EXPECT_EQ(loop.front(), 2791);
    EXPECT_EQ(loop[9], 2790); // ten images, then round again
    // The overlay runs in step with the body, 50 images further on, so its offset from 2840 equals
    // the body's offset from 2790.
    EXPECT_EQ(el->OverlayX, 2840 + (loop.back() - 2790));
    el->Dead = 1;
    // The dead element loses its overlay at frame 49 and still has it at 48, so these two frames
    // mark the boundary.
    el->CurFrame = 49;
    el->LoadSurface();
    EXPECT_EQ(el->OverlaySurface, nullptr);
    el->CurFrame = 48;
    el->LoadSurface();
    EXPECT_NE(el->OverlaySurface, nullptr);

    // One fire shower per frame of the second element's attack 22.
    g_AutoPut1 = false;
    engine::seedRandom(5);
    auto e2 = MakeRace(115, 100);
    e2->ReadyAction(Msg(10, 10, 10, 3)); // attack 22 keeps the frames it finds
    e2->CurAction = 0;
    e2->ReadyAction(Msg(22, 10, 10, 3));
    EXPECT_EQ(e2->Dir, 0);
    Sounds();
    int frames = 0, showers = 0;
    for (int i = 0; i < 12 && e2->CurAction; ++i) {
        clock_.advance(101);
        int before = e2->CurFrame;
        e2->Run();
        if (e2->CurFrame != before && e2->CurFrame > e2->StartFrame) ++frames;
        // A shower is counted by its sound. The number of sounds has to equal the number of frames
        // passed, and the check that there were any frames keeps 0 from matching 0.
        for (int s : Sounds()) showers += s == 2579;
    }
    EXPECT_GT(frames, 0);
    EXPECT_EQ(showers, frames);
}

TEST_F(Elements, ProjectilesOfElementNineAndTheRock) {
    // The flight images go by direction: facing 2 adds 20 to the base of either race. The rock
    // below is sent 5 but turns to 0, and its shot is known by its burst at 2670.
    for (auto [race, flight] : {std::pair{142, 1590 + 20}, {143, 1670 + 20}}) {
        game_->FlyObjectList.clear();
        auto e = MakeRace(race);
        e->ReadyAction(Msg(23, 10, 10, 2));
        for (int i = 0; i < 20 && e->CurAction; ++i) {
            clock_.advance(101);
            e->Run();
        }
        ASSERT_EQ(game_->FlyObjectList.size(), 1u) << race;
        EXPECT_EQ(dynamic_cast<TFlyingAxe*>(game_->FlyObjectList[0].get())->ProjectileBase, flight);
    }
    game_->FlyObjectList.clear();
    auto rock = MakeRace(116);
    rock->ReadyAction(Msg(23, 10, 10, 5));
    EXPECT_EQ(rock->Dir, 0);
    for (int i = 0; i < 20 && rock->CurAction; ++i) {
        clock_.advance(101);
        rock->Run();
    }
    ASSERT_EQ(game_->FlyObjectList.size(), 1u);
    EXPECT_EQ(game_->FlyObjectList[0]->BurstBase, 2670);
}

} // namespace

namespace {

class ElementTwelve : public ActorsFixture {};

// The actor is made directly on the stack and not through MakeRace, so its race and cell have to
// be set by hand before the action is sent. The attack must then show its effect and throw one
// projectile like the classes that races do build.
TEST_F(ElementTwelve, ACompleteClassThatNoRaceBuilds) {
    TElement12 e;
    e.Race = 109; // a race with a table and no frame hooks; none builds this class
    e.CellX = e.CellY = 10;
    e.ReadyAction(Msg(23, 10, 10, 2));
    EXPECT_TRUE(e.UseEffect);
    EXPECT_EQ(e.EffectEnd, 8);
    for (int i = 0; i < 12 && e.CurAction; ++i) {
        clock_.advance(101);
        e.Run();
    }
    ASSERT_EQ(game_->FlyObjectList.size(), 1u);
    EXPECT_EQ(game_->FlyObjectList[0]->BurstBase, 2580);
    EXPECT_EQ(game_->FlyObjectList[0]->FrameMs, 60);
}

} // namespace
