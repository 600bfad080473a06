// The settings window drawn by the software renderer on its basic and
// system panels, saved as "screens/settings_basic.png" and
// "screens/settings_system.png" beside the test program. Not compared pixel
// by pixel: the framed window must be drawn over most of its area.
#include <gtest/gtest.h>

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
    release("Xitong");
    frame();
    frame();
    save("settings_system.png");
}

} // namespace
} // namespace settingstest
