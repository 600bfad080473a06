// The foxes and the last archers and casters: attacks and deaths start the
// effect clock with their own limits, effect images come from a monster
// library by action, race and direction, and attacks throw projectiles,
// leave map effects or cast at a given frame: each hook a row of one table.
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

enum class Hook { Projectile, MapEffect, Cast };
constexpr int kAnyFrame = -1;
constexpr int kMagicLibrary = -2; // the magic library instead of a monster library

// One row fires when race, action and frame all match, the frame being counted from the action's
// StartFrame. The meaning of type and burst depends on kind, so rows are built through P, M and C,
// which fill the unused fields with neutral values.
struct FrameHook {
    int race, action, frame;
    Hook kind;
    int type;          // projectile magic type, or the cast's effect number
    int library;       // monster library, or kMagicLibrary
    int frameMs;       // projectile or map-effect frame time (0: the projectile's own)
    int flight;        // first flight frame (-1: the projectile's own)
    bool flightByDir;  // + 10 x Dir
    int burst;         // first explosion frame (-1: the projectile's own); map effect: first frame
    bool burstByDir;   // + 10 x Dir
    int frames;        // map effect: frame count
};
// The first row below reads: race 111 in action 23 throws type 22 at frame 4, drawn from library
// 32 at 50 ms a frame, with its own flight frames and explosions from 780.
constexpr FrameHook P(int race, int action, int frame, int type, int lib, int ms, int flight, bool fDir, int burst,
                      bool bDir = false) {
    return {race, action, frame, Hook::Projectile, type, lib, ms, flight, fDir, burst, bDir, 0};
}
// The first image goes into the burst field, since a map effect has no flight.
constexpr FrameHook M(int race, int action, int frame, int lib, int first, int frames, int ms) {
    return {race, action, frame, Hook::MapEffect, 0, lib, ms, -1, false, first, false, frames};
}
// With kAnyFrame the row matches at each frame the hooks are run for, not once per action.
constexpr FrameHook C(int race, int action, int effect) {
    return {race, action, kAnyFrame, Hook::Cast, effect, 0, 0, -1, false, -1, false, 0};
}
// The whole table is scanned and each matching row runs, in table order. Race 171 in action 23
// therefore makes two casts, 201 and then 200.
constexpr FrameHook kHooks[] = {
    P(111, 23, 4, 22, 32, 50, -1, false, 780),       P(111, 22, 4, 22, 32, 50, -1, false, 790),
    P(112, 22, 2, 25, kMagicLibrary, 50, 1160, true, -1), P(112, 22, 4, 22, 32, 50, -1, false, 1320),
    P(112, 23, 4, 23, 32, 40, -1, false, 1330),      P(146, 23, 2, 27, 24, 50, 1510, true, -1),
    P(146, 23, 5, 22, 24, 50, -1, false, 1590),      P(187, 14, 5, 22, 31, 50, -1, false, 5173, true),
    P(187, 23, 5, 22, 31, 50, -1, false, 5173, true), M(189, 23, 6, 31, 6531, 4, 200),
    M(189, 22, 6, 31, 6540, 4, 200),                 M(189, 97, 4, 31, 6660, 5, 200),
    P(189, 94, 5, 22, 31, 100, -1, false, 6630),     P(189, 95, 7, 22, 31, 100, -1, false, 6640),
    P(190, 22, 7, 22, 31, 100, -1, false, 7510),     M(176, 34, 2, 24, 1040, 18, 120),
    P(159, 22, 4, 21, 28, 20, 420, false, 580),      P(178, 22, 5, 28, 31, 30, 1390, false, -1),
    P(182, 22, 5, 28, 31, 30, 2200, false, -1),      P(186, 23, 5, 30, 31, 20, 4140, false, 4220),
    P(186, 22, 3, 22, 31, 100, -1, false, 4270),     P(181, 23, 1, 22, 26, 50, -1, false, 2513),
    C(171, 22, 200),                                 C(171, 23, 201),
    C(171, 23, 200),
    P(108, 22, 1, 23, 32, 60, -1, false, 3370),      P(108, 23, 1, 23, 32, 60, -1, false, 3370),
    P(110, 22, 1, 23, 32, 60, -1, false, 3350),      P(110, 23, 1, 23, 32, 60, -1, false, 3350),
    P(180, 22, 1, 23, 32, 60, -1, false, 3350),      P(180, 23, 1, 23, 32, 60, -1, false, 3350),
    P(142, 23, 7, 26, 33, 100, 1590, true, -1),      P(143, 23, 7, 26, 33, 100, 1670, true, -1),
    P(141, 23, 4, 22, 32, 60, -1, false, 780),       P(144, 23, 4, 22, 32, 60, -1, false, 780),
    P(116, 23, 3, 22, 32, 50, -1, false, 2670),      P(174, 23, 3, 22, 32, 50, -1, false, 2670),
};

} // namespace

