/*
 * Runs the HUD's top panel, where one list view serves either quests or team members, as ListMode
 * says. A touch is remembered in PressedWidget by TouchDown, may scroll the list in TouchMove, and
 * has its main effect in TouchUp, which switches on the widget's tag. The tabs set ListMode first
 * and then call Clearlist(2), which refills the list for that mode. ListShown tells whether the
 * list is slid in, and the team bar follows it together with g_GroupMembers. RefreshData
 * separately keeps the attack badge up to date.
 */
#include "hud/MainUITop.h"

#include <cmath>
#include <cstdio>

#include "actors/Actor.h"
#include "core/CharsetConvert.h"
#include "core/SoundManager.h"
#include "engine/core/Action.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hud/HudPictures.h"
#include "hud/MainUILayer.h"
#include "messages/GroupMessages.h"
#include "net/GameRequests.h"
#include "scene/SceneGlobals.h"
#include "ui/RichTextEx.h"
#include "ui/UIManagerEx.h"
#include "windows/social/TeamUI.h"

// Null while there is no HUD layer, so a caller has to test the result.
MainUITop* CurrentTopPanel() {
    MainUILayer* hud = CurrentMainUILayer();
    return hud ? hud->GetTopPanel() : nullptr;
}

MainUITop::MainUITop() = default;
MainUITop::~MainUITop() = default;

engine::RefPtr<MainUITop> MainUITop::create() { return hud::MakeInitialised<MainUITop>(); }
engine::RefPtr<MainUITop> MainUITop::createNode() { return create(); }

bool MainUITop::init() {
    ListMode = kQuestMode;
    auto root = engine::ui::LayoutLoader::createNode("Top.csb");
    m_pBackground = root->getChildByName("background");
    if (!m_pBackground) {
        engine::log("Top.csb has no background: the top panel stays empty");
        addChild(root.get());
        setVisible(false);
        return true;
    }
    // Finds a node by its path under the background and tags it only when a tag of 0 or more is
    // given. A missing node gives null, which is why later code tests these members before use.
    auto find = [this](const char* path, int tag = -1) {
        engine::Node* n = m_pBackground->getChildByPath(path);
        if (n && tag >= 0) n->setTag(tag);
        return n;
    };
    engine::Node* badgeNode = find("ZDLNode");
    m_pBadge = badgeNode ? badgeNode->getChildByName("atlasLabel") : nullptr;
    m_pJobIcon = find("ZDLNode/fenlei");
    find("ZDLNode/zhandouli", TagBadge);
    m_pTemplate = find("Imageintm");
    m_pPopup = find("DNode");
    m_pPopupName = dynamic_cast<engine::ui::Text*>(find("DNode/name"));
    m_pTeamBar = find("ZNode");
    m_pGroupMode = find("ZNode/Sprite1", TagGroupMode);
    m_pTeamWindow = find("ZNode/Sprite2", TagTeamWindow);
    m_pMemberCount = find("ZNode/Sprite3", TagMemberCount);
    m_pMemberCountText = dynamic_cast<engine::ui::Text*>(find("ZNode/Sprite3/name"));
    m_pList = dynamic_cast<engine::ui::ListView*>(find("ListView", TagList));
    m_pQuestTab = find("shang", TagQuestTab);
    m_pSlideTab = find("zhong", TagSlideTab);
    m_pTeamTab = find("xia", TagTeamTab);
    for (engine::Node* n : {m_pTemplate, m_pPopup, m_pTeamBar})
        if (n) n->setVisible(false);
    if (m_pList) {
        // The place the layout gives the list is kept as the target for sliding it back in.
        m_ListHome = m_pList->getPosition();
        m_fListRightEdge = m_pList->getPositionX() + m_pList->getContentSize().width;
        ListShown = m_pList->isVisible();
        m_pList->setScrollBarEnabled(false);
    }
    // The popup's buttons enter m_TouchWidgets before the list and the tabs. TouchDown walks that
    // order and stops at a pressed button, so an open popup wins over whatever lies beneath it.
    // Button i gets tag TagAction0 + i, so the third, i = 2, has TagAction0 + 2.
    for (int i = 0; i < 6; ++i) {
        const std::string name = "DNode/weizhi_" + std::to_string(i);
        engine::Node* n = find(name.c_str(), TagAction0 + i);
        if (!n) continue;
        m_TouchWidgets.push_back(n);
        if (i == 2) m_pMemberHolder = n;
    }
    if (engine::Node* n = find("DNode/Sprite_Close", TagActionClose)) m_TouchWidgets.push_back(n);
    for (engine::Node* n : {m_pGroupMode, m_pTeamWindow, m_pMemberCount, static_cast<engine::Node*>(m_pList),
                            m_pQuestTab, m_pSlideTab, m_pTeamTab})
        if (n) m_TouchWidgets.push_back(n);
    ClearQuestSlots();
    setLocalZOrder(0);
    setContentSize(m_pBackground->getContentSize());
    addChild(root.get());
    setVisible(false);
    return true;
}

