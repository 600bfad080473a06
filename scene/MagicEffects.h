#pragma once
// Magic and projectile effects: short-lived animated pictures on the play
// scene (a spell flying to its target and bursting there, a burst at a cell,
// a glow that follows an actor, a thrown axe or arrow). The play scene owns
// them in its two lists (GameScene::MagicEffList and FlyObjectList), runs
// them once per play step and deletes each when its Run answers false.
// Effects name actors by object id, never by pointer. Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/FloodCap.h"

namespace engine {
class Node;
}
class TActor;
class TKXBaseImages;
struct TDXTextureSurface;

using TMagicType = int;

class TMagicEff {
public:
    TMagicEff(int magicId, int flightBase, int originX, int originY, int aimX, int aimY, TMagicType type,
              bool looping, int extra);
    virtual ~TMagicEff() = default;
    TMagicEff(const TMagicEff&) = delete;
    TMagicEff& operator=(const TMagicEff&) = delete;

    // Advances the effect; false when it has finished.
    virtual bool Run();
    // The base frame step; false when the frame window of a non-looping effect has ended.
    virtual bool Shift();
    virtual void DrawEff(engine::Node* node);
    virtual void DrawEffLight(TDXTextureSurface*, engine::Node*) {}

    // The actors named by id; null when they are gone.
    TActor* CasterActor() const;
    TActor* TargetActor() const;

    uint8_t Alive = 0;
    int32_t MagicId = 0;
    int32_t CasterId = 0; // object id of the caster (0 none)
    int32_t TargetId = 0; // object id of the actor homed on (0 none)
    TKXBaseImages* Images = nullptr;
    TKXBaseImages* AltImages = nullptr;
    int32_t EffectNumber = 0;
    int32_t FlightBase = 0;
    int32_t BurstBase = 0;
    int32_t FrameDX = 0, FrameDY = 0;
    int32_t MapX = 0, MapY = 0;
    uint8_t Heading = 0, PrevHeading = 0;
    int32_t AimX = 0, AimY = 0;
    int32_t PosX = 0, PosY = 0;
    uint8_t Looping = 0;
    uint8_t InPlace = 0;
    int32_t BurstFrames = 0;
    int32_t FrameMs = 50;
    int32_t FirstFrame = 0, Frame = 0, FrameCount = 0;
    int64_t MoveTick = 0, BornTick = 0, FrameTick = 0;
    int32_t OriginX = 0, OriginY = 0;
    int32_t VelX = 0, VelY = 0;
    TMagicType Type = 0;
    // How many times the arrival animation plays (1 unless its creator sets more).
    int32_t RepeatCount = 1;
    // Effect number 78 draws its burst frame again at these four points.
    int32_t EchoX[4] = {}, EchoY[4] = {};
    // The unrounded point of a homing flight.
    double ExactX = 0, ExactY = 0;
    // -1, or armed (0 or more): the screen shakes near the end of the frames.
    int32_t QuakeAt = -1;
    // The own actor's pixel position at creation (drawn cell x 48 + shift, y 32 + shift).
    int32_t BornViewX = 0, BornViewY = 0;
    // The smallest distances to the aim seen so far in a homing flight.
    int32_t BestDX = 99999, BestDY = 99999;

    // Starts the burst: in place at the current point, the burst frames from the start.
    void StartBurst();

protected:
    // The own actor's pixel position now, and its move since creation.
    static void OwnPixel(int& x, int& y);
    void ViewMoved(int& dx, int& dy) const;
    // The map cell under a view point.
    static void CellOfPoint(int px, int py, int& cx, int& cy);
    // Waits for the frame time; true when the next frame is due.
    bool FrameDue();
    void DrawFrameAt(engine::Node* node, int index, int x, int y, int blend);
    // Draws frame `index` of `lib` with the frame's own offsets added to (x, y).
    // (without them when `withOffsets` is false).
    void DrawFrom(TKXBaseImages* lib, engine::Node* node, int index, int x, int y, int blend,
                  bool withOffsets = true);
    static void OwnShift(int& x, int& y);
    // Within `within` px of the origin on both axes.
    bool Hidden(int within) const;
};