// Must be called once per new body frame. EffectRunStep does so when the frame step reports
// Advanced; a call on each tick would repeat the shot for as long as the frame is shown.
void RunRaceFrameHooks(TActor& a) {
    GameScene* scene = Scene();
    if (!scene) return;
    int rel = a.CurFrame - a.StartFrame;
    for (const FrameHook& h : kHooks) {
        if (h.race != a.Race || h.action != a.CurAction || (h.frame != kAnyFrame && h.frame != rel)) continue;
        // The library number indexes the array without a range check, so a new row has to stay
        // below kMonLibCount.
        TKXBaseImages* lib = h.library == kMagicLibrary ? g_WMagicImages
                             : h.library >= 0           ? g_WMonImagesArr[h.library]
                                                        : nullptr;
        if (h.kind == Hook::Projectile) {
            TMagicEff* shot = scene->NewFlyObject(&a, a.CellX, a.CellY, a.TargetX, a.TargetY, a.TargetId, h.type);
            // A projectile that could not be made skips just this row; later rows still get their
            // turn.
            if (!shot) continue;
            shot->Images = lib;
            if (h.frameMs) shot->FrameMs = h.frameMs;
            // The flight frame applies to TFlyingAxe projectiles alone; another kind ignores it.
            // Race 112 facing 3 in action 22 starts its flight images at 1160 + 30 = 1190.
            if (h.flight >= 0)
                if (auto* axe = dynamic_cast<TFlyingAxe*>(shot))
                    axe->ProjectileBase = h.flight + (h.flightByDir ? 10 * a.Dir : 0);
            // A burst of -1 leaves the projectile's own explosion. Race 187 facing 2 gets 5173 +
            // 20 = 5193.
            if (h.burst >= 0) shot->BurstBase = h.burst + (h.burstByDir ? 10 * a.Dir : 0);
        } else if (h.kind == Hook::MapEffect) {
            auto* e = new TNormalDrawEffect(a.CellX, a.CellY, lib, h.burst, h.frames, h.frameMs, true);
            e->CasterId = a.ObjectId;
            scene->MagicEffList.emplace_back(e);
        } else {
            // The cast starts and lands on the actor's own cell with target id 0. NewMagic needs
            // the flying variable as an output, but its value is not used here.
            bool flying = false;
            scene->NewMagic(&a, 111, h.type, a.CellX, a.CellY, a.CellX, a.CellY, 0, 2, true, 0, flying);
        }
    }
}

