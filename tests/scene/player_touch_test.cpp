// Touches on the play screen through the director and the play layer's
// routing, frames run by the play layer's own loop: the joystick codes and
// push distances, an armed skill, actors under the finger, tap-to-walk with
// "+GOOD" and "+FAIL", a far tap walked cell by cell, and a tapped monster
// attacked at the hit interval.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/Globals.h"
#include "core/SceneManager.h"
#include "net/ODClient.h"
#include "scene/AutoWalk.h"
#include "scene/Joystick.h"
#include "scene/PathFind.h"
#include "scene/PlayerAction.h"
#include "scene/PlayerOptions.h"
#include "scene/PlayerTouch.h"
#include "scene/SceneGlobals.h"
#include "scene/SceneOptions.h"
#include "scene/Targeting.h"
#include "support/ItemRecords.h"
#include "support/ResourcePaths.h"
#include "support/TouchDriver.h"
#include "tests/scene/PlayerFixture.h"
#include "tooltips/TipsManagerEx.h"

namespace {

using testsupport::CapturedFrame;

int ObjectOf(int x, int y) { return (x & 0xFFFF) | (y << 16); }

class PlayerTouch : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        testsupport::useClientSearchPaths(dataDir_);
        game_->InitJoySticks();
        SceneManager::GetInstance()->changeSceneEx(SCENE_GAME, 0);
        game_->m_yaogan(false);
        g_AutoPut10 = true;
        g_boAuto_6 = false;
        frame();
    }
    void TearDown() override {
        g_boNoSuoDing = false;
        g_AutoPut10 = true;
        g_boAuto_6 = false;
        game_->m_yaogan(false);
        PlayerFixture::TearDown();
    }
    // The design point (origin bottom-left) of a cell's centre row as a tap
    // for walking sees it: one row above the cell CXYfromMouseXY answers.
    engine::Vec2 TapPointOf(int cx, int cy) const {
        return {float(640 + (cx - me_->CellX) * 48), float(360 - (cy - me_->CellY) * 32)};
    }
    // Runs frames until the client has sent `n` requests or `frames` frames
    // passed: how many frames run does not hang on when the server reads.
    std::vector<CapturedFrame> RunUntilRequests(size_t n, int frames = 120) {
        for (int i = 0; i < frames && RequestsSoFar().size() < n; ++i) frame(16);
        return RequestsSoFar();
    }
    // An actor made as the actor messages make it.
    TActor* ActorAt(int id, int race, int cx, int cy) {
        game_->SendMsg(11, id, cx, cy, 4, race, 0, 0, "", 0);
        TActor* a = game_->FindActor(id);
        if (!a) return nullptr;
        a->Race = static_cast<uint8_t>(race);
        a->Ability.HP = a->Ability.MaxHP = 50;
        a->MsgQueue.clear();
        return a;
    }
    // Where the renderer would have drawn the actor so that a touch at
    // `point` (design space) finds it: the hit rectangle is found once by
    // probing, then moved there.
    void Place(TActor* a, engine::Vec2 point) {
        a->Visible = 1;
        a->ScreenX = a->ScreenY = 0;
        for (int x = -3000; x <= 3000; x += 20)
            for (int y = -1500; y <= 2200; y += 20)
                if (game_->GetPtInActor(engine::Vec2(float(x), float(y))) == a) {
                    a->ScreenX += int(point.x) - x;
                    a->ScreenY -= int(point.y) - y;
                    ASSERT_EQ(game_->GetPtInActor(point), a);
                    return;
                }
        FAIL() << "the actor is hit nowhere";
    }

    // The monster 601 at (110, 100), walled in but for (109, 100), where the
    // monster 602 (`blocker`) stands; auto-battle on, a tap on a monster
    // attacks it (drawn at kWalledInPoint).
    static constexpr engine::Vec2 kWalledInPoint{1100, 330};
    TActor* WalledInTarget(TActor*& blocker) {
        std::set<std::pair<int, int>> walls;
        for (int x = 109; x <= 111; ++x)
            for (int y = 99; y <= 101; ++y)
                if (y != 100 || x == 111) walls.insert({x, y});
        EnterMap(walls);
        g_boAuto_6 = true;
        g_AutoPut10 = false;
        g_boCanRunMon = false;
        TActor* target = ActorAt(601, 81, 110, 100);
        blocker = ActorAt(602, 81, 109, 100);
        if (target) Place(target, kWalledInPoint);
        return target;
    }

    testsupport::TouchDriver touch_{[this](int64_t ms) { frame(ms); }};
};

