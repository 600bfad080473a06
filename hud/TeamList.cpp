// The top panel's team member list: one entry per member with name, level,
// job icon, leader mark and HP and MP bars, updated in place by the
// members' HP and MP, and the pop-up of actions on a tapped member.
#include <cstring>

#include "actors/Actor.h"
#include "core/CharsetConvert.h"
#include "core/TextSplit.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "hud/MainUILayer.h"
#include "hud/MainUITop.h"
#include "messages/BodyRecords.h"
#include "messages/GroupMessages.h"
#include "messages/MapState.h"
#include "net/GameRequests.h"
#include "net/ODClient.h"
#include "scene/SceneGlobals.h"
#include "ui/UIManagerEx.h"
#include "windows/social/ChatUI.h"

namespace {

// Names and messages are kept in GBK here while the text widgets take UTF-8. Join the parts in GBK
// and convert the finished string once.
std::string Utf8(const std::string& gbk) { return CharsetConvert::a2u(gbk.c_str(), int(gbk.size())); }

// A child that is missing or of another type is passed over, so a template without it still works.
void SetText(engine::Node* entry, const char* child, const std::string& utf8) {
    if (auto* text = dynamic_cast<engine::ui::Text*>(entry->getChildByName(child))) text->setString(utf8);
}

void SetBar(engine::Node* entry, const char* child, int32_t value, int32_t maximum) {
    if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(entry->getChildByName(child)))
        bar->setPercent(MainUITop::BarPercent(value, maximum));
}

// Used both when an entry is built and when new values arrive, so text and bars cannot drift
// apart.
void ShowValues(engine::Node* entry, const TClientGroupHPMP& v) {
    SetText(entry, "hp", std::to_string(v.HP) + "/" + std::to_string(v.MaxHP));
    SetText(entry, "mp", std::to_string(v.MP) + "/" + std::to_string(v.MaxMP));
    SetBar(entry, "LoadingBarhp", v.HP, v.MaxHP);
    SetBar(entry, "LoadingBarmp", v.MP, v.MaxMP);
}

// The name field holds 28 bytes; one is kept for the terminator.
constexpr size_t kMemberNameBytes = 27;

} // namespace

// Takes the part of the member text before the first backslash: "Tom\Guild" gives "Tom". The
// buffer is zeroed and one byte longer than the field, so the copied text is always terminated.
std::string MainUITop::MemberName(const TGroupMember& member) {
    char buffer[sizeof member.MemberText + 1] = {};
    std::memcpy(buffer, member.MemberText, std::min<size_t>(member.MemberTextLen, kMemberNameBytes));
    const std::vector<std::string> parts = SplitString(std::string(buffer), "\\", true);
    return parts.empty() ? std::string() : parts.front();
}

// 30 of 120 gives 25. A maximum of 0 or less gives 0 instead of a division by zero, and a value
// above its maximum gives more than 100, since nothing is clamped here. Working in double keeps
// the fraction that integer division would lose.
float MainUITop::BarPercent(int32_t value, int32_t maximum) {
    if (maximum <= 0) return 0;
    return float(double(value) / double(maximum) * 100.0);
}

void MainUITop::SetMemberCount(size_t members) {
    if (!m_pMemberCountText) return;
    // The literal is turned into GBK first so that Utf8 can convert the whole text; 3 members with
    // a limit of 8 end in "(3/8)".
    m_pMemberCountText->setString(Utf8(CharsetConvert::u2a("队员(") + std::to_string(members) + "/" +
                                       std::to_string(g_GroupMembersCount) + ")"));
}

// Clones the template, fills the copy and hands it to the list. Without a template or list nothing
// is added.
void MainUITop::AddMemberEntry(const TGroupMember& member, const std::string& name) {
    if (!m_pTemplate || !m_pList) return;
    static const char* const jobIcons[] = {"res/topzu/6.png", "res/topzu/7.png", "res/topzu/8.png"};
    engine::RefPtr<engine::Node> copy = engine::ui::cloneNode(m_pTemplate);
    auto* entry = dynamic_cast<engine::ui::Widget*>(copy.get());
    if (!entry) return;
    SetText(entry, "name", Utf8(name + CharsetConvert::u2a(" Lv:") + std::to_string(member.MemberLevel)));
    // The values are given by position, in the order HP, MP, maximum HP, maximum MP.
    ShowValues(entry, {int32_t(member.MemberHP), int32_t(member.MemberMP), int32_t(member.MemberMaxHP),
                       int32_t(member.MemberMaxMP)});
    // The actor id as tag is what EntryWithTag searches for when HP and MP updates arrive.
    entry->setTag(int(member.MemberActorId));
    if (engine::Node* mark = entry->getChildByName("duiw")) mark->setVisible(member.MemberLeader != 0);
    // MemberAction compares this name with the player's own to decide who may remove members.
    if (member.MemberLeader) g_GroupNe = name;
    // Jobs 0 to 2 have a picture; a higher number gets none and must not reach the array.
    if (member.MemberJob < 3) {
        auto icon = engine::Sprite::create(jobIcons[member.MemberJob]);
        icon->setPosition(24, 29);
        entry->addChild(icon.get());
    }
    // The node name holds the plain GBK name without the level, because the pop-up and its actions
    // read the member from here.
    entry->setName(name);
    entry->setVisible(true);
    entry->addClickEventListener([this](engine::Ref* sender) { ClickItemZu(dynamic_cast<engine::Node*>(sender)); });
    // The panel routes the release itself; the entry's own listener must
    // not toggle the pop-up a second time.
    entry->setTouchEnabled(false);
    m_pList->pushBackItem(entry);
}

