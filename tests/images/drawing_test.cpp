// Drawing routines through the null renderer: atlases, blends, opacities,
// tints, pooled markers, damage numbers and ground items; the palette.
#include <gtest/gtest.h>

#include "ImagesFixture.h"
#include "support/DecodedFrame.h"
#include "support/Pictures.h"
#include "core/Globals.h"
#include "core/SceneManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/NullRenderer.h"
#include "hud/MainUILayer.h"
#include "images/DrawRoutines.h"
#include "images/ImageLibs.h"
#include "images/Palette.h"
#include "scene/DynamicTexture.h"
#include "scene/GameScene.h"
#include "support/HeadlessPlay.h"

using engine::BlendFunc;
using engine::Color3B;

namespace {

using Frame = testsupport::DecodedFrame;

} // namespace

// Fixture for the drawing tests. A test draws into target_ inside Render, then looks at what
// reached renderer_ through Only, or at the children of target_ directly. game_ and dt_ are plain
// pointers: the atlases belong to the game scene, and dt_ has to be set again whenever
// m_pDynamicTexture is replaced.
class Drawing : public ImagesFixture {
protected:
    // The base SetUp has to run first, since scene() and director() are used further down.
    void SetUp() override {
        ImagesFixture::SetUp();
        game_ = testsupport::ScenesForPlay();
        game_->GameInitialize();
        delete game_->m_pDynamicTexture; // a fresh set of atlases for every test
        game_->m_pDynamicTexture = new DynamicTexture();
        dt_ = game_->m_pDynamicTexture;
        // Screen height that the routines subtract y from. With 720, a picture drawn at y = 100 is
        // expected at 620, so every flipped position in these tests depends on this value.
        HIGHTASYS = 720;
        target_ = engine::Layer::create();
        scene()->addChild(target_.get());
        director().setRenderer(&renderer_);
    }
    void TearDown() override {
        // renderer_ is a member of the fixture and dies with it, so the director must let go of
        // its address first.
        director().setRenderer(nullptr);
        // Ground items hang under the game scene's own node and not under target_, so they are
        // removed here to keep them out of the next test.
        game_->GetNodeLocks()->removeAllChildren();
        ImagesFixture::TearDown();
    }
    // Fresh atlases and pools, as at the start of a game.
    void FreshAtlases() {
        // The sprites leave the layer before the DynamicTexture they were drawn through is
        // deleted.
        target_->removeAllChildren();
        delete game_->m_pDynamicTexture;
        game_->m_pDynamicTexture = dt_ = new DynamicTexture();
    }
    // One rendered frame of whatever `draw` puts into the target layer.
    // One play frame as the play layer draws it: the atlas frame begins,
    // the routines draw, what they did not place comes off, the scene draws.
    void Render(const std::function<void()>& draw) {
        dt_->Begin();
        draw();
        dt_->End();
        frame();
    }
    // Finds the record of the one sprite directly under target_; children further down do not
    // count. Gives nullptr when nothing was drawn. With two or more it records a failure and
    // returns the last one. The pointer refers to an element of the renderer's records, so call it
    // again after each Render.
    const engine::DrawRecord* Only() {
        const engine::DrawRecord* found = nullptr;
        int n = 0;
        for (auto& r : renderer_.records())
            if (r.node && r.node->getParent() == target_.get()) {
                found = &r;
                ++n;
            }
        EXPECT_LE(n, 1);
        return found;
    }
    // Atlas number of a texture: 0..4, -1 for a texture of its own.
    int AtlasOf(const engine::Texture2D* t) {
        for (int i = 0; i < DynamicTexture::kAtlasCount; ++i)
            if (dt_->GetAtlasTexture(i) == t) return i;
        return -1;
    }

    GameScene* game_ = nullptr;
    DynamicTexture* dt_ = nullptr;
    // Holds a reference of its own, so the layer stays alive independently of the scene it was
    // added to.
    engine::RefPtr<engine::Layer> target_;
    engine::NullRenderer renderer_;
};

