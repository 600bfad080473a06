/*
 * Shows a guild's home page, members, allies, enemies and the guild list in one window, and sends
 * the player's guild actions to the server. Server texts arrive as GBK through SetInfoStatus and
 * SetMemberDataFromRank and are cut into row vectors; RefreshData then rebuilds the one shared
 * list from the vector that belongs to m_nPanel. A touch runs from TouchDown to TouchUp, which
 * switches on the tag that init passed for the pressed node. Actions that need an answer open a
 * prompt and finish in a callback, the chosen member's name waiting in a pending field. Leader
 * buttons follow the member rows, so until those arrive the player counts as an ordinary member.
 */
#include "windows/social/GuildUI.h"

#include <algorithm>
#include <map>
#include <set>

#include "actors/Actor.h"
#include "core/TextSplit.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "hud/HudPictures.h"
#include "net/GameRequests.h"
#include "scene/SceneGlobals.h"
#include "ui/PromptManager.h"
#include "ui/UIManagerEx.h"
#include "windows/social/SocialWidgets.h"

// Time of the last member list request made by the members tab. It is file-wide, so the spacing
// between requests holds even if the window is created again.
int64_t s_dwMemberListTick = 0;

namespace {

constexpr float kPressedScale = 0.85f;
const engine::Vec2 kListPlace{398, 265};
const engine::Vec2 kPanelPlace{399, 256};
const engine::Vec2 kEditorPlace{376, 248};
// The next four tables share one index, the panel number, which is also the tab's offset from
// kHomeTabTag. A change of order has to be made in all of them.
const char* const kTabNames[5] = {"MyGuildBtn", "MemberBtn", "UnionBtn", "AntagonizeBtn", "PeopleNearbyBtn"};
const char* const kTabPictures[5] = {"hanghui", "chengyuan", "lianmeng", "didui", "liebiao"};
const char* const kPanelNames[5] = {"MyGuildPanel", "MemberPanel", "UnionPanel", "AntagonizePanel",
                                    "PeopleNearbyPanel"};
// The home panel has no rows and therefore no template; RefreshData hides the list there.
const char* const kTemplateNames[5] = {nullptr, "MemberItem", "LianItem", "DiItem", "LieItem"};
constexpr int kLeaderRank = 1;
constexpr int kOrdinaryRank = 99;

using social::A;
using social::U;

// The GBK forms of the window's fixed words.
const std::string& Gbk(const char* utf8) {
    // The key is the address of the literal, not its characters, so pass only string literals: a
    // buffer reused for other words would get the first word's conversion back. References into a
    // std::map stay valid as it grows, which lets callers keep the result.
    static std::map<const char*, std::string> cache;
    auto it = cache.find(utf8);
    if (it == cache.end()) it = cache.emplace(utf8, A(utf8)).first;
    return it->second;
}

std::string JobName(const std::string& number) {
    const int job = LeadingInt(number);
    // An empty number must leave before the switch, so that a missing job is never shown as job 0.
    // "1" gives 法师, and a number outside 0 to 2 gives an empty text.
    if (number.empty()) return "";
    switch (job) {
    case 0: return Gbk("战士");
    case 1: return Gbk("法师");
    case 2: return Gbk("道士");
    default: return "";
    }
}

// Keeps Online and StatusText in step; set both through here, since the count reads the first and
// the row shows and sorts by the second. Any flag other than "1" counts as offline.
void SetOnline(GuildInfoData& row, const std::string& flag) {
    row.Online = flag == "1" ? 1 : 0;
    row.StatusText = Gbk(row.Online ? "在线" : "离线");
}

// Cut at every "|" of a GBK text, keeping empty pieces and the piece after
// the last bar; the second byte of a double-byte character never cuts.
std::vector<std::string> SplitAtBars(const std::string& text) {
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A GBK trail byte may be 0x7C, the code of "|", so a lead byte takes its follower along
        // unexamined. A lead byte at the very end has no follower and is kept as a single byte.
        if (c >= 0x81 && c <= 0xFE && i + 1 < text.size()) {
            pieces.back() += text.substr(i, 2);
            ++i;
        } else if (c == '|') {
            pieces.emplace_back();
        } else {
            pieces.back() += char(c);
        }
    }
    return pieces;
}

// The first `limit` bytes of a GBK text, never ending inside a double-byte character.
std::string CutGbk(const std::string& text, size_t limit) {
    size_t end = 0;
    while (end < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[end]);
        // With a limit of 5, the eight bytes of 行会成员 end at 4: after two characters, 4 + 2 exceeds
        // 5 and the loop stops.
        const size_t width = c >= 0x81 && c <= 0xFE && end + 1 < text.size() ? 2 : 1;
        if (end + width > limit) break;
        end += width;
    }
    return text.substr(0, end);
}

// Lets the parsers read optional trailing fields: an index past the end gives an empty text
// instead of an invalid access.
std::string Piece(const std::vector<std::string>& pieces, size_t i) { return i < pieces.size() ? pieces[i] : ""; }

int RankNumber(const GuildInfoData& row) { return LeadingInt(row.RankNo); }