// Kind 1000 clears the team and shows the group mode node; kind 4 rebuilds the entries from
// g_GroupMembers, but only while the list is visible and in team mode.
void MainUITop::RenGuaiData(int kind) {
    if (kind == 1000) {
        // In another mode the list holds other content, which must stay when the team ends.
        if (ListMode == kTeamMode) EmptyList();
        DeleteMembers();
        SetMemberCount(0);
        if (m_pGroupMode) m_pGroupMode->setVisible(true);
        SyncZNodeVisible();
        return;
    }
    if (kind != 4 || !m_pList || !m_pList->isVisible() || ListMode != kTeamMode) return;
    EmptyList();
    ClearQuestSlots();
    SyncZNodeVisible();
    for (const TGroupMember* member : g_GroupMembers) AddMemberEntry(*member, MemberName(*member));
    SetMemberCount(g_GroupMembers.size());
}

void MainUITop::zuduiData(const std::string&, int kind) {
    if (kind != 1 || !m_pList) return;
    // The second form of the rebuild: any mode, names cut at 14 bytes.
    EmptyList();
    ClearQuestSlots();
    SyncZNodeVisible();
    for (const TGroupMember* member : g_GroupMembers) AddMemberEntry(*member, member->Text().substr(0, 14));
    m_pList->jumpToTop();
    SetMemberCount(g_GroupMembers.size());
}

// Updates one member's values in place. For the player the numbers come from the own actor and the
// text is not read; for others the text is a 6-bit encoded record.
void MainUITop::senZuData(const std::string& text, int objectId) {
    if (ListMode != kTeamMode || g_GroupMembers.empty()) return;
    if (g_MySelf && objectId == g_MySelf->ObjectId) {
        const TAbilityRecord& a = g_MySelf->Ability;
        ClearActorlist({a.HP, a.MP, a.MaxHP, a.MaxMP}, "", objectId);
        return;
    }
    if (text.empty()) return;
    // The buffer has room for 3 bytes beyond the record. Extra decoded bytes are ignored, while a
    // record that is too short is logged and dropped, so that no half-filled values are shown.
    char record[sizeof(TClientGroupHPMP) + 3] = {};
    const int got = ODClient::Decode6BitBuf(text.c_str(), record, int(text.size()), int(sizeof record));
    if (got < int(sizeof(TClientGroupHPMP))) {
        engine::log("member HP and MP of %d bytes ignored", got);
        return;
    }
    TClientGroupHPMP values;
    std::memcpy(&values, record, sizeof values);
    ClearActorlist(values, "", objectId);
}

void MainUITop::ClearActorlist(const TClientGroupHPMP& values, const std::string&, int objectId) {
    // An id without an entry in the list is ignored.
    if (engine::Node* entry = EntryWithTag(objectId)) ShowValues(entry, values);
}

// Flips the pop-up. While it is open, a tap on any entry closes it, even on another member; the
// next tap opens it for the entry then tapped.
void MainUITop::ClickItemZu(engine::Node* entry) {
    SelectedMemberEntry = entry;
    // An entry that is no longer in the list is remembered as selected but opens nothing.
    if (!entry || !m_pList || m_pList->getIndex(dynamic_cast<engine::ui::Widget*>(entry)) < 0) return;
    if (!m_pPopup) return;
    if (m_pPopup->isVisible()) {
        m_pPopup->setVisible(false);
        if (m_pPopupName) m_pPopupName->setString("");
        return;
    }
    m_pPopup->setPosition(265, 18);
    m_pPopup->setVisible(true);
    // The holder node's name stores the member for PopupMember. It stays in GBK, while the visible
    // text is converted.
    if (m_pMemberHolder) m_pMemberHolder->setName(entry->getName());
    if (m_pPopupName) m_pPopupName->setString(Utf8(entry->getName()));
}

std::string MainUITop::PopupMember() const { return m_pMemberHolder ? m_pMemberHolder->getName() : std::string(); }

// Runs a pop-up button for the member the holder names, which is an empty string without a holder.
void MainUITop::MemberAction(int tag) {
    const std::string member = PopupMember();
    switch (tag) {
    case TagAction0:
        // Sends the player's own map and cell, with the ending in the form "Map[100:200]".
        if (g_MySelf)
            SendSay("!!" + g_PrivateChatName + " " + g_sMapTitle + "[" + std::to_string(g_MySelf->CellX) + ":" +
                    std::to_string(g_MySelf->CellY) + "]");
        break;
    case TagActionLeave: {
        const std::string own = g_MySelf ? g_MySelf->Name : std::string();
        RefresClear(0);
        // Leaving uses the same request as removing a member, only with the player's own name.
        SendDelGroupMember(own);
        break;
    }
    case TagActionKick: {
        const std::string own = g_MySelf ? g_MySelf->Name : std::string();
        MainUILayer* hud = CurrentMainUILayer();
        // Only the leader gets past this test, and the next one stops the leader from removing
        // himself; both refusals just show a prompt.
        if (own != g_GroupNe) {
            if (hud) hud->SetPromptUp(249, 1, CharsetConvert::u2a("您不是队长，无法使用此操作..."));
        } else if (member == own) {
            if (hud) hud->SetPromptUp(249, 1, CharsetConvert::u2a("您是队长，不能踢自己出队伍..."));
        } else {
            SendDelGroupMember(member);
        }
        break;
    }
    case TagActionView: Sendchakanxinxi(member, 1000); break;
    case TagActionTrade:
        if (g_MySelf && !g_MySelf->Dead) SendDealTry();
        break;
    case TagActionWhisper:
        if (auto* chat = dynamic_cast<ChatUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHAT))) chat->OpenEX(member);
        break;
    default: break;
    }
}
