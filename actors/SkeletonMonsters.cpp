// The first monster family: a simpler run step than the base actor's, an
// effect layer shown during some hits, deaths and one race's appearing, and
// the subclasses' one addition each (a projectile, a map effect, a ground
// event, another effect range, a body-only drawing).
#include "actors/ActionTables.h"
#include "actors/ClEvent.h"
#include "actors/MonsterActors.h"
#include "core/SceneManager.h"
#include "engine/core/Clock.h"
#include "images/ImageLibs.h"
#include "scene/GameScene.h"
#include "scene/MagicEffects.h"
#include "scene/SceneGlobals.h"

namespace {

GameScene* Scene() { return SceneManager::GetInstance()->getGameLayer(); }

bool Ready(const TDXTextureSurface* s) { return s && s->isLoaded() && s->Image; }

// The projectile a thrower sends at a frame of its attack 22.
struct ProjectileThrow {
    // Counted from the action's StartFrame, so 2 is the third image.
    int throwFrame;
    bool ownTarget;       // at the own player's target cell instead of the actor's
    int magicType;
    int library;          // appearance whose monster library draws it (-1: the effect library)
    int frameMs;          // 0: the projectile's own
    int flight, flight22; // first flight frame (flight22 for race 22; 0: the projectile's own)
    int burst;            // first explosion frame (0: the projectile's own)
};
// The values index kThrows, so both must keep the same order.
enum Thrower { kDualAxe, kArcher, kPboma1, kPboma6 };
// In the first row, race 22 flies with images from 2967 and other races from 447; the 0 for
// frameMs keeps the projectile's own speed.
constexpr ProjectileThrow kThrows[] = {
    {2, false, 3, 20, 0, 447, 2967, 0},
    {4, false, 11, -1, 30, 272, 272, 0},
    {4, false, 17, 210, 50, 350, 350, 430},
    {4, true, 18, 210, 50, 1989, 1989, 0},
};

} // namespace

TSkeletonOma::TSkeletonOma() = default;
TSkeletonOma::~TSkeletonOma() = default;

// Chooses the image range, frame time and pixel shift for CurAction. Reverse and UseEffect are
// reset first, so they hold only if this action sets them again. Actions without frames return
// before FrameTick is touched.
void TSkeletonOma::CalcActorFrame() {
    Reverse = 0;
    UseEffect = 0;
    if (!BeginFrames()) return;
    const TRaceActionTable& t = *RaceTable;
    int64_t now = engine::nowMs();
    // For records that have a single run of images shared by all directions.
    auto plain = [&](const TActionFrames& r) {
        StartFrame = r.StartFrame;
        EndFrame = r.StartFrame + r.FrameCount - 1;
        FrameTime = r.FrameTime;
    };
    switch (CurAction) {
    case 9:
    case 11:
        SetDirRecord(t[1]);
        StepCount = 0;
        MoveStep = 1;
        // Both actions use record 1, but 11 moves along Dir and 9 the opposite way. With six
        // images the last argument is 3 * 5 + 1 = 16 for action 11 and 6 for action 9.
        if (CurAction == 11) Shift(Dir, 1, 0, 3 * (EndFrame - StartFrame) + 1);
        else Shift(GetBack(Dir), MoveStep, 0, EndFrame - StartFrame + 1);
        break;
    case 10:
        TurnFrames(t[0], true);
        break;
    case 14:
    case 22:
    case 23:
        SetDirRecord(t[2]);
        WarModeTime = now;
        // The flag alone loads no image; for race 19, LoadSurface fetches one only during action
        // 14.
        if (Race == 19 || Race == 54) UseEffect = 1;
        Shift(Dir, 0, 0, 1);
        break;
    case 20:
        if (Race == 23) plain(t[9]);
        else SetDirRecord(t[9]);
        Shift(Dir, 0, 0, 1);
        break;
    case 21:
        // For other races this action changes no frame range here and leaves FrameTick alone.
        if (Race != 55) return;
        SetDirRecord(t[3]);
        Reverse = 1;
        Shift(Dir, 0, 0, 1);
        break;
    case 27:
        SetDirRecord(t[9]);
        break;
    default:
        // The frames must be set by MonsterEndFrames before the effect for action 34 is switched
        // on.
        if (!MonsterEndFrames(t)) return;
        if (CurAction == 34 && Race != 22) UseEffect = 1;
        break;
    }
    FrameTick = now;
}

