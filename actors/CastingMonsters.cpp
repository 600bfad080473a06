// Monsters that cast real magic at a fixed frame of an attack, some with an
// effect attached to themselves and sounds: the spiders, the snow monster
// and the thunder zuma. What each casts is a row of one table.
#include "actors/ActionTables.h"
#include "actors/MonsterActors.h"
#include "core/SceneManager.h"
#include "engine/core/Clock.h"
#include "images/ImageLibs.h"
#include "scene/GameScene.h"
#include "scene/MagicEffects.h"

namespace {

GameScene* Scene() { return SceneManager::GetInstance()->getGameLayer(); }

// One attack of a caster: the effect attached at effect frame 1 (with its
// sound) and the cast at the body's second frame (with its sound).
struct CasterAttack {
    int race, appearance, action; // appearance -1: any
    // Holds the address of the library pointer, so the library is looked up when the effect is
    // attached and not when this table is built.
    TKXBaseImages** attachLib;    // null: nothing attached
    int attachFirst, attachSound;
    int castEffect, castType, castSound;
    bool attachWithoutBody; // attaches even while the body has no frame
};
constexpr int kAny = -1;
const CasterAttack kCasterAttacks[] = {
    {92, kAny, 20018, &g_WMagicImages, 1790, 10290, 27, 2, 10292, false},
    {92, kAny, 23, &g_WMagicImages, 3840, 10330, 31, 2, 10332, false},
    {93, kAny, 23, nullptr, 0, -1, 102, 2, -1, false},
    {94, 254, 20018, &g_WMagicImages, 200, 10020, 2, 2, 10022, true},
    {94, 254, 23, &g_WMagic2Images, 400, 10390, 39, 1, 10391, true},
    {94, 253, 20018, &g_WMagicImages, 600, 10060, 4, 2, 10062, true},
    {94, 253, 23, &g_WMagic2Images, 130, 10450, 34, 2, -1, true},
    {94, 252, 20018, &g_WMagicImages, 600, 10060, 4, 2, 10062, true},
    {94, 252, 23, &g_WMagicImages, 3840, 10330, 31, 2, 10332, true},
};

// First matching row wins. Race 94 has no kAny row, so for an appearance other than 252 to 254
// this returns null, and the callers then neither attach nor cast anything.
const CasterAttack* AttackOf(const TActor& a) {
    for (const auto& row : kCasterAttacks)
        if (row.race == a.Race && row.action == a.CurAction && (row.appearance == kAny || row.appearance == a.Appearance))
            return &row;
    return nullptr;
}

// Sends the magic from the caster's own cell to its current target, both cell and id. Without a
// game scene nothing is cast, though the callers still play their sound.
void Cast(TActor* caster, int magic, int effect, int type, bool flag, int value) {
    if (GameScene* scene = Scene()) {
        bool flying = false;
        scene->NewMagic(caster, magic, effect, caster->CellX, caster->CellY, caster->TargetX, caster->TargetY,
                        caster->TargetId, type, flag, value, flying);
    }
}

} // namespace

// ---------------------------------------------------------------- spiders and the snow monster

void TheCrutchesSpider::CalcActorFrame() {
    // Both attacks run on record 2. The remaining actions keep the frames of the base class.
    if (CurAction != 23 && CurAction != 20018) return TGasKuDeGi::CalcActorFrame();
    if (!BeginFrames()) return;
    AttackCase((*RaceTable)[2]);
    // The effect clock has to pass through frame 1, because AttachAttackEffect waits for exactly
    // that value.
    EffectClock(0, 2, (*RaceTable)[2].FrameTime);
    // Re-arms the latch for the new attack. Left set, it would keep every later attack from
    // attaching its effect.
    AttackEffectStarted = false;
}

// Called from LoadSurface, which may run several times while EffectFrame stays at 1.
// AttackEffectStarted limits the effect and its sound to one per attack, and CalcActorFrame clears
// it.
void TheCrutchesSpider::AttachAttackEffect() {
    const CasterAttack* a = AttackOf(*this);
    if (!a || !a->attachLib || EffectFrame != 1 || AttackEffectStarted) return;
    AttackEffectStarted = true;
    if (GameScene* scene = Scene())
        scene->MagicEffList.emplace_back(new TObjectEffects(this, *a->attachLib, a->attachFirst, 10, 60, true));
    Play(a->attachSound);
}

void TheCrutchesSpider::LoadSurface() {
    TGasKuDeGi::LoadSurface();
    // Without a body image nothing is attached. The latch stays clear, so a later load during
    // effect frame 1 can still do it.
    if (!BodySurface) return;
    if (CurAction == 20018 || CurAction == 23) {
        // The attack's effect is drawn by the attached object, so the surface left by the base
        // class is dropped.
        EffectSurface = nullptr;
        AttachAttackEffect();
    }
}

