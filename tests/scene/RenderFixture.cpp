/*
 * Builds a play scene on generated image libraries and a small generated map, runs its render
 * steps, and turns what the null renderer recorded into short strings that tests can compare.
 * SetUp prepares the scene, MakeMap then gives it a map and an own actor, Settle lets the
 * asynchronous loads finish, and RenderFrame followed by Trace shows what was drawn. The scene is
 * taken off its parent at the end rather than deleted, so SetUp replaces or empties the state an
 * earlier test may have left. Actors belong to actors_; the scene's ActorList and the global
 * pointers only borrow them.
 */
#include "RenderFixture.h"

#include "actors/ActorOptions.h"
#include "actors/ClEvent.h"
#include "core/Globals.h"
#include "core/SceneManager.h"
#include "support/HeadlessPlay.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "images/AsyncLoader.h"
#include "images/DrawRoutines.h"
#include "images/ImageLibs.h"
#include "images/PskFrameDownloader.h"
#include "scene/DynamicTexture.h"
#include "scene/SceneGlobals.h"
#include "scene/SceneOptions.h"
#include "support/MapFileWriter.h"
#include "support/PskBuilder.h"
#include "support/ResourcePaths.h"
#include "support/WaitFor.h"

// Shading changes just the argument after the slot, 0 instead of 1; the picture stays the same, so
// a body is recognised by its size either way.
void BodyActor::DrawChr(engine::Node* node, int x, int y, bool shade, bool) {
    DrawBlend(node, x, y, &body_.slot, shade ? 0 : 1, nullptr, 0);
}

void BodyActor::DrawEff(engine::Node* node, int x, int y) { DrawBlend(node, x, y, &effect_.slot, 1, nullptr, 0); }

// Both coordinates must be even: (2, 4) gets the tile, (3, 4) and (2, 5) keep an empty cell. The
// cell's number is one higher than the frame's, so 1 means frame 0.
TMapCell GroundCell(int x, int y) {
    TMapCell c;
    if (x % 2 == 0 && y % 2 == 0) c.GroundTile = 1;
    return c;
}

void RenderFixture::SetUp() {
    EngineFixture::SetUp();
    testsupport::useClientSearchPaths(dataDir_);
    PskFrameDownloader::GetInstance()->Reset();
    engine::FileUtils::createDirectory(dataDir_ + "data");
    engine::FileUtils::createDirectory(dataDir_ + "map");
    HIGHTASYS = 720;
    WIDTHASYS = 1280;

    testsupport::PskBuilder tiles, small, objects, ui;
    tiles.Picture(96, 64).Picture(96, 64).Picture(50, 50);
    small.Picture(48, 32).Picture(48, 32).Picture(60, 44); // the last one overlaps its neighbours
    objects.Picture(48, 32).Picture(40, 80).Picture(56, 64).Picture(96, 64).Picture(40, 81);
    // Four hundred equal pictures, so any UI frame below 400 shows up in a trace as 32x5,
    // whichever index was asked for.
    for (int i = 0; i < 400; ++i) ui.Picture(32, 5);
    ASSERT_TRUE(tiles.WriteTo(dataDir_ + "data/tiles.psk"));
    ASSERT_TRUE(small.WriteTo(dataDir_ + "data/smtiles.psk"));
    ASSERT_TRUE(objects.WriteTo(dataDir_ + "data/objects.psk"));
    ASSERT_TRUE(ui.WriteTo(dataDir_ + "data/ui_android.psk"));
    // The libraries are loaded after the four files have been written and the search paths point
    // to their folder.
    LoadKXImagesLib();

    game_ = testsupport::ScenesForPlay();
    game_->GameInitialize();
    // Fresh atlases, tile pool and scene texts for every test.
    if (engine::Node* old = game_->m_StringList.Layer()) old->removeFromParentAndCleanup(true);
    delete game_->m_pDynamicTexture;
    game_->GetEffectLayer()->removeAllChildren();
    game_->m_pDynamicTexture = new DynamicTexture(game_->GetContentLayer());
    // The DynamicTexture constructor has already put its tile layer into the content layer. It is
    // taken out and added again at order -1, so that tiles are drawn below the texts, whose layer
    // goes in at 0.
    game_->GetContentLayer()->removeChild(game_->m_pDynamicTexture->GetTileLayer());
    game_->GetContentLayer()->addChild(game_->m_pDynamicTexture->GetTileLayer(), -1);
    game_->m_StringList = StringList();
    game_->m_StringList.Attach(game_->m_pDynamicTexture->GetStringLayer());
    game_->GetContentLayer()->addChild(game_->m_pDynamicTexture->GetStringLayer(), 0);
    game_->TileCacheX = -1;
    game_->TileCacheY = -1;
    game_->m_TileCache.clear();
    game_->MagicEffList.clear();
    game_->FlyObjectList.clear();
    EventMan.ClearEvents();
    g_AutoPut1 = true;
    g_ScaleW = 12;
    g_ScaleH = 10;
    if (!game_->getParent()) scene()->addChild(game_);
    director().setRenderer(&renderer_);
}

