// Actor drawing through the null renderer's draw list: the body and its
// layers in their order, tints from the state bits, half transparency, the
// icon effects, the overlay animation and the floating numbers; and the
// images the actors load from traced libraries.
#include <gtest/gtest.h>

#include "ActorsFixture.h"
#include "actors/ActionTables.h"
#include "actors/ActorOptions.h"
#include "actors/ClEvent.h"
#include "actors/HumActor.h"
#include "actors/NpcActor.h"
#include "actors/ShowEffects.h"
#include "core/Globals.h"
#include "engine/core/Scene.h"
#include "images/AsyncLoader.h"
#include "images/DrawRoutines.h"
#include "images/ImageLibs.h"
#include "scene/DynamicTexture.h"
#include "support/DecodedFrame.h"
#include "support/WaitFor.h"

namespace {

using Frame = testsupport::DecodedFrame;

class ActorDrawing : public ActorsFixture {
protected:
    void SetUp() override {
        ActorsFixture::SetUp();
        HIGHTASYS = 720;
        delete game_->m_pDynamicTexture;
        game_->m_pDynamicTexture = new DynamicTexture();
        target_ = engine::Layer::create();
        scene()->addChild(target_.get());
    }
    void TearDown() override {
        target_->removeAllChildren();
        ActorsFixture::TearDown();
    }
    // One frame of what `draw` puts into a fresh target layer; the records of that layer.
    std::vector<const engine::DrawRecord*> Render(const std::function<void()>& draw) {
        target_->removeAllChildren();
        game_->m_pDynamicTexture->Begin();
        draw();
        frame();
        std::vector<const engine::DrawRecord*> out;
        for (auto& r : renderer_.records())
            if (r.node && r.node->getParent() == target_.get()) out.push_back(&r);
        return out;
    }
    // The widths of the drawn pictures, in drawing order (each layer has its own width).
    std::vector<int> Widths(const std::vector<const engine::DrawRecord*>& rs) {
        std::vector<int> w;
        for (auto* r : rs) w.push_back(int(r->sourceRect.size.width));
        return w;
    }
    engine::RefPtr<engine::Layer> target_;
};

TEST_F(ActorDrawing, HumanLayersFollowTheWeaponOrderOfTheFrame) {
    Frame body(40, 60, 11), hair(20, 20, 12), weapon(30, 10, 13), wing(50, 50, 14);
    g_boAuto_2 = true;
    THumActor h;
    h.Race = 0;
    h.Weapon = 4;
    h.WingEffect = 3;
    h.BodySurface = &body.slot;
    h.HairSurface = &hair.slot;
    h.WeaponSurface = &weapon.slot;
    h.WingSurface = &wing.slot;
    struct {
        int frame, dir;
        std::vector<int> order;
    } cases[] = {
        {0, 0, {30, 40, 20, 50}},   // weapon under the body, wings in front
        {8, 1, {40, 20, 30, 50}},   // weapon over the body
        {32, 4, {50, 30, 40, 20}},  // facing down: wings behind, weapon under
        {44, 5, {50, 40, 20, 30}},  // second half of the run: weapon over
    };
    for (auto& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        h.CurFrame = c.frame;
        h.Dir = uint8_t(c.dir);
        h.ImageLoadTime = g_RunTime = clock_.nowMs();
        auto rs = Render([&] { h.DrawChr(target_.get(), 100, 200, false, true); });
        EXPECT_EQ(Widths(rs), c.order);
        EXPECT_EQ(h.WeaponInFront, c.frame == 8 || c.frame == 44 ? 1 : 0);
    }
    // Shade hides the weapon under the body; the targeted shot hides the weapon.
    h.CurFrame = 0;
    h.Dir = 0;
    EXPECT_EQ(Widths(Render([&] { h.DrawChr(target_.get(), 100, 200, true, true); })),
              (std::vector<int>{40, 20, 50}));
    h.FlyShotOn = 1;
    h.CurFrame = 8;
    EXPECT_EQ(Widths(Render([&] { h.DrawChr(target_.get(), 100, 200, false, true); })),
              (std::vector<int>{40, 20, 50}));
    // Another race-0 player is hidden by the setting; nothing at all for Dir 8.
    g_boAuto_4 = true;
    EXPECT_TRUE(Render([&] { h.DrawChr(target_.get(), 100, 200, false, true); }).empty());
    g_boAuto_4 = false;
    h.Dir = 8;
    EXPECT_TRUE(Render([&] { h.DrawChr(target_.get(), 100, 200, false, true); }).empty());
}

TEST_F(ActorDrawing, BodyPositionTintAndTransparency) {
    Frame body(24, 24, 21);
    body.slot.OffsetX = -5;
    body.slot.OffsetY = 7;
    TActor a;
    a.Race = 14;
    a.BodySurface = &body.slot;
    a.ShiftX = 3;
    a.ShiftY = -2;
    struct {
        uint32_t state;
        bool shade;
        engine::Color3B color;
        int opacity;
    } cases[] = {
        {0, false, BireTint(0), 255},
        {1u << 26 | 1u << 31, false, BireTint(1), 255}, // bit 26 wins
        {1u << 27, false, BireTint(7), 255},
        {1u << 30, false, BireTint(3), 255},
        {1u << 31, false, BireTint(4), 255},
        {1u << 23, false, BireTint(0), 128},
        {0, true, BireTint(0), 128},
    };
    for (auto& c : cases) {
        a.StateWord = int32_t(c.state);
        a.ImageLoadTime = clock_.nowMs();
        auto rs = Render([&] { a.DrawChr(target_.get(), 100, 200, c.shade, false); });
        ASSERT_EQ(rs.size(), 1u);
        EXPECT_EQ(rs[0]->color, c.color) << c.state;
        EXPECT_EQ(rs[0]->opacity, c.opacity) << c.state;
        // (x + offset + shift, HIGHTASYS - (y + offset + shift))
        EXPECT_EQ(rs[0]->node->getPosition(), engine::Vec2(98, 720 - 205));
    }
    // A frame that is not ready is skipped; an actor facing 8 draws nothing and reloads nothing.
    body.slot.Loaded = false;
    EXPECT_TRUE(Render([&] { a.DrawChr(target_.get(), 100, 200, false, false); }).empty());
    a.Dir = 8;
    a.ImageLoadTime = 0;
    a.DrawChr(target_.get(), 0, 0, false, false);
    EXPECT_EQ(a.ImageLoadTime, 0);
}

TEST_F(ActorDrawing, MonsterImagesFromTracedLibraries) {
    Library("mon2", 800, 2);  // appearances 10-19
    Library("mon3", 2600, 3); // appearances 20-29: the simplified look of every monster
    TActor a;
    a.Race = 14;
    a.Appearance = 12; // first image 460
    a.Dir = 0;
    a.ReadyAction(Msg(14, 0, 0, 3));
    a.CurFrame = a.StartFrame + 2;
    a.LoadSurface();
    ASSERT_NE(a.BodySurface, nullptr);
    EXPECT_EQ(a.BodyX, 460 + 160 + 30 + 2);
    EXPECT_EQ(a.BodyY, 2);
    // Played backwards.
    a.Reverse = 1;
    a.LoadSurface();
    EXPECT_EQ(a.BodyX, 460 + a.EndFrame + a.StartFrame - a.CurFrame);
    a.Reverse = 0;
    // The simplified look for every monster, except its own appearances.
    g_boAuto_0 = true;
    a.Appearance = 35;
    a.CurFrame = 7;
    a.LoadSurface();
    EXPECT_EQ(a.BodyY, 3);
    EXPECT_EQ(a.BodyX, 2527);
    // Other actors' monster bodies are hidden by the setting, except races 10 and 50.
    g_boAuto_0 = false;
    g_AutoPut9 = true;
    a.LoadSurface();
    EXPECT_EQ(a.BodySurface, nullptr);
    a.Race = 10;
    a.Appearance = 12;
    a.LoadSurface();
    EXPECT_NE(a.BodySurface, nullptr);
    // A missing library keeps the previous image.
    g_AutoPut9 = false;
    TDXTextureSurface* kept = a.BodySurface;
    a.Appearance = 1000; // no library
    a.LoadSurface();
    EXPECT_EQ(a.BodySurface, kept);
}

TEST_F(ActorDrawing, HumanImagesFromTracedLibraries) {
    Library("hum", 4000, 1);
    Library("hair", 3300, 2);
    Library("weapon", 3300, 3);
    THumActor h;
    h.Race = 0;
    h.Sex = 1;
    h.Feature = 0x02010200; // dress 2, hair 1, weapon 2
    h.ReadyAction(Msg(14, 0, 0, 2, 0, uint32_t(h.Feature)));
    h.CurFrame = h.StartFrame + 1;
    h.LoadSurface();
    ASSERT_NE(h.BodySurface, nullptr);
    EXPECT_EQ(h.BodyX, 217 + 5 * 600); // dress code 5
    ASSERT_NE(h.HairSurface, nullptr);
    EXPECT_EQ(h.HairX, 217 + 3000);     // female hair of the other row
    ASSERT_NE(h.WeaponSurface, nullptr);
    EXPECT_EQ(h.WeaponX, 217 + 5 * 600);
    // A dress with no frame falls back to the bare body.
    h.Dress = 120;
    h.LoadSurface();
    ASSERT_NE(h.BodySurface, nullptr);
    EXPECT_EQ(h.BodyX, 217);
    // Dress and weapon codes of 200 and more give nothing.
    int x = 0, y = 0;
    EXPECT_EQ(GetWHumImg(200, 0, false, 0, 0, &x, &y), nullptr);
    TDXTextureSurface dummy;
    TDXTextureSurface *w1 = &dummy, *w2 = &dummy;
    GetWWeaponImg(210, 0, 0, 0, w1, w2, &x, &y, &x, &y);
    EXPECT_EQ(w1, nullptr);
    EXPECT_EQ(w2, nullptr);
}

TEST_F(ActorDrawing, FixedAppearanceSettingSwapsTheLookInAndOut) {
    THumActor h;
    h.Race = 0;
    h.Sex = 0;
    h.FeatureJob = 1;
    h.Feature = 0x07020500;
    h.FeatureEx = 5 << 8;
    h.FeatureChanged();
    h.CurFrame = 0;
    g_boAuto_1 = true;
    h.LoadSurface();
    EXPECT_EQ(h.Feature, 0x04011C00);
    EXPECT_EQ(h.Weapon, 56);
    EXPECT_EQ(h.Dress, 8);
    EXPECT_EQ(h.WingEffect, 0);
    g_boAuto_1 = false;
    h.LoadSurface();
    EXPECT_EQ(h.Feature, 0x07020500);
    EXPECT_EQ(h.SavedFeature, 0);
    EXPECT_EQ(h.WingEffect, 5);
}

TEST_F(ActorDrawing, IconEffectsOverlayAndShopSign) {
    Library("iconeffect", 80, 9);
    g_boAuto_2 = true;
    THumActor me;
    me.AnimCounter = 7;
    SetMyself(&me);
    TActor a;
    a.ScreenX = 300;
    a.ScreenY = 400;
    a.IconEffects.On = 1;
    for (int i = 0; i < 8; ++i) a.IconEffects.Entries[i] = {uint16_t(10 * i), int16_t(i), 0, 3, 1};
    // The first lookup asks for the frames; the decode may take a moment.
    for (int i = 0; i < 8; ++i) g_WDiocnImages->GetCachedImage(10 * i + 1, nullptr, nullptr);
    ASSERT_TRUE(AsyncLoader::GetInstance()->WaitIdle(testsupport::kRealTimeBoundMs));
    auto rs = Render([&] { a.DrawEff(target_.get(), 0, 0); });
    EXPECT_EQ(rs.size(), 7u); // the eighth entry is never drawn
    a.IconEffects.On = 0;
    EXPECT_TRUE(Render([&] { a.DrawEff(target_.get(), 0, 0); }).empty());

    // The overlay shows its frames and ends.
    Frame f(8, 8, 31);
    MyShow(&a, 0, 5, 50, nullptr);
    EXPECT_TRUE(a.MyShowOn);
    for (int i = 0; i < 6; ++i) {
        clock_.advance(51);
        a.DrawMyShow(target_.get(), 0, 0);
    }
    EXPECT_FALSE(a.MyShowOn);
    EXPECT_EQ(a.MyShowFrame, 0);

    // The stall sign sits at a fixed place by direction.
    THumActor s;
    s.ShopSignSurface = &f.slot;
    s.Dir = 4;
    rs = Render([&] { s.DrawChrshop(target_.get(), 100, 100); });
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(rs[0]->node->getPosition(), engine::Vec2(50, 720 - 96));
}

// A player who keeps a stall and takes a monster's shape still shows the
// stall sign, also after the body's frame changes.
TEST_F(ActorDrawing, ATransformedStallKeeperKeepsTheStallSign) {
    Library("ui_android", 60, 4);
    THumActor s;
    s.Dir = 4;
    s.FeatureShop = 1;
    s.FeatureHumToMon = 20;
    s.HumToMonRace = 81; // a monster class with a frame table
    s.FeatureChanged();
    ASSERT_TRUE(s.IsTransformed());
    ASSERT_TRUE(s.ShopState);
    s.DefaultMotion(); // the first lookup asks for the frame
    ASSERT_TRUE(AsyncLoader::GetInstance()->WaitIdle(5000));
    s.DefaultMotion();
    EXPECT_EQ(Render([&] { s.DrawChrshop(target_.get(), 100, 100); }).size(), 1u);
    s.CurFrame += 1;
    s.LoadSurface();
    EXPECT_EQ(Render([&] { s.DrawChrshop(target_.get(), 100, 100); }).size(), 1u) << "after a frame change";
    s.FeatureShop = 0;
    s.FeatureChanged();
    s.DefaultMotion();
    EXPECT_TRUE(Render([&] { s.DrawChrshop(target_.get(), 100, 100); }).empty()) << "the stall closed";
}

TEST_F(ActorDrawing, FloatingNumbers) {
    Library("ui_android", 200, 4);
    TActor a;
    a.ScreenX = 500;
    a.ScreenY = 300;
    for (int i : {65, 68, 73}) g_WUCPrguseImages->GetCachedImage(i, nullptr, nullptr);
    ASSERT_TRUE(AsyncLoader::GetInstance()->WaitIdle(testsupport::kRealTimeBoundMs));
    ShowAddBlHPMP(&a, 0, 0, 25, 0);
    ASSERT_EQ(a.HPChangeList.size(), 1u);
    auto rs = Render([&] { a.DrawAddBlood(target_.get(), 0, 0); });
    // "2" at the pen start, "5" 11 pixels on, the sign 14 pixels before.
    ASSERT_EQ(rs.size(), 3u);
    float x2 = rs[0]->node->getPosition().x, x5 = rs[1]->node->getPosition().x, xs = rs[2]->node->getPosition().x;
    EXPECT_EQ(x5 - x2, 11);
    EXPECT_EQ(x2 - xs, 14);
    EXPECT_EQ(int(x2), 500 + 1 + 48 - 70);

    // A number lives 61 drawn frames after it reaches the front.
    for (int i = 0; i < 60; ++i) a.DrawAddBlood(target_.get(), 0, 0);
    EXPECT_EQ(a.HPChangeList.size(), 1u);
    a.DrawAddBlood(target_.get(), 0, 0);
    EXPECT_TRUE(a.HPChangeList.empty());

    // The own player gets none, nor an amount below 1; a fourth replaces the three.
    SetMyself(&a);
    ShowAddBlHPMP(&a, 0, 0, 40, 0);
    EXPECT_TRUE(a.HPChangeList.empty());
    SetMyself(nullptr);
    ShowAddBlHPMP(&a, 0, 0, 0, 0);
    EXPECT_TRUE(a.HPChangeList.empty());
    for (int i = 0; i < 4; ++i) ShowAddBlHPMP(&a, 0, 1, 10 + i, 0);
    ASSERT_EQ(a.HPChangeList.size(), 1u);
    EXPECT_EQ(a.HPChangeList.front().Digits, "13");
    // A single digit draws nothing; turning the option off empties the list.
    a.HPChangeList.front().Digits = "7";
    EXPECT_TRUE(Render([&] { a.DrawAddBlood(target_.get(), 0, 0); }).empty());
    g_boShowHPMPItem = false;
    ShowAddBlHPMP(&a, 0, 0, 5, 0);
    EXPECT_TRUE(a.HPChangeList.empty());
}

TEST_F(ActorDrawing, ShowCodes) {
    TActor a;
    a.Dir = 2;
    g_AutoPut1 = true;
    ShowMyShow(&a, 1, 0, 0);
    ShowMyShow(&a, 9900, 0, 0);
    EXPECT_FALSE(a.MyShowOn);
    EXPECT_TRUE(SoundFiles().empty());
    g_AutoPut1 = false;
    ShowMyShow(&a, 1, 0, 0);
    EXPECT_TRUE(a.MyShowOn);
    EXPECT_EQ(a.MyShowStart, 746 + 40);
    EXPECT_EQ(a.MyShowImages, g_WMagic2Images);
    EXPECT_TRUE(a.WarMode);
    clock_.advance(200);
    a.MyShowFrame = 3;
    ShowMyShow(&a, 6, 0, 0); // a new overlay replaces the running one
    EXPECT_EQ(a.MyShowFrame, 0);
    EXPECT_EQ(a.MyShowStart, 420);
    EXPECT_EQ(a.MyShowCount, 16);
    EXPECT_EQ(a.MyShowInterval, 120);

    THumActor me;
    me.CellX = me.CellY = 10;
    SetMyself(&me);
    ShowMyShow(&a, 3, 12, 10);
    ShowMyShow(&a, 22222, 12, 10);
    ASSERT_EQ(game_->MagicEffList.size(), 2u);
    EXPECT_EQ(game_->MagicEffList[0]->BurstBase, 735);
    EXPECT_EQ(game_->MagicEffList[0]->Images, g_WMagic5Images);
    EXPECT_EQ(game_->MagicEffList[1]->BurstBase, 43);
    EXPECT_EQ(game_->MagicEffList[1]->RepeatCount, 3);
    EXPECT_EQ(game_->MagicEffList[1]->MagicId, 111);
}

} // namespace

