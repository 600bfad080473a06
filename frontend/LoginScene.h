#pragma once
// The login layer: server list, login, registration, password change.
#include <string>

#include "engine/core/Scene.h"

class LoginScene : public engine::Layer {
public:
    LoginScene();
    ~LoginScene() override;

    virtual bool init();
    // Asks for the server list when its address is known.
    void onEnter() override;

    // Enables or disables the login panel's buttons.
    void DisableButton(bool on);
    bool AreButtonsDisabled() const { return m_bButtonsDisabled; }

    // The body of a successful server-list download (the start-up HTTP
    // request hands it over on the main thread).
    void SetServerListData(std::string text);
    const std::string& GetServerListData() const { return m_strServerListData; }

    // 1 once the character-selection layer's back button returned here; the
    // server buttons read and reset it when they are built.
    int m_nReturnFromChrSel = 0;

    // The game server chosen on the login screen (address and port texts).
    // They stay set while the play layer is current; the reconnection reads
    // them.
    std::string m_strServerAddr;
    std::string m_strServerPort;

private:
    bool m_bButtonsDisabled = false;
    std::string m_strServerListData;
};
