#pragma once
// A clean engine for each test: manual clock, a fresh director with a
// 1280x720 view and an empty running scene, in-memory settings and a private
// writable directory under /tmp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "support/TempDir.h"

namespace testsupport {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Advances the clock by `ms`, running frames of at most `frameMs` each.
    void advance(int64_t ms, int64_t frameMs = 16);
    // Runs one frame of `ms` milliseconds.
    void frame(int64_t ms = 16);

    engine::Director& director() { return engine::Director::getInstance(); }
    engine::Scene* scene() { return director().getRunningScene(); }

    engine::ManualClock clock_;
    std::string dataDir_;
    std::vector<std::string> savedSearchPaths_;
};

} // namespace testsupport
