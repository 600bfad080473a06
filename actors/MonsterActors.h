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

protected:
    // The run step; true when it advanced CurFrame this call.
    bool SkeletonRun();
    // The run step without its end: `clock` (when given) runs after the frame
    // hooks; the caller clears its effect flags when the action ended.
    StepResult SkeletonStep(void (*clock)(TSkeletonOma&, int64_t), bool frameHooks = true);
    // The body (and, unless bodyOnly, the effect layer).
    void DrawSkeleton(engine::Node* node, int x, int y, bool shade, bool bodyOnly);
    // Throws the projectile of the thrower `kind` when attack 22 just reached its frame.
    void ThrowAtFrame(int kind);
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

protected:
    // The attached effect of the running attack has been started.
    bool AttackEffectStarted = false;
    // The second family's run step with its attack-effect clock.
    StepResult GasRun();
    // Starts the aimed attack effect of an attack (14, 23).
    void StartAttackEffect();
    // An attack's body frames: the record by direction (frame numbers + plus),
    // its time, now, the war stance time, centred.
    void AttackCase(const TActionFrames& rec, int plus = 0);
    // The effect clock over the action's own frames, aimed by Dir.
    void EffectWithAction();
    // The effect clock from `first` to `last` at `frameMs`.
    void EffectClock(int first, int last, int64_t frameMs);
    // Actions other than 23 take the base frames (a hit then shows no attack
    // effect); true for 23 when the race has a table.
    bool OwnAttack23();
    // The effect run step of the foxes and the later families: nothing without
    // the library of `needsAppearance` (-1: none needed) or during moves; the
    // effect clock, the body step with this race's frame hooks, the idle loop.
    // A body step that advanced or ended the action stops there (no idle
    // restart, no reload, no hook) while monster library `stopWithout` (-1:
    // none) has not been created.
    void EffectRunStep(int needsAppearance, bool effectClock = true, int stopWithout = -1);
    // The effect clock of a walk or backstep, whose frames `TActor::Move`
    // steps: the images follow each new effect frame.
    void WalkEffectClock();
public:
    // The effect image `index` of monster library `library` (null when it does not exist).
    void EffectImage(int library, int index);
};

// The projectiles, map effects and casts that an actor of its race starts at
// the frame of an attack it just reached (one table by race, action and frame).
void RunRaceFrameHooks(TActor& actor);

// The first family and the archer line.

class TDualAxeOma : public TSkeletonOma {
public:
    void Run() override;
};
class THuSuABi : public TSkeletonOma {
public:
    void LoadSurface() override;
};
class TZombiDigOut : public TSkeletonOma {
public:
    void RunFrameAction(int frame) override;
};
class TZombiZilkin : public TSkeletonOma {};
class TWhiteSkeleton : public TSkeletonOma {};
class TFlyingSpider : public TSkeletonOma {
public:
    void CalcActorFrame() override;
};
class TSmallElfMonster : public TSkeletonOma {};
class TWarriorElfMonster : public TSkeletonOma {
public:
    void RunFrameAction(int frame) override;
    int32_t LastEffectFrame = 0;
};
class TSculptureMon : public TSkeletonOma {
public:
    void CalcActorFrame() override;
    int GetDefaultFrame(bool warMode) override;
    void Run() override;
    void LoadSurface() override;
    void DrawEff(engine::Node* node, int x, int y) override;

    TDXTextureSurface* HitEffectSurface = nullptr;
    int32_t HitEffectX = 0, HitEffectY = 0;
    int32_t EffectDir = 0;
};
class TSculptureKingMon : public TSculptureMon {};
class TCatMon : public TSkeletonOma {
public:
    void DrawChr(engine::Node* node, int x, int y, bool shade, bool second) override;
};
class TScorpionMon : public TCatMon {};
class TPBOMA1Mon : public TCatMon {
public:
    void Run() override;
};
class TPBOMA6Mon : public TCatMon {
public:
    void Run() override;
};
class TArcherMon12 : public TCatMon {
public:
    void Run() override;
};
class TArcherMon2 : public TCatMon {
public:
    void Run() override;
};
class TArcherMon : public TCatMon {
public:
    void Run() override;
};
class TSkeletonArcherMon : public TArcherMon {
public:
    void CalcActorFrame() override;
    void Run() override;
    void LoadSurface() override;
    void DrawEff(engine::Node* node, int x, int y) override;

