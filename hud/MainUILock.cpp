/*
 * Looks up the target panel's widgets by name in a layout, gives each a tag and turns a touch into
 * an action on the focused actor. TouchDown remembers the pressed widget in m_pPressed, and
 * TouchUp switches on its tag, runs the action and clears the press. The actor comes from the
 * global g_FocusCret, which can be null, so the actions that use it test it first.
 */
#include "hud/MainUILock.h"

#include "actors/Actor.h"
#include "core/CharsetConvert.h"
#include "core/xmlManager.h"
#include "engine/ui/LayoutLoader.h"
#include "hud/HudPictures.h"
#include "net/GameRequests.h"
#include "net/SendSocket.h"
#include "scene/SceneGlobals.h"
#include "ui/UIManagerEx.h"
#include "windows/social/ChatUI.h"
#include "windows/social/TeamUI.h"

engine::RefPtr<MainUILock> MainUILock::createNode() { return hud::MakeInitialised<MainUILock>(); }

// A missing layout or background still counts as success: m_TouchWidgets stays empty, so the panel
// exists but no touch can press anything.
bool MainUILock::init() {
    auto root = engine::ui::LayoutLoader::createNode("Lock.csb");
    if (!root) return true;
    engine::Node* background = root->getChildByName("background");
    if (!background) {
        addChild(root.get());
        return true;
    }
    background->setTag(TagBackground);
    const struct {
        const char* name;
        int tag;
        bool hidden;
    } widgets[] = {
        {"Spritea", TagTrade, true},     {"Spriteb", TagWhisper, true}, {"chakan", TagView, false},
        {"Spritea_0", TagFriend, true}, {"Sprite_1", TagCancel, false}, {"Sprite_22", TagCancelTop, false},
    };
    for (const auto& w : widgets) {
        engine::Node* node = background->getChildByName(w.name);
        if (!node) continue;
        node->setTag(w.tag);
        if (w.hidden) node->setVisible(false);
        m_TouchWidgets.push_back(node);
    }
    setContentSize(background->getContentSize());
    addChild(root.get());
    return true;
}

void MainUILock::HideObject() {
    setPosition(780, 1720);
    setVisible(false);
}

// The table is converted once, on the first call, and its order is the job value: 3 gives the
// fourth text, 4 or -1 gives "".
std::string MainUILock::JobText(int job) {
    static const std::string texts[] = {CharsetConvert::u2a("战士"), CharsetConvert::u2a("法师"),
                                        CharsetConvert::u2a("道士"), CharsetConvert::u2a("刺客")};
    return job >= 0 && job < 4 ? texts[job] : std::string();
}

bool MainUILock::TouchDown(engine::Touch* touch) {
    // A hidden panel stands over the lower left of the screen: it must not
    // take the touches meant for what is drawn there.
    if (!isVisible()) return false;
    const engine::Vec2 world = touch->getLocation();
    for (engine::Node* widget : m_TouchWidgets) {
        // The touch is converted into the widget's own space, so the box is rebuilt from 0,0 and
        // only the size of the bounding box is used.
        const engine::Rect box = widget->getBoundingBox();
        if (!engine::Rect(0, 0, box.size.width, box.size.height).containsPoint(widget->convertToNodeSpace(world)))
            continue;
        if (widget->getParent() && !widget->getParent()->isVisible()) continue;
        // The last widget hit is pressed; one hit before it stands up again.
        if (m_pPressed && m_pPressed != widget) m_pPressed->setScale(1.0f);
        m_pPressed = widget;
        if (widget->getTag() >= TagView && widget->getTag() <= TagFriend) widget->setScale(0.9f);
    }
    return m_pPressed != nullptr;
}

bool MainUILock::TouchUp(engine::Touch*) {
    if (!m_pPressed) return false;
    switch (m_pPressed->getTag()) {
    case TagView:
        // The request goes out only for a focused actor of Race 0; AddFriend keeps the same
        // condition.
        if (g_FocusCret && g_FocusCret->Race == 0)
            SendClientMessage(82, g_FocusCret->ObjectId, g_FocusCret->CellX, g_FocusCret->CellY, 0);
        break;
    case TagCancelTop:
    case TagCancel:
        g_FocusCret = nullptr;
        g_TargetCret = nullptr;
        break;
    case TagTrade:
        if (g_MySelf && !g_MySelf->Dead) SendDealTry();
        break;
    case TagWhisper:
        if (g_FocusCret)
            if (auto* chat = dynamic_cast<ChatUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHAT)))
                chat->OpenEX(g_FocusCret->Name);
        break;
    case TagFriend:
        AddFriend();
        break;
    default:
        break;
    }
    m_pPressed->setScale(1.0f);
    // Clearing the press makes a second TouchUp return false and do nothing.
    m_pPressed = nullptr;
    return true;
}

// Needs a focused actor of Race 0 with a name. The record is saved first, then the team window, if
// there is one, is given FriendMap, and the file is written only while g_MySelf exists.
void MainUILock::AddFriend() {
    if (!g_FocusCret || g_FocusCret->Race != 0 || g_FocusCret->Name.empty()) return;
    const TActor& who = *g_FocusCret;
    xmlManager* files = xmlManager::GetInstance();
    files->Save_haoyou(who.Name, JobText(who.Job), who.GuildName, std::to_string(who.Ability.CharLevel));
    if (auto* team = dynamic_cast<TeamUI*>(UIManagerEx::GetInstance()->GetUI(UI_TEAM)))
        team->InitHAOYOUConfig(files->FriendMap);
    if (g_MySelf) files->Write_haoyou(TeamUI::FriendsFile());
}
