/*
 * Turns the wanted cell in the scene globals into at most one queued step per call of
 * ProcessActionMessages, then sends whatever action the own actor holds in PendingAction.
 * ChooseMove and TryWalk pick the step, and their answer decides whether g_dwLastMoveTick is
 * stamped. ActionLock, set by each send, keeps a new step from being chosen; ActionFailLock, set
 * on a refusal, is tested just before a step is queued. Neither has a timer: both expire inside
 * the functions that test them.
 */
#include "scene/PlayerAction.h"

#include <cstdlib>

#include "actors/Actor.h"
#include "core/Globals.h"
#include "core/SceneManager.h"
#include "engine/core/Clock.h"
#include "messages/TClientMagic.h"
#include "net/ODClient.h"
#include "net/SendSocket.h"
#include "scene/AutoWalk.h"
#include "scene/CellGeometry.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"
#include "ui/UIManagerEx.h"

bool ActionLock = false;
int64_t ActionLockTime = 0;
bool ActionFailLock = false;
int64_t ActionFailLockTime = 0;
int32_t g_ChrAction = 0;
int64_t g_dwLastMoveTick = 0;
int32_t g_nMDlgX = -1;
int32_t g_nMDlgY = -1;
int64_t g_dwSpellTime = 800;
int64_t g_dwMagicDelayTime = 0;

namespace {

enum ClientAction : int {
    kTurn = 3010,
    kWalk = 3011,
    kRun = 3013,
    kSpell = 3017,
};

// Releases a lock older than the time-out; true while a request awaits the server.
bool ActionLockHolds(int64_t now) {
    if (!ActionLock) return false;
    // With a lock taken at 5000, a call at 15000 still holds; one at 15001 releases it yet answers
    // true, so movement resumes with the next call.
    if (now - ActionLockTime > kActionLockTimeout) ActionLock = false;
    return true;
}

void QueueTurn(TActor* me, int dir) { me->SendMsg(kTurn, me->CellX, me->CellY, dir, 0, 0, 0, "", 0); }

void QueueMove(TActor* me, int code, int x, int y, int dir) { me->UpdateMsg(code, x, y, dir, 0, 0, 0, "", 0); }

// The NPC dialogue and the trading windows close when the player walks
// more than 7 cells away from where the dialogue opened.
void CloseFarDialog(const TActor* me) {
    // g_nMDlgX alone tells whether a dialogue is anchored. For an anchor at (100, 100) the cell
    // (107, 93) keeps the windows open and (108, 100) closes them.
    if (g_nMDlgX == -1) return;
    if (std::abs(me->CellX - g_nMDlgX) <= 7 && std::abs(me->CellY - g_nMDlgY) <= 7) return;
    UIManagerEx* ui = UIManagerEx::GetInstance();
    for (UINAME id : {UI_TALKNPC, UI_BUY, UI_SELL, UI_REPAIR, UI_EXCHANGE})
        if (UIBase* w = ui->GetUI(id)) w->Close();
    g_nMDlgX = -1;
}

void SetActionLock() {
    ActionLock = true;
    ActionLockTime = engine::nowMs();
}

// One walk step toward d, with the side steps around a blocked cell, for the
// target (tx, ty). True when a walk was queued.
bool TryWalk(GameScene* game, TActor* me, int d, int tx, int ty) {
    if (me->CanWalk() < 1 || !IsUnLockAction()) {
        g_nTargetX = -1;
        return false;
    }
    int x = me->CellX, y = me->CellY;
    GetNextPosXY(static_cast<uint8_t>(d), x, y);
    if (game->CanWalk(x, y, 0)) {
        QueueMove(me, kWalk, x, y, d);
        return true;
    }
    if (g_boAutoWalk) ++g_nAutoWalkErrorCount;
    // A closed door ahead is asked to open; the step goes on toward it.
    if (game->CheckDoorAction(x, y) || game->CanWalk(x, y, 0)) {
        QueueMove(me, kWalk, x, y, d);
        return true;
    }
    // Both neighbours of d come first, then the directions beyond them, so the detour strays from
    // d as little as possible. These cells are only tested for walking; no door is asked to open.
    const int tries[4] = {PrivDir(d), NextDir(d), PrivDir(PrivDir(d)), NextDir(NextDir(d))};
    for (int t : tries) {
        int sx = me->CellX, sy = me->CellY;
        GetNextPosXY(static_cast<uint8_t>(t), sx, sy);
        if (game->CanWalk(sx, sy, 0)) {
            QueueMove(me, kWalk, sx, sy, t);
            return true;
        }
    }
    if (g_AutoAttackMonster) {
        if (!g_boAutoWalk && g_TargetCret) {
            TActor* target = game->FindActor(g_TargetCret->ObjectId) == g_TargetCret ? g_TargetCret : nullptr;
            if (target) game->StartFindMap(target->CellX, target->CellY);
        }
    } else {
        const int toward = GetNextDirection(me->CellX, me->CellY, tx, ty);
        // With nowhere to step the actor at least faces the target; a turn is not movement, so the
        // answer stays false.
        if (me->Dir != toward) QueueTurn(me, toward);
        g_nTargetX = -1;
    }
    return false;
}

// The movement choice of one frame: true when a walk or run was queued.
bool ChooseMove(GameScene* game, TActor* me) {
    const int tx = g_nTargetX, ty = g_nTargetY;
    // Runs at most twice: a blocked run sets g_ChrAction to 0 and the second pass ends in TryWalk.
    // The copies tx and ty stay usable after the paths below clear g_nTargetX.
    for (;;) {
        const int d = GetNextDirection(me->CellX, me->CellY, tx, ty);
        if (g_ChrAction == 1) {
            if (me->CanRun() >= 1 && GetDistance(me->CellX, me->CellY, tx, ty) >= 2) {
                if (!IsUnLockAction()) {
                    g_nTargetX = -1;
                    return false;
                }
                int rx = me->CellX, ry = me->CellY;
                GetNextRunXY(static_cast<uint8_t>(d), rx, ry);
                if (me->Dir != d) QueueTurn(me, d);
                if (game->CanRun(me->CellX, me->CellY, rx, ry, 0)) {
                    QueueMove(me, kRun, rx, ry, d);
                    return true;
                }
                g_ChrAction = 0; // blocked: walk instead, this same frame
                continue;
            }
            // Reached when the actor cannot run or the target is nearer than two cells; the run
            // choice then falls through to a single walk step.
            if (me->Dir != d) QueueTurn(me, d);
            g_nTargetX = -1;
        } else if (g_ChrAction != 0) {
            return false;
        }
        return TryWalk(game, me, d, tx, ty);
    }
}

} // namespace

