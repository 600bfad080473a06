#pragma once
// Quests, titles, mini-map, server configuration, other players' equipment,
// pets, item sets, rankings; the map description, notices and icons are
// MsgProcessManager operations defined here too.
#include <string>

#include "net/TDefaultMessage.h"

void ClientSetQMission(int kind, int index, const std::string& text);
void ClientGetQMissionSay(int id, const std::string& text);
void ClientGetReadMiniMap(int number);
void ClientGetSendUserState(const std::string& body, int extra);
void ClientGetUserOrder(const std::string& body);
void ClientGetMyFHitemmane(const std::string& body);
void ClientGetServerConfig(const TDefaultMessage& msg, const std::string& body);
void ClientGetBBList(const std::string& text);
void ClientGetSuitItemList(const std::string& body, int p2);
