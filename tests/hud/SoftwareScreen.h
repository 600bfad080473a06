#pragma once
// A HUD test drawn by the software renderer: the frames go to a 1280 x 720
// picture whose pixels the test counts and which it may save beside the
// test program under "screens/".
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Label.h"
#include "engine/render/SdlRenderer.h"

namespace hudtest {

template <class Base>
class SoftwareScreenOf : public Base {
protected:
    static constexpr engine::Color4B kClear{20, 40, 20, 255};

    void SetUp() override {
        Base::SetUp();
        soft_ = engine::SoftwareRenderer::create(1280, 720);
        ASSERT_NE(soft_, nullptr);
        engine::Label::setRealFontMetrics(true);
        this->director().setRenderer(soft_.get());
        this->director().setClearColor(kClear);
    }
    void TearDown() override {
        this->director().setRenderer(nullptr);
        engine::Label::setRealFontMetrics(false);
        soft_.reset();
        Base::TearDown();
    }
    // Pixels of a world rectangle (y up) for which `pick` holds.
    template <class Pick>
    int Count(const engine::Rect& world, Pick pick) const {
        int n = 0;
        for (int y = int(world.getMinY()); y < int(world.getMaxY()); ++y)
            for (int x = int(world.getMinX()); x < int(world.getMaxX()); ++x)
                if (x >= 0 && y >= 0 && x < 1280 && y < 720) n += pick(soft_->getPixel(x, 720 - 1 - y));
        return n;
    }
    // Pixels of a world rectangle that something was drawn on.
    int Drawn(const engine::Rect& world) const {
        return Count(world, [](engine::Color4B c) { return !(c.r == kClear.r && c.g == kClear.g && c.b == kClear.b); });
    }
    // Saves the last frame as "screens/<name>" beside the test program.
    bool Save(const std::string& name) const {
        namespace fs = std::filesystem;
        const fs::path dir = fs::read_symlink("/proc/self/exe").parent_path() / "screens";
        fs::create_directories(dir);
        return soft_->savePNG((dir / name).string());
    }
    std::unique_ptr<engine::SoftwareRenderer> soft_;
};

} // namespace hudtest
