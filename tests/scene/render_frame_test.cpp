// The play scene's frame through the null renderer's draw list: tiles from
// the tile cache, objects and actors row by row, bars, then texts; and when
// the tile cache is built again.
#include <gtest/gtest.h>

#include <cstdio>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "RenderFixture.h"
#include "core/ServerList.h"
#include "actors/ActorOptions.h"
#include "actors/ClEvent.h"
#include "images/DrawRoutines.h"
#include "images/AsyncLoader.h"
#include "images/ImageLibs.h"
#include "messages/GroundItems.h"
#include "messages/MsgProcessManager.h"
#include "net/ODClient.h"
#include "support/PskBuilder.h"
#include "scene/AutoWalk.h"
#include "scene/BatchLable.h"
#include "scene/DynamicTexture.h"
#include "scene/PlayerTouch.h"
#include "scene/SceneGlobals.h"
#include "scene/SceneOptions.h"
#include "support/WaitFor.h"

namespace {

class RenderFrameTest : public RenderFixture {};

TMapCell WithObject(TMapCell c, int frame) {
    c.ObjectTile = uint16_t(frame + 1);
    return c;
}

// The server's spell message (17) for `who`, aimed at cell (x, y), handled
// at once: the cast starts at its first spell frame.
void Cast(TActor* who, int effect, int x, int y) {
    who->MsgQueue.clear();
    who->CurAction = 0; // the last cast is over
    MsgProcessManager::GetInstance()->DecodeMessagePacket(
        ODClient::EncodeMessage(ODClient::MakeDefaultMsg(17, who->ObjectId, x, y, effect, 0)) + "41");
    who->ProcMsg();
    ASSERT_TRUE(who->Spelling);
    ASSERT_EQ(who->SpellFrame, 0);
}

// Takes the casting players out of the play layer again.
struct CastersGone {
    GameScene* game;
    std::vector<int> ids;
    ~CastersGone() {
        g_AutoPut1 = true;
        g_MySelf = nullptr;
        for (int id : ids)
            if (TActor* a = game->FindActor(id)) game->DelActor(a);
        for (TActor* a : g_FreeActorList) delete a;
        g_FreeActorList.clear();
    }
};

TDropItem* GroundItem(int id, int x, int y, int looks) {
    auto* item = new TDropItem;
    item->Id = id;
    item->X = x;
    item->Y = y;
    item->Looks = looks;
    return item;
}

} // namespace

TEST_F(RenderFrameTest, ObjectsAndActorsAreDrawnRowByRowOverTheTilesAndUnderTheTexts) {
    // Own actor at (30, 20): window columns 15..45, rows 7..33, drawn rows 6..54.
    MakeMap(
        [](int x, int y) {
            TMapCell c = GroundCell(x, y);
            if ((x == 31 && y == 19) || (x == 29 && y == 20) || (x == 33 && y == 21)) return WithObject(c, kObjTall);
            if (x == 30 && y == 54) return WithObject(c, kObjFar); // the last row below the window
            if (x == 31 && y == 55) return WithObject(c, kObjFar); // one row further: not drawn
            if (x == 32 && y == 22) return WithObject(c, kObjFlat);
            if (x == 27 && y == 22) return WithObject(c, kObj56);
            if (x == 26 && y == 22) return WithObject(c, kObj96);
            return c;
        },
        30, 20);
    BodyActor* a = AddActor(2, 32, 19, 22);
    BodyActor* b = AddActor(3, 28, 21, 23);
    BodyActor* far = AddActor(4, 43, 20, 24); // 13 columns away: out of view
    a->Name = "a";
    b->Name = "b";
    far->Name = "far";
    Settle();
    RenderFrame();
    const auto t = Trace();

    // Rows: the objects of a row, then the actors standing in it.
    const int obj19 = IndexOf(t, "40x80", 0), actorA = IndexOf(t, "22x30"), obj20 = IndexOf(t, "40x80", 1),
              own = IndexOf(t, "21x30", 0), obj21 = IndexOf(t, "40x80", 2), actorB = IndexOf(t, "23x30"),
              ownAgain = IndexOf(t, "21x30", 1);
    ASSERT_GE(obj19, 0);
    EXPECT_LT(obj19, actorA);
    EXPECT_LT(actorA, obj20);
    EXPECT_LT(obj20, own);
    EXPECT_LT(own, obj21);
    EXPECT_LT(obj21, actorB);
    // The own actor once more over everything, half transparent.
    EXPECT_LT(actorB, ownAgain);
    // Tiles come first; the bars (z-order 300) after every body; the texts last.
    const int firstTile = IndexOf(t, "tile:96x64"), firstBar = IndexOf(t, "32x5"), firstText = IndexOf(t, "text:1");
    ASSERT_GE(firstTile, 0);
    EXPECT_LT(firstTile, obj19);
    EXPECT_EQ(Count(t, "32x5"), 3);
    EXPECT_GT(firstBar, ownAgain);
    ASSERT_GE(firstText, 0);
    EXPECT_GT(firstText, IndexOf(t, "32x5", 2));
    EXPECT_GE(IndexOf(t, "text:2"), 0);
    EXPECT_GE(IndexOf(t, "text:3"), 0);

    // The far object stands in the 21st row below the window; the 22nd is not drawn.
    EXPECT_EQ(Count(t, "40x81"), 1);
    // A 48 x 32 object comes from the tile cache; 56 x 64 and 96 x 64 objects are drawn by neither.
    EXPECT_EQ(Count(t, "48x32"), 0);
    EXPECT_EQ(Count(t, "tile:48x32"), 1);
    EXPECT_EQ(Count(t, "56x64") + Count(t, "tile:56x64"), 0);
    EXPECT_EQ(Count(t, "96x64"), 0);

    // The head points written for the others; the actor out of view is not drawn.
    EXPECT_EQ(Count(t, "24x30"), 0);
    EXPECT_EQ(IndexOf(t, "text:4"), -1);
    EXPECT_FALSE(far->Visible);
    EXPECT_TRUE(a->Visible);
    EXPECT_EQ(a->ScreenX, 48 * 15 - 24 + 96 + 24);
    EXPECT_EQ(a->ScreenY, (720 - 64 * 13) + 32 * 13 - 48 - 32 - 40);
}