// One row per type and size: which atlas the picture lands in and the look it gets. The sizes sit
// on the limits: types 0, 1 and 7 use an atlas up to 200 and a texture of their own from 201, type
// 4 changes between 250 and 251. Type 2 has its own texture even at 16 x 16. Types 8 to 11 and -1
// draw nothing here.
TEST_F(Drawing, EachBlendTypeUsesItsAtlasBlendOpacityAndTint) {
    const BlendFunc straight = BlendFunc::ALPHA_NON_PREMULTIPLIED, premul = BlendFunc::ALPHA_PREMULTIPLIED;
    const BlendFunc screen = BlendFunc::SCREEN;
    const Color3B red(255, 0, 0), white = Color3B::WHITE;
    // Means "no sprite at all". It has to differ from -1, which AtlasOf uses for a texture of its
    // own.
    constexpr int none = -2;
    struct Case {
        int type, w, h, atlas;
        BlendFunc blend;
        int opacity;
        Color3B color;
    } cases[] = {
        {0, 200, 200, 1, straight, 160, red},   {0, 201, 10, -1, straight, 160, red},
        {1, 16, 16, 1, straight, 255, red},     {1, 201, 10, -1, straight, 255, red},
        {2, 16, 16, -1, screen, 255, white},    {3, 300, 300, 0, premul, 255, white},
        {4, 250, 250, 4, premul, 255, white},   {4, 251, 20, -1, straight, 255, white},
        {5, 16, 16, 2, screen, 255, white},     {5, 300, 16, -1, screen, 255, white},
        {6, 16, 16, 3, straight, 160, red},     {7, 16, 16, 3, straight, 255, red},
        {7, 16, 201, -1, straight, 255, red},   {8, 16, 16, none, {}, 0, {}},
        {9, 16, 16, none, {}, 0, {}},           {10, 16, 16, none, {}, 0, {}},
        {11, 16, 16, none, {}, 0, {}},          {-1, 16, 16, none, {}, 0, {}},
    };
    int key = 1;
    for (auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        // Sprites can keep the look of an earlier frame, so each case starts without any.
        FreshAtlases();
        Frame f(c.w, c.h, key++);
        // Tint 3 is red for every case. The rows that expect white are therefore the types that
        // ignore the tint argument.
        Render([&] { DrawBlend(target_.get(), 30, 100, &f.slot, c.type, nullptr, 3); });
        const engine::DrawRecord* r = Only();
        if (c.atlas == none) {
            EXPECT_EQ(r, nullptr);
            continue;
        }
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(AtlasOf(r->texture.get()), c.atlas);
        EXPECT_EQ(r->blend, c.blend);
        EXPECT_EQ(r->opacity, c.opacity);
        EXPECT_EQ(r->color, c.color);
        // A texture of its own loses the last odd column or row, while an atlas keeps the full
        // size. For example 201 x 10 is drawn as 200 x 10, and 16 x 201 as 16 x 200, because & ~1
        // clears the lowest bit.
        EXPECT_EQ(r->sourceRect.size, engine::Size(float(c.w & (c.atlas == -1 ? ~1 : ~0)), float(c.h & (c.atlas == -1 ? ~1 : ~0))));
        // Top-left anchor at (x, HIGHTASYS - y).
        EXPECT_EQ(r->node->getPosition(), engine::Vec2(30, 620));
    }
}

