/*
 * Routes each touch to the first taker and turns stick positions into movement wishes.
 * onTouchBegan picks the taker and records a grabbed stick in m_nActiveStick, which onTouchMoved
 * uses to pass the drag on. UpdateRockerPos reads the stick's direction and writes g_nTargetX,
 * g_nTargetY and g_ChrAction, which the action pipeline consumes and clears, so it has to run
 * again for every further step. A tap on the ground instead starts a path search, using the cell
 * conversions defined here.
 */
#include "scene/PlayerTouch.h"

#include <cmath>

#include "actors/Actor.h"
#include "core/Globals.h"
#include "engine/core/Clock.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "net/SendSocket.h"
#include "scene/AutoWalk.h"
#include "scene/GameScene.h"
#include "scene/Joystick.h"
#include "scene/PathFind.h"
#include "scene/PlayerAction.h"
#include "scene/PlayerOptions.h"
#include "scene/SceneGlobals.h"
#include "scene/SceneOptions.h"
#include "tooltips/TipsManagerEx.h"
#include "ui/PromptManager.h"
#include "ui/UIManagerEx.h"

int32_t g_nMouseX = 0;
int32_t g_nMouseY = 0;
bool g_boNoSuoDing = false;
bool g_boetix = false;
int32_t g_nMagicIDS = 0;
int32_t g_nMagicIDK = 0;
int32_t g_nAreaStateValue = 0;

namespace {

constexpr int kRequestNpcDialog = 1010;
constexpr int kRequestOpenStall = 9055;
// A joystick step of the single stick runs when the knob is pushed farther than this.
constexpr float kRunPush = 2.5f * 20;

// Round half away from zero.
int RoundAway(double v) { return static_cast<int>(std::lround(v)); }

// The touch lies closer to the knob of `stick` than the knob is wide.
bool OnKnob(JoyStick* stick, engine::Sprite* knob, engine::Touch* touch) {
    if (!stick || !knob || !stick->isVisible()) return false;
    // The knob's position is local to the stick, so it is brought into world space before it is
    // compared with the touch. The reach is the full width, not half: a knob 60 wide takes touches
    // less than 60 away.
    const engine::Vec2 k = stick->convertToWorldSpace(knob->getPosition());
    const engine::Vec2 d = touch->getLocation() - k;
    return std::sqrt(d.x * d.x + d.y * d.y) < knob->getContentSize().width;
}

} // namespace

void GameScene::InitJoySticks() {
    // The first call builds the sticks and later calls only retry missing pictures. Testing one
    // entry is enough because all three pointers are set together at the end.
    if (m_pJoyStick[0]) {
        // A stick whose pictures could not be had yet tries again.
        if (!m_pJoyStick[JoyStick::kSingle]->getRocker()) m_pJoyStick[JoyStick::kSingle]->Init();
        if (!m_pJoyStick[JoyStick::kRun]->getRocker1()) m_pJoyStick[JoyStick::kRun]->Init1();
        if (!m_pJoyStick[JoyStick::kWalk]->getRocker2()) m_pJoyStick[JoyStick::kWalk]->Init2();
        return;
    }
    setTouchEnabled(true);
    auto single = engine::make<JoyStick>();
    auto run = engine::make<JoyStick>();
    auto walk = engine::make<JoyStick>();
    single->Init();
    run->Init1();
    walk->Init2();
    // The sticks become children of the scene before the local handles go out of scope;
    // m_pJoyStick only keeps plain pointers to them.
    for (auto* stick : {single.get(), run.get(), walk.get()}) addChild(stick, 0);
    m_pJoyStick[JoyStick::kSingle] = single.get();
    m_pJoyStick[JoyStick::kRun] = run.get();
    m_pJoyStick[JoyStick::kWalk] = walk.get();
}

