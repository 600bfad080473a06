#pragma once
// Window-framework tests: the client's search paths and captured log lines
// (UiFixture), a HUD layer in the running scene, and windows that count what
// the manager asks of them.
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "ui/UIManagerEx.h"

namespace uitest {

// A window that records the manager's calls and takes a touch in its own
// TouchDown and TouchUp only when told to.
class ProbeWindow : public UIBase {
public:
    explicit ProbeWindow(engine::Size size = {200, 150}) { setContentSize(size); }
    bool TouchDown(engine::Touch*) override {
        calls.push_back("down");
        return takesDown;
    }
    void TouchMove(engine::Touch*) override { calls.push_back("move"); }
    bool TouchUp(engine::Touch*) override {
        calls.push_back("up");
        return takesUp;
    }
    void Open() override {
        calls.push_back("open");
        setVisible(true);
    }
    void Close() override {
        calls.push_back("close");
        setVisible(false);
    }
    void Updata() override { calls.push_back("updata"); }
    void RefreshData() override { calls.push_back("refresh"); }
    size_t count(const std::string& what) const {
        size_t n = 0;
        for (auto& c : calls) n += c == what;
        return n;
    }

    std::vector<std::string> calls;
    bool takesDown = false;
    bool takesUp = false;
};

class WindowFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        hud_ = engine::Layer::create();
        scene()->addChild(hud_.get());
    }
    void TearDown() override {
        UIManagerEx::GetInstance()->ClearWindowMakers();
        UIManagerEx::GetInstance()->Init(nullptr);
        UiFixture::TearDown();
    }
    // Every id gets a probe window, except those in `missing`, whose maker fails.
    void makeWindows(const std::vector<int>& missing = {}) {
        UIManagerEx* m = UIManagerEx::GetInstance();
        m->ClearWindowMakers();
        for (int id = 1; id < UINAME_COUNT; ++id) {
            bool fails = false;
            for (int x : missing) fails |= x == id;
            m->SetWindowMaker(static_cast<UINAME>(id), [fails]() -> engine::RefPtr<UIBase> {
                if (fails) return nullptr;
                return engine::make<ProbeWindow>();
            });
        }
        m->Init(hud_.get());
    }
    ProbeWindow* window(int id) { return dynamic_cast<ProbeWindow*>(UIManagerEx::GetInstance()->GetUI(UINAME(id))); }

    engine::RefPtr<engine::Layer> hud_;
};

} // namespace uitest
