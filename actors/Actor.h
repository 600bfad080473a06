#pragma once
// The actor model: every figure on the map (player characters, NPCs,
// monsters, doors and walls) is a TActor or one of its subclasses. An actor
// queues the server's messages about it (TChrMsg) and starts them one at a
// time, each time it has finished its current action; the play scene steps
// it on every frame (ProcMsg, Move or Run, ProcHurryMsg) and draws it in its
// map row. Main thread only.
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Node;
}
class TKXBaseImages;
struct TDXTextureSurface;
struct TRaceActionTable;

// One spell of a queued spell action (17, 3017), copied into the actor when
// the spell starts.
struct TSpellInfo {
    int32_t State = 0;
    int32_t MagicId = 0;
    int32_t TargetId = 0;
    int32_t MagicType = 0;
    int32_t EffectNumber = 0;
    int32_t TargetX = 0;
    int32_t TargetY = 0;
    uint8_t Flag = 0;
    int32_t Value = 0;
};

// One queued action of an actor. A spell record and a target actor travel
// as their own fields (the record held by value, the actor by object id),
// so nothing queued can leak or outlive what it names.
struct TChrMsg {
    int32_t MsgCode = 0;   // server code, or 3000 + code for an own local action
    int32_t X = 0, Y = 0;  // target cell
    int32_t Dir = 0;       // only the low byte counts
    int32_t State = 0;     // state bits for StateWord
    uint64_t Feature = 0;  // feature word; for 638 the low 32 bits are the target x
    int32_t FeatureEx = 0;
    std::string Text;
    int32_t Extra = 0;     // for 31: the attacker's object id
    std::optional<TSpellInfo> Spell; // spell actions 17 and 3017
    int32_t TargetActorId = 0;       // action 3005: the actor shot at (0 none)
};

// One floating HP/MP number over an actor.
struct HPChangeRecord {
    uint8_t Kind = 0;       // selects the digit images
    std::string Digits;     // the amount in decimal
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
    int32_t Style = 0;      // 888: the large digits
};

// One looping icon effect over an actor.
struct TIconEffectEntry {
    uint16_t FirstImage = 0;
    int16_t OffsetX = 0;
    int16_t OffsetY = 0;
    uint8_t FrameCount = 0;
    uint8_t Shown = 0;
};
// The icon effects of an actor, 65 bytes on the wire: an on flag and 8
// entries (only the first 7 are drawn).
struct TIconEffects {
    uint8_t On = 0;
    TIconEffectEntry Entries[8];
};

// The ability record of an actor (70 bytes from the server, little-endian);
// other actors than the own one get only CharLevel and the hit points.
#pragma pack(push, 1)
struct TAbilityRecord {
    int32_t CharLevel = 0;
    uint16_t DefenseLo = 0, DefenseHi = 0;
    uint16_t MagicDefenseLo = 0, MagicDefenseHi = 0;
    uint16_t AttackLo = 0, AttackHi = 0;
    uint16_t MagicLo = 0, MagicHi = 0;
    uint16_t TaoLo = 0, TaoHi = 0;
    int32_t HP = 0, MP = 0, MaxHP = 0, MaxMP = 0;
    int32_t Experience = 0, ExpToLevel = 0;
    uint16_t BagWeight = 0, BagWeightMax = 0;
    uint16_t WornWeight = 0, WornWeightMax = 0;
    uint16_t WristWeight = 0, WristWeightMax = 0;
    uint8_t Unused[10] = {};
    int32_t Int32At(int offset) const;
};
#pragma pack(pop)
static_assert(sizeof(TAbilityRecord) == 70, "TAbilityRecord is 70 bytes on the wire");

// An empty polymorphic base.
class ActorBase {
public:
    virtual ~ActorBase() = default;
};

class TActor : public ActorBase {
public:
    TActor();
    ~TActor() override;
    TActor(const TActor&) = delete;
    TActor& operator=(const TActor&) = delete;

    // ---- the virtual operations, in slot order (every class keeps these)
    virtual void CalcActorFrame();
    virtual void DefaultMotion();
    virtual int GetDefaultFrame(bool warMode);
    virtual void SetSound();
    virtual void Run();
    virtual void RunSound();
    virtual void RunActSound(int frame);
    virtual void RunFrameAction(int frame);
    virtual void ActionEnded();
    virtual void FeatureChanged();
    virtual int Light();
    virtual void LoadSurface();
    virtual void DrawChrshop(engine::Node* node, int x, int y);
    virtual void DrawChr(engine::Node* node, int x, int y, bool shade, bool second);
    virtual void DrawChrEff(engine::Node* node, int x, int y, bool shade, int pass, bool second);
    virtual void DrawEff(engine::Node* node, int x, int y);

