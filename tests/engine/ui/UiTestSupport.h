#pragma once
// Shared pieces of the widget tests: an engine fixture with the client's
// search paths and captured log lines, and touches made by hand.
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Touch.h"
#include "support/EngineFixture.h"
#include "support/ResourcePaths.h"

namespace uitest {

class UiFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        testsupport::useClientSearchPaths(dataDir_);
        old_ = engine::setLogSink([this](const std::string& l) { logs_.push_back(l); });
    }
    void TearDown() override {
        engine::setLogSink(old_);
        EngineFixture::TearDown();
    }
    size_t logsContaining(const std::string& part) const {
        size_t n = 0;
        for (auto& l : logs_) n += l.find(part) != std::string::npos;
        return n;
    }

    std::vector<std::string> logs_;
    engine::LogSink old_;
};

inline engine::RefPtr<engine::Touch> touchAt(engine::Vec2 p, int id = 0) {
    auto t = engine::make<engine::Touch>(id);
    t->begin(p);
    return t;
}

} // namespace uitest