// The tick shared by the foxes and several casters. needs is an appearance whose library must be
// there, or the whole tick is skipped; a negative value asks for none. effectClock decides whether
// the effect advances here. stopWithout names a monster library without which a frame step ends
// early.
void TGasKuDeGi::EffectRunStep(int needs, bool effectClock, int stopWithout) {
    if (needs >= 0 && !GetMonImg(needs)) return;
    // These actions get no frame step here. During 9 and 11 WalkEffectClock can still move the
    // effect.
    if (CurAction == 9 || CurAction == 11 || CurAction == 13) return;
    // Two or more waiting messages set Hurry, which is handed to the effect clock.
    Hurry = MsgQueue.size() >= 2 ? 1 : 0;
    // Sound and frame action run on the frame shown so far, before the step below can change
    // CurFrame.
    RunActSound(CurFrame - StartFrame);
    RunFrameAction(CurFrame - StartFrame);
    // Kept so that ReloadIfChanged can tell whether the body frame moved.
    int before = CurFrame;
    int64_t now = engine::nowMs();
    if (effectClock) UseEffect = EffectClockStep(UseEffect, Hurry, now);
    StepResult step = StepResult::None;
    if (CurAction == 0) {
        IdlePosture(now, 200, 500);
    } else {
        step = ActionFrameStep(now);
        // The end of the action switches the effect off, even when its own clock has not reached
        // EffectEnd.
        if (step == StepResult::Ended) UseEffect = 0;
        bool missing = stopWithout >= 0 && stopWithout < kMonLibCount && !g_WMonImagesArr[stopWithout];
        // Leaves before the hooks and the image reload. A tick without a frame step goes on as
        // usual.
        if (step != StepResult::None && missing) return;
        // Holding the idle counter at 0 during an action lets the idle posture start from its
        // first frame afterwards.
        IdleFrame = 0;
        IdleTick = now;
    }
    // Hooks come after the step, so they see the new CurFrame, and before the reload.
    if (step == StepResult::Advanced) RunRaceFrameHooks(*this);
    ReloadIfChanged(before, now);
}

// Advances the effect during actions 9 and 11, which EffectRunStep leaves at once. Images are
// reloaded only when the effect frame has changed, so a tick between two frames costs no lookup.
void TGasKuDeGi::WalkEffectClock() {
    if (CurAction != 9 && CurAction != 11) return;
    int before = EffectFrame;
    int64_t now = engine::nowMs();
    UseEffect = EffectClockStep(UseEffect, Hurry, now);
    if (EffectFrame == before) return;
    ImageLoadTime = now;
    LoadSurface();
}

// A library number out of range, an absent library or a negative index gives a null surface, which
// DrawEff skips. EffectX and EffectY then keep their old values.
void TGasKuDeGi::EffectImage(int library, int index) {
    TKXBaseImages* lib = library >= 0 && library < kMonLibCount ? g_WMonImagesArr[library] : nullptr;
    EffectSurface = lib && index >= 0 ? lib->GetCachedImage(index, &EffectX, &EffectY) : nullptr;
}

// ---------------------------------------------------------------- frame choices

namespace {

// An attack: the record by direction, the set-up (now, war stance, centred).
void Attack(TGasKuDeGi& a, const TActionFrames& r) {
    // SetDirRecord comes first because callers read StartFrame, EndFrame and FrameTime right after
    // this call to time the effect.
    a.SetDirRecord(r);
    a.FrameTick = a.WarModeTime = engine::nowMs();
    a.Shift(a.Dir, 0, 0, 1);
}
// A death on record 8 without direction.
void DieWithoutDir(TGasKuDeGi& a, const TActionFrames& r) {
    a.StartFrame = r.StartFrame;
    // EndFrame is inclusive: a record starting at 80 with 10 frames ends at 89.
    a.EndFrame = r.StartFrame + r.FrameCount - 1;
    a.FrameTime = r.FrameTime;
    a.FrameTick = engine::nowMs();
}
// Restarts the effect clock with limits independent of the body's frames. With on false the limits
// are still set, so EffectFrame - EffectStart begins at 0, but the flag keeps DrawEff from
// drawing.
void Effect(TGasKuDeGi& a, int start, int end, int64_t ms, bool on = true) {
    a.UseEffect = on ? 1 : 0;
    a.EffectStart = a.EffectFrame = start;
    a.EffectEnd = end;
    a.EffectFrameTime = ms;
    a.EffectTick = engine::nowMs();
}
// The effect over a record's own images.
void EffectOver(TGasKuDeGi& a, const TActionFrames& r) { Effect(a, r.StartFrame, r.StartFrame + r.FrameCount - 1, r.FrameTime); }

} // namespace

