#pragma once
// A fixture layer that draws through the software renderer at 1280x720 with
// the real font metrics and a clear colour (black unless a layer above
// chooses another), and reads the picture back:
// pixels drawn in a world rectangle, distinct colours, pixels passing a test,
// and the picture saved under "screens/" beside the test program.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/Label.h"
#include "engine/render/SdlRenderer.h"
#include "support/ResourcePaths.h"

namespace testsupport {

// Lays the labels under `node` out again. A window or layer built before real
// font metrics were on (or by an earlier test, since many live for the
// process) keeps the sizes it measured then, and its captions come out
// blank; after this they are measured and drawn with the real face.
inline void RelayoutLabels(engine::Node* node) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) {
        const std::string text = label->getString();
        label->setString("");
        label->setString(text);
    }
    for (const auto& child : node->getChildren()) RelayoutLabels(child.get());
}

// The first label under `node` that shows `text` (a caption that only the
// layout names has no name to look it up by), or null.
inline const engine::Label* FindLabel(const engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<const engine::Label*>(node); label && label->getString() == text) return label;
    for (const auto& child : node->getChildren())
        if (const engine::Label* found = FindLabel(child.get(), text)) return found;
    return nullptr;
}

template <class Base>
class SoftScreen : public Base {
protected:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    void SetUp() override {
        Base::SetUp();
        soft_ = engine::SoftwareRenderer::create(kWidth, kHeight);
        ASSERT_NE(soft_, nullptr);
        engine::Label::setRealFontMetrics(true);
        this->director().setRenderer(soft_.get());
        this->director().setClearColor(clearColour());
    }
    void TearDown() override {
        this->director().setRenderer(nullptr);
        engine::Label::setRealFontMetrics(false);
        soft_.reset();
        Base::TearDown();
    }

    // Pixels of a world rectangle (every `step`-th column and row, off-screen
    // ones left out) for which `test(colour)` holds.
    template <class Test>
    int countPixels(const engine::Rect& world, Test test, int step = 1) const {
        int n = 0;
        for (int y = int(world.getMinY()); y < int(world.getMaxY()); y += step)
            for (int x = int(world.getMinX()); x < int(world.getMaxX()); x += step) {
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
                n += test(soft_->getPixel(x, kHeight - 1 - y)) ? 1 : 0;
            }
        return n;
    }
    // The colour each frame starts from.
    virtual engine::Color4B clearColour() const { return {0, 0, 0, 255}; }
    // Pixels of a world rectangle that are not the clear colour.
    int drawn(const engine::Rect& world, int step = 1) const {
        const engine::Color4B clear = clearColour();
        return countPixels(
            world, [clear](const engine::Color4B& c) { return c.r != clear.r || c.g != clear.g || c.b != clear.b; },
            step);
    }
    // Distinct colours inside a world rectangle: noise icons give many.
    int colours(const engine::Rect& world) const {
        std::set<uint32_t> seen;
        countPixels(world, [&seen](const engine::Color4B& c) {
            seen.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
            return false;
        });
        return int(seen.size());
    }
    void save(const std::string& file) { EXPECT_TRUE(soft_->savePNG(ScreensDir() + file)); }
    // A node's own rectangle in world coordinates.
    static engine::Rect worldRect(const engine::Node* n) {
        const engine::Vec2 o = n->convertToWorldSpace({0, 0});
        return {o.x, o.y, n->getContentSize().width, n->getContentSize().height};
    }

    std::unique_ptr<engine::SoftwareRenderer> soft_;
};

} // namespace testsupport
