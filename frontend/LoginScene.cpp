#include "frontend/LoginScene.h"

#include "core/ServerList.h"
#include "images/HttpReq.h"

LoginScene::LoginScene() {
    setName("LoginScene");
    init();
}

LoginScene::~LoginScene() = default;

bool LoginScene::init() { return true; }

void LoginScene::onEnter() {
    engine::Layer::onEnter();
    if (!SERVER_URL_LIST.empty()) HttpReq::GetInstance()->HttpGetRequest(SERVER_URL_LIST);
}

void LoginScene::DisableButton(bool on) { m_bButtonsDisabled = on; }

void LoginScene::SetServerListData(std::string text) { m_strServerListData = std::move(text); }