void TBlackFox::CalcActorFrame() {
    // RaceTable may be read only after BeginFrames has succeeded.
    if (!BeginFrames()) return;
    const TRaceActionTable& t = *RaceTable;
    switch (CurAction) {
    // Race 109 makes this attack without an effect, while the other races of this class show one.
    case 14: Attack(*this, t[2]); EffectDir = Dir; Effect(*this, 0, 6, 90, Race != 109); break;
    // The body plays record 3, but the effect is timed by record 2.
    case 23: Attack(*this, t[3]); Effect(*this, 0, 10, t[2].FrameTime, Race == 109); break;
    case 34: DieWithoutDir(*this, t[8]); Effect(*this, 0, 10, 100, Race == 109 || Race == 184); break;
    default: TGasKuDeGi::CalcActorFrame(); break;
    }
}

void TBlackFox::LoadSurface() {
    // The base call has to come first: it clears EffectSurface and would wipe out an image chosen
    // before it.
    TGasKuDeGi::LoadSurface();
    if (!GetMonImg(310) || !GetMonImg(320)) return;
    int rel = EffectFrame - EffectStart;
    // Race 109 has one death effect for all directions; race 184 has ten images per direction.
    // Facing 3 at effect frame 4, race 184 shows 3090 + 30 + 4 = 3124.
    if (CurAction == 34 && Race == 109) EffectImage(32, 340 + rel);
    else if (CurAction == 34 && Race == 184) EffectImage(31, 3090 + 10 * Dir + rel);
    else if (CurAction == 23 && Race == 109) EffectImage(32, 350 + 10 * Dir + rel);
    else if (CurAction == 14) {
        // A race that is not listed gets -1 and keeps what the base call chose.
        int base = Race == 179 ? 1760 : Race == 183 ? 2570 : Race == 184 ? 3010 : Race == 185 ? 3530 : -1;
        if (base >= 0) EffectImage(31, base + 10 * Dir + rel);
    }
}

void TBlackFox3::CalcActorFrame() {
    // Action 23 alone differs from the base: body from record 3, effect timed by record 2.
    if (CurAction != 23) return TGasKuDeGi::CalcActorFrame();
    if (!BeginFrames()) return;
    Attack(*this, (*RaceTable)[3]);
    Effect(*this, 0, 10, (*RaceTable)[2].FrameTime);
}
void TBlackFox3::LoadSurface() { TGasKuDeGi::LoadSurface(); }

void TBlackFox4::CalcActorFrame() {
    // This monster has a single direction. Dir is reset before the base call too, so that records
    // chosen by direction use their first row.
    Dir = 0;
    if (CurAction != 34) return TGasKuDeGi::CalcActorFrame();
    if (!BeginFrames()) return;
    DieWithoutDir(*this, (*RaceTable)[8]);
    Effect(*this, 0, 20, 100);
}
// Without monster library 24 a frame step goes no further than the frames.
void TBlackFox4::Run() { EffectRunStep(-1, true, 24); }
void TBlackFox4::LoadSurface() { TGasKuDeGi::LoadSurface(); }

namespace {
// The red and white foxes: a hit with the effect forced on, a death on record
// 8 with ten effect frames, and their attacks over a record's own images
// (record -1: not an attack of theirs).
void RedWhiteFoxFrames(TGasKuDeGi& a, int attackRecord) {
    // The hit takes the base frames. The base version is named explicitly, because a plain call
    // could lead back to the fox's own override, which calls this function again.
    if (a.CurAction == 14) {
        a.TGasKuDeGi::CalcActorFrame();
        a.UseEffect = 1;
        return;
    }
    // Death passes this test with record -1, since it uses record 8; past the death branch
    // attackRecord is therefore 0 or more.
    if (a.CurAction != 34 && attackRecord < 0) return a.TGasKuDeGi::CalcActorFrame();
    if (!a.BeginFrames()) return;
    const TRaceActionTable& t = *a.RaceTable;
    if (a.CurAction == 34) {
        DieWithoutDir(a, t[8]);
        Effect(a, 0, 10, 100);
    } else {
        Attack(a, t[attackRecord]);
        EffectOver(a, t[attackRecord]);
    }
}
// The death effect of both foxes.
void FoxDeathImage(TGasKuDeGi& a) {
    // No direction is added, so one row of images from 340 serves all facings.
    if (a.CurAction == 34 && GetMonImg(320)) a.EffectImage(32, 340 + a.EffectFrame - a.EffectStart);
}
} // namespace

