/*
 * Animates and draws NPC actors, splitting on Appearance: values below 500 use the NPC image
 * libraries with three directions, values from 500 up borrow monster images and keep eight.
 * CalcActorFrame turns the current action into a frame range and, for some appearances, an effect
 * range. Run then steps the effect on its own clock and reloads images when its frame changes,
 * LoadSurface fetches body, second layer and effect, and the draw methods paint what was fetched.
 * The flags set by CalcActorFrame (UseEffect, SpecialAnim, TimedEffect) carry state between these
 * calls.
 */
#include "actors/NpcActor.h"

#include "actors/ActionTables.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "images/DrawRoutines.h"
#include "images/ImageLibs.h"
#include "scene/SceneGlobals.h"

namespace {

constexpr int kMonsterLayer = 1;

bool Ready(const TDXTextureSurface* s) { return s && s->isLoaded() && s->Image; }

// Besides forcing direction 0 in FoldDir, a match makes a hit keep the previous frame range. 130
// and 131 never get that far, since HitShowsStand catches them first.
bool AlwaysFacesUp(int a) { return (a >= 120 && a <= 125) || (a >= 129 && a <= 131) || (a >= 240 && a <= 249); }

// Appearances whose hit shows the stand frames.
bool HitShowsStand(int a) {
    switch (a) {
    case 33: case 34: case 52: case 54: case 55: case 56: case 57: case 58: case 59: case 62: case 65: case 66:
    case 70: case 71: case 72: case 73: case 74: case 75: case 90: case 91: case 92: case 103: case 104: case 106:
    case 116: case 118: case 126: case 127: case 128: case 130: case 131:
        return true;
    default:
        return false;
    }
}

} // namespace

TNpcActor::TNpcActor() = default;
TNpcActor::~TNpcActor() = default;

// Folds eight directions onto the three that NPC images have, so 5 becomes 2. Folding twice gives
// the same result, which lets several methods call it without coordinating.
void TNpcActor::FoldDir() {
    if (Appearance >= 500) return;
    Dir = AlwaysFacesUp(Appearance) ? 0 : uint8_t(Dir % 3);
}

// The split must agree with CalcActorFrame's choice of BodyOffset: appearance 503 takes both its
// library and its offset from monster index 3.
TKXBaseImages* TNpcActor::NpcLibrary() const {
    int a = Appearance;
    if (a >= 500) return GetMonImg(a - 500);
    if (a <= 107 || (a >= 240 && a <= 249)) return g_WNpcImgImages;
    return g_WNpc2ImgImages;
}

