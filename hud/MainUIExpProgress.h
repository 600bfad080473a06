#pragma once
// The HUD's bottom panel: experience, HP and MP bars, the six quick slots,
// the skill keypad with its editable layout, the attack-mode menu, the
// walk/run toggle, the nearby players and monsters list, the small target
// panel, the minimap, the buttons the server lays out (message 60001) and
// the auto-battle controls. It hit-tests its own controls by node tag
// through an ordered touch list. Main thread only.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Touch.h"
#include "engine/render/Sprite.h"

class TActor;
struct TClientMagic;

class MainUIExpProgress : public engine::Node {
public:
    // Node tags of the panel's controls.
    enum Tag : int {
        TagNearbyPanel = 1,
        TagModeIcon = 107,
        TagSetup = 108,
        TagRanking = 109,
        TagLockPanel = 110,
        TagLockIcon = 111,
        TagNearbyList = 112,
        TagPlayersTab = 113,
        TagMonstersTab = 114,
        TagWalkRun = 115,
        TagGroupButton = 116,
        TagAutoPut = 118,
        TagNearbyButton = 119,
        TagRest = 120,
        TagAutoBattle = 121,
        TagPanelSwitch = 122,
        TagQuickSlot = 123,
        TagNpcPlate = 124,
        TagChatStrip = 125,
        TagPaidRevive = 126,
        TagFreeRevive = 127,
        TagDeathClose = 128,
        TagFunction = 129,
        TagKeypad = 130,
        TagSkillButton = 131,
        TagTargetPlayer = 141,
        TagTargetMonster = 142,
        TagMinimap = 145,
        TagFixedMember = 146,
        TagEditSave = 147,
        TagEditCancel = 148,
        TagLockClear = 149,
        TagModeFirst = 1001,
        TagModeLast = 1008,
    };
    static constexpr int kQuickSlots = 6;
    static constexpr int kSkillButtons = 9;
    // 1-based positions of the quick slots in the touch list.
    static constexpr int kFirstQuickSlotEntry = 15;

    MainUIExpProgress();
    ~MainUIExpProgress() override;

    static engine::RefPtr<MainUIExpProgress> createNode();
    bool init();

    // ---- touches and quick slots
    bool TouchDown(engine::Touch* touch);
    void TouchMove(engine::Touch* touch);
    bool TouchUp(engine::Touch* touch);
    void RefreshQuickSlotViews();
    void RefreshKey();
    void CheckQuickSlotItemLongPress(float dt);
    void StartDragQuickSlotItem(int slot);
    engine::RefPtr<engine::Sprite> CreateItemDragSprite(int slot);

    // ---- commands
    // Runs a HUD command text ("@backp", "@dksy", ...); any other text
    // holding "@" goes to the server as a chat command.
    void SetBtn(const std::string& command);
    // 1000 opens or closes the attack-mode menu; 1 to 8 choose a mode.
    void SendSaya(int mode, const std::string& unused = "");
    void SetRun(int kind);
    TActor* SetActor(int objectId);
    // true: the function list replaces the skill keypad.
    void SetPanelMode(bool mode, bool animate);
    bool GetPanelMode() const { return m_bPanelMode; }
    void ClickCall_Close(engine::Node* unused);
    int ToBossClick(int objectId);
    void NpcActor(int npcId, const std::string& name);
    void Refreshqh(bool joystickMode);
    void RefreshWiFi(int kind);
    // The "download" text: the progress or failure of a file being fetched.
    void ShowDownloadText(const std::string& utf8, bool visible);
    static const std::map<int, std::string>& attackModeMap();

    // ---- death panel
    // Kind 0 shows the death panel from a GBK notice "#name,cost,seconds"
    // and starts its countdown; any other kind does nothing.
    void Resurrection(int kind, const std::string& notice);
    engine::Node* GetResurrectionPanel() const { return m_pResurrection; }

    // ---- buttons the server lays out (message 60001)
    void ResetBtn(const std::string& text);

