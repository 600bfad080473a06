#pragma once
// The HUD's top panel: one list that shows either the quest tracker or the
// team member list, the two tabs that switch between them, the tab that
// slides the list out of the screen and back, the team bar, the pop-up of
// actions on a tapped member and the attack badge. The HUD layer owns the
// instance the server drives; the window manager keeps a second, hidden one
// as window 20. It hit-tests its own widgets by hand. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Touch.h"
#include "ui/UIBase.h"

class RichTextEx;
struct TGroupMember;
namespace engine::ui {
class ListView;
class Text;
} // namespace engine::ui

// One quest the server has sent.
struct TChrMsgs {
    int32_t QuestId = -1;
    std::string QuestText; // markup, GBK
    uint8_t QuestDone = 0;
};

// The HP and MP of one team member, as message 672 carries them.
#pragma pack(push, 1)
struct TClientGroupHPMP {
    int32_t HP = 0, MP = 0, MaxHP = 0, MaxMP = 0;
};
#pragma pack(pop)
static_assert(sizeof(TClientGroupHPMP) == 16, "member HP and MP record size");

class MainUITop : public UIBase {
public:
    enum Tag : int {
        TagBadge = 102,
        TagList = 103,
        TagQuestTab = 201,
        TagSlideTab = 202,
        TagTeamTab = 203,
        TagAction0 = 3000,  // own position to the team chat
        TagActionLeave = 3001,
        TagActionKick = 3002,
        TagActionView = 3003,
        TagActionTrade = 3004,
        TagActionWhisper = 3005,
        TagActionClose = 3006,
        TagGroupMode = 4001,
        TagTeamWindow = 4002,
        TagMemberCount = 4003,
    };
    static constexpr int kQuestMode = 1;
    static constexpr int kTeamMode = 2;
    static constexpr int kQuestSlots = 50;
    static constexpr float kSlideSeconds = 0.3f;

    MainUITop();
    ~MainUITop() override;

    static engine::RefPtr<MainUITop> create();
    static engine::RefPtr<MainUITop> createNode();
    bool init();

    bool TouchDown(engine::Touch* touch) override;
    void TouchMove(engine::Touch* touch) override;
    bool TouchUp(engine::Touch* touch) override;
    // The attack badge from the own actor's ability record.
    void RefreshData() override;

    // 1: log-on reset (quests, members and the list); 0: the team is gone.
    void RefresClear(int kind);
    // 2: refresh the tab of the current mode; other kinds empty the list,
    // 1 also forgets the quest texts.
    void Clearlist(int kind);
    // The list has slid in.
    void ClickCall(engine::Node* sender);
    // 0: no quest highlighted; 1: only `entry` highlighted.
    void ClickItem(engine::Node* entry, int select);
    void SyncZNodeVisible();
    void senData(const std::string&) {}

    // ---- quest tracker
    // 1 add or update, 2 remove the entries of an id, 3 show its done mark,
    // 5 reset, 6 rebuild from the store.
    void RenwuData(int kind, int questId = 0, const std::string& text = "");
    // 100 set, 200 remove, 300 done.
    void SetQMission(int kind, int questId, const std::string& text);
    void senRwData(int questId, const std::string& text);
    void setClearlist(TChrMsgs* record, int questId);
    void complete(float);

    // ---- team member list
    // 4 rebuilds the list from the member records; 1000 drops them.
    void RenGuaiData(int kind);
    void zuduiData(const std::string& text, int kind);
    // HP and MP of one member: `text` is the encoded record of message 672,
    // empty for the own actor (whose values come from its ability record).
    void senZuData(const std::string& text, int objectId);
    void ClearActorlist(const TClientGroupHPMP& values, const std::string& unused, int objectId);
    // Opens or closes the member pop-up for an entry.
    void ClickItemZu(engine::Node* entry);

    // The member's name: the first non-empty "\"-separated part of the
    // record's name field (at most 27 bytes of it).
    static std::string MemberName(const TGroupMember& member);
    // value / maximum in percent; 0 for a maximum of 0 or below.
    static float BarPercent(int32_t value, int32_t maximum);

    // ---- state, for the HUD and the tests
    int ListMode = kQuestMode;
    bool ListShown = true;
    bool ListMoved = false;
    int TouchedEntryTag = -1;
    engine::Node* PressedWidget = nullptr;
    engine::Node* SelectedMemberEntry = nullptr;

    engine::ui::ListView* GetList() const { return m_pList; }
    engine::Node* GetRoot() const { return m_pBackground; }
    const std::vector<engine::Node*>& GetTouchWidgets() const { return m_TouchWidgets; }
    const std::vector<std::unique_ptr<TChrMsgs>>& GetQuestStore() const { return m_QuestStore; }
    RichTextEx* GetQuestText(int questId) const;
    engine::Vec2 GetListHomePosition() const { return m_ListHome; }

private:
    static bool IsQuestId(int questId) { return questId >= 0 && questId < kQuestSlots; }
    bool ShowsQuests() const;
    void ClearQuestSlots();
    void DeleteQuests();
    void DeleteMembers();
    void EmptyList();
    void SetTabColours(bool teamMode);
    void SetMemberCount(size_t members);
    void LayOutQuestText(engine::Node* entry, RichTextEx* text, const std::string& markup);
    engine::Node* EntryWithTag(int tag) const;
    engine::Node* EntryUnder(engine::Touch* touch) const;
    void ReleaseList(engine::Touch* touch);
    void Slide();
    void MemberAction(int tag);
    // The member whose pop-up is open (kept as the node name of "weizhi_2").
    std::string PopupMember() const;
    void AddMemberEntry(const TGroupMember& member, const std::string& name);

    engine::Node* m_pBackground = nullptr;
    engine::Node* m_pBadge = nullptr;
    engine::Node* m_pJobIcon = nullptr;
    int m_nBadgeJob = -1; // the job whose icon the badge shows
    engine::Node* m_pTemplate = nullptr;
    engine::Node* m_pPopup = nullptr;
    engine::ui::Text* m_pPopupName = nullptr;
    engine::Node* m_pMemberHolder = nullptr;
    engine::Node* m_pTeamBar = nullptr;
    engine::Node* m_pGroupMode = nullptr;
    engine::Node* m_pTeamWindow = nullptr;
    engine::Node* m_pMemberCount = nullptr;
    engine::ui::Text* m_pMemberCountText = nullptr;
    engine::ui::ListView* m_pList = nullptr;
    engine::Node* m_pQuestTab = nullptr;
    engine::Node* m_pSlideTab = nullptr;
    engine::Node* m_pTeamTab = nullptr;
    std::vector<engine::Node*> m_TouchWidgets;
    engine::Vec2 m_ListHome;
    float m_fListRightEdge = 0;
    // The markup text of each quest's entry; held so that a text whose link
    // is running cannot be freed under it by a clear or a rebuild.
    engine::RefPtr<RichTextEx> m_QuestTextSlots[kQuestSlots];
    std::vector<std::unique_ptr<TChrMsgs>> m_QuestStore;
};

// The top panel the server drives: the play layer's HUD's own (window 20 is
// a hidden copy that shows nothing); null while no play layer exists.
MainUITop* CurrentTopPanel();
