/*
 * Fills one shared list with team members, nearby players or saved friends, and turns touches on
 * it and its buttons into server requests or edits of the friends map. A touch runs in a fixed
 * order: TouchDown picks the node and keeps it in m_pPressed, TouchMove scrolls the list, and
 * TouchUp acts on the tag of the kept node. Team and nearby rows come from RefreshData, friend
 * rows from InitHAOYOUConfig. Actions read the chosen name back from the text of the selected row.
 * Row texts are UTF-8 while game names and requests use GBK, so U() and A() convert at that
 * border. The team buttons only send requests; none of them edits g_GroupMembers here.
 */
#include "windows/social/TeamUI.h"

#include "actors/Actor.h"
#include "core/CharsetConvert.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "core/TextSplit.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "hud/HudPictures.h"
#include "hud/MainUILayer.h"
#include "messages/GroupMessages.h"
#include "messages/PlayerMessages.h"
#include "messages/ReplyWindows.h"
#include "net/GameRequests.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"
#include "ui/UIManagerEx.h"
#include "windows/social/SocialWidgets.h"

namespace {

constexpr float kPressedScale = 0.85f;
const engine::Vec2 kDialogPlace{477, 275};
// Both arrays are indexed by the TeamStatusPanel values, so their order must follow that enum:
// index 1 is the nearby panel and its tab.
const char* const kPanelNames[3] = {"WoPanel", "FujinPanel", "HaoyouPanel"};
const char* const kTabNames[3] = {"myTeam_btn", "fujinderen_btn", "haoyou_Btn"};

using social::A;
using social::U;

// An unknown job gives an empty string, which leaves the cell of the row blank.
std::string JobName(int job) {
    switch (job) {
    case 0: return "战士";
    case 1: return "魔法师";
    case 2: return "道士";
    default: return "";
    }
}

// The row, the child, or a child that is not a Text may be missing; the call then does nothing.
void SetText(engine::Node* row, const char* child, const std::string& utf8) {
    if (auto* t = row ? row->getChildByNameAs<engine::ui::Text>(child) : nullptr) t->setString(utf8);
}

} // namespace

engine::RefPtr<TeamUI> TeamUI::createNode() { return MakeInitialised<TeamUI>(); }

engine::Node* TeamUI::GetNode(const std::string& path) const {
    return m_pBackground ? m_pBackground->getChildByPath(path) : nullptr;
}

