// Walking a found path: arrival, a path that is gone, blocked steps that
// make the walk plan again, the same cell asked again during auto-battle,
// the joystick taking over (or not, in a stall), and the walk links of an
// NPC's page.
#include <gtest/gtest.h>

#include "scene/AutoWalk.h"
#include "scene/Joystick.h"
#include "scene/PathFind.h"
#include "scene/PlayerAction.h"
#include "scene/SceneGlobals.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/scene/PlayerFixture.h"
#include "ui/UIManagerEx.h"
#include "windows/social/TalkNpcUI.h"

namespace {

class AutoWalk : public PlayerFixture {};

TEST_F(AutoWalk, AWalkHandsOutItsPointsAndStopsOnArrival) {
    ASSERT_TRUE(game_->StartFindMap(104, 100));
    EXPECT_TRUE(g_boAutoWalk);
    g_To1X = 104;
    g_To1Y = 100;
    AutoFindPathTimer();
    // The first point is the start itself; the next one is two cells on: a run.
    EXPECT_EQ(g_nTargetX, 100);
    g_nTargetX = -1;
    AutoFindPathTimer();
    EXPECT_EQ(g_nTargetX, 102);
    EXPECT_EQ(g_ChrAction, 1);
    // Standing on the end cell: the walk ends and the marker goes.
    me_->CellX = 104;
    AutoFindPathTimer();
    EXPECT_FALSE(g_boAutoWalk);
    EXPECT_FALSE(PathMap::GetInstance()->IsPathReady());
    EXPECT_EQ(g_To1X, 0);
    EXPECT_EQ(g_To1Y, 0);
}

TEST_F(AutoWalk, FourBlockedStepsPlanAgainFromTheOwnCell) {
    ASSERT_TRUE(game_->StartFindMap(110, 100));
    g_nAutoWalkErrorCount = kAutoWalkMaxErrors;
    me_->CellX = 103;
    AutoFindPathTimer();
    EXPECT_TRUE(g_boAutoWalk);
    EXPECT_EQ(g_nAutoWalkErrorCount, 0);
    EXPECT_EQ(PathMap::GetInstance()->GetPathPoint().x, 103.f) << "the new path starts where the player stands";
    // During auto-battle the walk is given up instead.
    ASSERT_TRUE(game_->StartFindMap(110, 100));
    g_AutoAttackMonster = true;
    g_nAutoWalkErrorCount = kAutoWalkMaxErrors;
    AutoFindPathTimer();
    EXPECT_FALSE(g_boAutoWalk);
    EXPECT_FALSE(PathMap::GetInstance()->IsPathReady());
}

TEST_F(AutoWalk, NoPathNoWalkAndTheSameCellWaitsDuringAutoBattle) {
    EnterMap({{110, 99}, {110, 101}, {109, 100}, {111, 100}, {109, 99}, {111, 99}, {109, 101}, {111, 101}});
    EXPECT_FALSE(game_->StartFindMap(110, 100)) << "walled in";
    EXPECT_FALSE(g_boAutoWalk);
    EXPECT_TRUE(game_->StartFindMap(100, 100)) << "the own cell";
    EXPECT_FALSE(g_boAutoWalk);

    g_AutoAttackMonster = true;
    ASSERT_TRUE(game_->StartFindMap(105, 105));
    clock_.advance(349);
    EXPECT_FALSE(game_->StartFindMap(105, 105)) << "the same cell within 349 ms";
    clock_.advance(1);
    EXPECT_TRUE(game_->StartFindMap(105, 105));
}

// A search reads the walk grid a 16 x 16 piece at a time: a piece blocks
// the cells of the actors that stand inside it and no others, however close
// an actor stands outside its edges.
TEST_F(AutoWalk, APieceOfTheWalkGridBlocksOnlyTheActorsInsideIt) {
    constexpr int kLeft = 64, kTop = 80, kSide = 16;
    const struct {
        int x, y;
        bool inside;
    } actors[] = {
        {kLeft + kSide, kTop + 5, false},   // just right of the piece
        {kLeft - 1, kTop + 5, false},       // just left
        {kLeft + 5, kTop + kSide, false},   // just below
        {kLeft + 5, kTop - 1, false},       // just above
        {kLeft + kSide, kTop + kSide - 1, false}, // right of the last row
        {kLeft, kTop, true},
        {kLeft + kSide - 1, kTop + kSide - 1, true},
    };
    int id = 900;
    for (const auto& a : actors) game_->NewActor(id++, uint16_t(a.x), uint16_t(a.y), 4, 0, 0, 0)->Visible = 1;
    std::vector<uint8_t> piece(kSide * kSide, 7);
    MakeWalkFill(game_)(kLeft, kTop, kSide, kSide, piece.data());
    std::vector<uint8_t> want(kSide * kSide, 1);
    for (const auto& a : actors)
        if (a.inside) want[size_t(a.y - kTop) * kSide + size_t(a.x - kLeft)] = 0;
    EXPECT_EQ(piece, want);
}

TEST_F(AutoWalk, TheJoystickEndsTheWalkExceptInAStall) {
    game_->InitJoySticks();
    game_->m_yaogan(false);
    JoyStick* stick = game_->m_pJoyStick[JoyStick::kSingle];
    ASSERT_NE(stick, nullptr);
    ASSERT_TRUE(game_->StartFindMap(110, 100));
    stick->checkDirection(0); // right

    me_->StallOpen = 1;
    game_->UpdateRockerPos();
    EXPECT_TRUE(g_boAutoWalk) << "in a stall the joystick moves nothing";
    EXPECT_EQ(g_nTargetX, -1);

    me_->StallOpen = 0;
    g_TargetCret = me_;
    game_->UpdateRockerPos();
    EXPECT_FALSE(g_boAutoWalk);
    EXPECT_FALSE(PathMap::GetInstance()->IsPathReady());
    EXPECT_EQ(g_nTargetX, 101);
    EXPECT_EQ(g_nTargetY, 100);
    EXPECT_EQ(g_TargetCret, nullptr) << "the joystick drops the target";
    stick->Release(JoyStick::kSingle);
    EXPECT_EQ(stick->getDir(), JOY_NONE);
}

// A "@_move" link tapped on the NPC's page: a walkable cell stops
// auto-battle and starts the walk with nothing sent; a wall, a cell off the
// map or a link without both numbers goes to the NPC as the choice. A
// walkable cell without a path has stopped auto-battle but goes to the NPC.
TEST_F(AutoWalk, MoveLinksOnTheNpcPageWalkThereOrGoToTheNpc) {
    EnterMap({{120, 100}, {130, 99}, {130, 101}, {129, 100}, {131, 100}, {129, 99}, {131, 99}, {129, 101}, {131, 101}});
    auto* page = dynamic_cast<TalkNpcUI*>(UIManagerEx::GetInstance()->GetUI(UI_TALKNPC));
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* link;
        bool walks, battleStops;
    } const cases[] = {
        {"@_move:110:100", true, true},
        {"@_move:120:100", false, false}, // a wall
        {"@_move:250:10", false, false},  // off the map
        {"@_move:110", false, false},     // one number
        {"@_move:130:100", false, true},  // walled in: no path
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        PathMap::GetInstance()->GetPointOver();
        g_boAutoWalk = false;
        g_AutoAttackMonster = true;
        if (!page->isVisible()) UIManagerEx::GetInstance()->Open(UI_TALKNPC);
        page->setData(55, std::string("<Go/") + c.link + ">", 0, "");
        ASSERT_EQ(page->GetRichText()->GetLinkLabels().size(), 1u);
        engine::Node* link = page->GetRichText()->GetLinkLabels()[0].get();
        const engine::Size size = link->getContentSize();
        auto touch = uitest::touchAt(link->convertToWorldSpace({size.width / 2, size.height / 2}));
        const size_t before = RequestsSoFar().size();
        page->TouchDown(touch.get());
        page->TouchUp(touch.get());
        const auto sent = RequestsSoFar();
        EXPECT_EQ(g_boAutoWalk, c.walks);
        EXPECT_EQ(g_AutoAttackMonster, !c.battleStops);
        if (c.walks) {
            EXPECT_EQ(sent.size(), before) << "a started walk sends nothing";
            EXPECT_EQ(PathMap::GetInstance()->GetTarget(), engine::Vec2(110, 100));
            continue;
        }
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back().header().MsgCode, 1011);
        EXPECT_EQ(sent.back().header().Object, 55);
        EXPECT_EQ(sent.back().text(22), c.link);
    }
    g_AutoAttackMonster = false;
    UIManagerEx::GetInstance()->Close(UI_TALKNPC);
}

} // namespace
