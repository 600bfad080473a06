#include "messages/ExtendedMessages.h"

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

void ClientGetChatLines(const TDefaultMessage&, const std::string&) {}

void ClientGetConsignmentList(const TDefaultMessage&, const std::string&) {}

void ClientGetSuitItems(const TDefaultMessage&, const std::string&) {}