// ---------------------------------------------------------------- touches

bool MainUITop::TouchDown(engine::Touch* touch) {
    // Forgets the entry of the previous touch, so that ReleaseList cannot run a link for it.
    TouchedEntryTag = -1;
    for (engine::Node* widget : m_TouchWidgets) {
        if (!IsTouchInside(widget, touch)) continue;
        PressedWidget = widget;
        // A widget that is hidden, or whose direct parent is hidden, gives the press up and the
        // search goes on. This keeps the buttons of a closed popup from taking touches.
        if (!widget->isVisible() || !widget->getParent() || !widget->getParent()->isVisible()) {
            PressedWidget = nullptr;
            continue;
        }
        const int tag = widget->getTag();
        if ((tag >= TagAction0 && tag <= TagActionClose) || (tag >= TagGroupMode && tag <= TagMemberCount)) {
            widget->setScale(0.9f);
            break;
        }
        if (tag == TagList) {
            engine::Node* entry = EntryUnder(touch);
            if (!entry) continue;
            // The list view is told of the touch start here, before any move or end is passed on
            // to it.
            m_pList->onTouchBegan(touch);
            TouchedEntryTag = entry->getTag();
            if (TouchedEntryTag >= 0 && ListMode == kQuestMode) {
                ClickItem(entry, 1);
                // IsQuestId is tested before the tag is used as an index into m_QuestTextSlots,
                // and the slot itself may be empty. The text only learns of the press here; its
                // TouchUp follows in ReleaseList.
                if (IsQuestId(TouchedEntryTag) && m_QuestTextSlots[TouchedEntryTag])
                    m_QuestTextSlots[TouchedEntryTag]->TouchDown(touch);
            }
            return true;
        }
        if (tag == TagQuestTab || tag == TagTeamTab) {
            widget->setColor(engine::Color3B::WHITE);
            break;
        }
    }
    return PressedWidget != nullptr;
}

void MainUITop::TouchMove(engine::Touch* touch) {
    if (!PressedWidget || PressedWidget != m_pList) return;
    // Small vertical jitter still counts as a tap: from y 100 to 103 nothing happens, at 104 the
    // list scrolls. Once ListMoved is set, moving back does not make the touch a tap again.
    if (std::abs(touch->getLocation().y - touch->getStartLocation().y) <= 3) return;
    m_pList->onTouchMoved(touch);
    ListMoved = true;
}

bool MainUITop::TouchUp(engine::Touch* touch) {
    // Runs before the press is tested, so in quest mode ClickItem gets its release call even when
    // no widget of this panel was pressed.
    if (ListMode == kQuestMode) ClickItem(nullptr, 0);
    if (!PressedWidget) return false;
    PressedWidget->setScale(1.0f);
    const int tag = PressedWidget->getTag();
    SoundManager* sound = SoundManager::GetInstance();
    if (tag == TagList) {
        ReleaseList(touch);
    } else if (tag == TagQuestTab) {
        ListMode = kQuestMode;
        if (m_pPopup) m_pPopup->setVisible(false);
        if (m_pPopupName) m_pPopupName->setString("");
        Clearlist(2);
    } else if (tag == TagSlideTab) {
        Slide();
    } else if (tag == TagTeamTab) {
        // Clearlist(2) itself calls neither EmptyList nor ClearQuestSlots, so the quest entries
        // and their texts are dropped here, before the mode changes.
        EmptyList();
        ClearQuestSlots();
        ListMode = kTeamMode;
        Clearlist(2);
    } else if (tag >= TagAction0 && tag <= TagActionClose) {
        sound->MyPlaySound("dianji.mp3");
        if (m_pPopup) m_pPopup->setVisible(false);
        MemberAction(tag);
    } else if (tag == TagGroupMode) {
        sound->MyPlaySound("dianji1.mp3");
        // A request is sent only when more than 500 ms have passed since g_dwChangeGroupModeTick:
        // at 500 nothing goes out, at 501 it does.
        if (hud::NowMs() - g_dwChangeGroupModeTick > 500) SendGroupMode(3);
        if (m_pGroupMode) m_pGroupMode->setVisible(false);
    } else if (tag == TagTeamWindow) {
        sound->MyPlaySound("dianji1.mp3");
        PressedWidget->setColor(engine::Color3B::WHITE);
        // The window is opened before it is fetched, and panel 1 is chosen only when the fetched
        // window really is a TeamUI.
        UIManagerEx::GetInstance()->Open(UI_TEAM);
        if (auto* team = dynamic_cast<TeamUI*>(UIManagerEx::GetInstance()->GetUI(UI_TEAM))) team->SetCurPanel(1);
    }
    // An action above may have cleared the press (a reset).
    if (PressedWidget) PressedWidget->setScale(1.0f);
    PressedWidget = nullptr;
    ListMoved = false;
    return true;
}

