// The world map: the path curve, a tap on the picture marking a cell that the
// buttons walk or teleport to, waypoints, the random-teleport items and the
// list of named points.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <tuple>

#include "engine/render/Label.h"
#include "messages/MapState.h"
#include "scene/AutoPlay.h"
#include "scene/AutoWalk.h"
#include "scene/PathFind.h"
#include "support/LayoutChecker.h"
#include "support/MapFileWriter.h"
#include "tests/net/RequestGroups.h"
#include "tests/windows/items/ItemWindowFixture.h"
#include "windows/social/BigMapUI.h"
#include "support/WaitFor.h"

namespace {

using engine::Vec2;

// The first point of the line is left out and its last point is kept even when the remaining gap
// is shorter than the spacing. A line with no length, or a spacing that is not positive, gives
// back just the first point.
TEST(BigMapCurveTest, PointsAreSpacedAlongThePolyline) {
    struct Case {
        const char* name;
        std::vector<Vec2> line;
        float spacing;
        std::vector<Vec2> dots;
    };
    // The corner case measures distance along the line, not straight across: the dot at 8 lies on
    // the first leg, the one at 16 uses up that leg's 10 and lands 6 up the second, at (10, 6),
    // and the end at 20 closes the list.
    const Case cases[] = {
        {"one point", {{5, 5}}, 8, {{5, 5}}},
        {"no length", {{5, 5}, {5, 5}}, 8, {{5, 5}}},
        {"length 20 gives 8, 16 and the end", {{0, 0}, {20, 0}}, 8, {{8, 0}, {16, 0}, {20, 0}}},
        {"an exact multiple ends on the end", {{0, 0}, {0, 16}}, 8, {{0, 8}, {0, 16}}},
        {"round a corner", {{0, 0}, {10, 0}, {10, 10}}, 8, {{8, 0}, {10, 6}, {10, 10}}},
        {"shorter than the spacing", {{0, 0}, {3, 4}}, 8, {{3, 4}}},
        {"a spacing that is not positive", {{0, 0}, {30, 0}}, 0, {{0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vec2> got = calculateEquallySpacedPointsOnCurve(c.line, c.spacing);
        // A fatal check, because the loop below indexes both lists by the same position.
        ASSERT_EQ(got.size(), c.dots.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.dots[i].x, 1e-4) << i;
            EXPECT_NEAR(got[i].y, c.dots[i].y, 1e-4) << i;
        }
    }
    // The points differ by 3 and 4, so the distance is 5; a quarter of the way from 10 to 20 is
    // 12.5.
    EXPECT_FLOAT_EQ(distanceBetweenPoints({1, 1}, {4, 5}), 5);
    EXPECT_FLOAT_EQ(lerp({0, 10}, {10, 20}, 0.25f).y, 12.5f);
}

// These paths start at the layout's root child daditu, while the window's GetNode is given names
// relative to it, such as mapGround/markPoint/Text. Renaming a node in the layout breaks both
// forms.
TEST(BigMapLayoutTest, LayoutHoldsEveryWidgetTheWindowFinds) {
    EXPECT_TRUE(testsupport::checkLayout(
        "BigMap.csb", {"daditu:ImageView", "daditu/Sprite_S", "daditu/ListView:ListView", "daditu/npc_btn:Button",
                       "daditu/mapGround", "daditu/close_btn:Button", "daditu/mapGround/mapSprite:Sprite",
                       "daditu/mapGround/markPoint", "daditu/mapGround/markPoint/Text:Text", "daditu/mapName:Text",
                       "daditu/autoPath_btn:Button", "daditu/random_btn:Button", "daditu/move_btn:Button"}));
}

// A 200 x 200 map with a wall at (4, 10), the mini-map picture of 300 x 200
// pixels, the own actor at (33, 44) and the world map open on it.
class BigMapTest : public itemtest::ItemWindowFixture {
protected:
    // Tapped through picture pixel (6, 189): 6 x 32 / 48 = 4 across, and 199 - 189 = 10 down from
    // the top. Being static constants, they can be used in the map writer's lambda without a
    // capture.
    static constexpr int kWallX = 4, kWallY = 10;
    void SetUp() override {
        ItemWindowFixture::SetUp();
        testsupport::PskBuilder minimaps;
        // The picture size matches the map: 200 cells x 48 / 32 = 300 pixels across and one pixel
        // per row down. The cell numbers in the tests depend on this ratio.
        minimaps.NoisePicture(300, 200);
        ASSERT_TRUE(minimaps.WriteTo(dataDir_ + "data/bigmap_mmap.psk"));
        mmapLib_.reset(CreateImages("data/bigmap_mmap.psk"));
        // Set before picture 0 is first requested, so that request already runs with it on.
        mmapLib_->SyncDecode = true;
        mmapLib_->GetCachedImage(0, nullptr, nullptr);
        // The global only borrows the test library; the previous pointer is kept so TearDown can
        // put it back.
        savedMmap_ = g_WMMapImages;
        g_WMMapImages = mmapLib_.get();

        testsupport::MapFileLayout layout;
        layout.width = layout.height = 200;
        layout.cell = [](int x, int y) {
            TMapCell c;
            // Just this one cell gets a blocking ground tile; the others keep the default cell and
            // can be walked on.
            if (x == kWallX && y == kWallY) c.GroundTile = 0x8000;
            return c;
        };
        // The file has to exist before EnterMap is called with the same name.
        testsupport::WriteMapFile("bigmap", layout);
        game_ = SceneManager::GetInstance()->getGameLayer();
        ASSERT_NE(game_, nullptr);
        game_->EnterMap(634, 33, 44, "bigmap");
        ASSERT_NE(game_->GetMap(), nullptr);
        // Set explicitly because the player's dot and the first walking step are both worked out
        // from this cell.
        g_MySelf->CellX = 33;
        g_MySelf->CellY = 44;
        g_sMapTitle = gbk("比奇城");
        // Index 0 names the one picture written above. It, the title and the empty point list must
        // be in place before the window opens, since opening already draws from them.
        g_nMiniMapIndex = 0;
        g_TMapnpcList.clear();
        map_ = dynamic_cast<BigMapUI*>(UIManagerEx::GetInstance()->GetUI(UI_BIGMAP));
        ASSERT_NE(map_, nullptr);
        UIManagerEx::GetInstance()->Open(UI_BIGMAP);
        ASSERT_TRUE(map_->isVisible());
    }
    void TearDown() override {
        // The window closes first, while the picture library and the path it draws from still
        // exist.
        UIManagerEx::GetInstance()->CloseAll();
        g_Gxy.clear();
        g_TMapnpcList.clear();
        g_nMiniMapIndex = -1;
        g_sMapTitle.clear();
        // Drops any path a test left behind; path, waypoints and walk flag are global and would
        // otherwise show up in the next test.
        PathMap::GetInstance()->GetPointOver();
        g_boAutoWalk = false;
        // The global lets go of the test library before it is destroyed, and the loader is waited
        // for in between, so a load still in progress cannot reach a freed library.
        g_WMMapImages = savedMmap_;
        EXPECT_TRUE(AsyncLoader::GetInstance()->WaitIdle(testsupport::kRealTimeBoundMs));
        mmapLib_.reset();
        ItemWindowFixture::TearDown();
    }
    // A tap in the middle of a pixel of the map picture (x from the left, y
    // from the bottom of its own space).
    void tapPicture(int x, int y) {
        // The half pixel aims at the pixel's middle, so rounding in the coordinate conversion
        // cannot slip into the neighbouring pixel and so into another cell.
        down(map_->GetMapSprite()->convertToWorldSpace({x + 0.5f, y + 0.5f}));
        up();
    }
    void tapButton(const char* name) { tap(map_->GetNode(name)); }
    // The map picture and the mark share this parent, so dots are picked out by tag. They come in
    // child order, which the tests rely on: the player first, then the path, then the waypoints.
    // The pointers are borrowed; ask again after a refresh, which may change the set.
    std::vector<engine::Node*> dots() const {
        std::vector<engine::Node*> out;
        for (auto& c : map_->GetMapGround()->getChildren())
            if (c->getTag() == BigMapUI::kDotTag) out.push_back(c.get());
        return out;
    }
    std::string markText() const {
        return dynamic_cast<engine::ui::Text*>(map_->GetNode("mapGround/markPoint/Text"))->getString();
    }
    // This is the live queue, not a copy, so a test that wants only new prompts has to remember
    // the size beforehand.
    static const std::deque<std::string>& prompts() { return CurrentMainUILayer()->GetCenterPrompts(); }
    // The result is UTF-8, as the label holds it, while the labels in g_TMapnpcList are GBK.
    std::string rowLabel(size_t i) const {
        auto* label = dynamic_cast<engine::Label*>(map_->GetList()->getItem(i)->getChildByTag(BigMapUI::kRowLabelTag));
        return label ? label->getString() : "<none>";
    }
    engine::Color4B rowColour(size_t i) const {
        return dynamic_cast<engine::Label*>(map_->GetList()->getItem(i)->getChildByTag(BigMapUI::kRowLabelTag))
            ->getTextColor();
    }

    // Owns the library that g_WMMapImages points to during a test; savedMmap_ owns nothing.
    std::unique_ptr<TKXBaseImages> mmapLib_;
    TKXBaseImages* savedMmap_ = nullptr;
    GameScene* game_ = nullptr;
    BigMapUI* map_ = nullptr;
};

TEST_F(BigMapTest, OpeningShowsTheMapPictureScaledToItsArea) {
    EXPECT_EQ(map_->GetShownMapIndex(), 0);
    EXPECT_TRUE(map_->GetMapSprite()->isVisible());
    // The area is 600 x 520, so the 300 x 200 picture is stretched by 2 across and 2.6 down; each
    // axis has its own scale.
    EXPECT_FLOAT_EQ(map_->GetMapSprite()->getScaleX(), 600.0f / 300.0f);
    EXPECT_FLOAT_EQ(map_->GetMapSprite()->getScaleY(), 520.0f / 200.0f);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(map_->GetNode("mapName"))->getString(), "比奇城");
    // The player's dot stands on the player's cell: 33 x 48 / 32 = 49 pixels across.
    const std::vector<engine::Node*> d = dots();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_FLOAT_EQ(d[0]->getPositionX(), 2.0f * 49);
    // Rows count down from the top while positions count up from the bottom, so row 44 stands at
    // 520 - 114.4 = 405.6.
    EXPECT_FLOAT_EQ(d[0]->getPositionY(), 520 - 2.6f * 44);
    // Redrawn on every refresh, never piled up.
    map_->RefreshData();
    map_->RefreshData();
    EXPECT_EQ(dots().size(), 1u);
    // A cell's x is cut, not rounded: 61 x 48 / 32 = 91.5 draws at pixel 91.
    EXPECT_FLOAT_EQ(map_->CellPosition(61, 10).x, 2.0f * 91);
    // Closing forgets the picture; the next opening shows it again.
    UIManagerEx::GetInstance()->Close(UI_BIGMAP);
    EXPECT_EQ(map_->GetShownMapIndex(), -1);
    UIManagerEx::GetInstance()->Open(UI_BIGMAP);
    EXPECT_EQ(map_->GetShownMapIndex(), 0);
    // A map without a picture hides it.
    g_nMiniMapIndex = -1;
    map_->RefreshData();
    EXPECT_FALSE(map_->GetMapSprite()->isVisible());
}

TEST_F(BigMapTest, TapMarksTheCellAndTheButtonsWalkOrTeleportThere) {
    // The steps share one window and run in order, so the mark left by the last one, the wall, is
    // what the checks after the table see.
    nettest::expectRequests(
        {
            {"nothing marked: neither walks nor teleports", [&] {
                 // Must come first: once a cell has been marked, both buttons have a target.
                 tapButton("autoPath_btn");
                 tapButton("move_btn");
             }, {}},
            // (90, 39) of a 300 x 200 picture is pixel (90, 160) from the top: cell 60, 160.
            {"a walkable mark teleports by command", [&] {
                 tapPicture(90, 39);
                 tapButton("move_btn");
             }, {{3030, 0, 0, 0, 0, "@move 60 160"}}},
            {"a wall is marked and teleported to, but shows no mark", [&] {
                 // The wall tap replaces the marked cell but leaves the mark's picture and text at
                 // the earlier tap. That is why the checks below find cell 4, 10 together with the
                 // text 60,160.
                 tapPicture(6, 189);
                 tapButton("move_btn");
             }, {{3030, 0, 0, 0, 0, "@move 4 10"}}},
        },
        kCertification);
    EXPECT_EQ(map_->GetMarkX(), kWallX);
    EXPECT_EQ(map_->GetMarkY(), kWallY);
    EXPECT_EQ(markText(), "60,160");
    EXPECT_TRUE(map_->GetMark()->isVisible());
    // The mark stands where the tap landed, not on the cell's own position: 2 x 90.5 = 181 across,
    // and 2.6 x 39.5 = 102.7, less 5, up.
    EXPECT_NEAR(map_->GetMark()->getPositionX(), 2.0f * 90.5f, 1e-3);
    EXPECT_NEAR(map_->GetMark()->getPositionY(), 2.6f * 39.5f - 5, 1e-3);

    // The wall cannot be walked to.
    tapButton("autoPath_btn");
    EXPECT_FALSE(PathMap::GetInstance()->IsPathReady());

    // Switched on first, so that finding it off afterwards shows the walk button did it.
    g_AutoAttackMonster = true;
    // The mark is still the wall, so a walkable cell has to be tapped again.
    tapPicture(90, 39);
    tapButton("autoPath_btn");
    EXPECT_FALSE(g_AutoAttackMonster) << "walking to a mark stops the auto battle";
    EXPECT_TRUE(g_boAutoWalk);
    ASSERT_TRUE(PathMap::GetInstance()->IsPathReady());
    EXPECT_EQ(PathMap::GetInstance()->GetTarget(), Vec2(60, 160));
    // The path is drawn as dots after the player's, the last on the marked cell.
    map_->RefreshData();
    const std::vector<engine::Node*> d = dots();
    // More than two dots means at least two belong to the path, so the spacing loop below has a
    // pair to compare.
    ASSERT_GT(d.size(), 2u);
    const Vec2 end = map_->CellPosition(60, 160);
    // Path dots are placed on whole coordinates, hence the rounding down of the expected position.
    EXPECT_NEAR(d.back()->getPositionX(), std::floor(end.x), 1e-3);
    EXPECT_NEAR(d.back()->getPositionY(), std::floor(end.y), 1e-3);
    // Starts at 2 to compare path dots with each other only; the gap between the player's dot and
    // the first path dot is not checked. The last gap may be shorter, as the path's end gets its
    // own dot.
    for (size_t i = 2; i < d.size(); ++i)
        EXPECT_LE(distanceBetweenPoints(d[i - 1]->getPosition(), d[i]->getPosition()), BigMapUI::kPathSpacing + 1e-3);
}

TEST_F(BigMapTest, TheWalkButtonSendsTheFirstStepTowardTheMark) {
    // (90, 39) marks cell 60, 160, below and to the right of the own cell 33,
    // 44: the first step is a walk down-right (3) to 34, 45.
    nettest::expectRequests({{"the play layer's frames walk the first step", [&] {
                                  tapPicture(90, 39);
                                  tapButton("autoPath_btn");
                                  // A failed assertion here leaves only the lambda, which skips
                                  // the frames; the missing request then fails the table as well.
                                  ASSERT_TRUE(g_boAutoWalk);
                                  // The own actor is not in the play layer's list: it
                                  // starts its queued step after each frame.
                                  for (int i = 0; i < 20; ++i) {
                                      frame();
                                      g_MySelf->ProcMsg();
                                  }
                              }, {{3011, 34 | (45 << 16), 0, 3, 0, ""}}}},
                            kCertification);
}

TEST_F(BigMapTest, RedrawsMoveTheDotsAlongAsThePathAndWaypointsChange) {
    tapPicture(90, 39);
    tapButton("autoPath_btn");
    ASSERT_TRUE(PathMap::GetInstance()->IsPathReady());
    map_->RefreshData();
    // Everything except the player's dot, as no waypoints are set yet.
    const size_t pathDots = dots().size() - 1;
    ASSERT_GT(pathDots, 2u);
    // Kept to check by address that later refreshes reuse the same node instead of making a new
    // one.
    engine::Node* const player = dots()[0];
    // A dot's picture: its texture and the rectangle of it shown.
    const auto frameOf = [](engine::Node* n) {
        // The rectangle is compared too, since different pictures may lie on one texture.
        auto* sprite = dynamic_cast<engine::Sprite*>(n);
        const engine::Rect& r = sprite->getTextureRect();
        return std::make_tuple(sprite->getTexture(), r.origin.x, r.origin.y, r.size.width, r.size.height);
    };
    using Picture = decltype(frameOf(nullptr));
    const Picture pathFrame = frameOf(dots()[1]);
    EXPECT_FALSE(pathFrame == frameOf(player));

    struct Case {
        const char* name;
        bool path;
        std::vector<TWayPoint> waypoints;
    };
    // Each case starts from the dots the one before left. Dropping the path while keeping two
    // waypoints forces former path dots to change picture, and the last case has to grow the set
    // again after it shrank to the player alone.
    const Case cases[] = {
        {"the path and two waypoints", true, {{20, 100}, {30, 40}}},
        {"the path gone: its dots become the waypoints'", false, {{20, 100}, {30, 40}}},
        {"one waypoint fewer", false, {{30, 40}}},
        {"nothing but the player", false, {}},
        {"three waypoints again", false, {{1, 2}, {3, 4}, {5, 6}}},
    };
    // Filled from the first waypoint dot met; later ones in all cases must look the same.
    std::optional<Picture> waypointFrame;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.path) PathMap::GetInstance()->GetPointOver();
        g_Gxy = c.waypoints;
        map_->RefreshData();
        // The second refresh has unchanged data and must neither add nor lose dots.
        map_->RefreshData();
        const std::vector<engine::Node*> d = dots();
        ASSERT_EQ(d.size(), 1 + (c.path ? pathDots : 0) + c.waypoints.size());
        EXPECT_EQ(d[0], player) << "the player's dot stays";
        EXPECT_EQ(d[0]->getPosition(), map_->CellPosition(g_MySelf->CellX, g_MySelf->CellY));
        if (c.path) {
            EXPECT_TRUE(frameOf(d[1]) == pathFrame);
        }
        for (size_t i = 0; i < c.waypoints.size(); ++i) {
            // Waypoints are the last dots, so they are counted from the end: with 4 dots and 3
            // waypoints, waypoint 0 is dot 1.
            engine::Node* dot = d[d.size() - c.waypoints.size() + i];
            EXPECT_EQ(dot->getPosition(), map_->CellPosition(c.waypoints[i].X, c.waypoints[i].Y)) << i;
            if (!waypointFrame) waypointFrame = frameOf(dot);
            EXPECT_TRUE(frameOf(dot) == *waypointFrame) << i;
        }
    }
    // Guards the dereference below in case no waypoint was ever drawn.
    ASSERT_TRUE(waypointFrame.has_value());
    EXPECT_FALSE(*waypointFrame == pathFrame);
}

