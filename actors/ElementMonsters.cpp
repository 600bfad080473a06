// The element monsters with their overlay layer and looping idle images, and
// the guardian rocks, which always face direction 0.
#include "actors/ActionTables.h"
#include "actors/MonsterActors.h"
#include "core/SceneManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "images/ImageLibs.h"
#include "scene/GameScene.h"
#include "scene/MagicEffects.h"

namespace {

GameScene* Scene() { return SceneManager::GetInstance()->getGameLayer(); }

bool Ready(const TDXTextureSurface* s) { return s && s->isLoaded() && s->Image; }

// The target id is passed as 0, so the magic is given a cell to go to and no actor to follow.
void Cast(TActor& a, int magic, int effect, int tx, int ty, int type, bool flag, int value) {
    if (GameScene* scene = Scene()) {
        bool flying = false;
        scene->NewMagic(&a, magic, effect, a.CellX, a.CellY, tx, ty, 0, type, flag, value, flying);
    }
}

// The looping elements' images: body and overlay first images by race, and
// the last image that still shows the overlay on a dead one (-1: always; no overlay when 0).
struct ElementLook {
    int race, body, overlay, lastDeadOverlay;
};
constexpr ElementLook kLooks[] = {
    {108, 2790, 2840, 48}, {110, 2680, 2730, 48}, {180, 4370, 0, 0}, {115, 2900, 2940, 175},
};

const ElementLook* LookOf(int race) {
    for (const auto& l : kLooks)
        if (l.race == race) return &l;
    return nullptr;
}

} // namespace

// All actions use the undirected frames of their record. With attack22 false, action 22 returns
// without setting frames, WarModeTime or the effect clock. Action 0 sets nothing either, because
// ElementStep then shows the idle loop.
void TElementBase::ElementFrames(bool attack22) {
    Dir = 0;
    if (!BeginFrames()) return;
    const TRaceActionTable& t = *RaceTable;
    int64_t now = engine::nowMs();
    auto plain = [&](const TActionFrames& r) {
        StartFrame = r.StartFrame;
        EndFrame = r.StartFrame + r.FrameCount - 1;
        FrameTime = r.FrameTime;
        FrameTick = now;
    };
    switch (CurAction) {
    case 10: plain(t[0]); IdleFrameCount = t[0].FrameCount; break;
    case 11: plain(t[1]); break;
    case 14:
    case 22:
    case 23:
        if (CurAction == 22 && !attack22) return;
        plain(t[2]);
        WarModeTime = now;
        EffectDir = Dir;
        EffectClock(StartFrame, EndFrame, FrameTime);
        break;
    // The record's own pace is overwritten by StruckFrameTime, so this assignment has to follow
    // plain.
    case 31: plain(t[7]); FrameTime = StruckFrameTime; break;
    case 32: StartFrame = EndFrame = t[8].DirEnd(0); FrameTime = t[8].FrameTime; FrameTick = now; break;
    case 33: plain(t[9]); break;
    case 34: plain(t[8]); break;
    default: break;
    }
}

// Steps at most once per call when more than 100 ms have passed, and wraps at `frames`, which must
// be above 0: with 10, frame 9 is followed by 0. The images are fetched on every call, even when
// the frame has not moved.
void TElementBase::IdleLoop(int frames) {
    int64_t now = engine::nowMs();
    if (now - IdleLoopTick > 100) {
        IdleLoopFrame = (IdleLoopFrame + 1) % frames;
        IdleLoopTick = now;
    }
    ElementImages(IdleLoopFrame, true);
}

// Body and overlay share one frame number: race 108 at frame 7 shows images 2797 and 2847. A race
// without a row in kLooks, or a missing library, leaves the present surfaces as they are.
void TElementBase::ElementImages(int frame, bool idle) {
    const ElementLook* look = LookOf(Race);
    TKXBaseImages* lib = GetMonImg(Appearance);
    if (!look || !lib || frame < 0) return;
    BodySurface = lib->GetCachedImage(look->body + frame, &BodyX, &BodyY);
    if (!look->overlay) {
        if (!idle) OverlaySurface = nullptr;
        return;
    }
    // Only a dead monster outside the idle loop loses its overlay. For race 108, frame 48 still
    // has it and frame 49 does not.
    if (!idle && Dead && frame > look->lastDeadOverlay) OverlaySurface = nullptr;
    else OverlaySurface = lib->GetCachedImage(look->overlay + frame, &OverlayX, &OverlayY);
}