TEST_F(RenderFrameTest, DeadBodiesComeBeforeTheLivingAndCanBeHidden) {
    MakeMap(GroundCell, 30, 20);
    BodyActor* dead = AddActor(2, 31, 20, 25);
    dead->Dead = 1;
    // The list keeps dead actors first; the row keeps the list's order.
    std::swap(game_->ActorList[0], game_->ActorList[1]);
    Settle();
    RenderFrame();
    auto t = Trace();
    EXPECT_LT(IndexOf(t, "25x30"), IndexOf(t, "21x30"));
    EXPECT_EQ(Count(t, "32x5"), 1); // no bar over the dead
    EXPECT_EQ(IndexOf(t, "text:2"), -1);

    g_boDeathNoShow = true;
    RenderFrame();
    g_boDeathNoShow = false;
    EXPECT_EQ(Count(Trace(), "25x30"), 0);
}

TEST_F(RenderFrameTest, TheTileCacheIsBuiltAgainOnlyWhenTheDrawnCellMovesOrIsInvalidated) {
    MakeMap(GroundCell, 30, 20);
    Settle();
    ASSERT_EQ(game_->TileCacheX, 30);
    ASSERT_EQ(game_->TileCacheY, 20);
    ASSERT_FALSE(game_->m_TileCache.empty());

    struct Step {
        const char* what;
        std::function<void()> change;
        bool rebuilt;
    };
    const Step steps[] = {
        {"nothing changed", [] {}, false},
        {"the drawn cell moves a column", [&] { own_->DrawCellX = 31; }, true},
        {"the same cell again", [] {}, false},
        {"the drawn cell moves a row", [&] { own_->DrawCellY = 21; }, true},
        {"map frames arrived", [&] { game_->TileCacheX = -1; }, true},
        {"a tile frame was decoded", [&] { game_->TileCacheX = 0; }, true},
        {"the map's look changed", [&] { game_->TileCacheX = 0, game_->TileCacheY = 0; }, true},
        {"a drawn column of 0", [&] { own_->DrawCellX = 0; }, false},
        {"a drawn row of 0", [&] { own_->DrawCellX = 31, own_->DrawCellY = 0; }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        game_->TilePlacementPending = false;
        game_->renderTileMap();
        EXPECT_EQ(game_->TilePlacementPending, s.rebuilt);
        if (s.rebuilt) {
            EXPECT_EQ(game_->TileCacheX, own_->DrawCellX);
            EXPECT_EQ(game_->TileCacheY, own_->DrawCellY);
        }
    }
}

namespace {

// The tile cache and what the last frame drew of it and of the ground items:
// every record, every tile draw (texture rectangle, bounds) in drawing order,
// and every ground-item sprite (tag, position, shown).
std::string TileFrame(GameScene* game, const engine::NullRenderer& renderer) {
    std::ostringstream out;
    for (const TCachedTile& t : game->m_TileCache)
        out << "record " << t.TileKey << " " << t.TileTexture << " " << t.TileLayer << " " << t.TileX << " " << t.TileY
            << "\n";
    const engine::Node* tiles = game->m_pDynamicTexture->GetTileLayer();
    for (const auto& r : renderer.records())
        if (r.node && r.node->getParent() == tiles) {
            const engine::Rect bounds = renderer.frame().boundsOf(r);
            out << "draw " << r.sourceRect.origin.x << "," << r.sourceRect.origin.y << " " << r.sourceRect.size.width
                << "x" << r.sourceRect.size.height << " at " << bounds.origin.x << "," << bounds.origin.y << "\n";
        }
    for (const auto& c : game->GetNodeLocks()->getChildren())
        out << "item " << c->getTag() << " " << c->getPosition().x << "," << c->getPosition().y << " "
            << c->isVisible() << "\n";
    return out.str();
}

} // namespace

TEST_F(RenderFrameTest, AWalkAcrossCellsDrawsTheTilesAFreshBuildDraws) {
    // Ground tiles of two looks, small tiles (one that overlaps its
    // neighbours), flat objects and animated objects whose 48 x 32 frame
    // alternates with a tall one.
    MakeMap(
        [](int x, int y) {
            TMapCell c = GroundCell(x, y);
            if (c.GroundTile && (x / 2 + y / 2) % 3 == 0) c.GroundTile = 2;
            if ((x + y) % 3 == 0) c.MiddleTile = uint16_t(1 + (x * 5 + y) % 3);
            if ((x * 7 + y) % 5 == 0) c.ObjectTile = kObjFlat + 1;
            if ((x + y * 3) % 11 == 0) {
                c.ObjectTile = kObjFlat + 1;
                c.AnimFrames = 2;
            }
            return c;
        },
        30, 20);
    testsupport::PskBuilder looks;
    for (int i = 0; i < 3; ++i) looks.Picture(30, 30);
    ASSERT_TRUE(looks.WriteTo(dataDir_ + "data/dnitems.psk"));
    NoteLibraryFileChanged();
    // One item in view all along, one that leaves the view and comes back.
    TDropItem* stays = GroundItem(70, 31, 21, 1);
    TDropItem* edge = GroundItem(71, 30 - g_ScaleW, 21, 1);
    g_DropedItemList = {stays, edge};
    struct Forget {
        ~Forget() {
            for (TDropItem* d : g_DropedItemList) delete d;
            g_DropedItemList.clear();
        }
    } forget;
    g_Droped = true;
    // Every frame the walk shows is decoded first: a frame that arrives on
    // the way builds the cache afresh.
    for (int i = 0; i < 3; ++i) {
        g_WTilesImages->GetCachedImage(i, nullptr, nullptr);
        g_WSmTilesImages->GetCachedImage(i, nullptr, nullptr);
    }
    for (int i = 0; i < kObjCount; ++i) GetObjs(0, i);
    ASSERT_TRUE(AsyncLoader::GetInstance()->WaitIdle(testsupport::kRealTimeBoundMs));
    Settle();
    // The frames are drawn with the clock standing: the walk needs no time.
    auto draw = [&] {
        game_->renderTileMap();
        if (game_->TilePlacementPending) game_->renderTiles();
        frame(0);
    };
    draw();
    ASSERT_TRUE(stays->Drawn);
    ASSERT_TRUE(edge->Drawn);

    struct Step {
        const char* what;
        int dx, dy;
        bool fromLast; // the build takes cells from the one before
    };
    const Step steps[] = {
        {"a step east", 1, 0, true},
        {"another step east", 1, 0, true},
        {"a step south", 0, 1, true},
        {"a step north-west", -1, -1, true},
        {"a step north", 0, -1, true},
        {"seven columns east", 7, 0, true},
        {"a jump south past the whole window", 0, 30, false},
        {"back north", 0, -30, false},
        {"nine columns back west", -9, 0, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        own_->CellX = own_->DrawCellX = own_->DrawCellX + s.dx;
        own_->CellY = own_->DrawCellY = own_->DrawCellY + s.dy;
        ++game_->m_nAnimTick;
        draw();
        ASSERT_TRUE(AsyncLoader::GetInstance()->WaitIdle(testsupport::kRealTimeBoundMs));
        ASSERT_EQ(game_->TileCacheX, own_->DrawCellX) << "every tile was ready";
        EXPECT_EQ(game_->m_TileWindow.Taken() > 0, s.fromLast);
        const std::string walked = TileFrame(game_, renderer_);

        game_->TileCacheX = -1; // built afresh
        draw();
        EXPECT_EQ(game_->m_TileWindow.Taken(), 0u);
        EXPECT_EQ(walked, TileFrame(game_, renderer_));
    }
    EXPECT_TRUE(stays->Drawn);
    EXPECT_TRUE(edge->Drawn) << "back in view";
}

// A build that found tiles missing (here their library is not on the
// device yet) is no base for the build after a step: whether the step comes
// before the library arrives or after, the walk ends drawing what a fresh
// build draws.
class RenderStepAfterMissingTiles : public RenderFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(RenderStepAfterMissingTiles, TheWalkDrawsWhatAFreshBuildDraws) {
    const bool arrivedFirst = GetParam();
    // No library server: the file comes by other means (an unpacked archive).
    struct NoWebAddress {
        std::string saved = WebUrl;
        NoWebAddress() { WebUrl.clear(); }
        ~NoWebAddress() { WebUrl = saved; }
    } noWebAddress;
    const std::string library = dataDir_ + "data/tiles.psk", aside = dataDir_ + "tiles.psk";
    ASSERT_EQ(std::rename(library.c_str(), aside.c_str()), 0);
    auto arrive = [&] {
        ASSERT_EQ(std::rename(aside.c_str(), library.c_str()), 0);
        NoteLibraryFileChanged(); // as its download says
    };
    int x = 30;
    MakeMap(GroundCell, x, 20);
    auto draw = [&] {
        game_->renderTileMap();
        if (game_->TilePlacementPending) game_->renderTiles();
        frame(0);
    };
    draw();
    EXPECT_FALSE(game_->m_TileWindow.BuiltAt(x, 20)) << "the ground's library is not there yet";
    if (arrivedFirst) arrive();
    own_->CellX = own_->DrawCellX = ++x;
    draw();
    if (!arrivedFirst) arrive();
    for (int i = 0; i < 6 && game_->TileCacheX != x; ++i) {
        ASSERT_TRUE(AsyncLoader::GetInstance()->WaitIdle(testsupport::kRealTimeBoundMs));
        draw();
    }
    ASSERT_EQ(game_->TileCacheX, x) << "every tile is there";
    const std::string walked = TileFrame(game_, renderer_);
    game_->TileCacheX = -1; // built afresh
    draw();
    EXPECT_EQ(walked, TileFrame(game_, renderer_));
}

INSTANTIATE_TEST_SUITE_P(StepBeforeOrAfterTheFrames, RenderStepAfterMissingTiles, ::testing::Bool());

TEST_F(RenderFrameTest, CachedTilesArePlacedWhereTheirCellsAre) {
    MakeMap([](int x, int y) { return x == 32 && y == 22 ? WithObject(GroundCell(x, y), kObjFlat) : GroundCell(x, y); },
            30, 20);
    Settle();
    const SceneView v = game_->CurrentView();
    const TCachedTile* ground = nullptr;
    const TCachedTile* flat = nullptr;
    for (const TCachedTile& t : game_->m_TileCache) {
        if (t.TileLayer == 1 && t.TileX == v.CX(30) && t.TileY == v.TileBase + v.RY(20) + 48) ground = &t;
        if (t.TileLayer == 3) flat = &t;
    }
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->TileKey, 100000);
    EXPECT_EQ(ground->TileTexture, 0);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->TileKey, 500000);
    EXPECT_EQ(flat->TileTexture, 1);
    EXPECT_EQ(flat->TileX, v.CX(32));
    EXPECT_EQ(flat->TileY, v.TileBase + v.RY(22) + 16);
    // Ground tiles only at even columns and rows, one per cell of the widened window.
    int grounds = 0;
    for (const TCachedTile& t : game_->m_TileCache) grounds += t.TileLayer == 1;
    int expected = 0;
    for (int r = v.T - 1; r <= v.B + 1; ++r)
        for (int c = v.L - 1; c <= v.R + 1; ++c) expected += (c % 2 == 0 && r % 2 == 0);
    EXPECT_EQ(grounds, expected);

    game_->TilePlacementPending = true;
    game_->renderTiles();
    EXPECT_FALSE(game_->TilePlacementPending);
    bool placed = false;
    for (auto& c : game_->m_pDynamicTexture->GetTileLayer()->getChildren())
        if (c->isVisible() && c->getTag() == 500000) {
            placed = true;
            EXPECT_EQ(c->getPosition(), engine::Vec2(float(v.CX(32)), float(720 - (v.TileBase + v.RY(22) + 16))));
            EXPECT_EQ(c->getLocalZOrder(), 3);
        }
    EXPECT_TRUE(placed);
}