    // ---- queue
    void SendMsg(uint16_t code, int x, int y, int dir, uint64_t feature, int state, int featureEx,
                 const std::string& text, int extra);
    void SendMsg(TChrMsg msg);
    // Drops queued messages of the same code (and, on the own actor, every
    // queued client action) before queueing this one.
    void UpdateMsg(uint16_t code, int x, int y, int dir, uint64_t feature, int state, int featureEx,
                   const std::string& text, int extra);
    void UpdateMsg(TChrMsg msg);
    bool GetMessage(TChrMsg& out);
    void ProcMsg();
    void ReadyAction(TChrMsg msg);
    void ProcHurryMsg();
    void CleanUserMsgs();
    void CleanCharMapSetting(int x, int y);
    void MoveFail();
    void RunMoveFail();
    void CancelAction();
    bool CanCancelAction() const;
    bool IsIdle() const;
    bool ActionFinished() const;
    int CanWalk() const;
    int CanRun() const;
    bool MagicTimeOut();
    void Say(const std::string& text);
    int CheckSayColor() const;
    void BLaddidxout(int& a, int& b);
    void DrawEffIconIdx() {}

    // ---- run loop and movement
    bool Move(int unused);
    void Shift(int dir, int step, int tick, int total);
    // Images of direction `Dir` of a record.
    void SetDirRun(const struct TActionFrames& rec);
    // A record by direction: its images of direction `Dir` at its frame time.
    void SetDirRecord(const struct TActionFrames& rec);
    // The start of a frame choice: no frame shown yet, the body offset and
    // the race's table of the appearance; null without a table or with a
    // direction out of range (nothing is chosen then).
    // `anyDirection`: a direction above 7 does not stop the frame choice
    // (for classes whose frames do not depend on it).
    const TRaceActionTable* BeginFrames(bool anyDirection = false);
    // Logs (once for the process) that a direction out of range chose no frames.
    void NoteDirectionOutOfRange() const;

    // One step of the effect clock while `on`: the next effect frame once its
    // time (two thirds when `hurried`) has passed, off after the last; the new state.
    bool EffectClockStep(bool on, bool hurried, int64_t now);

    // ---- drawing
    int GetDrawEffectValue() const;
    void DrawEffSurface(engine::Node* node, TDXTextureSurface* surface, int x, int y, bool shade, int tint);
    void TActorDrawBlend(engine::Node* node, int x, int y, TDXTextureSurface* surface, int blendType);
    void DrawMyShow(engine::Node* node, int x, int y);
    void DrawAddBlood(engine::Node* node, int x, int y);
    void PomihmpDrawOut(engine::Node* node, int x, int y, int kind, const std::string& digits, int style);

    bool IsMyself() const;
    // The blow and weapon sounds of a struck action, by the attacker (null: unknown).
    void ChooseStruckSounds(const TActor* attacker);
    bool IsHuman() const { return Race == 0 || Race == 1 || Race == 150; }

    // ---- identity and place
    int32_t ObjectId = 0;
    std::string Name;
    std::string Texts[3]; // filled and read by the play scene only
    int32_t CellX = 0, CellY = 0;
    uint8_t Dir = 0;
    int32_t DrawCellX = 0, DrawCellY = 0;
    int32_t ShiftX = 0, ShiftY = 0;
    int32_t PrevCellX = 0, PrevCellY = 0;
    int32_t SavedCellX = 0, SavedCellY = 0, SavedDir = 0;
    int32_t ScreenX = 0, ScreenY = 0;

    // ---- appearance
    uint8_t Race = 0, Sex = 0, Job = 0, Hair = 0, HairVariant = 0;
    uint16_t Dress = 0, Weapon = 0, WeaponEffect = 0;
    uint8_t Horse = 0, WingEffect = 0;
    uint16_t Appearance = 0;
    uint8_t Hidden = 0, Fushen = 0;
    uint16_t HumToMon = 0;
    uint8_t HumToMonRace = 0;
    int32_t HumToMonOffset = 0;
    TKXBaseImages* HumToMonImages = nullptr;
    uint16_t FHmdoe = 0;
    uint8_t ShopState = 0;
    int32_t Feature = 0, FeatureEx = 0, FeatureWeaponEffect = 0, FeatureJob = 0, FeatureHumToMon = 0,
            FeatureFHmdoe = 0, FeatureShop = 0;
    int32_t SavedFeature = 0, SavedFeatureEx = 0, SavedWeaponEffect = 0, SavedWingEffect = 0;
    int32_t StateWord = 0;
    TAbilityRecord Ability;

