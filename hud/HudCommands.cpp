/*
 * Carries out HUD actions by handing them to the window manager, the game scene, the bottom panel
 * or the server requests. RunNamedCommand maps a command text to one of these actions, mostly
 * through the same functions that other controls call directly. Scene, panel and chat objects are
 * fetched at each call and checked for null, so nothing here holds on to them.
 */
#include "hud/HudCommands.h"

#include <map>

#include "core/CharsetConvert.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "engine/core/Director.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "net/GameRequests.h"
#include "scene/AutoWalk.h"
#include "scene/GameScene.h"
#include "scene/Logout.h"
#include "windows/items/CharacterInfoUI.h"
#include "windows/social/ChatUI.h"

namespace hud {

void ToggleWindow(UINAME id) { UIManagerEx::GetInstance()->Open(id); }

void OpenCharacterWindow(int panel) {
    ToggleWindow(UI_CHARACTERINFO);
    if (auto* info = dynamic_cast<CharacterInfoUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHARACTERINFO))) {
        // The tab is chosen before the refresh, so that RefreshPanel works on the new one. Without
        // a character window of this type, neither call happens.
        info->SetPanelType(static_cast<CurPanelType>(panel));
        info->RefreshPanel();
    }
}

void AskToLeaveForCharacterSelection() { AppLogout(); }

void PickUpOrWalkToNextItem() {
    if (GameScene* game = SceneManager::GetInstance()->getGameLayer()) game->UpdateAutoPickUp();
}

void ToggleSoundWithChatLine() {
    static const std::string off = CharsetConvert::u2a("声音：关闭");
    static const std::string on = CharsetConvert::u2a("声音：打开");
    // The old state is kept because the flag flips before the line is chosen: true becomes false
    // and the "off" text is added. The flag flips even when there is no chat window.
    const bool wasOn = g_boSound;
    g_boSound = !g_boSound;
    if (auto* chat = dynamic_cast<ChatUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHAT)))
        chat->AddText(0, wasOn ? off : on, 255, 0);
}

void ToggleAutoBattle() {
    MainUILayer* layer = CurrentMainUILayer();
    MainUIExpProgress* bottom = layer ? layer->GetBottomPanel() : nullptr;
    if (!bottom) return;
    // g_AutoAttackMonster alone decides the direction; this function does not change it itself.
    if (g_AutoAttackMonster) bottom->StopAutoBattle();
    else bottom->AutoBattler(1, "");
}

void RunNamedCommand(const std::string& command, GuildCommand guild) {
    using Action = void (*)();
    // Built once and matched exactly. A null action marks the one command that needs the `guild`
    // argument, which these captureless functions cannot receive. "@cangku" has an empty action:
    // it does nothing, but its entry keeps the text from being sent to the server as chat.
    static const std::map<std::string, Action> commands = {
        {"@qhrw", [] { AskToLeaveForCharacterSelection(); }},
        {"@dksy", [] { ToggleSoundWithChatLine(); }},
        {"@jycz", [] { SendDealTry(); }},
        {"@ditu", [] { ToggleWindow(UI_BIGMAP); }},
        {"@close", [] { engine::Director::getInstance().end(); }},
        {"@backp", [] { ToggleWindow(UI_BACKPACK); }},
        {"@juese", [] { OpenCharacterWindow(PANEL_EQUIP); }},
        {"@zudui", [] { ToggleWindow(UI_TEAM); }},
        {"@jianqu", [] { PickUpOrWalkToNextItem(); }},
        {"@cangku", [] {}},
        {"@jineng", [] { ToggleWindow(UI_MAGCI); }},
        {"@jishou", [] { ToggleWindow(UI_JISHOULL); }},
        {"@baitan", [] { ToggleWindow(UI_STALL); }},
        {"@shezhi", [] { ToggleWindow(UI_SETUP); }},
        {"@hanghui", nullptr}, // below: it depends on the caller
        {"@paihang", [] { ToggleWindow(UI_RANK); }},
        {"@liaotian", [] { ToggleWindow(UI_CHAT); }},
        {"@shangcheng", [] { ToggleWindow(UI_MALL); }},
    };
    auto it = commands.find(command);
    if (it == commands.end()) {
        // The "@" may stand anywhere in the text. "@Backp" differs from "@backp" in case, so it is
        // not found and goes to the server.
        if (command.find('@') != std::string::npos) SendSay(command);
        return;
    }
    if (it->second) {
        it->second();
        return;
    }
    // Reached only by "@hanghui". A missing or hidden guild window leads to the request under
    // either mode.
    UIBase* window = UIManagerEx::GetInstance()->GetUI(UI_GUILD);
    if (guild == GuildCommand::CloseWhenOpen && window && window->isVisible())
        UIManagerEx::GetInstance()->Close(UI_GUILD);
    else
        OpenGuildDLG();
}

} // namespace hud