    // ---- skill keypad
    void SetMagciList();
    void SkillUp();
    void SetMagciBnt1(int skillId, int mode);
    void SetMagciBnt2(int skillId, int unused = 0);
    void ClearSkill();
    bool SkillAttack(TClientMagic* magic, int skillId);
    bool IsToggleSkill(int skillId) const;

    // ---- keypad layout editing
    bool IsKeypadEditMode() const;
    static bool IsKeypadEditTarget(const engine::Node* node);
    void ShowKeypadPanel();
    void SetBnt(int what, int unused = 0);
    void SaveKeypadSnapshot();
    void RestoreKeypadSnapshot();
    void PromptUp(int kind, int x, int y);

    // ---- auto-battle
    void AutoBattler(int mode, const std::string& unused = "");
    void StopAutoBattle();
    // Takes the fighting and walking notices down with their checks. Their
    // checks take them down once the fight or the walk is over, but leaving
    // the play layer stops the checks, so the logout does it.
    void ClearAutoStatus();

    // ---- refresh
    void Update(float dt);
    void Updata();
    void RefreshMap(int unused);
    void RefreshData();
    void Refreshsf(int which, int value);

    // ---- chat strip and notices
    // Appends the lines of a chat text (GBK, lines split at "\\") to the HUD
    // chat strip on bands of the background colour, keeping the last 4;
    // mode 1 lays each line out as markup.
    void SendTextMax(const std::string& text, const std::string& unused, int unused2, int textColour,
                     int backColour, bool outline, int mode);
    // Starts a scrolling notice (GBK markup) in "PublicMessage".
    void AddSenStr(const std::string& text);

    // ---- state, for the HUD layer and the tests
    engine::Node* GetRoot() const { return m_pRoot; }
    const std::vector<engine::RefPtr<engine::Node>>& GetTouchList() const { return m_TouchList; }
    engine::Node* GetPressedNode() const { return m_pPressed; }
    engine::Node* GetKeypad() const { return m_pKeypad; }
    engine::Node* GetWalkRunToggle() const { return m_pWalkRun; }
    const std::map<std::string, std::string>& GetMonsterIcons() const { return m_MonsterIcons; }
    // The monster portrait table: "appearance,picture" lines; other lines
    // are left out.
    static std::map<std::string, std::string> ReadMonsterIcons(const std::string& text);
    int PendingCastSkill = 0;
    int PendingToggleSkill = 0;
    int ArmedSkill = 0;
    int64_t LastSkillTick = 0;
    const std::set<int>& ToggleSkillSet() const { return m_ToggleSkills; }
    const std::string& GetAutoBattlePictures() const { return m_sAutoBattlePictures; }
    int GetQuickSlotTouchSlot() const { return m_nQuickSlot; }
    engine::Sprite* GetDragSprite() const { return m_pDragSprite.get(); }
    size_t GetMarkerCount() const { return m_Markers.size(); }

private:
    struct KeypadSnapshot {
        engine::Vec2 buttons[kSkillButtons];
        float rest[kSkillButtons][2] = {};
        engine::Vec2 rw, gw;
        float rRest[2] = {}, gRest[2] = {};
        float mode = 0;
        bool valid = false;
    };

    engine::Node* Child(const std::string& path) const;
    void AppendTouch(engine::Node* node);
    // Drops the touch-list entries of every node below `holder`.
    void RemoveTouchEntriesUnder(engine::Node* holder);
    engine::Node* FirstTouchWithTag(int tag) const;
    engine::Node* SkillButton(int index) const;
    // The quick-slot touch back to idle.
    void ResetQuickSlotTouch();
    void CancelQuickSlotTouch();
    void QuickSlotRelease(engine::Touch* touch);
    void RunReleaseAction(engine::Node* node, int tag, engine::Touch* touch);
    void NearbyListRelease(engine::Touch* touch);
    void AutoPutRelease(engine::Node* button);
    void NearbyButtonRelease(engine::Node* button);
    void RestRelease(engine::Node* button);
    void SkillButtonRelease(engine::Node* button);
    void TargetButtonRelease(engine::Node* button, int tag);
    // Paid, free and close buttons of the death panel.
    void ResurrectionRelease(int tag);
    void CountdownUpdate(float dt);
    void FoldGroup(engine::Node* toggle);
    void PlaceKeypad(const char* xSuffix, const char* ySuffix, const char* rwKeys[2], const char* gwKeys[2]);
    void ApplyKeypadLayout();
    void StatusSprite(const char* name, int folder, const char* checkKey);
    // Takes a status notice down with the check that would have done it.
    void RemoveStatus(const char* name, const char* checkKey);
    void RefreshTargetPanel();
    void RefreshNearbyList();
    void ShowButtonPicture(engine::Node* button, const std::string& picture);
    engine::Vec2 HomePosition(engine::Node* node) const;

