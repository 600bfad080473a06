// The archer line below the skeleton archer: guards, the angel, the stone
// monster and two dragons, with die and hit effects on the effect clock,
// sounds at fixed frames, and the dragons' fire.
#include "actors/ActionTables.h"
#include "actors/MonsterActors.h"
#include "core/SceneManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "images/ImageLibs.h"
#include "scene/GameScene.h"

namespace {

GameScene* Scene() { return SceneManager::GetInstance()->getGameLayer(); }

bool Ready(const TDXTextureSurface* s) { return s && s->isLoaded() && s->Image; }

// With no library or a negative index it returns null and leaves x and y unwritten.
TDXTextureSurface* Frame(TKXBaseImages* lib, int index, int32_t* x, int32_t* y) {
    return lib && index >= 0 ? lib->GetCachedImage(index, x, y) : nullptr;
}

// A guard's hit effect: first frame and library by race and action (0: any action).
struct GuardHit {
    int race, action, base, library;
};
constexpr GuardHit kGuardHits[] = {
    {70, 14, 2230, 20}, {71, 22, 2960, 20}, {71, 23, 2960, 20}, {71, 14, 2780, 20},
    {72, 14, 3490, 20}, {78, 14, 3440, 21},
};

// The sound of a guard's attack 23 at its fifth frame.
int GuardAttackSound(int race) {
    switch (race) {
    case 81: case 70: return 10112;
    case 71: return 10012;
    case 72: return 2276;
    case 78: return 2396;
    default: return -1;
    }
}

void MagicAt(TActor* caster, int magic, int x, int y, int tx, int ty, int targetId, int type, bool flag) {
    if (GameScene* scene = Scene()) {
        bool flying = false;
        scene->NewMagic(caster, magic, magic, x, y, tx, ty, targetId, type, flag, 30, flying);
    }
}

} // namespace

// ---------------------------------------------------------------- skeleton archer

void TSkeletonArcherMon::CalcActorFrame() {
    TSkeletonOma::CalcActorFrame();
    // Set after the base has chosen the frames; Run clears it once the last frame of the action
    // has run out.
    if (CurAction == 34) UseDieEffect = true;
}

void TSkeletonArcherMon::LoadSurface() {
    TSkeletonOma::LoadSurface();
    // The picture follows the effect clock, not the body: three effect frames after EffectStart it
    // is 1603.
    if (UseDieEffect && GetMonImg(190))
        DieEffectSurface = Frame(GetMonImagesByIndex(19), 1600 + EffectFrame - EffectStart, &DieEffectX, &DieEffectY);
}

void TSkeletonArcherMon::Run() {
    int64_t now = engine::nowMs();
    // With two or more messages waiting a frame lasts two thirds of its time, 100 ms instead of
    // 150, so the actor catches up.
    int t = MsgQueue.size() >= 2 ? RoundHalfAway(FrameTime * 2.0 / 3.0) : FrameTime;
    // Ends the action before the base Run, so that the die effect goes off in the same call and
    // the base already sees action 0.
    if (CurAction != 0 && now - FrameTick > t && CurFrame >= EndFrame) {
        CurAction = 0;
        UseDieEffect = false;
    }
    TArcherMon::Run();
}

void TSkeletonArcherMon::DrawLayer(engine::Node* node, TDXTextureSurface* s, int x, int y, int dy) {
    if (Ready(s)) TActorDrawBlend(node, x, y + dy, s, 2);
}

void TSkeletonArcherMon::DrawEff(engine::Node* node, int x, int y) {
    TActor::DrawEff(node, x, y);
    if (UseDieEffect) DrawLayer(node, DieEffectSurface, x + DieEffectX + ShiftX - 48, y + DieEffectY + ShiftY, -122);
}

// ---------------------------------------------------------------- guards and the angel

void TBanyaGuardMon::StartEffectWithAction() {
    // Copies the body's range and frame time, so the effect keeps step with the body; the body
    // frames must therefore be chosen before the call.
    UseEffect = 1;
    EffectStart = EffectFrame = StartFrame;
    EffectEnd = EndFrame;
    EffectTick = engine::nowMs();
    EffectFrameTime = FrameTime;
}

void TBanyaGuardMon::CalcActorFrame() {
    // Just the two attacks are set up here. Other actions take the skeleton's frames, and action
    // 34 adds the die effect for races other than 72.
    if (CurAction != 23 && CurAction != 14) {
        TSkeletonOma::CalcActorFrame();
        if (CurAction == 34 && Race != 72) UseDieEffect = true;
        return;
    }
    if (!BeginFrames()) return;
    const TRaceActionTable& t = *RaceTable;
    int64_t now = engine::nowMs();
    const TActionFrames& rec = CurAction == 23 ? t[3] : t[2];
    SetDirRecord(rec);
    FrameTick = WarModeTime = now;
    Shift(Dir, 0, 0, 1);
    // In kGuardHits only race 71 has pictures for action 23, so the other guards start no effect
    // for it.
    if (CurAction == 14 || Race == 71) StartEffectWithAction();
}

