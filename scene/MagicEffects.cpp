#include "scene/MagicEffects.h"

#include "actors/Actor.h"
#include "engine/core/Clock.h"
#include "images/ImageLibs.h"
#include "scene/GameScene.h"

TMagicEff::TMagicEff(int magicId, int flightBase, int originX, int originY, int aimX, int aimY, TMagicType type,
                     bool looping, int)
    : MagicId(magicId), FlightBase(flightBase), AimX(aimX), AimY(aimY), Looping(looping ? 1 : 0),
      OriginX(originX), OriginY(originY), Type(type) {}
TActor* TMagicEff::CasterActor() const { return nullptr; }
TActor* TMagicEff::TargetActor() const { return nullptr; }
bool TMagicEff::Run() { return false; }
bool TMagicEff::Shift() { return false; }
void TMagicEff::DrawEff(engine::Node*) {}
bool TMagicEff::FrameDue() { return false; }
void TMagicEff::DrawFrameAt(engine::Node*, int, int, int, int) {}

TMapEffect::TMapEffect(int firstFrame, int frameCount, int x, int y)
    : TMagicEff(111, firstFrame, x, y, x, y, 2, false, 0) {
    FrameCount = frameCount;
}
bool TMapEffect::Run() { return false; }
void TMapEffect::DrawEff(engine::Node*) {}
TScrollHideEffect::TScrollHideEffect(int firstFrame, int frameCount, int x, int y, TActor*)
    : TMapEffect(firstFrame, frameCount, x, y) {}
TNormalDrawEffect::TNormalDrawEffect(int x, int y, TKXBaseImages* library, int firstFrame, int frameCount,
                                     int frameTime, bool additive)
    : TMagicEff(111, firstFrame, x, y, x, y, 2, false, 0) {
    Images = library;
    FrameCount = frameCount;
    FrameMs = frameTime;
    Blend = additive ? 2 : 1;
}
bool TNormalDrawEffect::Run() { return false; }
void TNormalDrawEffect::DrawEff(engine::Node*) {}
TObjectEffects::TObjectEffects(TActor* actor, TKXBaseImages* library, int firstFrame, int frameCount,
                               int frameTime, bool additive)
    : TMagicEff(111, firstFrame, 0, 0, 0, 0, 2, false, 0) {
    OwnerId = actor ? actor->ObjectId : 0;
    Images = library;
    FrameCount = frameCount;
    FrameMs = frameTime;
    Blend = additive ? 2 : 1;
}
bool TObjectEffects::Run() { return false; }
void TObjectEffects::DrawEff(engine::Node*) {}
TCharEffect::TCharEffect(int firstFrame, int frameCount, TActor* actor)
    : TMagicEff(111, firstFrame, 0, 0, 0, 0, 2, false, 0) {
    FrameCount = frameCount;
    TargetId = actor ? actor->ObjectId : 0;
}
bool TCharEffect::Run() { return false; }
void TCharEffect::DrawEff(engine::Node*) {}
TFlyingAxe::TFlyingAxe(int magicId, int flightBase, int originX, int originY, int aimX, int aimY, TMagicType type,
                       bool looping, int extra)
    : TMagicEff(magicId, flightBase, originX, originY, aimX, aimY, type, looping, extra) {}
void TFlyingAxe::DrawEff(engine::Node*) {}

void GetEffectBase(int, int, TKXBaseImages** images, TKXBaseImages** second, int& firstFrame) {
    if (images) *images = nullptr;
    if (second) *second = nullptr;
    firstFrame = -1;
}

void GameScene::NewMagic(TActor*, int, int, int, int, int, int, int, TMagicType, bool, int, bool& flying) {
    flying = false;
}

TMagicEff* GameScene::NewFlyObject(TActor* caster, int x, int y, int tx, int ty, int targetId, TMagicType type) {
    auto* e = new TFlyingAxe(0, 0, x, y, tx, ty, type, false, 0);
    e->CasterId = caster ? caster->ObjectId : 0;
    e->TargetId = targetId;
    FlyObjectList.emplace_back(e);
    return e;
}