    engine::Node* m_pRoot = nullptr;
    std::vector<engine::RefPtr<engine::Node>> m_TouchList;
    std::map<std::string, std::string> m_MonsterIcons;
    std::set<int> m_ToggleSkills;

    // named nodes
    engine::Node* m_pExpBar = nullptr;
    engine::Node* m_pHpBar = nullptr;
    engine::Node* m_pMpBar = nullptr;
    engine::Node* m_pBg = nullptr;
    engine::Node* m_pPublicMessage = nullptr;
    engine::Node* m_pChatList = nullptr;
    engine::Node* m_pNearby = nullptr;
    engine::Node* m_pNearbyList = nullptr;
    engine::Node* m_pBossImage = nullptr;
    engine::Node* m_pPlayersTab = nullptr;
    engine::Node* m_pMonstersTab = nullptr;
    engine::Node* m_pEditBar = nullptr;
    engine::Node* m_pDaySprite = nullptr;
    engine::Node* m_pModeIcon = nullptr;
    engine::Node* m_pMap = nullptr;
    engine::Node* m_pMiniMap = nullptr;
    engine::Node* m_pMapArea = nullptr;
    engine::Node* m_pMapName = nullptr;
    engine::Node* m_pMapXY = nullptr;
    engine::Node* m_pWalkRun = nullptr;
    engine::Node* m_pLock = nullptr;
    engine::Node* m_pLockBg = nullptr;
    engine::Node* m_pLockBar = nullptr;
    engine::Node* m_pLockIcon = nullptr;
    engine::Node* m_pLockName = nullptr;
    engine::Node* m_pLockHp = nullptr;
    engine::Node* m_pLockLevel = nullptr;
    engine::Node* m_pResurrection = nullptr;
    engine::Node* m_pQuickBar = nullptr;
    engine::Node* m_pNpcPlate = nullptr;
    engine::Node* m_pNpcText = nullptr;
    engine::Node* m_pModeNode = nullptr;
    engine::Node* m_pModes[7] = {};
    engine::Node* m_pNodeList = nullptr;
    engine::Node* m_pNodeList2 = nullptr;
    engine::Node* m_pFunList = nullptr;
    engine::Node* m_pKeypad = nullptr;
    engine::Node* m_pArrow = nullptr;

    // touches
    engine::Node* m_pPressed = nullptr;
    bool m_bButtonMoved = false;
    bool m_bKeypadMoved = false;
    int64_t m_nQuickSlotDownTime = 0;
    int m_nQuickSlot = -1;
    int m_nQuickSlotTouchId = -1;
    engine::Vec2 m_QuickSlotLocation;
    engine::RefPtr<engine::Sprite> m_pDragSprite;
    bool m_bQuickSlotMoved = false;
    int64_t m_nLastRefill = 0;

    // panel state
    bool m_bPanelMode = false;
    bool m_bGroupAnimated = false;
    std::string m_sAutoBattlePictures;
    KeypadSnapshot m_Snapshot;
    int64_t m_nLastNotice = 0;
    int64_t m_nLastMap = 0;
    int64_t m_nLastNearby = 0;
    std::vector<engine::RefPtr<engine::Sprite>> m_Markers;
};