void TRedFox::CalcActorFrame() {
    // All three attacks play record 2.
    bool attack = CurAction == 22 || CurAction == 23 || CurAction == 95;
    RedWhiteFoxFrames(*this, attack ? 2 : -1);
}
// Without the images of appearance 320 the whole tick is skipped, body frames included.
void TRedFox::Run() { EffectRunStep(320); }
void TRedFox::LoadSurface() {
    TGasKuDeGi::LoadSurface();
    FoxDeathImage(*this);
}

// Action 22 plays record 3 and action 23 record 4; -1 sends the rest to the base frames, apart
// from hit and death.
void TWhiteFox::CalcActorFrame() { RedWhiteFoxFrames(*this, CurAction == 22 ? 3 : CurAction == 23 ? 4 : -1); }
void TWhiteFox::Run() { EffectRunStep(320); }
void TWhiteFox::LoadSurface() {
    TGasKuDeGi::LoadSurface();
    FoxDeathImage(*this);
}

void TRedFox2::CalcActorFrame() {
    if (CurAction != 22 && CurAction != 23) {
        TGasKuDeGi::CalcActorFrame();
        // The base starts an effect for action 14, but LoadSurface has no image for it, so it is
        // switched off again.
        if (CurAction == 14) UseEffect = 0;
        return;
    }
    if (!BeginFrames()) return;
    // The records run against the action numbers: 22 takes record 4 and 23 takes record 3.
    const TActionFrames& r = (*RaceTable)[CurAction == 22 ? 4 : 3];
    Attack(*this, r);
    EffectOver(*this, r);
}
void TRedFox2::Run() { EffectRunStep(-1); }
void TRedFox2::LoadSurface() {
    TGasKuDeGi::LoadSurface();
    if (!GetMonImg(340)) return;
    // Drops whatever the base chose, so that actions other than 22 and 23 show no effect.
    EffectSurface = nullptr;
    // EffectOver starts the clock at the record's StartFrame, so the start is subtracted to count
    // from 0. Facing 2 at the fourth frame, action 23 shows 580 + 20 + 3 = 603.
    int rel = EffectFrame - EffectStart;
    if (CurAction == 23) EffectImage(34, 580 + 10 * Dir + rel);
    else if (CurAction == 22) EffectImage(34, 503 + 10 * Dir + rel);
}

void TWhiteFox2::CalcActorFrame() {
    // Action 23 alone has its own frames, with the effect running over the same record as the
    // body.
    if (CurAction != 23) return TGasKuDeGi::CalcActorFrame();
    if (!BeginFrames()) return;
    Attack(*this, (*RaceTable)[3]);
    EffectOver(*this, (*RaceTable)[3]);
}
void TWhiteFox2::Run() { EffectRunStep(240); }
void TWhiteFox2::LoadSurface() { TGasKuDeGi::LoadSurface(); }

namespace {
// The foxes whose listed attacks are "record, effect end, effect time"; any
// other action takes the base frames with the effect off.
struct FoxAttack {
    int race, action, record, effectEnd, effectMs; // effectMs 0: the record's own time
};
// The search stops at the first match, so a race and action pair should appear once. A second row
// for the same pair would never be reached.
constexpr FoxAttack kFoxAttacks[] = {
    {187, 14, 2, 6, 90},  {187, 23, 2, 6, 90},  {188, 23, 3, 6, 100}, {189, 94, 4, 8, 90}, {189, 95, 4, 8, 90},
    {189, 96, 4, 8, 90},  {189, 22, 3, 6, 90},  {189, 23, 3, 6, 90},  {189, 97, 5, 6, 90}, {190, 14, 2, 10, 90},
    {190, 22, 4, 10, 0},  {190, 23, 3, 6, 0},   {186, 14, 2, 6, 0},   {186, 23, 2, 6, 0},  {186, 22, 3, 10, 0},
};

// The listed attack of a fox, or the base frames with the effect off.
void FoxFrames(TGasKuDeGi& a) {
    for (const FoxAttack& f : kFoxAttacks) {
        if (f.race != a.Race || f.action != a.CurAction) continue;
        if (!a.BeginFrames()) return;
        const TActionFrames& r = (*a.RaceTable)[f.record];
        Attack(a, r);
        // Race 186 keeps its earlier EffectDir; the others fix the direction at the start of the
        // attack.
        if (a.Race != 186) a.EffectDir = a.Dir;
        // An effectMs of 0 takes the record's time: race 190 in action 22 runs its effect at the
        // speed of record 4.
        Effect(a, 0, f.effectEnd, f.effectMs ? f.effectMs : r.FrameTime);
        return;
    }
    a.TGasKuDeGi::CalcActorFrame();
    // Needed after the base call, which starts an effect for actions 14 and 23 even where the
    // table has no row, such as race 189 in action 14.
    a.UseEffect = 0;
}
} // namespace

