/*
 * Switches the client between its full-screen layers and feeds server messages to the login and
 * character layers. changeSceneEx records the new type, takes the other layers out and adds the
 * chosen one; the scheduled updateEx reads that type to decide whether a queued message is its to
 * dispatch. Until initScene has run, a switch only records the type.
 */
#include "core/SceneManager.h"

#include "engine/core/Director.h"
#include "frontend/ChrSelScene.h"
#include "frontend/LoadingScene.h"
#include "frontend/LoginScene.h"
#include "images/SceneGray.h"
#include "messages/MsgProcessManager.h"
#include "net/ODClient.h"
#include "scene/GameScene.h"

SceneManager::SceneManager() = default;
SceneManager::~SceneManager() = default;

SceneManager* SceneManager::GetInstance() {
    static SceneManager* instance = [] {
        auto* m = new SceneManager();
        m->retain(); // never released
        return m;
    }();
    return instance;
}

void SceneManager::initScene() {
    if (!m_pScene) {
        m_pScene = engine::Scene::create();
        m_pLoadingLayer = engine::make<LoadingScene>();
        m_pLoginLayer = engine::make<LoginScene>();
        m_pChrSelLayer = engine::make<ChrSelScene>();
        m_pGameLayer = engine::make<GameScene>();
    }
    engine::Director::getInstance().runWithScene(m_pScene.get());
    // Shows the type recorded so far, so a changeSceneEx made before the scene existed takes
    // effect here.
    changeSceneEx(SCENETYPE(getSceneType()), 0);
    // The login and character layers take their messages from here.
    engine::Scheduler& scheduler = engine::Director::getInstance().getScheduler();
    // Dropping the earlier registration first keeps a repeated initScene from scheduling the
    // update twice.
    scheduler.unscheduleUpdate(this);
    scheduler.scheduleUpdate([this](float dt) { updateEx(dt); }, this, 0, false);
}

void SceneManager::changeSceneEx(SCENETYPE type, int arg) {
    SetGlobalSceneGray(false);
    // Stored before the range check: a value outside the four types is recorded too. The layer on
    // show then stays, but getCurLayer gives null and updateEx does nothing.
    m_nSceneType.store(type, std::memory_order_release);
    if (type < SCENE_LOADING || type > SCENE_GAME || !m_pScene) return;

    // Indexed by SCENETYPE, so the order here has to follow the enum values.
    engine::Layer* layers[] = {m_pLoadingLayer.get(), m_pLoginLayer.get(), m_pChrSelLayer.get(),
                               m_pGameLayer.get()};
    for (int t = SCENE_LOADING; t <= SCENE_GAME; ++t)
        if (t != type) removeScene(layers[t]);
    addScene(layers[type], type == SCENE_LOGIN ? arg : 0);
}

void SceneManager::addScene(engine::Layer* layer, int arg) {
    if (!layer || !m_pScene) return;
    // Layers are told apart by name alone, so each needs its own. A layer already in the scene
    // returns here, and neither step below runs for it.
    if (m_pScene->getChildByName(layer->getName())) return;
    m_pScene->addChild(layer);
    if (arg == 1 && m_pLoginLayer) m_pLoginLayer->m_nReturnFromChrSel = 1;
    // The play layer is initialized when character selection is entered, not when play itself
    // begins.
    if (layer->getName() == "ChrSelScene" && m_pGameLayer) m_pGameLayer->GameInitialize();
}

void SceneManager::removeScene(engine::Layer* layer) {
    if (!layer || !m_pScene) return;
    if (engine::Node* child = m_pScene->getChildByName(layer->getName())) m_pScene->removeChild(child, true);
}

engine::Layer* SceneManager::getCurLayer() const {
    switch (getSceneType()) {
    case SCENE_LOADING: return m_pLoadingLayer.get();
    case SCENE_LOGIN: return m_pLoginLayer.get();
    case SCENE_CHRSEL: return m_pChrSelLayer.get();
    case SCENE_GAME: return m_pGameLayer.get();
    default: return nullptr;
    }
}

void SceneManager::displayMask(bool show) {
    if (m_pLoginLayer) m_pLoginLayer->DisableButton(!show);
}

void SceneManager::updateEx(float /*dt*/) {
    // The play layer drains the whole queue itself.
    const int type = getSceneType();
    if (type != SCENE_LOGIN && type != SCENE_CHRSEL) return;
    // One message per update: a backlog of five takes five updates. The type is read anew each
    // time, so when a message switches to SCENE_GAME, the rest stays queued for the play layer.
    std::string frame = ODClient::GetInstance()->getAndPopMessage();
    if (frame.empty()) return;
    MsgProcessManager::GetInstance()->DecodeMessagePacket(frame);
}