TEST_F(BigMapTest, WaypointModeCollectsWalkableCellsAndDrawsThem) {
    // A visible mark and, next, a leftover waypoint give the mode switch something to hide and
    // something to clear.
    tapPicture(90, 39);
    ASSERT_TRUE(map_->GetMark()->isVisible());
    g_Gxy.push_back({1, 1});
    tapButton("Sprite_S");
    EXPECT_TRUE(map_->IsWaypointMode());
    EXPECT_TRUE(g_Gxy.empty()) << "entering waypoint mode starts a new list";
    EXPECT_FALSE(map_->GetMark()->isVisible());
    tapPicture(90, 39);
    tapPicture(6, 189); // the wall
    tapPicture(30, 99);
    // Three taps but two entries: the wall is skipped. Pixel (30, 99) is cell 30 x 32 / 48 = 20
    // across and 199 - 99 = 100 down.
    ASSERT_EQ(g_Gxy.size(), 2u);
    EXPECT_EQ(g_Gxy[0].X, 60);
    EXPECT_EQ(g_Gxy[0].Y, 160);
    EXPECT_EQ(g_Gxy[1].X, 20);
    EXPECT_EQ(g_Gxy[1].Y, 100);
    EXPECT_FALSE(map_->GetMark()->isVisible()) << "waypoint taps show no mark";
    map_->RefreshData();
    EXPECT_EQ(dots().size(), 3u) << "the player and two waypoints";
    EXPECT_EQ(dots()[2]->getPosition(), map_->CellPosition(20, 100));

    tapButton("Sprite_S");
    EXPECT_FALSE(map_->IsWaypointMode());
    EXPECT_TRUE(g_Gxy.empty());
    // The mark from before waypoint mode comes back, though the collected list is dropped.
    EXPECT_TRUE(map_->GetMark()->isVisible());
    // Opening again starts outside waypoint mode.
    tapButton("Sprite_S");
    UIManagerEx::GetInstance()->Close(UI_BIGMAP);
    UIManagerEx::GetInstance()->Open(UI_BIGMAP);
    EXPECT_FALSE(map_->IsWaypointMode());
}

