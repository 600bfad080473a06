#pragma once
// The actor of race 50: merchants, guards and the other figures the player
// talks to. They face one of three directions, loop an idle animation, show
// an effect layer for many appearances, and appearance 81 plays a long
// special animation with a second image layer.
#include "actors/Actor.h"

class TNpcActor : public TActor {
public:
    TNpcActor();
    ~TNpcActor() override;

    void CalcActorFrame() override;
    int GetDefaultFrame(bool warMode) override;
    void Run() override;
    void LoadSurface() override;
    void DrawChr(engine::Node* node, int x, int y, bool shade, bool second) override;
    void DrawEff(engine::Node* node, int x, int y) override;

    TDXTextureSurface* EffectSurface = nullptr;
    int32_t EffectX = 0, EffectY = 0;
    uint8_t TimedEffect = 0;
    int64_t TimedEffectEnd = 0;
    uint8_t SecondLayerOn = 0;
    TDXTextureSurface* SecondSurface = nullptr;
    int32_t SecondX = 0, SecondY = 0;
    uint8_t SpecialAnim = 0;

private:
    // Folds the direction to 0..2 (below appearance 500; some always face 0).
    void FoldDir();
    TKXBaseImages* NpcLibrary() const;
};