TEST_F(RenderFrameTest, TilesThatAreNotReadyKeepTheCacheRebuildingUntilTheyArrive) {
    struct Case {
        const char* what;
        int groundFrame; // frame of tiles.psk at (30, 20)
        bool settles;
    };
    const Case cases[] = {
        {"a frame that decodes", 1, true},
        {"a ground frame that is not 96 x 64", 2, false},
        {"a frame the library does not have", 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int frame = c.groundFrame;
        MakeMap(
            [frame](int x, int y) {
                TMapCell cell = GroundCell(x, y);
                if (x == 30 && y == 20) cell.GroundTile = uint16_t(frame + 1);
                return cell;
            },
            30, 20, std::string("frame") + std::to_string(frame));
        game_->TileCacheX = -1;
        Settle();
        EXPECT_EQ(game_->TileCacheX == 30, c.settles);
        game_->TilePlacementPending = false;
        game_->renderTileMap();
        EXPECT_EQ(game_->TilePlacementPending, !c.settles);
    }
}

TEST(ActorRowsTest, ActorsAreBucketedByDrawingRowInListOrder) {
    TActor a, b, c, d, e;
    a.DrawCellY = 5;
    b.DrawCellY = 3;
    c.DrawCellY = 5;
    d.DrawCellY = 7;
    d.DrawRowOffset = 2; // drawn with row 5
    e.DrawCellY = 40;    // past the last row
    std::vector<TActor*> list = {&a, &b, &c, &d, &e};
    ActorRows rows;
    rows.Build(list, 2, 30);
    auto of = [&](int r) { return std::vector<const TActor*>(rows.Begin(r), rows.End(r)); };
    EXPECT_EQ(of(5), (std::vector<const TActor*>{&a, &c, &d}));
    EXPECT_EQ(of(3), (std::vector<const TActor*>{&b}));
    EXPECT_TRUE(of(7).empty());
    EXPECT_TRUE(of(30).empty());
    rows.Build({}, 2, 30);
    EXPECT_TRUE(of(5).empty());
}

TEST_F(RenderFrameTest, ThePlayStepDrawsTheSceneOnceThereIsAMap) {
    MakeMap(GroundCell, 30, 20);
    Settle();
    game_->m_pDynamicTexture->Begin();
    game_->PlayScene_optimize(0.016f);
    frame();
    const auto t = Trace();
    EXPECT_GE(IndexOf(t, "21x30"), 0);
    EXPECT_GE(IndexOf(t, "tile:96x64"), 0);
    EXPECT_GT(IndexOf(t, "text:1"), IndexOf(t, "21x30"));
}

namespace {

// An effect that draws a picture of its own size.
class MarkEffect : public TMagicEff {
public:
    MarkEffect(int w, int effectNumber, int targetId) : TMagicEff(0, 0, 0, 0, 0, 0, 0, false, 0), mark_(w, 12, 970000 + w) {
        EffectNumber = effectNumber;
        TargetId = targetId;
    }
    void DrawEff(engine::Node* node) override { DrawBlend(node, 100, 100, &mark_.slot, 1, nullptr, 0); }

private:
    testsupport::DecodedFrame mark_;
};

// An effect that draws a picture it does not own, as a library frame is drawn.
class PictureEffect : public TMagicEff {
public:
    explicit PictureEffect(TDXTextureSurface& picture) : TMagicEff(0, 0, 0, 0, 0, 0, 0, false, 0), picture_(picture) {}
    void DrawEff(engine::Node* node) override { DrawBlend(node, 100, 100, &picture_, 1, nullptr, 0); }

private:
    TDXTextureSurface& picture_;
};

std::unique_ptr<TClEvent> Event(int type, int x, int y, testsupport::DecodedFrame& picture) {
    static int id = 0;
    auto e = std::make_unique<TClEvent>(++id, x, y, type, 0);
    e->CurImage = &picture.slot;
    return e;
}

} // namespace

TEST_F(RenderFrameTest, GroundEventsAndEffectsComeInTheirPassesAndHiddenEffectsStayHidden) {
    MakeMap(GroundCell, 30, 20);
    testsupport::DecodedFrame early(26, 26, 980001), late(28, 28, 980002);
    EventMan.AddEvent(Event(3, 31, 21, early).release());
    EventMan.AddEvent(Event(6, 29, 19, late).release());
    EventMan.AddEvent(Event(6, 30 + 13, 20, late).release()); // out of view
    game_->MagicEffList.push_back(std::make_unique<MarkEffect>(40, 1160, 0)); // (a)
    game_->MagicEffList.push_back(std::make_unique<MarkEffect>(42, 1160, 7)); // follows an actor: (e)
    game_->MagicEffList.push_back(std::make_unique<MarkEffect>(44, 5, 0));    // (e)
    auto fly = std::make_unique<MarkEffect>(46, 0, 0);
    fly->Images = g_WUCPrguseImages;
    fly->MapX = 31;
    fly->MapY = 20;
    game_->FlyObjectList.push_back(std::move(fly));
    auto away = std::make_unique<MarkEffect>(48, 0, 0);
    away->Images = g_WUCPrguseImages;
    away->MapX = 30 + 13; // its target cell is out of view
    game_->FlyObjectList.push_back(std::move(away));
    Settle();

    g_AutoPut1 = false;
    RenderFrame();
    auto t = Trace();
    const int eventEarly = IndexOf(t, "26x26"), own = IndexOf(t, "21x30"), a = IndexOf(t, "40x12"),
              b = IndexOf(t, "46x12"), c = IndexOf(t, "28x28"), d = IndexOf(t, "33x12"), e1 = IndexOf(t, "42x12"),
              e2 = IndexOf(t, "44x12");
    ASSERT_GE(eventEarly, 0);
    EXPECT_LT(eventEarly, own);          // events 1 to 4 before the rows
    EXPECT_LT(IndexOf(t, "21x30", 1), a); // the effects after the second passes
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_LT(c, d);
    EXPECT_LT(d, e1);
    EXPECT_LT(e1, e2);
    EXPECT_EQ(Count(t, "28x28"), 1);
    EXPECT_EQ(Count(t, "48x12"), 0);

    g_AutoPut1 = true;
    RenderFrame();
    t = Trace();
    EXPECT_EQ(Count(t, "28x28"), 1); // ground events still
    for (const char* hidden : {"40x12", "42x12", "44x12", "46x12", "33x12"}) EXPECT_EQ(Count(t, hidden), 0) << hidden;
    game_->MagicEffList.clear();
    game_->FlyObjectList.clear();
    EventMan.ClearEvents();
}

TEST_F(RenderFrameTest, EffectAfterEffectOfLargePicturesKeepsTheirOwnTexturesWithinTheBudget) {
    MakeMap(GroundCell, 30, 20);
    g_AutoPut1 = false;
    const DynamicTexture* dt = game_->m_pDynamicTexture;
    // Blended pictures this large get a texture of their own each.
    constexpr int kSide = 1000;
    const size_t each = size_t(kSide) * kSide * 4;
    const int count = int(DynamicTexture::kOwnTextureBudget / each) + 4;
    const std::string drawn = std::to_string(kSide) + "x" + std::to_string(kSide);
    std::vector<std::unique_ptr<testsupport::DecodedFrame>> pictures;
    for (int i = 0; i < count; ++i) pictures.push_back(std::make_unique<testsupport::DecodedFrame>(kSide, kSide, 990000 + i));
    // What the frame drew, through the renderer's records.
    auto shownTexture = [&]() -> const engine::Texture2D* {
        for (const auto& r : renderer_.records())
            if (r.node && r.node->getParent() == game_->GetEffectLayer() && r.sourceRect.size.width == kSide)
                return r.texture.get();
        return nullptr;
    };
    auto show = [&](std::initializer_list<int> which) {
        game_->MagicEffList.clear();
        for (int i : which) game_->MagicEffList.push_back(std::make_unique<PictureEffect>(pictures[size_t(i)]->slot));
        RenderFrame();
    };

    // Effect after effect, each a new picture: the textures stay within the budget.
    show({0});
    const engine::Texture2D* first = shownTexture();
    ASSERT_NE(first, nullptr);
    const engine::Color4B firstPixel = first->getPixel(10, 10);
    for (int i = 1; i < count; ++i) {
        show({i});
        ASSERT_EQ(Count(Trace(), drawn), 1) << i;
        EXPECT_LE(dt->OwnTextureBytes(), DynamicTexture::kOwnTextureBudget) << i;
    }
    EXPECT_LT(dt->OwnTextureCount(), size_t(count));
    // The first picture was let go; shown again it is copied again, the same pixels.
    show({0});
    ASSERT_EQ(Count(Trace(), drawn), 1);
    ASSERT_NE(shownTexture(), nullptr);
    EXPECT_EQ(shownTexture()->getPixel(10, 10), firstPixel);
    EXPECT_LE(dt->OwnTextureBytes(), DynamicTexture::kOwnTextureBudget);

    // One frame that shows more than the budget draws every picture; the next frame is within it again.
    game_->MagicEffList.clear();
    for (int i = 0; i < count; ++i) game_->MagicEffList.push_back(std::make_unique<PictureEffect>(pictures[size_t(i)]->slot));
    RenderFrame();
    EXPECT_EQ(Count(Trace(), drawn), count);
    show({1});
    EXPECT_EQ(Count(Trace(), drawn), 1);
    EXPECT_LE(dt->OwnTextureBytes(), DynamicTexture::kOwnTextureBudget);
    game_->MagicEffList.clear();
}

TEST(HPBarFrameTest, TheBarFrameFollowsTheFilledThirtiethsAndTheRace) {
    struct Case {
        int race, hp, maxHp;
        bool own;
        int frame;
    };
    const Case cases[] = {
        {10, 100, 100, false, 305}, {10, 101, 100, false, 305}, {10, 50, 100, false, 320},
        {10, 1, 4, false, 327},     // 7.5 thirtieths round up
        {10, 1, 100, false, 335},   {10, 0, 100, false, 335},   {10, -5, 100, false, 335},
        {10, 1, 0, false, 305},     // no maximum yet: a full bar
        {12, 1, 100, false, 5},     {24, 1, 100, false, 5},     {50, 1, 100, false, 2},
        {255, 1, 100, false, 4},    {0, 30, 30, true, 336},     {50, 15, 30, true, 351},
    };
    for (const Case& c : cases) {
        TActor a;
        a.Race = uint8_t(c.race);
        a.Ability.HP = c.hp;
        a.Ability.MaxHP = c.maxHp;
        EXPECT_EQ(HPBarFrame(a, c.own), c.frame) << "race " << c.race << " " << c.hp << "/" << c.maxHp;
    }
}

TEST_F(RenderFrameTest, GroundItemsGlowAfterTheSecondPassesWhenTheOptionIsOn) {
    testsupport::PskBuilder glow;
    for (int i = 0; i < 4; ++i) glow.Picture(34, 34, 2, 3);
    ASSERT_TRUE(glow.WriteTo(dataDir_ + "data/gz.psk"));
    MakeMap(GroundCell, 30, 20);
    auto* near = new TDropItem;
    near->Id = 80;
    near->X = 31;
    near->Y = 21;
    near->EffectStart = 1;
    near->EffectFrames = 2;
    auto* far = new TDropItem(*near);
    far->Id = 81;
    far->Y = 20 + g_ScaleH + 2;
    auto* plain = new TDropItem(*near);
    plain->Id = 82;
    plain->EffectFrames = 0;
    g_DropedItemList = {near, far, plain};
    g_boAuto_2 = true;
    for (int i = 0; i < 3; ++i) {
        RenderFrame();
        ASSERT_TRUE(AsyncLoader::GetInstance()->WaitIdle(testsupport::kRealTimeBoundMs));
    }
    RenderFrame();
    auto t = Trace();
    EXPECT_EQ(Count(t, "34x34"), 1);
    EXPECT_GT(IndexOf(t, "34x34"), IndexOf(t, "21x30", 1));
    g_boAuto_2 = false;
    RenderFrame();
    EXPECT_EQ(Count(Trace(), "34x34"), 0);
    for (TDropItem* d : g_DropedItemList) delete d;
    g_DropedItemList.clear();
}

TEST_F(RenderFrameTest, AGroundItemWhosePictureArrivesLaterIsPlacedWhenItArrives) {
    // The item is announced before its picture is on the device (a library
    // still being downloaded): the frames after the picture arrives place
    // it, without the view having to move. An item out of view waits for
    // nothing.
    MakeMap(GroundCell, 30, 20);
    Settle();
    TDropItem* near = GroundItem(90, 31, 21, 2);
    TDropItem* far = GroundItem(91, 30 + g_ScaleW + 1, 21, 2);
    g_DropedItemList = {near, far};
    g_Droped = true; // as the server's announcement leaves it
    RenderFrame();
    EXPECT_FALSE(near->Drawn);
    EXPECT_TRUE(g_Droped) << "the item in view still waits for its picture";

    testsupport::PskBuilder ground;
    for (int i = 0; i < 3; ++i) ground.Picture(30, 30);
    ASSERT_TRUE(ground.WriteTo(dataDir_ + "data/dnitems.psk"));
    NoteLibraryFileChanged(); // as the download that brings the file does when it ends
    for (int i = 0; i < 3 && !near->Drawn; ++i) {
        RenderFrame();
        ASSERT_TRUE(AsyncLoader::GetInstance()->WaitIdle(testsupport::kRealTimeBoundMs));
    }
    EXPECT_TRUE(near->Drawn);
    const engine::Node* shown = game_->GetNodeLocks()->getChildByTag(near->Id);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(far->Drawn);
    EXPECT_EQ(game_->GetNodeLocks()->getChildByTag(far->Id), nullptr);
    EXPECT_FALSE(g_Droped) << "nothing in view waits any more";
    for (TDropItem* d : g_DropedItemList) delete d;
    g_DropedItemList.clear();
}

TEST_F(RenderFrameTest, TheFocusRingAndTheWalkTargetMarkerAreDrawnFromTheUiLibrary) {
    MakeMap(GroundCell, 30, 20);
    BodyActor* a = AddActor(2, 32, 19, 22);
    Settle();
    RenderFrame();
    const int bars = Count(Trace(), "32x5"); // every frame of the UI library is 32 x 5
    ASSERT_EQ(bars, 2);

    // Frames asked for the first time arrive from the decoding thread a frame later.
    auto renderSettled = [&] {
        RenderFrame();
        ASSERT_TRUE(AsyncLoader::GetInstance()->WaitIdle(testsupport::kRealTimeBoundMs));
        RenderFrame();
    };
    g_FocusCret = a;
    renderSettled();
    auto t = Trace();
    EXPECT_EQ(Count(t, "32x5"), bars + 1);
    EXPECT_LT(IndexOf(t, "32x5"), IndexOf(t, "22x30")); // the ring under the focused actor
    g_FocusCret = nullptr;

    struct Case {
        int mouseX, mouseY;
        bool shown;
    };
    const Case cases[] = {{33, 22, true}, {30 + 14, 20 + 9, true}, {30 + 15, 20, false}, {30, 20 + 10, false}};
    g_boAutoWalk = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mouseX) + "," + std::to_string(c.mouseY));
        g_To1X = g_To1Y = 0;
        g_nMouseX = c.mouseX;
        g_nMouseY = c.mouseY;
        renderSettled();
        EXPECT_EQ(Count(Trace(), "32x5"), bars + (c.shown ? 1 : 0));
        EXPECT_EQ(g_To1X, c.mouseX); // an unset target takes the touched cell
    }
    // A target of its own is drawn whatever cell an armed skill was last given.
    g_nMouseX = g_nMouseY = 0;
    g_To1X = 33, g_To1Y = 22;
    renderSettled();
    EXPECT_EQ(Count(Trace(), "32x5"), bars + 1);
    g_AutoPut10 = false;
    g_To1X = 33, g_To1Y = 22;
    renderSettled();
    EXPECT_EQ(Count(Trace(), "32x5"), bars);
    g_AutoPut10 = true;
    g_boAutoWalk = false;
    g_To1X = g_To1Y = 0;
}

