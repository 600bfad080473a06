#include "messages/GroundEventMessages.h"

void ClientGetOwnFeature(const TDefaultMessage&, const std::string&) {}

void ClientGetRush(const TDefaultMessage&, const std::string&) {}

void ClientGetRushRecord(const TDefaultMessage&, const std::string&) {}

void ClientGetGroundEvent(const TDefaultMessage&, const std::string&) {}

void ClientGetDelGroundEvent(const TDefaultMessage&, const std::string&) {}

void ClientGetOtherHealth(const TDefaultMessage&, const std::string&) {}

void ClientGetActorHealth(const TDefaultMessage&, const std::string&) {}

void ClientGetChangeFace(const TDefaultMessage&, const std::string&) {}