// For type 10 the slot's AtlasRow picks the atlas: row 1 goes to atlas 2 and row 2 to atlas 1.
// Rows 0 and 3 draw nothing. The same slot is used throughout, so the last two rows also show that
// the sprites of the earlier frames have come off.
TEST_F(Drawing, TypeTenDrawsByAtlasRow) {
    Frame f(16, 16, 1);
    for (auto [row, atlas] : {std::pair{1, 2}, {2, 1}, {0, -2}, {3, -2}}) {
        f.slot.AtlasRow = int16_t(row);
        Render([&] { DrawBlend(target_.get(), 0, 0, &f.slot, 10, nullptr, 0); });
        const engine::DrawRecord* r = Only();
        if (atlas == -2) {
            EXPECT_EQ(r, nullptr) << row;
        } else {
            ASSERT_NE(r, nullptr) << row;
            EXPECT_EQ(AtlasOf(r->texture.get()), atlas) << row;
        }
    }
}

TEST_F(Drawing, UnchangedLooksStayAsAnEarlierFrameSetThem) {
    // 300 x 300 is over the limit for an atlas in types 0 and 1, and type 2 never shares one, so
    // the three draws below go through the picture's own texture.
    Frame big(300, 300, 7);
    Render([&] { DrawBlend(target_.get(), 0, 0, &big.slot, 0, nullptr, 5); });
    ASSERT_NE(Only(), nullptr);
    EXPECT_EQ(Only()->opacity, 160);
    // Own-texture sprites are not reset between frames: type 1 leaves 160 and
    // type 2 leaves the blue tint of type 0.
    Render([&] { DrawBlend(target_.get(), 0, 0, &big.slot, 1, nullptr, 5); });
    EXPECT_EQ(Only()->opacity, 160);
    // Tint 0 would be white, yet the sprite stays blue: type 2 sets the blend but neither reads
    // the tint nor resets the colour.
    Render([&] { DrawBlend(target_.get(), 0, 0, &big.slot, 2, nullptr, 0); });
    EXPECT_EQ(Only()->color, Color3B(0, 0, 255));
    EXPECT_EQ(Only()->blend, BlendFunc::SCREEN);
    // Shared-atlas sprites start every frame white and opaque.
    Frame small(16, 16, 8);
    // Type 0 with tint 3 gives this slot opacity 160 and red; type 5 in the next frame must show
    // neither.
    Render([&] { DrawBlend(target_.get(), 0, 0, &small.slot, 0, nullptr, 3); });
    Render([&] { DrawBlend(target_.get(), 0, 0, &small.slot, 5, nullptr, 3); });
    EXPECT_EQ(Only()->opacity, 255);
    EXPECT_EQ(Only()->color, Color3B::WHITE);
}

// The two tables differ at index 1 among these cases: 55 for DrawBlend, 100 for DrawBire. A
// negative index gives the colour of index 0, and 9 or 1000 the same grey as 8. Each value is
// checked on the lookup function and again on a drawn sprite.
TEST_F(Drawing, TintIndexesAreTheTablesAndOutOfRangeIsClamped) {
    struct { int tint; Color3B blend, bire; } cases[] = {
        {0, {255, 255, 255}, {255, 255, 255}}, {1, {55, 55, 55}, {100, 100, 100}},
        {4, {0, 255, 0}, {0, 255, 0}},          {6, {255, 255, 0}, {255, 255, 0}},
        {7, {255, 0, 128}, {255, 0, 128}},      {8, {166, 166, 166}, {166, 166, 166}},
        {9, {166, 166, 166}, {166, 166, 166}},  {1000, {166, 166, 166}, {166, 166, 166}},
        {-1, {255, 255, 255}, {255, 255, 255}},
    };
    Frame f(16, 16, 1);
    for (auto& c : cases) {
        EXPECT_EQ(BlendTint(c.tint), c.blend) << c.tint;
        EXPECT_EQ(BireTint(c.tint), c.bire) << c.tint;
        Render([&] { DrawBlend(target_.get(), 0, 0, &f.slot, 1, nullptr, c.tint); });
        EXPECT_EQ(Only()->color, c.blend) << c.tint;
        Render([&] { DrawBire(target_.get(), 0, 0, &f.slot, 0, false, c.tint); });
        EXPECT_EQ(Only()->color, c.bire) << c.tint;
    }
}

