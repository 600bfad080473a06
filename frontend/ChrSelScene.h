#pragma once
// The character-selection layer: list, create, delete and enter characters.
#include "engine/core/Scene.h"

class ChrSelScene : public engine::Layer {
public:
    ChrSelScene();
    ~ChrSelScene() override;

    virtual bool init();
};
