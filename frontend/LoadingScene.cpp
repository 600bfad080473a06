#include "frontend/LoadingScene.h"

LoadingScene::LoadingScene() {
    setName("LoadingScene");
    init();
}

LoadingScene::~LoadingScene() = default;

LoadingScene* LoadingScene::GetInstance() {
    static LoadingScene* instance = [] {
        auto* l = new LoadingScene();
        l->retain(); // never released
        return l;
    }();
    return instance;
}

bool LoadingScene::init() { return true; }