// One pass of an element. Sound and frame action are run for the frame now showing, before
// MonsterFrameStep may move on. The result is returned so that a caller can act just once per
// frame, on Advanced.
TActor::StepResult TElementBase::ElementStep(int loopFrames) {
    // Two or more waiting messages hurry the effect clock.
    Hurry = MsgQueue.size() >= 2 ? 1 : 0;
    RunActSound(CurFrame - StartFrame);
    RunFrameAction(CurFrame - StartFrame);
    int64_t now = engine::nowMs();
    UseEffect = EffectClockStep(UseEffect, Hurry, now);
    if (!Dead && CurAction == 0) IdleLoop(loopFrames);
    int before = CurFrame;
    StepResult step = MonsterFrameStep(now);
    if (step == StepResult::Ended) UseEffect = 0;
    // During action 0 the idle loop owns the images, and loading by CurFrame would overwrite its
    // picture.
    if (CurFrame != before && CurAction != 0) {
        ImageLoadTime = now;
        LoadSurface();
    }
    return step;
}

// The overlay goes beneath the body or on top of it, depending on overlayFirst. Each layer is
// drawn only if its own surface is ready, so one can appear without the other.
void TElementBase::DrawElement(engine::Node* node, int x, int y, bool shade, int overlayBlend, bool overlayFirst) {
    if (Dir > 7) return;
    RefreshOldImages();
    auto overlay = [&] {
        if (Ready(OverlaySurface))
            TActorDrawBlend(node, x + OverlayX + ShiftX, y + OverlayY + ShiftY, OverlaySurface, overlayBlend);
    };
    if (overlayFirst) overlay();
    if (Ready(BodySurface))
        DrawEffSurface(node, BodySurface, x + BodyX + ShiftX, y + BodyY + ShiftY, shade, GetDrawEffectValue());
    if (!overlayFirst) overlay();
}

// ---------------------------------------------------------------- the looping elements

void TElement::CalcActorFrame() { ElementFrames(true); }
void TElement::Run() {
    // While the library is missing the whole pass is skipped, so frames, sounds and clocks all
    // wait for it.
    if (!GetMonImg(Appearance)) return;
    if (ElementStep(10) == StepResult::Advanced) RunRaceFrameHooks(*this);
}
void TElement::LoadSurface() {
    if (!BodySurface) return; // the idle loop fetches the first images
    ElementImages(CurFrame, false);
}
void TElement::DrawChr(engine::Node* node, int x, int y, bool shade, bool) { DrawElement(node, x, y, shade, 1, true); }

void TElement2::CalcActorFrame() { ElementFrames(false); }
void TElement2::Run() {
    if (ElementStep(30) != StepResult::Advanced) return;
    if (CurAction == 22) {
        // Runs at each advanced frame of action 22, so one attack sets off several volleys.
        AttackEff();
    } else if (CurAction == 23 && CurFrame - StartFrame == 1) {
        int r = engine::randomInt(0, 8);
        // A draw below 5 picks effect 204, the rest 203. This cast happens once, at the second
        // frame.
        Cast(*this, 111, r < 5 ? 204 : 203, TargetX, TargetY, 2, true, 0);
        Play(2577);
    }
}
void TElement2::LoadSurface() { ElementImages(CurFrame, false); }
void TElement2::DrawChr(engine::Node* node, int x, int y, bool shade, bool) { DrawElement(node, x, y, shade, 2, true); }

// Throws n + 1 rounds of four casts, mirrored around the cell just above the monster. From (50,
// 60) with c 3 and d 2 they land on (47, 61), (53, 61), (53, 57) and (47, 57). When c or d is 0,
// some of the four share a cell.
void TElement2::AttackEff() {
    int x0 = CellX, y1 = CellY - 1;
    int n = engine::randomInt(0, 5);
    for (int i = 0; i <= n; ++i) {
        int c = engine::randomInt(0, 8), d = engine::randomInt(0, 8);
        Cast(*this, 80, 80, x0 - c, y1 + d, 12, false, 30);
        Cast(*this, 80, 80, x0 + c, y1 + d, 12, false, 30);
        Cast(*this, 80, 80, x0 + c, y1 - d, 12, false, 30);
        Cast(*this, 80, 80, x0 - c, y1 - d, 12, false, 30);
    }
    Play(2579);
}

// ---------------------------------------------------------------- element 9 and the guardian rocks

