#pragma once
// Item, magic and merchant messages, doors, money and the end of a
// reconnection.
#include <cstdint>
#include <string>

#include "net/TDefaultMessage.h"

// The own extended ability record (118); only stored.
extern uint8_t g_MyAbilityEx[34];
// The price or repair cost the sell and repair windows show (GBK).
extern std::string g_sSellPriceStr;
// The display name of gold, set by the server (GBK).
extern std::string g_sGoldName;
// The experience the experience-bead tooltip shows.
extern uint16_t g_nBeadWinExp;

// 118: the own extended ability record
void ClientGetAbilityEx(const TDefaultMessage& msg, const std::string& body);
// 200
void ClientGetAddItemMsg(const TDefaultMessage& msg, const std::string& body);
// 201
void ClientGetBagItemsMsg(const TDefaultMessage& msg, const std::string& body);
// 202
void ClientGetDelItemMsg(const TDefaultMessage& msg, const std::string& body);
// 210
void ClientGetAddMagicMsg(const TDefaultMessage& msg, const std::string& body);
// 211
void ClientGetMyMagicsMsg(const TDefaultMessage& msg, const std::string& body);
// 528
void ClientGetServerFull(const TDefaultMessage& msg, const std::string& body);
// 600
void ClientGetDropItemOK(const TDefaultMessage& msg, const std::string& body);
// 601
void ClientGetDropItemFailMsg(const TDefaultMessage& msg, const std::string& body);
// 610
void ClientGetShowItemMsg(const TDefaultMessage& msg, const std::string& body);
// 612
void ClientGetOpenDoor(const TDefaultMessage& msg, const std::string& body);
// 614
void ClientGetCloseDoor(const TDefaultMessage& msg, const std::string& body);
// 615
void ClientGetTakeOnOK(const TDefaultMessage& msg, const std::string& body);
// 616
void ClientGetTakeOnFail(const TDefaultMessage& msg, const std::string& body);
// 619
void ClientGetTakeOffOK(const TDefaultMessage& msg, const std::string& body);
// 620
void ClientGetTakeOffFail(const TDefaultMessage& msg, const std::string& body);
// 622
void ClientGetWeightChanged(const TDefaultMessage& msg, const std::string& body);
// 633: the map-change phase starts
void ClientGetMapMoving(const TDefaultMessage& msg, const std::string& body);
// 635
void ClientGetEatOK(const TDefaultMessage& msg, const std::string& body);
// 636
void ClientGetEatFail(const TDefaultMessage& msg, const std::string& body);
// 637
void ClientGetActorButcher(const TDefaultMessage& msg, const std::string& body);
// 638
void ClientGetMagicFire(const TDefaultMessage& msg, const std::string& body);
// 642
void ClientGetDuraChangeMsg(const TDefaultMessage& msg, const std::string& body);
// 643
void ClientGetMerchantSayMsg(const TDefaultMessage& msg, const std::string& body);
// 644
void ClientGetMerchantDlgClose(const TDefaultMessage& msg, const std::string& body);
// 647
void ClientGetSellPrice(const TDefaultMessage& msg, const std::string& body);
// 648
void ClientGetSellOK(const TDefaultMessage& msg, const std::string& body);
// 649
void ClientGetSellFail(const TDefaultMessage& msg, const std::string& body);
// 650
void ClientGetBuyOK(const TDefaultMessage& msg, const std::string& body);
// 651
void ClientGetBuyFail(const TDefaultMessage& msg, const std::string& body);
// 653
void ClientGetGoldChanged(const TDefaultMessage& msg, const std::string& body);
// 654
void ClientGetActorLight(const TDefaultMessage& msg, const std::string& body);
// 655
void ClientGetWeaponDura(const TDefaultMessage& msg, const std::string& body);
// 656
void ClientGetActorNameColor(const TDefaultMessage& msg, const std::string& body);
// 657
void ClientGetActorStateWord(const TDefaultMessage& msg, const std::string& body);
// 658: ends a reconnection, or icons and notices
void ClientGetReconnectEnd(const TDefaultMessage& msg, const std::string& body);
