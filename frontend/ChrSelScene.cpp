#include "frontend/ChrSelScene.h"

ChrSelScene::ChrSelScene() {
    setName("ChrSelScene");
    init();
}

ChrSelScene::~ChrSelScene() = default;

bool ChrSelScene::init() { return true; }
