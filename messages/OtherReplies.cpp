#include "messages/OtherReplies.h"

#include "messages/MsgProcessManager.h"

void ClientSetQMission(int, int, const std::string&) {}

void ClientGetQMissionSay(int, const std::string&) {}

void ClientGetReadMiniMap(int) {}

void ClientGetSendUserState(const std::string&, int) {}

void ClientGetUserOrder(const std::string&) {}

void ClientGetMyFHitemmane(const std::string&) {}

void ClientGetServerConfig(const TDefaultMessage&, const std::string&) {}

void ClientGetBBList(const std::string&) {}

void ClientGetSuitItemList(const std::string&, int) {}

void MsgProcessManager::ClientGetMapDescription(const TDefaultMessage&, const std::string&) {}

void MsgProcessManager::ClientGetSendIocn(const std::string&) {}

void MsgProcessManager::ClientGetSendNotice(const std::string&) {}

void MsgProcessManager::ClientGetGameGoldName(const TDefaultMessage&) {}

void MsgProcessManager::Clientime(int) {}