bool ServerAcceptNextAction() {
    if (!ActionLock) return true;
    ActionLockHolds(engine::nowMs());
    return false;
}

bool CanNextAction() {
    if (!g_MySelf) return false;
    return g_MySelf->IsIdle() && !(g_MySelf->StateWord & kStateHeld) &&
           engine::nowMs() - g_dwDizzyDelayStart > g_dwDizzyDelayTime;
}

bool IsUnLockAction() {
    // The refusal expires before the answer is formed, so unlike with ActionLock the very call
    // that releases it can answer true.
    if (ActionFailLock && engine::nowMs() - ActionFailLockTime > kActionFailBlock) ActionFailLock = false;
    return !ActionFailLock && !g_boMapMoving && !g_boServerChanging;
}

void ActionFailed() {
    // Drops a target already set for the coming frame and stamps the refusal, from which
    // IsUnLockAction counts kActionFailBlock. ActionLock is not changed here.
    g_nTargetX = -1;
    g_nTargetY = -1;
    ActionFailLock = true;
    ActionFailLockTime = engine::nowMs();
    if (g_MySelf) g_MySelf->MoveFail();
}

void RunActionFailed() {
    g_nTargetX = -1;
    g_nTargetY = -1;
    ActionFailLock = true;
    ActionFailLockTime = engine::nowMs();
    if (g_MySelf) g_MySelf->RunMoveFail();
}