// Gives the first list entry that contains the touch, or null when there is no list or the touch
// is between or below the entries.
engine::Node* MainUITop::EntryUnder(engine::Touch* touch) const {
    if (!m_pList) return nullptr;
    for (engine::ui::Widget* entry : m_pList->getItems())
        if (IsTouchInside(entry, touch)) return entry;
    return nullptr;
}

void MainUITop::ReleaseList(engine::Touch* touch) {
    if (!ListMoved) {
        engine::Node* entry = EntryUnder(touch);
        if (entry && ListMode == kTeamMode) ClickItemZu(entry);
        // A link is run only by a tap: a drag that ends over a link scrolls.
        if (TouchedEntryTag >= 0 && ListMode == kQuestMode && IsQuestId(TouchedEntryTag)) {
            // Held while its link runs, which may clear the slot.
            engine::RefPtr<RichTextEx> text = m_QuestTextSlots[TouchedEntryTag];
            if (text) text->TouchUp(touch);
        }
    }
    // The list view is told of the end after a tap and a drag alike, and only after the entry's
    // own action has run.
    m_pList->onTouchEnded(touch);
    ListMoved = false;
}

void MainUITop::Slide() {
    SoundManager::GetInstance()->MyPlaySound("liebiao.mp3");
    // A tap during a slide is ignored, so two moves never run on the list together and isVisible
    // below reliably tells which way to go.
    if (!m_pList || m_pList->getNumberOfRunningActions() > 0) return;
    if (m_pList->isVisible()) {
        // ListShown changes at the start of the slide, not at its end, so SyncZNodeVisible already
        // keeps the team bar hidden while the list is still moving out.
        ListShown = false;
        if (m_pTeamBar) m_pTeamBar->setVisible(false);
        if (m_pPopup) m_pPopup->setVisible(false);
        if (m_pPopupName) m_pPopupName->setString("");
        // The target is one list width left of the parent's origin: a list 200 wide goes to x =
        // -200. Hide comes last in the sequence so that the list stays visible while it moves.
        const engine::Vec2 away{-m_pList->getContentSize().width, m_ListHome.y};
        m_pList->runAction(engine::Sequence::create({engine::MoveTo::create(kSlideSeconds, away), engine::Hide::create()}).get());
        return;
    }
    // The list must be visible before it moves in. ClickCall then refreshes its content once it
    // has arrived.
    m_pList->setVisible(true);
    ListShown = true;
    m_pList->runAction(engine::Sequence::create({engine::MoveTo::create(kSlideSeconds, m_ListHome),
                                                 engine::CallFunc::create([this] { ClickCall(m_pList); })})
                           .get());
}

// ---------------------------------------------------------------- list and tabs

bool MainUITop::ShowsQuests() const { return ListMode == kQuestMode && m_pList && m_pList->isVisible(); }

// Removing the entries and forgetting the selected one belong together: SelectedMemberEntry points
// at an entry of this list and would dangle otherwise.
void MainUITop::EmptyList() {
    if (m_pList) m_pList->removeAllItems();
    SelectedMemberEntry = nullptr; // its entry is gone
}

void MainUITop::ClearQuestSlots() {
    for (auto& slot : m_QuestTextSlots) slot = nullptr;
}

void MainUITop::SetTabColours(bool teamMode) {
    if (m_pQuestTab) m_pQuestTab->setColor(teamMode ? engine::Color3B::GRAY : engine::Color3B::WHITE);
    if (m_pTeamTab) m_pTeamTab->setColor(teamMode ? engine::Color3B::WHITE : engine::Color3B::GRAY);
}

