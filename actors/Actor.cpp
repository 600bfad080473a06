/*
 * Drives an actor from queued messages to the image shown. SendMsg and UpdateMsg fill the queue;
 * ProcMsg takes messages out while CurAction is 0, and ReadyAction turns one into a cell, a
 * direction and a CurAction, for which CalcActorFrame picks StartFrame, EndFrame and FrameTime.
 * Move then steps walking and running by ticks, and Run steps the other actions by elapsed time.
 * Both set CurAction back to 0 at the end, which lets the next message through. The player's own
 * actor also remembers its cell before an action, so that MoveFail can return to it, and holds its
 * last frame until ServerAcceptNextAction agrees.
 */
#include "actors/Actor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "actors/ActionTables.h"
#include "actors/FeatureWord.h"
#include "core/Saturate.h"
#include "core/SceneManager.h"
#include "core/ServerText.h"
#include "core/SoundManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "images/ImageLibs.h"
#include "scene/GameScene.h"
#include "scene/MagicEffects.h"
#include "scene/SceneGlobals.h"

namespace {

// May be null, so callers test it before use.
GameScene* Scene() { return SceneManager::GetInstance()->getGameLayer(); }

bool IsClientCode(int code) { return code >= 3000 && code <= 3099; }

// The server code a kept client action continues as (0: not kept).
int KeptClientCode(int code) {
    // Most codes are the server code plus 3000; the others are listed one by one. A result of 0
    // makes ReadyAction go on with the code unchanged and store no PendingAction.
    switch (code) {
    case 3004: case 3010: case 3011: case 3012: case 3013: case 3014: case 3015: case 3016: case 3018:
    case 3019: case 3024: case 3070: case 3071: case 3072: case 3073: case 3085: case 3091: case 3093:
        return code - 3000;
    case 3017: return 17;
    case 3005: return 65069;
    case 3025: return 8;
    case 3031: return 58;
    case 3036: return 25;
    case 3037: return 26;
    case 3039: return 36;
    case 3040: return 57;
    case 3041: return 59;
    case 3042: return 20064;
    default: return 0;
    }
}

// ReadyAction asks this before it translates client codes, so a client walk, 3011, does not
// overwrite Feature and StateWord although it becomes 11 later.
bool CarriesAppearance(int code) {
    switch (code) {
    case 6: case 7: case 9: case 10: case 11: case 13: case 20: case 27: case 60: case 20110: return true;
    default: return false;
    }
}

// Direction 0 is up, and the numbers go clockwise: 2 is right, 4 is down, 6 is left. Y grows
// downwards.
constexpr int kDirDX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDirDY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

} // namespace

// Halves move away from zero: 2.5 gives 3 and -2.5 gives -3.
int RoundHalfAway(double v) { return int(std::lround(v)); }