// Kind 0 goes to atlas 1 and kind 1 to atlas 3, unless the picture is too large, as at 250 high;
// then it gets its own texture. Kind 2 draws nothing. Half alpha is 128 and works the same with or
// without an atlas.
TEST_F(Drawing, BodyPartsByKindAndHalfAlpha) {
    Frame small(16, 16, 1), big(16, 250, 2);
    struct { TDXTextureSurface* s; int kind; bool half; int atlas; int opacity; } cases[] = {
        {&small.slot, 0, false, 1, 255}, {&small.slot, 1, true, 3, 128},
        {&big.slot, 0, true, -1, 128},   {&big.slot, 1, false, -1, 255},
        {&small.slot, 2, false, -2, 0},
    };
    for (auto& c : cases) {
        Render([&] { DrawBire(target_.get(), 5, 10, c.s, c.kind, c.half, 0); });
        const engine::DrawRecord* r = Only();
        if (c.atlas == -2) {
            EXPECT_EQ(r, nullptr);
            continue;
        }
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(AtlasOf(r->texture.get()), c.atlas);
        EXPECT_EQ(r->opacity, c.opacity);
        EXPECT_NE(r->blend, BlendFunc::SCREEN);
        EXPECT_EQ(r->node->getPosition(), engine::Vec2(5, 710));
    }
}

TEST_F(Drawing, FramesNotYetDecodedDrawNothing) {
    Frame f(16, 16, 1);
    f.slot.Loaded = false;
    Render([&] {
        DrawBlend(target_.get(), 0, 0, &f.slot, 1, nullptr, 0);
        DrawBire(target_.get(), 0, 0, &f.slot, 0, false, 0);
        DrawBlendHPMP(target_.get(), 0, 0, &f.slot, 0, 9, nullptr);
        // A null slot must be accepted just like one that is not loaded.
        DrawBlend(target_.get(), 0, 0, nullptr, 1, nullptr, 0);
    });
    // Counts children instead of records, so a sprite that was added but not drawn would fail as
    // well.
    EXPECT_EQ(target_->getChildrenCount(), 0u);
}

TEST_F(Drawing, SlotsStillDecodingOnTheDecodingThreadAreNotReadWhileTheyFill) {
    // Tile frames decode on the decoding thread: the lookup hands out the slot
    // at once and the routines are called with it while the worker fills it.
    testsupport::PskBuilder b;
    constexpr int kFrames = 24;
    for (int i = 0; i < kFrames; ++i) b.NoisePicture(300, 200, int16_t(i), 0);
    WriteLibrary("data/tiles.psk", b);
    TKXBaseImages* lib = Lib("data/tiles.psk");
    std::vector<TDXTextureSurface*> slots;
    for (int i = 0; i < kFrames; ++i) slots.push_back(lib->GetCachedImage(i, nullptr, nullptr));
    // Many short frames without the engine's own frame step, so that
    // nothing else orders the two threads.
    for (int round = 0; round < 2000; ++round) {
        dt_->Begin();
        // Nothing is asserted in this loop, since how many slots are ready in a given round
        // depends on timing. Type 10 is included because it also reads AtlasRow from the slot.
        for (TDXTextureSurface* s : slots) {
            DrawBlend(target_.get(), 0, 0, s, 1, nullptr, 0);
            DrawBlend(target_.get(), 0, 0, s, 10, nullptr, 0);
            DrawBire(target_.get(), 0, 0, s, 1, false, 0);
        }
    }
    // Waits for the decoding thread, so that the final frame finds all slots loaded.
    DrainDecoder();
    // The End inside Render takes off what the loop placed and this frame did not, so the count
    // below is one sprite for each slot.
    Render([&] {
        for (TDXTextureSurface* s : slots) DrawBlend(target_.get(), 0, 0, s, 1, nullptr, 0);
    });
    // Every frame is drawn once decoded (300 x 200 is not small: own textures).
    EXPECT_EQ(target_->getChildrenCount(), size_t(kFrames));
}

