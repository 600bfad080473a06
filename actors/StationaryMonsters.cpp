// Monsters that never walk: they appear and vanish in place, mostly without
// directions; the queen, the dragon's still body and its guards.
#include "actors/ActionTables.h"
#include "actors/MonsterActors.h"
#include "engine/core/Clock.h"
#include "images/ImageLibs.h"

namespace {

bool Ready(const TDXTextureSurface* s) { return s && s->isLoaded() && s->Image; }

// The images of a record at direction 0.
void Plain(TActor& a, const TActionFrames& r) {
    a.StartFrame = r.StartFrame;
    a.EndFrame = r.StartFrame + r.FrameCount - 1;
    a.FrameTime = r.FrameTime;
}

// The living idle image: record 0's first image + IdleFrame (no direction).
int LivingIdle(TActor& a, const TRaceActionTable& t) {
    // Callers also rely on this write: it stores how many idle images the record has.
    a.IdleFrameCount = t[0].FrameCount;
    return t[0].StartFrame + ((a.IdleFrame >= 0 && a.IdleFrame < t[0].FrameCount) ? a.IdleFrame : 0);
}

} // namespace

void TKillingHerb::CalcActorFrame() {
    // The comma runs left to right, so Spelling is cleared even when BeginFrames finds no table.
    const TRaceActionTable* table = (Spelling = 0, BeginFrames());
    if (!table) return;
    const TRaceActionTable& t = *table;
    switch (CurAction) {
    case 10:
        TurnFrames(t[0], false);
        break;
    case 14:
        SetDirRecord(t[2]);
        WarModeTime = engine::nowMs();
        Shift(Dir, 0, 0, 1);
        break;
    case 20:
        // Appearing uses record 1 and vanishing record 9, both without direction, while the attack
        // in record 2 has directions.
        Plain(*this, t[1]);
        MoveStep = 1;
        StepCount = 0;
        Shift(Dir, 0, 0, 1);
        break;
    case 21:
        Plain(*this, t[9]);
        // Marks the actor for removal once the vanishing images have played.
        DeleteAfterAction = 1;
        break;
    default:
        if (CurAction == 33 || !MonsterEndFrames(t)) return;
        break;
    }
    FrameTick = engine::nowMs();
}

int TKillingHerb::GetDefaultFrame(bool) {
    const TRaceActionTable* t = GetRaceByPM(Race, Appearance);
    if (!t || Dir > 7) return 0;
    // Only the corpse depends on direction here; the living image ignores it.
    if (Dead) return Skeleton ? (*t)[9].StartFrame : (*t)[8].DirEnd(Dir);
    return LivingIdle(*this, *t);
}

void TBigHeartMon::CalcActorFrame() {
    // Dir must be 0 before the base runs, so that records with directions use their first row.
    Dir = 0;
    TKillingHerb::CalcActorFrame();
}

void TSpiderHouseMon::CalcActorFrame() {
    Dir = 0;
    // This goes straight to TActor and bypasses the rules of TKillingHerb.
    TActor::CalcActorFrame();
}

int TMineMon::GetDefaultFrame(bool) { return 0; }

void TCentipedeKingMon::CalcActorFrame() {
    // Vanishing is passed on before Dir is reset, so it keeps the current direction.
    if (CurAction == 21) {
        TKillingHerb::CalcActorFrame();
        return;
    }
    Dir = 0;
    if (CurAction != 14) {
        TKillingHerb::CalcActorFrame();
        return;
    }
    const TRaceActionTable* t = (Spelling = 0, BeginFrames());
    if (!t) return;
    // The attack uses record 3, unlike the base class, which uses record 2.
    Plain(*this, (*t)[3]);
    // Only arms the effect; Run starts it when the attack has reached its sixth image.
    AttackPending = 1;
    EffectStart = EffectFrame = 0;
    // Frames 0 to 9 are ten images; at 62 ms each they last a little over 0.6 seconds.
    EffectEnd = 9;
    EffectFrameTime = 62;
    Shift(0, 0, 0, 1);
    FrameTick = engine::nowMs();
}

void TCentipedeKingMon::LoadEffect() {
    // Cleared first, so that DrawEff finds nothing to draw when the effect is off or the library
    // is missing.
    EffectSurface = nullptr;
    TKXBaseImages* lib = GetMonImg(140);
    // Effect frame 4 is image 104.
    if (UseEffect && lib) EffectSurface = lib->GetCachedImage(100 + EffectFrame - EffectStart, &EffectX, &EffectY);
}

void TCentipedeKingMon::Run() {
    if (CurAction == 9 || CurAction == 11 || CurAction == 13) return;
    int64_t now = engine::nowMs();
    // The test is >= 5 and not == 5, so the effect starts even if that exact frame is passed
    // between two calls. Clearing AttackPending keeps it to one start per attack.
    if (AttackPending && CurFrame - StartFrame >= 5) {
        AttackPending = 0;
        UseEffect = 1;
        EffectFrame = 0;
        EffectTick = now;
        LoadEffect();
    }
    if (UseEffect && now - EffectTick > EffectFrameTime) {
        EffectTick = now;
        // The last image gets its full time too; the flag drops only at the following tick.
        if (EffectFrame < EffectEnd) {
            ++EffectFrame;
            LoadEffect();
        } else {
            UseEffect = 0;
        }
    }
    TActor::Run();
}