void TRedFox3::CalcActorFrame() { FoxFrames(*this); }
void TRedFox3::Run() { EffectRunStep(310); }
void TRedFox3::LoadSurface() {
    TGasKuDeGi::LoadSurface();
    if (!GetMonImg(310)) return;
    EffectSurface = nullptr;
    // Both attacks share one set of images, ten per direction.
    if (CurAction == 14 || CurAction == 23) EffectImage(31, 5090 + 10 * Dir + EffectFrame - EffectStart);
}

void TRedFox4::CalcActorFrame() { FoxFrames(*this); }
void TRedFox4::LoadSurface() {
    TGasKuDeGi::LoadSurface();
    if (!GetMonImg(310)) return;
    EffectSurface = nullptr;
    // The race test leaves any other race using this class without an effect image.
    if (CurAction == 23 && Race == 188) EffectImage(31, 5690 + 10 * Dir + EffectFrame - EffectStart);
}

void TRedFox5::CalcActorFrame() { FoxFrames(*this); }
void TRedFox5::Run() { EffectRunStep(310); }
void TRedFox5::LoadSurface() {
    TGasKuDeGi::LoadSurface();
    if (!GetMonImg(310)) return;
    EffectSurface = nullptr;
    // Actions 94 to 96 share one image set. Race 189's other listed attacks start the clock too,
    // but get no image here.
    if (CurAction >= 94 && CurAction <= 96) EffectImage(31, 6550 + 10 * Dir + EffectFrame - EffectStart);
}

void TRedFox6::CalcActorFrame() { FoxFrames(*this); }
void TRedFox6::Run() { EffectRunStep(310); }
void TRedFox6::LoadSurface() {
    TGasKuDeGi::LoadSurface();
    if (!GetMonImg(310)) return;
    EffectSurface = nullptr;
    // Each attack has its own image base; -1 leaves the surface cleared above.
    int base = CurAction == 23 ? 7530 : CurAction == 22 ? 7430 : CurAction == 14 ? 7340 : -1;
    if (base >= 0) EffectImage(31, base + 10 * Dir + EffectFrame - EffectStart);
}

// ---------------------------------------------------------------- the last archers and casters

void TArcherMon2::Run() {
    // The body step comes from SkeletonRun, and its result decides whether the hooks run on this
    // tick.
    if (SkeletonRun()) RunRaceFrameHooks(*this);
}

void TArcherMon12::Run() {
    if (!GetMonImg(310)) return;
    if (SkeletonRun()) RunRaceFrameHooks(*this);
}

void TArcherMon3::CalcActorFrame() { FoxFrames(*this); }
// With false, EffectRunStep does not call the effect clock.
void TArcherMon3::Run() { EffectRunStep(310, false); }
void TArcherMon3::LoadSurface() {
    TGasKuDeGi::LoadSurface();
    if (!GetMonImg(310)) return;
    EffectSurface = nullptr;
    int rel = EffectFrame - EffectStart;
    // No direction is added: each of the two attacks has one row of effect images.
    if (CurAction == 22) EffectImage(31, 4260 + rel);
    else if (CurAction == 23) EffectImage(31, 4130 + rel);
}