// The pointer leads into the vector passed in and dies when that vector is refilled, so use it at
// once and keep the name, not the pointer, across a prompt. With duplicate names the first row
// wins.
const GuildInfoData* FindMember(const std::vector<GuildInfoData>& rows, const std::string& name) {
    for (const GuildInfoData& row : rows)
        if (row.Name == name) return &row;
    return nullptr;
}

// The title of the ordinary members is whatever the first rank 99 row with a title carries; the
// fixed word serves only when no such row exists.
std::string OrdinaryTitle(const std::vector<GuildInfoData>& rows) {
    for (const GuildInfoData& row : rows)
        if (RankNumber(row) == kOrdinaryRank && !row.RankTitle.empty()) return row.RankTitle;
    return Gbk("行会成员");
}

// GBK lead bytes lie above 0x7F and would be negative where char is signed, so the bytes are
// compared as unsigned to get the same order on every platform.
bool ByteLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

// Takes UTF-8 and converts it. Text that is already GBK, such as a name from a row, belongs in
// PromptGbk, or it would be converted twice.
void Prompt(int kind, const char* utf8, PromptManager::Callback answer = nullptr) {
    PromptManager* prompt = PromptManager::GetInstance();
    prompt->SetData(kind, A(utf8), std::move(answer));
    prompt->Show();
}

void PromptGbk(int kind, const std::string& gbk, PromptManager::Callback answer) {
    PromptManager* prompt = PromptManager::GetInstance();
    prompt->SetData(kind, gbk, std::move(answer));
    prompt->Show();
}

// Returns a reference, so without a player it needs a lasting empty string to refer to.
const std::string& OwnName() {
    static const std::string none;
    return g_MySelf ? g_MySelf->Name : none;
}

// A missing row or child is passed over, so a layout without one of the texts still shows the
// others.
void SetRowText(engine::Node* row, const char* child, const std::string& gbk) {
    if (auto* t = row ? row->getChildByNameAs<engine::ui::Text>(child) : nullptr) t->setString(U(gbk));
}

} // namespace

bool GuildUI::comps(const GuildInfoData& a, const GuildInfoData& b) { return ByteLess(a.StatusText, b.StatusText); }

bool GuildUI::comp(const GuildMemberData& a, const GuildMemberData& b) { return ByteLess(a.MemberText5, b.MemberText5); }

engine::RefPtr<GuildUI> GuildUI::createNode() { return MakeInitialised<GuildUI>(); }

engine::Node* GuildUI::GetNode(const std::string& path) const {
    return m_pBackground ? m_pBackground->getChildByPath(path) : nullptr;
}

bool GuildUI::init() {
    m_pBackground = social::LoadWindowLayout("Guild.csb", "backGround", m_pRoot);
    auto find = [](engine::Node* under, const char* name, int tag) {
        return social::FindTagged("Guild.csb", under, name, tag);
    };
    engine::Node* close = find(m_pBackground, "close_Btn", kCloseTag);
    for (int i = 0; i < 5; ++i) m_pTabs[i] = find(m_pBackground, kTabNames[i], kHomeTabTag + i);
    m_pList = dynamic_cast<engine::ui::ListView*>(find(m_pBackground, "ListView", kListTag));
    if (m_pList) {
        // The panels share this one list; it stays hidden until RefreshData fills it for a panel
        // that has rows.
        m_pList->setScrollBarEnabled(false);
        m_pList->setVisible(false);
        m_pList->setPosition(kListPlace);
    }
    engine::Node* ground = find(m_pBackground, "Ground", 0);
    for (int i = 0; i < 5; ++i) {
        m_pPanels[i] = find(ground, kPanelNames[i], 0);
        if (m_pPanels[i]) m_pPanels[i]->setPosition(kPanelPlace);
        if (kTemplateNames[i]) {
            m_pTemplates[i] = find(m_pPanels[i], kTemplateNames[i], 0);
            // Templates are only copied from, never shown; MakeRow has to make each copy visible
            // again because of this.
            if (m_pTemplates[i]) m_pTemplates[i]->setVisible(false);
        }
    }
    engine::Node* home = m_pPanels[GUILD_PANEL_HOME];
    m_pOnline = home ? home->getChildByName("zaixian") : nullptr;
    m_pGuildName = find(home, "hanghuiname", 0);
    m_pLeaderName = find(home, "guiname", 0);
    m_pOwnTitle = find(home, "guiname_sf", 0);
    m_pNotice = find(home, "gonggao", 0);
    m_pLevel = find(home, "jingyan", 0);
    m_pEditNotice = find(home, "bianji", kEditNoticeTag);
    m_pEditor = find(home, "EditBulletinDlg", 0);
    if (m_pEditor) {
        m_pEditor->setPosition(kEditorPlace);
        m_pEditor->setVisible(false);
    }
    engine::Node* editorClose = find(m_pEditor, "CloseBtn", kEditorCloseTag);
    engine::Node* editorOk = find(m_pEditor, "OkBtn", kEditorOkTag);
    engine::Node* editorCancel = find(m_pEditor, "CancelBtn", kEditorCancelTag);
    m_pField = dynamic_cast<engine::ui::TextField*>(find(find(m_pEditor, "InputBg", 0), "TextField", 0));
    if (m_pField) m_pField->setCursorEnabled(true);
    engine::Node* members = m_pPanels[GUILD_PANEL_MEMBERS];
    m_pKick = find(members, "KickOutBtn", kKickTag);
    m_pKickText = find(m_pKick, "KickOutText", 0);
    m_pAddMember = find(members, "AddMemBtn", kAddMemberTag);
    // Hidden until RefreshData finds the player to be the leader.
    if (m_pAddMember) m_pAddMember->setVisible(false);
    m_pTitle = find(members, "UpPositionBtn", kTitleTag);
    m_pAlly = find(m_pPanels[GUILD_PANEL_ALLIES], "lianmeng", kAllyTag);
    m_pCancelAlly = find(m_pPanels[GUILD_PANEL_ALLIES], "quxiao", kCancelAllyTag);
    if (engine::Node* apply = m_pPanels[GUILD_PANEL_LIST] ? m_pPanels[GUILD_PANEL_LIST]->getChildByName("shenqing")
                                                          : nullptr)
        apply->setVisible(false);

    // The order here is the priority of touches: TouchDown stops at the first shown node under the
    // finger. A new button needs an entry here as well as a case in TouchUp.
    for (engine::Node* n : {close, m_pTabs[0], m_pTabs[1], m_pTabs[2], m_pTabs[3], m_pTabs[4],
                            static_cast<engine::Node*>(m_pList), m_pEditNotice, editorClose, editorOk, editorCancel,
                            m_pKick, m_pAddMember, m_pTitle, m_pAlly, m_pCancelAlly})
        if (n) m_TouchNodes.push_back(n);

    setContentSize(m_pBackground->getContentSize());
    addChild(m_pRoot.get());
    setVisible(false);
    m_nPanel = GUILD_PANEL_HOME;
    m_pPressed = nullptr;
    RefreshPanel();
    return true;
}

