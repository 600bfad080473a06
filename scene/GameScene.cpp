#include "scene/GameScene.h"

#include "core/SceneManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "hud/MainUILayer.h"
#include "images/PskFrameDownloader.h"
#include "images/SceneGray.h"
#include "scene/DynamicTexture.h"
#include "scene/SceneGlobals.h"

int64_t g_RunTime = 0;

GameScene::GameScene() {
    setName("GameScene");
    init();
}

GameScene::~GameScene() { delete m_pDynamicTexture; }

bool GameScene::init() {
    m_VisibleSize = engine::Director::getInstance().getVisibleSize();
    m_nHalfCellsX = 26;
    m_nHalfCellsY = 23;
    m_pContentLayer = engine::Layer::create();
    m_pContentLayer->setAnchorPoint({0.5f, 0.5f});
    m_pContentLayer->setGlobalZOrder(0);
    addChild(m_pContentLayer.get());
    auto hud = engine::make<MainUILayer>();
    m_pMainUILayer = hud.get();
    addChild(hud.get(), 1);
    return true;
}

void GameScene::onEnter() {
    SetGlobalSceneGray(false);
    engine::Layer::onEnter();
    PskFrameDownloader::GetInstance()->AddFrameReadyListener(this, [this](int mask) { OnFrameReady(mask); });
    scheduleUpdate();
}

void GameScene::onExit() {
    PskFrameDownloader::GetInstance()->RemoveFrameReadyListener(this);
    engine::Layer::onExit();
    unscheduleUpdate();
}

void GameScene::update(float /*dt*/) {
    if (SceneManager::GetInstance()->getSceneType() != SCENE_GAME) return;
    PskFrameDownloader::GetInstance()->Update();
    g_RunTime = engine::nowMs();
}

void GameScene::OnFrameReady(int mask) {
    if (mask & PskFrameDownloader::FrameReadyMapLibs) {
        TileCacheX.store(-1, std::memory_order_release);
        TilePlacementPending = true;
    }
    // The actors pick up their newly arrived frames here once the play layer
    // holds its actor list.
}

void GameScene::GameInitialize() {
    if (m_pDynamicTexture) return;
    m_pDynamicTexture = new DynamicTexture(m_pContentLayer.get());
    m_pNodeLocks = engine::Layer::create();
    m_pNodeLocks->setName("m_pNodeLocks");
    m_pNodeLocks->setAnchorPoint({0, 0});
    m_pEffectLayer = engine::Layer::create();
    m_pEffectLayer->setName("mEffectLayer");
    m_pEffectLayer->setAnchorPoint({0, 0});
    m_pContentLayer->addChild(m_pNodeLocks.get());
    m_pContentLayer->addChild(m_pEffectLayer.get());
}

void GameScene::M_maps(int what) {
    if (what == 0 && g_MySelf) {
        TileCacheX.store(-1, std::memory_order_release);
        TileCacheY.store(-1, std::memory_order_release);
    }
    // what == 1: the character window and the bag window refresh their
    // contents once the window manager holds them.
}

void GameScene::SetSceneGray(bool on) { SetGlobalSceneGray(on); }
