// Castle gates and walls: besides being actors they mark the play map's walk
// grid around their cell as their state changes, and the gates mark it again
// whenever the map window is reloaded.
#include "actors/ActionTables.h"
#include "actors/MonsterActors.h"
#include "core/SceneManager.h"
#include "engine/core/Clock.h"
#include "images/DrawRoutines.h"
#include "images/ImageLibs.h"
#include "scene/GameScene.h"
#include "scene/TMap.h"

namespace {

// Null when there is no game scene. Mark accepts a null map, so its callers can pass the result on
// unchecked.
TMap* PlayMap() {
    GameScene* scene = SceneManager::GetInstance()->getGameLayer();
    return scene ? scene->GetMap() : nullptr;
}

// Marks a cell of the loaded map; cells outside the map are left alone.
void Mark(TMap* map, int x, int y, bool walkable) {
    if (!map || x < 0 || y < 0 || x >= map->MapWidth() || y >= map->MapHeight()) return;
    map->MarkCanWalk(x, y, walkable);
}

struct Cell {
    int dx, dy;
};
// Offsets from the gate's own cell. The frame cells overlap neither passage table, so the two
// groups can be marked independently.
constexpr Cell kFrame[3] = {{0, -2}, {1, -1}, {1, -2}};
constexpr Cell kPassage[6] = {{0, 0}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {-2, 0}};
constexpr Cell kPassage2[6] = {{0, 0}, {0, -1}, {-1, -1}, {-2, -2}, {-1, -2}, {-1, -3}};

bool Ready(const TDXTextureSurface* s) { return s && s->isLoaded() && s->Image; }

} // namespace

TCastleDoor::TCastleDoor() : TCastleDoor(false) {}

TCastleDoor::TCastleDoor(bool second) : Second(second) {
    Dir = 0;
    DrawRowOffset = 1;
}

TCastleDoor2::TCastleDoor2() : TCastleDoor(true) {}

// State 0 opens the passage and blocks the frame, state 1 blocks the passage, and state 2 leaves
// everything walkable. In state 1 the frame is blocked for the first gate only. A first gate at
// (50, 60) in state 0 frees (50, 60), (50, 59), (49, 59), (49, 60), (49, 61) and (48, 60), and
// blocks (50, 58), (51, 59) and (51, 58).
void MarkGateFootprint(TMap* map, int x, int y, bool second, TDoorState state) {
    for (const Cell& c : kFrame) Mark(map, x + c.dx, y + c.dy, true);
    bool walkable = state != 1;
    if (!second)
        for (const Cell& c : kFrame) Mark(map, x + c.dx, y + c.dy, walkable);
    for (const Cell& c : second ? kPassage2 : kPassage) Mark(map, x + c.dx, y + c.dy, walkable);
    // Has to come last, because the passes above have just marked these same cells walkable.
    if (state == 0)
        for (const Cell& c : kFrame) Mark(map, x + c.dx, y + c.dy, false);
}

void TCastleDoor::ApplyDoorState(TDoorState state) { MarkGateFootprint(PlayMap(), CellX, CellY, Second, state); }

void TCastleDoor::CalcActorFrame() {
    // The second gate has no directions. With Dir at 0 the default case below always takes its
    // closed branch.
    if (Second) Dir = 0;
    // Cleared before BeginFrames can return early, so no action inherits the effect of an earlier
    // one. Only action 34 turns it on again.
    UseEffect = 0;
    // Any direction above 2 opens the gate; only the blow looks at it further.
    if (!BeginFrames(true)) return;
    const TRaceActionTable& t = *RaceTable;
    Name.assign(1, ' ');
    int64_t now = engine::nowMs();
    auto run = [&](const TActionFrames& rec) {
        StartFrame = rec.StartFrame;
        EndFrame = rec.StartFrame + rec.FrameCount - 1;
        FrameTime = rec.FrameTime;
        FrameTick = now;
    };
    switch (CurAction) {
    case 20:
        run(t[2]);
        // The cells open as soon as the animation starts, while GateOpen and Blocking wait for
        // ActionEnded.
        ApplyDoorState(0);
        break;
    case 21:
        run(t[3]);
        // Closing takes effect at its first frame, in contrast to opening.
        GateOpen = 0;
        Blocking = 1;
        ApplyDoorState(1);
        break;
    case 31:
        // The record holds eight directions, so a larger value would lead past its frames.
        if (Dir > 7) return;
        SetDirRun(t[7]);
        // The images come from record 7, but the pace is that of record 0.
        FrameTime = t[0].FrameTime;
        FrameTick = now;
        Shift(Dir, 0, 0, 1);
        break;
    case 32:
        // A destroyed gate rests on the last image of record 8, the record that action 34 plays
        // through, and its cells become walkable.
        StartFrame = EndFrame = t[8].DirEnd(0);
        IdleFrameCount = 0;
        ApplyDoorState(2);
        break;
    case 34:
        run(t[8]);
        Shift(Dir, 0, 0, 1);
        UseEffect = 1;
        ApplyDoorState(2);
        break;
    default:
        if (Dir > 2) {
            // Record 3 is the closing animation, so its first image shows the gate fully open.
            StartFrame = EndFrame = t[3].StartFrame;
            IdleFrameCount = 0;
            GateOpen = 1;
            Blocking = 0;
            ApplyDoorState(0);
        } else {
            StartFrame = EndFrame = t[0].DirStart(Dir);
            FrameTime = t[0].FrameTime;
            FrameTick = now;
            IdleFrameCount = 0;
            Shift(Dir, 0, 0, 1);
            GateOpen = 0;
            Blocking = 1;
            ApplyDoorState(1);
        }
        break;
    }
}

