// The second monster family: an aimed attack effect on its own clock, a die
// effect with the die animation and a second body layer behind the body.
#include "actors/ActionTables.h"
#include "actors/MonsterActors.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "engine/core/Clock.h"
#include "images/ImageLibs.h"
#include "scene/CellGeometry.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"

namespace {

GameScene* Scene() { return SceneManager::GetInstance()->getGameLayer(); }

// The null test must stay first. A surface can exist while its image is not loaded yet, and it is
// then skipped.
bool Ready(const TDXTextureSurface* s) { return s && s->isLoaded() && s->Image; }

// One effect layer of a race: which flag shows it, the appearance whose
// library draws it, the first frame and what picks the row.
enum class Layer { Attack, Die };
// EffectDir10 uses the direction fixed when the attack began, Dir8 and Dir10 the current one, and
// FlyDir10 one of 16 directions towards the target.
enum class Row { EffectDir10, Dir8, Dir10, FlyDir10, None };
struct GasLayer {
    int race;
    Layer layer;
    int appearance;
    int first;
    Row row;
};
// LoadSurface runs through all rows, so race 40 can have an attack and a die layer. Two rows of
// one race for the same layer would overwrite each other.
constexpr GasLayer kLayers[] = {
    {16, Layer::Attack, 20, 1444, Row::EffectDir10},  {20, Layer::Attack, 30, 1800, Row::EffectDir10},
    {21, Layer::Attack, 30, 1900, Row::EffectDir10},  {24, Layer::Attack, 0, 760, Row::Dir8},
    {40, Layer::Attack, 40, 350, Row::FlyDir10},      {40, Layer::Die, 40, 340, Row::None},
    {52, Layer::Attack, 30, 3590, Row::EffectDir10},  {53, Layer::Attack, 20, 3590, Row::EffectDir10},
    {64, Layer::Attack, 190, 720, Row::EffectDir10},  {65, Layer::Die, 190, 350, Row::None},
    {66, Layer::Die, 190, 1600, Row::None},           {68, Layer::Die, 190, 1600, Row::None},
    {67, Layer::Die, 190, 1160, Row::Dir10},
};

// The light of the fire cows: at least 2 while their attack effect runs.
int FireLight(int light, bool effect) { return light > 1 ? light : effect ? 2 : light; }

} // namespace

TGasKuDeGi::TGasKuDeGi() = default;
TGasKuDeGi::~TGasKuDeGi() = default;

// Starts the effect on the body's own frames, so StartFrame, EndFrame and FrameTime must be set
// before the call. Race 20 gets one extra effect frame.
void TGasKuDeGi::StartAttackEffect() {
    UseEffect = 1;
    EffectDir = Dir;
    EffectStart = EffectFrame = StartFrame;
    EffectEnd = EndFrame + (Race == 20 ? 1 : 0);
    EffectTick = engine::nowMs();
    EffectFrameTime = FrameTime;
    GameScene* scene = Scene();
    // A TargetId of 0 means no target and skips the lookup.
    TActor* target = scene && TargetId ? scene->FindActor(TargetId) : nullptr;
    if (target) {
        int sx = 0, sy = 0, tx = 0, ty = 0;
        // Both cells are converted to screen positions first, so the direction matches what the
        // player sees.
        scene->ScreenXYfromMCXY(CellX, CellY, sx, sy);
        scene->ScreenXYfromMCXY(target->CellX, target->CellY, tx, ty);
        FlyDir = GetFlyDirection16(sx, sy, tx, ty);
    } else {
        // Without a target the 8-way direction is doubled into the 16-way scale: 3 becomes 6.
        FlyDir = 2 * EffectDir;
    }
    if (Race == 100) {
        SpellStartSound = 11000;
        // Only stored here; GasRun plays it when the magic it casts reports that it flies.
        SpellTargetSound = 11002;
        Play(11000);
    }
}

