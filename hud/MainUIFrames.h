#pragma once
// Two frame nodes of the HUD that only load their layouts: the chat strip
// frame behind the bottom panel's chat lines ("Chat.csb") and the minimap
// frame ("Map.csb"), which the HUD keeps hidden (the minimap the player
// sees is the bottom panel's). Neither takes a touch.
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Touch.h"

class MainUIChat : public engine::Node {
public:
    static engine::RefPtr<MainUIChat> createNode();
    bool init();
    bool TouchDown(engine::Touch*) { return false; }
    void TouchMove(engine::Touch*) {}
    bool TouchUp(engine::Touch*) { return true; }

private:
    engine::Node* m_pBackGround = nullptr;
};

class MainUIMap : public engine::Node {
public:
    static constexpr int kMapImageTag = 3003;
    static engine::RefPtr<MainUIMap> createNode();
    bool init();
    // Forgets the remembered map name and numbers.
    void RefreshData();
    void Update(float) {}
    bool TouchDown(engine::Touch*) { return false; }
    void TouchMove(engine::Touch*) {}
    bool TouchUp(engine::Touch*) { return false; }

private:
    engine::Node* m_pFrame = nullptr;
    engine::Node* m_pMapName = nullptr;
    engine::Node* m_pCoords = nullptr;
    engine::Node* m_pText = nullptr;
    engine::Node* m_pMapImage = nullptr;
    std::string m_sMapName;
    int m_nValue1 = 0, m_nValue2 = 0;
};