void TNpcActor::CalcActorFrame() {
    Spelling = 0;
    // LoadSurface fetches no body image while CurFrame is negative, so the old surface stays until
    // a frame of the new action is set.
    CurFrame = -1;
    int a = Appearance;
    BodyOffset = a < 500 ? GetNpcOffset(a) : GetOffset(a - 500);
    RaceTable = GetRaceByPM(50, Appearance);
    // Without a table the frame range of the last action remains, and GetDefaultFrame answers 0.
    if (!RaceTable) return;
    const TRaceActionTable& t = *RaceTable;
    int64_t now = engine::nowMs();
    // Restarts the effect at its first frame; `end` is inclusive, so 60 to 67 plays eight images.
    auto startEffect = [&](int start, int end, int64_t ms) {
        UseEffect = 1;
        EffectStart = EffectFrame = start;
        EffectEnd = end;
        EffectFrameTime = ms;
        EffectTick = now;
    };
    if (a >= 500) {
        if (Dir > 7) return;
        if (CurAction == 11 || CurAction == 9) {
            // A backstep (9) keeps Dir as the facing and passes the opposite direction for the
            // movement.
            CalcMoveFrames(t[1], CurAction == 9 ? GetBack(Dir) : Dir);
        } else if (CurAction == 10) {
            SetDirRecord(t[0]);
            FrameTick = now;
            IdleFrameCount = t[0].FrameCount;
            Shift(Dir, 0, 0, 1);
        }
        return;
    }
    FoldDir();
    switch (CurAction) {
    case 10:
        // A running special animation keeps its own frame range; Run clears the flag at the last
        // frame and then requests the stand again.
        if (SpecialAnim) return;
        // These appearances have one run of stand frames for all directions, so Dir plays no part
        // in the range.
        if (InValidAppNpc(a)) {
            StartFrame = t[0].StartFrame;
            EndFrame = StartFrame + t[0].FrameCount - 1;
            FrameTime = t[0].FrameTime;
            FrameTick = now;
            IdleFrameCount = t[0].FrameCount;
            Shift(Dir, 0, 0, 1);
            if (InValidAppearances(a)) {
                UseEffect = 0;
                return;
            }
            int s = t[0].StartFrame;
            int start = s + ((a == 65 || a == 66) ? 180 : 4);
            // This is the default four-image effect; the chain below restarts it with another
            // range for particular appearances, so it has to come first.
            startEffect(start, start + 3, 600);
            if (a == 104) startEffect(s + 10, s + 21, 100);
            else if (a >= 126 && a <= 128) startEffect(s + 10, s + 25, 100);
            else if (a == 130 || a == 131) startEffect(s + 20, s + 28, 100);
            else if (a == 106) startEffect(s + 20, s + 40, t[0].FrameTime);
        } else {
            SetDirRecord(t[0]);
            FrameTick = now;
            IdleFrameCount = t[0].FrameCount;
            Shift(Dir, 0, 0, 1);
            if (a == 33 || a == 34) {
                // A repeated stand must not restart an effect that is already looping.
                if (!UseEffect) {
                    UseEffect = 1;
                    EffectFrame = EffectStart;
                    EffectEnd = EffectStart + 9;
                    EffectTick = now;
                    EffectFrameTime = 300;
                }
            } else if (a >= 42 && a <= 47) {
                startEffect(0, 19, 100);
                StartFrame = 20;
                EndFrame = 10;
            } else if (a == 51) {
                startEffect(60, 67, 500);
            }
        }
        break;
    case 14:
        if (SpecialAnim) return;
        if (HitShowsStand(a)) {
            if (InValidAppNpc(a)) {
                StartFrame = t[0].StartFrame;
                EndFrame = StartFrame + t[0].FrameCount - 1;
            } else {
                SetDirRun(t[0]);
            }
            FrameTick = now;
            IdleFrameCount = t[0].FrameCount;
        } else if (AlwaysFacesUp(a) && a != 130 && a != 131) {
            return;
        } else {
            if (a == 119) Dir = 0;
            SetDirRecord(t[2]);
            FrameTick = now;
            if ((a >= 82 && a <= 84) || a == 105) {
                StartFrame = t[2].StartFrame;
                EndFrame = StartFrame + t[0].FrameCount;
            } else if (a == 51) {
                startEffect(60, 67, 500);
            }
        }
        break;
    case 20:
        if (a == 52) {
            // Run checks the 23 second limit only when the loop wraps, so the effect finishes its
            // current round of twelve images before it stops.
            TimedEffect = 1;
            TimedEffectEnd = now + 23000;
            Play(146 + engine::randomInt(0, 6));
            startEffect(60, 71, 100);
        }
        break;
    case 20110:
        if (a == 81) {
            CurFrame = -1;
            // These are absolute image numbers, 80 images at 80 ms or about 6.4 seconds;
            // LoadSurface uses them without BodyOffset.
            StartFrame = 4250;
            EndFrame = 4329;
            FrameTime = 80;
            FrameTick = now;
            SpecialAnim = 1;
        }
        break;
    default:
        break;
    }
}

int TNpcActor::GetDefaultFrame(bool) {
    if (!RaceTable) return 0;
    const TRaceActionTable& t = *RaceTable;
    if (Appearance >= 500) {
        if (Dir > 7) return 0;
        IdleFrameCount = t[0].FrameCount;
        int start = t[0].DirStart(Dir);
        // An idle frame outside the record, negative or left over from a longer one, falls back to
        // the first image.
        return (IdleFrame >= 0 && IdleFrame < t[0].FrameCount) ? start + IdleFrame : start;
    }
    FoldDir();
    int i = (IdleFrame >= 0 && IdleFrame < t[0].FrameCount) ? IdleFrame : 0;
    return InValidAppNpc(Appearance) ? t[0].StartFrame + i : t[0].DirStart(Dir) + i;
}

void TNpcActor::Run() {
    TActor::Run();
    int64_t now = engine::nowMs();
    if (Appearance == 81 && SpecialAnim) {
        if (CurFrame == 4297 && !SecondLayerOn) SecondLayerOn = 1;
        if (CurFrame >= EndFrame) {
            // The flag has to be down before the stand message is handled, because the stand case
            // returns early while it is set.
            SpecialAnim = 0;
            SecondLayerOn = 0;
            SendMsg(10, CellX, CellY, Dir, uint32_t(Feature), StateWord, 0, "", 0);
        }
    }
    if (UseEffect) {
        int before = EffectFrame;
        // Spelling runs the effect at three times the speed: 600 ms per frame becomes 200, 100
        // becomes 33.
        int64_t e = Spelling ? RoundHalfAway(EffectFrameTime / 3.0) : EffectFrameTime;
        if (now - EffectTick > e) {
            EffectTick = now;
            if (EffectFrame < EffectEnd) {
                ++EffectFrame;
            } else {
                EffectFrame = EffectStart;
                if (TimedEffect && now > TimedEffectEnd) {
                    UseEffect = 0;
                    TimedEffect = 0;
                    TimedEffectEnd = now;
                }
            }
        }
        // Comparing with the earlier frame limits reloading to real changes; a wrap to EffectStart
        // counts as one.
        if (EffectFrame != before) {
            ImageLoadTime = now;
            LoadSurface();
        }
    }
}

