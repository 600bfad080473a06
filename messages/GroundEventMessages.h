#pragma once
// Ground events, rushes, the own looks and the remaining actor messages.
#include <string>

#include "net/TDefaultMessage.h"

// 780, 782
void ClientGetOwnFeature(const TDefaultMessage& msg, const std::string& body);
// 800, 806, 812
void ClientGetRush(const TDefaultMessage& msg, const std::string& body);
// 801, 807, 813
void ClientGetRushRecord(const TDefaultMessage& msg, const std::string& body);
// 804, 9701
void ClientGetGroundEvent(const TDefaultMessage& msg, const std::string& body);
// 805
void ClientGetDelGroundEvent(const TDefaultMessage& msg, const std::string& body);
// 1100
void ClientGetOtherHealth(const TDefaultMessage& msg, const std::string& body);
// 1103
void ClientGetActorHealth(const TDefaultMessage& msg, const std::string& body);
// 1104
void ClientGetChangeFace(const TDefaultMessage& msg, const std::string& body);
