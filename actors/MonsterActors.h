#pragma once
// The two bases of the monster families. Monster classes only replace the
// virtual operations of TActor; nothing outside the actors names them.
#include "actors/Actor.h"

// Base of the first monster family: an effect layer (attack, appearing).
class TSkeletonOma : public TActor {
public:
    TSkeletonOma();
    ~TSkeletonOma() override;

    void CalcActorFrame() override;
    int GetDefaultFrame(bool warMode) override;
    void Run() override;
    void LoadSurface() override;
    void DrawChr(engine::Node* node, int x, int y, bool shade, bool second) override;

    TDXTextureSurface* EffectSurface = nullptr;
    int32_t EffectX = 0, EffectY = 0;
};

// Base of the second monster family: attack and die effects on their own
// effect clock and a second body layer.
class TGasKuDeGi : public TActor {
public:
    TGasKuDeGi();
    ~TGasKuDeGi() override;

    void CalcActorFrame() override;
    int GetDefaultFrame(bool warMode) override;
    void Run() override;
    void LoadSurface() override;
    void DrawChr(engine::Node* node, int x, int y, bool shade, bool second) override;
    void DrawEff(engine::Node* node, int x, int y) override;

    TDXTextureSurface* EffectSurface = nullptr;
    TDXTextureSurface* DieEffectSurface = nullptr;
    TDXTextureSurface* BodySurface2 = nullptr;
    bool UseDieEffect = false;
    int32_t EffectDir = 0;
    int32_t FlyDir = 0;
    int32_t Body2X = 0, Body2Y = 0;
    int32_t EffectX = 0, EffectY = 0;
    int32_t DieEffectX = 0, DieEffectY = 0;
};
