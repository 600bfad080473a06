#include "messages/PlayerMessages.h"

void ClientGetLogon(const TDefaultMessage&, const std::string&) {}

void ClientGetNewMap(const TDefaultMessage&, const std::string&) {}

void ClientGetAbility(const TDefaultMessage&, const std::string&) {}

void ClientGetWinExp(const TDefaultMessage&, const std::string&) {}

void ClientGetLevelUp(const TDefaultMessage&, const std::string&) {}

void ClientGetCurrencies(const TDefaultMessage&, const std::string&) {}

void ClientGetDayChanging(const TDefaultMessage&, const std::string&) {}

void ClientGetHear(const TDefaultMessage&, const std::string&) {}

void ClientGetSysText(const TDefaultMessage&, const std::string&) {}
