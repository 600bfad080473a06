// The variants of the second family: which actions start the attack effect,
// which frames body and effect take, and two projectiles. The effect frames
// of every variant are rows of one table.
#include "actors/ActionTables.h"
#include "actors/MonsterActors.h"
#include "core/SceneManager.h"
#include "engine/core/Clock.h"
#include "images/ImageLibs.h"
#include "scene/GameScene.h"
#include "scene/MagicEffects.h"
#include "scene/SceneGlobals.h"

namespace {

GameScene* Scene() { return SceneManager::GetInstance()->getGameLayer(); }

// Picks what is added to a variant's base: ten images per direction by the effect's or the body's
// direction, two or four per direction, or nothing, in which case every facing shares the same
// images.
enum class Row { None, EffectDir10, Dir10, Dir2, Dir4 };
constexpr int kAnyAction = -1;

// An effect frame: base + row + (frames into the effect, or frames left of the body when backwards).
struct VariantLayer {
    // The library is an index for GetMonImagesByIndex; ten times that index is the number
    // GetMonImg takes. An action of kAnyAction matches whatever the actor is doing.
    int race, action, library, base;
    Row row;
    // When set, the step is counted from the body's last frame down to its current one, so the
    // images play from the highest back to the base.
    bool backwards;
};
// The search stops at the first match, so a row for one action has to stand before a kAnyAction
// row of the same race.
constexpr VariantLayer kVariantLayers[] = {
    {63, 11, 19, 3060, Row::Dir10, false},      {63, 14, 19, 3140, Row::EffectDir10, false},
    {63, 22, 19, 3300, Row::EffectDir10, false}, {63, 23, 19, 3220, Row::EffectDir10, false},
    {63, 31, 19, 3380, Row::Dir2, false},       {63, 34, 19, 3400, Row::Dir4, false},
    {60, 23, 18, 430, Row::EffectDir10, false}, {61, kAnyAction, 18, 860, Row::EffectDir10, false},
    {62, 34, 18, 1470, Row::None, false},       {62, 23, 18, 1380, Row::EffectDir10, false},
    {62, 14, 18, 1490, Row::EffectDir10, false}, {36, kAnyAction, 13, 730, Row::None, false},
    {105, 23, 22, 2230, Row::Dir10, false},     {131, 23, 24, 420, Row::Dir10, false},
    {132, 23, 24, 930, Row::Dir10, false},      {151, 23, 25, 420, Row::Dir10, false},
    {152, 23, 25, 930, Row::Dir10, false},      {155, 23, 26, 1182, Row::None, false},
    {156, 23, 26, 1609, Row::Dir10, true},      {156, 34, 26, 1770, Row::Dir10, true},
    {153, 22, 25, 2570, Row::Dir10, false},     {153, 23, 25, 2650, Row::Dir10, false},
};

// Loads the variant's effect frame of the running action (none when it has no row).
void LoadVariantEffect(TGasKuDeGi& a) {
    // Cleared before any check, so that each early return leaves no picture of an earlier action
    // behind.
    a.EffectSurface = nullptr;
    if (!a.UseEffect) return;
    for (const VariantLayer& l : kVariantLayers) {
        if (l.race != a.Race || (l.action != kAnyAction && l.action != a.CurAction)) continue;
        // The GetMonImg answer is only tested; the images come from the index lookup. Library 19
        // is asked for as 190.
        TKXBaseImages* lib = GetMonImg(l.library * 10) ? GetMonImagesByIndex(l.library) : nullptr;
        if (!lib) return;
        // Race 63 in action 14 with EffectDir 3 and two frames into the effect loads 3140 + 30 + 2
        // = 3172.
        int row = l.row == Row::EffectDir10 ? 10 * a.EffectDir
                  : l.row == Row::Dir10     ? 10 * a.Dir
                  : l.row == Row::Dir2      ? 2 * a.Dir
                  : l.row == Row::Dir4      ? 4 * a.Dir
                                            : 0;
        // Race 156 in action 23 with Dir 2 and four body frames left loads 1609 + 20 + 4 = 1633,
        // and ends on 1629 at the body's last frame.
        int step = l.backwards ? a.EndFrame - a.CurFrame : a.EffectFrame - a.EffectStart;
        a.EffectSurface = lib->GetCachedImage(l.base + row + step, &a.EffectX, &a.EffectY);
        return;
    }
}

// The projectile thrown at the fifth frame of attack 22.
void ThrowAtFifthFrame(TActor& a, int type, TKXBaseImages* lib, int flight, int burst) {
    // An offset of 4 is the fifth frame. This holds on every tick that frame stays up, so callers
    // ask only after a step that reports Advanced.
    if (a.CurAction != 22 || a.CurFrame - a.StartFrame != 4) return;
    GameScene* scene = Scene();
    if (!scene) return;
    TMagicEff* shot = scene->NewFlyObject(&a, a.CellX, a.CellY, a.TargetX, a.TargetY, a.TargetId, type);
    if (!shot) return;
    shot->Images = lib;
    shot->FrameMs = 40;
    // A negative flight or burst keeps the value the new shot came with. ProjectileBase belongs to
    // TFlyingAxe, hence the cast; another kind of shot skips it.
    if (flight >= 0)
        if (auto* axe = dynamic_cast<TFlyingAxe*>(shot)) axe->ProjectileBase = flight;
    if (burst >= 0) shot->BurstBase = burst;
}

} // namespace