// The bar shows only in team mode with the list slid in. Inside it the group mode button stands
// for an empty group, while the team window button and the member count replace it as soon as
// g_GroupMembers has an entry.
void MainUITop::SyncZNodeVisible() {
    const bool team = !g_GroupMembers.empty();
    if (m_pTeamBar) m_pTeamBar->setVisible(ListMode == kTeamMode && ListShown);
    if (m_pGroupMode) m_pGroupMode->setVisible(!team);
    if (m_pTeamWindow) m_pTeamWindow->setVisible(team);
    if (m_pMemberCount) m_pMemberCount->setVisible(team);
}

// Kind 2 refills the list for the current ListMode, so the mode must be set before the call. Any
// other kind only empties the list, and kind 1 drops the quest texts as well.
void MainUITop::Clearlist(int kind) {
    if (kind != 2) {
        EmptyList();
        if (kind == 1) ClearQuestSlots();
        return;
    }
    SoundManager::GetInstance()->MyPlaySound("dianji1.mp3");
    if (ListMode == kTeamMode) {
        SyncZNodeVisible();
        SetTabColours(true);
        RenGuaiData(4);
    } else if (ListMode == kQuestMode) {
        if (m_pTeamBar) m_pTeamBar->setVisible(false);
        SetTabColours(false);
        RenwuData(6);
    }
}

// Refills the list for the current mode. Quest mode does nothing while m_QuestStore is empty; team
// mode with no members empties the list instead of filling it.
void MainUITop::ClickCall(engine::Node*) {
    if (ListMode == kQuestMode && !m_QuestStore.empty()) RenwuData(2, 0, "");
    if (ListMode != kTeamMode) return;
    if (g_GroupMembers.empty()) {
        EmptyList();
        ClearQuestSlots();
        if (m_pGroupMode) m_pGroupMode->setVisible(true);
        SyncZNodeVisible();
    } else {
        RenGuaiData(4);
    }
}

// Kind 1 resets the whole panel to quest mode and deletes members and quests. Kind 0 drops only
// the group, and other kinds do nothing.
void MainUITop::RefresClear(int kind) {
    if (kind == 1) {
        TouchedEntryTag = -1;
        // Set before SyncZNodeVisible below, which reads the mode and so leaves the team bar
        // hidden.
        ListMode = kQuestMode;
        if (m_pTeamBar) m_pTeamBar->setVisible(false);
        EmptyList();
        DeleteMembers();
        DeleteQuests();
        ClearQuestSlots();
        SyncZNodeVisible();
    } else if (kind == 0) {
        DeleteMembers();
        // The members are deleted in either mode, but in quest mode the list shows no members and
        // is left alone.
        if (ListMode != kTeamMode) return;
        EmptyList();
        // Comes after DeleteMembers, so the count passed on is 0.
        SetMemberCount(g_GroupMembers.size());
        if (m_pGroupMode) m_pGroupMode->setVisible(true);
        SyncZNodeVisible();
    }
}

// g_GroupMembers owns its records through plain pointers. Clearing it right after the deletes
// leaves no dead pointers in it, but a TGroupMember pointer kept elsewhere is invalid after this
// call.
void MainUITop::DeleteMembers() {
    for (TGroupMember* m : g_GroupMembers) delete m;
    g_GroupMembers.clear();
}

// ---------------------------------------------------------------- attack badge

void MainUITop::RefreshData() {
    auto* label = dynamic_cast<engine::ui::Text*>(m_pBadge);
    if (!g_MySelf || !label) return;
    static const char* const icons[] = {"res/topzu/gongji.png", "res/topzu/mofa.png", "res/topzu/daoshu.png"};
    const TAbilityRecord& a = g_MySelf->Ability;
    uint16_t low = 0, high = 0;
    // The job picks which pair of values the badge shows. A job outside 0 to 2 returns here, so
    // the badge stays as it was and icons is never indexed past its three entries.
    switch (g_MySelf->Job) {
    case 0: low = a.AttackLo, high = a.AttackHi; break;
    case 1: low = a.MagicLo, high = a.MagicHi; break;
    case 2: low = a.TaoLo, high = a.TaoHi; break;
    default: return;
    }
    // The HUD tick calls this every frame: the badge is laid out again and
    // the icon looked up only when what they show changes.
    char text[16];
    // The longest text, "65535/65535", takes 11 characters and the closing zero, so it fits in 16.
    std::snprintf(text, sizeof text, "%u/%u", unsigned(low), unsigned(high));
    if (label->getString() != text) label->setString(text);
    if (m_nBadgeJob == g_MySelf->Job) return;
    m_nBadgeJob = g_MySelf->Job;
    if (auto* icon = dynamic_cast<engine::Sprite*>(m_pJobIcon)) icon->setTexture(std::string(icons[g_MySelf->Job]));
}
