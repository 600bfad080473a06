#pragma once
// Merchant, storage and mall replies.
//
// Handlers that later work fills in are defined with empty bodies.
#include <cstdint>
#include <string>

#include "net/TDefaultMessage.h"

// The NPC id of the merchant whose dialogue or windows are in use.
extern uint32_t g_nCurMerchant;

void ClientGetMerchantSay(int merchant, int kind, const std::string& text);
void ClientGetSendGoodsList(int merchant, int p1, const std::string& body);
void ClientGetSendUserSell(int merchant);
void ClientGetSendDetailGoodsList(int merchant, int p1, int p2, const std::string& body);
void ClientGetSendUserRepair(int merchant);
void ClientGetSaveItemList(int merchant, const std::string& body);
void ClientGetMyShop(const std::string& body);
void ClientGetMyShopSpecially(const std::string& body);
void ClientGetDelBuyItem(const std::string& body);
void ClientGetDelBuyItem2(const std::string& body);
void ClientGetSendUserChangeItem(int merchant);
void ClientGetSendUserStorage(int merchant);