void GameScene::m_yaogan(bool twoSticks) {
    g_Yaogan = twoSticks;
    if (m_pJoyStick[JoyStick::kSingle]) m_pJoyStick[JoyStick::kSingle]->setVisible(!twoSticks);
    if (m_pJoyStick[JoyStick::kRun]) m_pJoyStick[JoyStick::kRun]->setVisible(twoSticks);
    if (m_pJoyStick[JoyStick::kWalk]) m_pJoyStick[JoyStick::kWalk]->setVisible(twoSticks);
    if (MainUIExpProgress* panel = m_pMainUILayer ? m_pMainUILayer->GetBottomPanel() : nullptr)
        panel->Refreshqh(twoSticks);
}

bool GameScene::onTouchBegan(engine::Touch* touch) {
    if (!touch) return false;
    // A prompt waiting for its answer holds every touch: the HUD hands it
    // to the prompt, and nothing behind it (the tooltip's buttons, the
    // sticks, the map) hears of it.
    if (PromptManager::GetInstance()->IsPresence()) {
        if (m_pMainUILayer) m_pMainUILayer->TouchDown(touch);
        return true;
    }
    // The item tooltip's own buttons take a touch first; any other touch
    // closes the tooltip.
    TipsManagerEx* tips = TipsManagerEx::GetInstance();
    if (tips->RouteTouchBegan(touch)) return true;
    tips->Close();
    if (m_pMainUILayer && m_pMainUILayer->TouchDown(touch)) return true;
    // Only a touch that the HUD did not take gets this far.
    if (MainUIExpProgress* panel = m_pMainUILayer ? m_pMainUILayer->GetBottomPanel() : nullptr)
        panel->ShowKeypadPanel();

    // The joystick under the finger takes the touch.
    const int kinds[3] = {JoyStick::kSingle, JoyStick::kRun, JoyStick::kWalk};
    for (int kind : kinds) {
        JoyStick* stick = m_pJoyStick[kind];
        engine::Sprite* knob = !stick ? nullptr
                               : kind == JoyStick::kSingle ? stick->getRocker()
                               : kind == JoyStick::kRun    ? stick->getRocker1()
                                                           : stick->getRocker2();
        if (OnKnob(stick, knob, touch)) {
            // Recorded before the stick hears of the touch; in the two-stick layout this index
            // also decides between running and walking in UpdateRockerPos.
            m_nActiveStick = kind;
            stick->onTouchBegan(touch, kind);
            return true;
        }
    }

    const engine::Vec2 p = touch->getLocation();
    // While a skill is armed, a touch only chooses a cell: no actor is focused and no path is
    // started. The flag stays set here.
    if (g_boNoSuoDing) {
        CXYfromMouseXY(static_cast<int>(p.x), static_cast<int>(p.y), g_nMouseX, g_nMouseY);
        return true;
    }

    if (TActor* actor = GetPtInActor(p); actor && actor->Race != kRaceTouchThrough) {
        if (actor->Race == kRaceNpc) {
            g_boetix = true;
            UIManagerEx* ui = UIManagerEx::GetInstance();
            for (UINAME id : {UI_TALKNPC, UI_BUY, UI_SELL, UI_EXCHANGE})
                if (UIBase* w = ui->GetUI(id)) w->Close();
            SendClientMessage(kRequestNpcDialog, actor->ObjectId, 0, 0, 1);
            return true;
        }
        if (!actor->Dead) {
            // Focusing does not end the touch: unless the actor has an open stall, the tap goes on
            // to tap-to-walk below.
            g_FocusCret = actor;
            // In area kind 1 an actor of race 0 is only focused and does not become the attack
            // target.
            if (g_boAuto_6 && !(g_nAreaStateValue == 1 && actor->Race == 0)) g_TargetCret = actor;
            if (actor->Race == 0 && actor->StallOpen) {
                SendClientMessage(kRequestOpenStall, actor->ObjectId, actor->CellX, actor->CellY, 0);
                return true;
            }
        }
    }

    if (g_AutoPut10) {
        int cx = 0, cy = 0;
        CXYfromMouseXY(static_cast<int>(p.x), static_cast<int>(p.y), cx, cy);
        // CXYfromMouseXY adds one row: at scale 1 without shift, a tap on the exact screen centre
        // gives DrawCellY + 1. This brings it back to DrawCellY.
        --cy;
        // A tap on a cell that cannot be entered leaves the current path and its mark as they are.
        if (GetMap() && GetMap()->NewCanMove(cx, cy)) {
            StartFindMap(cx, cy);
            // The walk-target mark stands on the tapped cell, not on the
            // cell an armed skill was last given.
            g_To1X = cx;
            g_To1Y = cy;
        }
    }
    return true;
}