// Order matters here: the panels and the dialog are looked up before the buttons inside them,
// because they serve as the parent for those lookups. The tags passed along are the ones TouchDown
// and TouchUp switch on, so a button with the wrong tag would run another button's action.
bool TeamUI::init() {
    setVisible(false);
    m_pBackground = social::LoadWindowLayout("Team.csb", "backGround", m_pRoot);
    auto find = [](engine::Node* under, const char* name, int tag) {
        return social::FindTagged("Team.csb", under, name, tag);
    };
    engine::Node* close = find(m_pBackground, "close_Btn", kCloseTag);
    m_pAllow = find(m_pBackground, "isAllow", kAllowTag);
    m_pTemplate = find(m_pBackground, "LieItem", 0);
    const int tabTags[3] = {kTeamTabTag, kNearbyTabTag, kFriendsTabTag};
    for (int i = 0; i < 3; ++i) {
        m_pTabs[i] = find(m_pBackground, kTabNames[i], tabTags[i]);
        m_pPanels[i] = find(m_pBackground, kPanelNames[i], 0);
        if (m_pPanels[i]) {
            m_pPanels[i]->setVisible(false);
            m_pPanels[i]->setPosition(0, 0);
        }
    }
    m_pList = dynamic_cast<engine::ui::ListView*>(find(m_pBackground, "ListView", kListTag));
    if (m_pList) m_pList->setScrollBarEnabled(false);
    engine::Node* create = find(m_pPanels[0], "chuangjian_Btn", kCreateTag);
    engine::Node* kick = find(m_pPanels[0], "tichu_Btn", kKickTag);
    engine::Node* leave = find(m_pPanels[0], "tuichu_Btn", kLeaveTag);
    engine::Node* add = find(m_pPanels[0], "tianjia_Btn", kAddMemberTag);
    engine::Node* invite = find(m_pPanels[1], "yaoqing_Btn", kInviteTag);
    engine::Node* nearbyFriend = find(m_pPanels[1], "fuhaoyou", kNearbyFriendTag);
    engine::Node* addFriend = find(m_pPanels[2], "haoyou_tianjiaBtn", kAddFriendTag);
    engine::Node* deleteFriend = find(m_pPanels[2], "haoyou_shanchuBtn", kDeleteFriendTag);
    engine::Node* friendTeam = find(m_pPanels[2], "haoyou_zuduiBtn", kFriendTeamTag);
    m_pHint = dynamic_cast<engine::ui::Text*>(find(m_pBackground, "Tishi_Text", 0));
    m_pDialog = find(m_pBackground, "EditBulletinDlg", kDialogTag);
    m_pOk = find(m_pDialog, "OkBtn", kOkTag);
    m_pCancel = find(m_pDialog, "CancelBtn", kCancelTag);
    m_pField = dynamic_cast<engine::ui::TextField*>(find(find(m_pDialog, "InputBg", 0), "TextField", 0));
    if (m_pField) m_pField->setCursorEnabled(true);
    // The layout's own row is only a pattern: it stays hidden and MakeRow shows its clones.
    if (m_pTemplate) m_pTemplate->setVisible(false);
    if (m_pDialog) {
        m_pDialog->setVisible(false);
        m_pDialog->setPosition(kDialogPlace);
    }
    // TouchDown takes the first hit, so this order is the priority between overlapping nodes. The
    // dialog comes first so that a touch on it doesn't reach the list or a button beneath it;
    // nodes the layout lacks are left out.
    for (engine::Node* n : {m_pDialog, static_cast<engine::Node*>(m_pList), nearbyFriend, addFriend, deleteFriend,
                            friendTeam, create, invite, m_pTabs[2], kick, leave, add, m_pAllow, close, m_pTabs[0],
                            m_pTabs[1], m_pOk, m_pCancel})
        if (n) m_Buttons.push_back(n);
    setContentSize(m_pBackground->getContentSize());
    addChild(m_pRoot.get());
    return true;
}

// ---------------------------------------------------------------- panels and lists

void TeamUI::ShowPanel(int panel) {
    // The chosen tab is white and the other two grey, which also undoes the grey that TouchDown
    // puts on all three.
    for (int i = 0; i < 3; ++i) {
        if (m_pPanels[i]) m_pPanels[i]->setVisible(i == panel);
        if (m_pTabs[i]) m_pTabs[i]->setColor(i == panel ? engine::Color3B::WHITE : engine::Color3B::GRAY);
    }
}

// Friends have to be loaded here because RefreshData adds no rows for that panel. A value outside
// the three panels is stored but leaves the visible panel as it was, and RefreshData then fills
// nothing.
void TeamUI::SetCurPanel(int32_t panel) {
    m_pSelected = nullptr;
    m_nPanel = panel;
    if (panel == PANEL_FRIENDS) {
        xmlManager* xml = xmlManager::GetInstance();
        if (g_MySelf && xml->Read_haoyou(FriendsFile())) InitHAOYOUConfig(xml->FriendMap);
    }
    if (panel >= PANEL_TEAM && panel <= PANEL_FRIENDS) ShowPanel(panel);
    RefreshData();
}

std::string TeamUI::FriendsFile() { return (g_MySelf ? BareCharacterName(g_MySelf->Name) : std::string()) + "Friends.xml"; }

// Takes UTF-8 texts and returns a clone of the template, or null when there is no template or the
// clone fails. The clone has to be shown explicitly, since its pattern is hidden. Both marks start
// hidden: RefreshData shows "iocn" for the leader, ClickItem shows "Select" for the chosen row.
engine::RefPtr<engine::Node> TeamUI::MakeRow(const std::string& name, const std::string& level, const std::string& job,
                                             const std::string& guild) {
    if (!m_pTemplate) return nullptr;
    engine::RefPtr<engine::Node> row = engine::ui::cloneNode(m_pTemplate);
    if (!row) return nullptr;
    row->setVisible(true);
    SetText(row.get(), "name", name);
    SetText(row.get(), "Level", level);
    SetText(row.get(), "zhiye", job);
    SetText(row.get(), "hanghui", guild);
    if (engine::Node* mark = row->getChildByName("iocn")) mark->setVisible(false);
    if (engine::Node* mark = row->getChildByName("Select")) mark->setVisible(false);
    return row;
}

