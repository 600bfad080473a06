/*
 * Turns a player character's current action into a run of frames and plays it tick by tick.
 * CalcActorFrame unpacks the features first, because they decide between the human table and a
 * monster's, then sets the frame range, pace, movement and one-shot flags; HumSpellFrames does
 * this for casts. Run advances that range, holds or ends it, and sets off spells, shots and skill
 * effects at fixed frames. SpellFrame counts a cast separately from the body's CurFrame, so a cast
 * can outlast its body frames. A positive SpellState marks a spell still to be fired.
 */
#include "actors/HumActor.h"

#include "actors/ActionTables.h"
#include "actors/ClEvent.h"
#include "actors/ShowEffects.h"
#include "core/SceneManager.h"
#include "engine/core/Clock.h"
#include "images/ImageLibs.h"
#include "scene/GameScene.h"
#include "scene/MagicEffects.h"
#include "scene/SceneGlobals.h"

namespace {

GameScene* Scene() { return SceneManager::GetInstance()->getGameLayer(); }

// The weapon-skill effect kind of a hit-like action (0 none).
int WeaponSkillKind(int action) {
    // Kinds count from 1, since DrawChrEff passes kind - 1 to the effect lookup. Plain hits such
    // as 14 and 58 fall to 0 and get no effect.
    switch (action) {
    case 8: return 4;
    case 18: return 1;
    case 19: return 2;
    case 24: return 3;
    case 25: return 6;
    case 26: return 7;
    case 57: return 8;
    case 59: return 10;
    case 20096: return 12;
    default: return 0;
    }
}

// ComboFrame in the drawing code tests the same range, 104 to 111; the two must stay equal, or the
// frames and the image libraries would no longer match.
bool IsComboSpell(int effect) { return effect >= 104 && effect <= 111; }

} // namespace

THumActor::THumActor() { WingTick = engine::nowMs(); }

THumActor::~THumActor() = default;

// Both parts are needed: a shape without a frame table moves by the human table. LoadSurface
// instead asks for the shape's image library.
bool THumActor::IsTransformed() const { return HumToMon != 0 && RaceTable != nullptr; }

void THumActor::UnpackFeatures() {
    HumToMonOffset = -1;
    UnpackHumanFeatures(false);
    // Drops the monster table once the shape is gone, so no later lookup reads its frames.
    if (HumToMon == 0) RaceTable = nullptr;
}

void THumActor::HumSpellFrames() {
    const TActionFrames* rec = &HA[12];
    if (IsTransformed()) {
        // Frames come from the monster's attack record, but the pace stays that of the human cast.
        rec = &(*RaceTable)[2];
        HumFrameTime = HA[12].FrameTime;
        // While this is set during a cast, LoadSurface returns at once and the body keeps the
        // picture it already had.
        if (SpellEffect == 18 || SpellEffect == 19) SpellKeepImage = 1;
        SetDirRun(*rec);
    } else {
        switch (SpellEffect) {
        case 79: rec = &HA[16]; ActionLight = 4; break;
        case 104: rec = &HA[28]; break;
        case 105: rec = &HA[22]; break;
        case 106: rec = &HA[31]; break;
        case 107: rec = &HA[25]; break;
        case 108: rec = &HA[29]; break;
        case 109: rec = &HA[32]; break;
        case 110: rec = &HA[33]; break;
        case 111: rec = &HA[34]; break;
        case 135: rec = &HA[6]; break;
        case 138: rec = &HA[10]; break;
        case 140: rec = &HA[38]; break;
        default: break;
        }
        if (IsComboSpell(SpellEffect)) {
            ActionLight = 4;
            // The fire frame has to be set here, because the general switch further down leaves
            // 104 to 111 alone.
            switch (SpellEffect) {
            case 104: SpellFireFrame = 11; SpellFireFrame2 = 9; break;
            case 109: case 110: SpellFireFrame = 12; SpellFireFrame2 = 8; break;
            case 111: SpellFireFrame = 14; SpellFireFrame2 = 6; break;
            default: SpellFireFrame = 10; SpellFireFrame2 = 0; break;
            }
        }
        SetDirRun(*rec);
        HumFrameTime = rec->FrameTime;
    }
    SpellFrame = 0;
    Spelling = 1;
    switch (SpellEffect) {
    case 22: SpellFireFrame = 10; ActionLight = 4; break;
    // Halves the pace chosen above, so this switch has to come after the record has set
    // HumFrameTime.
    case 26: SpellFireFrame = 20; HumFrameTime /= 2; ActionLight = 2; break;
    case 35: SpellFireFrame = 15; ActionLight = 2; break;
    case 43: SpellFireFrame = 20; ActionLight = 2; break;
    case 52: case 136: SpellFireFrame = 9; break;
    case 66: SpellFireFrame = 16; break;
    case 77: SpellFireFrame = 18; break;
    case 78: case 79: SpellFireFrame = 8; break;
    case 91: case 134: SpellFireFrame = 10; break;
    case 100: case 101: case 132: SpellFireFrame = 6; break;
    // Listed only to keep the default from overwriting the combo fire frames with 10.
    case 104: case 105: case 106: case 107: case 108: case 109: case 110: case 111: break;
    case 120: SpellFireFrame = 40; break;
    case 141: case 142: SpellFireFrame = 7; break;
    default: SpellFireFrame = 10; ActionLight = 2; break;
    }
    int64_t now = engine::nowMs();
    SpellTick = now;
    WarMode = 1;
    WarModeTime = now;
    Shift(Dir, 0, 0, 1);
}