void GameScene::onTouchMoved(engine::Touch* touch) {
    if (!touch) return;
    TipsManagerEx::GetInstance()->RouteTouchMoved(touch);
    if (m_pMainUILayer) m_pMainUILayer->TouchMove(touch);
    if (m_nActiveStick >= 0 && m_nActiveStick < 3 && m_pJoyStick[m_nActiveStick])
        m_pJoyStick[m_nActiveStick]->onTouchMoved(touch, m_nActiveStick);
}

void GameScene::onTouchEnded(engine::Touch* touch) {
    if (!touch) return;
    TipsManagerEx::GetInstance()->RouteTouchEnded(touch);
    if (m_pMainUILayer) m_pMainUILayer->TouchUp(touch);
    // Each stick is offered the release until one claims it, so this does not depend on
    // m_nActiveStick.
    for (int kind : {JoyStick::kSingle, JoyStick::kRun, JoyStick::kWalk})
        if (m_pJoyStick[kind] && m_pJoyStick[kind]->onTouchEnded(touch, kind)) break;
}

void GameScene::UpdateRockerPos() {
    TActor* me = g_MySelf;
    JoyStick* single = m_pJoyStick[JoyStick::kSingle];
    JoyStick* run = m_pJoyStick[JoyStick::kRun];
    JoyStick* walk = m_pJoyStick[JoyStick::kWalk];
    // An own character with an open stall is not moved by the sticks.
    if (!me || !single || !run || !walk || me->StallOpen) return;

    float push = 0;
    JoyStick* active = nullptr;
    if (!g_Yaogan) {
        active = single;
        push = single->PushDistance(JoyStick::kSingle);
    } else if (m_nActiveStick == JoyStick::kRun) {
        active = run;
        push = run->PushDistance(JoyStick::kRun);
        g_nRun = 1;
    } else if (m_nActiveStick == JoyStick::kWalk) {
        active = walk;
        push = walk->PushDistance(JoyStick::kWalk);
        g_nRun = 0;
    }
    g_isRun = (g_nRun == 0 || push > kRunPush) && g_nRun != 1;
    if (!active) return;
    // With two sticks the stick itself is the choice, so this replaces the result of the push
    // distance.
    if (g_Yaogan) g_isRun = active == run;
    const int code = active->getDir();
    // Leaving here keeps a resting stick from cancelling auto-walk, digging or auto-battle and
    // from dropping the target; only a real direction does that below.
    if (code == JOY_NONE) return;

    g_boAutoDig = false;
    if (MainUIExpProgress* panel = m_pMainUILayer ? m_pMainUILayer->GetBottomPanel() : nullptr)
        panel->StopAutoBattle();
    if (g_boAutoWalk) {
        PathMap::GetInstance()->GetPointOver();
        g_boAutoWalk = false;
        g_nAutoWalkErrorCount = 0;
    }

    // A run has to aim two cells ahead, because ChooseMove turns a run toward a nearer target into
    // a walk.
    const int s = g_isRun ? 2 : 1;
    // Indexed by the stick's direction code, with y growing downward. Code 5 is (1, -1), so a run
    // from (100, 100) aims at (102, 98).
    static constexpr int kStep[9][2] = {{0, 0},  {0, -1}, {0, 1},  {-1, 0}, {1, 0},
                                        {1, -1}, {1, 1},  {-1, -1}, {-1, 1}};
    // Keeps codes outside the table's eight directions from indexing it.
    if (code < 1 || code > 8) return;
    g_nTargetX = me->CellX + kStep[code][0] * s;
    g_nTargetY = me->CellY + kStep[code][1] * s;
    g_ChrAction = g_isRun ? 1 : 0;
    if (!g_AutoPut12) {
        g_TargetCret = nullptr;
        g_nMagicIDS = 0;
        g_nMagicIDK = 0;
    }
    g_dwMoveTick = engine::nowMs();
}