void TeamUI::ShowHint(const std::string& utf8) {
    if (!m_pHint) return;
    m_pHint->setString(utf8);
    m_pHint->setVisible(true);
}

// Rebuilds the list for the team and nearby panels from the current game state. As a side effect
// the team panel stores the leader's name in g_GroupNe, which IsTeamLeader consults first.
void TeamUI::RefreshData() {
    if (engine::Node* gou = m_pAllow ? m_pAllow->getChildByName("gou") : nullptr) gou->setVisible(g_boAllowGroup);
    // m_pSelected is a plain pointer to a row and holds no reference, so it is cleared before
    // removeAllItems can free that row.
    m_pSelected = nullptr;
    if (!m_pList) return;
    auto append = [this](const engine::RefPtr<engine::Node>& row) {
        if (auto* w = dynamic_cast<engine::ui::Widget*>(row.get())) m_pList->pushBackItem(w);
    };
    if (m_nPanel == PANEL_TEAM) {
        m_pList->setVisible(true);
        m_pList->removeAllItems();
        if (g_GroupMembers.empty()) {
            ShowHint("您目前没有队伍！");
            return;
        }
        if (m_pHint) m_pHint->setVisible(false);
        for (const TGroupMember* m : g_GroupMembers) {
            if (!m) continue;
            const std::string text = m->Text();
            // The member text carries name and guild: "Bob\Red" gives the name "Bob" and the guild
            // "Red", while "Bob" alone leaves the guild cell empty.
            const std::vector<std::string> parts = SplitString(text, "\\", true);
            auto row = MakeRow(U(parts.empty() ? "" : parts[0]), std::to_string(m->MemberLevel), JobName(m->MemberJob),
                               U(parts.size() > 1 ? parts[1] : ""));
            if (!row) continue;
            if (m->MemberLeader) {
                if (engine::Node* mark = row->getChildByName("iocn")) mark->setVisible(true);
                g_GroupNe = BareCharacterName(text);
            }
            append(row);
        }
        m_pList->doLayout();
    } else if (m_nPanel == PANEL_NEARBY) {
        m_pList->removeAllItems();
        m_pList->setVisible(true);
        GameScene* game = SceneManager::GetInstance()->getGameLayer();
        if (game) {
            // Walks the actors from last to first, so the newest entry at the end of ActorList
            // becomes the top row. Actors with a Race other than 0 and the player's own actor are
            // skipped.
            for (auto it = game->ActorList.rbegin(); it != game->ActorList.rend(); ++it) {
                const TActor* a = *it;
                if (!a || a->Race != 0 || a == g_MySelf) continue;
                auto row = MakeRow(U(BareCharacterName(a->Name)), std::to_string(a->Ability.CharLevel),
                                   JobName(a->Job), a->GuildName.empty() ? "暂无行会" : U(a->GuildName));
                if (row) append(row);
            }
        }
        m_pList->doLayout();
        // Counts rows rather than actors, so the hint also appears when there is no game scene or
        // when every actor was filtered out.
        if (m_pList->getItemCount() > 0) {
            if (m_pHint) m_pHint->setVisible(false);
        } else {
            ShowHint("您附近没有任何人！");
        }
    }
}

// Takes the map by value, so the rows are built from a copy. They appear in the order of the map's
// keys. The job is shown as stored text and needs no JobName, because AddNearbyFriend saves the
// word already shown in the row.
void TeamUI::InitHAOYOUConfig(std::map<std::string, HaoYou> friends) {
    m_pSelected = nullptr;
    if (!m_pList) return;
    m_pList->removeAllItems();
    for (const auto& [key, f] : friends) {
        auto row = MakeRow(U(f.name), U(f.level), U(f.job), U(f.guid));
        if (auto* w = dynamic_cast<engine::ui::Widget*>(row.get())) m_pList->pushBackItem(w);
    }
    m_pList->doLayout();
    if (friends.empty()) {
        ShowHint("您暂时还未添加好友！");
    } else {
        if (m_pHint) m_pHint->setVisible(false);
        m_pList->setVisible(true);
    }
}

