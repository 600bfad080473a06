// The settings window drawn by the software renderer on its basic and
// system panels, saved as "screens/settings_basic.png" and
// "screens/settings_system.png" beside the test program. Not compared pixel
// by pixel: the framed window must be drawn over most of its area.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/SoftScreen.h"
#include "tests/windows/settings/SettingsFixture.h"

namespace settingstest {
namespace {

using SettingsScreenshot = testsupport::SoftScreen<SettingsFixture>;

TEST_F(SettingsScreenshot, TheWindowIsDrawnOnItsPanels) {
    open();
    // The window was built before real font metrics were on.
    testsupport::RelayoutLabels(window_);
    frame();
    frame();
    save("settings_basic.png");
    const engine::Rect box = window_->getBoundingBox();
    EXPECT_GT(drawn(box), int(box.size.width * box.size.height) * 9 / 10) << "the settings window is drawn";
    // The tabs read as tabs: no tick over any label, and the chosen one
    // alone framed in gold.
    auto tabBox = [&](const char* name) {
        engine::Node* tab = widget(name);
        return engine::Rect{tab->convertToWorldSpace({0, 0}), tab->getContentSize()};
    };
    auto green = [](const engine::Color4B& c) { return c.g > 150 && c.r < 110 && c.b < 110; };
    // The gold of a box's edge, along the left edge of a tab, beside its face.
    auto gold = [](const engine::Color4B& c) {
        return std::abs(c.r - 176) < 30 && std::abs(c.g - 138) < 30 && std::abs(c.b - 72) < 30;
    };
    auto leftEdge = [&](const char* name) {
        const engine::Rect t = tabBox(name);
        return countPixels({t.origin.x + 3, t.origin.y + 8, 4, t.size.height - 16}, gold);
    };
    for (const char* tab : {"BasicBtn", "ProtectBtn", "GoodsBtn", "SkillBtn", "HelpBtn", "Xitong"}) {
        SCOPED_TRACE(tab);
        EXPECT_EQ(countPixels(tabBox(tab), green), 0) << "no tick across the label";
        if (std::string(tab) == "BasicBtn") EXPECT_GT(leftEdge(tab), 40) << "the chosen tab's gold edge";
        else EXPECT_LT(leftEdge(tab), 10) << "no gold edge";
    }
    release("Xitong");
    frame();
    frame();
    save("settings_system.png");
}

} // namespace
} // namespace settingstest