TEST_F(PlayerTouch, TheJoystickCodesStepTowardTheirDirections) {
    struct Case {
        float dx, dy; // drag from the knob (design space, y up)
        int code;
        int cx, cy, dir; // the step requested
    } cases[] = {
        {0, 40, JOY_UP, 100, 99, 0},        {0, -40, JOY_DOWN, 100, 101, 4},
        {-40, 0, JOY_LEFT, 99, 100, 6},     {40, 0, JOY_RIGHT, 101, 100, 2},
        {28, 28, JOY_UP_RIGHT, 101, 99, 1}, {28, -28, JOY_DOWN_RIGHT, 101, 101, 3},
        {-28, 28, JOY_UP_LEFT, 99, 99, 7},  {-28, -28, JOY_DOWN_LEFT, 99, 101, 5},
    };
    JoyStick* stick = game_->m_pJoyStick[JoyStick::kSingle];
    ASSERT_NE(stick, nullptr);
    ASSERT_TRUE(stick->isVisible());
    const engine::Vec2 home = JoyStick::kSingleHome;
    size_t sent = 0;
    for (const Case& c : cases) {
        EnterMap({});
        sent = 0;
        touch_.press(home, 1);
        EXPECT_EQ(stick->getTouchId(), 1);
        touch_.move(home + engine::Vec2(c.dx, c.dy), 1);
        EXPECT_EQ(stick->getDir(), c.code);
        const auto requests = RunUntilRequests(sent + 1);
        touch_.release(home, 1);
        ASSERT_GE(requests.size(), 1u) << c.code;
        const TDefaultMessage h = requests[0].header();
        EXPECT_EQ(h.MsgCode, 3011) << "a push of 40 pixels walks (code " << c.code << ")";
        EXPECT_EQ(h.Object, ObjectOf(c.cx, c.cy)) << c.code;
        EXPECT_EQ(h.P2, c.dir) << c.code;
        EXPECT_EQ(stick->getTouchId(), -1);
        EXPECT_EQ(stick->getDir(), JOY_NONE);
        Inject("+GOOD");
    }
}

TEST_F(PlayerTouch, PushedFartherThanFiftyPixelsTheSingleStickRuns) {
    struct Case {
        float push;
        int run; // g_nRun
        int code, y;
    } cases[] = {{50, 2, 3011, 99}, {51, 2, 3013, 98}, {51, 1, 3011, 99}, {20, 0, 3013, 98}};
    const engine::Vec2 home = JoyStick::kSingleHome;
    for (const Case& c : cases) {
        EnterMap({});
        g_nRun = c.run;
        touch_.press(home, 2);
        touch_.move(home + engine::Vec2(0, c.push), 2);
        const auto requests = RunUntilRequests(1);
        touch_.release(home, 2);
        ASSERT_GE(requests.size(), 1u) << c.push;
        EXPECT_EQ(requests[0].header().MsgCode, c.code) << c.push << " pixels, g_nRun " << c.run;
        EXPECT_EQ(requests[0].header().Object, ObjectOf(100, c.y)) << c.push << " pixels, g_nRun " << c.run;
        Inject("+GOOD");
    }
}

TEST_F(PlayerTouch, ATouchAwayFromTheKnobLeavesTheStickAlone) {
    JoyStick* stick = game_->m_pJoyStick[JoyStick::kSingle];
    const float width = stick->getRocker()->getContentSize().width;
    g_AutoPut10 = false;
    touch_.tapAt(JoyStick::kSingleHome + engine::Vec2(width + 2, 0), 3);
    EXPECT_EQ(stick->getTouchId(), -1);
    EXPECT_EQ(stick->getDir(), JOY_NONE);
    frame();
    EXPECT_TRUE(RequestsSoFar().empty());
}

TEST_F(PlayerTouch, TwoStickModeRunsWithTheRunStickAndLeavesTheSingleStickWalking) {
    game_->m_yaogan(true);
    EXPECT_FALSE(game_->m_pJoyStick[JoyStick::kSingle]->isVisible());
    const engine::Vec2 home = JoyStick::kRunHome;
    touch_.press(home, 4);
    touch_.move(home + engine::Vec2(30, 0), 4);
    const auto requests = RunUntilRequests(1);
    touch_.release(home, 4);
    ASSERT_GE(requests.size(), 1u);
    EXPECT_EQ(requests[0].header().MsgCode, 3013) << "the run stick runs at any push";
    EXPECT_EQ(requests[0].header().Object, ObjectOf(102, 100));
    EXPECT_EQ(g_nRun, 1) << "after the run stick the single stick walks only";
}