TEST_F(RenderFrameTest, PlayersWearTheirTitlePictureOverTheHead) {
    testsupport::PskBuilder titles;
    for (int i = 0; i < 12; ++i) titles.Picture(50 + i, 20);
    ASSERT_TRUE(titles.WriteTo(dataDir_ + "data/chenghao.psk"));
    MakeMap(GroundCell, 30, 20);
    BodyActor* still = AddActor(2, 32, 19, 22);
    still->TitleImage = 4; // no frames: frame 3
    BodyActor* moving = AddActor(3, 28, 21, 23);
    moving->TitleImage = 6;
    moving->TitleFrames = 2; // frame 6 + tick mod 2
    moving->AnimCounter = 3;
    BodyActor* monster = AddActor(4, 33, 22, 24);
    monster->Race = 10;
    monster->TitleImage = 2;
    for (int i = 0; i < 3; ++i) {
        RenderFrame();
        ASSERT_TRUE(AsyncLoader::GetInstance()->WaitIdle(testsupport::kRealTimeBoundMs));
    }
    RenderFrame();
    auto t = Trace();
    EXPECT_EQ(Count(t, "53x20"), 1);
    EXPECT_EQ(Count(t, "57x20"), 1);
    EXPECT_EQ(Count(t, "51x20"), 0); // monsters wear none
    EXPECT_LT(IndexOf(t, "22x30"), IndexOf(t, "53x20"));
    g_boShowHono = false;
    RenderFrame();
    g_boShowHono = true;
    EXPECT_EQ(Count(Trace(), "53x20"), 0);
}