// ---------------------------------------------------------------- labels

void GuildUI::SetLabel(engine::Node* label, const std::string& gbk) {
    // Labels hold UTF-8 while the records hold GBK. SetLabel converts on the way in and LabelText
    // on the way back, so text read from a label can be compared with names from the server.
    if (auto* t = dynamic_cast<engine::ui::Text*>(label)) t->setString(U(gbk));
}

std::string GuildUI::LabelText(engine::Node* label) const {
    auto* t = dynamic_cast<engine::ui::Text*>(label);
    return t ? A(t->getString()) : std::string();
}

// Rows carry no link to their record, so the chosen name is read back from the row's own text. The
// child differs by panel: "NickName" in a member row, "Nick" in an ally row. Without a selection
// the result is empty.
std::string GuildUI::SelectedField(const char* child) const {
    auto* t = m_pSelected ? m_pSelected->getChildByNameAs<engine::ui::Text>(child) : nullptr;
    return t ? A(t->getString()) : std::string();
}

void GuildUI::RefreshDatas(int level) {
    // A negative level leaves both the label and the list as they were.
    if (level < 0) return;
    if (auto* t = dynamic_cast<engine::ui::Text*>(m_pLevel)) t->setString("行会等级:" + std::to_string(level));
    RefreshData();
}

void GuildUI::UpdateZaixianText() {
    auto* t = dynamic_cast<engine::ui::Text*>(m_pOnline);
    if (!t) return;
    const auto online = std::count_if(m_MemberRows.begin(), m_MemberRows.end(),
                                      [](const GuildInfoData& r) { return r.Online == 1; });
    // With 12 rows, 3 of them online, the label reads "3/12". Call this after m_MemberRows
    // changes, as RefreshData does not.
    t->setString(std::to_string(online) + "/" + std::to_string(m_MemberRows.size()));
}

// The answer comes from the player's own row in m_MemberRows, so it is false before the first
// member text and changes only when the rows are replaced.
bool GuildUI::IsLeader() const {
    if (!g_MySelf) return false;
    const GuildInfoData* me = FindMember(m_MemberRows, OwnName());
    return me && me->RankNo == "1";
}

// ---------------------------------------------------------------- tabs and rows

void GuildUI::ShowTabs(bool shown) {
    for (engine::Node* tab : m_pTabs)
        if (tab) tab->setVisible(shown);
}

void GuildUI::RefreshPanel() {
    for (int i = 0; i < 5; ++i) {
        if (m_pPanels[i]) m_pPanels[i]->setVisible(i == m_nPanel);
        if (auto* sprite = dynamic_cast<engine::Sprite*>(m_pTabs[i])) {
            // A picture ending in 0 is the open tab, one ending in 1 a closed tab: with the
            // members panel open, that tab gets chengyuan0.png and the home tab hanghui1.png.
            const std::string file =
                std::string("res/hanghui/") + kTabPictures[i] + (i == m_nPanel ? "0.png" : "1.png");
            sprite->setTexture(file);
        }
        // Lifts the open tab above its neighbours where they overlap.
        if (m_pTabs[i]) m_pTabs[i]->setLocalZOrder(i == m_nPanel ? 1 : 0);
    }
    if (m_nPanel == GUILD_PANEL_HOME) m_bListDragged = false;
    RefreshData();
}

