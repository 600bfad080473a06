#pragma once
// The team and friends window (window 4): one list in three panels, the
// player's team, the players nearby and the friends kept on the device,
// and the buttons that create, join, leave and manage a team and keep the
// friends list.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/xmlManager.h"
#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "ui/UIBase.h"

enum TeamStatusPanel : int32_t { PANEL_TEAM = 0, PANEL_NEARBY = 1, PANEL_FRIENDS = 2 };

class TeamUI : public UIBase {
public:
    enum Tag : int {
        kCloseTag = 100,
        kTeamTabTag = 101,
        kNearbyTabTag = 102,
        kAllowTag = 103,
        kInviteTag = 104,
        kKickTag = 105,
        kLeaveTag = 106,
        kFriendsTabTag = 107,
        kAddMemberTag = 108,
        kOkTag = 109,
        kCancelTag = 110,
        kAddFriendTag = 111,
        kDeleteFriendTag = 112,
        kFriendTeamTag = 113,
        kNearbyFriendTag = 114,
        kListTag = 115,
        kDialogTag = 116,
        kCreateTag = 117,
    };
    static constexpr int64_t kAllowSpacingMs = 300;
    static constexpr int64_t kCreateSpacingMs = 500;

    static engine::RefPtr<TeamUI> createNode();
    bool init();

    bool TouchDown(engine::Touch* touch) override;
    void TouchMove(engine::Touch* touch) override;
    bool TouchUp(engine::Touch* touch) override;
    void Open() override;
    void Close() override;
    void RefreshData() override;

    void SetCurPanel(int32_t panel);
    void InitHAOYOUConfig(std::map<std::string, HaoYou> friends);
    void ClickItem(engine::Ref* row);
    bool IsCurSelItemValid();
    bool IsTeamLeader() const;
    bool IsSelfSelectedName(const std::string& utf8) const;
    // The own character's friends file: its bare name (without what follows
    // a "\\") and "Friends.xml"; only "Friends.xml" without an own actor.
    static std::string FriendsFile();

    // ---- state, for the tests
    int32_t GetCurPanel() const { return m_nPanel; }
    engine::ui::ListView* GetList() const { return m_pList; }
    engine::Node* GetNode(const std::string& path) const;
    engine::Node* GetSelected() const { return m_pSelected; }
    int GetInputPurpose() const { return m_nInput; }

private:
    void ShowPanel(int panel);
    engine::RefPtr<engine::Node> MakeRow(const std::string& name, const std::string& level, const std::string& job,
                                         const std::string& guild);
    void ShowHint(const std::string& utf8);
    void Prompt(const char* utf8);
    std::string SelectedField(const char* child) const;
    void TeamUp(bool checkSelf, const char* noSelection);
    void KickSelected();
    void ConfirmInput();
    void DeleteFriend();
    void AddNearbyFriend();
    void ReleaseList(engine::Touch* touch);

    engine::Node* m_pPressed = nullptr;
    std::vector<engine::Node*> m_Buttons;
    engine::RefPtr<engine::Node> m_pRoot;
    engine::Node* m_pBackground = nullptr;
    engine::Node* m_pAllow = nullptr;
    engine::Node* m_pTemplate = nullptr;
    engine::Node* m_pTabs[3] = {};
    engine::ui::ListView* m_pList = nullptr;
    engine::Node* m_pPanels[3] = {};
    engine::ui::Text* m_pHint = nullptr;
    engine::Node* m_pDialog = nullptr;
    engine::Node* m_pOk = nullptr;
    engine::Node* m_pCancel = nullptr;
    engine::ui::TextField* m_pField = nullptr;
    int32_t m_nPanel = PANEL_TEAM;
    engine::Node* m_pSelected = nullptr;
    bool m_bScrolled = false;
    int m_nInput = 0;
};
