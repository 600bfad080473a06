#include "messages/ItemMessages.h"

#include "core/SceneManager.h"
#include "hud/MainUILayer.h"
#include "messages/MsgProcessManager.h"
#include "net/LoginRequests.h"
#include "net/ODClient.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"

void ClientGetAbilityEx(const TDefaultMessage&, const std::string&) {}

void ClientGetAddItemMsg(const TDefaultMessage&, const std::string&) {}

void ClientGetBagItemsMsg(const TDefaultMessage&, const std::string&) {}

void ClientGetDelItemMsg(const TDefaultMessage&, const std::string&) {}

void ClientGetAddMagicMsg(const TDefaultMessage&, const std::string&) {}

void ClientGetMyMagicsMsg(const TDefaultMessage&, const std::string&) {}

void ClientGetServerFull(const TDefaultMessage&, const std::string&) {}

void ClientGetDropItemOK(const TDefaultMessage&, const std::string&) {}

void ClientGetDropItemFailMsg(const TDefaultMessage&, const std::string&) {}

void ClientGetShowItemMsg(const TDefaultMessage&, const std::string&) {}

void ClientGetOpenDoor(const TDefaultMessage&, const std::string&) {}

void ClientGetCloseDoor(const TDefaultMessage&, const std::string&) {}

void ClientGetTakeOnOK(const TDefaultMessage&, const std::string&) {}

void ClientGetTakeOnFail(const TDefaultMessage&, const std::string&) {}

void ClientGetTakeOffOK(const TDefaultMessage&, const std::string&) {}

void ClientGetTakeOffFail(const TDefaultMessage&, const std::string&) {}

void ClientGetWeightChanged(const TDefaultMessage&, const std::string&) {}

void ClientGetMapMoving(const TDefaultMessage&, const std::string&) {
    if (GameScene* game = SceneManager::GetInstance()->getGameLayer()) game->CleanObjects();
    // Until the new map arrives (634) every other message is dropped.
    g_boMapMoving = true;
}

void ClientGetEatOK(const TDefaultMessage&, const std::string&) {}

void ClientGetEatFail(const TDefaultMessage&, const std::string&) {}

void ClientGetActorButcher(const TDefaultMessage&, const std::string&) {}

void ClientGetMagicFire(const TDefaultMessage&, const std::string&) {}

void ClientGetDuraChangeMsg(const TDefaultMessage&, const std::string&) {}

void ClientGetMerchantSayMsg(const TDefaultMessage&, const std::string&) {}

void ClientGetMerchantDlgClose(const TDefaultMessage&, const std::string&) {}

void ClientGetSellPrice(const TDefaultMessage&, const std::string&) {}

void ClientGetSellOK(const TDefaultMessage&, const std::string&) {}

void ClientGetSellFail(const TDefaultMessage&, const std::string&) {}

void ClientGetBuyOK(const TDefaultMessage&, const std::string&) {}

void ClientGetBuyFail(const TDefaultMessage&, const std::string&) {}

void ClientGetGoldChanged(const TDefaultMessage&, const std::string&) {}

void ClientGetActorLight(const TDefaultMessage&, const std::string&) {}

void ClientGetWeaponDura(const TDefaultMessage&, const std::string&) {}

void ClientGetActorNameColor(const TDefaultMessage&, const std::string&) {}

void ClientGetActorStateWord(const TDefaultMessage&, const std::string&) {}

void ClientGetReconnectEnd(const TDefaultMessage& msg, const std::string& body) {
    if (g_ReconnectNetwork.load()) {
        // The silent login replay has reached the game server.
        SendLoginNoticeOK();
        g_ReconnectNetwork = false;
        if (MainUILayer* hud = CurrentMainUILayer()) hud->SetPromptUp(MainUILayer::kPromptReconnected, 1, "");
        return;
    }
    if (msg.Object == 2001)
        MsgProcessManager::GetInstance()->ClientGetSendIocn(body);
    else
        MsgProcessManager::GetInstance()->ClientGetSendNotice(body);
}
