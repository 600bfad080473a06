// The own character's action pipeline: the checks every step makes in
// order, local prediction, the request sent under the action lock, the
// server's "+GOOD" and "+FAIL", the 10,000 ms release and the 1,000 ms
// block after a refusal; the spell request and notices.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "messages/TClientMagic.h"
#include "scene/AutoWalk.h"
#include "scene/PlayerAction.h"
#include "scene/SceneGlobals.h"
#include "tests/scene/PlayerFixture.h"

namespace {

using testsupport::CapturedFrame;

// Packs a cell the way a request's Object field carries it, x in the low 16 bits and y above them:
// (101, 100) gives 100 * 65536 + 101 = 6553701. The mask keeps a negative x out of y's half.
int ObjectOf(int x, int y) { return (x & 0xFFFF) | (y << 16); }

class ActionPipeline : public PlayerFixture {
protected:
    // Asks for a walk (0) or run (1) toward the cell.
    void Want(int x, int y, int action = 0) {
        // An x of -1 means there is no target. An attempt usually resets it to that even when
        // refused, so a test has to call Want again before each new try.
        g_nTargetX = x;
        g_nTargetY = y;
        g_ChrAction = action;
    }
};

// The step takes two passes: the first turns the target into a message queued on the actor, the
// second lets the actor start it and sends the request. The lock then holds until the server
// answers.
TEST_F(ActionPipeline, AWalkIsPredictedSentAndConfirmed) {
    Want(101, 100);
    Step();
    EXPECT_EQ(QueuedCodes(), std::vector<int>{3011});
    EXPECT_EQ(g_nTargetX, -1) << "the target is consumed";
    EXPECT_EQ(g_dwLastMoveTick, clock_.nowMs());
    EXPECT_TRUE(RequestsSoFar().empty()) << "nothing is sent before the actor starts the step";

    Step();
    EXPECT_EQ(me_->CellX, 101) << "the step starts on screen at once";
    EXPECT_EQ(me_->Dir, 2);
    EXPECT_TRUE(ActionLock);
    EXPECT_EQ(ActionLockTime, clock_.nowMs());
    EXPECT_EQ(me_->PendingAction.MsgCode, 0);
    const auto sent = Requests(1);
    ASSERT_EQ(sent.size(), 1u);
    const TDefaultMessage h = sent[0].header();
    EXPECT_EQ(h.MsgCode, 3011);
    // The request names the cell being stepped onto, not the one being left, and P2 repeats the
    // direction of the step.
    EXPECT_EQ(h.Object, ObjectOf(101, 100));
    EXPECT_EQ(h.P1, 0);
    EXPECT_EQ(h.P2, 2);
    EXPECT_EQ(h.P3, 0);
    EXPECT_EQ(h.Extra, 4321);

    // No time has passed since the request, so only the server's answer can free the lock. The
    // confirmation moves nothing, because the actor already stands on the predicted cell.
    EXPECT_FALSE(ServerAcceptNextAction());
    Inject("+GOOD");
    EXPECT_FALSE(ActionLock);
    EXPECT_TRUE(ServerAcceptNextAction());
    EXPECT_EQ(me_->CellX, 101);
}

TEST_F(ActionPipeline, ARefusedStepGoesBackToTheSavedCellAndWaitsASecond) {
    // The step down turns the actor to direction 4, so starting from 6 makes a restored direction
    // differ from a merely kept one.
    me_->Dir = 6;
    Want(100, 101);
    Step();
    Step();
    ASSERT_EQ(me_->CellY, 101);
    ASSERT_EQ(Requests(1).size(), 1u);

    Inject("+FAIL");
    EXPECT_EQ(me_->CellX, 100);
    EXPECT_EQ(me_->CellY, 100);
    EXPECT_EQ(me_->Dir, 6) << "the direction it had";
    EXPECT_FALSE(ActionLock);
    EXPECT_TRUE(ActionFailLock);
    EXPECT_EQ(g_nTargetX, -1);

    // 999 ms later a new step is still refused, and its target is forgotten.
    clock_.advance(999);
    Want(100, 101);
    Step();
    EXPECT_TRUE(QueuedCodes().empty());
    EXPECT_EQ(g_nTargetX, -1);
    // 999 + 2 = 1,001 ms since the refusal, the first moment tried here that lies past the block.
    // The pass that lets the step through also clears ActionFailLock.
    clock_.advance(2);
    Want(100, 101);
    Step();
    EXPECT_EQ(QueuedCodes(), std::vector<int>{3011});
    EXPECT_FALSE(ActionFailLock);
}

// A run covers two cells, from x 100 to 102, and goes out as one request for the far cell. Both
// the position and the direction from before the turn must come back on a refusal.
TEST_F(ActionPipeline, ARefusedRunRollsBackToo) {
    Want(102, 100, 1);
    Step();
    ASSERT_EQ(QueuedCodes(), std::vector<int>{3013}) << "the turn before the run is replaced by it";
    Step();
    ASSERT_EQ(me_->CellX, 102);
    const auto sent = Requests(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header().MsgCode, 3013);
    EXPECT_EQ(sent[0].header().Object, ObjectOf(102, 100));
    Inject("+RFAIL");
    EXPECT_EQ(me_->CellX, 100);
    // The actor faced 4 before the run turned it to 2.
    EXPECT_EQ(me_->Dir, 4);
    EXPECT_TRUE(ActionFailLock);
    EXPECT_FALSE(ActionLock);
}

// One reason for refusing a step. The arrange function sets only that reason, on top of a state
// that the loop has cleared.
struct Refusal {
    const char* what;
    std::function<void(PlayerFixture&, engine::ManualClock&)> arrange;
    bool targetKept; // the step returns before consuming the target
};

// The timed cases sit exactly on their limits, to show that the last millisecond still refuses.
TEST_F(ActionPipeline, EachCheckInOrderRefusesTheStep) {
    const Refusal cases[] = {
        {"dead", [](PlayerFixture&, engine::ManualClock&) { g_MySelf->Dead = 1; }, true},
        {"not idle", [](PlayerFixture&, engine::ManualClock&) { g_MySelf->CurAction = 14; }, false},
        {"held", [](PlayerFixture&, engine::ManualClock&) { g_MySelf->StateWord = kStateHeld; }, false},
        {"movement pause",
         [](PlayerFixture&, engine::ManualClock& c) {
             // The pause began 300 ms ago and lasts 300 ms, so it is at its very end and still
             // counts.
             g_dwDizzyDelayStart = c.nowMs() - 300;
             g_dwDizzyDelayTime = 300;
         },
         false},
        {"action lock",
         [](PlayerFixture&, engine::ManualClock& c) {
             // An age of exactly 10,000 ms does not release the lock; it has to be exceeded.
             ActionLock = true;
             ActionLockTime = c.nowMs() - 10000;
         },
         false},
        {"refusal 1,000 ms ago",
         [](PlayerFixture&, engine::ManualClock& c) {
             ActionFailLock = true;
             ActionFailLockTime = c.nowMs() - 1000;
         },
         false},
        {"map change", [](PlayerFixture&, engine::ManualClock&) { g_boMapMoving = true; }, false},
        {"server change", [](PlayerFixture&, engine::ManualClock&) { g_boServerChanging = true; }, false},
    };
    for (const Refusal& c : cases) {
        // Everything an earlier case may have set is undone first. Otherwise a leftover state
        // could refuse the step and hide that the current check does nothing.
        me_->Dead = 0;
        me_->CurAction = 0;
        me_->StateWord = 0;
        me_->MsgQueue.clear();
        g_dwDizzyDelayStart = g_dwDizzyDelayTime = 0;
        ActionLock = ActionFailLock = false;
        g_boMapMoving = g_boServerChanging = false;
        c.arrange(*this, clock_);
        Want(101, 100);
        ProcessActionMessages();
        EXPECT_TRUE(me_->MsgQueue.empty()) << c.what;
        // A dead actor leaves the pass before the target is taken, so 101 remains. In the other
        // cases the target is already taken when the refusal comes, so the click is lost and not
        // retried later.
        EXPECT_EQ(g_nTargetX, c.targetKept ? 101 : -1) << c.what;
        EXPECT_EQ(me_->CellX, 100) << c.what;
    }
    EXPECT_TRUE(RequestsSoFar().empty()) << "a refused step sends nothing";
}

TEST_F(ActionPipeline, AnUnansweredLockReleasesAfterTenSecondsButThatFrameStillWaits) {
    ActionLock = true;
    ActionLockTime = clock_.nowMs();
    clock_.advance(10000);
    Want(101, 100);
    Step();
    EXPECT_TRUE(ActionLock) << "exactly 10,000 ms still holds";
    EXPECT_TRUE(QueuedCodes().empty());
    clock_.advance(1);
    Want(101, 100);
    Step();
    EXPECT_FALSE(ActionLock) << "released by the first check after 10,000 ms";
    EXPECT_TRUE(QueuedCodes().empty()) << "which still moves nothing";
    Want(101, 100);
    Step();
    EXPECT_EQ(QueuedCodes(), std::vector<int>{3011});

    // The same rule in ServerAcceptNextAction.
    ActionLock = true;
    // One millisecond over the limit. The call that finds the lock expired clears it but still
    // answers no; only the next call answers yes.
    ActionLockTime = clock_.nowMs() - 10001;
    EXPECT_FALSE(ServerAcceptNextAction());
    EXPECT_FALSE(ActionLock);
    EXPECT_TRUE(ServerAcceptNextAction());
}

// Filling PendingAction by hand stands for an action the actor has already begun on screen. It
// must reach the server whatever the lock says, and the lock's age falls from 5,000 ms to 0 so
// that the wait covers the newest request.
TEST_F(ActionPipeline, AStartedActionIsSentEvenUnderTheLockAndRestartsIt) {
    me_->PendingAction.MsgCode = 3014;
    me_->PendingAction.X = 100;
    me_->PendingAction.Y = 100;
    me_->PendingAction.Dir = 3;
    ActionLock = true;
    ActionLockTime = clock_.nowMs() - 5000;
    ProcessActionMessages();
    EXPECT_EQ(ActionLockTime, clock_.nowMs());
    EXPECT_EQ(me_->PendingAction.MsgCode, 0);
    const auto sent = Requests(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header().MsgCode, 3014);
    EXPECT_EQ(sent[0].header().P2, 3);
}

TEST_F(ActionPipeline, RunChoices) {
    // The next cell with run chosen: a turn if needed, then one walk step.
    Want(100, 99, 1);
    Step();
    EXPECT_EQ(QueuedCodes(), std::vector<int>{3011});
    // The target is one cell away, too near for a two-cell run.
    EXPECT_EQ(me_->MsgQueue.front().Y, 99);
    EXPECT_EQ(g_nTargetX, -1);
    // Emptying the queue before the next pass keeps the message from starting, so the actor stays
    // at (100, 100) and the next case counts from there.
    me_->MsgQueue.clear();

    // Too weak to run: one walk step toward the far target.
    me_->Ability.HP = 9;
    Want(104, 100, 1);
    Step();
    ASSERT_EQ(QueuedCodes(), std::vector<int>{3011});
    EXPECT_EQ(me_->MsgQueue.front().X, 101);
    me_->MsgQueue.clear();
    me_->Ability.HP = 100;

    // Far enough and facing elsewhere: the run replaces the turn.
    me_->Dir = 0;
    Want(100, 104, 1);
    Step();
    ASSERT_EQ(QueuedCodes(), std::vector<int>{3013});
    // Two cells down from y 100, not the whole way to the target at 104.
    EXPECT_EQ(me_->MsgQueue.front().Y, 102);
    EXPECT_EQ(me_->MsgQueue.front().Dir, 4);
    me_->MsgQueue.clear();

    // Any other choice moves nothing.
    Want(101, 100, 5);
    Step();
    EXPECT_TRUE(QueuedCodes().empty());
    EXPECT_EQ(g_nTargetX, -1);
}

// The 32-bit id is cut into 16-bit halves, low half in P1 and high half in P3: 0x00120034 becomes
// 0x0034 and 0x0012. An id of -1 has all bits set, so both halves are 0xFFFF.
TEST_F(ActionPipeline, SpellRequestSplitsTheTargetIdOverP1AndP3) {
    struct Case {
        int target;
        int p1, p3;
    } cases[] = {{0x00120034, 0x0034, 0x0012}, {0, 0, 0}, {-1, 0xFFFF, 0xFFFF}};
    // Three sends in a row all go out, so SendSpellMsg does not wait for the lock that is set
    // afterwards.
    for (const Case& c : cases) SendSpellMsg(3017, 101, 99, 13, c.target);
    const auto sent = Requests(3);
    ASSERT_EQ(sent.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const TDefaultMessage h = sent[i].header();
        EXPECT_EQ(h.MsgCode, 3017);
        EXPECT_EQ(h.Object, ObjectOf(101, 99));
        EXPECT_EQ(h.P1, cases[i].p1) << i;
        EXPECT_EQ(h.P2, 13);
        EXPECT_EQ(h.P3, cases[i].p3) << i;
        EXPECT_EQ(h.Extra, 4321);
    }
    EXPECT_TRUE(ActionLock);
}

TEST_F(ActionPipeline, SpellNoticesQueueOnTheActorAndClearTheMagicTarget) {
    UseMagicSpell(77, 9, 103, 100, 11);
    ASSERT_EQ(QueuedCodes(), std::vector<int>{17});
    const TChrMsg& start = me_->MsgQueue.front();
    EXPECT_EQ(start.Dir, 2) << "facing the target cell";
    ASSERT_TRUE(start.Spell.has_value());
    EXPECT_EQ(start.Spell->MagicId, 11);
    EXPECT_EQ(start.Spell->EffectNumber, 9);

    g_MagicTarget = me_;
    UseMagicFire(77, 3, 9, 103, 100, 555);
    ASSERT_EQ(me_->MsgQueue.size(), 2u);
    const TChrMsg& fire = me_->MsgQueue.back();
    EXPECT_EQ(fire.MsgCode, 638);
    // The fire message reuses the general fields: X holds the last argument, Y and Dir the second
    // and third, and the target cell (103, 100) travels in Feature and State.
    EXPECT_EQ(fire.X, 555);
    EXPECT_EQ(fire.Y, 3);
    EXPECT_EQ(fire.Dir, 9);
    EXPECT_EQ(fire.Feature, 103u);
    EXPECT_EQ(fire.State, 100);
    EXPECT_EQ(g_MagicTarget, nullptr);

    g_MagicTarget = me_;
    UseMagicFireFail(999); // not in the scene: nothing queued, the target still cleared
    EXPECT_EQ(me_->MsgQueue.size(), 2u);
    EXPECT_EQ(g_MagicTarget, nullptr);
    UseMagicSpell(999, 1, 1, 1, 1);
    EXPECT_EQ(me_->MsgQueue.size(), 2u);
}

// The wait must be exceeded, not just reached: 800 ms is too soon and 801 ms is enough. A marked
// spell adds its own DelayTime, so 500 makes it 800 + 500 = 1,300 ms, and 1,301 passes.
TEST_F(ActionPipeline, TheGlobalSpellInterval) {
    g_dwLatestSpellTick = clock_.nowMs();
    EXPECT_FALSE(CanCastMagicNow());
    clock_.advance(800);
    EXPECT_FALSE(CanCastMagicNow());
    clock_.advance(1);
    EXPECT_TRUE(CanCastMagicNow());
    TClientMagic magic;
    magic.DelayTime = 500;
    MarkMagicCastGlobal(&magic);
    clock_.advance(1300);
    EXPECT_FALSE(CanCastMagicNow());
    clock_.advance(1);
    EXPECT_TRUE(CanCastMagicNow());
    // Marking without a spell sets the extra delay back to 0.
    MarkMagicCastGlobal(nullptr);
    EXPECT_EQ(g_dwMagicDelayTime, 0);
}

// The distance is checked when a started action is handled, with the actor already on its new
// cell. Eight cells away drops the anchor to -1, seven keeps it.
TEST_F(ActionPipeline, WalkingAwayFromAnNpcDialogueReleasesItsAnchorOnce) {
    g_nMDlgX = 93;
    g_nMDlgY = 100;
    Want(101, 100);
    Step();
    Step(); // 101 - 93 = 8 cells away: the dialogue closes
    EXPECT_EQ(g_nMDlgX, -1);
    g_nMDlgX = 94;
    Inject("+GOOD");
    me_->CurAction = 0;
    // A turn on the actor's own cell brings the check round again without changing the distance,
    // 101 - 94 = 7.
    me_->PendingAction.MsgCode = 3010;
    me_->PendingAction.X = me_->CellX;
    me_->PendingAction.Y = me_->CellY;
    ProcessActionMessages(); // 7 cells: stays
    EXPECT_EQ(g_nMDlgX, 94);
}

} // namespace

