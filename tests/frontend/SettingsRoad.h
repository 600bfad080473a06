#pragma once
// The main road with the settings window: opening it from the HUD, its
// check boxes, its volume slider and the settings file it stores.
#include <filesystem>
#include <string>

#include "FrontendTestFixture.h"
#include "core/SceneManager.h"
#include "engine/ui/Slider.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "scene/GameScene.h"
#include "support/MainRoad.h"
#include "ui/UIManagerEx.h"
#include "windows/settings/SetUpUI.h"

namespace testsupport {

// The road to the play layer, where the HUD's button opens the settings window.
class MainRoadSettings : public MainRoad {
protected:
    SetUpUI* settings() { return dynamic_cast<SetUpUI*>(UIManagerEx::GetInstance()->GetUI(UI_SETUP)); }
    bool OpenTheSettings() {
        MainUIExpProgress* panel = sm_->getGameLayer()->m_pMainUILayer->GetBottomPanel();
        if (!touch_.tap(fronttest::Find(panel->GetRoot(), "shezhi"))) return false;
        return until([&] { return settings() && TouchDriver::isShown(settings()); });
    }
    bool Marked(const char* box) {
        engine::Node* icon = settings()->GetWidget(box) ? settings()->GetWidget(box)->getChildByName("icon") : nullptr;
        return icon && icon->isVisible();
    }
    engine::ui::Slider* Volume() { return dynamic_cast<engine::ui::Slider*>(settings()->GetWidget("AutoShengyin")); }
    // The point of a horizontal slider at `percent` of its length.
    static engine::Vec2 Along(const engine::ui::Slider* s, int percent) {
        const engine::Rect box = s->getWorldBoundingBox();
        return {box.getMinX() + box.size.width * float(percent) / 100.0f, box.getMidY()};
    }
    // Whether the writable directory holds a file whose name ends in `suffix`.
    bool Stored(const std::string& suffix) const {
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dataDir_, ec)) {
            const std::string name = e.path().filename().string();
            if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                return true;
        }
        return false;
    }
};

} // namespace testsupport