    TDXTextureSurface* DieEffectSurface = nullptr;
    bool UseDieEffect = false;
    int32_t DieEffectX = 0, DieEffectY = 0;

protected:
    // The icon effects, then a layer drawn additively at the effect anchor (or at its own offsets).
    void DrawLayer(engine::Node* node, TDXTextureSurface* s, int x, int y, int dy);
};
class TStoneMonster : public TSkeletonArcherMon {
public:
    void CalcActorFrame() override;
    void Run() override;
    void LoadSurface() override;
    void DrawEff(engine::Node* node, int x, int y) override;
    TDXTextureSurface* HitEffectSurface = nullptr;
};
class TDragonStatue : public TSkeletonArcherMon {
public:
    void CalcActorFrame() override;
    void Run() override;
    void LoadSurface() override;
    void DrawEff(engine::Node* node, int x, int y) override;
    TDXTextureSurface* HitEffectSurface = nullptr;
};
class TFireDragon : public TSkeletonArcherMon {
public:
    void CalcActorFrame() override;
    void Run() override;
    void LoadSurface() override;
    void DrawEff(engine::Node* node, int x, int y) override;
    // The fire breath: one or two fire magics at random cells before the dragon.
    void AttackEff();
    TDXTextureSurface* HitEffectSurface = nullptr;
    uint8_t FireRow = 0;
};
class TBanyaGuardMon : public TSkeletonArcherMon {
public:
    void CalcActorFrame() override;
    void Run() override;
    void LoadSurface() override;
    void DrawEff(engine::Node* node, int x, int y) override;
    TDXTextureSurface* HitEffectSurface = nullptr;

protected:
    void StartEffectWithAction();
};
class TAngel : public TBanyaGuardMon {
public:
    void LoadSurface() override;
    void DrawChr(engine::Node* node, int x, int y, bool shade, bool second) override;
    int32_t Body2X = 0, Body2Y = 0;
    TDXTextureSurface* BodySurface2 = nullptr;
};

// The second family.
class TFireCowFaceMon : public TGasKuDeGi {
public:
    int Light() override;
};
class TCowFaceKing : public TGasKuDeGi {
public:
    int Light() override;
};
class TZombiLighting : public TGasKuDeGi {};
class TSuperiorGuard : public TGasKuDeGi {};
class TFairyMonster : public TGasKuDeGi {};
class TSamuraiMon : public TGasKuDeGi {};
class TSkeletonSoldierMon : public TGasKuDeGi {};
class TElectronicScolpionMon : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void LoadSurface() override;
};
class TBossPigMon : public TGasKuDeGi {
public:
    void LoadSurface() override;
};
class TKingOfSculpureKingMon : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void LoadSurface() override;
};
class TSkeletonKingMon : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void Run() override;
    void LoadSurface() override;
};
class TExplosionSpider : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void LoadSurface() override;
};
class TCrystalSpider : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void LoadSurface() override;
};
class THellMonster1 : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void LoadSurface() override;
};
class TIceHellMonster1 : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void LoadSurface() override;
};
class TIceHellMonster2 : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void Run() override;
    void LoadSurface() override;
};
class TheCrutchesSpider : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void Run() override;
    void LoadSurface() override;

protected:
    // Attaches the attack's effect to the caster once, at effect frame 1.
    void AttachAttackEffect();
    // The cast of the attack, on the body step that reaches its second frame.
    void CastAtSecondFrame();
};
class TYanLeiWangSpider : public TheCrutchesSpider {
public:
    void CalcActorFrame() override;
};
class TSnowy : public TheCrutchesSpider {
public:
    void LoadSurface() override;
};
class TRedThunderZuma : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    int GetDefaultFrame(bool warMode) override;
    void Run() override;
    void LoadSurface() override;
    bool BallPending = false;
};
class TBlackFox : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void LoadSurface() override;
};
class TRedFox : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void Run() override;
    void LoadSurface() override;
};
class TWhiteFox : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void Run() override;
    void LoadSurface() override;
};
class TRedFox2 : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void Run() override;
    void LoadSurface() override;
};
class TWhiteFox2 : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void Run() override;
    void LoadSurface() override;
};
class TBlackFox3 : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void LoadSurface() override;
};
class TBlackFox4 : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void Run() override;
    void LoadSurface() override;
};
class TRedFox3 : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void Run() override;
    void LoadSurface() override;
};
class TRedFox4 : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void LoadSurface() override;
};
class TRedFox5 : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void Run() override;
    void LoadSurface() override;
};
class TRedFox6 : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void Run() override;
    void LoadSurface() override;
};
// The element monsters draw an overlay layer with their body; two of them
// loop their idle posture through fixed images.
class TElementBase : public TGasKuDeGi {
public:
    TDXTextureSurface* OverlaySurface = nullptr;
    int32_t OverlayX = 0, OverlayY = 0;

protected:
    // Frames of the elements with their own rules for every action (records at direction 0).
    void ElementFrames(bool attack22);
    // The idle loop through `frames` fixed images, every 100 ms.
    void IdleLoop(int frames);
    // The step of the looping elements: also during moves, the idle loop while
    // alive and idle, images reloaded only while an action runs.
    StepResult ElementStep(int loopFrames);
    // The element's body and overlay images for `frame` (the loop or the action's).
    void ElementImages(int frame, bool idle);
    void DrawElement(engine::Node* node, int x, int y, bool shade, int overlayBlend, bool overlayFirst);
    // The listed attacks on record 3 by direction with an aimed effect from 0 to
    // `effectEnd`; other actions take the base frames with the effect off.
    void AttackOnRecord3(bool listed, int effectEnd);
};
class TElement12 : public TElementBase {
public:
    void CalcActorFrame() override;
    void Run() override;
    void LoadSurface() override;
    void DrawChr(engine::Node* node, int x, int y, bool shade, bool second) override;
};
class TElement : public TElementBase {
public:
    void CalcActorFrame() override;
    void Run() override;
    void LoadSurface() override;
    void DrawChr(engine::Node* node, int x, int y, bool shade, bool second) override;
};
class TElement2 : public TElementBase {
public:
    void CalcActorFrame() override;
    void Run() override;
    void LoadSurface() override;
    void DrawChr(engine::Node* node, int x, int y, bool shade, bool second) override;
    // The fire shower of attack 22.
    void AttackEff();
};
class TElement9 : public TElementBase {
public:
    void CalcActorFrame() override;
    void Run() override;
    void LoadSurface() override;
    void DrawChr(engine::Node* node, int x, int y, bool shade, bool second) override;
};
class TGuardianRock : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void Run() override;
    void LoadSurface() override;
};
class TArcherMon11 : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void Run() override;
};
class TArcherMon10 : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void Run() override;
    void LoadSurface() override;
    void DrawEff(engine::Node* node, int x, int y) override;
    TDXTextureSurface* OverlaySurface = nullptr;
};
class TRedThunderZuma2 : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    int GetDefaultFrame(bool warMode) override;
    void LoadSurface() override;
};
class TArcherMon3 : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void Run() override;
    void LoadSurface() override;
};
class TBOBOActor : public TGasKuDeGi {
public:
    void CalcActorFrame() override;
    void Run() override;
};

