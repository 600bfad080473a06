#pragma once
// The menu panel: a panel of the HUD that is only shown and hidden, and the
// two command tables behind the menu's entries: the numbered commands
// ("@cmd0" to "@cmd19", "@cmd1000" to "@cmd1002") and the named ones, which
// are the bottom panel's. Main thread only.
#include <string>

#include "ui/UIBase.h"

class MpanUI : public UIBase {
public:
    static engine::RefPtr<MpanUI> createNode();
    bool init();

    // The panel takes no touch.
    bool TouchDown(engine::Touch*) override { return m_pPressed != nullptr; }
    void TouchMove(engine::Touch*) override {}
    bool TouchUp(engine::Touch* touch) override;
    void Open() override { setVisible(true); }
    void Close() override { setVisible(false); }
    void RefreshData() override {}

    // Runs a numbered command; any other text holding "@cmd" goes to the
    // server as a chat command, a text without it does nothing.
    void CMDINI(const std::string& command);
    // Runs a named command as the bottom panel does, except that "@hanghui"
    // always asks the server for the guild window.
    void CMDINIUP(const std::string& command);

private:
    engine::Node* m_pPressed = nullptr;
    engine::Node* m_pBackground = nullptr;
};
