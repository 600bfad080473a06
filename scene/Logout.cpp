#include "scene/Logout.h"

#include <unordered_set>

#include "core/CharsetConvert.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "engine/core/Director.h"
#include "engine/ui/ListView.h"
#include "frontend/ChrSelScene.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "hud/MainUITop.h"
#include "messages/BodyRecords.h"
#include "messages/GroupMessages.h"
#include "messages/MapState.h"
#include "messages/PlayerMessages.h"
#include "messages/ReplyRecords.h"
#include "messages/TClientMagic.h"
#include "net/ODClient.h"
#include "net/SendSocket.h"
#include "scene/AutoPlay.h"
#include "scene/AutoWalk.h"
#include "scene/GameScene.h"
#include "scene/ItemLists.h"
#include "tooltips/TooltipText.h"
#include "ui/PromptManager.h"
#include "ui/UIManagerEx.h"
#include "windows/social/ChatUI.h"

void ClearSkills(MainUIExpProgress* panel) {
    for (std::vector<TClientMagic*>* list : {&g_MagicList, &g_SerieMagicList}) {
        for (TClientMagic* magic : *list) delete magic;
        list->clear();
    }
    if (panel) panel->SetMagciList();
}

void ClearChatWindowLines(ChatUI* chat) {
    if (!chat) return;
    for (int channel = 0; channel < ChatUI::kChannels; ++channel)
        if (engine::ui::ListView* list = chat->GetChannelList(channel)) list->removeAllItems();
}

void ClearChatStrip(MainUIExpProgress* panel) {
    if (!panel) return;
    for (const auto& node : panel->GetTouchList())
        if (node && node->getTag() == MainUIExpProgress::TagChatStrip)
            if (auto* strip = dynamic_cast<engine::ui::ListView*>(node.get())) strip->removeAllItems();
}

namespace {

constexpr int kLogoutRequest = 1009;
constexpr const char* kLogoutSound = "104.mp3";

// The record is still held by a list that frees it itself.
bool HeldByAList(const TClientItem* item) {
    for (const TClientItem* slot : g_ItemArr)
        if (slot == item) return true;
    for (const TClientItem* slot : g_DealItems)
        if (slot == item) return true;
    for (const TClientItem* slot : g_DealRemoteItems)
        if (slot == item) return true;
    for (const TClientItem* slot : g_SaveItemList)
        if (slot == item) return true;
    return false;
}

// The chat lines of the session: the chat window's six channel lists and
// the HUD's chat strip.
void ClearChatLines(GameScene* game) {
    ClearChatWindowLines(dynamic_cast<ChatUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHAT)));
    ClearChatStrip(game && game->m_pMainUILayer ? game->m_pMainUILayer->GetBottomPanel() : nullptr);
}

// The records of the trade, the browsed stall and the depot; a pending item
// one of them held was left to it by ReleasePendingItems.
void ClearTradeStallAndDepot() {
    ClearDealItems();
    g_sDealWho.clear();
    g_nDealGold = 0;
    g_nDealRemoteGold = 0;
    for (SmyshopItem*& slot : g_ShowItem) {
        delete slot;
        slot = nullptr;
    }
    HamshopHamid = kNoHamshop;
    for (TClientItem*& slot : g_SaveItemList) {
        FreeItemRecord(slot);
        slot = nullptr;
    }
}

// The character's skills: the next character's list may come empty, and an
// empty list is not filed, so none of these may stay for it.
} // namespace

void AppLogout() {
    PromptManager* prompt = PromptManager::GetInstance();
    prompt->SetData(PROMPT_CANCEL_CONFIRM, CharsetConvert::u2a("您是否确定退到人物选择界面？"), AppLogoutCallback);
    prompt->Show();
}

void AppLogoutEnt() {
    PromptManager* prompt = PromptManager::GetInstance();
    prompt->SetData(PROMPT_CANCEL_CONFIRM, CharsetConvert::u2a("您是否要退出游戏？"), AppLogoutCallbackEnt);
    prompt->Show();
}