void SendActMsg(int code, int x, int y, int dir) {
    // Packs the cell into 32 bits, x low and y high: (100, 200) gives 200 * 65536 + 100 =
    // 13107300. The mask keeps x from spilling into y.
    const int object = static_cast<int>((static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(y) << 16));
    SendSocket(ODClient::EncodeMessage(ODClient::MakeDefaultMsg(code, object, 0, dir, 0, Certification)));
    SetActionLock();
}

void SendSpellMsg(int code, int x, int y, int magic, int target) {
    const int object = static_cast<int>((static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(y) << 16));
    // The target id travels in two 16-bit halves: 70000 goes out as low 4464 and high 1.
    const uint32_t t = static_cast<uint32_t>(target);
    SendSocket(ODClient::EncodeMessage(
        ODClient::MakeDefaultMsg(code, object, static_cast<int>(t & 0xFFFF), magic, static_cast<int>(t >> 16), Certification)));
    SetActionLock();
}

void ProcessActionMessages() {
    TActor* me = g_MySelf;
    if (!me || me->Dead) return;

    bool moved = false;
    if (g_nTargetX >= 0 && CanNextAction()) {
        if (ActionLockHolds(engine::nowMs())) {
            // An answer is awaited: nothing moves this frame.
        } else if (me->CellX != g_nTargetX || me->CellY != g_nTargetY) {
            if (GameScene* game = SceneManager::GetInstance()->getGameLayer()) moved = ChooseMove(game, me);
        }
    }
    if (moved) g_dwLastMoveTick = engine::nowMs();

    // A target lasts for one call only, so a joystick held down has to write it again each frame
    // to keep the character moving.
    g_nTargetX = -1;
    // The action already started on screen is sent whatever the locks say.
    if (me->PendingAction.MsgCode >= 1) {
        // p refers to the pending action itself, so MsgCode is cleared only after the send has
        // read it; clearing it keeps the action from going out twice.
        const TChrMsg& p = me->PendingAction;
        if (p.MsgCode == kSpell)
            SendSpellMsg(kSpell, p.X, p.Y, p.Dir, p.State);
        else
            SendActMsg(p.MsgCode, p.X, p.Y, p.Dir);
        me->PendingAction.MsgCode = 0;
        CloseFarDialog(me);
    }
}

void UseMagicSpell(int actorId, int effectNumber, int targetX, int targetY, int magicId) {
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    TActor* actor = game ? game->FindActor(actorId) : nullptr;
    if (!actor) return;
    TChrMsg msg;
    msg.MsgCode = 17;
    msg.Dir = GetFlyDirection(actor->CellX, actor->CellY, targetX, targetY);
    TSpellInfo spell;
    spell.MagicId = magicId;
    spell.EffectNumber = effectNumber;
    msg.Spell = spell;
    actor->SendMsg(std::move(msg));
}

void UseMagicFire(int actorId, int effectType, int effectNumber, int targetX, int targetY, int targetId) {
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    // The slots that carry x, y and direction in QueueMove hold the target id, effect type and
    // effect number here; the target cell follows in the next two.
    if (TActor* actor = game ? game->FindActor(actorId) : nullptr)
        actor->UpdateMsg(638, targetId, effectType, effectNumber, static_cast<uint32_t>(targetX), targetY, 0, "", 0);
    g_MagicTarget = nullptr;
}

void UseMagicFireFail(int actorId) {
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    if (TActor* actor = game ? game->FindActor(actorId) : nullptr) actor->UpdateMsg(639, 0, 0, 0, 0, 0, 0, "", 0);
    g_MagicTarget = nullptr;
}

// With an interval of 800 and an extra delay of 300, a spell cast at 10000 lets the next one go at
// 11101, not at 11100.
bool CanCastMagicNow() { return engine::nowMs() - g_dwLatestSpellTick > g_dwSpellTime + g_dwMagicDelayTime; }

void MarkMagicCastGlobal(const TClientMagic* magic) {
    g_dwLatestSpellTick = engine::nowMs();
    g_dwMagicDelayTime = magic ? static_cast<int64_t>(magic->DelayTime) : 0;
}
