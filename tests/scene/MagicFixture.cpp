/*
 * Prepares the shared play scene for effect tests and collects what one drawing call produced.
 * SetUp writes the magic library to disk before loading the image libraries, then empties the
 * scene and adds the player's actor and a separate target layer. TearDown undoes this in an order
 * that matters, as the scene and the globals outlast the fixture.
 */
#include "tests/scene/MagicFixture.h"

#include "actors/ActorOptions.h"
#include "actors/ClEvent.h"
#include "core/Globals.h"
#include "core/SceneManager.h"
#include "engine/platform/FileUtils.h"
#include "images/AsyncLoader.h"
#include "images/ImageLibs.h"
#include "images/PskFrameDownloader.h"
#include "scene/DynamicTexture.h"
#include "scene/SceneGlobals.h"
#include "support/ActorLibraries.h"
#include "support/WaitFor.h"
#include "support/HeadlessPlay.h"

void MagicFixture::SetUp() {
    EngineFixture::SetUp();
    PskFrameDownloader::GetInstance()->Reset();
    engine::FileUtils::createDirectory(dataDir_ + "data");
    ASSERT_TRUE(testsupport::WriteTracedLibrary(dataDir_, "data/magic.psk", 4300, 5));
    LoadKXImagesLib();
    game_ = testsupport::ScenesForPlay();
    game_->GameInitialize();
    game_->CleanAllObjects();
    game_->MagicEffList.clear();
    game_->FlyObjectList.clear();
    EventMan.ClearEvents();
    g_AutoPut1 = false;
    HIGHTASYS = 720;
    // The scene's texture is replaced, not added to; the new one stays with the scene until the
    // next SetUp deletes it.
    delete game_->m_pDynamicTexture;
    game_->m_pDynamicTexture = new DynamicTexture();
    me_ = AddActor(77, 100, 100, 0);
    g_MySelf = me_;
    target_ = engine::Layer::create();
    scene()->addChild(target_.get());
    director().setRenderer(&renderer_);
}

void MagicFixture::TearDown() {
    // The renderer is a member of the fixture, so the director must let go of it before the
    // fixture is destroyed.
    director().setRenderer(nullptr);
    target_->removeAllChildren();
    game_->MagicEffList.clear();
    game_->FlyObjectList.clear();
    game_->CleanAllObjects();
    for (TActor* a : g_FreeActorList) delete a;
    g_FreeActorList.clear();
    g_MySelf = nullptr;
    g_AutoPut1 = true;
    ASSERT_TRUE(AsyncLoader::GetInstance()->WaitIdle(testsupport::kRealTimeBoundMs));
    PskFrameDownloader::GetInstance()->Reset();
    EngineFixture::TearDown();
}

TActor* MagicFixture::AddActor(int id, int x, int y, int race) {
    // The race goes into the top byte of the packed argument and is then set on the actor
    // directly.
    TActor* a = game_->NewActor(id, uint16_t(x), uint16_t(y), 4, race << 24, 0, 0);
    if (a) a->Race = uint8_t(race);
    return a;
}

std::vector<const engine::DrawRecord*> MagicFixture::Render(const std::function<void(engine::Node*)>& draw) {
    target_->removeAllChildren();
    game_->m_pDynamicTexture->Begin();
    draw(target_.get());
    frame(0);
    std::vector<const engine::DrawRecord*> out;
    // Keeps only direct children of the target layer. The pointers refer to the renderer's own
    // records, so use them before rendering again.
    for (auto& r : renderer_.records())
        if (r.node && r.node->getParent() == target_.get()) out.push_back(&r);
    return out;
}