TEST_F(BigMapTest, RandomTeleportTriesBothItemsInOrder) {
    const std::string refused = gbk("你的使用道具速度过快,请稍后使用!"), none = gbk("您没有能随机道具了");
    // The second case puts the stone in the bag ahead of the scroll, yet the scroll with id 11 is
    // sent, so the choice goes by item name and not by bag order. A refused item does not end the
    // search: each one held adds its own refusal, and the closing prompt follows when nothing was
    // used.
    const struct {
        const char* name;
        std::vector<const char*> bag;
        bool tooSoon;
        std::vector<nettest::SentFrame> sent;
        std::vector<std::string> shown;
    } cases[] = {
        {"no item", {}, false, {}, {none}},
        {"the scroll first", {"随机传送石", "随机传送卷"}, false, {{1006, 11, 0, 0, 0, gbk("随机传送卷")}}, {}},
        {"the stone when there is no scroll", {"随机传送石"}, false, {{1006, 10, 0, 0, 0, gbk("随机传送石")}}, {}},
        {"both refused", {"随机传送卷", "随机传送石"}, true, {}, {refused, refused, none}},
        {"one refused", {"随机传送卷"}, true, {}, {refused, none}},
    };
    std::vector<nettest::RequestCase> table;
    for (const auto& c : cases)
        table.push_back({c.name, [this, &c] {
                             // The bag, the last-use time and the item in use are global, so every
                             // case sets all three before tapping.
                             ClearHeldItems();
                             for (size_t i = 0; i < c.bag.size(); ++i)
                                 put(int(10 + i), makeItem(c.bag[i], 31, 1, int(10 + i)));
                             // A last use at this very moment makes the next one too soon; 0 puts
                             // it far enough back.
                             g_dwEatTime = c.tooSoon ? engine::nowMs() : 0;
                             g_EatingItem = nullptr;
                             // Prompts from earlier cases stay in the queue, so only those added
                             // after this count are compared.
                             const size_t before = prompts().size();
                             tapButton("random_btn");
                             EXPECT_EQ(std::vector<std::string>(prompts().begin() + long(before), prompts().end()),
                                       c.shown)
                                 << c.name;
                         },
                         c.sent});
    nettest::expectRequests(table, kCertification);
    g_EatingItem = nullptr;
}

