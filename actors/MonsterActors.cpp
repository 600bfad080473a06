#include "actors/MonsterActors.h"


TGasKuDeGi::TGasKuDeGi() = default;
TGasKuDeGi::~TGasKuDeGi() = default;
void TGasKuDeGi::CalcActorFrame() { TActor::CalcActorFrame(); }
int TGasKuDeGi::GetDefaultFrame(bool w) { return TActor::GetDefaultFrame(w); }
void TGasKuDeGi::Run() { TActor::Run(); }
void TGasKuDeGi::LoadSurface() { TActor::LoadSurface(); }
void TGasKuDeGi::DrawChr(engine::Node* n, int x, int y, bool s, bool b) { TActor::DrawChr(n, x, y, s, b); }
void TGasKuDeGi::DrawEff(engine::Node* n, int x, int y) { TActor::DrawEff(n, x, y); }