// One of the play scene's effect lists, oldest first. It holds at most
// kMaxEffects: a full list lets its oldest effect go for a new one (logged
// once while it stays full), so that what the server showed last is seen and
// a flood of effect messages costs no more than the cap.
class MagicEffectList {
public:
    using Ptr = std::unique_ptr<TMagicEff>;
    using List = std::vector<Ptr>;
    // Far more than a crowded fight shows at once; each is run and drawn every step.
    static constexpr size_t kMaxEffects = 512;

    // `what` names the list in the log line.
    explicit MagicEffectList(const char* what) : cap_(kMaxEffects, what) {}

    void push_back(Ptr effect);
    void emplace_back(TMagicEff* effect) { push_back(Ptr(effect)); }
    List::iterator erase(List::const_iterator at) { return list_.erase(at); }
    void clear() { list_.clear(); }

    size_t size() const { return list_.size(); }
    bool empty() const { return list_.empty(); }
    const Ptr& operator[](size_t i) const { return list_[i]; }
    const Ptr& front() const { return list_.front(); }
    const Ptr& back() const { return list_.back(); }
    List::iterator begin() { return list_.begin(); }
    List::iterator end() { return list_.end(); }
    List::const_iterator begin() const { return list_.begin(); }
    List::const_iterator end() const { return list_.end(); }

private:
    List list_;
    engine::FloodCap cap_;
};

// A frame run fixed to a map cell (magic id 111, type 2), 30 ms per frame,
// drawn additively from the magic library unless its creator sets another.
class TMapEffect : public TMagicEff {
public:
    TMapEffect(int firstFrame, int frameCount, int x, int y);
    bool Run() override;
    void DrawEff(engine::Node* node) override;
    int32_t RepeatsLeft = 0;
};

// A vanishing effect on a cell; its library can be replaced before it is added.
class TScrollHideEffect : public TMapEffect {
public:
    TScrollHideEffect(int firstFrame, int frameCount, int x, int y, TActor* actor);
};

// A plain run of frames at a map cell, drawn once.
class TNormalDrawEffect : public TMagicEff {
public:
    TNormalDrawEffect(int x, int y, TKXBaseImages* library, int firstFrame, int frameCount, int frameTime,
                      bool additive);
    bool Run() override;
    void DrawEff(engine::Node* node) override;
    uint8_t Blend = 1;
};

// A frame run drawn on an actor and following it.
class TObjectEffects : public TMagicEff {
public:
    TObjectEffects(TActor* actor, TKXBaseImages* library, int firstFrame, int frameCount, int frameTime,
                   bool additive);
    bool Run() override;
    void DrawEff(engine::Node* node) override;
    int32_t OwnerId = 0;
    uint8_t Blend = 1;
};

// An effect drawn on an actor and following it, shown once.
class TCharEffect : public TMagicEff {
public:
    TCharEffect(int firstFrame, int frameCount, TActor* actor);
    bool Run() override;
    void DrawEff(engine::Node* node) override;
};

// A thrown projectile (the default of NewFlyObject).
class TFlyingAxe : public TMagicEff {
public:
    TFlyingAxe(int magicId, int flightBase, int originX, int originY, int aimX, int aimY, TMagicType type,
               bool looping, int extra);
    void DrawEff(engine::Node* node) override;
    int32_t ProjectileBase = 447;
    int32_t ReadyDistance = 65;
};

// The image library, an optional second library that replaces it, and the
// first image of an effect number - 1 (kind 0: magic effects; kind 1: weapon
// skills). Libraries null and the image -1 when there is none.
void GetEffectBase(int index, int kind, TKXBaseImages** images, TKXBaseImages** second, int& firstFrame);
