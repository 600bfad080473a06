/*
 * Holds the start values of the globals that the stall, trade, depot, group and ranking messages
 * fill, and picks the label put before a price.
 */
#include "messages/BodyRecords.h"

uint32_t HamshopHamid = kNoHamshop;

std::string g_sDealWho;
int32_t g_nDealGold = 0;
uint32_t g_nDealRemoteGold = 0;
TClientItem* g_DealDlgItem = nullptr;

int32_t g_nAB = 0, g_nBA = 0;

uint32_t g_GroupMembersCount = 0;

int32_t g_nLevelOrderSortType = 0;
int32_t g_nLevelOrderType = 0;

const char* StallPriceLabel(uint8_t currency) {
    return currency == 1 ? "\xCA\xDB\xBC\xDB[\xD4\xAA\xB1\xA6]: "  // 售价[元宝]:
                         : "\xCA\xDB\xBC\xDB[\xBD\xF0\xB1\xD2]: "; // 售价[金币]:
}