void GameScene::CXYfromMouseXY(int x, int y, int& cx, int& cy) {
    cx = cy = 0;
    if (!g_MySelf) return;
    const double s = m_pContentLayer ? m_pContentLayer->getScale() : 1.0;
    const int W = WIDTHASYS, H = HIGHTASYS;
    // Counts 48-pixel cells from the screen centre, enlarged by the layer's scale. With a width of
    // 960, scale 1 and no shift, x = 600 gives 120 / 48 = 2.5, rounded to 3 cells right of the own
    // one.
    cx = g_MySelf->DrawCellX + RoundAway((s * g_MySelf->ShiftX + (x - W / 2)) / (s * 48));
    // Touch y grows upward and rows grow downward, hence H - y. The extra 32 pixels make one row
    // at any scale.
    cy = g_MySelf->DrawCellY + RoundAway((s * 32 + s * g_MySelf->ShiftY + (H - y - H / 2)) / (s * 32));
}

void GameScene::ScreenXYfromMCXY(int cx, int cy, int& x, int& y) {
    x = y = 0;
    if (!g_MySelf) return;
    // The own cell's left x and top y: the renderer's own-cell point less
    // 72 pixels across and plus 64 down.
    const SceneView v = CurrentView();
    // The result is in unscaled pixels, as the layer's scale is not applied here. A cell two
    // columns right of the own one lies 96 pixels further right.
    x = v.X0 - 72 + (cx - g_MySelf->DrawCellX) * 48 - g_MySelf->ShiftX;
    y = v.Y0 + 64 + (cy - g_MySelf->DrawCellY) * 32 - g_MySelf->ShiftY;
}

TActor* GameScene::GetPtInActor(engine::Vec2 point) {
    // The actors' screen points are top-down against the view height.
    const engine::Vec2 q(point.x, float(HIGHTASYS) - point.y);
    const float s = m_pContentLayer ? m_pContentLayer->getScale() : 1.0f;
    const engine::Vec2 shift = m_pContentLayer ? m_pContentLayer->getPosition() : engine::Vec2();
    const int originX = CurrentView().OffsetX; // the tile texture's origin
    // Walks the list backwards, so where boxes overlap the actor latest in the list is chosen.
    for (auto it = ActorList.rbegin(); it != ActorList.rend(); ++it) {
        TActor* a = *it;
        if (!a || a == g_MySelf || a->Dead || !a->Visible) continue;
        // The touch box is 70 by 90 pixels before scaling. With scale 1 and no offsets, an actor
        // at ScreenX 400, ScreenY 200 is hit for x from 365 to 435 and top-down y from 296 to 386.
        const float left = float(a->ScreenX + originX - 35) * s + shift.x;
        const float top = float(a->ScreenY + 96) * s + shift.y;
        if (q.x >= left && q.x <= left + 70 * s && q.y >= top && q.y <= top + 90 * s) return a;
    }
    return nullptr;
}

void GameScene::Cleanapk() {
    if (m_pJoyStick[JoyStick::kSingle]) m_pJoyStick[JoyStick::kSingle]->onToucapk();
}

void GameScene::Cleanapkyc(int state) {
    // Any state other than 2 hides the sticks. Only those of the current layout are changed, so
    // the other layout's sticks do not appear.
    const bool show = state == 2;
    if (g_Yaogan) {
        if (m_pJoyStick[JoyStick::kRun]) m_pJoyStick[JoyStick::kRun]->setVisible(show);
        if (m_pJoyStick[JoyStick::kWalk]) m_pJoyStick[JoyStick::kWalk]->setVisible(show);
    } else if (m_pJoyStick[JoyStick::kSingle]) {
        m_pJoyStick[JoyStick::kSingle]->setVisible(show);
    }
}