// Marks exactly one row: each row's mark is set by comparing it with the selection, so the
// previous choice loses its mark in the same pass. A null row clears the choice.
void TeamUI::ClickItem(engine::Ref* row) {
    if (m_nPanel < PANEL_TEAM || m_nPanel > PANEL_FRIENDS || !m_pList) return;
    m_pSelected = dynamic_cast<engine::Node*>(row);
    for (engine::ui::Widget* r : m_pList->getItems())
        if (engine::Node* mark = r->getChildByName("Select")) mark->setVisible(r == m_pSelected);
}

// Every action on a selected player asks this first. The selection counts only while it is an item
// of the list and has a "name" child; otherwise it is dropped, so later calls see no selection.
bool TeamUI::IsCurSelItemValid() {
    if (m_pSelected && m_pList && m_pList->getIndex(dynamic_cast<engine::ui::Widget*>(m_pSelected)) >= 0 &&
        m_pSelected->getChildByName("name"))
        return true;
    m_pSelected = nullptr;
    return false;
}

// Without a team nobody is leader, which also keeps a leader name left in g_GroupNe from an
// earlier team from counting. The stored name is tried first, then the members flagged as leader.
// Names are compared in full and in bare form, so "Bob\Red" and "Bob" match.
bool TeamUI::IsTeamLeader() const {
    if (!g_MySelf || g_GroupMembers.empty()) return false;
    const std::string& me = g_MySelf->Name;
    const std::string myBare = BareCharacterName(me);
    if (!g_GroupNe.empty() && (g_GroupNe == me || g_GroupNe == myBare)) return true;
    for (const TGroupMember* m : g_GroupMembers) {
        if (!m || !m->MemberLeader) continue;
        const std::string name = m->Text();
        if (name == me || BareCharacterName(name) == myBare) return true;
    }
    return false;
}

// The row text is UTF-8 and the actor's name GBK, so the text is converted before comparing. Rows
// show bare names, hence the second comparison.
bool TeamUI::IsSelfSelectedName(const std::string& utf8) const {
    if (!g_MySelf) return false;
    const std::string gbk = A(utf8);
    return gbk == g_MySelf->Name || gbk == BareCharacterName(g_MySelf->Name);
}

void TeamUI::Open() {
    m_pSelected = nullptr;
    const engine::Size v = engine::Director::getInstance().getVisibleSize();
    const engine::Size s = getContentSize();
    // Centres the window and cuts the position to whole units: a view 1136 wide and a window 801
    // wide give 167.5, which becomes 167.
    setPosition(float(int(v.width * 0.5f - s.width * 0.5f)), float(int(v.height * 0.5f - s.height * 0.5f)));
    setVisible(true);
    m_nPanel = PANEL_TEAM;
    ShowPanel(PANEL_TEAM);
    RefreshData();
}

void TeamUI::Close() {
    m_pSelected = nullptr;
    setVisible(false);
}

// ---------------------------------------------------------------- touches

void TeamUI::Prompt(const char* utf8) { replywindows::FloatingLine(CharsetConvert::u2a(utf8)); }

std::string TeamUI::SelectedField(const char* child) const {
    auto* t = m_pSelected ? m_pSelected->getChildByNameAs<engine::ui::Text>(child) : nullptr;
    return t ? t->getString() : std::string();
}