// The server's spell message (17) starts a player's cast; its casting frame
// is drawn over the player until the fire frame. Hiding the skill effects
// (on by default) hides the others' casting frames, not the own one.
TEST_F(RenderFrameTest, ACastingPlayerShowsTheFrameOfItsSpell) {
    // Effect 1 starts at frame 0 of the magic library; frame 0 is 38 x 20.
    testsupport::PskBuilder magic;
    for (int i = 0; i < 10; ++i) magic.Picture(i == 0 ? 38 : 10, i == 0 ? 20 : 10);
    ASSERT_TRUE(magic.WriteTo(dataDir_ + "data/magic.psk"));
    LoadKXImagesLib();
    MakeMap(GroundCell, 30, 20);
    // Two players of the actor list: the own one and another beside it.
    game_->ActorList.clear();
    TActor* me = game_->NewActor(1, 30, 20, 4, 0, 0, 0);
    TActor* other = game_->NewActor(2, 32, 21, 4, 0, 0, 0);
    ASSERT_TRUE(me && other && me->IsHuman() && other->IsHuman());
    g_MySelf = me;
    const CastersGone restore{game_, {1, 2}};
    auto cast = [](TActor* who) { Cast(who, 1, 31, 20); };
    auto castingFrames = [&] {
        for (int i = 0; i < 3; ++i) {
            RenderFrame();
            EXPECT_TRUE(AsyncLoader::GetInstance()->WaitIdle(10000));
        }
        RenderFrame();
        return Count(Trace(), "38x20");
    };
    const struct {
        bool hideEffects;
        int ownFrames, otherFrames;
    } cases[] = {{true, 1, 0}, {false, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hideEffects ? "skill effects hidden" : "skill effects shown");
        g_AutoPut1 = c.hideEffects;
        other->Spelling = 0;
        cast(me);
        EXPECT_EQ(castingFrames(), c.ownFrames);
        cast(other);
        me->Spelling = 0;
        EXPECT_EQ(castingFrames(), c.otherFrames);
    }
    // Past the fire frame nothing is drawn.
    other->Spelling = 0;
    cast(me);
    me->SpellFrame = me->SpellFireFrame;
    EXPECT_EQ(castingFrames(), 0);
}