void TGasKuDeGi::CalcActorFrame() {
    if (!BeginFrames()) return;
    const TRaceActionTable& t = *RaceTable;
    switch (CurAction) {
    case 10:
        TurnFrames(t[0], true);
        break;
    case 11:
        SetDirRecord(t[1]);
        StepCount = 0;
        MoveStep = 1;
        // The step is spread over 3 * (EndFrame - StartFrame) + 1 parts: 16 for 6 frames.
        Shift(Dir, 1, 0, 3 * (EndFrame - StartFrame) + 1);
        break;
    case 14:
    case 23:
        SetDirRecord(t[2]);
        Shift(Dir, 0, 0, 1);
        StartAttackEffect();
        break;
    case 20018:
        SetDirRecord(t[2]);
        // Sets the clock by itself instead of calling StartAttackEffect, which leaves EffectDir
        // and FlyDir unchanged for this action.
        UseEffect = 1;
        EffectStart = EffectFrame = StartFrame;
        EffectEnd = EndFrame;
        EffectTick = engine::nowMs();
        EffectFrameTime = FrameTime;
        Shift(Dir, 0, 0, 1);
        SpellStartSound = 11010;
        SpellTargetSound = 11012;
        Play(11010);
        break;
    default:
        if (!MonsterEndFrames(t)) return;
        // These races show a second image during death. GasRun clears the flag when the animation
        // ends.
        if (CurAction == 34 && (Race == 40 || (Race >= 65 && Race <= 68) || Race == 100)) UseDieEffect = true;
        break;
    }
    // Reached by each case that set frames; a failed MonsterEndFrames returns earlier and leaves
    // the old tick.
    FrameTick = engine::nowMs();
}

int TGasKuDeGi::GetDefaultFrame(bool) {
    const TRaceActionTable* t = GetRaceByPM(Race, Appearance);
    if (!t || Dir > 7) return 0;
    // A skeleton has one picture for all directions; a fresh corpse holds the last death frame of
    // its direction.
    if (Dead) return Skeleton ? (*t)[9].StartFrame : (*t)[8].DirEnd(Dir);
    IdleFrameCount = (*t)[0].FrameCount;
    int start = (*t)[0].DirStart(Dir);
    // An IdleFrame outside the record falls back to the first frame: with 4 frames, 3 is used and
    // 4 is not.
    return (IdleFrame >= 0 && IdleFrame < (*t)[0].FrameCount) ? start + IdleFrame : start;
}

void TGasKuDeGi::LoadSurface() {
    TActor::LoadSurface();
    // Cleared on each load, so an effect whose flag has gone off leaves no old image behind.
    EffectSurface = nullptr;
    DieEffectSurface = nullptr;
    for (const GasLayer& l : kLayers) {
        if (l.race != Race) continue;
        bool on = l.layer == Layer::Attack ? UseEffect != 0 : UseDieEffect;
        TKXBaseImages* lib = GetMonImg(l.appearance);
        if (!on || !lib) continue;
        // An attack layer follows the effect clock, a die layer the body frame. Race 21 with
        // EffectDir 3, two frames in, shows 1900 + 30 + 2 = 1932.
        int rel = l.layer == Layer::Attack ? EffectFrame - EffectStart : CurFrame - StartFrame;
        int row = l.row == Row::EffectDir10 ? 10 * EffectDir
                  : l.row == Row::Dir8      ? 8 * Dir
                  : l.row == Row::Dir10     ? 10 * Dir
                  : l.row == Row::FlyDir10  ? 10 * FlyDir
                                            : 0;
        if (l.layer == Layer::Attack) EffectSurface = lib->GetCachedImage(l.first + row + rel, &EffectX, &EffectY);
        else DieEffectSurface = lib->GetCachedImage(l.first + row + rel, &DieEffectX, &DieEffectY);
    }
    if (Race == 100 && GetMonImg(170) && g_WMagic5Images) {
        TKXBaseImages* lib17 = GetMonImagesByIndex(17);
        if (lib17 && CurFrame >= 0) BodySurface2 = lib17->GetCachedImage(560 + CurFrame, &Body2X, &Body2Y);
        int rel = EffectFrame - EffectStart;
        if (UseEffect && CurAction == 23) EffectSurface = g_WMagic5Images->GetCachedImage(100 + rel, &EffectX, &EffectY);
        if (UseEffect && CurAction == 20018)
            EffectSurface = g_WMagic5Images->GetCachedImage(280 + rel, &EffectX, &EffectY);
        // Counted back from the last body frame: facing 1, the final frame shows 1190 and the one
        // three earlier 1187.
        if (UseDieEffect && lib17)
            DieEffectSurface = lib17->GetCachedImage(1180 + 10 * Dir - (EndFrame - CurFrame), &DieEffectX, &DieEffectY);
    }
}

