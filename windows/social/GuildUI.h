#pragma once
// The guild window (window 5): the guild's own page, its members, its allied
// guilds, its enemies at war and a list of guilds, one row list shared by the
// last four, and the guild requests behind its buttons and prompts. The
// server fills it through the guild texts (SetInfoStatus, by kind), the
// member list grouped by rank and the guild records; the window only shows
// them and sends what the player asks for.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "messages/ReplyRecords.h"
#include "ui/UIBase.h"
#include "windows/social/GuildRecords.h"

enum GuildPanelType : int32_t {
    GUILD_PANEL_HOME = 0,
    GUILD_PANEL_MEMBERS = 1,
    GUILD_PANEL_ALLIES = 2,
    GUILD_PANEL_ENEMIES = 3,
    GUILD_PANEL_LIST = 4,
};

// The player's membership as the server reported it.
enum JoinGuildType : int32_t { JOIN_GUILD_UNKNOWN = 0, JOIN_GUILD_NONE = 1, JOIN_GUILD_MEMBER = 2 };

// When the members tab last asked for the member list (wall-clock ms).
extern int64_t s_dwMemberListTick;

class GuildUI : public UIBase, public GuildWindowCalls {
public:
    enum Tag : int {
        kCloseTag = 100,
        kHomeTabTag = 101,
        kMembersTabTag = 102,
        kAlliesTabTag = 103,
        kEnemiesTabTag = 104,
        kListTabTag = 105,
        kEditNoticeTag = 106,
        kKickTag = 107,
        kAddMemberTag = 108,
        kTitleTag = 109,
        kAllyTag = 111,
        kCancelAllyTag = 112,
        kEditorCloseTag = 113,
        kEditorOkTag = 114,
        kEditorCancelTag = 115,
        kMemberRowTag = 116,
        kListTag = 117,
        kAllyRowTag = 2000,
        kEnemyRowTag = 3000,
        kGuildRowTag = 4000,
    };
    // The member-list request of the members tab needs this much time since the last one.
    static constexpr int64_t kMemberListSpacingMs = 3000;
    // Titles are cut to this many bytes.
    static constexpr size_t kTitleBytes = 16;

    static engine::RefPtr<GuildUI> createNode();
    bool init();

    bool TouchDown(engine::Touch* touch) override;
    void TouchMove(engine::Touch* touch) override;
    bool TouchUp(engine::Touch* touch) override;
    void Open() override;
    void Close() override;
    void RefreshData() override;

    void RefreshPanel();
    void ClickItem(engine::Ref* row);
    void OnAddMemCallBack(int button);
    void OnAllyCallBack(int button);
    void OnEditTitleCallBack(int button);

    // ---- the server's guild texts
    void SetInfoStatus(int kind, const std::string& text);
    void SetMemberDataFromRank(const std::string& text);
    // The rank list that gives `name` the title `title` (or, with `reset`,
    // returns it to the ordinary rank); empty when that cannot be done.
    std::string BuildGuildRankInfoString(const std::string& name, const std::string& title, bool reset) const;

    // The order of the members below the leaders: plain unsigned byte order
    // of their status words, which lists offline members first.
    static bool comps(const GuildInfoData& a, const GuildInfoData& b);
    // The same order over the last text of a member-list entry.
    static bool comp(const GuildMemberData& a, const GuildMemberData& b);

    // ---- the guild records
    void SetGuildData(const GuildData& record) override;
    void SetDataList(const std::vector<GuildDataEX>& rows) override;
    void SetMemberDataList(const std::vector<GuildMemberData>& rows) override;
    int FindMemberDataIndex(int id) const;
    void SetJoinGuildStatus(JoinGuildType status) { m_JoinStatus = status; }
    JoinGuildType GetJoinGuildStatus() const { return m_JoinStatus; }
    void SetAllowStatus(bool allow) { m_bAllowJoin = allow; }
    void SetPanelType(GuildPanelType panel) { m_nPanel = panel; }
    void RefreshDatas(int level);
    void UpdateZaixianText();

    // The removal prompt's answer: confirmed, the member waiting for removal
    // is sent; on any button it is forgotten.
    void AnswerRemoval(int button);

