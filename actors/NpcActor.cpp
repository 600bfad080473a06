#include "actors/NpcActor.h"

TNpcActor::TNpcActor() = default;
TNpcActor::~TNpcActor() = default;
void TNpcActor::CalcActorFrame() {}
int TNpcActor::GetDefaultFrame(bool) { return 0; }
void TNpcActor::Run() { TActor::Run(); }
void TNpcActor::LoadSurface() {}
void TNpcActor::DrawChr(engine::Node*, int, int, bool, bool) {}
void TNpcActor::DrawEff(engine::Node*, int, int) {}
void TNpcActor::FoldDir() {}
TKXBaseImages* TNpcActor::NpcLibrary() const { return nullptr; }
