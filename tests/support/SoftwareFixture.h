#pragma once
// An engine fixture that draws through the software renderer into a picture
// of its own size, with the design size the same, over a clear colour.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/SdlRenderer.h"
#include "support/EngineFixture.h"

namespace testsupport {

class SoftwareFixture : public EngineFixture {
protected:
    // Called from SetUp, after EngineFixture::SetUp.
    void StartSoftware(int width, int height, engine::Color4B clear) {
        director().getOpenGLView().setFrameSize(float(width), float(height));
        director().getOpenGLView().setDesignResolutionSize(float(width), float(height),
                                                           engine::ResolutionPolicy::FIXED_HEIGHT);
        renderer_ = engine::SoftwareRenderer::create(width, height);
        ASSERT_NE(renderer_, nullptr);
        director().setRenderer(renderer_.get());
        director().setClearColor(clear);
    }
    void TearDown() override {
        director().setRenderer(nullptr);
        director().reset();
        renderer_.reset();
        EngineFixture::TearDown();
    }

    std::unique_ptr<engine::SoftwareRenderer> renderer_;
};

} // namespace testsupport
