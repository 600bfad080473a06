/*
 * Turns the texts of menu entries into actions. CMDINI looks a numbered command up in a fixed
 * table and runs the row it finds, while CMDINIUP passes a named command on to the shared HUD
 * routine. The table is static, so all panels use the same rows and running a command changes no
 * state of the panel. init has to run before the panel has anything to show, since it loads the
 * layout and attaches it.
 */
#include "hud/MpanUI.h"

#include <map>

#include "core/CharsetConvert.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutLoader.h"
#include "hud/HudCommands.h"
#include "hud/HudPictures.h"
#include "net/GameRequests.h"
#include "scene/GameScene.h"
#include "ui/DollyTextManager.h"
#include "windows/items/CharacterInfoUI.h"

namespace {

void Click() { SoundManager::GetInstance()->MyPlaySound("dianji1.mp3", false); }

} // namespace

engine::RefPtr<MpanUI> MpanUI::createNode() { return hud::MakeInitialised<MpanUI>(); }

bool MpanUI::init() {
    auto root = engine::ui::LayoutLoader::createNode("MpanUI.csb");
    m_pBackground = root->getChildByName("background");
    // A missing background is only logged; init still succeeds and the pointer stays null.
    if (!m_pBackground) engine::log("MpanUI.csb: background missing");
    setContentSize(root->getContentSize());
    // The panel's hold on the layout root keeps m_pBackground, a plain pointer into that tree,
    // valid after the local reference ends.
    addChild(root.get());
    return true;
}

bool MpanUI::TouchUp(engine::Touch*) {
    if (!m_pPressed) return false;
    // Undoes the pressed scale, then forgets the node, so a second release returns false.
    m_pPressed->setScale(1.0f);
    m_pPressed = nullptr;
    return true;
}

void MpanUI::CMDINI(const std::string& command) {
    using hud::ToggleWindow;
    struct Row {
        bool click; // the click sound before the action
        // A plain function pointer, so a row's lambda cannot capture anything; the command text
        // arrives as its argument. A null action marks a known command that must not fall through
        // to the server.
        void (*action)(const std::string& command);
    };
    static const std::map<std::string, Row> table = {
        {"@cmd0", {true, [](const std::string&) { ToggleWindow(UI_SETUP); }}},
        {"@cmd1", {true, [](const std::string&) { ToggleWindow(UI_SETUP); }}},
        {"@cmd2", {true, [](const std::string&) { ToggleWindow(UI_MALL); }}},
        {"@cmd3", {true, [](const std::string&) { hud::AskToLeaveForCharacterSelection(); }}},
        {"@cmd4", {true, [](const std::string&) { SendDealTry(); }}},
        {"@cmd5", {true, [](const std::string&) { ToggleWindow(UI_STALL); }}},
        {"@cmd6",
         {true,
          [](const std::string& c) {
              DollyTextManager::GetInstance()->AddText(CharsetConvert::u2a("温馨提示:此功能暂未开放!"));
              SendSay(c);
          }}},
        {"@cmd7", {true, [](const std::string&) { ToggleWindow(UI_TEAM); }}},
        {"@cmd8", {true, [](const std::string&) { ToggleWindow(UI_GUILD); }}},
        {"@cmd9", {true, [](const std::string&) { ToggleWindow(UI_RANK); }}},
        {"@cmd10", {true, [](const std::string& c) { SendSay(c); }}},
        {"@cmd11", {true, nullptr}},
        {"@cmd12", {true, nullptr}},
        {"@cmd13", {false, nullptr}},
        {"@cmd14", {true, [](const std::string&) { ToggleWindow(UI_BACKPACK); }}},
        {"@cmd15", {true, [](const std::string&) { hud::ToggleSoundWithChatLine(); }}},
        {"@cmd16", {true, [](const std::string&) { ToggleWindow(UI_MAGCI); }}},
        {"@cmd17", {true, [](const std::string&) { hud::OpenCharacterWindow(PANEL_EQUIP); }}},
        {"@cmd18", {true, nullptr}},
        // The consignment window opens first, then the click.
        {"@cmd19",
         {false,
          [](const std::string&) {
              ToggleWindow(UI_JISHOULL);
              Click();
          }}},
        {"@cmd1000", {false, [](const std::string&) { hud::ToggleAutoBattle(); }}},
        {"@cmd1001", {false, nullptr}},
        {"@cmd1002", {false, [](const std::string&) { hud::PickUpOrWalkToNextItem(); }}},
    };
    auto it = table.find(command);
    if (it == table.end()) {
        // The match may sit anywhere in the text: "@cmd50" is sent on whole, "@cmd11" is not,
        // because it has a row.
        if (command.find("@cmd") != std::string::npos) SendSay(command);
        return;
    }
    if (it->second.click) Click();
    if (it->second.action) it->second.action(command);
}

void MpanUI::CMDINIUP(const std::string& command) { hud::RunNamedCommand(command, hud::GuildCommand::AlwaysAsk); }
