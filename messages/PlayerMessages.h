#pragma once
// Messages about the own character: logon, map entry, ability record,
// experience, level, currencies, speech, chat lines and server texts. The
// fixed server texts that also switch client state are acted on only when a
// system message carries them, never when a player's chat line does.
#include <cstdint>
#include <string>

#include "net/TDefaultMessage.h"

// The character accepts group invitations (from the logon record).
extern bool g_boAllowGroup;
// The own side of a trade has confirmed.
extern bool g_boDealEnd;
// Auto pick-up moves on to the item after this one.
extern int32_t g_pickupIndex;
// 1 when the defence / magic defence buff has ended.
extern bool g_boFangOver;
extern bool g_boMoOver;

// Chat channels.
enum ChatChannel : int {
    CHAT_SYSTEM = 0,
    CHAT_NEARBY = 1,
    CHAT_TEAM = 2,
    CHAT_GUILD = 3,
    CHAT_WHISPER = 4,
    CHAT_SHOUT = 5,
};

// The chat channel of a server text of code 99 to 104.
int SysTextChannel(int code, const std::string& text);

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
