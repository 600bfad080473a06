#include "hud/MainUILayer.h"

#include "core/CharsetConvert.h"
#include "core/SceneManager.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "scene/GameScene.h"

namespace {

// "<网络断开，正在与服务器重新连接.../F249>" in GBK.
const std::string& reconnectingText() {
    static const std::string text = CharsetConvert::u2a("<网络断开，正在与服务器重新连接.../F249>");
    return text;
}

} // namespace

MainUILayer* CurrentMainUILayer() {
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    return game ? game->m_pMainUILayer : nullptr;
}

MainUILayer::MainUILayer() {
    setName("MainUILayer");
}

MainUILayer::~MainUILayer() = default;

engine::Node* MainUILayer::GetSpinner() {
    if (engine::Node* spinner = getChildByTag(kSpinnerTag)) return spinner;
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("Server/loading.png");
    if (!frame) return nullptr;
    auto sprite = engine::Sprite::createWithSpriteFrame(frame);
    addChild(sprite.get(), 9999, kSpinnerTag);
    return sprite.get();
}

void MainUILayer::SetPromptUp(int kind, int flag, std::string text) {
    if (!SceneManager::GetInstance()->getGameLayer()) return;
    if (kind == kPromptReconnected) {
        if (engine::Node* spinner = getChildByTag(kSpinnerTag)) {
            spinner->stopAllActions();
            spinner->setVisible(false);
        }
        return;
    }
    if (kind == kPromptReconnecting) {
        for (int i = 0; i < 4; ++i) SetPromptUp(249, 1, reconnectingText());
        engine::Node* spinner = GetSpinner();
        if (!spinner) return;
        spinner->stopAllActions();
        spinner->setVisible(true);
        spinner->setRotation(0);
        spinner->setPosition(engine::Director::getInstance().getVisibleSize().width * 0.5f, 400);
        auto turn = engine::Sequence::create({engine::RotateBy::create(10.0f, 3600.0f), engine::Hide::create()});
        spinner->runAction(turn.get());
        return;
    }
    if (text.empty()) return;
    if (flag == 1)
        m_CenterPrompts.push_back(std::move(text));
    else
        m_LeftPrompts.push_back(std::move(text));
}