// A directed spell's casting frame is the one of the caster's direction,
// which the spell message's target cell gives: ten frames a direction for
// effects 132, 135 and 140, twenty for 138.
TEST_F(RenderFrameTest, ADirectedSpellShowsTheCastingFrameOfTheCastersDirection) {
    const struct {
        int effect, x, y, dir;
        int first, perDirection;
    } cases[] = {
        {132, 31, 20, 2, 200, 10}, {135, 30, 21, 4, 1430, 10}, {140, 29, 20, 6, 1110, 10},
        {138, 31, 20, 2, 1580, 20}, {138, 29, 19, 7, 1580, 20},
    };
    // The frame of each case's direction is 38 x 20, the one the other
    // stride would give 20 x 38, every other frame 10 x 10.
    std::vector<std::pair<int, int>> sizes(1800, {10, 10});
    for (const auto& c : cases) {
        sizes[size_t(c.first + c.perDirection * c.dir)] = {38, 20};
        sizes[size_t(c.first + (30 - c.perDirection) * c.dir)] = {20, 38};
    }
    testsupport::PskBuilder magic;
    for (const auto& [w, h] : sizes) magic.Picture(w, h);
    ASSERT_TRUE(magic.WriteTo(dataDir_ + "data/magic_ck.psk"));
    LoadKXImagesLib();
    MakeMap(GroundCell, 30, 20);
    game_->ActorList.clear();
    TActor* me = game_->NewActor(1, 30, 20, 4, 0, 0, 0);
    ASSERT_TRUE(me && me->IsHuman());
    g_MySelf = me;
    const CastersGone restore{game_, {1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("effect " + std::to_string(c.effect) + " toward " + std::to_string(c.dir));
        Cast(me, c.effect, c.x, c.y);
        ASSERT_EQ(me->Dir, c.dir);
        for (int i = 0; i < 3; ++i) {
            RenderFrame();
            ASSERT_TRUE(AsyncLoader::GetInstance()->WaitIdle(testsupport::kRealTimeBoundMs));
        }
        RenderFrame();
        const auto t = Trace();
        EXPECT_EQ(Count(t, "38x20"), 1) << "the frame of the direction";
        EXPECT_EQ(Count(t, "20x38"), 0) << "the frame of the other stride";
        me->Spelling = 0;
    }
}

TEST_F(RenderFrameTest, HitMarkersAndDamageNumbersStayOnTheirCells) {
    MakeMap(GroundCell, 30, 20);
    auto marker = engine::Node::create();
    marker->setTag(555);
    game_->GetEffectLayer()->addChild(marker.get());
    auto freed = engine::Node::create();
    freed->setTag(1); // a free number node
    game_->GetEffectLayer()->addChild(freed.get());
    TClEvent* onCell = EventMan.AddEnEvent(new TClEvent(555, 31, 21, 2, 35));
    onCell->Shown = marker.get(); // as drawing it left it
    TClEvent* freedOne = EventMan.AddEnEvent(new TClEvent(1, 31, 21, 1, 0));
    TClEvent* gone = EventMan.AddEnEvent(new TClEvent(777, 31, 21, 1, 0));
    Settle();
    RenderFrame();
    const SceneView v = game_->CurrentView();
    EXPECT_EQ(marker->getPosition(), engine::Vec2(float(v.X0 + 48 + 24), float(720 - (v.Y0 + 32) + 16)));
    EXPECT_EQ(onCell->Id, 555);
    EXPECT_EQ(freedOne->Id, 0);
    EXPECT_EQ(gone->Id, 0);
    EventMan.EffectList.clear();
}

TEST_F(RenderFrameTest, AFloodOfHitsKeepsTheNewestMarkersAndNumbersOnTheirNodesWithinTheCap) {
    MakeMap(GroundCell, 30, 20);
    TActor* hit = game_->NewActor(2, 32, 21, 4, 0, 0, 0);
    ASSERT_NE(hit, nullptr);
    const CastersGone restore{game_, {2}};
    const bool showNumbers = g_boShowHPMPItem;
    g_boShowHPMPItem = true;
    g_WUCPrguseImages->GetCachedImage(45, nullptr, nullptr); // the marker picture
    Settle();
    engine::Node* layer = game_->GetEffectLayer();
    // The markers (z-order 100) and numbers (200) the effect layer holds.
    auto kept = [&] {
        size_t n = 0;
        for (const auto& c : layer->getChildren()) n += c->getLocalZOrder() == 100 || c->getLocalZOrder() == 200;
        return n;
    };
    // Each struck message with 888 brings a marker and, as the hit points change, a number.
    struct Struck {
        int32_t Feature = 0, State = 0, FeatureEx = 0, Extra = 0, X = 0;
    } struck;
    struct Health {
        int32_t HP = 0, MP = 0, MaxHP = 0;
    } health;
    health.MaxHP = 1000;
    int hits = 0;
    auto strike = [&] {
        ++hits;
        health.HP = 500 + (hits % 2 ? 1 : -1) * (hits % 400);
        MsgProcessManager::GetInstance()->DecodeMessagePacket(
            ODClient::EncodeMessage(ODClient::MakeDefaultMsg(31, hit->ObjectId, 0, 0, 0, 888)) +
            ODClient::EncodeBuffer(&struck, sizeof struck) + "/" + ODClient::EncodeBuffer(&health, sizeof health));
    };
    const size_t cap = TClEventManager::kMaxEffectEvents;
    // Bursts far faster than a number rises, each followed by a play step and a frame.
    for (int burst = 0; burst < 8; ++burst) {
        for (int i = 0; i < 150; ++i) strike();
        ASSERT_EQ(EventMan.EffectList.size(), cap) << burst;
        EventMan.Execute();
        RenderFrame();
        ASSERT_LE(kept(), cap) << burst;
    }
    ASSERT_EQ(EventMan.EffectList.size(), cap);
    const int newestId = MsgProcessManager::GetInstance()->NextEventId - 1;
    EXPECT_EQ(EventMan.EffectList.front()->Id, newestId - int(cap) + 1);
    const SceneView v = game_->CurrentView();
    const engine::Vec2 cell(float(v.X0 + 48 * 2 + 24), float(720 - (v.Y0 + 32) + 16));
    // The newest marker and number are shown on the struck actor's cell.
    for (size_t back = 1; back <= 2; ++back) {
        const TClEvent& e = *EventMan.EffectList[cap - back];
        SCOPED_TRACE(e.Type);
        ASSERT_NE(e.Shown, nullptr);
        EXPECT_EQ(e.Shown->getTag(), e.Id);
        EXPECT_EQ(e.Shown->getParent(), layer);
        EXPECT_TRUE(e.Shown->isVisible());
        EXPECT_EQ(e.Shown->getPosition(), cell);
    }
    EXPECT_EQ(EventMan.EffectList.back()->Type, 2);
    EXPECT_EQ(EventMan.EffectList.back()->Id, newestId);
    // Once they have risen and scaled away, the events end and their nodes are all free.
    advance(700);
    RenderFrame();
    EventMan.Execute();
    EXPECT_TRUE(EventMan.EffectList.empty());
    for (const auto& c : layer->getChildren())
        if (c->getLocalZOrder() == 100 || c->getLocalZOrder() == 200) {
            EXPECT_FALSE(c->isVisible());
        }
    // A new burst takes freed nodes: the layer holds no more than before.
    const size_t before = kept();
    for (int i = 0; i < 50; ++i) strike();
    EventMan.Execute();
    EXPECT_EQ(kept(), before);
    EventMan.EffectList.clear();
    g_boShowHPMPItem = showNumbers;
}

class SceneLayersTest : public testsupport::EngineFixture {};

TEST_F(SceneLayersTest, GameSetUpStacksTheSceneLayersInDrawingOrder) {
    auto game = engine::make<GameScene>();
    game->GameInitialize();
    ASSERT_NE(game->m_pDynamicTexture, nullptr);
    std::vector<std::string> names;
    for (auto& c : game->GetContentLayer()->getChildren())
        if (c.get() != BatchLable::GetInstance()) names.push_back(c->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"m_pTileLayer", "m_pNodeLocks", "mEffectLayer", "m_pStringTiles"}));
    EXPECT_NE(BatchLable::GetInstance()->getParent(), nullptr); // the first play layer holds it
    EXPECT_EQ(game->m_StringList.Layer(), game->m_pDynamicTexture->GetStringLayer());
}

