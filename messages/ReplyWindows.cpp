/*
 * Gives message handlers one place to reach windows, prompts, the HUD and actors without testing
 * for each themselves. Window calls look the window up by id through UIManagerEx on every call, so
 * no pointer is kept between messages. Lookups for the HUD panel and actors return null when their
 * layer is absent, and callers must check for that.
 */
#include "messages/ReplyWindows.h"

#include <cstdint>

#include "actors/Actor.h"
#include "core/SceneManager.h"
#include "hud/MainUILayer.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"
#include "ui/PromptManager.h"

namespace replywindows {

void Refresh(UINAME id) {
    if (UIBase* ui = UIManagerEx::GetInstance()->GetUI(id)) ui->RefreshData();
}

void Close(UINAME id) {
    if (UIBase* ui = UIManagerEx::GetInstance()->GetUI(id)) ui->Close();
}

void CloseThroughManager(UINAME id) {
    if (UIManagerEx::GetInstance()->GetUI(id)) UIManagerEx::GetInstance()->Close(id);
}

void Toggle(UINAME id) {
    UIManagerEx::GetInstance()->Open(id);
}

void ShowOrRefresh(UINAME id) {
    UIBase* ui = UIManagerEx::GetInstance()->GetUI(id);
    if (!ui) return;
    // Open would close a window that is already shown, so visibility decides which call is made.
    if (ui->isVisible())
        ui->RefreshData();
    else
        UIManagerEx::GetInstance()->Open(id); // opens and refreshes
}

void OkPrompt(const std::string& gbk) {
    PromptManager::GetInstance()->SetData(PROMPT_OK, gbk, nullptr);
    PromptManager::GetInstance()->Show();
}

void FloatingLine(const std::string& gbk, bool centred) {
    if (MainUILayer* hud = CurrentMainUILayer()) hud->SetPromptUp(249, centred ? 1 : 0, gbk);
}

MainUIExpProgress* BottomPanel() {
    MainUILayer* hud = CurrentMainUILayer();
    return hud ? hud->GetBottomPanel() : nullptr;
}

TActor* FindActor(int id) {
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    return game ? game->FindActor(id) : nullptr;
}

bool IsOwnId(int id) {
    return g_MySelf && g_MySelf->ObjectId == id;
}

int MakeLong(int low, int high) {
    // Both halves are masked so that a negative low cannot spill its sign bits into the high half:
    // low 3 and high 2 give 131075, low -1 and high 0 give 65535.
    return static_cast<int>((static_cast<uint32_t>(low) & 0xFFFF) | ((static_cast<uint32_t>(high) & 0xFFFF) << 16));
}

} // namespace replywindows