bool TeamUI::TouchDown(engine::Touch* touch) {
    for (engine::Node* n : m_Buttons) {
        if (!social::ShownWithParent(n) || !IsTouchInside(n, touch)) continue;
        m_pPressed = n;
        break;
    }
    if (!m_pPressed) return false;
    // Starts each touch as a tap; the first TouchMove on the list turns it into a scroll.
    m_bScrolled = false;
    switch (m_pPressed->getTag()) {
    case kTeamTabTag:
    case kNearbyTabTag:
    case kFriendsTabTag:
        for (engine::Node* tab : m_pTabs)
            if (tab) tab->setColor(engine::Color3B::GRAY);
        break;
    case kListTag: m_pList->onTouchBegan(touch); break;
    case kCloseTag: m_pPressed->setScale(kPressedScale); break;
    // A touch on the dialog is narrowed to OK or Cancel. Anywhere else the dialog itself stays
    // pressed, and TouchUp has no action for it, so the touch is simply absorbed.
    case kDialogTag:
        if (m_pOk && IsTouchInside(m_pOk, touch)) m_pPressed = m_pOk;
        else if (m_pCancel && IsTouchInside(m_pCancel, touch)) m_pPressed = m_pCancel;
        if (m_pPressed != m_pDialog) m_pPressed->setScale(kPressedScale);
        break;
    default: m_pPressed->setColor(engine::Color3B::GRAY); break;
    }
    return true;
}

void TeamUI::TouchMove(engine::Touch* touch) {
    if (m_pPressed != m_pList || !m_pList) return;
    m_pList->onTouchMoved(touch);
    m_bScrolled = true;
}

// Shared by the nearby and friends panels. With a team, only its leader may add the selected
// player; without one, a team is created with that player. checkSelf is set for the nearby panel
// only.
void TeamUI::TeamUp(bool checkSelf, const char* noSelection) {
    if (!IsCurSelItemValid()) return Prompt(noSelection);
    const bool team = !g_GroupMembers.empty();
    if (team && !IsTeamLeader()) return Prompt("你不是队长,无法邀请队员");
    const std::string name = SelectedField("name");
    if (checkSelf && IsSelfSelectedName(name)) return Prompt("不能邀请自己");
    if (team) SendAddGroupMember(A(name));
    else SendCreateGroup(A(name));
}

void TeamUI::KickSelected() {
    if (g_GroupMembers.empty()) return Prompt("您当前没有队伍");
    if (!IsTeamLeader()) return Prompt("你不是队长,无法踢出队员");
    if (!IsCurSelItemValid()) return Prompt("请选择要踢出的队员");
    const std::string name = SelectedField("name");
    if (IsSelfSelectedName(name)) return Prompt("不能踢自己,请使用退出队伍");
    // The name was copied out of the row above, so the selection can be dropped before the request
    // goes out.
    m_pSelected = nullptr;
    SendDelGroupMember(A(name));
}

// One dialog serves two buttons, and m_nInput tells which opened it: 1 adds the typed player to
// the team or creates one, 2 passes the name to Sendchakanxinxi. An empty name returns early and
// keeps the dialog and its purpose; every other path, even the refusal for a non-leader, clears
// and hides it.
void TeamUI::ConfirmInput() {
    const std::string text = m_pField ? m_pField->getString() : std::string();
    if (text.empty()) return Prompt("请输入玩家名称");
    if (m_nInput == 2) {
        Sendchakanxinxi(A(text), 2000);
    } else if (m_nInput == 1) {
        if (g_GroupMembers.empty()) SendCreateGroup(A(text));
        else if (!IsTeamLeader()) Prompt("你不是队长,无法添加队员");
        else SendAddGroupMember(A(text));
    }
    m_nInput = 0;
    if (m_pField) m_pField->setString("");
    if (m_pDialog) m_pDialog->setVisible(false);
}

void TeamUI::DeleteFriend() {
    if (!IsCurSelItemValid()) return Prompt("请选择要删除的好友");
    xmlManager* xml = xmlManager::GetInstance();
    // The name must be read before the list is rebuilt, because InitHAOYOUConfig clears the
    // selection that SelectedField reads.
    xml->Save_delete(A(SelectedField("name")));
    InitHAOYOUConfig(xml->FriendMap);
    xml->Write_haoyou(FriendsFile());
}