// Besides returning an image number, this updates IdleFrameCount and, for some dead appearances,
// DrawRowOffset. It looks the table up itself and does not rely on RaceTable.
int TSkeletonOma::GetDefaultFrame(bool) {
    const TRaceActionTable* t = GetRaceByPM(Race, Appearance);
    if (!t || Dir > 7) return 0;
    if (Dead) {
        if ((Appearance >= 30 && Appearance <= 34) || Appearance == 151) DrawRowOffset = 2;
        // A skeleton has one image for all directions, while a fresh corpse keeps the last death
        // image of its direction.
        return Skeleton ? (*t)[9].StartFrame : (*t)[8].DirEnd(Dir);
    }
    IdleFrameCount = (*t)[0].FrameCount;
    int start = (*t)[0].DirStart(Dir);
    // An IdleFrame outside the record falls back to the first image: with four images, 4 shows the
    // same as 0.
    return (IdleFrame >= 0 && IdleFrame < (*t)[0].FrameCount) ? start + IdleFrame : start;
}

// Loads the body through the base class, then the effect image that belongs to the race and the
// current frame.
void TSkeletonOma::LoadSurface() {
    TActor::LoadSurface();
    if (!GetMonImg(20) || Race > 53) return;
    // This is negative while CurFrame is still below the new range, hence the frame >= 0 tests
    // below.
    int frame = CurFrame - StartFrame;
    TKXBaseImages* lib2 = GetMonImagesByIndex(2);
    if (Race == 14 || Race == 15 || Race == 17 || Race == 22) {
        if (UseEffect && lib2 && frame >= 0) EffectSurface = lib2->GetCachedImage(340 + frame, &EffectX, &EffectY);
    } else if (Race == 19) {
        if (CurAction == 14 && UseEffect && lib2 && frame >= 0)
            EffectSurface = lib2->GetCachedImage(3590 + 10 * Dir + frame, &EffectX, &EffectY);
    } else if (Race == 23) {
        if (CurAction == 20 && GetMonImg(30)) {
            // While race 23 appears, its body is drawn as the blended layer: the plain body is
            // dropped and the image with the same body number is taken from another library.
            BodySurface = nullptr;
            if (TKXBaseImages* lib3 = GetMonImagesByIndex(3); lib3 && CurFrame >= 0)
                EffectSurface = lib3->GetCachedImage(BodyOffset + CurFrame, &EffectX, &EffectY);
            UseEffect = 1;
        } else {
            // For race 23 the flag is decided here, which overrides the one CalcActorFrame sets
            // for action 34.
            UseEffect = 0;
        }
    }
}

// Runs one step in a fixed order: hooks, optional clock, frame step, reload. The clock is a plain
// function pointer, so a lambda passed here cannot capture anything.
TActor::StepResult TSkeletonOma::SkeletonStep(void (*clock)(TSkeletonOma&, int64_t), bool frameHooks) {
    if (CurAction == 9 || CurAction == 11 || CurAction == 13) return StepResult::None;
    // Two or more waiting messages set Hurry for this step.
    Hurry = MsgQueue.size() >= 2 ? 1 : 0;
    if (frameHooks) {
        // The hooks get the frame as it was before this step, so they can see the same frame in
        // several calls.
        RunActSound(CurFrame - StartFrame);
        RunFrameAction(CurFrame - StartFrame);
    }
    // Kept so that ReloadIfChanged can tell whether the step moved to another image.
    int before = CurFrame;
    int64_t now = engine::nowMs();
    if (clock) clock(*this, now);
    StepResult step = MonsterFrameStep(now);
    ReloadIfChanged(before, now);
    return step;
}

// Returns true only when the step advanced a frame, which lets the throwers test each frame once.
bool TSkeletonOma::SkeletonRun() {
    StepResult step = SkeletonStep(nullptr);
    if (step == StepResult::Ended) UseEffect = 0;
    return step == StepResult::Advanced;
}

void TSkeletonOma::Run() { SkeletonRun(); }

void TSkeletonOma::DrawSkeleton(engine::Node* node, int x, int y, bool shade, bool bodyOnly) {
    if (Dir > 7) return;
    RefreshOldImages();
    if (Ready(BodySurface))
        DrawEffSurface(node, BodySurface, x + BodyX + ShiftX, y + BodyY + ShiftY, shade, GetDrawEffectValue());
    // The effect goes on after the body, so it blends over it.
    if (!bodyOnly && UseEffect && Ready(EffectSurface))
        TActorDrawBlend(node, x + EffectX + ShiftX, y + EffectY + ShiftY, EffectSurface, 2);
}