    // ---- state, for the prompts and the tests
    int32_t GetPanelType() const { return m_nPanel; }
    bool GetAllowStatus() const { return m_bAllowJoin; }
    const std::vector<GuildInfoData>& GetMemberRows() const { return m_MemberRows; }
    const std::vector<AllyGuilds>& GetAllyRows() const { return m_AllyRows; }
    const std::vector<KillGuilds>& GetEnemyRows() const { return m_EnemyRows; }
    const std::vector<GuilsdData>& GetGuildListRows() const { return m_GuildListRows; }
    const GuildData& GetGuildRecord() const { return m_GuildRecord; }
    const std::vector<GuildDataEX>& GetGuildListData() const { return m_GuildListData; }
    const std::string& GetPendingRemoveName() const { return m_PendingRemoveName; }
    const std::string& GetPendingTitleName() const { return m_PendingTitleName; }
    engine::ui::ListView* GetList() const { return m_pList; }
    engine::Node* GetSelectedRow() const { return m_pSelected; }
    engine::Node* GetBackground() const { return m_pBackground; }
    // A node under the background by its path ("MyGuildPanel/gonggao").
    engine::Node* GetNode(const std::string& path) const;
    // The own name is the leader's in the member rows.
    bool IsLeader() const;

private:
    void ShowTabs(bool shown);
    void SetLabel(engine::Node* label, const std::string& gbk);
    std::string LabelText(engine::Node* label) const;
    std::string SelectedField(const char* child) const;
    void AskRemoval();
    void AskTitle();
    void CloseBulletin();
    void ReleaseList(engine::Touch* touch);
    engine::RefPtr<engine::Node> MakeRow(engine::Node* templ, int tag);
    void ReadGuildList(const std::string& text);

    engine::Node* m_pPressed = nullptr;
    bool m_bAllowJoin = false;
    bool m_bListDragged = false;
    JoinGuildType m_JoinStatus = JOIN_GUILD_UNKNOWN;
    std::vector<engine::Node*> m_TouchNodes;
    int32_t m_nPanel = GUILD_PANEL_HOME;
    GuildData m_GuildRecord;
    std::vector<GuildMemberData> m_MemberData;
    std::vector<GuildInfoData> m_MemberRows;
    std::vector<GuilsdData> m_GuildListRows;
    std::vector<GuildDataEX> m_GuildListData;
    std::vector<KillGuilds> m_EnemyRows;
    std::vector<AllyGuilds> m_AllyRows;
    engine::Node* m_pSelected = nullptr;
    std::string m_PendingRemoveName;
    std::string m_PendingTitleName;

    engine::RefPtr<engine::Node> m_pRoot;
    engine::Node* m_pBackground = nullptr;
    engine::Node* m_pTabs[5] = {};
    engine::Node* m_pPanels[5] = {};
    engine::ui::ListView* m_pList = nullptr;
    engine::Node* m_pOnline = nullptr;     // "zaixian"
    engine::Node* m_pGuildName = nullptr;  // "hanghuiname"
    engine::Node* m_pLeaderName = nullptr; // "guiname"
    engine::Node* m_pOwnTitle = nullptr;   // "guiname_sf"
    engine::Node* m_pNotice = nullptr;     // "gonggao"
    engine::Node* m_pLevel = nullptr;      // "jingyan"
    engine::Node* m_pEditNotice = nullptr; // "bianji"
    engine::Node* m_pEditor = nullptr;     // "EditBulletinDlg"
    engine::ui::TextField* m_pField = nullptr;
    engine::Node* m_pKick = nullptr;
    engine::Node* m_pKickText = nullptr;
    engine::Node* m_pAddMember = nullptr;
    engine::Node* m_pTitle = nullptr;
    engine::Node* m_pAlly = nullptr;
    engine::Node* m_pCancelAlly = nullptr;
    engine::Node* m_pTemplates[5] = {}; // by tab; none for tab 0
};

// The answers of the guild window's removal prompts: disbanding the own guild
// and releasing a member. They behave alike.
void AppjiesanEnt(int button);
void ApptichuEnt(int button);