namespace {

TEST_F(ActorDrawing, GroundEventsDrawTheirImageWithTheirBlend) {
    Frame f(12, 12, 41);
    f.slot.OffsetX = 3;
    struct {
        int type, blendKind;
        engine::BlendFunc blend;
    } cases[] = {
        {3, 0, engine::BlendFunc::ALPHA_NON_PREMULTIPLIED}, // blend type 1
        {7, 1, engine::BlendFunc::SCREEN},                  // blend type 2
        {6, 11, engine::BlendFunc::ALPHA_NON_PREMULTIPLIED},
    };
    for (auto& c : cases) {
        TClEvent e(1, 0, 0, c.type, 0);
        e.CurImage = &f.slot;
        e.ImageX = 3;
        e.ImageY = 4;
        e.BlendKind = c.blendKind;
        auto rs = Render([&] { e.DrawEvent(target_.get(), 100, 200); });
        ASSERT_EQ(rs.size(), 1u) << c.type;
        EXPECT_EQ(rs[0]->blend, c.blend) << c.type;
    }
    // No image, or one not loaded yet: nothing.
    TClEvent none(2, 0, 0, 7, 0);
    EXPECT_TRUE(Render([&] { none.DrawEvent(target_.get(), 0, 0); }).empty());
    f.slot.Loaded = false;
    none.CurImage = &f.slot;
    EXPECT_TRUE(Render([&] { none.DrawEvent(target_.get(), 0, 0); }).empty());
}

TEST_F(ActorDrawing, ShieldAndSkillEffectLayers) {
    Library("magic", 3910, 5);
    THumActor me;
    me.AnimCounter = 4;
    SetMyself(&me);
    THumActor h;
    h.Race = 0;
    h.StateWord = 0x00100000;
    g_WMagicImages->GetCachedImage(3891, nullptr, nullptr);
    g_WMagicImages->GetCachedImage(3902, nullptr, nullptr);
    auto rs = Render([&] { h.DrawChrEff(target_.get(), 0, 0, false, 1000, false); });
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(h.CurAction, 0);
    // During a blow the shield shows its struck frames while they last.
    h.CurAction = 31;
    h.ShieldFrame = 2;
    rs = Render([&] { h.DrawChrEff(target_.get(), 0, 0, false, 1000, false); });
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(rs[0]->node->getPosition().x, float(g_WMagicImages->GetCachedImage(3902, nullptr, nullptr)->OffsetX));
    // Without the state bit there is no shield.
    h.StateWord = 0;
    EXPECT_TRUE(Render([&] { h.DrawChrEff(target_.get(), 0, 0, false, 1000, false); }).empty());
}

} // namespace