TEST_F(Drawing, HitPointBarFrames) {
    Frame f(40, 6, 1);
    Render([&] { DrawBlendHPMP(target_.get(), 12, 20, &f.slot, 0, 77, nullptr); });
    const engine::DrawRecord* r = Only();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(AtlasOf(r->texture.get()), 1);
    // The tag is the caller's 77, while the z order of 300 comes from the routine. The position is
    // flipped: 720 - 20 = 700.
    EXPECT_EQ(r->node->getTag(), 77);
    EXPECT_EQ(r->node->getLocalZOrder(), 300);
    EXPECT_EQ(r->node->getPosition(), engine::Vec2(12, 700));
}

TEST_F(Drawing, SpritesAreReusedFromFrameToFrame) {
    Frame a(16, 16, 1), b(16, 16, 2);
    Render([&] {
        DrawBlend(target_.get(), 0, 0, &a.slot, 1, nullptr, 0);
        DrawBlend(target_.get(), 0, 0, &b.slot, 1, nullptr, 0);
    });
    std::vector<engine::Node*> first;
    for (auto& c : target_->getChildren()) first.push_back(c.get());
    for (int i = 0; i < 5; ++i)
        Render([&] {
            DrawBlend(target_.get(), 0, 0, &a.slot, 1, nullptr, 0);
            DrawBlend(target_.get(), 0, 0, &b.slot, 1, nullptr, 0);
        });
    std::vector<engine::Node*> later;
    for (auto& c : target_->getChildren()) later.push_back(c.get());
    // Compares node addresses and their order, so the same two sprites must still be in place
    // after five more frames. The pool size of 2 confirms that no spares were made along the way.
    EXPECT_EQ(first, later);
    EXPECT_EQ(dt_->PoolSize(1), 2u);
    // Both pictures were copied once, to different places.
    EXPECT_NE(static_cast<engine::Sprite*>(later[0])->getTextureRect(),
              static_cast<engine::Sprite*>(later[1])->getTextureRect());
}

// Type 1 of DrawBlendEff is a marker that runs a scale effect. When the effect ends the sprite
// stays in the layer, hidden and with tag 2, and that tag marks it as free for the next marker.
TEST_F(Drawing, HitMarkersAreFreedWhenTheirEffectEndsAndReused) {
    Frame f(30, 30, 1);
    dt_->Begin();
    DrawBlendEff(target_.get(), 100, 200, &f.slot, 5001, 1, 0);
    ASSERT_EQ(target_->getChildrenCount(), 1u);
    auto* first = static_cast<engine::Sprite*>(target_->getChildren()[0].get());
    EXPECT_EQ(first->getTag(), 5001);
    EXPECT_EQ(first->getLocalZOrder(), 100);
    EXPECT_EQ(first->getPosition(), engine::Vec2(100, 200)); // not flipped
    EXPECT_EQ(first->getBlendFunc(), BlendFunc::SCREEN);
    advance(100);
    DrawBlendEff(target_.get(), 10, 20, &f.slot, 5002, 1, 0); // the first still scales
    EXPECT_EQ(target_->getChildrenCount(), 2u);
    // The first marker is now 600 ms old and its effect is over.
    advance(500);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->getTag(), 2);
    // A sprite taken over keeps the picture it already has, which is why a null slot is enough
    // here.
    DrawBlendEff(target_.get(), 10, 20, nullptr, 5003, 1, 0); // reuse needs no picture
    EXPECT_EQ(target_->getChildrenCount(), 2u);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->getTag(), 5003);
    DrawBlendEff(target_.get(), 10, 20, nullptr, 5004, 1, 0); // none free, no picture
    DrawBlendEff(target_.get(), 10, 20, &f.slot, 5005, 3, 0);  // other types: nothing
    EXPECT_EQ(target_->getChildrenCount(), 2u);
}