void TBanyaGuardMon::LoadSurface() {
    TSkeletonOma::LoadSurface();
    // Cleared on each load, so that no old die picture is left when the library is absent or the
    // effect is off.
    DieEffectSurface = nullptr;
    if (!GetMonImg(20)) return;
    // The die effect counts by the body frame, with a different step per race. At body 3 and Dir 2
    // race 70 takes 2323, race 71 takes 2893, and race 78, with 4 pictures a direction, takes
    // 3131.
    int body = CurFrame - StartFrame;
    if (UseDieEffect) {
        if (Race == 70) DieEffectSurface = Frame(g_WMonImagesArr[20], 2320 + body, &DieEffectX, &DieEffectY);
        else if (Race == 71)
            DieEffectSurface = Frame(g_WMonImagesArr[20], 2870 + 10 * Dir + body, &DieEffectX, &DieEffectY);
        else if (Race == 78)
            DieEffectSurface = Frame(g_WMonImagesArr[21], 3120 + 4 * Dir + body, &DieEffectX, &DieEffectY);
    } else if (UseEffect) {
        // Race and action must both match. Race 71 in action 23 with Dir 2, two frames into the
        // effect, gives 2960 + 20 + 2 = 2982. With no match the surface stays as it was.
        for (const GuardHit& h : kGuardHits)
            if (h.race == Race && h.action == CurAction)
                HitEffectSurface =
                    Frame(g_WMonImagesArr[h.library], h.base + 10 * Dir + EffectFrame - EffectStart, &EffectX, &EffectY);
    }
}

void TBanyaGuardMon::Run() {
    auto clock = [](TSkeletonOma& a, int64_t now) { a.UseEffect = a.EffectClockStep(a.UseEffect, a.Hurry, now); };
    StepResult step = SkeletonStep(clock);
    // Tied to Advanced, so the sound comes once when the body reaches the frame, not on each Run
    // while it stands there.
    if (step == StepResult::Advanced && CurAction == 23 && CurFrame - StartFrame == 4) Play(GuardAttackSound(Race));
    if (step == StepResult::Ended) {
        UseEffect = 0;
        UseDieEffect = false;
    }
}

void TBanyaGuardMon::DrawEff(engine::Node* node, int x, int y) {
    TActor::DrawEff(node, x, y);
    if (UseDieEffect) DrawLayer(node, DieEffectSurface, x + DieEffectX + ShiftX - 48, y + DieEffectY + ShiftY, -122);
    if (UseEffect) DrawLayer(node, HitEffectSurface, x + EffectX + ShiftX - 48, y + EffectY + ShiftY, -122);
}

// Each frame has two pictures, at the same place in two series. In reverse the range is mirrored:
// with frames 80 to 87 and CurFrame 81, frame becomes 86, giving pictures 1366 and 1006.
void TAngel::LoadSurface() {
    TKXBaseImages* lib = GetMonImg(Appearance);
    if (!lib || CurFrame < 0) return;
    int frame = Reverse ? EndFrame + StartFrame - CurFrame : CurFrame;
    BodySurface = Frame(lib, 1280 + frame, &BodyX, &BodyY);
    BodySurface2 = Frame(lib, 920 + frame, &Body2X, &Body2Y);
}

void TAngel::DrawChr(engine::Node* node, int x, int y, bool shade, bool) {
    if (Dir > 7) return;
    RefreshOldImages();
    if (Ready(BodySurface2)) TActorDrawBlend(node, x + Body2X + ShiftX, y + Body2Y + ShiftY, BodySurface2, 2);
    if (Ready(BodySurface))
        DrawEffSurface(node, BodySurface, x + BodyX + ShiftX, y + BodyY + ShiftY, shade, GetDrawEffectValue());
}

// ---------------------------------------------------------------- stone monster

