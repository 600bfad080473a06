#pragma once
// The actor of every player character (races 0, 1 and 150), the own player
// included: frames from the human table by action, sex and stealth, weapon
// skills and spells with their fire frames, the targeted shot, the dig
// effect, a monster's shape; drawn as a stack of layers.
#include "actors/Actor.h"

class THumActor : public TActor {
public:
    THumActor();
    ~THumActor() override;

    void CalcActorFrame() override;
    void DefaultMotion() override;
    int GetDefaultFrame(bool warMode) override;
    void Run() override;
    void RunFrameAction(int frame) override;
    int Light() override;
    void LoadSurface() override;
    void DrawChrshop(engine::Node* node, int x, int y) override;
    void DrawChr(engine::Node* node, int x, int y, bool shade, bool second) override;
    void DrawChrEff(engine::Node* node, int x, int y, bool shade, int pass, bool second) override;

    // The human takes a monster's shape and that monster's table exists.
    bool IsTransformed() const;

    TDXTextureSurface* HairSurface = nullptr;
    TDXTextureSurface* WeaponSurface = nullptr;
    TDXTextureSurface* Weapon2Surface = nullptr; // off hand of job 3
    TDXTextureSurface* WingSurface = nullptr;
    TDXTextureSurface* ShopSignSurface = nullptr;
    TDXTextureSurface* WeaponEffectSurface = nullptr;
    int32_t ShieldFrame = 0;
    uint8_t FlyShotOn = 0;
    int32_t WingFrame = 0;
    int64_t WingTick = 0;
    int64_t HumFrameTime = 150;

private:
    void UnpackFeatures();
    void LoadWings();
    void LoadShopSign();
    void LoadWeaponEffect();
    bool ComboFrame() const;
    void HumSpellFrames();
};

// Human image lookups by dress, hair and weapon code.
TDXTextureSurface* GetWHumImg(int dress, int frame, bool ball, int sex, int job, int* x, int* y);
TDXTextureSurface* GetWHairImg(int index, int job, int hair, int* x, int* y);
void GetWWeaponImg(int weapon, int job, int sex, int frame, TDXTextureSurface*& surface,
                   TDXTextureSurface*& surface2, int* x, int* y, int* x2, int* y2);
