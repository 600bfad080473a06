#include "actors/HumActor.h"

#include "engine/core/Clock.h"

THumActor::THumActor() { WingTick = engine::nowMs(); }
THumActor::~THumActor() = default;
bool THumActor::IsTransformed() const { return false; }
void THumActor::CalcActorFrame() {}
void THumActor::DefaultMotion() { TActor::DefaultMotion(); }
int THumActor::GetDefaultFrame(bool) { return 0; }
void THumActor::Run() {}
void THumActor::RunFrameAction(int) {}
int THumActor::Light() { return LightRadius; }
void THumActor::UnpackFeatures() {}
void THumActor::HumSpellFrames() {}
