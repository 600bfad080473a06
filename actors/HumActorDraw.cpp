#include "actors/HumActor.h"

void THumActor::LoadSurface() {}
void THumActor::DrawChrshop(engine::Node*, int, int) {}
void THumActor::DrawChr(engine::Node*, int, int, bool, bool) {}
void THumActor::DrawChrEff(engine::Node*, int, int, bool, int, bool) {}
void THumActor::LoadWings() {}
void THumActor::LoadShopSign() {}
void THumActor::LoadWeaponEffect() {}
bool THumActor::ComboFrame() const { return false; }
TDXTextureSurface* GetWHumImg(int, int, bool, int, int, int*, int*) { return nullptr; }
TDXTextureSurface* GetWHairImg(int, int, int, int*, int*) { return nullptr; }
void GetWWeaponImg(int, int, int, int, TDXTextureSurface*& s, TDXTextureSurface*& s2, int*, int*, int*, int*) {
    s = nullptr;
    s2 = nullptr;
}