// Copies a template into a list row that reports clicks to ClickItem. It returns null when the
// template is missing or can't be copied, and callers then skip the row.
engine::RefPtr<engine::Node> GuildUI::MakeRow(engine::Node* templ, int tag) {
    if (!templ) return nullptr;
    engine::RefPtr<engine::Node> row = engine::ui::cloneNode(templ);
    if (!row) return nullptr;
    row->setVisible(true);
    row->setTag(tag);
    if (engine::Node* mark = row->getChildByName("Select")) mark->setVisible(false);
    if (auto* w = dynamic_cast<engine::ui::Widget*>(row.get()))
        w->addClickEventListener([this](engine::Ref* sender) { ClickItem(sender); });
    return row;
}

void GuildUI::RefreshData() {
    // The selection points at a row that removeAllItems is about to take out, so it is dropped
    // first. Every refresh therefore costs the player the selection, including one caused by a
    // server text, and it closes the notice editor too.
    m_pSelected = nullptr;
    if (m_pEditor) m_pEditor->setVisible(false);
    if (!m_pList) return;
    m_pList->removeAllItems();
    m_pList->setVisible(true);
    const bool leader = IsLeader();
    auto append = [this](const engine::RefPtr<engine::Node>& row) {
        if (auto* w = dynamic_cast<engine::ui::Widget*>(row.get())) m_pList->pushBackItem(w);
    };
    auto finish = [this](bool toTop) {
        m_pList->doLayout();
        if (toTop) m_pList->jumpToTop();
    };
    engine::Node* templ = m_nPanel >= 0 && m_nPanel < 5 ? m_pTemplates[m_nPanel] : nullptr;
    switch (m_nPanel) {
    case GUILD_PANEL_HOME:
        if (m_pEditNotice) m_pEditNotice->setVisible(leader);
        m_pList->setVisible(false);
        break;
    case GUILD_PANEL_MEMBERS: {
        if (m_pKick) m_pKick->setVisible(true);
        // One button serves two uses: the leader reads that it removes a member, others that it
        // leaves the guild. Both go through AskRemoval and work on the selected row.
        if (auto* t = dynamic_cast<engine::ui::Text*>(m_pKickText)) t->setString(leader ? "踢出成员" : "退出行会");
        if (m_pAddMember) m_pAddMember->setVisible(leader);
        if (m_pTitle) m_pTitle->setVisible(leader);
        if (!templ) break;
        std::vector<const GuildInfoData*> order, others;
        // Sorts pointers instead of records, so m_MemberRows keeps the server's order. The leader
        // is set apart first and stays on top whatever the status; the stable sort keeps members
        // of equal status in the order they were sent.
        for (const GuildInfoData& r : m_MemberRows) (r.RankNo == "1" ? order : others).push_back(&r);
        if (others.size() >= 2)
            std::stable_sort(others.begin(), others.end(),
                             [](const GuildInfoData* a, const GuildInfoData* b) { return comps(*a, *b); });
        order.insert(order.end(), others.begin(), others.end());
        for (const GuildInfoData* r : order) {
            auto row = MakeRow(templ, kMemberRowTag);
            if (!row) continue;
            SetRowText(row.get(), "NickName", r->Name);
            SetRowText(row.get(), "Level", r->LevelText);
            SetRowText(row.get(), "Job", r->JobText);
            SetRowText(row.get(), "Position", r->RankTitle);
            SetRowText(row.get(), "Status", r->StatusText);
            if (auto* status = row->getChildByNameAs<engine::ui::Text>("Status"))
                status->setTextColor(r->Online ? engine::Color4B(engine::Color3B::GREEN, 255)
                                               : engine::Color4B(engine::Color3B::RED, 255));
            append(row);
        }
        finish(true);
        break;
    }
    case GUILD_PANEL_ALLIES:
        if (m_pAlly) m_pAlly->setVisible(leader);
        if (m_pCancelAlly) m_pCancelAlly->setVisible(leader);
        // Leaving early is enough for an empty list, as the old rows were already removed above.
        if (m_AllyRows.empty()) break;
        for (const AllyGuilds& r : m_AllyRows) {
            auto row = MakeRow(templ, kAllyRowTag);
            if (!row) continue;
            row->setName(U(r.GuildName));
            SetRowText(row.get(), "Nick", r.GuildName);
            SetRowText(row.get(), "Name", r.NameText);
            SetRowText(row.get(), "Status", r.StatusText);
            append(row);
        }
        finish(true);
        break;
    case GUILD_PANEL_ENEMIES:
        if (m_EnemyRows.empty()) break;
        for (const KillGuilds& r : m_EnemyRows) {
            auto row = MakeRow(templ, kEnemyRowTag);
            if (!row) continue;
            SetRowText(row.get(), "NickName", r.GuildName);
            SetRowText(row.get(), "Name", r.NameText);
            SetRowText(row.get(), "jishi", r.TimeText);
            SetRowText(row.get(), "Status", r.CountdownText);
            append(row);
        }
        finish(true);
        break;
    case GUILD_PANEL_LIST:
        if (m_GuildListRows.empty()) break;
        for (const GuilsdData& r : m_GuildListRows) {
            auto row = MakeRow(templ, kGuildRowTag);
            if (!row) continue;
            row->setName(U(r.GuildName));
            SetRowText(row.get(), "NickName", r.GuildName);
            SetRowText(row.get(), "name", r.NameText);
            SetRowText(row.get(), "Status", r.StatusText);
            append(row);
        }
        // The other lists jump to the top after a refill; this one is laid out without the jump.
        finish(false);
        break;
    default: break;
    }
}