// True means that action 23 is running, the frame table was found and the caller must set up the
// attack itself. False means there is nothing left to do: either the table is missing or the base
// setup has already run.
bool TGasKuDeGi::OwnAttack23() {
    if (CurAction == 23) return BeginFrames() != nullptr;
    // The class name is spelled out to avoid virtual dispatch, which would enter the derived
    // CalcActorFrame that called this method and recurse without end.
    TGasKuDeGi::CalcActorFrame();
    if (CurAction == 14) UseEffect = 0;
    return false;
}

// ---------------------------------------------------------------- skeleton king

void TSkeletonKingMon::CalcActorFrame() {
    if (!BeginFrames()) return;
    const TRaceActionTable& t = *RaceTable;
    int64_t now = engine::nowMs();
    // Runs the effect over the record's own frames without a direction offset: a start of 100 and
    // a count of 6 give 100 to 105. FrameTime is read at the call, after SetDirRecord.
    auto overRecord = [&](const TActionFrames& r) { EffectClock(r.StartFrame, r.StartFrame + r.FrameCount - 1, FrameTime); };
    switch (CurAction) {
    case 9:
    case 11:
        SetDirRecord(t[1]);
        FrameTick = now;
        StepCount = 0;
        MoveStep = 1;
        // With six body frames, EndFrame - StartFrame is 5, so this move passes 16 as its last
        // argument, while the one towards GetBack passes 6.
        if (CurAction == 11) Shift(Dir, 1, 0, 3 * (EndFrame - StartFrame) + 1);
        else Shift(GetBack(Dir), MoveStep, 0, EndFrame - StartFrame + 1);
        overRecord(t[1]);
        break;
    case 14: AttackCase(t[2]); EffectWithAction(); break;
    case 22: AttackCase(t[3]); EffectWithAction(); break;
    // Shares the body frames of action 14; the effect still differs, because the variant table has
    // separate rows for 14 and 23.
    case 23: AttackCase(t[2], 80); EffectWithAction(); break;
    case 31:
        SetDirRecord(t[7]);
        FrameTick = now;
        overRecord(t[7]);
        break;
    case 34:
        SetDirRecord(t[8]);
        FrameTick = now;
        overRecord(t[8]);
        break;
    default:
        TGasKuDeGi::CalcActorFrame();
        break;
    }
}

void TSkeletonKingMon::LoadSurface() {
    TGasKuDeGi::LoadSurface();
    // Runs after the base load, so the table's choice replaces any effect frame set there.
    LoadVariantEffect(*this);
}

void TSkeletonKingMon::Run() {
    // The walk and the backstep run the effect clock too.
    WalkEffectClock();
    StepResult step = GasRun();
    if (step == StepResult::Advanced) ThrowAtFifthFrame(*this, 14, GetMonImg(190), 3573, -1);
    // With UseEffect off, the next LoadVariantEffect call clears the surface and stops there.
    if (step == StepResult::Ended) UseEffect = 0;
}

// ---------------------------------------------------------------- the others

void TElectronicScolpionMon::CalcActorFrame() {
    if (CurAction != 23 && CurAction != 14) return TGasKuDeGi::CalcActorFrame();
    if (!BeginFrames()) return;
    // Both attacks get body frames here, but only 23 starts the effect along with them.
    AttackCase(CurAction == 23 ? (*RaceTable)[3] : (*RaceTable)[2]);
    if (CurAction == 23) EffectWithAction();
}
void TElectronicScolpionMon::LoadSurface() {
    TGasKuDeGi::LoadSurface();
    LoadVariantEffect(*this);
}

