#pragma once
// Shared pieces of the widget tests: an engine fixture with the client's
// search paths and captured log lines, and touches made by hand.
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Touch.h"
#include "engine/ui/ListView.h"
#include "engine/ui/WidgetTouchRouter.h"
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

// A 100 x 100 list view with its lower-left corner at (0, 0) of a widget
// layer in the running scene.
class ListFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        layer_ = engine::ui::WidgetLayer::create();
        scene()->addChild(layer_);
        list_ = engine::ui::ListView::create();
        list_->setContentSize({100, 100});
        layer_->addChild(list_);
    }
    float innerY() { return list_->getInnerContainerPosition().y; }

    engine::RefPtr<engine::ui::WidgetLayer> layer_;
    engine::RefPtr<engine::ui::ListView> list_;
};

inline engine::RefPtr<engine::Touch> touchAt(engine::Vec2 p, int id = 0) {
    auto t = engine::make<engine::Touch>(id);
    t->begin(p);
    return t;
}

} // namespace uitest