TEST_F(PlayerTouch, ATouchOnTheMapClosesTheItemTooltip) {
    TipsManagerEx* tips = TipsManagerEx::GetInstance();
    const TClientItem item = testsupport::MakeItem("金创药", 701, 0);
    tips->SetShowData(&item, 0, TStdItem{}, "", false);
    tips->Show({300, 400}, 0);
    ASSERT_TRUE(tips->IsPresence());
    touch_.tapAt(TapPointOf(106, 104), 5);
    EXPECT_FALSE(tips->IsPresence());
}

TEST_F(PlayerTouch, AnArmedSkillTakesTheTouchedCell) {
    g_boNoSuoDing = true;
    touch_.tapAt(TapPointOf(103, 97), 5);
    EXPECT_EQ(g_nMouseX, 103);
    EXPECT_EQ(g_nMouseY, 98) << "the armed skill takes the cell under the point as it is";
    frame();
    EXPECT_TRUE(RequestsSoFar().empty()) << "no walk";
}

TEST_F(PlayerTouch, InATallerViewTheTapFindsTheActorWhereItIsDrawn) {
    // The scene draws in top-down pixels against the view height, so with
    // the same screen point an actor sits 180 pixels higher in a view 900
    // pixels high than in one of 720.
    TActor* npc = ActorAt(501, 50, 105, 95);
    ASSERT_NE(npc, nullptr);
    const engine::Vec2 at(760, 430);
    Place(npc, at);
    const int sx = npc->ScreenX, sy = npc->ScreenY;
    struct ViewHeight {
        ~ViewHeight() { HIGHTASYS = 720; }
    } restore;
    HIGHTASYS = 900;
    const engine::Vec2 drawn = at + engine::Vec2(0, 180);
    EXPECT_EQ(game_->GetPtInActor(at), nullptr);
    EXPECT_EQ(game_->GetPtInActor(drawn), npc);
    npc->ScreenX = sx;
    npc->ScreenY = sy;
    touch_.tapAt(drawn, 6);
    auto sent = Requests(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header().MsgCode, 1010);
    EXPECT_EQ(sent[0].header().Object, 501);
}

TEST_F(PlayerTouch, ActorsUnderTheFinger) {
    const engine::Vec2 npcAt(760, 430), monsterAt(520, 300), stallAt(760, 300), passAt(520, 430);
    TActor* npc = ActorAt(501, 50, 105, 95);
    TActor* monster = ActorAt(502, 81, 95, 104);
    TActor* stall = ActorAt(503, 0, 106, 104);
    TActor* through = ActorAt(504, 10, 96, 96);
    ASSERT_TRUE(npc && monster && stall && through);
    stall->StallOpen = 1;
    auto placeAll = [&] {
        Place(npc, npcAt);
        Place(monster, monsterAt);
        Place(stall, stallAt);
        Place(through, passAt);
    };
    placeAll();
    touch_.tapAt(npcAt, 6);
    auto sent = Requests(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header().MsgCode, 1010);
    EXPECT_EQ(sent[0].header().Object, 501);
    EXPECT_EQ(sent[0].header().P3, 1);
    EXPECT_TRUE(g_boetix);

    g_boAuto_6 = true;
    placeAll();
    touch_.tapAt(monsterAt, 6);
    EXPECT_EQ(g_FocusCret, monster);
    EXPECT_EQ(g_TargetCret, monster);

    // A living monster does not end the handling: tap-to-walk goes on.
    placeAll();
    touch_.tapAt(stallAt, 6);
    bool stallAsked = false;
    for (const auto& r : RequestsSoFar())
        stallAsked = stallAsked || (r.header().MsgCode == 9055 && r.header().Object == 503 &&
                                    r.header().P1 == 106 && r.header().P2 == 104);
    EXPECT_TRUE(stallAsked);

    g_AutoPut10 = false;
    g_FocusCret = nullptr;
    placeAll();
    touch_.tapAt(passAt, 6);
    EXPECT_EQ(g_FocusCret, nullptr) << "race 10 is touched through";
}

