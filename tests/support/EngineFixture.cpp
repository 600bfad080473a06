/*
 * Points the engine's shared singletons at per-test state before a test and resets them
 * afterwards. Time moves through frame(), which advances the manual clock before running the
 * director's loop once; advance() is a series of such frames.
 */
#include "support/EngineFixture.h"

#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace testsupport {

void EngineFixture::SetUp() {
    engine::setClock(&clock_);
    auto& d = engine::Director::getInstance();
    d.reset();
    d.setAnimationInterval(1.0 / 60);
    d.getOpenGLView().setFrameSize(1280, 720);
    d.getOpenGLView().setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::FIXED_HEIGHT);
    d.runWithScene(engine::Scene::create());
    d.mainLoop(); // primes the frame clock
    savedSearchPaths_ = engine::FileUtils::getInstance().getSearchPaths();
    dataDir_ = makeTempDir("halcyra-test-");
    engine::FileUtils::getInstance().setWritablePath(dataDir_);
    engine::UserDefault::getInstance().setStorePath("");
}

void EngineFixture::TearDown() {
    engine::Director::getInstance().reset();
    // clock_ dies with the fixture, so the engine must not keep its address.
    engine::setClock(nullptr);
    // A test's search paths must not leak into the next test.
    engine::FileUtils::getInstance().setSearchPaths(savedSearchPaths_);
    removeTree(dataDir_);
}

void EngineFixture::frame(int64_t ms) {
    clock_.advance(ms);
    director().mainLoop();
}

void EngineFixture::advance(int64_t ms, int64_t frameMs) {
    while (ms > 0) {
        // The last step takes the remainder: 40 ms at 16 runs 16, 16 and 8. frameMs must be
        // positive, or ms never shrinks.
        int64_t step = std::min(ms, frameMs);
        frame(step);
        ms -= step;
    }
}

} // namespace testsupport
