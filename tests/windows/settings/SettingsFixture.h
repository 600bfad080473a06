#pragma once
// Settings-window tests: the HUD with the game's windows (the HUD registers
// them), an own actor named for the per-character files, the settings map
// read from the default file, and touches handed straight to the window or
// made by a player's finger through the director, the play layer and the HUD.
#include <string>

#include "actors/ActorOptions.h"
#include "core/CharsetConvert.h"
#include "core/SoundManager.h"
#include "core/xmlManager.h"
#include "scene/PlayerOptions.h"
#include "scene/SceneOptions.h"
#include "scene/SpellCast.h"
#include "scene/Joystick.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Slider.h"
#include "messages/TClientMagic.h"
#include "engine/ui/Text.h"
#include "support/TouchDriver.h"
#include "tests/hud/HudFixture.h"
#include "windows/settings/SetUpOptions.h"
#include "windows/settings/SetUpUI.h"

namespace settingstest {

class SettingsFixture : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        makeMe();
        g_MySelf->Name = CharsetConvert::u2a("勇士");
        ASSERT_TRUE(xmlManager::GetInstance()->ReadSetUpConfig(CharsetConvert::u2a("无人")));
        window_ = dynamic_cast<SetUpUI*>(UIManagerEx::GetInstance()->GetUI(UI_SETUP));
        ASSERT_NE(window_, nullptr);
        becomePlayLayersHud();
    }
    void TearDown() override {
        g_MySelf = nullptr; // closing at the end stores nothing
        UIManagerEx::GetInstance()->CloseAll();
        // Back to the default records, so that no test leaks its options.
        xmlManager::GetInstance()->ReadSetUpConfig(CharsetConvert::u2a("无人"));
        std::map<int32_t, SetUp_Config*> all;
        for (auto& [id, r] : xmlManager::GetInstance()->SetUpMap) all[id] = &r;
        window_->InitBySetUpConfig(all);
        HudFixture::TearDown();
    }

    engine::Node* widget(const std::string& name) const {
        engine::Node* n = window_->GetWidget(name);
        EXPECT_NE(n, nullptr) << name;
        return n;
    }
    bool marked(const std::string& name) const {
        engine::Node* icon = widget(name) ? widget(name)->getChildByName("icon") : nullptr;
        return icon && icon->isVisible();
    }
    std::string text(engine::Node* n) const {
        auto* t = dynamic_cast<engine::ui::Text*>(n);
        return t ? t->getString() : "<no text>";
    }
    std::string text(const std::string& name) const { return text(widget(name)); }
    int percent(engine::Node* n) const {
        auto* s = dynamic_cast<engine::ui::Slider*>(n);
        return s ? s->getPercent() : -1;
    }
    // Finger down and up on the centre of a widget, straight to the window.
    bool release(engine::Node* n) {
        touch_ = engine::make<engine::Touch>(0);
        touch_->begin(centre(n));
        window_->TouchDown(touch_.get());
        return window_->TouchUp(touch_.get());
    }
    bool release(const std::string& name) { return release(widget(name)); }
    SetUp_Config& record(int id) { return xmlManager::GetInstance()->SetUpMap[id]; }
    // Applies one record made to order.
    void apply(int id, bool select, float progress = 0, float value = 0, const std::string& special = "") {
        SetUp_Config r;
        r.ID = id;
        r.select = select;
        r.progress = progress;
        r.value = value;
        r.special = special;
        window_->SetData(&r);
    }
    void open() { UIManagerEx::GetInstance()->Open(UI_SETUP); }

    SetUpUI* window_ = nullptr;
    engine::RefPtr<engine::Touch> touch_;
    testsupport::TouchDriver finger_{[this](int64_t ms) { frame(ms); }};
};

} // namespace settingstest