// Type 2 is a number: a node that carries tag, position and z order, with a label as its child.
// Only the label moves while the number rises, so the node's position stays where the caller put
// it.
TEST_F(Drawing, DamageNumbersRiseAndTheirNodesAreReused) {
    // The digit picture: glyphs of 14 x 22 from "." on.
    engine::FileUtils::createDirectory(dataDir_ + "res");
    ASSERT_TRUE(testsupport::writePng(dataDir_ + "res/shuzixue.png", 14 * 16, 22, engine::Color4B(200, 100, 50, 255)));
    // FileUtils is shared by the whole process, so the search paths are saved here and put back at
    // the end.
    auto paths = engine::FileUtils::getInstance().getSearchPaths();
    engine::FileUtils::getInstance().addSearchPath(dataDir_, true);

    EXPECT_EQ(DamageNumberText(35), "/35");
    EXPECT_EQ(DamageNumberText(-7), "/-7");
    // No slot is needed, because the digits come from the label's font picture.
    DrawBlendEff(target_.get(), 40, 50, nullptr, 9001, 2, 35);
    ASSERT_EQ(target_->getChildrenCount(), 1u);
    engine::Node* number = target_->getChildren()[0].get();
    ASSERT_EQ(number->getChildrenCount(), 1u);
    auto* label = dynamic_cast<engine::Label*>(number->getChildren()[0].get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "/35");
    EXPECT_EQ(number->getTag(), 9001);
    EXPECT_EQ(number->getLocalZOrder(), 200);
    EXPECT_EQ(number->getPosition(), engine::Vec2(40, 50));
    advance(300);
    EXPECT_GT(label->getPositionY(), 0);
    advance(400);
    EXPECT_FALSE(number->isVisible());
    // A finished number is marked free with tag 1, a finished marker with tag 2, so the two kinds
    // can be told apart in the same layer.
    EXPECT_EQ(number->getTag(), 1);
    EXPECT_EQ(label->getPosition(), engine::Vec2(30, 80));

    DrawBlendEff(target_.get(), 7, 8, nullptr, 9002, 2, 120);
    EXPECT_EQ(target_->getChildrenCount(), 1u);
    EXPECT_TRUE(number->isVisible());
    EXPECT_EQ(number->getTag(), 9002);
    EXPECT_EQ(label->getString(), "/120");
    // The label ended its rise at (30, 80). Reuse has to put it back to the origin, or the next
    // number would start from there.
    EXPECT_EQ(label->getPosition(), engine::Vec2(0, 0));
    DrawBlendEff(target_.get(), 7, 8, nullptr, 9003, 2, 1); // the first is busy
    EXPECT_EQ(target_->getChildrenCount(), 2u);
    engine::FileUtils::getInstance().setSearchPaths(paths);
}