TEST_F(RenderFrameTest, TheBoundBoxesOutlineTheLivingActorsInView) {
    MakeMap(GroundCell, 30, 20);
    BodyActor* a = AddActor(2, 32, 19, 22);
    BodyActor* dead = AddActor(3, 28, 21, 23);
    dead->Dead = 1;
    AddActor(4, 30 + 13, 20, 24); // out of view
    game_->SetGameLayerScale(1.5f);
    RenderFrame();
    game_->RenderBoundBox();
    frame();
    std::vector<const engine::DrawRecord*> lines = renderer_.recordsOf(game_->m_pBoundBoxNode.get());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->count, 8u); // one box of four lines
    EXPECT_EQ(lines[0]->color, engine::Color3B(0, 255, 0));
    EXPECT_EQ(lines[0]->globalZ, 100);
    const engine::Vec2 corner = game_->GetContentLayer()->convertToWorldSpace(
        engine::Vec2(float(a->ScreenX - 135), float(720 - (a->ScreenY + 64))));
    const engine::Rect box = renderer_.frame().boundsOf(*lines[0]);
    EXPECT_NEAR(box.getMinX(), corner.x, 2);
    EXPECT_NEAR(box.getMinY(), corner.y, 2);
    EXPECT_NEAR(box.size.width, 70 * 1.5, 3);
    game_->SetGameLayerScale(1);
}