void TStoneMonster::CalcActorFrame() {
    // The stone has one facing, so any direction it was given is dropped before the frames are
    // chosen.
    Dir = 0;
    if (!BeginFrames()) return;
    const TRaceActionTable& t = *RaceTable;
    int64_t now = engine::nowMs();
    // Starts the effect at the body's first frame but with its own end and pace, so it can outlast
    // the body; StartFrame must be set before the call.
    auto effect = [&](int end, int64_t ms) {
        EffectStart = EffectFrame = StartFrame;
        EffectEnd = end;
        EffectTick = now;
        EffectFrameTime = ms;
    };
    switch (CurAction) {
    case 10:
        TurnFrames(t[0], false);
        // A running effect is left alone, so a repeated action 10 or 14 doesn't restart it.
        if (!UseEffect) {
            UseEffect = 1;
            effect(EndFrame, 300);
        }
        break;
    case 14:
        StartFrame = t[2].StartFrame;
        EndFrame = StartFrame + t[2].FrameCount - 1;
        FrameTime = t[2].FrameTime;
        WarModeTime = now;
        if (!UseEffect) {
            UseEffect = 1;
            effect(StartFrame + 25, 150);
        }
        break;
    case 31:
        SetDirRecord(t[7]);
        break;
    case 32:
    case 34:
        StartFrame = t[8].StartFrame;
        EndFrame = StartFrame + t[8].FrameCount - 1;
        FrameTime = t[8].FrameTime;
        if (CurAction == 34) {
            UseDieEffect = true;
            effect(StartFrame + 19, 80);
        }
        break;
    default:
        return;
    }
    FrameTick = now;
}

void TStoneMonster::LoadSurface() {
    TSkeletonOma::LoadSurface();
    DieEffectSurface = nullptr;
    if (!GetMonImg(210)) return;
    TKXBaseImages* lib = GetMonImagesByIndex(21);
    int rel = EffectFrame - EffectStart;
    if (UseDieEffect) DieEffectSurface = Frame(lib, (Race == 77 ? 2660 : 2530) + rel, &DieEffectX, &DieEffectY);
    // Race 77 has its own series: three frames into action 10 it takes 2623, where other races
    // take 2493.
    if (UseEffect && (CurAction == 10 || CurAction == 14)) {
        int base = Race == 77 ? (CurAction == 10 ? 2620 : 2630) : (CurAction == 10 ? 2490 : 2500);
        HitEffectSurface = Frame(lib, base + rel, &EffectX, &EffectY);
    }
}

void TStoneMonster::Run() {
    auto clock = [](TSkeletonOma& a, int64_t now) {
        auto& s = static_cast<TStoneMonster&>(a);
        int before = s.EffectFrame;
        bool on = s.EffectClockStep(s.UseEffect || s.UseDieEffect, s.Hurry, now);
        if (!on) {
            s.UseEffect = 0;
            s.UseDieEffect = false;
        }
        // The effect has its own pace and can change while the body frame stands still, so the
        // pictures are loaded again here.
        if (s.EffectFrame != before) s.LoadSurface();
    };
    SkeletonStep(clock);
}

void TStoneMonster::DrawEff(engine::Node* node, int x, int y) {
    TActor::DrawEff(node, x, y);
    if (UseDieEffect) DrawLayer(node, DieEffectSurface, x + DieEffectX + ShiftX - 48, y + DieEffectY + ShiftY, -122);
    if (UseEffect) DrawLayer(node, HitEffectSurface, x + EffectX + ShiftX, y + EffectY + ShiftY, 0);
}

// ---------------------------------------------------------------- dragon statue

void TDragonStatue::CalcActorFrame() {
    Dir = 0;
    if (!BeginFrames()) return;
    int64_t now = engine::nowMs();
    // Frames are set for actions 23 and 20 alone; in 23 body and effect run in step, with 100 ms a
    // frame.
    if (CurAction == 23) {
        StartFrame = 0;
        EndFrame = 9;
        FrameTime = 100;
        FrameTick = now;
        UseEffect = 1;
        EffectStart = EffectFrame = 0;
        EffectEnd = 9;
        EffectTick = now;
        EffectFrameTime = 100;
    } else if (CurAction == 20) {
        Shift(0, 0, 0, 1);
        StartFrame = EndFrame = 0;
        FrameTime = 100;
        FrameTick = now;
    }
}

void TDragonStatue::LoadSurface() {
    if (!g_WDragonImages) return;
    if (CurFrame >= 0) BodySurface = Frame(g_WDragonImages, CurFrame + GetOffset(Appearance), &BodyX, &BodyY);
    // At EffectFrame 4 race 84 takes 314 and any other race 334.
    if (UseEffect) EffectSurface = Frame(g_WDragonImages, EffectFrame + (Race == 84 ? 310 : 330), &EffectX, &EffectY);
}

void TDragonStatue::Run() {
    Dir = 0;
    auto clock = [](TSkeletonOma& a, int64_t now) { a.UseEffect = a.EffectClockStep(a.UseEffect, a.Hurry, now); };
    StepResult step = SkeletonStep(clock, false);
    if (step == StepResult::Advanced && CurAction == 23 && CurFrame - StartFrame == 4) Play(8222);
    if (step == StepResult::Ended) {
        UseEffect = 0;
        UseDieEffect = false;
    }
}

void TDragonStatue::DrawEff(engine::Node* node, int x, int y) {
    TActor::DrawEff(node, x, y);
    if (UseEffect && Ready(EffectSurface))
        TActorDrawBlend(node, x + EffectX + ShiftX, y + EffectY + ShiftY, EffectSurface, 1);
}