void TNpcActor::LoadSurface() {
    int a = Appearance;
    if (a < 500) {
        TKXBaseImages* lib = NpcLibrary();
        if (a == 81 && SpecialAnim) {
            if (g_WNpcImgImages && CurFrame >= 0) {
                BodySurface = g_WNpcImgImages->GetCachedImage(CurFrame, &BodyX, &BodyY);
                // The second layer lies 79 images after the body, so body frame 4297 pairs with
                // image 4376.
                if (SecondLayerOn) SecondSurface = g_WNpcImgImages->GetCachedImage(CurFrame + 79, &SecondX, &SecondY);
            }
        } else if (lib && CurFrame >= 0) {
            BodySurface = lib->GetCachedImage(BodyOffset + CurFrame, &BodyX, &BodyY);
        }
        // These appearances show only their effect; the body fetched above is dropped.
        if (a >= 42 && a <= 47) BodySurface = nullptr;
        if (UseEffect && EffectFrame >= 0) {
            int image = BodyOffset + EffectFrame;
            int dx = 0, dy = 0;
            TKXBaseImages* effLib = nullptr;
            switch (a) {
            case 33: case 34: case 51: case 52: case 65: case 66: case 70: case 71: case 72: case 73: case 74:
            case 75: case 90: case 91: case 92: case 104: case 106:
                effLib = g_WNpcImgImages;
                break;
            case 118: case 126: case 127: case 128: case 129: case 130: case 131:
                effLib = g_WNpc2ImgImages;
                break;
            case 42: effLib = g_WNpcImgImages; dx = 71; dy = 5; break;
            case 43: effLib = g_WNpcImgImages; dx = 71; dy = 37; break;
            case 44: case 46: effLib = g_WNpcImgImages; dx = 7; dy = 12; break;
            case 45: effLib = g_WNpcImgImages; dx = 6; dy = 12; break;
            case 47: effLib = g_WNpcImgImages; dx = 8; dy = 12; break;
            // For the remaining appearances no library is chosen, and EffectSurface keeps its
            // former value.
            default: break;
            }
            if (effLib) {
                EffectSurface = effLib->GetCachedImage(image, &EffectX, &EffectY);
                // The correction is added to the offsets just fetched with the image, for example
                // 71 and 5 for appearance 42.
                EffectX += dx;
                EffectY += dy;
            }
        }
        return;
    }
    if (TKXBaseImages* lib = GetMonImg(a - 500); lib && CurFrame >= 0)
        BodySurface = lib->GetCachedImage(BodyOffset + CurFrame, &BodyX, &BodyY);
}

void TNpcActor::DrawChr(engine::Node* node, int x, int y, bool shade, bool) {
    FoldDir();
    // Only appearances from 500 up can fail this, as folding leaves 0 to 2 for the others.
    if (Dir > 7) return;
    RefreshOldImages();
    if (Ready(BodySurface)) {
        int px = x + BodyX + ShiftX, py = y + BodyY + ShiftY;
        int a = Appearance;
        // 54 to 58 are blended rather than drawn solid, and 51 always passes true for shade; for
        // the rest a bit of StateWord can force shading even when the caller did not ask for it.
        if (a >= 54 && a <= 58) DrawBlend(node, px, py, BodySurface, 1, nullptr, GetDrawEffectValue());
        else if (a == 51) DrawBire(node, px, py, BodySurface, kMonsterLayer, true, GetDrawEffectValue());
        else
            DrawBire(node, px, py, BodySurface, kMonsterLayer, shade || (StateWord & 0x00800000) != 0,
                     GetDrawEffectValue());
    }
    if (SecondLayerOn && Ready(SecondSurface))
        TActorDrawBlend(node, x + SecondX + ShiftX, y + SecondY + ShiftY, SecondSurface, 2);
}

void TNpcActor::DrawEff(engine::Node* node, int x, int y) {
    // UseEffect is tested as well because an expired effect leaves its last surface in place.
    if (UseEffect && Ready(EffectSurface))
        TActorDrawBlend(node, x + EffectX + ShiftX, y + EffectY + ShiftY, EffectSurface, 2);
}
