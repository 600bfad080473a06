#pragma once
// The HUD's command texts and the actions several controls share: the
// named commands of the bottom panel's buttons and the menu panel ("@backp",
// "@dksy", ...), the sound switch with its chat line, the character window
// on a tab, and the auto-battle switch. Main thread only.
#include <string>

#include "ui/UIManagerEx.h"

namespace hud {

// How "@hanghui" treats an open guild window.
enum class GuildCommand {
    CloseWhenOpen, // the bottom panel: an open guild window is closed
    AlwaysAsk,     // the menu panel: the server is asked for it again
};

// Runs a named HUD command (the whole text is compared byte for byte); any
// other text holding "@" goes to the server as a chat command; a text
// without "@" does nothing.
void RunNamedCommand(const std::string& command, GuildCommand guild);

// The prompt that asks to go back to character selection.
void AskToLeaveForCharacterSelection();
// Picks up the ground item under the player or walks to the next one.
void PickUpOrWalkToNextItem();
// Toggles the window with this id (closed when shown).
void ToggleWindow(UINAME id);
// Opens the own character window on the tab `panel` and refreshes it.
void OpenCharacterWindow(int panel);
// Switches g_boSound and adds "声音：关闭" (it was on) or "声音：打开" (it was
// off) as a system line of the chat window.
void ToggleSoundWithChatLine();
// On the HUD's bottom panel: stops auto-battle while it runs, else starts
// it; nothing without a bottom panel.
void ToggleAutoBattle();

} // namespace hud