void TCentipedeKingMon::LoadSurface() {
    TActor::LoadSurface();
    LoadEffect();
}

void TCentipedeKingMon::DrawEff(engine::Node* node, int x, int y) {
    if (UseEffect && Ready(EffectSurface))
        TActorDrawBlend(node, x + EffectX + ShiftX - 48, y + EffectY + ShiftY - 122, EffectSurface, 2);
}

// Whatever the action, the range is frames 0 to 1 at 400 ms, and no race record is read for it.
// Action 20 only resets the step and shift.
void TDragonBody::CalcActorFrame() {
    Dir = 0;
    if (!(Spelling = 0, BeginFrames())) return;
    if (CurAction == 20) {
        MoveStep = 1;
        StepCount = 0;
        Shift(0, 0, 0, 1);
    }
    StartFrame = 0;
    EndFrame = 1;
    FrameTime = 400;
}

void TDragonBody::LoadSurface() {
    // The picture depends on the appearance alone, not on CurFrame. Without the library the
    // previous surface stays.
    if (g_WDragonImages) BodySurface = g_WDragonImages->GetCachedImage(GetOffset(Appearance), &BodyX, &BodyY);
}

void TDragonBody::DrawEff(engine::Node* node, int x, int y) {
    if (Dir > 7) return;
    RefreshOldImages();
    // The body itself is blended here, in the effect pass.
    if (Ready(BodySurface)) TActorDrawBlend(node, x + BodyX + ShiftX, y + BodyY + ShiftY, BodySurface, 1);
}

void TBeeQueen::CalcActorFrame() {
    const TRaceActionTable* table = (Spelling = 0, BeginFrames());
    if (!table) return;
    const TRaceActionTable& t = *table;
    switch (CurAction) {
    case 10:
        TurnFrames(t[0], false);
        break;
    case 14:
        Plain(*this, t[2]);
        WarModeTime = engine::nowMs();
        Shift(Dir, 0, 0, 1);
        break;
    case 31:
        Plain(*this, t[7]);
        // The struck time of the actor replaces the one Plain has just taken from the record, so
        // this line must come second.
        FrameTime = StruckFrameTime;
        break;
    case 32:
        // Action 32 holds the last death image, while action 34 plays the whole record.
        StartFrame = EndFrame = t[8].DirEnd(0);
        FrameTime = t[8].FrameTime;
        break;
    case 34:
        Plain(*this, t[8]);
        break;
    default:
        // Other actions keep the frame range and tick they had.
        return;
    }
    FrameTick = engine::nowMs();
}

int TBeeQueen::GetDefaultFrame(bool) {
    const TRaceActionTable* t = GetRaceByPM(Race, Appearance);
    // There is no range test on Dir, because the images used here do not depend on it.
    if (!t) return 0;
    return Dead ? (*t)[8].DirEnd(0) : LivingIdle(*this, *t);
}

TFireDragonGuard::TFireDragonGuard() { Dir = 0; }

void TFireDragonGuard::CalcActorFrame() {
    UseEffect = 0;
    if (!BeginFrames()) return;
    const TRaceActionTable& t = *RaceTable;
    if (CurAction == 20018 || CurAction == 23) {
        Plain(*this, t[2]);
        // Action 20018 plays the same images as 23 but 80 ms slower per image: 120 would become
        // 200.
        if (CurAction == 20018) FrameTime += 80;
        Shift(Dir, 0, 0, 1);
        UseEffect = 1;
    } else {
        // In other actions the guard stands on one image chosen by Dir, the same one
        // GetDefaultFrame returns.
        StandOnImage(t[0], t[0].StartFrame + Dir);
    }
    FrameTick = engine::nowMs();
}

int TFireDragonGuard::GetDefaultFrame(bool) {
    const TRaceActionTable* t = GetRaceByPM(Race, Appearance);
    return t ? (*t)[0].StartFrame + Dir : 0;
}

void TFireDragonGuard::LoadSurface() {
    if (!g_WDragonImages) return;
    // Direction 1 has its own set 20 images further on; other directions share the first.
    int look = GetOffset(Appearance) + (Dir == 1 ? 22 : 2);
    BodySurface = g_WDragonImages->GetCachedImage(look, &BodyX, &BodyY);
    if (UseEffect && CurFrame >= 0)
        EffectSurface = g_WDragonImages->GetCachedImage(look + EndFrame + StartFrame - CurFrame, &EffectX, &EffectY);
}

void TFireDragonGuard::DrawChr(engine::Node* node, int x, int y, bool shade, bool second) {
    TActor::DrawChr(node, x, y, shade, second);
    // The effect is left out when shade is set and otherwise blends over the body that the base
    // has just drawn.
    if (UseEffect && !shade && Ready(EffectSurface))
        TActorDrawBlend(node, x + EffectX + ShiftX, y + EffectY + ShiftY, EffectSurface, 1);
}
