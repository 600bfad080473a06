// A weapon's tooltip and a stack's split panel drawn by the software
// renderer, saved as "screens/tooltip.png" beside the test program: the
// framed panel must be drawn where it was placed and hold text.
#include <gtest/gtest.h>

#include <cstring>

#include "core/CharsetConvert.h"
#include "tests/hud/HudFixture.h"
#include "tests/hud/SoftwareScreen.h"
#include "tooltips/TipsManagerEx.h"

namespace {

class TipsScreenshot : public hudtest::SoftwareScreenOf<hudtest::HudFixture> {
protected:
    void TearDown() override {
        TipsManagerEx::GetInstance()->Close();
        SoftwareScreenOf::TearDown();
    }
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
    save("tooltip.png");

    // Inside the panel the clear colour is gone and some pixels are light (text).
    const engine::Vec2 at = tips->GetRoot()->getPosition();
    const engine::Size size = tips->GetBackground()->getContentSize();
    const engine::Rect inside{at.x + 2, at.y - size.height + 2, size.width - 4, size.height - 4};
    const int total = countPixels(inside, [](const engine::Color4B&) { return true; });
    const int clear = total - drawn(inside);
    const int light = countPixels(inside, [](const engine::Color4B& c) { return c.r > 180 && c.g > 160; });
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
    save("tooltip_split.png");
}

} // namespace
