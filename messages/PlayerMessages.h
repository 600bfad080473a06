#pragma once
// Messages about the own character: logon, map entry, ability record,
// experience, level, currencies, speech, chat lines and server texts.
//
// Handlers that later work fills in are defined with empty bodies.
#include <string>

#include "net/TDefaultMessage.h"

// 50: the own actor enters the play layer
void ClientGetLogon(const TDefaultMessage& msg, const std::string& body);
// 51: the own actor entered a map; body the map name
void ClientGetNewMap(const TDefaultMessage& msg, const std::string& body);
// 52: the own ability record (cached while no own actor exists)
void ClientGetAbility(const TDefaultMessage& msg, const std::string& body);
// 44: experience and the gain
void ClientGetWinExp(const TDefaultMessage& msg, const std::string& body);
// 45: the new level
void ClientGetLevelUp(const TDefaultMessage& msg, const std::string& body);
// 55: ingots, game coins, diamonds, talismans
void ClientGetCurrencies(const TDefaultMessage& msg, const std::string& body);
// 46: day brightness 0 to 3
void ClientGetDayChanging(const TDefaultMessage& msg, const std::string& body);
// 40: an actor speaks
void ClientGetHear(const TDefaultMessage& msg, const std::string& body);
// 99 to 104: notices and chat-channel texts
void ClientGetSysText(const TDefaultMessage& msg, const std::string& body);
