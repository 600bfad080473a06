#include "frontend/LoginScene.h"

LoginScene::LoginScene() {
    setName("LoginScene");
    init();
}

LoginScene::~LoginScene() = default;

bool LoginScene::init() { return true; }

void LoginScene::DisableButton(bool on) { m_bButtonsDisabled = on; }

void LoginScene::SetServerListData(std::string text) { m_strServerListData = std::move(text); }