    // ---- life
    uint8_t Dead = 0, Skeleton = 0;
    uint8_t DeleteMe = 0, DeleteAfterAction = 0;
    int32_t ChangeFaceId = 0, ChangeFaceFeature = 0, ChangeFaceState = 0;

    // ---- action and frames
    int32_t CurAction = 0;
    const TRaceActionTable* RaceTable = nullptr;
    int32_t StartFrame = 0, EndFrame = 0, CurFrame = -1;
    int32_t FrameTime = 0;
    int64_t FrameTick = 0;
    int32_t BodyOffset = 0;
    uint8_t Hurry = 0, MoveEnded = 0;
    int32_t StepCount = 0, MoveStep = 0, LastMoveKind = 0;
    uint8_t Reverse = 0;
    int32_t IdleFrame = 0;
    int64_t IdleTick = 0;
    int32_t IdleFrameCount = 0;
    int64_t LastMoveTick = 0;
    uint8_t WarMode = 0;
    int64_t WarModeTime = 0;
    int32_t StruckFrameTime = 0, StruckBy = 0, StruckValue = 0;
    uint8_t UseEffect = 0;
    int32_t EffectStart = 0, EffectFrame = -1, EffectEnd = 0;
    int64_t EffectTick = 0, EffectFrameTime = 0;
    int32_t TargetX = 0, TargetY = 0, TargetId = 0;
    uint8_t FlyShotPending = 0;
    uint8_t DigEffectPending = 0;

    // ---- spell
    int32_t SpellState = 0;
    int32_t SpellMagicId = 0, SpellTargetId = 0, SpellMagicType = 0, SpellEffect = 0, SpellTargetX = 0,
            SpellTargetY = 0, SpellValue = 0;
    uint8_t SpellFlag = 0;
    uint8_t Spelling = 0;
    int64_t SpellTick = 0;
    int32_t SpellFrame = 0, SpellFireFrame = 10, SpellFireFrame2 = 0;

    // ---- drawing
    TDXTextureSurface* BodySurface = nullptr; // owned by its image library
    int32_t BodyX = 0, BodyY = 0;
    int32_t HairX = 0, HairY = 0, WeaponX = 0, WeaponY = 0, Weapon2X = 0, Weapon2Y = 0, WingX = 0, WingY = 0,
            WeaponEffectX = 0, WeaponEffectY = 0, ShopSignX = 0, ShopSignY = 0;
    int32_t HairOffset = 0, HairBallOffset = 0, HairComboOffset = 0, WingOffset = 0, WeaponOffset = 0,
            WeaponEffectOffset = 0;
    uint8_t BallPosture = 0;
    int32_t WeaponInFront = 0;
    uint8_t HitEffectOn = 0;
    int32_t HitEffectKind = 0;
    uint8_t SpellKeepImage = 0;
    // The light radius ("Light" in the server's records; the virtual Light()
    // returns it) and the radius while a spell or skill effect runs.
    int32_t LightRadius = 0;
    int32_t ActionLight = 0;
    int64_t ImageLoadTime = 0;
    TIconEffects IconEffects;
    TKXBaseImages* MyShowImages = nullptr;
    int32_t MyShowStart = 0, MyShowCount = 0, MyShowFrame = 0;
    int64_t MyShowInterval = 0, MyShowTick = 0;
    uint8_t MyShowOn = 0;
    int32_t AnimCounter = 0;
    int64_t AnimTick = 0;
    int32_t HideFrame = 0, FushenFrame = 0;
    int64_t HideTick = 0, FushenTick = 0;
    int32_t StepToggle = 0;
    int64_t IdleLoopTick = 0; // the looping elements' idle images
    int32_t IdleLoopFrame = 0;

    // ---- sound ids (-1 none)
    int32_t FootstepSound = -1, StruckWeaponSound = -1, StruckHitSound = -1, ArrivalSound = -1, WalkSound = -1,
            AttackSound = -1, SwingSound = -1, StruckCrySound = -1, DeathSound = -1, MonsterExtraSound = -1;
    int32_t SpellStartSound = 0, SpellFireSound = 0, SpellTargetSound = 0;
    uint8_t SoundPending = 0;
    int64_t SoundTick = 0;