void THumActor::CalcActorFrame() {
    // Cleared first because Run and the drawing code read these flags; a walk after a cast would
    // otherwise still count as casting.
    Spelling = 0;
    SpellKeepImage = 0;
    HitEffectOn = 0;
    BallPosture = 0;
    // Lies below every range, so Run moves it to StartFrame on its next step; until then
    // LoadSurface skips the negative frame.
    CurFrame = -1;
    UnpackFeatures();
    if (Dir > 7) {
        NoteDirectionOutOfRange();
        return;
    }
    bool mon = IsTransformed();
    const TRaceActionTable* t = RaceTable;
    int64_t now = engine::nowMs();
    // Takes the human record, or the monster record of the given role when transformed: 0 idle, 1
    // walking, 2 attacking, 7 struck, 8 dying. It returns a copy for callers that need the frame
    // count.
    auto use = [&](const TActionFrames& human, int role) {
        const TActionFrames& rec = mon ? (*t)[role] : human;
        SetDirRun(rec);
        HumFrameTime = rec.FrameTime;
        return rec;
    };
    auto stance = [&] {
        WarMode = 1;
        WarModeTime = now;
    };
    auto centred = [&] { Shift(Dir, 0, 0, 1); };
    auto moveSetup = [&](const TActionFrames& rec, int step, int dir) {
        StepCount = 0;
        MoveStep = step;
        // A record of six frames gives 3 * 6 - 2 = 16 as the last argument.
        Shift(dir, step, 0, 3 * rec.FrameCount - 2);
    };
    // The kind selects the skill's images and what Run sets off near the end of the action; the
    // light lasts while HitEffectOn is set.
    auto skill = [&](int kind) {
        HitEffectOn = 1;
        HitEffectKind = kind;
        ActionLight = 2;
    };
    switch (CurAction) {
    case 4:
        use(Sex == 0 ? HA[7] : HA[8], 2);
        stance();
        centred();
        // Makes LoadSurface use the ball images for hair and for dresses 100 to 107. It has to
        // follow the reset at the top.
        BallPosture = 1;
        break;
    case 6:
    case 60: {
        // Flips on each walk, so consecutive steps alternate between HA[3] and HA[4]. Action 60
        // flips it too but plays HA[16].
        StepToggle = StepToggle ? 0 : 1;
        const TActionFrames& human = CurAction == 60 ? HA[16] : (StepToggle == 1 ? HA[3] : HA[4]);
        auto rec = use(human, 1);
        moveSetup(rec, 1, Dir);
        break;
    }
    case 7: {
        auto rec = use(HA[2], 1);
        moveSetup(rec, 1, Dir);
        break;
    }
    case 8: case 14: case 18: case 19: case 24: case 25: case 26: case 57: case 58: case 59: case 20096:
        use(HA[6], 2);
        stance();
        centred();
        if (int kind = WeaponSkillKind(CurAction)) skill(kind);
        break;
    case 65069:
        use(HA[6], 2);
        stance();
        centred();
        // RunFrameAction clears this when it throws, which limits each action to one shot.
        FlyShotPending = 1;
        break;
    case 9:
    case 11: {
        auto rec = use(Hidden ? HA[39] : HA[1], 1);
        moveSetup(rec, 1, CurAction == 9 ? GetBack(Dir) : Dir);
        break;
    }
    case 13: {
        auto rec = use(Hidden ? HA[40] : HA[2], 1);
        // Covers two cells in one action, where actions 9 and 11 cover one.
        moveSetup(rec, 2, Dir);
        break;
    }
    case 10: {
        auto rec = use(HA[0], 0);
        IdleFrameCount = rec.FrameCount;
        centred();
        break;
    }
    case 12:
        use(HA[13], 0);
        break;
    case 15:
        use(HA[9], 2);
        stance();
        centred();
        break;
    case 16:
    case 20064:
        use(HA[10], 2);
        stance();
        centred();
        if (CurAction == 20064) skill(11);
        break;
    case 93:
        SetDirRun(HA[10]);
        HumFrameTime = HA[10].FrameTime;
        stance();
        centred();
        break;
    case 17:
        HumSpellFrames();
        break;
    case 31:
        use(HA[14], 7);
        // Replaces the pace that use() has just taken from the record, so it must come after that
        // call.
        HumFrameTime = StruckFrameTime;
        centred();
        AnimTick = now;
        // Restarts the struck shield: DrawChrEff shows its images for counts 0 to 2, and Run
        // raises the count about every 100 ms.
        ShieldFrame = 0;
        break;
    case 34:
        use(HA[15], 8);
        break;
    case 70: case 72: case 73: {
        const TActionFrames& rec = CurAction == 70 ? HA[19] : CurAction == 72 ? HA[20] : HA[22];
        SetDirRun(rec);
        HumFrameTime = rec.FrameTime;
        stance();
        skill(CurAction == 70 ? 13 : CurAction == 72 ? 15 : 16);
        break;
    }
    case 71:
        SetDirRun(HA[18]);
        HumFrameTime = HA[18].FrameTime;
        stance();
        skill(14);
        Shift(Dir, 1, 0, HA[18].FrameCount);
        break;
    case 85:
    case 91:
        if (CurAction == 91) use(HA[36], 2);
        else {
            SetDirRun(HA[36]);
            HumFrameTime = HA[36].FrameTime;
        }
        stance();
        skill(CurAction == 85 ? 20 : 21);
        centred();
        break;
    default:
        // An unknown action leaves FrameTick and the earlier frame range untouched.
        return;
    }
    FrameTick = now;
}

