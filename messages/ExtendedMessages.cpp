#include "messages/ExtendedMessages.h"

#include "net/ODClient.h"
#include "ui/UIManagerEx.h"
#include "windows/social/ChatUI.h"

void ClientGetActorShow(const TDefaultMessage&, const std::string&) {}

void ClientGetAttackMode(const TDefaultMessage&, const std::string&) {}

void ClientGetOpenUrl(const TDefaultMessage&, const std::string&) {}

void ClientGetActorHit(const TDefaultMessage&, const std::string&) {}

void ClientGetActorSpecial(const TDefaultMessage&, const std::string&) {}

void ClientGetChime(const TDefaultMessage&, const std::string&) {}

void ClientGetExplorable(const TDefaultMessage&, const std::string&) {}

void ClientGetLoginKeyMissing(const TDefaultMessage&, const std::string&) {}

void ClientGetGatePassFail(const TDefaultMessage&, const std::string&) {}

void ClientGetLoginKeyCheck(const TDefaultMessage&, const std::string&) {}

void ClientGetPetList(const TDefaultMessage&, const std::string&) {}

void ClientGetKeyCheck(const TDefaultMessage&, const std::string&) {}

void ClientGetMarketNotice(const TDefaultMessage&, const std::string&) {}

void ClientGetMarketBuy(const TDefaultMessage&, const std::string&) {}

void ClientGetMarketWithdraw(const TDefaultMessage&, const std::string&) {}

void ClientGetMarketCollect(const TDefaultMessage&, const std::string&) {}

void ClientGetChatLines(const TDefaultMessage&, const std::string& body) {
    if (auto* chat = dynamic_cast<ChatUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHAT)))
        chat->SendTextEX(ODClient::DecodeString(body));
}

void ClientGetConsignmentList(const TDefaultMessage&, const std::string&) {}

void ClientGetSuitItems(const TDefaultMessage&, const std::string&) {}