TEST_F(PlayerTouch, ATapOnAFreeCellWalksOneStepConfirmedWithGood) {
    touch_.tapAt(TapPointOf(101, 100), 7);
    const auto sent = RunUntilRequests(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header().MsgCode, 3011);
    EXPECT_EQ(sent[0].header().Object, ObjectOf(101, 100));
    EXPECT_EQ(me_->CellX, 101);
    EXPECT_TRUE(ActionLock);
    Inject("+GOOD");
    EXPECT_FALSE(ActionLock);
    for (int i = 0; i < 60 && (g_boAutoWalk || !me_->IsIdle()); ++i) frame(16);
    EXPECT_FALSE(g_boAutoWalk) << "arrived";
    EXPECT_EQ(me_->CellX, 101);
    EXPECT_EQ(Requests(1).size(), 1u) << "one step only";
}

TEST_F(PlayerTouch, ATapRefusedWithFailRollsBackToTheSavedCellAndDirection) {
    me_->Dir = 6;
    touch_.tapAt(TapPointOf(100, 101), 8);
    ASSERT_EQ(RunUntilRequests(1).size(), 1u);
    EXPECT_EQ(me_->CellY, 101);
    Inject("+FAIL");
    EXPECT_EQ(me_->CellX, 100);
    EXPECT_EQ(me_->CellY, 100);
    EXPECT_EQ(me_->Dir, 6);
    EXPECT_TRUE(ActionFailLock);
}

// Walking into a closed door asks the server to open it; the walk runs into
// it every frame meanwhile, but the door is asked again only after a pause.
TEST_F(PlayerTouch, AClosedDoorWalkedIntoIsAskedOnceAndAgainOnlyAfterAPause) {
    auto doorAsks = [&] {
        std::vector<CapturedFrame> asks;
        for (const auto& r : RequestsSoFar())
            if (r.header().MsgCode == 1002) asks.push_back(r);
        return asks;
    };
    // A server that never answers: 2 s of walking into the door.
    EnterMap({}, {{101, 100}});
    touch_.tapAt(TapPointOf(101, 100), 12);
    for (int i = 0; i < 125; ++i) frame(16);
    auto asks = doorAsks();
    ASSERT_GE(asks.size(), 2u) << "asked again while the player still walks into it";
    EXPECT_LE(asks.size(), 5u) << "not every frame";
    EXPECT_EQ(asks[0].header().Object, 1);
    EXPECT_EQ(asks[0].header().P1, 101);
    EXPECT_EQ(asks[0].header().P2, 100);
    EXPECT_EQ(me_->CellX, 100);

    // A server that opens it 0.3 s later: one ask, then the walk goes through.
    EnterMap({}, {{101, 100}});
    touch_.tapAt(TapPointOf(101, 100), 12);
    for (int i = 0; i < 19; ++i) frame(16);
    Inject(ODClient::EncodeMessage(ODClient::MakeDefaultMsg(612, 1, 101, 100, 0, 0)));
    for (int i = 0; i < 60 && me_->CellX != 101; ++i) {
        frame(16);
        if (ActionLock) Inject("+GOOD");
    }
    EXPECT_EQ(me_->CellX, 101) << "walked through the opened door";
    EXPECT_EQ(doorAsks().size(), 1u);
}

TEST_F(PlayerTouch, ATapToWalkMarksItsOwnCell) {
    // An armed skill was given a cell before; the tap's mark does not stand there.
    g_nMouseX = 103;
    g_nMouseY = 98;
    touch_.tapAt(TapPointOf(105, 102), 13);
    EXPECT_TRUE(g_boAutoWalk);
    EXPECT_EQ(g_To1X, 105);
    EXPECT_EQ(g_To1Y, 102);
    // Without a skill cell at all the mark still has one.
    EnterMap({});
    g_nMouseX = g_nMouseY = 0;
    touch_.tapAt(TapPointOf(97, 100), 13);
    EXPECT_EQ(g_To1X, 97);
    EXPECT_EQ(g_To1Y, 100);
    g_nMouseX = g_nMouseY = 0;
}