TEST_F(Drawing, GroundItemsAreMovedReusedOrMadeWithTheirHighlight) {
    // The UI library with the highlight picture at frame 299.
    testsupport::PskBuilder ui;
    // 299 empty entries take the indexes 0 to 298, so the picture lands at 299.
    for (int i = 0; i < 299; ++i) ui.Empty();
    ui.Picture(20, 20);
    WriteLibrary("data/ui_android.psk", ui);
    LoadKXImagesLib();
    // This call requests the frame and the drain after it waits for the decoding. The highlight
    // must be ready before the first DrawDrop.
    ASSERT_EQ(g_WUCPrguseImages->GetCachedImage(299, nullptr, nullptr) != nullptr, true);
    DrainDecoder();

    engine::Node* items = game_->GetNodeLocks();
    Frame look(32, 24, 0);
    // The last two arguments are offsets: x is 100 + 5 = 105 and y is 720 - 200 - 6 = 514. 555
    // becomes the tag by which later calls find the item.
    DrawDrop(items, 100, 200, &look.slot, 1234, 555, 5, 6);
    ASSERT_EQ(items->getChildrenCount(), 1u);
    auto* item = static_cast<engine::Sprite*>(items->getChildren()[0].get());
    EXPECT_EQ(item->getTag(), 555);
    EXPECT_EQ(item->getPosition(), engine::Vec2(105, 720 - 200 - 6));
    EXPECT_EQ(item->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(item->getTexture(), dt_->GetLookTexture());
    auto* highlight = item->getChildByTag(1);
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(highlight->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    // The middle of the 32 x 24 look.
    EXPECT_EQ(highlight->getPosition(), engine::Vec2(16, 12));
    EXPECT_EQ(highlight->getNumberOfRunningActions(), 1u);

    // On screen already: only moved and shown.
    item->setVisible(false);
    // The item is found by its tag 555 before any picture is needed, so a null slot works. y is
    // 720 - 0 - 2 = 718.
    DrawDrop(items, 0, 0, nullptr, 0, 555, 1, 2);
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(item->getPosition(), engine::Vec2(1, 718));

    // Hidden by the play layer (tag 1): the next item takes it over.
    item->setVisible(false);
    item->setTag(1);
    Frame other(16, 16, 0);
    DrawDrop(items, 10, 20, &other.slot, 99, 556, 0, 0);
    EXPECT_EQ(items->getChildrenCount(), 1u);
    EXPECT_EQ(item->getTag(), 556);
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(item->getTextureRect().size, engine::Size(16, 16));
    // The highlight goes along with the item. It must not be made again or get a second action on
    // top of the running one.
    EXPECT_EQ(item->getChildByTag(1), highlight);
    EXPECT_EQ(highlight->getNumberOfRunningActions(), 1u);
    // A look that is not decoded yet: nothing.
    other.slot.Loaded = false;
    // No item has tag 557 and the single sprite is in use as 556, so a new one would be needed,
    // and that takes a decoded look.
    DrawDrop(items, 10, 20, &other.slot, 100, 557, 0, 0);
    EXPECT_EQ(items->getChildrenCount(), 1u);
}

TEST_F(Drawing, HighlightAndScaleEffects) {
    auto s = engine::Sprite::create();
    target_->addChild(s.get());
    engine::Action* a = createEffectActions(s.get());
    // A call with no sprite returns the same action object.
    EXPECT_EQ(createEffectActions(nullptr), a);
    s->runAction(a);
    advance(600);
    EXPECT_TRUE(s->isVisible());
    advance(600); // the spin and shrink take a second
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(s->getScale(), 1.0f);
    // Tag 1 is the tag under which DrawDrop's items hold their highlight, so the effect must leave
    // it at that value.
    EXPECT_EQ(s->getTag(), 1);
    // 600 + 600 + 5100 = 6300 ms have passed by then, just beyond the one second of effect plus
    // five of waiting.
    advance(5100); // then five seconds' wait, and it shows again
    EXPECT_TRUE(s->isVisible());

    auto m = engine::Sprite::create();
    target_->addChild(m.get());
    MyClass::runScaleEffect(m.get());
    advance(450);
    EXPECT_FALSE(m->isVisible());
    // Tag 2 is the mark of a free hit marker.
    EXPECT_EQ(m->getTag(), 2);
}

TEST_F(Drawing, OutlineProgramCarriesItsUniforms) {
    engine::GLProgramState* st = utilShader::getStrokeProgramState(2.0f, {255, 0, 0}, {64, 32}, {255, 255, 255});
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->getGLProgram(), engine::GLProgramCache::getInstance().getGLProgram("Pelko77Shader_Stroke"));
    EXPECT_EQ(st->getUniforms().at("outlineSize").v[0], 2.0f);
    EXPECT_EQ(st->getUniforms().at("textureSize").v[1], 32.0f);
    EXPECT_EQ(st->getUniforms().at("outlineColor").count, 3);
    // Other sizes and colours still give the same program, because it is cached under its name and
    // just the uniforms differ.
    EXPECT_EQ(utilShader::getStrokeProgramState(1, {}, {1, 1}, {})->getGLProgram(), st->getGLProgram());
}

// Indexes wrap at 256: 256 gives entry 0, and 256 + 251 = 507 gives the yellow of 251.
TEST(Palette, ColoursByIndexAndByValue) {
    struct { unsigned index; Color3B want; } cases[] = {
        {0, {0, 0, 0}},      {249, {255, 0, 0}},   {250, {0, 255, 0}},  {251, {255, 255, 0}},
        {255, {255, 255, 255}}, {256, {0, 0, 0}},  {256 + 251, {255, 255, 0}}, {19, {242, 121, 113}},
        {146, {68, 221, 255}}, {241, {119, 34, 204}},
    };
    for (auto& c : cases) EXPECT_EQ(ColorToColor3B(c.index), c.want) << c.index;
    for (const TPaletteEntry& e : g_MainPalette)
        for (uint8_t p : e.pad) EXPECT_EQ(p, 0);
    // Packed with red in the lowest byte: 0xF2 = 242, 0x79 = 121 and 0x71 = 113 are the red, green
    // and blue of entry 19 above.
    EXPECT_EQ(GetRGB(19), 0x7179F2u);
    unsigned v = 0x00332211;
    EXPECT_EQ(ColorToColor3BW(v), Color3B(0x11, 0x22, 0x33));
    // The same byte order, with alpha in the highest byte.
    EXPECT_EQ(HexColorToColor4B(0x44332211ul), engine::Color4B(0x11, 0x22, 0x33, 0x44));
}

TEST_F(Drawing, AFullAtlasTellsThePlayerOnce) {
    ASSERT_NE(game_->m_pMainUILayer, nullptr);
    // The prompt list may already hold entries, so the test compares with the count before
    // filling.
    size_t before = game_->m_pMainUILayer->GetCenterPrompts().size();
    // Keeps every frame alive until the end, so that the slots handed to the atlas stay distinct
    // objects.
    std::vector<std::unique_ptr<Frame>> frames;
    for (int i = 0; i < 20; ++i) {
        frames.push_back(std::make_unique<Frame>(1000, 1000, i + 1));
        dt_->FindOrCreateAtlas(&frames.back()->slot, 0, 0);
    }
    const auto& prompts = game_->m_pMainUILayer->GetCenterPrompts();
    // The atlas runs out before the last of the 20 pictures, and the ones that follow must not add
    // further prompts.
    ASSERT_EQ(prompts.size(), before + 1);
    EXPECT_EQ(prompts.back(), "<1280-720/F251>");
}

// Decoding a 48 x 32 or 96 x 64 picture sets TileCacheX to 0; a 50 x 32 one leaves it alone.
TEST_F(Drawing, ADecodedTileSizedPictureMakesThePlayLayerRebuildItsTileCache) {
    testsupport::PskBuilder b;
    b.Picture(48, 32).Picture(96, 64).Picture(50, 32);
    WriteLibrary("data/hum.psk", b);
    TKXBaseImages* lib = Lib("data/hum.psk");
    struct { int frame; int want; } cases[] = {{2, 7}, {0, 0}, {1, 0}};
    for (auto& c : cases) {
        // 7 is just a value other than 0, set again for each case so that a reset can be seen.
        game_->TileCacheX = 7;
        ASSERT_NE(lib->GetCachedImage(c.frame, nullptr, nullptr), nullptr);
        // Read straight after GetCachedImage without draining the decoder, so for this library the
        // reset has to be done when the call returns.
        EXPECT_EQ(game_->TileCacheX.load(), c.want) << c.frame;
    }
}
