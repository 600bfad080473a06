// The settings window drawn by the software renderer on its basic and
// system panels, saved as "screens/settings_basic.png" and
// "screens/settings_system.png" beside the test program. Not compared pixel
// by pixel: the framed window must be drawn over most of its area.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Label.h"
#include "engine/render/SdlRenderer.h"
#include "tests/windows/settings/SettingsFixture.h"

namespace settingstest {
namespace {

namespace fs = std::filesystem;

// The window was built before real font metrics were on: lay its labels out again.
void RelayoutLabels(engine::Node* node) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) {
        const std::string text = label->getString();
        label->setString("");
        label->setString(text);
    }
    for (const auto& child : node->getChildren()) RelayoutLabels(child.get());
}

class SettingsScreenshot : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        soft_ = engine::SoftwareRenderer::create(1280, 720);
        ASSERT_NE(soft_, nullptr);
        engine::Label::setRealFontMetrics(true);
        director().setRenderer(soft_.get());
        director().setClearColor({0, 0, 0, 255});
    }
    void TearDown() override {
        director().setRenderer(nullptr);
        engine::Label::setRealFontMetrics(false);
        soft_.reset();
        SettingsFixture::TearDown();
    }
    int drawn(const engine::Rect& world) const {
        int n = 0;
        for (int y = int(world.getMinY()); y < int(world.getMaxY()); ++y)
            for (int x = int(world.getMinX()); x < int(world.getMaxX()); ++x) {
                if (x < 0 || y < 0 || x >= 1280 || y >= 720) continue;
                const engine::Color4B c = soft_->getPixel(x, 720 - 1 - y);
                n += c.r || c.g || c.b;
            }
        return n;
    }
    void save(const std::string& file) {
        std::error_code ec;
        const fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path() / "screens";
        fs::create_directories(dir, ec);
        EXPECT_TRUE(soft_->savePNG((dir / file).string()));
    }
    std::unique_ptr<engine::SoftwareRenderer> soft_;
};

TEST_F(SettingsScreenshot, TheWindowIsDrawnOnItsPanels) {
    open();
    RelayoutLabels(window_);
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