TEST_F(PlayerTouch, AFarTapPlansAPathAndWalksItCellByCell) {
    // A wall straight ahead: the path goes round it.
    EnterMap({{102, 99}, {102, 100}, {102, 101}});
    touch_.tapAt(TapPointOf(105, 100), 9);
    ASSERT_TRUE(PathMap::GetInstance()->IsPathReady() || g_boAutoWalk);
    for (int i = 0; i < 600 && !(me_->CellX == 105 && me_->CellY == 100); ++i) {
        frame(16);
        if (ActionLock) Inject("+GOOD");
    }
    std::vector<std::pair<int, int>> visited;
    for (const auto& r : RequestsSoFar()) visited.emplace_back(r.header().Object & 0xFFFF, r.header().Object >> 16);
    EXPECT_EQ(me_->CellX, 105);
    EXPECT_EQ(me_->CellY, 100);
    ASSERT_GE(visited.size(), 2u) << "more than one step";
    for (const auto& [x, y] : visited) EXPECT_FALSE(x == 102 && y >= 99 && y <= 101) << "never into the wall: " << x << "," << y;
    EXPECT_EQ(visited.back(), std::make_pair(105, 100));
    for (int i = 0; i < 30; ++i) frame(16);
    EXPECT_FALSE(g_boAutoWalk);
}

TEST_F(PlayerTouch, AnUnreachableTargetIsSearchedForAgainOnlyOnceTheWayMayHaveChanged) {
    TActor* blocker = nullptr;
    TActor* target = WalledInTarget(blocker);
    ASSERT_TRUE(target && blocker);
    touch_.tapAt(kWalledInPoint, 10);
    ASSERT_EQ(g_TargetCret, target);
    const int64_t searched = Time;
    EXPECT_GT(searched, 0) << "the target was searched for";
    EXPECT_FALSE(g_boAutoWalk);
    for (int i = 0; i < 30; ++i) frame(16);
    EXPECT_EQ(Time, searched) << "nothing changed: no new search";
    EXPECT_FALSE(g_boAutoWalk);

    // The blocker steps aside: the way is searched again and walked.
    blocker->CellY = 103;
    frame(16);
    EXPECT_GT(Time, searched);
    EXPECT_TRUE(g_boAutoWalk);
    EXPECT_EQ(PathMap::GetInstance()->GetTarget(), engine::Vec2(110, 100));
}

TEST_F(PlayerTouch, AnyChangeOfTheActorListMakesTheFailedSearchRunAgain) {
    TActor* blocker = nullptr;
    TActor* target = WalledInTarget(blocker);
    ASSERT_TRUE(target && blocker && ActorAt(603, 81, 95, 95));
    touch_.tapAt(kWalledInPoint, 10);
    ASSERT_EQ(g_TargetCret, target);
    ASSERT_FALSE(g_boAutoWalk);

    // What the server's actor messages change, one after another.
    struct Change {
        const char* what;
        std::function<void()> change;
        bool searched, walks;
    };
    const Change changes[] = {
        {"nothing", [] {}, false, false},
        {"a monster elsewhere steps to another cell", [&] { game_->SendMsg(11, 603, 96, 95, 4, 81, 0, 0, "", 0); },
         true, false},
        {"nothing again", [] {}, false, false},
        {"a monster comes", [&] { ActorAt(604, 81, 90, 104); }, true, false},
        {"it goes", [&] { game_->SendMsg(29, 604, 0, 0, 0, 0, 0, 0, "", 0); }, true, false},
        {"the neighbour dies", [&] { game_->SendMsg(33, 602, 109, 100, 4, 81, 0, 0, "", 0); }, true, true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const int64_t searched = Time;
        c.change();
        for (int i = 0; i < 3; ++i) frame(16);
        EXPECT_EQ(Time > searched, c.searched);
        EXPECT_EQ(g_boAutoWalk, c.walks);
    }
}

TEST_F(PlayerTouch, AWalkGoesThroughTheFocusedActorButNotThroughAnother) {
    // A walled room whose only door (105, 100) a monster stands in.
    std::set<std::pair<int, int>> walls;
    for (int x = 105; x <= 111; ++x)
        for (int y = 97; y <= 103; ++y)
            if ((x == 105 || x == 111 || y == 97 || y == 103) && !(x == 105 && y == 100)) walls.insert({x, y});
    EnterMap(walls);
    g_boCanRunMon = false;
    TActor* guard = ActorAt(603, 81, 105, 100);
    ASSERT_NE(guard, nullptr);
    touch_.tapAt(TapPointOf(108, 100), 11);
    EXPECT_FALSE(g_boAutoWalk) << "the monster in the door blocks the way";

    // Touched, the monster is the focused actor: its cell may be passed.
    g_AutoPut10 = false;
    const engine::Vec2 at(880, 330);
    Place(guard, at);
    touch_.tapAt(at, 11);
    ASSERT_EQ(g_FocusCret, guard);
    g_AutoPut10 = true;
    touch_.tapAt(TapPointOf(108, 100), 11);
    ASSERT_TRUE(g_boAutoWalk);
    const std::vector<engine::Vec2>& way = PathMap::GetInstance()->GetTracedPath();
    EXPECT_NE(std::find(way.begin(), way.end(), engine::Vec2(105, 100)), way.end()) << "through the door";
    EXPECT_EQ(way.back(), engine::Vec2(108, 100));
}

TEST_F(PlayerTouch, ATappedMonsterIsAttackedAtTheHitInterval) {
    g_boAuto_6 = true;
    g_AutoPut10 = false;
    const engine::Vec2 at(690, 330);
    TActor* monster = ActorAt(601, 81, 101, 100);
    ASSERT_NE(monster, nullptr);
    Place(monster, at);
    touch_.tapAt(at, 10);
    ASSERT_EQ(g_TargetCret, monster);
    std::vector<int64_t> hits;
    // The server answers every request at once; a hit starts when the own
    // actor takes up action 14.
    int previous = me_->CurAction;
    const size_t startedDuringTap = previous == 14 ? 1 : 0;
    for (int i = 0; i < 250; ++i) {
        frame(16);
        if (me_->CurAction == 14 && previous != 14) hits.push_back(clock_.nowMs());
        previous = me_->CurAction;
        if (ActionLock) Inject("+GOOD");
    }
    const auto sent = Requests(hits.size() + startedDuringTap);
    size_t hitRequests = 0;
    for (const auto& r : sent) hitRequests += r.header().MsgCode == 3014;
    EXPECT_EQ(hitRequests, hits.size() + startedDuringTap) << "each hit is sent";
    ASSERT_GE(hits.size(), 2u);
    // The default interval is 1,400 ms; the next hit starts in the first frame after it.
    for (size_t k = 1; k < hits.size(); ++k) {
        EXPECT_GT(hits[k] - hits[k - 1], 1400);
        EXPECT_LE(hits[k] - hits[k - 1], 1400 + 2 * 16);
    }
}

} // namespace