void TElementBase::AttackOnRecord3(bool listed, int effectEnd) {
    if (!listed) {
        TGasKuDeGi::CalcActorFrame();
        // Cleared after the base class has run, so that an effect it may have started does not
        // stay on.
        UseEffect = 0;
        return;
    }
    if (!BeginFrames()) return;
    AttackCase((*RaceTable)[3]);
    EffectDir = Dir;
    EffectClock(0, effectEnd, FrameTime);
}

void TElement9::CalcActorFrame() { AttackOnRecord3(CurAction == 22 || CurAction == 23 || CurAction == 95, 6); }
// Needs the libraries of appearances 320 and 330.
void TElement9::Run() { EffectRunStep(GetMonImg(330) ? 320 : 330); }
void TElement9::LoadSurface() {
    TKXBaseImages* lib = GetMonImg(Appearance);
    if (!lib || CurFrame < 0) return;
    BodySurface = lib->GetCachedImage(CurFrame + BodyOffset, &BodyX, &BodyY);
    // Overlay numbers are absolute, while the body adds BodyOffset: race 144 at frame 12 uses
    // overlay 2192. Other races, and the dead, have none.
    int overlay = Race == 141 ? 360 : Race == 144 ? 2180 : -1;
    OverlaySurface = overlay >= 0 && !Dead ? lib->GetCachedImage(overlay + CurFrame, &OverlayX, &OverlayY) : nullptr;
}
void TElement9::DrawChr(engine::Node* node, int x, int y, bool shade, bool) {
    if (!GetMonImg(Appearance)) return;
    DrawElement(node, x, y, shade, 1, false);
}

void TGuardianRock::CalcActorFrame() {
    // Set before the base class is called, so its frames are also worked out for direction 0.
    Dir = 0;
    if (CurAction != 23) return TGasKuDeGi::CalcActorFrame();
    if (!BeginFrames()) return;
    const TActionFrames& r = (*RaceTable)[3];
    StartFrame = r.StartFrame;
    EndFrame = r.StartFrame + r.FrameCount - 1;
    FrameTime = r.FrameTime;
    FrameTick = WarModeTime = engine::nowMs();
    Shift(Dir, 0, 0, 1);
    // The effect clock covers the same frame numbers as the body, so it does not start at 0.
    // LoadSurface therefore subtracts EffectStart: a clock that began at 40 and stands at 43 gives
    // image 2668.
    EffectClock(StartFrame, EndFrame, FrameTime);
}
void TGuardianRock::Run() { EffectRunStep(320); }
void TGuardianRock::LoadSurface() {
    TGasKuDeGi::LoadSurface();
    if (CurAction == 23 && g_WMonImagesArr[32]) EffectImage(32, 2665 + EffectFrame - EffectStart);
}

// ---------------------------------------------------------------- element 12 (no race builds it)

void TElement12::CalcActorFrame() { AttackOnRecord3(CurAction == 23, 8); }

void TElement12::Run() {
    int before = CurFrame;
    EffectRunStep(-1);
    // EffectRunStep's result is not used here, so a step is recognised by the changed CurFrame.
    // Without that test the shot would be fired on every pass while the fifth frame is held.
    if (CurFrame == before || CurAction != 23 || CurFrame - StartFrame != 4) return;
    if (GameScene* scene = Scene()) {
        TMagicEff* shot = scene->NewFlyObject(this, CellX, CellY, TargetX, TargetY, TargetId, 22);
        shot->Images = g_WMonImagesArr[5];
        shot->FrameMs = 60;
        shot->BurstBase = 2580;
    }
}

// Body and overlay both count from fixed first images and do not use BodyOffset: at frame 10 they
// are 2750 and 3250.
void TElement12::LoadSurface() {
    TKXBaseImages* lib = GetMonImg(Appearance);
    if (!lib || CurFrame < 0) return;
    BodySurface = lib->GetCachedImage(2740 + CurFrame, &BodyX, &BodyY);
    OverlaySurface = lib->GetCachedImage(3240 + CurFrame, &OverlayX, &OverlayY);
}

void TElement12::DrawChr(engine::Node* node, int x, int y, bool shade, bool) {
    TKXBaseImages* lib = GetMonImg(Appearance);
    if (!lib) return;
    EffectSurface = nullptr;
    DrawElement(node, x, y, shade, 1, false);
    if (UseEffect && CurFrame >= StartFrame)
        EffectSurface = lib->GetCachedImage(2480 + 10 * Dir + (CurFrame - StartFrame), &EffectX, &EffectY);
}