int THumActor::GetDefaultFrame(bool warMode) {
    if (Dir > 7) return 0;
    if (IsTransformed()) {
        const TRaceActionTable& t = *RaceTable;
        // A dead actor rests on the last frame of the dying record for its direction.
        if (Dead) return t[8].DirEnd(Dir);
        if (warMode) return t[0].DirStart(Dir);
        IdleFrameCount = t[0].FrameCount;
        int start = t[0].DirStart(Dir);
        // An idle frame outside the record, such as the -10 that Run sets, gives the first frame
        // instead.
        return (IdleFrame >= 0 && IdleFrame < t[0].FrameCount) ? start + IdleFrame : start;
    }
    // Returns the standing body to the normal images after action 4.
    BallPosture = 0;
    if (Dead) return HA[15].DirEnd(Dir);
    if (warMode) return HA[5].DirStart(Dir);
    IdleFrameCount = HA[0].FrameCount;
    int start = HA[0].DirStart(Dir);
    return (IdleFrame >= 0 && IdleFrame < HA[0].FrameCount) ? start + IdleFrame : start;
}

void THumActor::DefaultMotion() {
    TActor::DefaultMotion();
    // A monster's shape is drawn without wings and weapon glow; a stall
    // kept meanwhile still shows its sign.
    LoadShopSign();
    if (!IsTransformed()) {
        LoadWings();
        LoadWeaponEffect();
    }
}

int THumActor::Light() {
    // The action's light can only widen the actor's own, and only while a cast or skill effect is
    // running.
    if (LightRadius >= ActionLight) return LightRadius;
    return (Spelling || HitEffectOn) ? ActionLight : LightRadius;
}