namespace {

TEST_F(PlayerTouch, TheScreenCentreIsTheRowBelowTheOwnCellAndTapToWalkTakesTheOwnCell) {
    int cx = 0, cy = 0;
    game_->CXYfromMouseXY(640, 360, cx, cy);
    EXPECT_EQ(cx, 100);
    EXPECT_EQ(cy, 101);
    game_->CXYfromMouseXY(640 + 48 * 3, 360 + 32 * 2, cx, cy);
    EXPECT_EQ(cx, 103);
    EXPECT_EQ(cy, 99);
    // A tap at the centre walks to the own cell: nothing to do.
    touch_.tapAt({640, 360}, 11);
    frame();
    EXPECT_FALSE(g_boAutoWalk);
    EXPECT_TRUE(RequestsSoFar().empty());
}

TEST_F(PlayerTouch, TheSticksOfTheModeAreShownAndHidden) {
    JoyStick* single = game_->m_pJoyStick[JoyStick::kSingle];
    JoyStick* run = game_->m_pJoyStick[JoyStick::kRun];
    JoyStick* walk = game_->m_pJoyStick[JoyStick::kWalk];
    game_->Cleanapkyc(1);
    EXPECT_FALSE(single->isVisible());
    game_->Cleanapkyc(2);
    EXPECT_TRUE(single->isVisible());
    EXPECT_FALSE(run->isVisible());
    game_->m_yaogan(true);
    EXPECT_TRUE(g_Yaogan);
    EXPECT_FALSE(single->isVisible());
    game_->Cleanapkyc(1);
    EXPECT_FALSE(run->isVisible());
    EXPECT_FALSE(walk->isVisible());
    game_->Cleanapkyc(2);
    EXPECT_TRUE(run->isVisible());
    EXPECT_TRUE(walk->isVisible());
    // A held touch is not released by a mode change.
    touch_.press(JoyStick::kWalkHome, 12);
    EXPECT_EQ(walk->getTouchId(), 12);
    game_->m_yaogan(false);
    EXPECT_EQ(walk->getTouchId(), 12);
    touch_.release(JoyStick::kWalkHome, 12);
}

} // namespace