void GuildUI::ClickItem(engine::Ref* row) {
    // Selection is by row identity: this row's mark goes on and the others' go off, so at most one
    // mark shows. Passing null clears the selection.
    m_pSelected = dynamic_cast<engine::Node*>(row);
    if (!m_pList) return;
    for (engine::ui::Widget* r : m_pList->getItems())
        if (engine::Node* mark = r->getChildByName("Select")) mark->setVisible(r == m_pSelected);
}

// ---------------------------------------------------------------- opening and closing

void GuildUI::Open() {
    m_bListDragged = false;
    const engine::Size v = engine::Director::getInstance().getVisibleSize();
    const engine::Size s = getContentSize();
    // The cast to int drops half pixels so that the window sits on whole ones: 1136 wide with a
    // window of 801 gives 167.5, placed at 167.
    setPosition(float(int((v.width - s.width) / 2)), float(int((v.height - s.height) / 2)));
    setVisible(true);
    if (!g_MySelf) return;
    if (!g_MySelf->GuildName.empty()) {
        ShowTabs(true);
        m_nPanel = GUILD_PANEL_HOME;
        RefreshPanel();
    } else {
        // Without a guild the tabs are hidden and m_nPanel is left alone, so the guild list that
        // kind 5000 selected before this call stays in view.
        ShowTabs(false);
    }
}

void GuildUI::Close() { setVisible(false); }

// ---------------------------------------------------------------- touches

bool GuildUI::TouchDown(engine::Touch* touch) {
    for (engine::Node* n : m_TouchNodes) {
        if (!social::ShownWithParent(n) || !IsTouchInside(n, touch)) continue;
        m_pPressed = n;
        // The list does its own scrolling and needs the touch; the other nodes just shrink until
        // TouchUp sets the scale back to 1.
        if (n == m_pList) m_pList->onTouchBegan(touch);
        else n->setScale(kPressedScale);
        break;
    }
    return m_pPressed != nullptr;
}

void GuildUI::TouchMove(engine::Touch* touch) {
    if (!m_pPressed || m_pPressed != m_pList) return;
    m_pList->onTouchMoved(touch);
    // Any move turns the touch into a scroll, and ReleaseList then selects no row.
    m_bListDragged = true;
}

void GuildUI::ReleaseList(engine::Touch* touch) {
    if (m_bListDragged) {
        m_pList->onTouchEnded(touch);
        return;
    }
    // The touch did not move, so it is a tap, and the first row under the finger becomes the
    // selection.
    for (engine::ui::Widget* row : m_pList->getItems()) {
        if (!IsTouchInside(row, touch)) continue;
        ClickItem(row);
        break;
    }
    // The list heard the touch begin; let it end there too.
    m_pList->onTouchEnded(touch);
}

void GuildUI::AskRemoval() {
    if (!m_pSelected) return;
    // The name is copied out now, because a refresh while the prompt is open clears the selection.
    // The player's own row gets a different question, but both answers end in AnswerRemoval.
    m_PendingRemoveName = SelectedField("NickName");
    if (m_PendingRemoveName == OwnName())
        Prompt(PROMPT_CANCEL_CONFIRM, "您要解散自己的行会吗？", AppjiesanEnt);
    else
        PromptGbk(PROMPT_CANCEL_CONFIRM, Gbk("您要解除[") + m_PendingRemoveName + Gbk("]与本行会的关系吗？"),
                  ApptichuEnt);
}

// Only the name is kept for the answer. The checks on the player's own row and on the leader's are
// made here so that no title is typed in vain; the leader check is repeated in the answer, since
// the rows may have changed by then.
void GuildUI::AskTitle() {
    if (!m_pSelected) return Prompt(PROMPT_OK, "请先选择一名成员");
    const std::string name = SelectedField("NickName");
    if (name.empty()) return;
    if (name == OwnName()) return Prompt(PROMPT_OK, "不能修改自己的封号");
    const GuildInfoData* member = FindMember(m_MemberRows, name);
    if (member && RankNumber(*member) == kLeaderRank) return Prompt(PROMPT_OK, "不能修改掌门的封号");
    m_PendingTitleName = name;
    Prompt(PROMPT_INPUT_OK, "请输入行会封号", [this](int button) { OnEditTitleCallBack(button); });
}