void THumActor::Run() {
    int64_t now = engine::nowMs();
    bool own = IsMyself();
    if (now - AnimTick > 100) {
        AnimTick = now;
        if (++AnimCounter > 99999) AnimCounter = 0;
        ++ShieldFrame;
    }
    if (Hidden && now - HideTick > 80) {
        HideTick = now;
        HideFrame = (HideFrame + 1) % 10;
    }
    if (Fushen && now - FushenTick > 50) {
        FushenTick = now;
        FushenFrame = (FushenFrame + 1) % 19;
    }
    if (InActionSet(CurAction) || CurAction == 20110) {
        Hurry = 0;
        // The shared counters above have already moved on, but these actions get no frame step
        // here.
        return;
    }
    SetHurry();
    int frame = CurFrame - StartFrame;
    RunActSound(frame);
    // Called on every tick, not once per frame, so its one-time effects depend on pending flags.
    RunFrameAction(frame);
    int before = CurFrame;
    if (CurAction != 0) {
        if (CurFrame < StartFrame || CurFrame > EndFrame) CurFrame = StartFrame;
        int t;
        // With a frame time of 90 ms, another player's cast steps every 50 ms and a hurried action
        // every 60 ms.
        if (!own && Spelling) t = RoundHalfAway(HumFrameTime / 1.8);
        else if (Hurry) t = RoundHalfAway(HumFrameTime * 2.0 / 3.0);
        else t = int(HumFrameTime);
        bool comboHold = Spelling && (SpellEffect == 79 || IsComboSpell(SpellEffect) || SpellEffect == 141);
        if (now - FrameTick >= t) {
            if (CurFrame >= EndFrame) {
                // The body waits on its last frame while the cast counts on. With ten body frames
                // and a fire frame of 14, SpellFrame is 9 when the body arrives and climbs to 13
                // before the action may end.
                if (comboHold && SpellFrame < SpellFireFrame - 1) {
                    ++SpellFrame;
                    FrameTick = now;
                } else if (own && !ServerAcceptNextAction()) {
                    // The own player holds the last frame until the server accepts. FrameTick is
                    // not renewed, so the question is asked again on the next tick.
                    HitEffectOn = 0;
                } else {
                    // Must run before the fields below are cleared, since both tests read the
                    // action that is ending.
                    if (own && comboHold && IsComboSpell(SpellEffect)) AuToUseSerieMagic(1000);
                    if (own && !Spelling && CurAction >= 70 && CurAction <= 73) AuToUseSerieMagic(400);
                    CurAction = 0;
                    Spelling = 0;
                    SpellKeepImage = 0;
                    HitEffectOn = 0;
                }
            } else if (!Spelling) {
                ++CurFrame;
                FrameTick = now;
            } else if (SpellEffect == 141 || IsComboSpell(SpellEffect)) {
                ++CurFrame;
                if (SpellFrame < SpellFireFrame - 1) ++SpellFrame;
                FrameTick = now;
            } else {
                SpellStep(now);
            }
            // Sits inside the time gate, so it is checked once per step rather than on every tick
            // the frame is shown.
            if (HitEffectOn && CurFrame == EndFrame - 1) {
                switch (HitEffectKind) {
                case 8: ShowMyShow(this, 1, 0, 0); break;
                case 10: ShowMyShow(this, 3, CellX, CellY); break;
                case 12: ShowMyShow(this, 6, 0, 0); break;
                case 7:
                    ShowMyShow(this, 2, CellX, CellY);
                    if (own) {
                        G_Earthquake = true;
                        OffEartTime = 1;
                        AllEartTime = now;
                    }
                    break;
                default: break;
                }
            }
            if (Spelling && SpellEffect != 79 && SpellEffect != 135 && SpellEffect != 138) {
                bool fired = false;
                if (SpellEffect == 110) {
                    // Effect 110 fires up to three times, at counts 5, 7 and 9, so SpellState has
                    // to survive until the count reaches its last value, 11.
                    if (SpellState > 0 && (SpellFrame == 5 || SpellFrame == 7 || SpellFrame == 9)) {
                        FireSpell();
                        fired = true;
                    }
                    if (SpellFrame == SpellFireFrame - 1) SpellState = 0;
                } else if (SpellFrame == SpellFireFrame - 1 && SpellState > 0) {
                    FireSpell();
                    fired = true;
                    // Clearing the state keeps a held last frame from firing the spell again.
                    SpellState = 0;
                }
                if (own && (fired || SpellFrame == SpellFireFrame - 1)) g_dwLatestSpellTick = now;
            }
        }
        IdleFrame = IsHuman() ? 0 : -10;
        // Renewed throughout the action, so idle timing starts only when the action is over.
        IdleTick = now;
    } else {
        IdlePosture(now, 100, 250);
    }
    ReloadIfChanged(before, now);
}

void THumActor::RunFrameAction(int frame) {
    // Worked out anew on each tick; from the fourth frame of action 65069 it makes DrawChr leave
    // out the weapon.
    FlyShotOn = 0;
    GameScene* scene = Scene();
    if (CurAction == 65069) {
        if (frame >= 3) FlyShotOn = 1;
        if (frame == 3 && FlyShotPending) {
            FlyShotPending = 0;
            if (scene) {
                TMagicEff* shot = scene->NewFlyObject(this, CellX, CellY, TargetX, TargetY, TargetId, 3);
                if (shot && g_WMonImagesArr[2]) {
                    shot->Images = g_WMonImagesArr[2];
                    if (auto* axe = dynamic_cast<TFlyingAxe*>(shot)) {
                        axe->ProjectileBase = 447;
                        axe->ReadyDistance = 40;
                    }
                }
            }
        }
    } else if (CurAction == 15 && frame == 5 && DigEffectPending) {
        // Cleared at once, because the sixth frame stays up for several ticks and would otherwise
        // add more effects and sounds.
        DigEffectPending = 0;
        if (scene) {
            auto* e = new TMapEffect(Dir * 8, 3, CellX, CellY);
            e->FrameMs = 80;
            e->Images = g_WEffectImages;
            scene->MagicEffList.emplace_back(e);
        }
        // If this cell already has an event of type 3, its Param grows by one with each dig.
        if (TClEvent* pile = EventMan.GetEvent(CellX, CellY, 3)) ++pile->Param;
        Play(91);
        Play(92);
    }
}
