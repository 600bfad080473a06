#pragma once
// Shop, stall, consignment and event messages.
#include <string>

#include "net/TDefaultMessage.h"

// 2500: the ranking page
void ClientGetLevelOrder(const TDefaultMessage& msg, const std::string& body);
// 3030: the prompt box takes a password
void ClientGetPasswordInput(const TDefaultMessage& msg, const std::string& body);
// 5001: an actor record for the receiver
void ClientGetActorLook(const TDefaultMessage& msg, const std::string& body);
// 5065: closes the merchant windows
void ClientGetCloseMerchantWindows(const TDefaultMessage& msg, const std::string& body);
// 9004: OK prompt with the body
void ClientGetShopPrompt(const TDefaultMessage& msg, const std::string& body);
// 9051: an actor's stall word and title
void ClientGetStallTitle(const TDefaultMessage& msg, const std::string& body);
// 9054
void ClientGetStallClosed(const TDefaultMessage& msg, const std::string& body);
// 9056: the goods of a stall
void ClientGetStallItems(const TDefaultMessage& msg, const std::string& body);
// 9058
void ClientGetStallBuyRemoved(const TDefaultMessage& msg, const std::string& body);
// 9059
void ClientGetStallBuyRemoved2(const TDefaultMessage& msg, const std::string& body);
// 9060
void ClientGetStallOpened(const TDefaultMessage& msg, const std::string& body);
// 9064
void ClientGetStallGoodsAnswer(const TDefaultMessage& msg, const std::string& body);
// 9067
void ClientGetConsignmentResult(const TDefaultMessage& msg, const std::string& body);
// 9069
void ClientGetConsignmentShelf(const TDefaultMessage& msg, const std::string& body);
// 9111: refreshes the bag window
void ClientGetRefreshBag(const TDefaultMessage& msg, const std::string& body);
// 9600, 9916, 9918, 9921: queued on the actor
void ClientGetActorNotice(const TDefaultMessage& msg, const std::string& body);
// 9703: removes a ground event on a cell
void ClientGetDelGroundEventAt(const TDefaultMessage& msg, const std::string& body);
// 9800
void ClientGetWeaponEffect(const TDefaultMessage& msg, const std::string& body);
// 9802, 9804
void ClientGetActorShape(const TDefaultMessage& msg, const std::string& body);
// 9820, 9900
void ClientGetActorText(const TDefaultMessage& msg, const std::string& body);
// 9822
void ClientGetTitleList(const TDefaultMessage& msg, const std::string& body);
// 9829
void ClientGetSkillKeysChanged(const TDefaultMessage& msg, const std::string& body);
// 9830
void ClientGetActorExtraRecord(const TDefaultMessage& msg, const std::string& body);
// 9990
void ClientGetDisplayRace(const TDefaultMessage& msg, const std::string& body);
// 9999
void ClientGetFocusLevelJob(const TDefaultMessage& msg, const std::string& body);