void GuildUI::CloseBulletin() {
    if (m_pEditor) m_pEditor->setVisible(false);
}

bool GuildUI::TouchUp(engine::Touch* touch) {
    if (!m_pPressed) return false;
    engine::Node* pressed = m_pPressed;
    switch (pressed->getTag()) {
    case kCloseTag: UIManagerEx::GetInstance()->Close(UI_GUILD); break;
    case kHomeTabTag:
    case kAlliesTabTag:
    case kEnemiesTabTag:
    case kListTabTag:
        // Undoes the numbering from init, where tab i was given kHomeTabTag + i, so the difference
        // is the panel number.
        m_nPanel = pressed->getTag() - kHomeTabTag;
        RefreshPanel();
        break;
    case kMembersTabTag: {
        m_nPanel = GUILD_PANEL_MEMBERS;
        const int64_t now = hud::NowMs();
        if (now - s_dwMemberListTick > kMemberListSpacingMs) {
            s_dwMemberListTick = now;
            SendGuildMemberList();
        }
        // Shows the rows already held, without waiting for the reply; RefreshData runs again when
        // new ones are read.
        RefreshPanel();
        break;
    }
    case kEditNoticeTag:
        // The right to edit is checked against the leader's name on the home panel, which a text
        // of kind 6000 fills in. The editor starts from the notice now shown.
        if (g_MySelf && LabelText(m_pLeaderName) == OwnName()) {
            if (m_pField) m_pField->setString(U(LabelText(m_pNotice)));
            if (m_pEditor) m_pEditor->setVisible(true);
        }
        break;
    case kKickTag: AskRemoval(); break;
    case kAddMemberTag: {
        const std::string guild = LabelText(m_pGuildName);
        PromptGbk(PROMPT_INPUT_OK, Gbk("请输入想加入") + (guild.empty() ? Gbk("行会") : guild) + Gbk("的人物名称"),
                  [this](int button) { OnAddMemCallBack(button); });
        break;
    }
    case kTitleTag: AskTitle(); break;
    case kAllyTag:
        Prompt(PROMPT_CANCEL_CONFIRM,
               "对方结盟行会必需在[允许结盟]状态下。而且两个行会的管理者必须面对面。是否确认行会结盟？",
               [this](int button) { OnAllyCallBack(button); });
        break;
    case kCancelAllyTag:
        if (m_pSelected) {
            // The name must be read before the window closes. With no row selected nothing is sent
            // and the window stays open.
            const std::string guild = SelectedField("Nick");
            if (!guild.empty()) {
                SendSay(Gbk("@取消联盟 ") + guild);
                UIManagerEx::GetInstance()->Close(UI_GUILD);
            }
        }
        break;
    case kEditorCloseTag:
    case kEditorCancelTag: CloseBulletin(); break;
    case kEditorOkTag: {
        CloseBulletin();
        const std::string text = m_pField ? A(m_pField->getString()) : std::string();
        // CloseBulletin only hides the editor, so the field still holds its text. An empty text is
        // not sent, so a notice can't be blanked this way.
        if (!text.empty()) SendModifyGuildBulletin(text);
        break;
    }
    case kListTag: ReleaseList(touch); break;
    default: break;
    }
    pressed->setScale(1);
    m_bListDragged = false;
    m_pPressed = nullptr;
    return true;
}

// ---------------------------------------------------------------- prompt answers

void GuildUI::OnAddMemCallBack(int button) {
    if (button == PROMPT_BTN_CANCEL) return;
    // The prompt leaves the typed text in g_strCallBackInput; it is read at once, before another
    // prompt can replace it.
    if (g_strCallBackInput.empty()) return Prompt(PROMPT_OK, "人物名称不能为空");
    SendGuildAddMem(g_strCallBackInput);
}

void GuildUI::OnAllyCallBack(int button) {
    if (button == PROMPT_BTN_CANCEL) return;
    SendSay(Gbk("@联盟"));
    UIManagerEx::GetInstance()->Close(UI_GUILD);
}

void GuildUI::OnEditTitleCallBack(int button) {
    if (button == PROMPT_BTN_CANCEL) {
        m_PendingTitleName.clear();
        return;
    }
    std::string title = g_strCallBackInput;
    // The pending name is used up here, before the checks that may return, so one answer can't act
    // on a member chosen for an earlier prompt.
    const std::string name = std::move(m_PendingTitleName);
    m_PendingTitleName.clear();
    if (name.empty()) return;
    const GuildInfoData* member = FindMember(m_MemberRows, name);
    // Rank 0 means the member is no longer in the rows. BuildGuildRankInfoString then returns an
    // empty text and the player gets the failure prompt.
    const int rank = member ? RankNumber(*member) : 0;
    if (rank == kLeaderRank) return Prompt(PROMPT_OK, "不能修改掌门的封号");
    // A cut inside a double-byte character would send half a character.
    if (title.size() > kTitleBytes) title = CutGbk(title, kTitleBytes);
    std::string built;
    // An empty input means back to ordinary member, otherwise the text is the new title. The
    // comparison with the present title comes after the cut, so an overlong input that shortens to
    // the same title is also recognised.
    if (!title.empty()) {
        if (rank != kOrdinaryRank && member && title == member->RankTitle) return Prompt(PROMPT_OK, "该成员已是该封号");
        built = BuildGuildRankInfoString(name, title, false);
    } else {
        if (rank == kOrdinaryRank) return Prompt(PROMPT_OK, "该成员已是普通成员");
        built = BuildGuildRankInfoString(name, "", true);
    }
    if (built.empty()) return Prompt(PROMPT_OK, "设置失败，封号已满或成员无效");
    SendGuildUpdateGrade(built);
}

