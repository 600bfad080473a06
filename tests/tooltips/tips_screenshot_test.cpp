// A weapon's tooltip and a stack's split panel drawn by the software
// renderer, saved as "screens/tooltip.png" beside the test program: the
// framed panel must be drawn where it was placed and hold text.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "core/CharsetConvert.h"
#include "engine/render/Label.h"
#include "engine/render/SdlRenderer.h"
#include "tests/hud/HudFixture.h"
#include "tooltips/TipsManagerEx.h"

namespace {

namespace fs = std::filesystem;

class TipsScreenshot : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        soft_ = engine::SoftwareRenderer::create(1280, 720);
        ASSERT_NE(soft_, nullptr);
        engine::Label::setRealFontMetrics(true);
        director().setRenderer(soft_.get());
        director().setClearColor({20, 40, 20, 255});
    }
    void TearDown() override {
        TipsManagerEx::GetInstance()->Close();
        director().setRenderer(nullptr);
        engine::Label::setRealFontMetrics(false);
        soft_.reset();
        HudFixture::TearDown();
    }
    std::unique_ptr<engine::SoftwareRenderer> soft_;
};

TEST_F(TipsScreenshot, WeaponTooltipAndSplitPanel) {
    TActor* me = makeMe();
    me->Ability.CharLevel = 30;
    TClientItem sword{};
    const std::string name = CharsetConvert::u2a("屠龙刀");
    sword.s.NameLen = static_cast<uint8_t>(name.size());
    std::memcpy(sword.s.Name, name.data(), name.size());
    sword.s.Kind = 5;
    sword.s.NameColor = 251;
    sword.s.Weight = 18;
    sword.s.AttackLo = 8;
    sword.s.AttackHi = 20;
    sword.s.BonusStats[0] = 4;
    sword.s.DefenseLo = 2;
    sword.s.RequireValue = 35;
    sword.Durability = 12000;
    sword.MaxDurability = 30000;
    TipsManagerEx* tips = TipsManagerEx::GetInstance();
    tips->SetShowData(&sword, 0, TStdItem{}, "", true);
    tips->Show({0, 0}, 0);
    frame();
    frame();
    fs::path dir = fs::read_symlink("/proc/self/exe").parent_path() / "screens";
    fs::create_directories(dir);
    EXPECT_TRUE(soft_->savePNG((dir / "tooltip.png").string()));

    // Inside the panel the clear colour is gone and some pixels are light (text).
    const engine::Vec2 at = tips->GetRoot()->getPosition();
    const engine::Size size = tips->GetBackground()->getContentSize();
    int clear = 0, light = 0, total = 0;
    for (int y = int(at.y - size.height) + 2; y < int(at.y) - 2; ++y) {
        for (int x = int(at.x) + 2; x < int(at.x + size.width) - 2; ++x) {
            const engine::Color4B c = soft_->getPixel(x, 720 - 1 - y);
            clear += c.r == 20 && c.g == 40 && c.b == 20;
            light += c.r > 180 && c.g > 160;
            ++total;
        }
    }
    EXPECT_LT(clear, total / 20);
    EXPECT_GT(light, 50);

    TClientItem stack = sword;
    stack.s.Kind = 47;
    stack.s.Flag20 = 5;
    stack.Durability = 20;
    stack.ItemId = 9;
    tips->SetShowData(&stack, 0, TStdItem{}, "", true);
    tips->Show({0, 0}, 0);
    tips->ClicJM(tips->GetActionButton());
    tips->ClicJM(tips->GetButton(TipsManagerEx::kPlusTag));
    frame();
    frame();
    EXPECT_TRUE(soft_->savePNG((dir / "tooltip_split.png").string()));
}

} // namespace
