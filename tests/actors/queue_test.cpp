// The actor's message queue: server and client actions, replacement, hurry
// messages, the own player's prediction and rollback, speech.
#include <gtest/gtest.h>

#include "ActorsFixture.h"
#include "actors/ActionTables.h"
#include "actors/HumActor.h"
#include "scene/MagicEffects.h"
#include "scene/SceneGlobals.h"

namespace {

class Queue : public ActorsFixture {
protected:
    // Flattens the queue to its codes, front first, so one comparison checks which messages are
    // left and in what order.
    std::vector<int> Codes(const TActor& a) {
        std::vector<int> c;
        for (const auto& m : a.MsgQueue) c.push_back(m.MsgCode);
        return c;
    }
};

TEST_F(Queue, UpdateMsgOnTheOwnActorDropsClientActionsAndTheSameCode) {
    THumActor me;
    SetMyself(&me);
    for (int code : {3011, 638, 31, 3014, 638, 10}) me.SendMsg(uint16_t(code), 0, 0, 0, 0, 0, 0, "", 0);
    // The two client codes 3011 and 3014 go, and so do both queued 638s; the new 638 joins at the
    // back. The six messages shrink to 31, 10 and 638, with the server messages in their old
    // order.
    me.UpdateMsg(638, 5, 0, 0, 0, 0, 0, "", 0);
    EXPECT_EQ(Codes(me), (std::vector<int>{31, 10, 638}));
    EXPECT_EQ(me.MsgQueue.back().X, 5);

    // Another actor keeps its client-coded messages.
    TActor other;
    for (int code : {3011, 31, 31}) other.SendMsg(uint16_t(code), 0, 0, 0, 0, 0, 0, "", 0);
    // Both 31s make way for the new one, while 3011 stays because this actor is not the own
    // player.
    other.UpdateMsg(31, 1, 0, 0, 0, 0, 0, "", 7);
    EXPECT_EQ(Codes(other), (std::vector<int>{3011, 31}));
    // The code is kept to 16 bits.
    other.SendMsg(Msg(65536 + 10));
    EXPECT_EQ(other.MsgQueue.back().MsgCode, 10);
}

TEST_F(Queue, ProcMsgStartsOneClientActionPerCall) {
    THumActor me;
    me.CellX = 10;
    me.CellY = 10;
    SetMyself(&me);
    me.SendMsg(3010, 10, 10, 2, 0, 0, 0, "", 0);
    me.SendMsg(3014, 10, 10, 3, 0, 0, 0, "", 0);
    me.ProcMsg();
    EXPECT_EQ(me.CurAction, 10);
    // CurAction holds the server form, 10, while PendingAction keeps the client code 3010 that
    // caused it.
    EXPECT_EQ(me.PendingAction.MsgCode, 3010);
    EXPECT_EQ(me.MsgQueue.size(), 1u);
    // Still busy: nothing more starts.
    me.ProcMsg();
    EXPECT_EQ(me.MsgQueue.size(), 1u);
    // Clearing CurAction by hand takes the place of playing the action to its end; ProcMsg takes
    // the next message only once it is 0.
    me.CurAction = 0;
    me.ProcMsg();
    EXPECT_EQ(me.CurAction, 14);
    EXPECT_EQ(me.PendingAction.MsgCode, 3014);
    EXPECT_EQ(me.Dir, 3);
}

TEST_F(Queue, SpecialCodesOfProcMsg) {
    TActor a;
    a.Race = 14;
    a.CellX = 4;
    a.CellY = 6;
    // 800: a vanishing effect and sound 109, no action; consumed with what follows in one call.
    a.SendMsg(800, 9, 9, 0, 0, 0, 0, "", 0);
    a.SendMsg(9916, 0, 0, 0, 0, 0, 0, "", 0);
    a.SendMsg(801, 7, 8, 3, 0, 0, 0, "", 0);
    // ProcMsg goes on reading until an action starts. Neither 800 nor 9916 starts one, so the same
    // call reaches 801 and empties the queue.
    a.ProcMsg();
    ASSERT_EQ(game_->MagicEffList.size(), 2u);
    EXPECT_NE(dynamic_cast<TScrollHideEffect*>(game_->MagicEffList[0].get()), nullptr);
    EXPECT_EQ(game_->MagicEffList[0]->BurstBase, 250);
    // The effect sits on the actor's own cell as it was before 801 moved it to 7; the 9 carried by
    // message 800 is not used.
    EXPECT_EQ(game_->MagicEffList[0]->MapX, 4);
    EXPECT_NE(dynamic_cast<TCharEffect*>(game_->MagicEffList[1].get()), nullptr);
    EXPECT_EQ(game_->MagicEffList[1]->BurstBase, 260);
    // 801 starts as a turn on its cell.
    EXPECT_EQ(a.CurAction, 10);
    EXPECT_EQ(a.CellX, 7);
    EXPECT_EQ(a.Dir, 3);
    EXPECT_TRUE(a.MsgQueue.empty());
    std::vector<int> s = Sounds();
    EXPECT_NE(std::find(s.begin(), s.end(), 109), s.end());
    EXPECT_NE(std::find(s.begin(), s.end(), 110), s.end());

    // 31 keeps its attacker; 638 and 639 start nothing and are consumed.
    TActor b;
    b.Race = 14;
    b.SendMsg(638, 0, 0, 0, 0, 0, 0, "", 0);
    b.SendMsg(31, 0, 0, 0, 0, 0, 0, "", 4242);
    b.ProcMsg();
    EXPECT_EQ(b.StruckBy, 4242);
    EXPECT_EQ(b.CurAction, 31);
    EXPECT_TRUE(b.MsgQueue.empty());
}

TEST_F(Queue, StruckFrameTimeFromTheFirstAbilityValue) {
    // The expected times fit 200 - 5 * level, held between 80 and 200: level 23 gives 85, level 24
    // gives 80, and level 30 would give 50 but stays at 80. The extreme levels guard the
    // arithmetic: for -429496690 the sum is 2147483650, just above the largest 32-bit int, and the
    // result must still be 200.
    for (auto [level, ms] : {std::pair{30, 80}, {0, 200}, {24, 80}, {23, 85}, {-10, 200}, {-429496690, 200},
                             {INT32_MIN, 200}, {INT32_MAX, 80}}) {
        TActor a;
        a.Race = 14;
        a.Ability.CharLevel = level;
        a.CellX = 3;
        // For code 31 the X of the message is the value of the blow, so 2 lands in StruckValue and
        // CellX keeps its 3.
        a.ReadyAction(Msg(31, 2, 9));
        EXPECT_EQ(a.StruckFrameTime, ms) << level;
        EXPECT_EQ(a.StruckValue, 2);
        EXPECT_EQ(a.CellX, 3); // a blow does not move the actor
    }
}

// A blow to an actor of a hostile level ends like any other, and the walk
// queued behind it starts.
TEST_F(Queue, AStruckActorOfANegativeLevelWalksOnAfterTheBlow) {
    for (int race : {0, 14}) {
        std::unique_ptr<TActor> owned = MakeRace(race);
        TActor* a = owned.get();
        if (race == 0) SetMyself(a); // the own player is not frozen either
        a->Ability.CharLevel = -429496690;
        a->SendMsg(31, 10, 10, 4, 0, 0, 0, "", 0);
        a->SendMsg(11, 11, 10, 2, 0, 0, 0, "", 0);
        a->ProcMsg();
        ASSERT_EQ(a->CurAction, 31);
        int waited = 0;
        // Run plays the blow in 16 ms steps and ProcMsg starts the queued walk once CurAction is
        // free. The 3000 ms cap turns a blow that never ends into a failed check instead of an
        // endless loop.
        for (; waited < 3000 && a->CurAction != 11; waited += 16) {
            clock_.advance(16);
            a->Run();
            a->ProcMsg();
        }
        EXPECT_EQ(a->CurAction, 11) << "race " << int(a->Race) << ": still struck after " << waited << " ms";
        // The own-player pointer does not own the actor, so it is cleared before the unique_ptr
        // destroys the actor at the end of this pass.
        SetMyself(nullptr);
    }
}

TEST_F(Queue, DeadActorsStartOnlySkeletonAndRevive) {
    TActor a;
    a.Race = 14;
    a.CellX = 5;
    a.ReadyAction(Msg(34, 5, 5, 2));
    EXPECT_TRUE(a.Dead);
    EXPECT_EQ(a.DrawRowOffset, 2);
    // With CurAction at 0 beforehand, the check after the walk shows that ReadyAction refused it
    // because the actor is dead and set nothing.
    a.CurAction = 0;
    a.ReadyAction(Msg(11, 9, 9, 1));
    EXPECT_EQ(a.CellX, 5);
    EXPECT_EQ(a.CurAction, 0);
    a.ReadyAction(Msg(33, 9, 9));
    EXPECT_EQ(a.CurAction, 33);
    EXPECT_TRUE(a.Skeleton);
    // Revival is taken even though 33 is still the current action. It undoes both death flags and
    // the row offset, and brings a new cell, feature and state word.
    a.ReadyAction(Msg(27, 6, 7, 4, 0x10, 0x0082000E));
    EXPECT_FALSE(a.Dead);
    EXPECT_FALSE(a.Skeleton);
    EXPECT_EQ(a.DrawRowOffset, 0);
    EXPECT_EQ(a.CellX, 6);
    EXPECT_EQ(a.Feature, 0x0082000E);
    EXPECT_EQ(a.StateWord, 0x10);
    EXPECT_EQ(a.CurAction, 27);
}

TEST_F(Queue, OwnPredictionAndRollback) {
    THumActor me;
    me.CellX = 20;
    me.CellY = 30;
    me.Dir = 1;
    SetMyself(&me);
    // The move is predicted: the cell changes to 21 as soon as the action starts, and the old cell
    // and direction are saved for a rollback.
    me.SendMsg(3010, 21, 30, 2, 0, 0, 0, "", 99);
    me.ProcMsg();
    EXPECT_EQ(me.CurAction, 10);
    EXPECT_EQ(me.LastMoveKind, 0);
    EXPECT_EQ(me.PendingAction.MsgCode, 3010);
    EXPECT_EQ(me.PendingAction.Extra, 99);
    EXPECT_EQ(me.CellX, 21);
    EXPECT_EQ(me.SavedCellX, 20);
    EXPECT_EQ(me.SavedDir, 1);
    me.SendMsg(3011, 22, 30, 2, 0, 0, 0, "", 0);
    me.SendMsg(31, 0, 0, 0, 0, 0, 0, "", 0);
    // MoveFail restores the saved cell and direction and also drops the queued 3011, which was
    // planned from the position now undone. The server's 31 must survive.
    me.MoveFail();
    EXPECT_EQ(me.CurAction, 0);
    EXPECT_TRUE(me.MoveEnded);
    EXPECT_EQ(me.CellX, 20);
    EXPECT_EQ(me.CellY, 30);
    EXPECT_EQ(me.Dir, 1);
    ASSERT_EQ(me.MsgQueue.size(), 1u);
    EXPECT_EQ(me.MsgQueue.front().MsgCode, 31);

    // Client codes map to their server actions; unknown ones pass unchanged and are not kept.
    struct {
        int client, server;
        bool kept;
    } cases[] = {{3025, 8, true}, {3042, 20064, true}, {3041, 59, true}, {3037, 26, true}, {3020, 3020, false}};
    for (auto& c : cases) {
        me.CurAction = 0;
        // Both fields are reset for each case. Otherwise the 3037 kept by the fourth case would
        // still be there when 3020 is expected to leave PendingAction empty.
        me.PendingAction = TChrMsg{};
        me.ReadyAction(Msg(c.client, 20, 30));
        EXPECT_EQ(me.CurAction, c.server) << c.client;
        EXPECT_EQ(me.PendingAction.MsgCode, c.kept ? c.client : 0) << c.client;
    }

    // The targeted shot; a spell keeps its magic id in the pending Dir.
    me.ObjectId = 1;
    me.CurAction = 0;
    TChrMsg shot = Msg(3005, 20, 30);
    shot.TargetActorId = 1;
    me.ReadyAction(shot);
    EXPECT_EQ(me.CurAction, 65069);
    me.CurAction = 0;
    TChrMsg spell = Msg(3017, 24, 31, 3);
    spell.Spell = TSpellInfo{0, 13, 0, 0, 5, 0, 0, 0, 0};
    me.ReadyAction(spell);
    EXPECT_EQ(me.CurAction, 17);
    // The magic id 13 replaces the direction only in the pending copy; the actor itself still
    // turns to 3.
    EXPECT_EQ(me.PendingAction.Dir, 13);
    EXPECT_EQ(me.SpellState, -1);
    EXPECT_EQ(me.SpellMagicId, 13);
    EXPECT_EQ(me.SpellEffect, 5);
    EXPECT_EQ(me.SpellTargetX, 24);
    EXPECT_EQ(me.Dir, 3);
    // Without a spell record the client code stays.
    me.CurAction = 0;
    me.ReadyAction(Msg(3017));
    EXPECT_EQ(me.CurAction, 3017);

    // The saved cell moves along with the current one, so a later MoveFail cannot return the actor
    // to its position before the change.
    me.CleanCharMapSetting(50, 60);
    EXPECT_EQ(me.CellX, 50);
    EXPECT_EQ(me.DrawCellY, 60);
    EXPECT_EQ(me.SavedCellX, 50);
    EXPECT_EQ(me.CurFrame, -1);
}

TEST_F(Queue, HurryMessagesApplySpellResultsOutOfTurn) {
    TActor a;
    a.SendMsg(638, 0, 0, 0, 0, 0, 0, "", 0);
    a.ProcHurryMsg();
    EXPECT_EQ(a.MsgQueue.size(), 1u); // nothing is waited for: it stays

    // -1 marks a spell waiting for its result, the state ReadyAction leaves after 3017. With it
    // set, ProcHurryMsg takes the 638 that it left alone above.
    a.SpellState = -1;
    a.SendMsg(10, 0, 0, 0, 0, 0, 0, "", 0);
    // The last argument packs two values: its low part, 7, becomes the target X, and the 1 in bit
    // 32 becomes SpellFlag. The target Y, 8, comes from the argument before it.
    a.MsgQueue.front() = Msg(638, 55, 9, 12, 8, 0x1'0000'0007);
    a.ProcHurryMsg();
    EXPECT_EQ(a.SpellState, 111);
    EXPECT_EQ(a.SpellTargetId, 55);
    EXPECT_EQ(a.SpellMagicType, 9);
    EXPECT_EQ(a.SpellEffect, 12);
    EXPECT_EQ(a.SpellTargetX, 7);
    EXPECT_EQ(a.SpellTargetY, 8);
    EXPECT_EQ(a.SpellFlag, 1);
    ASSERT_EQ(a.MsgQueue.size(), 1u);
    EXPECT_EQ(a.MsgQueue.front().MsgCode, 10);

    // A magic type above 15 is not taken; 639 clears the spell.
    a.SendMsg(638, 0, 16, 0, 0, 0, 0, "", 0);
    a.ProcHurryMsg();
    EXPECT_EQ(a.SpellMagicType, 9);
    a.SendMsg(639, 0, 0, 0, 0, 0, 0, "", 0);
    a.ProcHurryMsg();
    EXPECT_EQ(a.SpellState, 0);
}

TEST_F(Queue, QueuedSpellRecordsAreOwnedAndFreed) {
    // Leak checking (the sanitizer build) sees a dropped or replaced spell record.
    TActor a;
    for (int i = 0; i < 3; ++i) {
        TChrMsg m = Msg(17);
        m.Spell = TSpellInfo{0, i, 0, 0, 0, 0, 0, 0, 0};
        a.SendMsg(std::move(m));
    }
    // Each of the three queued messages owns a spell record, and the update removes all three
    // along with their records, leaving only its own message.
    a.UpdateMsg(17, 0, 0, 0, 0, 0, 0, "", 0);
    EXPECT_EQ(a.MsgQueue.size(), 1u);
    TChrMsg out;
    // GetMessage removes the message it hands out, so the second call finds an empty queue and
    // returns false.
    EXPECT_TRUE(a.GetMessage(out));
    EXPECT_FALSE(a.GetMessage(out));
}

TEST_F(Queue, SpeechBreaksLongTextsWithoutSplittingCharacters) {
    TActor a;
    a.Say(std::string(61, 'a'));
    EXPECT_EQ(a.SayText, std::string(60, 'a') + "\n" + "a");
    EXPECT_EQ(a.SayLines, 1);
    EXPECT_EQ(a.SayColor, 255);
    std::string gbk;
    // Each character is two bytes, 62 in all. The first break comes after 30 bytes, at index 30;
    // the next 30 bytes fill 31 to 60, which puts the second break at 61. A break at an odd byte
    // count would cut a character in half.
    for (int i = 0; i < 31; ++i) gbk += "\xC4\xE3";
    a.Say(gbk);
    size_t nl = a.SayText.find('\n');
    ASSERT_NE(nl, std::string::npos);
    EXPECT_EQ(nl, 30u); // after the 15th character, and again after the 30th
    EXPECT_EQ(a.SayText.find('\n', nl + 1), 61u);
    EXPECT_EQ(a.SayText.size(), gbk.size() + 2);
    EXPECT_EQ(a.SayLines, 2);
    a.Say("short");
    EXPECT_EQ(a.SayText, "short");
    EXPECT_EQ(a.CheckSayColor(), 255);
    a.SayColor = 70;
    a.SayColorSet = 1;
    EXPECT_EQ(a.CheckSayColor(), 70);
    // Death outranks a colour set explicitly: 248 is returned although SayColorSet is still 1.
    a.Dead = 1;
    EXPECT_EQ(a.CheckSayColor(), 248);
}

TEST_F(Queue, SmallQuestions) {
    TActor a;
    EXPECT_TRUE(a.IsIdle());
    a.SendMsg(10, 0, 0, 0, 0, 0, 0, "", 0);
    EXPECT_FALSE(a.IsIdle());
    a.CurAction = 14;
    EXPECT_TRUE(a.CanCancelAction());
    a.UseEffect = 1;
    EXPECT_FALSE(a.CanCancelAction());
    // CancelAction does not ask CanCancelAction: it ends the action even while UseEffect forbids
    // cancelling.
    a.CancelAction();
    EXPECT_EQ(a.CurAction, 0);
    a.Ability.HP = 9;
    EXPECT_EQ(a.CanRun(), -1);
    a.Ability.HP = 10;
    EXPECT_EQ(a.CanRun(), 1);
    g_dwMagicPKDelayTime = 500;
    // Walking is refused until the delay since the last spell has passed: 100 ms of 500 gives -1,
    // 600 ms gives 1.
    g_dwLatestSpellTick = clock_.nowMs() - 100;
    EXPECT_EQ(a.CanWalk(), -1);
    g_dwLatestSpellTick = clock_.nowMs() - 600;
    EXPECT_EQ(a.CanWalk(), 1);
    g_dwMagicPKDelayTime = 0;
    a.SpellTick = clock_.nowMs();
    a.SpellState = -1;
    clock_.advance(2001);
    // The question has a side effect: once the wait is over, MagicTimeOut itself resets SpellState
    // to 0.
    EXPECT_TRUE(a.MagicTimeOut());
    EXPECT_EQ(a.SpellState, 0);
    int x = 1, y = 1;
    // The result comes back through the two reference arguments, here one step right and one up
    // from (1, 1).
    a.BLaddidxout(x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 0);
}

} // namespace