namespace {

TEST_F(ActorDrawing, NpcImagesAndLayers) {
    Library("npc", 4410, 6);
    TNpcActor n;
    n.Race = 50;
    n.Appearance = 65;
    n.ReadyAction(Msg(10, 5, 5, 1));
    n.CurFrame = n.StartFrame + 1;
    n.LoadSurface();
    ASSERT_NE(n.BodySurface, nullptr);
    EXPECT_EQ(n.BodyX, GetNpcOffset(65) + 1);
    ASSERT_NE(n.EffectSurface, nullptr);
    EXPECT_EQ(n.EffectX, GetNpcOffset(65) + 180);
    // Appearance 42 has no body and shifts its effect frame.
    TNpcActor gate;
    gate.Race = 50;
    gate.Appearance = 42;
    gate.ReadyAction(Msg(10, 5, 5, 0));
    gate.CurFrame = 0;
    gate.LoadSurface();
    EXPECT_EQ(gate.BodySurface, nullptr);
    ASSERT_NE(gate.EffectSurface, nullptr);
    EXPECT_EQ(gate.EffectX, GetNpcOffset(42) + 0 + 71);
    EXPECT_EQ(gate.EffectY, 6 + 5);
    // Appearance 81's special animation adds its second layer 79 images on.
    TNpcActor s;
    s.Race = 50;
    s.Appearance = 81;
    s.ReadyAction(Msg(20110, 5, 5, 0));
    s.CurFrame = 4300;
    s.SecondLayerOn = 1;
    s.LoadSurface();
    EXPECT_EQ(s.BodyX, 4300);
    ASSERT_NE(s.SecondSurface, nullptr);
    EXPECT_EQ(s.SecondX, 4379);
    s.ImageLoadTime = clock_.nowMs();
    auto rs = Render([&] { s.DrawChr(target_.get(), 0, 0, false, false); });
    EXPECT_EQ(rs.size(), 2u); // body and second layer
}

} // namespace