void GuildUI::AnswerRemoval(int button) {
    if (button == PROMPT_BTN_CONFIRM && !m_PendingRemoveName.empty()) SendGuildDelMem(m_PendingRemoveName);
    // Cleared on every answer, so a refused removal leaves no name behind for the next one.
    m_PendingRemoveName.clear();
}

// A plain function that holds no pointer to the window: it looks the window up when the answer
// comes, and does nothing if the cast finds no GuildUI.
void AppjiesanEnt(int button) {
    if (auto* guild = dynamic_cast<GuildUI*>(UIManagerEx::GetInstance()->GetUI(UI_GUILD)))
        guild->AnswerRemoval(button);
}

void ApptichuEnt(int button) { AppjiesanEnt(button); }

// ---------------------------------------------------------------- records

void GuildUI::SetGuildData(const GuildData& record) {
    m_GuildRecord = record;
    // The record brings no member rows, so they are requested right away.
    SendGuildMemberList();
}

void GuildUI::SetDataList(const std::vector<GuildDataEX>& rows) { m_GuildListData = rows; }

void GuildUI::SetMemberDataList(const std::vector<GuildMemberData>& rows) { m_MemberData = rows; }

int GuildUI::FindMemberDataIndex(int id) const {
    // Gives the position of the first record whose MemberRank equals the id, or -1 when there is
    // none.
    for (size_t i = 0; i < m_MemberData.size(); ++i)
        if (m_MemberData[i].MemberRank == id) return int(i);
    return -1;
}

// ---------------------------------------------------------------- guild texts

void GuildUI::ReadGuildList(const std::string& text) {
    m_GuildListRows.clear();
    for (const std::string& line : SplitLines(text)) {
        const std::vector<std::string> p = SplitString(line, ",");
        // A line counts only with exactly four fields; "A,B,C,5" becomes a row whose LevelText is
        // "5级".
        if (p.size() != 4) continue;
        m_GuildListRows.push_back({p[0], p[1], p[2], p[3] + Gbk("级")});
    }
}

void GuildUI::SetInfoStatus(int kind, const std::string& text) {
    // For these three kinds an empty text is an answer, namely that the list has no entries, and
    // it must go on to clear the old rows. For the other kinds it changes nothing and does not
    // open the window.
    if (text.empty() && kind != 2000 && kind != 3000 && kind != 5000) return;
    switch (kind) {
    case 1000: {
        m_MemberRows.clear();
        for (const std::string& line : SplitString(text, "|", true)) {
            const std::vector<std::string> p = SplitString(line, ",");
            // Six fields: name, rank number, job number, level, title and online flag.
            // "A,99,1,35,T,1" is an ordinary member with job 法师, level 35 and title T, who is
            // online.
            if (p.size() != 6) continue;
            GuildInfoData row{p[0], p[1], JobName(p[2]), p[3], p[4], "", 0};
            SetOnline(row, p[5]);
            if (g_MySelf && row.Name == OwnName()) SetLabel(m_pOwnTitle, row.RankTitle);
            m_MemberRows.push_back(std::move(row));
        }
        UpdateZaixianText();
        RefreshData();
        break;
    }
    case 2000:
        m_AllyRows.clear();
        for (const std::string& line : SplitLines(text)) {
            const std::vector<std::string> p = SplitByToken(line, ",");
            // Short lines are kept here, missing fields becoming empty, unlike the member and
            // guild list lines, which are dropped when the count is wrong.
            m_AllyRows.push_back({Piece(p, 0), Piece(p, 1), Piece(p, 2)});
        }
        break;
    case 3000:
        m_EnemyRows.clear();
        for (const std::string& line : SplitLines(text)) {
            const std::vector<std::string> p = SplitByToken(line, ",");
            KillGuilds row{Piece(p, 0), Piece(p, 1), Piece(p, 2), ""};
            // The fourth field is divided by 60000 and rounded down: 150000 shows 2 minutes, 59999
            // shows 0. Without that field the countdown stays empty.
            if (p.size() > 3)
                row.CountdownText = Gbk("倒计时：") + std::to_string(LeadingInt(p[3]) / 60000) + Gbk("分钟");
            m_EnemyRows.push_back(std::move(row));
        }
        break;
    case 4000: ReadGuildList(text); break;
    case 5000:
        ReadGuildList(text);
        m_nPanel = GUILD_PANEL_LIST;
        RefreshPanel();
        break;
    case 6000: {
        m_AllyRows.clear();
        m_EnemyRows.clear();
        const std::vector<std::string> p = SplitAtBars(text);
        if (p.size() >= 5) {
            SetLabel(m_pGuildName, p[0]);
            SetLabel(m_pOwnTitle, p[1]);
            SetLabel(m_pLeaderName, p[2]);
            UpdateZaixianText();
            // The notice is the sixth piece and may be absent: five pieces are enough for the
            // names, and the notice label is then emptied. Trailing line ends are stripped so that
            // the editor doesn't start with them.
            std::string notice = Piece(p, 5);
            while (!notice.empty() && (notice.back() == '\r' || notice.back() == '\n')) notice.pop_back();
            SetLabel(m_pNotice, notice);
        }
        break;
    }
    default: break;
    }
    Open();
}

