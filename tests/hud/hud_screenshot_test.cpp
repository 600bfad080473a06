// The HUD drawn by the software renderer with its bars filled, skills on
// the keypad and the server's buttons, saved as "screens/hud.png" beside
// the test program. Not compared pixel by pixel: the bars must show their
// colours in proportion and the panel must not be blank.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/render/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/TextAtlas.h"
#include "core/CharsetConvert.h"
#include "engine/render/Label.h"
#include "engine/ui/ListView.h"
#include "engine/render/SdlRenderer.h"
#include "messages/TClientMagic.h"
#include "tests/hud/HudFixture.h"
#include "tests/hud/SoftwareScreen.h"

namespace {

// The picture shows one HUD: the test's, which the play layer hands to its
// callers; the play layer's own is hidden so that its texts are not drawn
// under the test's.
class HudScreenshot : public hudtest::SoftwareScreenOf<hudtest::HudFixture> {
protected:
    // The play layer's HUD has to be saved and hidden before becomePlayLayersHud() puts the test's
    // in its place; afterwards it could no longer be reached through the layer.
    void SetUp() override {
        SoftwareScreenOf::SetUp();
        GameScene* game = SceneManager::GetInstance()->getGameLayer();
        ASSERT_TRUE(game && game->m_pMainUILayer);
        playHud_ = game->m_pMainUILayer;
        playHud_->setVisible(false);
        becomePlayLayersHud();
    }
    // The magic records are made with new and listed as raw pointers, so they are freed here, even
    // when a test ends early. playHud_ is null if SetUp's assertion failed.
    void TearDown() override {
        for (TClientMagic* m : g_MagicList) delete m;
        g_MagicList.clear();
        if (playHud_) playHud_->setVisible(true);
        SoftwareScreenOf::TearDown();
    }
    // The HUD layers the frame draws.
    int shownHuds() {
        // Walks the scene with an explicit stack. A hidden node is dropped together with its
        // children, so a HUD under a hidden parent does not count, just as it would not be drawn.
        int n = 0;
        std::vector<const engine::Node*> open{scene()};
        while (!open.empty()) {
            const engine::Node* at = open.back();
            open.pop_back();
            if (!at->isVisible()) continue;
            n += dynamic_cast<const MainUILayer*>(at) != nullptr;
            for (const auto& c : at->getChildren()) open.push_back(c.get());
        }
        return n;
    }
    engine::RefPtr<MainUILayer> playHud_;
};

TEST_F(HudScreenshot, BottomPanelShowsBarsKeypadAndServerButtons) {
    TActor* me = makeMe();
    me->Ability.CharLevel = 12;
    me->Ability.HP = 75;
    me->Ability.MaxHP = 100;
    me->Ability.MP = 25;
    me->Ability.MaxMP = 100;
    me->Ability.Experience = 600;
    me->Ability.ExpToLevel = 1000;
    // Keys 1 to 9 get magic ids 11 to 19. The list must be filled before SetMagciList() is called.
    for (int k = 1; k <= 9; ++k) {
        auto* m = new TClientMagic();
        m->MagicId = uint16_t(10 + k);
        m->Key = uint8_t(k);
        g_MagicList.push_back(m);
    }
    panel_->SetMagciList();
    panel_->ResetBtn("vemoUI/btn#100,100,1,fold_open,fold_close,0,0,0\nbag,64,0,@backp,1\nrole,128,0,@juese,1\n"
                     "skill,192,0,@jineng,1\n#10001,330,60,switch,arrow,0,0,0\n10002,260,40,autoput1,autoput2,0\n"
                     "10003,420,150,auto1,auto2,0\n10004,420,80,rest1,rest2,0\n10005,500,60,nearby,0\n"
                     "#300,200,100,50,3,0\nfun_trade,@jycz,x\n#x#18,20");
    panel_->RefreshData();
    frame();
    frame();
    EXPECT_TRUE(Save("hud.png"));
    EXPECT_EQ(shownHuds(), 1);

    // Loose thresholds, so that shaded parts of a bar still count as its colour.
    auto red = [](engine::Color4B c) { return c.r > 150 && c.g < 90 && c.b < 90; };
    auto blue = [](engine::Color4B c) { return c.b > 150 && c.r < 100; };
    engine::Node* hp = node("hpmpditu/LoadingBar_hp");
    engine::Node* mp = node("hpmpditu/LoadingBar_mp");
    const engine::Rect hpBox{hp->convertToWorldSpace({0, 0}), hp->getContentSize()};
    const engine::Rect mpBox{mp->convertToWorldSpace({0, 0}), mp->getContentSize()};
    const int hpRed = Count(hpBox, red), mpBlue = Count(mpBox, blue);
    EXPECT_GT(hpRed, 0);
    EXPECT_GT(mpBlue, 0);
    // 75 % against 25 %: about three times as many coloured pixels.
    EXPECT_GT(hpRed, 2 * mpBlue);
    // The keypad is drawn (not the clear colour).
    engine::Node* main = panel_->GetKeypad()->getChildByName("0");
    const engine::Rect keyBox{main->convertToWorldSpace({0, 0}), main->getContentSize()};
    EXPECT_GT(Count(keyBox, [](engine::Color4B c) { return !(c.r == 20 && c.g == 40 && c.b == 20); }), 1000);
}

TEST_F(HudScreenshot, TargetPanelNearbyListAndAttackModeMenuAreDrawn) {
    TActor* me = makeMe(100, 100);
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    // A destructor does the clearing, so the actors also go when a failed ASSERT returns from the
    // test early.
    struct Cleanup {
        GameScene* game;
        ~Cleanup() { game->CleanAllObjects(); }
    } cleanup{game};
    const char* names[] = {"稻草人", "鸡", "鹿"};
    // Three actors with ids 200 to 202 stand in neighbouring cells, with HP 30, 50 and 70 of 100,
    // so their rows differ.
    for (int i = 0; i < 3; ++i) {
        TActor* a = game->NewActor(200 + i, uint16_t(102 + i), 101, 0, 0, 0, 0);
        a->Race = 14;
        a->Name = CharsetConvert::u2a(names[i]);
        a->Ability.HP = 30 + 20 * i;
        a->Ability.MaxHP = 100;
        a->Ability.CharLevel = 5 + i;
        a->Appearance = uint16_t(i);
    }
    g_MySelf = me;
    g_FocusCret = game->ActorList.back();
    node("NodeBOSS")->setVisible(true);
    node("NodeBOSS")->setTag(2);
    panel_->SendSaya(1000);
    panel_->SendTextMax(CharsetConvert::u2a("欢迎来到比奇城"), "", 0, 255, 249, false, 0);
    advance(700);
    panel_->Update(0);
    frame();
    // Cleared before the cleanup removes the actor it points at.
    g_FocusCret = nullptr;
    EXPECT_TRUE(Save("hud_targets.png"));
    EXPECT_EQ(shownHuds(), 1);
    auto* list = dynamic_cast<engine::ui::ListView*>(node("NodeBOSS/ListView"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getItemCount(), 3u);
    engine::Node* lock = node("NodeLock/bg");
    EXPECT_TRUE(lock->isVisible());
    const engine::Rect lockBox{lock->convertToWorldSpace({0, 0}), lock->getContentSize()};
    EXPECT_GT(Count(lockBox, [](engine::Color4B c) { return !(c.r == 20 && c.g == 40 && c.b == 20); }), 5000);
}


// 2468 of 10000 is 24.68 percent. The string ends in '/', the character whose place in the glyph
// strip holds the percent sign, so the text and the picture are checked separately.
TEST_F(HudScreenshot, TheExperiencePercentageShowsAPercentSign) {
    TActor* me = makeMe();
    me->Ability.CharLevel = 12;
    me->Ability.Experience = 2468;
    me->Ability.ExpToLevel = 10000;
    panel_->RefreshData();
    auto* percent = dynamic_cast<engine::ui::TextAtlas*>(node("Bg/Alabel_0"));
    ASSERT_NE(percent, nullptr) << "an atlas text";
    EXPECT_EQ(percent->getString(), "24.68/") << "the text stays what the panel writes";
    // One glyph for each character, the point and the '/' included.
    ASSERT_EQ(percent->getGlyphs().size(), 6u);
    frame();
    frame();
    EXPECT_TRUE(Save("hud_exp.png"));

    EXPECT_EQ(shownHuds(), 1);

    // Every cell drawn is its glyph of the strip, each texel laid over what
    // is under the text when the text is hidden: "24.68" and the strip's
    // percent sign in the last cell.
    engine::RefPtr<engine::Image> strip = engine::make<engine::Image>();
    ASSERT_TRUE(strip->initWithImageFile(
        engine::FileUtils::getInstance().fullPathForFilename(percent->getCharMapFile())));
    // Texel rows count down from the top of the cell, world y counts up from the bottom, and the
    // screen counts down again, hence two flips. With the cell's bottom at 100 and a height of 20,
    // row 0 lies at world y 119 and is read from screen row kHeight - 1 - 119.
    auto pixelAt = [&](engine::Vec2 bottomLeft, const engine::Rect& cell, int tx, int ty) {
        const int wx = int(bottomLeft.x) + tx, wy = int(bottomLeft.y + cell.size.height) - 1 - ty;
        return soft_->getPixel(wx, kHeight - 1 - wy);
    };
    // Visits the texels glyph by glyph, row by row. The order matters: the background is stored by
    // push_back and later looked up as ty * width + tx.
    auto cells = [&](const std::function<void(size_t, engine::Vec2, const engine::Rect&, int, int)>& each) {
        for (size_t g = 0; g < percent->getGlyphs().size(); ++g) {
            engine::Sprite* glyph = percent->getGlyphs()[g].get();
            const engine::Rect cell = glyph->getTextureRect();
            const engine::Vec2 bottomLeft = glyph->convertToWorldSpace({0, 0});
            for (int ty = 0; ty < int(cell.size.height); ++ty)
                for (int tx = 0; tx < int(cell.size.width); ++tx) each(g, bottomLeft, cell, tx, ty);
        }
    };
    std::vector<std::vector<engine::Color4B>> under(percent->getGlyphs().size());
    // The background is taken from a frame without the text, at the same positions, so the
    // comparison holds whatever is drawn behind the digits.
    percent->setVisible(false);
    frame();
    cells([&](size_t g, engine::Vec2 at, const engine::Rect& cell, int tx, int ty) {
        under[g].push_back(pixelAt(at, cell, tx, ty));
    });
    percent->setVisible(true);
    frame();
    std::vector<int> inked(under.size()), same(under.size());
    cells([&](size_t g, engine::Vec2 at, const engine::Rect& cell, int tx, int ty) {
        // Four bytes per texel, row after row across the whole strip; the cell's origin selects
        // the glyph.
        const uint8_t* t =
            strip->getData() + (size_t(cell.origin.y + ty) * strip->getWidth() + size_t(cell.origin.x + tx)) * 4;
        const engine::Color4B b = under[g][size_t(ty) * size_t(cell.size.width) + size_t(tx)];
        const engine::Color4B c = pixelAt(at, cell, tx, ty);
        // Expected channel value after blending. A premultiplied texel is added as it is: 100 with
        // alpha 128 over 50 gives 100 + 24 = 124. A straight one is weighted first: 200 with alpha
        // 128 over 50 gives 125.
        auto over = [&](int texel, int back) {
            const int a = t[3];
            return strip->hasPremultipliedAlpha() ? texel + back * (255 - a) / 255 : (texel * a + back * (255 - a)) / 255;
        };
        // Counts clearly opaque texels. Without this, a fully transparent cell would match its
        // background everywhere and pass.
        inked[g] += t[3] > 100;
        // All three channels must lie within 23 steps of the blend, which leaves room for rounding
        // in the renderer.
        same[g] += std::abs(c.r - over(t[0], b.r)) < 24 && std::abs(c.g - over(t[1], b.g)) < 24 &&
                   std::abs(c.b - over(t[2], b.b)) < 24;
    });
    for (size_t g = 0; g < under.size(); ++g) {
        SCOPED_TRACE("cell " + std::to_string(g));
        EXPECT_GT(inked[g], 5) << "the cell is not empty";
        // At least 95 percent must match, worked out in integers: a cell of 200 texels needs 190.
        EXPECT_GE(same[g] * 100, int(under[g].size()) * 95) << same[g] << " pixels as the strip draws them";
    }
}

} // namespace