// Stationary monsters.
class TKillingHerb : public TActor {
public:
    void CalcActorFrame() override;
    int GetDefaultFrame(bool warMode) override;
};
class TCentipedeKingMon : public TKillingHerb {
public:
    void CalcActorFrame() override;
    void Run() override;
    void LoadSurface() override;
    void DrawEff(engine::Node* node, int x, int y) override;
    // Fetches the attack effect's image.
    void LoadEffect();

    TDXTextureSurface* EffectSurface = nullptr;
    uint8_t AttackPending = 0;
    int32_t EffectX = 0, EffectY = 0;
};
class TBigHeartMon : public TKillingHerb {
public:
    void CalcActorFrame() override;
};
class TSpiderHouseMon : public TKillingHerb {
public:
    void CalcActorFrame() override;
};
class TDragonBody : public TKillingHerb {
public:
    void CalcActorFrame() override;
    void LoadSurface() override;
    void DrawEff(engine::Node* node, int x, int y) override;
};
class TMineMon : public TKillingHerb {
public:
    int GetDefaultFrame(bool warMode) override;
};
class TBeeQueen : public TActor {
public:
    void CalcActorFrame() override;
    int GetDefaultFrame(bool warMode) override;
};
class TFireDragonGuard : public TActor {
public:
    TFireDragonGuard();
    void CalcActorFrame() override;
    int GetDefaultFrame(bool warMode) override;
    void LoadSurface() override;
    void DrawChr(engine::Node* node, int x, int y, bool shade, bool second) override;

    TDXTextureSurface* EffectSurface = nullptr;
    int32_t EffectX = 0, EffectY = 0;
};

// Castle doors and walls: actors that also mark the play map's walk grid.
using TDoorState = int; // 0 open, 1 closed, 2 destroyed
class TMap;

// Marks the nine-cell footprint of a gate at (x, y) on `map` for the state
// (the second gate's passage lies further up); cells outside the map are left alone.
void MarkGateFootprint(TMap* map, int x, int y, bool secondGate, TDoorState state);

class TCastleDoor : public TActor {
public:
    TCastleDoor();
    void CalcActorFrame() override;
    int GetDefaultFrame(bool warMode) override;
    void Run() override;
    void ActionEnded() override;
    void LoadSurface() override;
    void DrawChr(engine::Node* node, int x, int y, bool shade, bool second) override;
    // Marks the footprint around the gate's cell for the state.
    void ApplyDoorState(TDoorState state);

    TDXTextureSurface* EffectSurface = nullptr;
    int32_t EffectX = 0, EffectY = 0;
    int32_t SeenSquareX = 0, SeenSquareY = 0;
    uint8_t GateOpen = 0;

protected:
    // The second gate's footprint and looks.
    explicit TCastleDoor(bool second);
    bool Second = false;
};

class TCastleDoor2 : public TCastleDoor {
public:
    TCastleDoor2();
};

class TWallStructure : public TActor {
public:
    TWallStructure();
    void CalcActorFrame() override;
    int GetDefaultFrame(bool warMode) override;
    void Run() override;
    void LoadSurface() override;
    void DrawChr(engine::Node* node, int x, int y, bool shade, bool second) override;

    int32_t WallFrame = 0;
    uint8_t WallMarked = 0;
};

// The play scene's ball; replaces no operation.
class TSoccerBall : public TActor {};