void TCastleDoor::ActionEnded() {
    if (CurAction == 20) {
        GateOpen = 1;
        Blocking = 0;
    }
}

// Death is tested before GateOpen, so a gate destroyed while open shows its wreck. DrawRowOffset
// is 2 for a dead or open gate and 1 for a closed one, and it changes together with the frame
// chosen here.
int TCastleDoor::GetDefaultFrame(bool) {
    BodyOffset = GetOffset(Appearance);
    const TRaceActionTable* t = GetRaceByPM(Race, Appearance);
    if (!t) return 0;
    if (Dead) {
        DrawRowOffset = 2;
        return (*t)[8].DirEnd(0);
    }
    if (GateOpen) {
        DrawRowOffset = 2;
        return (*t)[3].StartFrame;
    }
    DrawRowOffset = 1;
    return (*t)[0].DirStart(Dir > 7 ? 0 : Dir);
}

void TCastleDoor::Run() {
    if (TMap* map = PlayMap(); map && (map->BlockX() != SeenSquareX || map->BlockY() != SeenSquareY)) {
        // Death comes first here too. A gate destroyed while open must be marked with state 2,
        // since state 0 would block its frame cells again.
        ApplyDoorState(Dead ? 2 : GateOpen ? 0 : 1);
        SeenSquareX = map->BlockX();
        SeenSquareY = map->BlockY();
    }
    TActor::Run();
}

void TCastleDoor::LoadSurface() {
    TKXBaseImages* lib = GetMonImg(Appearance);
    if (!lib) return;
    TActor::LoadSurface();
    // The effect follows the body frame from image 120 on, so two frames after StartFrame it shows
    // 122.
    if (!Second && UseEffect && CurFrame >= StartFrame)
        EffectSurface = lib->GetCachedImage(120 + (CurFrame - StartFrame), &EffectX, &EffectY);
}

void TCastleDoor::DrawChr(engine::Node* node, int x, int y, bool shade, bool second) {
    TActor::DrawChr(node, x, y, shade, second);
    // Blended over the body after the actor is drawn, and left out of the shade pass.
    if (!Second && UseEffect && !shade && Ready(EffectSurface))
        TActorDrawBlend(node, x + EffectX + ShiftX, y + EffectY + ShiftY, EffectSurface, 1);
}

TWallStructure::TWallStructure() { Dir = 0; }

void TWallStructure::CalcActorFrame() {
    UseEffect = 0;
    if (!BeginFrames()) return;
    const TRaceActionTable& t = *RaceTable;
    Name.assign(1, ' ');
    // 0 lets the body follow CurFrame through TActor::LoadSurface; a value of 1 or more pins it to
    // that image.
    WallFrame = 0;
    int64_t now = engine::nowMs();
    switch (CurAction) {
    case 20:
    case 34:
        StartFrame = t[8].DirStart(0);
        EndFrame = t[8].DirEnd(0);
        FrameTime = t[8].FrameTime;
        FrameTick = now;
        UseEffect = 1;
        // Dir selects a picture of the wall here, not a facing. Record 8 drives the frame clock
        // while the body keeps this picture: with a record 0 that starts at 4 and Dir 2, WallFrame
        // is 6 and LoadSurface fetches BodyOffset + 6.
        WallFrame = t[0].StartFrame + Dir;
        if (CurAction == 34) Shift(Dir, 0, 0, 1);
        break;
    case 32:
        StartFrame = EndFrame = t[8].DirEnd(0);
        IdleFrameCount = 0;
        break;
    default:
        StandOnImage(t[0], t[0].StartFrame + Dir);
        FrameTick = now;
        break;
    }
}

int TWallStructure::GetDefaultFrame(bool) {
    BodyOffset = GetOffset(Appearance);
    const TRaceActionTable* t = GetRaceByPM(Race, Appearance);
    return t ? (*t)[0].StartFrame + Dir : 0;
}

void TWallStructure::Run() {
    TMap* map = PlayMap();
    // WallMarked remembers that the cell is blocked, so the grid is touched only when the wall
    // appears, dies or comes back to life, not on every pass.
    if (!Dead && !WallMarked) {
        Mark(map, CellX, CellY, false);
        WallMarked = 1;
    } else if (Dead && WallMarked) {
        Mark(map, CellX, CellY, true);
        WallMarked = 0;
    }
    TActor::Run();
}

void TWallStructure::LoadSurface() {
    TKXBaseImages* lib = GetMonImg(Appearance);
    if (!lib) return;
    if (WallFrame >= 1) BodySurface = lib->GetCachedImage(WallFrame + BodyOffset, &BodyX, &BodyY);
    else TActor::LoadSurface();
}

void TWallStructure::DrawChr(engine::Node* node, int x, int y, bool shade, bool second) {
    TActor::DrawChr(node, x, y, shade, second);
}