void TBossPigMon::LoadSurface() {
    TGasKuDeGi::LoadSurface();
    LoadVariantEffect(*this);
}

void TKingOfSculpureKingMon::CalcActorFrame() {
    if (CurAction != 23 && CurAction != 14 && CurAction != 34) return TGasKuDeGi::CalcActorFrame();
    if (!BeginFrames()) return;
    const TRaceActionTable& t = *RaceTable;
    if (CurAction == 34) {
        SetDirRecord(t[8]);
        FrameTick = engine::nowMs();
        // The clock covers the undirected record; LoadVariantEffect uses only the distance from
        // the effect's start, so the absolute numbers don't matter.
        EffectClock(t[8].StartFrame, t[8].StartFrame + t[8].FrameCount - 1, FrameTime);
        return;
    }
    AttackCase(CurAction == 23 ? t[3] : t[2]);
    EffectWithAction();
}
void TKingOfSculpureKingMon::LoadSurface() {
    TGasKuDeGi::LoadSurface();
    LoadVariantEffect(*this);
}

void TExplosionSpider::CalcActorFrame() {
    TGasKuDeGi::CalcActorFrame();
    if (CurAction == 14) {
        UseEffect = 0;
    } else if (CurAction == 34 && RaceTable) {
        // Kept and put back around EffectWithAction, so the effect retains the direction the base
        // setup left.
        int dir = EffectDir;
        EffectWithAction();
        EffectDir = dir;
    }
}
void TExplosionSpider::LoadSurface() {
    TGasKuDeGi::LoadSurface();
    LoadVariantEffect(*this);
}

void TCrystalSpider::CalcActorFrame() {
    if (!OwnAttack23()) return;
    AttackCase((*RaceTable)[3]);
    // Starting at 0 makes the effect frame itself the step into the images, independent of the
    // body's frame numbers.
    EffectClock(0, 10, 50);
}
void TCrystalSpider::LoadSurface() {
    TGasKuDeGi::LoadSurface();
    LoadVariantEffect(*this);
}

void THellMonster1::CalcActorFrame() {
    if (!OwnAttack23()) return;
    AttackCase((*RaceTable)[3]);
    // The effect takes its pace from record 2 although the body plays record 3.
    EffectClock(0, 10, (*RaceTable)[2].FrameTime);
}
void THellMonster1::LoadSurface() {
    TGasKuDeGi::LoadSurface();
    LoadVariantEffect(*this);
}

void TIceHellMonster1::CalcActorFrame() {
    if (CurAction == 23) {
        if (!BeginFrames()) return;
        AttackCase((*RaceTable)[3]);
        EffectClock(0, 10, (*RaceTable)[3].FrameTime);
        Play(10566);
    } else if (CurAction == 34 && Race == 156) {
        if (!BeginFrames()) return;
        const TActionFrames& r = (*RaceTable)[8];
        SetDirRecord(r);
        FrameTick = engine::nowMs();
        EffectClock(StartFrame, EndFrame, r.FrameTime);
    } else {
        TGasKuDeGi::CalcActorFrame();
        // Set after the base call, so an effect started there does not reach LoadSurface.
        UseEffect = 0;
    }
}
void TIceHellMonster1::LoadSurface() {
    TGasKuDeGi::LoadSurface();
    EffectSurface = nullptr;
    // Both libraries must answer before any effect shows, even where the matching row needs just
    // one of them.
    if (Dead || !GetMonImg(250) || !GetMonImg(260)) return;
    LoadVariantEffect(*this);
}

void TIceHellMonster2::CalcActorFrame() {
    if (CurAction != 22 && CurAction != 23) {
        TGasKuDeGi::CalcActorFrame();
        UseEffect = 0;
        return;
    }
    if (!BeginFrames()) return;
    // Action 22 plays record 3 and 23 plays record 4; the effect runs at the pace of the same
    // record.
    const TActionFrames& r = (*RaceTable)[CurAction == 22 ? 3 : 4];
    AttackCase(r);
    EffectClock(0, 10, r.FrameTime);
}
void TIceHellMonster2::LoadSurface() {
    TGasKuDeGi::LoadSurface();
    LoadVariantEffect(*this);
}
void TIceHellMonster2::Run() {
    WalkEffectClock();
    StepResult step = GasRun();
    // Here the flight images stay as created and only the burst base is replaced, the reverse of
    // the skeleton king's shot.
    if (step == StepResult::Advanced) ThrowAtFifthFrame(*this, 23, g_WMagicImages, -1, 3850);
    if (step == StepResult::Ended) UseEffect = 0;
}