// The order matters: the director lets go of renderer_ first, and the list and the global pointers
// are cleared before actors_ deletes the actors they point to.
void RenderFixture::TearDown() {
    director().setRenderer(nullptr);
    game_->ActorList.clear();
    g_MySelf = nullptr;
    g_FocusCret = g_MagicTarget = nullptr;
    actors_.clear();
    if (game_->getParent()) game_->removeFromParentAndCleanup(false);
    // Decoding that is still under way has to end before the downloader is reset and the base
    // class tears down the rest.
    ASSERT_TRUE(AsyncLoader::GetInstance()->WaitIdle(testsupport::kRealTimeBoundMs));
    PskFrameDownloader::GetInstance()->Reset();
    EngineFixture::TearDown();
}

void RenderFixture::MakeMap(const std::function<TMapCell(int x, int y)>& cell, int x, int y,
                            const std::string& name) {
    testsupport::WriteMapFile(name, {60, 60, 12, cell});
    // The own pointer and the list are emptied before the entry, so that EnterMap meets no actor
    // owned by actors_. Actors of an earlier map stay allocated until TearDown.
    g_MySelf = nullptr;
    game_->ActorList.clear();
    game_->EnterMap(50, x, y, name);
    // The own body is 21 wide and has the default height of 30, so it appears in a trace as
    // "21x30".
    own_ = AddActor(1, x, y, 21);
    own_->Name = "me";
    g_MySelf = own_;
    ASSERT_NE(game_->GetMap(), nullptr);
    ASSERT_TRUE(game_->GetMap()->WindowCell(x, y));
}

// The returned pointer stays valid until TearDown: a growing vector moves the unique_ptrs, not the
// actors. The actor goes to the end of ActorList, whereas GameScene::NewActor puts its own first.
BodyActor* RenderFixture::AddActor(int id, int x, int y, int w, int h) {
    actors_.push_back(std::make_unique<BodyActor>(id, x, y, w, h));
    game_->ActorList.push_back(actors_.back().get());
    return actors_.back().get();
}

// A picture requested in one round can be used from the next one on, so rendering and waiting
// alternate, six times over.
void RenderFixture::Settle() {
    for (int i = 0; i < 6; ++i) {
        game_->renderTileMap();
        if (game_->TilePlacementPending) game_->renderTiles();
        ASSERT_TRUE(AsyncLoader::GetInstance()->WaitIdle(testsupport::kRealTimeBoundMs));
    }
}

void RenderFixture::RenderFrame() {
    game_->renderTileMap();
    if (game_->TilePlacementPending) game_->renderTiles();
    game_->renderText();
    frame();
}

std::vector<std::string> RenderFixture::Trace() const {
    std::vector<std::string> out;
    const DynamicTexture* dt = game_->m_pDynamicTexture;
    for (const auto& r : renderer_.records()) {
        const engine::Node* n = r.node;
        // Records without a node, or whose node has since left the tree, cannot be assigned to a
        // layer and are skipped.
        if (!n || !n->getParent()) continue;
        const engine::Node* parent = n->getParent();
        const std::string size =
            std::to_string(int(r.sourceRect.size.width)) + "x" + std::to_string(int(r.sourceRect.size.height));
        if (parent == dt->GetTileLayer()) out.push_back("tile:" + size);
        else if (parent == game_->GetEffectLayer()) out.push_back(size);
        else if (parent == dt->GetStringLayer() && dynamic_cast<const engine::Label*>(n)) {
            std::string t = "text:" + n->getName();
            if (out.empty() || out.back() != t) out.push_back(t); // one label may be several commands
        }
    }
    return out;
}

int RenderFixture::IndexOf(const std::vector<std::string>& trace, const std::string& what, int nth) const {
    // The && lowers nth on matches alone. With nth 1 the first match fails the test and leaves 0,
    // and the second one is returned; with too few matches the result is -1.
    for (size_t i = 0; i < trace.size(); ++i)
        if (trace[i] == what && nth-- == 0) return int(i);
    return -1;
}

int RenderFixture::Count(const std::vector<std::string>& trace, const std::string& what) const {
    int n = 0;
    for (auto& t : trace) n += t == what;
    return n;
}