void TSkeletonOma::DrawChr(engine::Node* node, int x, int y, bool shade, bool) {
    DrawSkeleton(node, x, y, shade, false);
}

// UseEffect may still be set for this class; its layer is just not drawn.
void TCatMon::DrawChr(engine::Node* node, int x, int y, bool shade, bool) { DrawSkeleton(node, x, y, shade, true); }

// Call this only after an advanced step. The frame test is an exact match, so calling it while the
// frame stands still would throw again.
void TSkeletonOma::ThrowAtFrame(int kind) {
    const ProjectileThrow& how = kThrows[kind];
    if (CurAction != 22 || CurFrame - StartFrame != how.throwFrame) return;
    GameScene* scene = Scene();
    if (!scene) return;
    // Only the cell changes with ownTarget; the target id passed on is still the actor's.
    int tx = how.ownTarget ? g_nTargetX : TargetX, ty = how.ownTarget ? g_nTargetY : TargetY;
    TMagicEff* shot = scene->NewFlyObject(this, CellX, CellY, tx, ty, TargetId, how.magicType);
    if (!shot) return;
    shot->Images = how.library >= 0 ? GetMonImg(how.library) : g_WEffectImages;
    if (how.frameMs) shot->FrameMs = how.frameMs;
    // Only a TFlyingAxe has its flight images replaced; for other projectiles the cast gives null
    // and the flight numbers go unused.
    if (auto* axe = dynamic_cast<TFlyingAxe*>(shot)) axe->ProjectileBase = Race == 22 ? how.flight22 : how.flight;
    if (how.burst) shot->BurstBase = how.burst;
}

void TDualAxeOma::Run() {
    if (SkeletonRun()) ThrowAtFrame(kDualAxe);
}
void TArcherMon::Run() {
    if (SkeletonRun()) ThrowAtFrame(kArcher);
}
void TPBOMA1Mon::Run() {
    if (SkeletonRun()) ThrowAtFrame(kPboma1);
}
void TPBOMA6Mon::Run() {
    if (SkeletonRun()) ThrowAtFrame(kPboma6);
}

// Runs after the base class so that its own image, without direction, replaces whatever effect the
// base chose: the third image of an action is 2862.
void THuSuABi::LoadSurface() {
    TSkeletonOma::LoadSurface();
    if (UseEffect && GetMonImg(20) && CurFrame >= StartFrame)
        if (TKXBaseImages* lib2 = GetMonImagesByIndex(2))
            EffectSurface = lib2->GetCachedImage(2860 + (CurFrame - StartFrame), &EffectX, &EffectY);
}

void TZombiDigOut::RunFrameAction(int frame) {
    if (CurAction != 20 || frame != 6) return;
    auto* hole = new TClEvent(DigEventId, CellX, CellY, 1, 0);
    // The digger's direction selects the picture of the ground event.
    hole->FrameBase = Dir;
    EventMan.AddEvent(hole);
}

void TWarriorElfMonster::RunFrameAction(int frame) {
    if (CurAction != 14 || !GetMonImg(170)) return;
    // The hook may run several times while frame 5 is showing, so LastEffectFrame limits it to one
    // map effect. Direction 4 starts at image 861.
    if (frame == 5 && LastEffectFrame != 5) {
        if (GameScene* scene = Scene()) {
            auto* e = new TMapEffect(821 + 10 * Dir, 5, CellX, CellY);
            e->Images = GetMonImagesByIndex(17);
            e->FrameMs = 100;
            scene->MagicEffList.emplace_back(e);
        }
    }
    // Recorded for other frames too, which arms the effect again for the next attack.
    LastEffectFrame = frame;
}

void TFlyingSpider::CalcActorFrame() {
    TSkeletonOma::CalcActorFrame();
    // The base class may return early without a table, so RaceTable is tested before record 8 is
    // read.
    if (CurAction != 34 || !RaceTable) return;
    if (GameScene* scene = Scene()) {
        // Using the frame time of record 8 makes the effect run at the pace of the death images.
        auto* e = new TNormalDrawEffect(CellX, CellY, g_WMonImagesArr[11], 1420, 20, (*RaceTable)[8].FrameTime, true);
        e->CasterId = g_MySelf ? g_MySelf->ObjectId : 0;
        scene->MagicEffList.emplace_back(e);
    }
}