void TeamUI::AddNearbyFriend() {
    if (!IsCurSelItemValid()) return Prompt("请选择要添加的好友");
    const std::string name = A(SelectedField("name"));
    xmlManager* xml = xmlManager::GetInstance();
    // Friends are keyed by their GBK name, so the lookup uses the converted text. A duplicate
    // stops here, before the map or the file is touched.
    if (xml->FriendMap.count(name)) return Prompt("该玩家已在好友列表中");
    xml->Save_haoyou(name, A(SelectedField("zhiye")), A(SelectedField("hanghui")), A(SelectedField("Level")));
    InitHAOYOUConfig(xml->FriendMap);
    xml->Write_haoyou(FriendsFile());
    Prompt("添加好友成功");
}

void TeamUI::ReleaseList(engine::Touch* touch) {
    // After a scroll the release only ends the list's own touch handling; otherwise lifting the
    // finger would also select the row under it.
    if (m_bScrolled) {
        m_bScrolled = false;
        m_pList->onTouchEnded(touch);
        return;
    }
    for (engine::ui::Widget* row : m_pList->getItems()) {
        if (!IsTouchInside(row, touch)) continue;
        ClickItem(row);
        break;
    }
    // The list received onTouchBegan in TouchDown, so it must get the matching end even when the
    // tap hit no row.
    m_pList->onTouchEnded(touch);
}

// The action follows the node chosen in TouchDown, not the place where the finger lifts. Only the
// list looks at the release point, to find the tapped row.
bool TeamUI::TouchUp(engine::Touch* touch) {
    if (!m_pPressed) return false;
    const int64_t now = hud::NowMs();
    switch (m_pPressed->getTag()) {
    case kCloseTag: UIManagerEx::GetInstance()->Close(UI_TEAM); break;
    case kTeamTabTag:
    case kNearbyTabTag:
        m_pSelected = nullptr;
        m_nPanel = m_pPressed->getTag() == kTeamTabTag ? PANEL_TEAM : PANEL_NEARBY;
        ShowPanel(m_nPanel);
        RefreshData();
        break;
    case kFriendsTabTag: SetCurPanel(PANEL_FRIENDS); break;
    case kAllowTag:
        // Requests are spaced by the tick of the last mode change: with a tick of 1000, a release
        // at 1300 is ignored and one at 1301 sends. The value sent is the opposite of the current
        // setting.
        if (now > g_dwChangeGroupModeTick + kAllowSpacingMs) SendGroupMode(g_boAllowGroup ? 0 : 1);
        break;
    case kCreateTag:
        SoundManager::GetInstance()->MyPlaySound("dianji1.mp3");
        if (!g_GroupMembers.empty()) Prompt("您已有队伍,无法重复创建");
        else if (now > g_dwChangeGroupModeTick + kCreateSpacingMs) SendGroupMode(3);
        break;
    case kInviteTag: TeamUp(true, "请选择要邀请的玩家"); break;
    case kFriendTeamTag: TeamUp(false, "请选择要组队的好友"); break;
    case kKickTag: KickSelected(); break;
    case kLeaveTag:
        if (g_GroupMembers.empty()) Prompt("您当前没有队伍");
        else if (g_MySelf) SendDelGroupMember(g_MySelf->Name);
        break;
    case kAddMemberTag:
        if (!g_GroupMembers.empty() && !IsTeamLeader()) {
            Prompt("你不是队长,无法添加队员");
        } else if (m_pDialog) {
            m_pDialog->setVisible(true);
            m_nInput = 1;
        }
        break;
    case kAddFriendTag:
        if (m_pDialog) m_pDialog->setVisible(true);
        m_nInput = 2;
        break;
    case kOkTag: ConfirmInput(); break;
    case kCancelTag:
        if (m_pDialog) m_pDialog->setVisible(false);
        if (m_pField) m_pField->setString("");
        m_nInput = 0;
        break;
    case kDeleteFriendTag: DeleteFriend(); break;
    case kNearbyFriendTag: AddNearbyFriend(); break;
    case kListTag: ReleaseList(touch); break;
    default: break;
    }
    // TouchDown changed either the colour or the scale depending on the node, so both are reset
    // here. Clearing m_pPressed afterwards lets the next touch start without a node.
    if (m_pPressed) {
        m_pPressed->setColor(engine::Color3B::WHITE);
        m_pPressed->setScale(1);
    }
    m_pPressed = nullptr;
    return true;
}
