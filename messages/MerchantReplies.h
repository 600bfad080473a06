#pragma once
// Merchant, storage and mall replies.
#include <cstdint>
#include <string>
#include <vector>

#include "messages/TStdItem.h"

#include "net/TDefaultMessage.h"

// One row of the merchant's goods menu (the buy window's rows).
struct TGoodsRow {
    std::string GoodsName; // GBK
    int32_t GoodsIcon = 0;       // frame in the bag-item library
    int32_t SubMenuCount = 0;    // 1 or more: the row opens a detail list
    int32_t GoodsPrice = 0;
    int32_t StockIndex = 0;      // sent with the purchase
    int32_t GoodsDurability = -1; // -1 shows none
    uint8_t GoodsFlag = 0;
};
// The goods menu and, for a detail list, the full record of each row; both
// own their records.
extern std::vector<TGoodsRow*> MenuList;
extern std::vector<TClientItem*> g_MenuItemList;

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