void TArcherMon10::CalcActorFrame() {
    if (!BeginFrames()) return;
    const TRaceActionTable& t = *RaceTable;
    int64_t now = engine::nowMs();
    switch (CurAction) {
    case 9:
    case 11:
        SetDirRecord(t[1]);
        FrameTick = now;
        EffectOver(*this, t[1]);
        MoveStep = 1;
        StepCount = 0;
        // Action 11 shifts one step along Dir in 3 * (n - 1) + 1 parts for n frames, so 16 for 6
        // frames. Action 9 shifts towards GetBack(Dir) in as many parts as there are frames.
        if (CurAction == 11) Shift(Dir, 1, 0, 3 * (EndFrame - StartFrame) + 1);
        else Shift(GetBack(Dir), MoveStep, 0, EndFrame - StartFrame + 1);
        break;
    case 10:
        SetDirRecord(t[0]);
        FrameTick = now;
        IdleFrameCount = t[0].FrameCount;
        UseEffect = 1;
        EffectStart = EffectFrame = t[0].StartFrame;
        EffectEnd = EndFrame;
        Shift(Dir, 0, 0, 1);
        break;
    case 14:
    case 22:
    case 23:
        Attack(*this, t[CurAction == 14 ? 2 : CurAction == 22 ? 3 : 4]);
        EffectDir = Dir;
        // The effect copies the limits and time that Attack has just set, so it runs in step with
        // the body.
        Effect(*this, StartFrame, EndFrame, FrameTime);
        break;
    case 31:
    case 34:
        SetDirRecord(t[CurAction == 31 ? 7 : 8]);
        FrameTick = now;
        EffectOver(*this, t[CurAction == 31 ? 7 : 8]);
        break;
    default:
        TGasKuDeGi::CalcActorFrame();
        break;
    }
}

void TArcherMon10::Run() { EffectRunStep(250); }

void TArcherMon10::LoadSurface() {
    // This test stands before the base call, so without appearance 260 the body is not loaded
    // either.
    if (!GetMonImg(260)) return;
    TGasKuDeGi::LoadSurface();
    const TRaceActionTable* t = GetRaceByPM(Race, Appearance);
    if (!t) return;
    // Race 173 takes its overlay from library 26 at a fixed base; other races use their own
    // library, 500 images after their body offset.
    TKXBaseImages* lib = Race == 173 ? g_WMonImagesArr[26] : GetMonImg(Appearance);
    int base = Race == 173 ? 3040 : GetOffset(Appearance) + 500;
    // Directions lie 10 images apart, except for action 31, where they lie 2 apart.
    int record = -1, perDir = 10;
    switch (CurAction) {
    case 10: record = 0; break;
    case 11: record = 1; break;
    case 14: record = 2; break;
    case 22: record = 3; break;
    case 23: record = 4; break;
    case 31: record = 7; perDir = 2; break;
    case 32:
    // Death shows no overlay, so the one from the last action has to be dropped. Actions without a
    // case keep the overlay they have.
    case 34: OverlaySurface = nullptr; return;
    default: return;
    }
    // The overlay follows the body frame, not the effect clock. Its position goes into EffectX and
    // EffectY, the same fields the effect surface uses.
    if (lib && CurFrame >= StartFrame)
        OverlaySurface = lib->GetCachedImage(base + (*t)[record].StartFrame + (CurFrame - StartFrame) + Dir * perDir,
                                             &EffectX, &EffectY);
}

void TArcherMon10::DrawEff(engine::Node* node, int x, int y) {
    TGasKuDeGi::DrawEff(node, x, y);
    // Drawn after the base effects, so it lies on top of them. An image that is still loading is
    // left out for this draw.
    if (OverlaySurface && OverlaySurface->isLoaded() && OverlaySurface->Image)
        TActorDrawBlend(node, x + EffectX + ShiftX - 48, y + EffectY + ShiftY - 144, OverlaySurface, 2);
}