    // ---- kept for the play scene
    uint8_t Blocking = 1;
    uint8_t OnScreen = 0;
    int32_t DrawRowOffset = 0;
    int32_t DigEventId = 0;
    // Set and read by the play scene and its automatic battle only.
    int32_t SceneValues[4] = {};
    int64_t RemovedTick = 0; // when the play scene took it off its list (0 in the list)
    uint8_t Visible = 1;     // drawn in the last frame (the scene renderer writes it)
    // The cell and blocking fields as the play scene's actor list last noted them.
    int32_t NotedCellX = 0, NotedCellY = 0;
    uint32_t NotedBlocking = 0xFFFFFFFFu; // none noted yet
    uint8_t StallOpen = 0;   // runs a player stall
    // The title picture over a player (frame number in the title library, 0 none) and its frame count.
    uint16_t TitleImage = 0;
    uint8_t TitleFrames = 0;
    int8_t HitSpeed = 0;     // attack speed (message 657)
    int32_t MasterId = 0;    // the owner's object id for a pet, else 0
    int32_t NameColor = 0;   // palette index of the drawn name
    // The own actor's currencies.
    int32_t GoldCoins = 0, Ingots = 0, GameCoins = 0, Diamonds = 0, Talismans = 0;

    // ---- speech and numbers
    std::string SayText;
    int64_t SayTick = 0;
    int32_t SayLines = 0;
    int32_t SayColor = 0;
    uint8_t SayColorSet = 0;
    std::list<HPChangeRecord> HPChangeList;

    // ---- set by the play layer's receiver and the actor messages
    int32_t ExtraWord = 0;        // a server value kept for the actor
    int32_t Luck = 0;
    std::string StallTitle;       // GBK
    uint8_t TransformKind = 0;    // a monster shape taken (message 9802)
    int32_t TransformRace = 0;
    int64_t TransformTime = 0;
    uint8_t TransformPending = 0;
    int32_t ExtraLookWord = 0;
    std::string FHmdoeText;       // GBK
    uint8_t FHmdoeByte = 0;
    uint8_t DisplayRace = 0;
    uint8_t ExtraRecord[65] = {}; // a record the server keeps with the actor (message 9830); only stored
    std::string NameLines;        // extra name lines, joined by "\n" (GBK)
    std::string GuildName;        // GBK
    uint8_t ConfigLoaded = 0;     // own actor: the character's settings files are read

    // ---- queue
    std::deque<TChrMsg> MsgQueue; // oldest first
    TChrMsg PendingAction;        // the own actor's predicted action (MsgCode 0 none)

protected:
    // The base frame choice of a monster move (walk, backstep and the like).
    void CalcMoveFrames(const struct TActionFrames& rec, int shiftDir);
    // The frame time of the current pass of Run: hurried or in another actor's spell.
    int RunFrameTime(int base) const;
    // The spell step shared by the base run loop and the humans' other spells.
    void SpellStep(int64_t now);
    // Fires the spell's magic and plays its fire or target sound.
    void FireSpell();
    void SetHurry();
    // Advances the idle loop by one step (back to 0 at IdleFrameCount).
    void NextIdleFrame();
    // The idle posture once `afterMove` ms have passed since the last step,
    // its loop stepping every `every` ms.
    void IdlePosture(int64_t now, int64_t afterMove, int64_t every);
    // Images are fetched again when the frame changed since `before`.
    void ReloadIfChanged(int before, int64_t now);
    // The monster families' frame step: the running action by its frame time
    // (two thirds when hurried), never waiting for the server, or the idle loop.
    enum class StepResult { None, Advanced, Ended };
    StepResult MonsterFrameStep(int64_t now);
    // The running action's frame step alone (no idle restart): the next frame
    // once the frame time (two thirds when hurried) has passed, or the end.
    StepResult ActionFrameStep(int64_t now);
    // The monster families' frames of struck (31), lying dead (32), skeleton
    // (33, one row) and dying (34); false for other actions.
    bool MonsterEndFrames(const TRaceActionTable& t);
    // Images are fetched again once they are more than a minute old.
    void RefreshOldImages();
    // A turn: the record's images (by direction or not), its frame time and
    // idle count, centred on the cell.
    void TurnFrames(const TActionFrames& rec, bool byDir);
    // One still image with the record's frame time, centred, blocking its cell.
    void StandOnImage(const TActionFrames& rec, int image);
    // Unpacks a human's feature words into its appearance and layer offsets;
    // false when the human has taken a monster's shape (nothing more is set).
    bool UnpackHumanFeatures(bool fullHairTable);
    // Plays a sound of the sound list / a named sound file (nothing while sound is off).
    static void Play(int id);
    static void PlayFile(const char* name);
};

// The footstep kind of a map cell's ground, middle and object tiles;
// ground ids are library x 10000 + image.
int FootstepKind(int ground, int middle, int object);

// Rounding half away from zero, as the frame times and steps use it.
int RoundHalfAway(double v);