namespace {

// One layout of walls around the actor and the single action that must come out of it.
struct Blocked {
    const char* what;
    std::set<std::pair<int, int>> walls;
    int code;      // queued (0 none)
    int x, y, dir; // of the queued action
};

// Ahead is direction 2. The tries after it go one step to either side, 1 then 3, and then two
// steps, 0 then 4. Each case also walls off the cell the case before it used, which forces the
// next choice. With all five blocked, a turn toward the target is left.
TEST_F(ActionPipeline, ABlockedWalkTriesAheadThenCounterClockwiseThenClockwise) {
    // Walking right from (100, 100): ahead is (101, 100).
    const std::set<std::pair<int, int>> ahead = {{101, 100}};
    const Blocked cases[] = {
        {"up-right", ahead, 3011, 101, 99, 1},
        {"down-right", {{101, 100}, {101, 99}}, 3011, 101, 101, 3},
        {"up", {{101, 100}, {101, 99}, {101, 101}}, 3011, 100, 99, 0},
        {"down", {{101, 100}, {101, 99}, {101, 101}, {100, 99}}, 3011, 100, 101, 4},
        {"all blocked: only a turn", {{101, 100}, {101, 99}, {101, 101}, {100, 99}, {100, 101}}, 3010, 100, 100, 2},
    };
    for (const Blocked& c : cases) {
        EnterMap(c.walls);
        g_nTargetX = 105;
        g_nTargetY = 100;
        g_ChrAction = 0;
        ProcessActionMessages();
        ASSERT_EQ(QueuedCodes().size(), 1u) << c.what;
        const TChrMsg& m = me_->MsgQueue.front();
        EXPECT_EQ(m.MsgCode, c.code) << c.what;
        EXPECT_EQ(m.X, c.x) << c.what;
        EXPECT_EQ(m.Y, c.y) << c.what;
        EXPECT_EQ(m.Dir, c.dir) << c.what;
        EXPECT_EQ(g_nTargetX, -1) << c.what;
    }
}

// The door request goes out in the same pass that queues the walk, without waiting for an answer.
// The walk's own request is not among those sent yet, as the actor has not started the step.
TEST_F(ActionPipeline, AClosedDoorAheadIsAskedToOpenAndWalkedInto) {
    EnterMap({}, {{101, 100}});
    g_nTargetX = 103;
    g_nTargetY = 100;
    ProcessActionMessages();
    ASSERT_EQ(QueuedCodes(), std::vector<int>{3011});
    EXPECT_EQ(me_->MsgQueue.front().X, 101);
    const auto sent = Requests(1);
    ASSERT_EQ(sent.size(), 1u);
    const TDefaultMessage h = sent[0].header();
    EXPECT_EQ(h.MsgCode, 1002);
    EXPECT_EQ(h.Object, 1);
    EXPECT_EQ(h.P1, 101);
    EXPECT_EQ(h.P2, 100);
}

// The count rises when the cell straight ahead is blocked, even though the walk then finds a way
// round and is queued.
TEST_F(ActionPipeline, EachBlockedFirstTryOfAWalkCountsOneError) {
    EnterMap({{101, 100}});
    g_boAutoWalk = true;
    g_nTargetX = 105;
    g_nTargetY = 100;
    ProcessActionMessages();
    EXPECT_EQ(QueuedCodes(), std::vector<int>{3011}) << "the side step succeeds";
    EXPECT_EQ(g_nAutoWalkErrorCount, 1);
}

TEST_F(ActionPipeline, ARunWithABlockedCellWalksInstead) {
    // The run up would cross y 99 and end on 98. Only the far cell is walled, so a single step to
    // 99 is still possible.
    EnterMap({{100, 98}});
    me_->Dir = 0;
    g_nTargetX = 100;
    g_nTargetY = 96;
    g_ChrAction = 1;
    ProcessActionMessages();
    ASSERT_EQ(QueuedCodes(), std::vector<int>{3011});
    EXPECT_EQ(me_->MsgQueue.front().Y, 99);
    // The choice itself falls back to walking, not just this one step.
    EXPECT_EQ(g_ChrAction, 0);
}

} // namespace