void ReleasePendingItems() {
    std::unordered_set<TClientItem*> waiting;
    for (TClientItem* item : {g_EatingItem, g_SellDlgItem, g_SellDlgItemSellWait, g_TakeBackItemWait, g_DealDlgItem})
        if (item) waiting.insert(item);
    for (TClientItem* item : g_StorageSendQueue)
        if (item) waiting.insert(item);
    // Every slot is emptied before anything is freed: no slot ever points
    // at a freed record, and a record in two slots is freed once.
    g_EatingItem = g_SellDlgItem = g_SellDlgItemSellWait = g_TakeBackItemWait = g_DealDlgItem = nullptr;
    g_StorageSendQueue.clear();
    ClearWaitingUseItem();
    for (TClientItem* item : waiting)
        if (!HeldByAList(item)) delete item;
}

void AppLogoutCallback(int button) {
    SoundManager::GetInstance()->MyPlaySound(kLogoutSound, false);
    if (button != PROMPT_BTN_CONFIRM) return;
    SendClientMessage(kLogoutRequest, 0, 0, 0, 0);
    // A reconnection of this game ends with it; an attempt under way is
    // called off by the character layer's own connect.
    if (g_ReconnectNetwork.exchange(false))
        if (MainUILayer* hud = CurrentMainUILayer()) hud->SetPromptUp(MainUILayer::kPromptReconnected, 1, "");
    g_boAppLogout = true;
    g_baobaoList.clear();
    g_GunPingList.clear();
    g_SuitItemList.clear();
    UIManagerEx::GetInstance()->CloseAll();
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    if (game) game->CleanAllObjects();
    // A walk of this game must not go on in the next one.
    StopAutoWalk();
    SceneManager::GetInstance()->changeSceneEx(SCENE_CHRSEL, 0);
    MainUILayer* hud = game ? game->m_pMainUILayer : nullptr;
    MainUIExpProgress* panel = hud ? hud->GetBottomPanel() : nullptr;
    // Auto-battle and its search belong to this game: the next one starts
    // with the player in charge.
    if (panel) {
        panel->StopAutoBattle();
        panel->ClearAutoStatus();
    }
    g_AutoAttackMonster = false;
    g_Gjstatus = 0;
    g_Gxy.clear();
    g_ggggg = 0;
    g_pickupIndex = 0;
    if (MainUITop* top = hud ? hud->GetTopPanel() : nullptr) top->RenwuData(5, 0, "");
    for (TGroupMember* member : g_GroupMembers) delete member;
    g_GroupMembers.clear();
    g_GroupMembersCount = 0;
    if (game && game->GetNodeLocks()) game->GetNodeLocks()->removeAllChildren();
    ClearChatLines(game);
    ReleasePendingItems();
    ClearTradeStallAndDepot();
    ClearHeldItems();
    ArrangeHAmshopItem();
    ClearSkills(panel);
    // Titles, the looked-at player, rankings, the mall's offers and the icons.
    ClearReplyLists();
    if (game && game->m_pMainUILayer) game->m_pMainUILayer->ClearPromptLines();
    // The scene texts go with their labels. The text layer keeps the font
    // label the atlas manager placed in it once: without it the names of a
    // later game were no longer drawn.
    if (game) game->m_StringList.Clear();
}

void AppLogoutCallbackEnt(int button) {
    if (button != PROMPT_BTN_CONFIRM) return;
    SendClientMessage(kLogoutRequest, 0, 0, 0, 0);
    ODClient::GetInstance()->disConnect();
    engine::Director::getInstance().end();
}

void AppLogoutClient(int choice) {
    if (choice != 1) {
        AppLogoutCallbackEnt(PROMPT_BTN_CONFIRM);
        return;
    }
    // The connection's own reconnection: its thread, and the HUD's notice
    // and spinner on the main thread.
    ODClient::GetInstance()->chckConnect();
}