void TArcherMon11::CalcActorFrame() {
    Dir = 0;
    if (!BeginFrames()) return;
    const TRaceActionTable& t = *RaceTable;
    int64_t now = engine::nowMs();
    // Sets literal frame limits without a direction row; the callers take just the timing from the
    // race table.
    auto fixed = [&](int start, int end, int ms) {
        StartFrame = start;
        EndFrame = end;
        FrameTime = ms;
        FrameTick = now;
    };
    switch (CurAction) {
    case 10: fixed(0, 1, t[0].FrameTime); IdleFrameCount = t[0].FrameCount; Shift(0, 0, 0, 1); break;
    case 14:
    // Effect reads the FrameTime set by fixed, so it has to stay last.
    case 22: fixed(0, 1, t[2].FrameTime); WarModeTime = now; Shift(0, 0, 0, 1); Effect(*this, 0, 4, FrameTime); break;
    case 20: fixed(0, 1, t[1].FrameTime); MoveStep = 1; StepCount = 0; Shift(0, 0, 0, 1); break;
    case 21: fixed(0, 1, t[9].FrameTime); break;
    case 31: fixed(10, 1, StruckFrameTime); break;
    case 32: fixed(7, 7, t[8].FrameTime); break;
    case 34: fixed(20, 7, t[8].FrameTime); break;
    default:
        TGasKuDeGi::CalcActorFrame();
        // Undoes any direction the base call may have left.
        Dir = 0;
        break;
    }
}
void TArcherMon11::Run() { EffectRunStep(260); }

void TRedThunderZuma2::CalcActorFrame() {
    if (!BeginFrames()) return;
    const TRaceActionTable& t = *RaceTable;
    switch (CurAction) {
    case 10:
        // With bit 0 of StateWord set, turning holds a single frame, the first of record 9 for
        // this direction. GetDefaultFrame picks the same frame, so the posture does not jump when
        // the action ends.
        if (!(StateWord & 1)) return TGasKuDeGi::CalcActorFrame();
        StartFrame = EndFrame = t[9].DirStart(Dir);
        FrameTime = t[9].FrameTime;
        FrameTick = engine::nowMs();
        IdleFrameCount = t[9].FrameCount;
        break;
    case 14: Attack(*this, t[2]); EffectDir = Dir; Effect(*this, 0, 6, FrameTime); break;
    case 20: Attack(*this, t[9]); Effect(*this, 0, 9, 100); break;
    case 23: Attack(*this, t[3]); EffectDir = Dir; Effect(*this, 0, 6, 150); break;
    case 34: DieWithoutDir(*this, t[8]); Effect(*this, 0, 20, t[8].FrameTime); break;
    default:
        // Cleared before the base call, not after it, so an effect the base starts, as for action
        // 20018, stays on.
        UseEffect = 0;
        TGasKuDeGi::CalcActorFrame();
        break;
    }
}

int TRedThunderZuma2::GetDefaultFrame(bool warMode) {
    const TRaceActionTable* t = GetRaceByPM(Race, Appearance);
    if (!t || Dir > 7) return 0;
    // The state bit is tested before the base looks at Dead, so it decides the frame for a dead
    // actor too.
    if (StateWord & 1) return (*t)[9].DirStart(Dir);
    return TGasKuDeGi::GetDefaultFrame(warMode);
}

void TRedThunderZuma2::LoadSurface() {
    TGasKuDeGi::LoadSurface();
    EffectSurface = nullptr;
    if (!GetMonImg(310)) return;
    // Death, action 20 and action 14 have their own image rows; action 23 gets no image from this
    // function.
    int base = CurAction == 34 ? 510 : CurAction == 20 ? 80 : CurAction == 14 ? 430 : -1;
    if (base >= 0) EffectImage(31, base + 10 * Dir + EffectFrame - EffectStart);
}

void TBOBOActor::CalcActorFrame() {
    if (CurAction < 94 || CurAction > 97) return TGasKuDeGi::CalcActorFrame();
    if (!BeginFrames()) return;
    // Actions 94 to 97 map to records 3 to 6, so the race table must hold all four.
    Attack(*this, (*RaceTable)[3 + (CurAction - 94)]);
}
void TBOBOActor::Run() { EffectRunStep(-1, false); }