// Reads a little-endian number from the record's raw bytes. Copying the bytes out first allows any
// offset, aligned or not, and building the value by shifts gives the same result on any host. An
// offset whose four bytes would not fit in the record gives 0.
int32_t TAbilityRecord::Int32At(int offset) const {
    if (offset < 0 || offset + 4 > int(sizeof(TAbilityRecord))) return 0;
    uint8_t b[4];
    std::memcpy(b, reinterpret_cast<const uint8_t*>(this) + offset, 4);
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

TActor::TActor() {
    int64_t now = engine::nowMs();
    ImageLoadTime = now;
    SoundTick = now;
}

TActor::~TActor() = default;

bool TActor::IsMyself() const { return g_MySelf == this; }

// A negative id stands for no sound and is skipped.
void TActor::Play(int id) {
    if (g_boSound && id >= 0) SoundManager::GetInstance()->PlaySound(id);
}

void TActor::PlayFile(const char* name) {
    if (g_boSound) SoundManager::GetInstance()->MyPlaySound(name, false);
}

// ---------------------------------------------------------------- queue

void TActor::SendMsg(uint16_t code, int x, int y, int dir, uint64_t feature, int state, int featureEx,
                     const std::string& text, int extra) {
    // Members that this parameter list lacks, such as Spell and TargetActorId, keep their initial
    // values; a message that needs them goes through the overload taking a TChrMsg.
    TChrMsg m;
    m.MsgCode = code;
    m.X = x;
    m.Y = y;
    m.Dir = dir;
    m.Feature = feature;
    m.State = state;
    m.FeatureEx = featureEx;
    m.Text = text;
    m.Extra = extra;
    SendMsg(std::move(m));
}

// Codes are cut to 16 bits here, so comparisons with queued codes can rely on that range. Messages
// leave in the order they came, as GetMessage takes from the front.
void TActor::SendMsg(TChrMsg msg) {
    msg.MsgCode &= 0xFFFF;
    MsgQueue.push_back(std::move(msg));
}

void TActor::UpdateMsg(uint16_t code, int x, int y, int dir, uint64_t feature, int state, int featureEx,
                       const std::string& text, int extra) {
    TChrMsg m;
    m.MsgCode = code;
    m.X = x;
    m.Y = y;
    m.Dir = dir;
    m.Feature = feature;
    m.State = state;
    m.FeatureEx = featureEx;
    m.Text = text;
    m.Extra = extra;
    UpdateMsg(std::move(m));
}

// Queues a message in place of older ones with the same code, so that just the newest waits. On
// the player's own actor it also drops all waiting client actions, whatever their code.
void TActor::UpdateMsg(TChrMsg msg) {
    int code = msg.MsgCode & 0xFFFF;
    bool own = IsMyself();
    // Walks from the back. erase returns the element after the removed one, and the next decrement
    // steps to the one before it, so none is skipped. With A, B, A queued and a new A arriving,
    // both old ones go and B stays.
    for (auto it = MsgQueue.end(); it != MsgQueue.begin();) {
        --it;
        if (it->MsgCode == code || (own && IsClientCode(it->MsgCode))) it = MsgQueue.erase(it);
    }
    SendMsg(std::move(msg));
}

bool TActor::GetMessage(TChrMsg& out) {
    if (MsgQueue.empty()) return false;
    out = std::move(MsgQueue.front());
    MsgQueue.pop_front();
    return true;
}

// Messages from the server stay queued; just codes 3000 to 3099 are dropped.
void TActor::CleanUserMsgs() {
    std::erase_if(MsgQueue, [](const TChrMsg& m) { return IsClientCode(m.MsgCode); });
}

// Goes on taking messages until one starts an action, so several that merely show an effect can be
// handled in one call. While an action runs nothing is taken, which keeps actions in order.
void TActor::ProcMsg() {
    if (CurAction != 0) return;
    GameScene* scene = Scene();
    TChrMsg msg;
    while (CurAction == 0 && GetMessage(msg)) {
        int code = msg.MsgCode;
        // At most one client action is tried per call, even when ReadyAction refuses it and
        // CurAction stays 0.
        if (IsClientCode(code)) {
            ReadyAction(std::move(msg));
            break;
        }
        switch (code) {
        case 800:
        case 806:
            if (scene)
                scene->MagicEffList.emplace_back(
                    new TScrollHideEffect(code == 800 ? 250 : 1590, 10, CellX, CellY, this));
            Play(109);
            break;
        case 801:
        case 807:
            if (scene) scene->MagicEffList.emplace_back(new TCharEffect(code == 801 ? 260 : 1600, 10, this));
            Play(110);
            // The arrival effect is followed by an ordinary turn: under code 10, ReadyAction takes
            // the cell, direction, feature and state from the message.
            msg.MsgCode = 10;
            ReadyAction(std::move(msg));
            break;
        case 812: {
            if (scene) {
                auto* e = new TScrollHideEffect(1400, 7, CellX, CellY, this);
                e->Images = g_WasseMagicImages;
                scene->MagicEffList.emplace_back(e);
            }
            PlayFile("rushmove.mp3");
            Play(109);
            break;
        }
        case 813:
            ReadyAction(std::move(msg));
            PlayFile("rushmove.mp3");
            Play(110);
            break;
        case 31:
            // Read before the message is moved into ReadyAction.
            StruckBy = msg.Extra;
            ReadyAction(std::move(msg));
            break;
        // Taken off the queue without any effect on the actor.
        case 9600:
        case 9916:
        case 9918:
        case 9921:
            break;
        default:
            ReadyAction(std::move(msg));
            break;
        }
    }
}

// Makes a message the actor's current action. The order matters: revival comes first, then the
// checks that may refuse, then the saved cell, the new state, the frames and finally death. A
// refusal returns with CurAction untouched, so the next message can be tried.
void TActor::ReadyAction(TChrMsg msg) {
    bool own = IsMyself();
    GameScene* scene = Scene();
    int code = msg.MsgCode;
    // Action 7 is ended by Move putting the actor back on this cell.
    PrevCellX = CellX;
    PrevCellY = CellY;

    // Clears Dead before the test below; otherwise the revival itself would be ignored as a
    // message to a dead actor.
    if (code == 27) {
        Dead = 0;
        Skeleton = 0;
        DrawRowOffset = 0;
        if (own && scene) scene->SetSceneGray(false);
    }

    if (!Dead) {
        if (CarriesAppearance(code)) {
            // Tested before Feature and StateWord are written, so a refused run leaves both as
            // they were.
            if (code == 13 && own && scene && !scene->CanRun(CellX, CellY, msg.X, msg.Y, 0)) return;
            Feature = int32_t(uint32_t(msg.Feature));
            StateWord = msg.State;
        }
        if (own) {
            // The way is checked when the step is taken up, not when it was queued, so it is
            // judged from the cell the actor stands on now.
            if (code == 3011 && scene && !scene->CanWalk(msg.X, msg.Y, 0)) return;
            if (code == 3013 && scene && !scene->CanRun(CellX, CellY, msg.X, msg.Y, 0)) return;
            // PendingAction keeps the request under its client code, while code changes to the
            // server's number, which selects the animation.
            if (int server = KeptClientCode(code)) {
                PendingAction = msg;
                if (code == 3017) {
                    // PendingAction is a copy, so putting the magic id in its Dir leaves the real
                    // direction in msg.Dir for the cast below. Without Spell data the code stays
                    // 3017 and none of the cast's fields are set.
                    if (msg.Spell) {
                        PendingAction.Dir = msg.Spell->MagicId;
                        code = 17;
                    }
                } else {
                    code = server;
                }
                if (code == 65069 && msg.TargetActorId && scene) {
                    if (TActor* target = scene->FindActor(msg.TargetActorId)) {
                        TargetX = target->CellX;
                        TargetY = target->CellY;
                        TargetId = target->ObjectId;
                    }
                }
            }
            // Must be stored before the new cell is written below, since MoveFail restores the own
            // actor from these three values.
            SavedCellX = CellX;
            SavedCellY = CellY;
            SavedDir = Dir;
        }

        if (code == 638 || code == 639) {
            // spell results change nothing here
        } else if (code == 17) {
            // Here X and Y are the target of the spell, so the actor turns but keeps its own cell.
            Dir = uint8_t(msg.Dir);
            if (msg.Spell) {
                const TSpellInfo& s = *msg.Spell;
                SpellState = s.State;
                SpellMagicId = s.MagicId;
                SpellTargetId = s.TargetId;
                SpellMagicType = s.MagicType;
                SpellEffect = s.EffectNumber;
                SpellTargetX = s.TargetX;
                SpellTargetY = s.TargetY;
                SpellFlag = s.Flag;
                SpellValue = s.Value;
                // A negative state means the answer is still awaited: SpellStep holds the cast
                // before its firing frame until ProcHurryMsg changes the value or MagicTimeOut
                // gives up.
                SpellState = -1;
                SpellTargetX = msg.X;
                SpellTargetY = msg.Y;
            }
        } else if (code == 31) {
            // X carries a value here and not a cell, so the actor stays where it is. The frame
            // time falls by 5 ms per level: level 10 gives 150 ms, and from level 24 on it stays
            // at 80.
            StruckValue = msg.X;
            // 80 to 200 ms: a level from the server below 0 does not hold the actor struck.
            StruckFrameTime = int32_t(std::clamp<int64_t>(200 - 5 * int64_t(Ability.Int32At(0)), 80, 200));
        } else {
            CellX = msg.X;
            CellY = msg.Y;
            Dir = uint8_t(msg.Dir);
        }

        if (code != 638 && code != 639) {
            CurAction = code;
            if (own) LastMoveKind = (code == 11 || code == 13) ? code : 0;
            CalcActorFrame();
        }
    } else if (code == 33) {
        // Once the actor is dead, this is the one code that still starts an action. Skeleton makes
        // GetDefaultFrame show the death end image afterwards.
        CurAction = 33;
        CalcActorFrame();
        Skeleton = 1;
    }

    // Comes after the frames are chosen, because with Dead already set the block above would skip
    // them. For 32 the body appears at once in its final image, and for 34 it falls through the
    // whole run.
    if (code == 32 || code == 34) {
        Dead = 1;
        DrawRowOffset = 2;
        if (scene) {
            scene->ActorDied(this);
            scene->SetActorDrawLevel(this, 1);
        }
        if (own) {
            g_boAutoDig = false;
            if (scene) scene->SetSceneGray(true);
        }
    }
    RunSound();
}

// Picks spell answers out of the queue wherever they stand, without waiting for CurAction to
// become 0. ProcMsg could not deliver them in time, since the cast that waits for them is itself
// the current action.
void TActor::ProcHurryMsg() {
    for (auto it = MsgQueue.begin(); it != MsgQueue.end();) {
        // The general message fields are reused: X is the target's id, Dir the effect, and Feature
        // and State the target cell. Any positive state lets Run fire the spell. When no cast is
        // open, the message stays queued and ReadyAction later lets it pass without an action.
        if (it->MsgCode == 638 && SpellState != 0) {
            SpellState = 111;
            SpellTargetId = it->X;
            // A larger value leaves the magic type that was set when the cast began.
            if (it->Y <= 15) SpellMagicType = it->Y;
            SpellEffect = it->Dir;
            SpellTargetX = int32_t(uint32_t(it->Feature));
            SpellTargetY = it->State;
            SpellFlag = 1;
            it = MsgQueue.erase(it);
        } else if (it->MsgCode == 639 && SpellState != 0) {
            // A state of 0 ends the waiting, and Run then passes the firing frame without
            // releasing a spell.
            SpellState = 0;
            it = MsgQueue.erase(it);
        } else {
            ++it;
        }
    }
}

void TActor::CleanCharMapSetting(int x, int y) {
    TActor* own = g_MySelf ? g_MySelf : this;
    own->CellX = x;
    own->CellY = y;
    own->DrawCellX = x;
    own->DrawCellY = y;
    // The saved cell is replaced as well, so that a later MoveFail does not return the actor to a
    // cell from before the change.
    SavedCellX = x;
    SavedCellY = y;
    CurAction = 0;
    CurFrame = -1;
    CleanUserMsgs();
}

// Gives up a move. The own actor goes back to the cell and direction saved by ReadyAction, while
// other actors stay where the server put them. Waiting client actions are dropped too, as they
// were queued on the assumption that this move would succeed.
void TActor::MoveFail() {
    CurAction = 0;
    MoveEnded = 1;
    if (IsMyself()) {
        CellX = SavedCellX;
        CellY = SavedCellY;
        Dir = uint8_t(SavedDir);
    }
    CleanUserMsgs();
}

void TActor::RunMoveFail() { MoveFail(); }

// Unlike MoveFail, this keeps the cell and the queue as they are.
void TActor::CancelAction() {
    CurAction = 0;
    MoveEnded = 1;
}

bool TActor::CanCancelAction() const { return CurAction == 14 && !UseEffect; }
bool TActor::IsIdle() const { return CurAction == 0 && MsgQueue.empty(); }
// Already true while the last frame is showing, before Run or Move has cleared CurAction.
bool TActor::ActionFinished() const { return CurAction == 0 || CurFrame >= EndFrame; }

// Returns 1 for yes and -1 for no. Both count as true in a plain condition, so compare the result
// with 0; the same holds for CanRun.
int TActor::CanWalk() const {
    return engine::nowMs() - g_dwLatestSpellTick < g_dwMagicPKDelayTime ? -1 : 1;
}

int TActor::CanRun() const { return Ability.Int32At(24) < 10 ? -1 : 1; }

// Asking has a side effect: past the limit the spell state is cleared, so the cast goes on without
// firing.
bool TActor::MagicTimeOut() {
    int64_t limit = IsMyself() ? 3000 : 2000;
    if (engine::nowMs() - SpellTick > limit) {
        SpellState = 0;
        return true;
    }
    return false;
}

// Breaks long speech into lines for display. SayLines counts the breaks that were inserted, so it
// is 0 for text of up to 60 bytes.
void TActor::Say(const std::string& said) {
    const std::string text = FitServerText(said, kSpeechBytes, "an actor's speech");
    SayLines = 0;
    if (text.size() <= 60) {
        SayText = text;
    } else {
        std::string out;
        out.reserve(text.size() + text.size() / 60 + 1);
        int count = 0;
        bool inside = false;
        for (unsigned char c : text) {
            // The break goes in before the next character, so a line that is exactly full at the
            // end of the text gets no empty line after it. Bytes above 127 are taken in pairs, and
            // inside prevents a break between the two. Each such byte adds 2, so a line holds 60
            // ASCII characters or 15 pairs.
            if (count >= 60 && !inside) {
                out += '\n';
                ++SayLines;
                count = 0;
            }
            if (c >= 1 && c <= 127) {
                count += 1;
            } else {
                count += 2;
                inside = !inside;
            }
            out += char(c);
        }
        SayText = std::move(out);
    }
    SayColor = 255;
    SayTick = engine::nowMs();
}

int TActor::CheckSayColor() const {
    if (Dead) return 248;
    return SayColorSet ? SayColor : 255;
}

void TActor::BLaddidxout(int& a, int& b) {
    ++a;
    --b;
}

// ---------------------------------------------------------------- appearance

bool TActor::UnpackHumanFeatures(bool fullHairTable) {
    int hair = HAIRfeature(Feature) & 0xFF;
    // Each look takes two neighbouring numbers, one per sex. Dress byte 3 with Sex 1 gives 7, and
    // at 600 images per body BodyOffset becomes 4200.
    Dress = uint16_t(Sex + 2 * (DRESSfeature(Feature) & 0xFF));
    Weapon = uint16_t(Sex + 2 * (WEAPONfeature(Feature) & 0xFF));
    Horse = uint8_t(Horsefeature(FeatureEx));
    WingEffect = uint8_t(Effectfeature(FeatureEx));
    ShopState = uint8_t(myshopSture(FeatureShop));
    BodyOffset = Dress * 600;
    WeaponEffect = uint8_t(WEAPONeffe(FeatureWeaponEffect));
    Job = uint8_t(HUMJob(FeatureJob));
    Hidden = uint8_t(Hidefeature(FeatureJob));
    Fushen = uint8_t(fushenfeature(FeatureJob));
    HumToMon = uint16_t(HumToMonfeature(FeatureHumToMon));
    FHmdoe = uint16_t(FHmdoefeature(FeatureFHmdoe));
    Hair = uint8_t(hair);

    // A transformed player is drawn from monster images. The false result says that the hair,
    // weapon and wing offsets were not worked out and still hold earlier values.
    if (HumToMon != 0) {
        RaceTable = GetRaceByPM(HumToMonRace, 0);
        HumToMonImages = GetMonImg(HumToMon);
        HumToMonOffset = GetOffset(HumToMon);
        return false;
    }
    HumToMonImages = nullptr;
    if (Hair == 0) {
        HairOffset = -1;
    } else {
        // Large values pack two numbers: 123 becomes Hair 12 with variant 3. Smaller ones serve as
        // both.
        if (Hair >= 100) {
            HairVariant = Hair % 10;
            Hair = Hair / 10;
        } else {
            HairVariant = Hair;
        }
        HumanLayerOffsets o = HairOffsetsOf(Job, Sex, Hair, fullHairTable);
        HairOffset = o.HairOffset;
        if (Job < 3) {
            HairBallOffset = o.HairBallOffset;
            HairComboOffset = o.HairComboOffset;
        }
    }
    WeaponOffset = Weapon * 600;
    // When a helper sets keep, its result is ignored and the earlier offset stays in use.
    bool keep = false;
    int glow = WeaponEffectOffsetOf(Sex, WeaponEffect, keep);
    if (!keep) WeaponEffectOffset = glow;
    int wing = WingOffsetOf(WingEffect, keep);
    if (!keep) WingOffset = wing;
    return true;
}

// Updates the looks without touching the running action. For monsters just the offset changes
// here; BeginFrames selects the race table when the next action starts.
void TActor::FeatureChanged() {
    if (Race == 50) return;
    if (IsHuman()) {
        UnpackHumanFeatures(true);
        return;
    }
    Appearance = uint16_t(APPRfeature(Feature));
    BodyOffset = GetOffset(Appearance);
}

// ---------------------------------------------------------------- frames

void TActor::SetDirRun(const TActionFrames& rec) {
    // Needs Dir in 0 to 7, as a larger one would run into another action's images. BeginFrames
    // rejects such directions unless its caller asks otherwise.
    StartFrame = rec.DirStart(Dir);
    EndFrame = rec.DirEnd(Dir);
}

void TActor::SetDirRecord(const TActionFrames& rec) {
    SetDirRun(rec);
    FrameTime = rec.FrameTime;
}

void TActor::CalcMoveFrames(const TActionFrames& rec, int shiftDir) {
    SetDirRecord(rec);
    FrameTick = engine::nowMs();
    StepCount = 0;
    MoveStep = 1;
    // Tick 0 of the move: the actor already owns the new cell but is drawn on the old one. Six
    // images give a total of 3 * 5 + 1 = 16 ticks, the same length Move uses.
    Shift(shiftDir, 1, 0, 3 * (EndFrame - StartFrame) + 1);
}

// Chooses the image run and frame time for CurAction. Codes it does not know leave the previous
// run and FrameTick in place.
void TActor::CalcActorFrame() {
    Spelling = 0;
    if (!BeginFrames()) return;
    const TRaceActionTable& t = *RaceTable;
    int64_t now = engine::nowMs();
    switch (CurAction) {
    case 6:
    case 7:
    case 11:
    case 60:
        CalcMoveFrames(t[1], Dir);
        break;
    case 9:
        // The images face Dir while the shift goes the other way, so the actor slides backwards.
        CalcMoveFrames(t[1], GetBack(Dir));
        break;
    case 10:
        TurnFrames(t[0], true);
        break;
    case 14:
        SetDirRecord(t[2]);
        // Starts the four seconds during which DefaultMotion asks for the battle stance.
        WarModeTime = now;
        Shift(Dir, 0, 0, 1);
        break;
    case 31:
        SetDirRun(t[7]);
        FrameTime = StruckFrameTime;
        Shift(Dir, 0, 0, 1);
        break;
    case 32:
        // Start and end are the same image, so the dying run is skipped and its final image shown.
        StartFrame = EndFrame = t[8].DirEnd(Dir);
        FrameTime = t[8].FrameTime;
        break;
    case 33:
        StartFrame = t[9].StartFrame + Dir;
        EndFrame = StartFrame + t[9].FrameCount - 1;
        FrameTime = t[9].FrameTime;
        break;
    case 34:
        SetDirRecord(t[8]);
        break;
    default:
        return;
    }
    FrameTick = now;
}

// Gives the image for an actor without an action. A living one shows its stand run advanced by
// IdleFrame; a negative IdleFrame shows the first image. A dead one keeps the end of the dying run
// or, as a skeleton, the death end image. IdleFrameCount is set here for NextIdleFrame to wrap at.
int TActor::GetDefaultFrame(bool) {
    if (!RaceTable || Dir > 7) return 0;
    const TRaceActionTable& t = *RaceTable;
    if (!Dead) {
        IdleFrameCount = t[0].FrameCount;
        int start = t[0].DirStart(Dir);
        return (IdleFrame >= 0 && IdleFrame < t[0].FrameCount) ? start + IdleFrame : start;
    }
    if (Skeleton) return t[9].StartFrame;
    return t[8].DirEnd(Dir);
}

void TActor::DefaultMotion() {
    Reverse = 0;
    bool stance = false;
    if (WarMode) {
        if (engine::nowMs() - WarModeTime <= 4000) stance = true;
        else WarMode = 0;
    }
    CurFrame = GetDefaultFrame(stance);
    Shift(Dir, 0, 1, 1);
}

// Called by Run while CurAction still names the action that is ending.
void TActor::ActionEnded() {}
void TActor::RunFrameAction(int) {}
int TActor::Light() { return LightRadius; }
void TActor::DrawChrshop(engine::Node*, int, int) {}
void TActor::DrawChrEff(engine::Node*, int, int, bool, int, bool) {}

// ---------------------------------------------------------------- run loop and movement

void TActor::Shift(int dir, int step, int tick, int total) {
    DrawCellX = CellX;
    DrawCellY = CellY;
    if (dir < 0 || dir > 7) return;
    // A total of 0 or less counts as 1, and tick is capped at it. Callers use this to ask for the
    // finished position without knowing the length.
    int h = total > 0 ? total : 1;
    int c = std::min(tick, h);
    int d = h - c;
    int e = h > 15 ? 1 : 0;
    int r = d;
    // Moves the moment at which the drawn cell changes, not the pixel position. With 16 ticks the
    // old cell is kept up to tick 8 for directions 2 and 6, tick 7 for 0 and 4, tick 10 for 1 and
    // 7, and tick 6 for 3 and 5.
    switch (dir) {
    case 0: case 4: r = d - e; break;
    case 1: case 7: r = d + 2 * e; break;
    case 3: case 5: r = d - 2 * e; break;
    default: break;
    }
    int k = RoundHalfAway(double(r) / h) * step;
    int dx = kDirDX[dir], dy = kDirDY[dir];
    DrawCellX -= dx * k;
    DrawCellY -= dy * k;
    double px = 48.0 * step / h, py = 32.0 * step / h;
    // k is either 0 or step. Moving right one cell in 16 ticks, tick 8 gives the old cell plus 24
    // pixels, and tick 9 gives the new cell minus 21, which is the old one plus 27, so the motion
    // stays even across the change.
    if (k == step) {
        ShiftX = dx * RoundHalfAway(px * c);
        ShiftY = dy * RoundHalfAway(py * c);
    } else {
        ShiftX = -dx * RoundHalfAway(px * d);
        ShiftY = -dy * RoundHalfAway(py * d);
    }
    if (dx == 0) ShiftX = 0;
    if (dy == 0) ShiftY = 0;
}

// Two or more waiting messages mean the actor lags behind the server, so its frames run faster.
// The own actor never hurries.
void TActor::SetHurry() { Hurry = (!IsMyself() && MsgQueue.size() >= 2) ? 1 : 0; }

// Advances a move by one tick per call and returns whether CurAction was a move at all. Speed
// therefore depends on how often it is called, not on FrameTime.
bool TActor::Move(int) {
    bool own = IsMyself();
    int before = CurFrame;
    int64_t now = engine::nowMs();
    bool handled = false;
    SetHurry();
    if (InSmrgetFrames(CurAction)) {
        handled = true;
        if (own && g_boSound) {
            if (StepCount == 4) Play(FootstepSound);
            else if (StepCount == 12 && FootstepSound >= 0) Play(FootstepSound + 1);
        }
        int s = ++StepCount;
        // A new move arrives with CurFrame at -1. Until tick 3 no image is chosen; then the frame
        // goes to one before the start, and the increment below brings it to the first image.
        if ((CurFrame < StartFrame || CurFrame > EndFrame) && InTargetFrames(s)) CurFrame = StartFrame - 1;
        if (CurFrame < EndFrame) {
            if (InTargetFrames(s)) ++CurFrame;
            // Hurried runs take two images per step tick, so six images are through at tick 9
            // instead of 16.
            if ((CurAction == 11 || CurAction == 13) && Hurry && CurFrame < EndFrame && InTargetFrames(s))
                ++CurFrame;
        }
        // On the last frame the actor stands centred on its destination.
        int m = CurFrame >= EndFrame ? 0 : EndFrame - StartFrame + 1;
        // Six images give 16 ticks. On the last frame m is 0, the total becomes -2, and Shift
        // treats that as a finished move.
        Shift(Dir, MoveStep, s, 3 * m - 2);
        if (StepCount > 15) StepCount = 0;
        bool ended = false;
        if (CurFrame >= EndFrame) {
            if (CurAction == 71) {
                RunActSound(CurFrame - StartFrame);
                HitEffectOn = 0;
                if (own && ServerAcceptNextAction()) AuToUseSerieMagic(400);
            }
            // The own actor holds its last frame, already on the new cell, until the next action
            // is allowed. Others end at once.
            if (!own || ServerAcceptNextAction()) {
                CurAction = 0;
                MoveEnded = 1;
                LastMoveTick = now;
                ended = true;
            }
        }
        if (!ended) {
            if (own && (CurAction == 6 || CurAction == 60 || CurAction == 71)) {
                g_dwDizzyDelayStart = now;
                g_dwDizzyDelayTime = 300;
            }
            // Stops three images before the end and returns to the cell held before the action.
            if (CurAction == 7 && CurFrame >= EndFrame - 3) {
                CurAction = 0;
                MoveEnded = 1;
                CellX = DrawCellX = PrevCellX;
                CellY = DrawCellY = PrevCellY;
            }
        }
    } else if (CurAction == 9) {
        handled = true;
        // Plays the run from its end, two images per call. With images 80 to 85 the frame goes
        // from 86 to 84, 82 and 80, at ticks 2, 4 and 6 of 6, so the step takes three calls.
        if (CurFrame > EndFrame || CurFrame < StartFrame) CurFrame = EndFrame + 1;
        if (CurFrame > StartFrame) {
            --CurFrame;
            if (CurFrame > StartFrame) --CurFrame;
            Shift(GetBack(Dir), MoveStep, EndFrame + 1 - CurFrame, EndFrame + 1 - StartFrame);
        }
        if (CurFrame <= StartFrame) {
            CurAction = 0;
            MoveEnded = 1;
            LastMoveTick = now;
            if (own) {
                g_dwDizzyDelayStart = now;
                g_dwDizzyDelayTime = 1000;
            }
        }
    }
    // Images are loaded once per call, after all frame changes are done.
    ReloadIfChanged(before, now);
    return handled;
}

// The spell rate has priority over Hurry: with a base of 90 ms another actor's cast takes 50 ms
// per image, and a hurried action 60.
int TActor::RunFrameTime(int base) const {
    if (!IsMyself() && Spelling) return RoundHalfAway(base / 1.8);
    if (Hurry) return RoundHalfAway(base * 2.0 / 3.0);
    return base;
}

void TActor::FireSpell() {
    GameScene* scene = Scene();
    bool flying = false;
    if (scene)
        scene->NewMagic(this, SpellState, SpellEffect, CellX, CellY, SpellTargetX, SpellTargetY, SpellTargetId,
                        SpellMagicType, SpellFlag != 0, SpellValue, flying);
    // NewMagic reports through flying whether the spell travels, which decides between the firing
    // sound and the target sound.
    Play(flying ? SpellFireSound : SpellTargetSound);
}

void TActor::SpellStep(int64_t now) {
    // The frame at which a cast waits. While SpellState is negative nothing advances; an answer or
    // a time-out lets both counters go on, and Run then sees the firing frame.
    if (SpellFrame == SpellFireFrame - 2) {
        if (SpellState < 0 && !MagicTimeOut()) return;
        ++CurFrame;
        ++SpellFrame;
        FrameTick = now;
        return;
    }
    if (MagicTimeOut()) {
        SpellState = 0;
        ++CurFrame;
    } else if (CurFrame < EndFrame - 1) {
        ++CurFrame;
    }
    ++SpellFrame;
    FrameTick = now;
}

void TActor::NextIdleFrame() {
    // A negative IdleFrame counts up through 0 without being wrapped, which holds the first
    // standing image for that many steps.
    if (++IdleFrame >= IdleFrameCount && IdleFrame >= 0) IdleFrame = 0;
}

// Advances timed actions and the idle posture. Moves are left to Move, since stepping them here
// too would advance them twice.
void TActor::Run() {
    if (InActionSet(CurAction)) return;
    SetHurry();
    // Passes the position within the run, which is negative on the first pass of a new action
    // because CurFrame is then -1.
    if (g_boSound) RunActSound(CurFrame - StartFrame);
    RunFrameAction(CurFrame - StartFrame);
    int before = CurFrame;
    int64_t now = engine::nowMs();
    bool own = IsMyself();
    if (CurAction != 0) {
        if (CurFrame < StartFrame || CurFrame > EndFrame) CurFrame = StartFrame;
        int t = RunFrameTime(FrameTime);
        if (now - FrameTick > t) {
            if (CurFrame < EndFrame) {
                if (!Spelling) {
                    ++CurFrame;
                    FrameTick = now;
                } else {
                    SpellStep(now);
                }
            } else {
                if (DeleteAfterAction) DeleteMe = 1;
                if (!own || ServerAcceptNextAction()) {
                    ActionEnded();
                    CurAction = 0;
                    Spelling = 0;
                }
            }
            // Checked after the step, so the spell leaves as soon as the cast reaches the firing
            // frame. Clearing the state afterwards keeps it from firing twice.
            if (Spelling && SpellFrame == SpellFireFrame - 1) {
                if (SpellState >= 1) FireSpell();
                SpellState = 0;
            }
        }
        // Renewed throughout an action, so idling starts fresh afterwards. At one idle step per
        // 500 ms, -10 keeps these appearances on their first image for about five seconds.
        IdleFrame = (Appearance == 0 || Appearance == 1 || Appearance == 43) ? -10 : 0;
        IdleTick = now;
    } else if (Race == 50 && Appearance >= 54 && Appearance <= 58) {
        // These figures animate at the pace of their own table, without the pause after a move.
        if (now - IdleTick > FrameTime) {
            IdleTick = now;
            NextIdleFrame();
        }
        DefaultMotion();
    } else {
        IdlePosture(now, 200, 500);
    }
    ReloadIfChanged(before, now);
}

void TActor::IdlePosture(int64_t now, int64_t afterMove, int64_t every) {
    // Shortly after a move the last walking image stays, so a following step is not interrupted by
    // a standing one.
    if (now - LastMoveTick <= afterMove) return;
    if (now - IdleTick > every) {
        IdleTick = now;
        NextIdleFrame();
    }
    DefaultMotion();
}

// A plainer stepper than the one in Run: it neither waits for the server nor handles spells. On
// Ended, CurAction is already 0 while CurFrame still shows the last image.
TActor::StepResult TActor::ActionFrameStep(int64_t now) {
    if (CurFrame < StartFrame || CurFrame > EndFrame) CurFrame = StartFrame;
    int t = Hurry ? RoundHalfAway(FrameTime * 2.0 / 3.0) : FrameTime;
    if (now - FrameTick <= t) return StepResult::None;
    if (CurFrame < EndFrame) {
        ++CurFrame;
        FrameTick = now;
        return StepResult::Advanced;
    }
    CurAction = 0;
    return StepResult::Ended;
}

TActor::StepResult TActor::MonsterFrameStep(int64_t now) {
    if (CurAction == 0) {
        IdlePosture(now, 200, 500);
        return StepResult::None;
    }
    StepResult result = ActionFrameStep(now);
    IdleFrame = 0;
    IdleTick = now;
    return result;
}

// Resets the frame and looks up offset and table for a new action. Null means a direction out of
// range or a race without a table, and the caller must then choose no frames.
const TRaceActionTable* TActor::BeginFrames(bool anyDirection) {
    CurFrame = -1;
    BodyOffset = GetOffset(Appearance);
    RaceTable = GetRaceByPM(Race, Appearance);
    if (Dir > 7 && !anyDirection) {
        NoteDirectionOutOfRange();
        return nullptr;
    }
    return RaceTable;
}

void TActor::NoteDirectionOutOfRange() const {
    // Shared by all actors, so repeated bad directions give one log line per program run.
    static bool logged = false;
    if (logged) return;
    logged = true;
    engine::log("actor %d: direction %d is out of range; its frames are not chosen", ObjectId, int(Dir));
}

// Without byDir the run of direction 0 is used whichever way the actor faces.
void TActor::TurnFrames(const TActionFrames& rec, bool byDir) {
    if (byDir) {
        SetDirRun(rec);
    } else {
        StartFrame = rec.StartFrame;
        EndFrame = rec.StartFrame + rec.FrameCount - 1;
    }
    FrameTime = rec.FrameTime;
    IdleFrameCount = rec.FrameCount;
    Shift(Dir, 0, 0, 1);
}

// Holds one image. With start equal to end there is nothing to advance, and the actor is marked as
// blocking.
void TActor::StandOnImage(const TActionFrames& rec, int image) {
    StartFrame = EndFrame = image;
    FrameTime = rec.FrameTime;
    IdleFrameCount = 0;
    Shift(Dir, 0, 0, 1);
    Blocking = 1;
}

// Returns whether the effect is still showing, so the result can serve as the next value of on.
// The last image keeps its full time before false comes back.
bool TActor::EffectClockStep(bool on, bool hurried, int64_t now) {
    if (!on) return false;
    int64_t e = hurried ? RoundHalfAway(EffectFrameTime * 2.0 / 3.0) : EffectFrameTime;
    if (now - EffectTick <= e) return true;
    EffectTick = now;
    if (EffectFrame >= EffectEnd) return false;
    ++EffectFrame;
    return true;
}

// Covers struck and the death actions that monsters share; false leaves any other action to the
// caller. Unlike CalcActorFrame, 33 does not add Dir, so all directions show the same remains.
bool TActor::MonsterEndFrames(const TRaceActionTable& t) {
    switch (CurAction) {
    case 31:
        SetDirRun(t[7]);
        FrameTime = StruckFrameTime;
        return true;
    case 32:
        StartFrame = EndFrame = t[8].DirEnd(Dir);
        FrameTime = t[8].FrameTime;
        return true;
    case 33:
        StartFrame = t[9].StartFrame;
        EndFrame = StartFrame + t[9].FrameCount - 1;
        FrameTime = t[9].FrameTime;
        return true;
    case 34:
        SetDirRecord(t[8]);
        return true;
    default:
        return false;
    }
}

// Loads the surface again after a minute on the same frame. ReloadIfChanged restarts the same
// clock, so an animated actor seldom gets here.
void TActor::RefreshOldImages() {
    int64_t now = engine::nowMs();
    if (now - ImageLoadTime > 60000) {
        ImageLoadTime = now;
        LoadSurface();
    }
}

void TActor::ReloadIfChanged(int before, int64_t now) {
    if (CurFrame == before) return;
    ImageLoadTime = now;
    LoadSurface();
}
