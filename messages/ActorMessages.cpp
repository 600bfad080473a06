#include "messages/ActorMessages.h"

void ClientGetActorAction(const TDefaultMessage&, const std::string&) {}
void ClientGetActorRecord(const TDefaultMessage&, const std::string&) {}
void ClientGetActorRecordHP(const TDefaultMessage&, const std::string&) {}
void ClientGetActionRefused(const TDefaultMessage&, const std::string&) {}
void ClientGetActorPlace(const TDefaultMessage&, const std::string&) {}
void ClientGetActorDisappear(const TDefaultMessage&, const std::string&) {}
void ClientGetFeatureChanged(const TDefaultMessage&, const std::string&) {}
void ClientGetSpell(const TDefaultMessage&, const std::string&) {}
void ClientGetActorRise(const TDefaultMessage&, const std::string&) {}
void ClientGetActorTarget(const TDefaultMessage&, const std::string&) {}
void ClientGetActorMissile(const TDefaultMessage&, const std::string&) {}
void ClientGetActorName(const TDefaultMessage&, const std::string&) {}
void ClientGetUserName(const TDefaultMessage&, const std::string&) {}
void ClientGetStruck(const TDefaultMessage&, const std::string&) {}
void ClientGetDeath(const TDefaultMessage&, const std::string&) {}
void ClientGetHealthChange(const TDefaultMessage&, const std::string&) {}
void ClientGetDigNotice() {}
