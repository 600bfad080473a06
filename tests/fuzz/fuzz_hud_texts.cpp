// Fuzzes the HUD's readers of server texts: the button layout of message
// 60001 (then a fold of its group, the auto-battle toggle and the panel
// switch), a chat line for the HUD chat strip and a floating prompt line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Globals.h"
#include "core/SceneManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "scene/Logout.h"
#include "tests/support/HeadlessPlay.h"

namespace {

struct Hud {
    engine::ManualClock clock;
    engine::RefPtr<MainUIExpProgress> panel;
    Hud() {
        engine::setLogSink([](const std::string&) {});
        engine::setClock(&clock);
        auto& d = engine::Director::getInstance();
        d.reset();
        d.getOpenGLView().setFrameSize(1280, 720);
        d.getOpenGLView().setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::FIXED_HEIGHT);
        d.runWithScene(engine::Scene::create());
        engine::FileUtils::getInstance().setSearchPaths({"./", "res/"});
        engine::UserDefault::getInstance().setStorePath("");
        WIDTHASYS = 1280;
        HIGHTASYS = 720;
        SceneManager::GetInstance()->initScene();
        panel = MainUIExpProgress::createNode();
        d.getRunningScene()->addChild(panel.get());
    }
};

void tapAt(MainUIExpProgress* panel, engine::Vec2 at) {
    auto touch = engine::make<engine::Touch>(0);
    touch->begin(at);
    if (panel->TouchDown(touch.get())) panel->TouchUp(touch.get());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Hud* hud = new Hud();
    MainUIExpProgress* panel = hud->panel.get();
    const std::string text(reinterpret_cast<const char*>(data), size);
    panel->ResetBtn(text);
    std::vector<engine::RefPtr<engine::Node>> entries = panel->GetTouchList();
    for (auto& n : entries)
        if (n->getTag() == MainUIExpProgress::TagGroupButton && n->getParent()) {
            const engine::Size& s = n->getContentSize();
            tapAt(panel, n->convertToWorldSpace({s.width / 2, s.height / 2}));
            break;
        }
    panel->AutoBattler(1);
    panel->AutoBattler(4);
    panel->StopAutoBattle();
    panel->SetPanelMode(!panel->GetPanelMode(), false);
    panel->SendTextMax(text, "", 0, int(size % 256), 249, false, int(size % 2));
    int width = 0;
    MainUILayer::BuildPromptLine(text, width);
    hud->clock.advance(300);
    engine::Director::getInstance().mainLoop();
    // The strip keeps its last lines: each input starts from an empty one.
    ClearChatStrip(panel);
    testsupport::ClearWhatTheRunLeft();
    return 0;
}