TEST_F(BigMapTest, PointListRowsWalkToTheCellBelowThePoint) {
    // A name whose second byte is a bar stays whole.
    const std::string barName = "\xB1\x7C";
    nettest::expectRequests({{"the point list is asked for", [&] { tapButton("npc_btn"); }, {{82, 111, 111, 111, 111, ""}}}},
                            kCertification);
    // The answer is handed to the window directly. Records are separated by commas and fields by
    // bars; of the four, the QFunction record and the one whose x is not a number are dropped.
    map_->RefreshData2("QFunction|Q|5|5,NPC|" + gbk("铁匠") + "|120|85,Bad|three|3,Edge|" + barName + "|0|999,");
    ASSERT_EQ(g_TMapnpcList.size(), 2u);
    EXPECT_EQ(g_TMapnpcList[0].Kind, "NPC");
    EXPECT_EQ(g_TMapnpcList[0].Label, gbk("铁匠") + "(120:85)");
    EXPECT_EQ(g_TMapnpcList[0].X, 120);
    EXPECT_EQ(g_TMapnpcList[0].Y, 85);
    EXPECT_EQ(g_TMapnpcList[1].Label, barName + "(0:999)");
    ASSERT_TRUE(map_->GetList()->isVisible());
    ASSERT_EQ(map_->GetList()->getItemCount(), 2u);
    // The row's name carries the raw coordinates, apart from the label the player reads.
    EXPECT_EQ(map_->GetList()->getItem(0)->getName(), "120|85");
    EXPECT_EQ(rowLabel(0), "铁匠(120:85)");
    EXPECT_EQ(map_->GetList()->getItem(1)->getName(), "0|999");

    // An empty answer leaves the list as it was.
    map_->RefreshData2("");
    EXPECT_EQ(g_TMapnpcList.size(), 2u);
    EXPECT_EQ(map_->GetList()->getItemCount(), 2u);

    // A move of 10 or less is still a tap: walk to the cell below the point.
    const Vec2 row0 = centre(map_->GetList()->getItem(0));
    down(row0);
    moveTo(row0 + Vec2(0, 10));
    up();
    ASSERT_TRUE(PathMap::GetInstance()->IsPathReady());
    EXPECT_TRUE(g_boAutoWalk);
    // The point is at 120, 85, and the walk goes to row 85 + 1 = 86.
    EXPECT_EQ(PathMap::GetInstance()->GetTarget(), Vec2(120, 86));
    EXPECT_EQ(rowColour(0), engine::Color4B(engine::Color3B::RED));

    // A row outside 1..998 is shown but not walked to; the marks turn white.
    PathMap::GetInstance()->GetPointOver();
    // Row 1 is 0, 999, with both coordinates out of range. The tap still takes the red off row 0
    // even though no walk starts.
    tap(map_->GetList()->getItem(1));
    EXPECT_FALSE(PathMap::GetInstance()->IsPathReady());
    EXPECT_EQ(rowColour(0), engine::Color4B(engine::Color3B::WHITE));

    // A scroll selects nothing.
    const Vec2 row1 = centre(map_->GetList()->getItem(0));
    down(row1);
    moveTo(row1 + Vec2(0, 11));
    up();
    EXPECT_FALSE(PathMap::GetInstance()->IsPathReady());

    // The button hides a shown list; closing empties it too.
    tapButton("npc_btn");
    EXPECT_FALSE(map_->GetList()->isVisible());
    EXPECT_EQ(map_->GetList()->getItemCount(), 0u);
    EXPECT_EQ(g_TMapnpcList.size(), 2u) << "the answer is kept until the next one";
}

} // namespace