TActor::StepResult TGasKuDeGi::GasRun() {
    if (CurAction == 9 || CurAction == 11 || CurAction == 13) return StepResult::None;
    Hurry = MsgQueue.size() >= 2 ? 1 : 0;
    RunActSound(CurFrame - StartFrame);
    RunFrameAction(CurFrame - StartFrame);
    int64_t now = engine::nowMs();
    int effectBefore = EffectFrame;
    UseEffect = EffectClockStep(UseEffect, Hurry, now);
    // The condition holds from one frame before EffectEnd while the effect runs. Action 23 casts
    // magic 100 and action 20018 magic 101.
    if (Race == 100 && UseEffect && EffectFrame >= EffectEnd - 1 && (CurAction == 23 || CurAction == 20018)) {
        if (GameScene* scene = Scene()) {
            int magic = CurAction == 23 ? 100 : 101;
            bool flying = false;
            scene->NewMagic(this, magic, magic, CellX, CellY, TargetX, TargetY, TargetId, 1, true, 0, flying);
            if (flying) Play(SpellTargetSound);
        }
    }
    int before = CurFrame;
    StepResult step = MonsterFrameStep(now);
    if (step == StepResult::Ended) UseDieEffect = false;
    // The effect runs on its own clock: a step that moves it alone loads its
    // frame too, or the effect would stand still past the body's blow.
    if (EffectFrame != effectBefore && CurFrame == before) {
        // Done only when the body frame stood still; when it moved, ReloadIfChanged below takes
        // care of the images.
        ImageLoadTime = now;
        LoadSurface();
    }
    ReloadIfChanged(before, now);
    return step;
}

void TGasKuDeGi::Run() { GasRun(); }

void TGasKuDeGi::AttackCase(const TActionFrames& rec, int plus) {
    SetDirRun(rec);
    // Moving both limits by plus keeps the length and selects a later run of frames in the same
    // record.
    StartFrame += plus;
    EndFrame += plus;
    FrameTime = rec.FrameTime;
    FrameTick = WarModeTime = engine::nowMs();
    Shift(Dir, 0, 0, 1);
}

// Like StartAttackEffect, but without the extra frame, the flight direction and the sounds. The
// body's frames must be set first.
void TGasKuDeGi::EffectWithAction() {
    UseEffect = 1;
    EffectDir = Dir;
    EffectStart = EffectFrame = StartFrame;
    EffectEnd = EndFrame;
    EffectTick = engine::nowMs();
    EffectFrameTime = FrameTime;
}

// Gives the effect limits and speed independent of the body, and leaves EffectDir as it was.
void TGasKuDeGi::EffectClock(int first, int last, int64_t frameMs) {
    UseEffect = 1;
    EffectStart = EffectFrame = first;
    EffectEnd = last;
    EffectTick = engine::nowMs();
    EffectFrameTime = frameMs;
}

void TGasKuDeGi::DrawChr(engine::Node* node, int x, int y, bool shade, bool) {
    if (Dir > 7) return;
    RefreshOldImages();
    if (Ready(BodySurface)) {
        // The second layer is drawn first, so it lies behind the body. It appears only when the
        // body itself is ready.
        if (Race == 100 && Ready(BodySurface2))
            TActorDrawBlend(node, x + Body2X + ShiftX, y + Body2Y + ShiftY, BodySurface2, 2);
        DrawEffSurface(node, BodySurface, x + BodyX + ShiftX, y + BodyY + ShiftY, shade, GetDrawEffectValue());
    }
    if (UseDieEffect) DrawEff(node, x, y);
}

void TGasKuDeGi::DrawEff(engine::Node* node, int x, int y) {
    // The attack effect is moved by a fixed -48 and -122, while the die effect uses its image
    // offsets alone.
    if (UseEffect && Ready(EffectSurface))
        TActorDrawBlend(node, x + EffectX + ShiftX - 48, y + EffectY + ShiftY - 122, EffectSurface, 2);
    if (UseDieEffect && Ready(DieEffectSurface))
        TActorDrawBlend(node, x + DieEffectX + ShiftX, y + DieEffectY + ShiftY, DieEffectSurface, 2);
}

// With the effect running, a light of 1 becomes 2 and a light of 3 stays 3.
int TFireCowFaceMon::Light() { return FireLight(LightRadius, UseEffect); }
int TCowFaceKing::Light() { return FireLight(LightRadius, UseEffect); }
