#include "messages/MerchantReplies.h"

uint32_t g_nCurMerchant = 0;
std::vector<TGoodsRow*> MenuList;
std::vector<TClientItem*> g_MenuItemList;

void ClientGetMerchantSay(int, int, const std::string&) {}

void ClientGetSendGoodsList(int, int, const std::string&) {}

void ClientGetSendUserSell(int) {}

void ClientGetSendDetailGoodsList(int, int, int, const std::string&) {}

void ClientGetSendUserRepair(int) {}

void ClientGetSaveItemList(int, const std::string&) {}

void ClientGetMyShop(const std::string&) {}

void ClientGetMyShopSpecially(const std::string&) {}

void ClientGetDelBuyItem(const std::string&) {}

void ClientGetDelBuyItem2(const std::string&) {}

void ClientGetSendUserChangeItem(int) {}

void ClientGetSendUserStorage(int) {}