// ---------------------------------------------------------------- fire dragon

void TFireDragon::CalcActorFrame() {
    static const uint8_t kRow[8] = {0, 0, 0, 0, 0, 1, 2, 2};
    // Read before Dir is cleared, as the facing serves to pick the fire row: 3 and 4 give 0, 5
    // gives 1, 6 and 7 give 2. Other directions keep the earlier row.
    if (Dir >= 3 && Dir <= 7) FireRow = kRow[Dir];
    Dir = 0;
    if (!BeginFrames()) return;
    int64_t now = engine::nowMs();
    switch (CurAction) {
    case 14:
    case 23:
        StartFrame = 0;
        EndFrame = CurAction == 14 ? 19 : 5;
        FrameTime = 150;
        FrameTick = now;
        UseEffect = 1;
        EffectStart = EffectFrame = 0;
        // In action 23 the effect ends one frame before the body, at 4 against 5, with the same
        // pace.
        EffectEnd = CurAction == 14 ? 19 : 4;
        EffectTick = now;
        EffectFrameTime = 150;
        WarModeTime = now;
        Shift(0, 0, 0, 1);
        break;
    case 20:
    case 31:
        if (CurAction == 20) Shift(0, 0, 0, 1);
        StartFrame = 0;
        EndFrame = 9;
        FrameTime = 300;
        FrameTick = now;
        break;
    default:
        break;
    }
}

void TFireDragon::LoadSurface() {
    if (!g_WDragonImages || CurFrame < 0) return;
    // Action 23 has ten pictures per fire row: frame 3 in row 2 is 33, and its effect picture is 3
    // + 20 + 90 = 113. Action 14 has a single row from 40.
    int body = CurAction == 23 ? CurFrame + 10 * FireRow + 10
               : CurAction == 14 ? CurFrame + 40
                                 : CurFrame + GetOffset(Appearance);
    BodySurface = Frame(g_WDragonImages, body, &BodyX, &BodyY);
    if (UseEffect) {
        if (CurAction == 23)
            HitEffectSurface = Frame(g_WDragonImages, EffectFrame + 10 * FireRow + 90, &EffectX, &EffectY);
        else if (CurAction == 14)
            HitEffectSurface = Frame(g_WDragonImages, EffectFrame + 60, &EffectX, &EffectY);
    }
}

// Makes n + 1 draws. Kinds 0 to 3 aim at cells with x no higher and y no lower than the dragon's:
// from 100, 100 kind 0 with dx 3 and dy 4 gives 95, 105. Another kind throws nothing but still
// plays the sound.
void TFireDragon::AttackEff() {
    int n = engine::randomInt(0, 1);
    for (int i = 0; i <= n; ++i) {
        int k = engine::randomInt(0, 4), dx = engine::randomInt(0, 8), dy = engine::randomInt(0, 8);
        int tx = CellX, ty = CellY;
        switch (k) {
        case 0: tx = CellX - 2 - dx; ty = CellY + dy + 1; break;
        case 1: tx = CellX - dx; ty = CellY + dy; break;
        case 2: tx = CellX - dx; ty = CellY + dy + 1; break;
        case 3: tx = CellX - 2 - dx; ty = CellY + dy; break;
        default: break;
        }
        if (k <= 3) MagicAt(this, 80, CellX, CellY, tx, ty, 0, 19, false);
        Play(8206);
    }
}

void TFireDragon::Run() {
    DrawRowOffset = -2;
    // These actions are not stepped here, and a pending sound waits until they are over.
    if (CurAction == 9 || CurAction == 11 || CurAction == 13) return;
    if (SoundPending) {
        Play(8201);
        SoundPending = 0;
    }
    auto clock = [](TSkeletonOma& a, int64_t now) { a.UseEffect = a.EffectClockStep(a.UseEffect, a.Hurry, now); };
    StepResult step = SkeletonStep(clock, false);
    if (step == StepResult::Advanced) {
        if (CurAction == 14) {
            // Runs at each frame step of action 14, so one attack can throw fire many times.
            AttackEff();
            Play(8202);
        } else if (CurAction == 23 && CurFrame - StartFrame == 1) {
            MagicAt(this, 102, CellX, CellY, TargetX, TargetY, TargetId, 1, true);
        }
    }
    if (step == StepResult::Ended) {
        // An action that ends takes its effects with it, even if their clock has frames left.
        UseEffect = 0;
        UseDieEffect = false;
    }
}

void TFireDragon::DrawEff(engine::Node* node, int x, int y) {
    TActor::DrawEff(node, x, y);
    if (UseEffect) DrawLayer(node, HitEffectSurface, x + EffectX + ShiftX - 48, y + EffectY + ShiftY, -233);
}
