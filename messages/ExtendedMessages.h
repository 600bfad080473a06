#pragma once
// Extended messages: actor shows, market notices, HUD buttons, chat lines,
// the consignment list and the key checks.
#include <string>

#include "net/TDefaultMessage.h"

// 20024
void ClientGetActorShow(const TDefaultMessage& msg, const std::string& body);
// 20040: the attack-mode text
void ClientGetAttackMode(const TDefaultMessage& msg, const std::string& body);
// 20092: opens the body as a web address
void ClientGetOpenUrl(const TDefaultMessage& msg, const std::string& body);
// 20094: a hit action on the actor
void ClientGetActorHit(const TDefaultMessage& msg, const std::string& body);
// 20096: queued on the actor as it is
void ClientGetActorSpecial(const TDefaultMessage& msg, const std::string& body);
// 20129, 20133: plays sound 106
void ClientGetChime(const TDefaultMessage& msg, const std::string& body);
// 20141: the actor's name gets the explorable line
void ClientGetExplorable(const TDefaultMessage& msg, const std::string& body);
// 20142
void ClientGetLoginKeyMissing(const TDefaultMessage& msg, const std::string& body);
// 20143
void ClientGetGatePassFail(const TDefaultMessage& msg, const std::string& body);
// 20166
void ClientGetLoginKeyCheck(const TDefaultMessage& msg, const std::string& body);
// 22001
void ClientGetPetList(const TDefaultMessage& msg, const std::string& body);
// 22003
void ClientGetKeyCheck(const TDefaultMessage& msg, const std::string& body);
// 24111
void ClientGetMarketNotice(const TDefaultMessage& msg, const std::string& body);
// 24114
void ClientGetMarketBuy(const TDefaultMessage& msg, const std::string& body);
// 24120
void ClientGetMarketWithdraw(const TDefaultMessage& msg, const std::string& body);
// 24123
void ClientGetMarketCollect(const TDefaultMessage& msg, const std::string& body);
// 60001: the server-defined HUD buttons
void ClientGetHudButtons(const TDefaultMessage& msg, const std::string& body);
// 60005: the chat window's lines
void ClientGetChatLines(const TDefaultMessage& msg, const std::string& body);
// 60100
void ClientGetConsignmentList(const TDefaultMessage& msg, const std::string& body);
// 62222: the equipment sets
void ClientGetSuitItems(const TDefaultMessage& msg, const std::string& body);
