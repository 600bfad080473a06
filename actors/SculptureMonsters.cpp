// Sculptures stand as statues (state bit 0) until they wake (action 20); the
// king adds a hit effect aimed by the direction of the hit.
#include "actors/ActionTables.h"
#include "actors/MonsterActors.h"
#include "engine/core/Clock.h"
#include "images/ImageLibs.h"

namespace {

// A surface counts as drawable once the pointer is set, loading has finished and it holds an
// image; the draw code skips the layer otherwise.
bool Ready(const TDXTextureSurface* s) { return s && s->isLoaded() && s->Image; }

// Record 9's first image: with direction for race 47 only.
int WakeStart(const TActor& a, const TRaceActionTable& t) {
    return a.Race == 47 ? t[9].DirStart(a.Dir) : t[9].StartFrame;
}

} // namespace

// UseEffect is cleared before anything can return, so an effect of the previous action does not
// run on into this one. RaceTable is read only after BeginFrames succeeds. Actions 9 and 11 are
// left entirely to the base class, which sets FrameTick itself.
void TSculptureMon::CalcActorFrame() {
    UseEffect = 0;
    if (!BeginFrames()) return;
    const TRaceActionTable& t = *RaceTable;
    int64_t now = engine::nowMs();
    bool still = (StateWord & 1) != 0;
    switch (CurAction) {
    case 9:
    case 11:
        TSkeletonOma::CalcActorFrame();
        return;
    case 10:
        // A statue holds a single image, the one that action 20 starts from, so waking begins
        // without a jump in the picture.
        if (still) {
            StartFrame = EndFrame = WakeStart(*this, t);
            FrameTime = t[9].FrameTime;
            IdleFrameCount = t[9].FrameCount;
            Shift(Dir, 0, 0, 1);
        } else {
            TurnFrames(t[0], true);
        }
        break;
    case 14:
        SetDirRecord(t[2]);
        if (Race == 49) {
            UseEffect = 1;
            EffectStart = EffectFrame = 0;
            EffectEnd = 8;
            // LoadSurface picks the image row by this copy and not by Dir. Frames 0 to 8 make nine
            // images.
            EffectDir = Dir;
            EffectTick = now;
            EffectFrameTime = FrameTime;
        }
        Shift(Dir, 0, 0, 1);
        break;
    case 20:
        StartFrame = WakeStart(*this, t);
        EndFrame = StartFrame + t[9].FrameCount - 1;
        FrameTime = t[9].FrameTime;
        Shift(Dir, 0, 0, 1);
        break;
    default:
        // Action 33 and actions without end frames return here and leave FrameTick as it was.
        if (CurAction == 33 || !MonsterEndFrames(t)) return;
        break;
    }
    FrameTick = now;
}

int TSculptureMon::GetDefaultFrame(bool) {
    const TRaceActionTable* t = GetRaceByPM(Race, Appearance);
    if (!t || Dir > 7) return 0;
    if (Dead) return (*t)[8].DirEnd(Dir);
    // Death is tested before the statue bit, so a dead actor with bit 0 still set shows its last
    // death image.
    if (StateWord & 1) return WakeStart(*this, *t);
    IdleFrameCount = (*t)[0].FrameCount;
    int start = (*t)[0].DirStart(Dir);
    return (IdleFrame >= 0 && IdleFrame < (*t)[0].FrameCount) ? start + IdleFrame : start;
}

void TSculptureMon::LoadSurface() {
    TSkeletonOma::LoadSurface();
    TKXBaseImages* lib6 = g_WMonImagesArr[6];
    if (!lib6) return;
    HitEffectSurface = nullptr;
    if ((Race == 48 || Race == 49) && UseEffect)
        HitEffectSurface =
            lib6->GetCachedImage(1680 + 10 * EffectDir + (EffectFrame - EffectStart), &HitEffectX, &HitEffectY);
}

void TSculptureMon::Run() {
    // SkeletonRun makes the same test, but it is needed here too, or the effect clock would
    // advance during these actions.
    if (CurAction == 9 || CurAction == 11 || CurAction == 13) return;
    // The effect has its own clock, yet SkeletonRun clears UseEffect when the action ends, so the
    // effect stops then even if images remain.
    UseEffect = EffectClockStep(UseEffect, false, engine::nowMs());
    SkeletonRun();
}

void TSculptureMon::DrawEff(engine::Node* node, int x, int y) {
    if (UseEffect && Ready(HitEffectSurface))
        TActorDrawBlend(node, x + HitEffectX + ShiftX - 48, y + HitEffectY + ShiftY - 122, HitEffectSurface, 2);
}
