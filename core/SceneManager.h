#pragma once
// The one engine scene of the client and its four full-screen layers. The
// layers are created once by initScene and kept for the life of the process;
// switching only changes which of them is in the scene.
#include <atomic>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

class LoadingScene;
class LoginScene;
class ChrSelScene;
class GameScene;

enum SCENETYPE {
    SCENE_LOADING = 0,
    SCENE_LOGIN = 1,
    SCENE_CHRSEL = 2,
    SCENE_GAME = 3,
};

class SceneManager : public engine::Node {
public:
    SceneManager();
    ~SceneManager() override;

    // The singleton, created on first use and never freed.
    static SceneManager* GetInstance();

    // Creates the scene and the four layers (the first time only), runs the
    // scene and shows the layer of the current type.
    void initScene();
    // Makes the layer of `type` the one in the scene. `arg` reaches addScene
    // for the login layer only (1 when coming back from character selection).
    void changeSceneEx(SCENETYPE type, int arg);
    // Adds a layer unless a child of its name is already in the scene.
    void addScene(engine::Layer* layer, int arg);
    // Removes a layer when a child of its name is in the scene.
    void removeScene(engine::Layer* layer);

    LoadingScene* getLoadingLayer() const { return m_pLoadingLayer.get(); }
    LoginScene* getLoginLayer() const { return m_pLoginLayer.get(); }
    ChrSelScene* getChrSelLayer() const { return m_pChrSelLayer.get(); }
    GameScene* getGameLayer() const { return m_pGameLayer.get(); }
    // The layer of the current scene type; null for any other value.
    engine::Layer* getCurLayer() const;
    engine::Scene* getScene() const { return m_pScene.get(); }

    // The current scene type; safe to read from any thread.
    int getSceneType() const { return m_nSceneType.load(std::memory_order_acquire); }

    void displayMask(bool show);
    // Outside the play layer: hands the oldest queued server message to the
    // dispatch. The message leaves the queue before it is decoded, so that a
    // dispatch that empties the queue cannot lose a later one.
    void updateEx(float dt);

private:
    engine::RefPtr<engine::Scene> m_pScene;
    std::atomic<int> m_nSceneType{SCENE_LOADING};
    engine::RefPtr<LoadingScene> m_pLoadingLayer;
    engine::RefPtr<LoginScene> m_pLoginLayer;
    engine::RefPtr<ChrSelScene> m_pChrSelLayer;
    engine::RefPtr<GameScene> m_pGameLayer;
};
