#pragma once
// A HUD test drawn by the software renderer (support/SoftScreen.h) on a dark
// green ground: the frames go to a 1280 x 720 picture whose pixels the test
// counts and which it may save beside the test program under "screens/".
#include <string>

#include "support/ResourcePaths.h"
#include "support/SoftScreen.h"

namespace hudtest {

template <class Base>
class SoftwareScreenOf : public testsupport::SoftScreen<Base> {
protected:
    static constexpr engine::Color4B kClear{20, 40, 20, 255};

    engine::Color4B clearColour() const override { return kClear; }
    // Pixels of a world rectangle (y up) for which `pick` holds.
    template <class Pick>
    int Count(const engine::Rect& world, Pick pick) const {
        return this->countPixels(world, pick);
    }
    // Pixels of a world rectangle that something was drawn on.
    int Drawn(const engine::Rect& world) const { return this->drawn(world); }
    // Saves the last frame as "screens/<name>" beside the test program.
    bool Save(const std::string& name) const { return this->soft_->savePNG(testsupport::ScreensDir() + name); }
};

} // namespace hudtest