// Unlike the spider's version, this one goes on to attach the effect when the body image is
// missing.
void TSnowy::LoadSurface() {
    TGasKuDeGi::LoadSurface();
    if (CurAction == 20018 || CurAction == 23) {
        EffectSurface = nullptr;
        AttachAttackEffect();
    }
}

// Run calls this only when the body has stepped. Calling it on every pass would repeat the cast
// for as long as the second frame is held.
void TheCrutchesSpider::CastAtSecondFrame() {
    const CasterAttack* a = AttackOf(*this);
    if (!a || CurFrame - StartFrame != 1) return;
    Cast(this, 111, a->castEffect, a->castType, true, 0);
    Play(a->castSound);
}

void TheCrutchesSpider::Run() {
    int effectBefore = EffectFrame;
    StepResult step = GasRun();
    // The effect clock can move while the body frame stands still, so a change of EffectFrame has
    // to trigger the load that attaches the effect.
    if (EffectFrame != effectBefore && (CurAction == 20018 || CurAction == 23)) LoadSurface();
    if (step != StepResult::None) CastAtSecondFrame();
}

// Only action 23 is special here. It plays record 3, not record 2, with an effect clock running
// from 0 to 10.
void TYanLeiWangSpider::CalcActorFrame() {
    if (CurAction != 23) return TGasKuDeGi::CalcActorFrame();
    if (!BeginFrames()) return;
    AttackCase((*RaceTable)[3]);
    EffectClock(0, 10, (*RaceTable)[3].FrameTime);
}

// ---------------------------------------------------------------- thunder zuma

void TRedThunderZuma::CalcActorFrame() {
    bool still = (StateWord & 1) != 0;
    // Bit 0 of StateWord marks the monster as holding still. Action 10 is handled here only while
    // that bit is set; otherwise the base class turns it normally.
    if (CurAction != 23 && CurAction != 20 && !(CurAction == 10 && still)) return TGasKuDeGi::CalcActorFrame();
    if (!BeginFrames()) return;
    const TRaceActionTable& t = *RaceTable;
    int64_t now = engine::nowMs();
    if (CurAction == 23) {
        AttackCase(t[3]);
        EffectDir = Dir;
        EffectClock(0, 6, 150);
        // Allows one ball for this attack; Run clears the flag when it is thrown.
        BallPending = true;
    } else if (CurAction == 20) {
        AttackCase(t[9]);
    } else {
        // Start and end are the same frame, so the body is frozen on the first image of record 9
        // for its direction. GetDefaultFrame picks the same image, which keeps the pose from
        // jumping when the action ends.
        StartFrame = EndFrame = t[9].DirStart(Dir);
        FrameTime = t[9].FrameTime;
        FrameTick = now;
        IdleFrameCount = t[9].FrameCount;
    }
}

int TRedThunderZuma::GetDefaultFrame(bool warMode) {
    const TRaceActionTable* t = GetRaceByPM(Race, Appearance);
    if (!t || Dir > 7) return 0;
    if (StateWord & 1) return (*t)[9].DirStart(Dir);
    return TGasKuDeGi::GetDefaultFrame(warMode);
}

void TRedThunderZuma::LoadSurface() {
    TGasKuDeGi::LoadSurface();
    if (!GetMonImg(230)) return;
    EffectSurface = nullptr;
    if (StateWord & 1) return;
    // Counts the effect image from 0 within its direction, and each direction owns ten images. An
    // attack facing 3 at the third effect frame shows 2530 + 30 + 2 = 2562.
    int rel = EffectFrame - EffectStart;
    int frame = -1;
    switch (CurAction) {
    case 11: UseEffect = 1; frame = 2350 + 10 * Dir + rel; break;
    case 14: UseEffect = 1; frame = 2430 + 10 * EffectDir + rel; break;
    case 23: frame = 2530 + 10 * Dir + rel; break;
    default:
        EffectClock(0, 4, 150);
        if (CurAction == 20) frame = 2270 + 10 * Dir + IdleFrame;
        break;
    }
    TKXBaseImages* lib = GetMonImagesByIndex(23);
    if (frame >= 0 && !Dead && lib) EffectSurface = lib->GetCachedImage(frame, &EffectX, &EffectY);
}

void TRedThunderZuma::Run() {
    // Tested before GasRun steps the body, so the ball leaves on a pass that begins with the third
    // frame showing. BallPending is needed because several passes can fall within that frame.
    if (CurAction == 23 && CurFrame - StartFrame == 2 && BallPending) {
        BallPending = false;
        Cast(this, 80, 80, 19, false, 30);
        Play(8301);
    }
    GasRun();
}