void GuildUI::SetMemberDataFromRank(const std::string& text) {
    std::vector<GuildInfoData> read;
    std::string rank, title;
    for (const std::string& piece : SplitString(text, "/", true)) {
        if (piece[0] == '#') {
            rank = piece.substr(1);
        } else if (piece[0] == '*') {
            title = piece.substr(1);
        } else {
            const std::vector<std::string> p = SplitString(piece, ",");
            if (p.size() <= 3) continue;
            GuildInfoData row{p[0], rank, JobName(p[1]), p[2] == "0" ? "" : p[2], title, "", 0};
            SetOnline(row, p[3]);
            read.push_back(std::move(row));
        }
    }
    // A text without a single readable member leaves the present rows standing instead of emptying
    // the list.
    if (read.empty()) return;
    m_MemberRows = std::move(read);
    UpdateZaixianText();
    RefreshData();
}

// Builds the guild's complete rank text with one member's change worked in, since the text lists
// every named member and not just the changed one. An empty result means refusal: no rows, an
// unknown member, the leader, or no free rank.
std::string GuildUI::BuildGuildRankInfoString(const std::string& name, const std::string& title, bool reset) const {
    if (m_MemberRows.empty() || name.empty()) return "";
    const GuildInfoData* found = FindMember(m_MemberRows, name);
    if (!found || RankNumber(*found) == kLeaderRank) return "";
    // The change is made on a copy, so the window keeps showing the present ranks until the server
    // sends new rows.
    std::vector<GuildInfoData> rows = m_MemberRows;
    GuildInfoData* member = nullptr;
    // The earlier find points into m_MemberRows, so the copy is searched again; the name is known
    // to be there, and member can't stay null.
    for (GuildInfoData& r : rows)
        if (r.Name == name) {
            member = &r;
            break;
        }
    const std::string ordinary = OrdinaryTitle(rows);
    if (reset) {
        member->RankNo = std::to_string(kOrdinaryRank);
        member->RankTitle = ordinary;
    } else {
        const auto sharing = std::count_if(rows.begin(), rows.end(),
                                           [&](const GuildInfoData& r) { return r.RankNo == member->RankNo; });
        const int own = RankNumber(*member);
        // A title belongs to a rank number, so a member alone on a titled rank keeps the number
        // and only the title changes. One who shares the rank needs a number of their own, or the
        // others would be retitled too. With ranks 1, 2, 2 and 99, the used set is {1, 2, 99} and
        // the member moves to 3.
        if (own < 2 || own == kOrdinaryRank || sharing != 1) {
            std::set<int> used;
            for (const GuildInfoData& r : rows) {
                const int n = RankNumber(r);
                if (n >= 1 && n <= kOrdinaryRank) used.insert(n);
            }
            int free = 0;
            for (int n = 2; n <= 98 && !free; ++n)
                if (!used.count(n)) free = n;
            // Ranks 2 to 98 are all taken; the caller reports that the title could not be set.
            if (!free) return "";
            member->RankNo = std::to_string(free);
        }
        member->RankTitle = title;
    }
    // The map puts the ranks in ascending order, the leader's block ahead of the ordinary
    // members'. Rows without a usable rank number are filed under 99.
    std::map<int, std::vector<const GuildInfoData*>> byKey;
    for (const GuildInfoData& r : rows) {
        if (r.Name.empty()) continue;
        const int n = RankNumber(r);
        byKey[n <= 0 ? kOrdinaryRank : n].push_back(&r);
    }
    std::string out;
    for (const auto& [key, members] : byKey) {
        // One title stands for the whole block, taken from its first member, with a fixed word for
        // ranks 1 and 99 when that is empty. A block reads "#3 <T>", then one name per line, each
        // line ended by a carriage return.
        std::string keyTitle = members.front()->RankTitle;
        if (keyTitle.empty() && key == kOrdinaryRank) keyTitle = ordinary;
        if (keyTitle.empty() && key == kLeaderRank) keyTitle = Gbk("掌门人");
        out += std::string("#").append(std::to_string(key)) + " <" + keyTitle + ">\r";
        for (const GuildInfoData* r : members) out += r->Name + "\r";
    }
    return out;
}
