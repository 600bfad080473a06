/*
 * Holds the data that server replies leave for the windows, and the helpers that read its binary
 * records. The text helpers keep a length byte within its field, the mall accessors reach values
 * stored inside the item image, and RankingList turns a type number into its list. ClearReplyLists
 * frees the records these lists own but leaves plain values such as the music and run settings as
 * they are.
 */
#include "messages/ReplyRecords.h"

#include <cstring>

std::vector<TFHStdItem*> g_FengHaoList;
TOtherUserState* g_OtherUserState = nullptr;
std::vector<TRankRow*> g_PlayObjectLevelList;
std::vector<TRankRow*> g_WarrorObjectLevelList;
std::vector<TRankRow*> g_WizardObjectLevelList;
std::vector<TRankRow*> g_TaoistObjectLevelList;
std::vector<TShopInfo*> g_ShopItemList;
std::vector<TShopInfo*> g_ShopSpeciallyItemList;
std::vector<TIocnEntry*> g_IocnArrList;
std::string g_sMapMusic;
int32_t g_nMapMusic = 0;
uint8_t g_DeathColorEffect = 0;
bool g_boCanRunAllInWarZone = false;
int32_t g_nRunTime = 0;
bool g_boParalyCanRun = false, g_boParalyCanWalk = false, g_boParalyCanHit = false, g_boParalyCanSpell = false;
uint8_t g_OstrelMode = 0;
uint8_t g_magic135Time = 0, g_magic138Time = 0, g_magic140Time = 0;
bool g_bReNewItem = false, g_bReNewname = false, g_bDarkLevelop = false;
int32_t g_n137HitTime = 500;

// A full field has no NUL, so the capacity must also stop the scan: length 20 in a 17-byte field
// without a NUL gives 17 bytes.
std::string FieldText(uint8_t length, const char* text, size_t capacity) {
    const size_t most = length < capacity ? length : capacity;
    size_t n = 0;
    while (n < most && text[n] != '\0') ++n;
    return std::string(text, n);
}

void ClampField(uint8_t& length, char* text, size_t capacity) {
    if (length > capacity) length = static_cast<uint8_t>(capacity);
    std::memset(text + length, 0, capacity - length);
}

int32_t TShopInfo::MallPrice() const {
    int32_t price = 0;
    // Offset 57 is not aligned for a 32-bit read, so the bytes are copied out; a stored 1250 is
    // shown as 12.50.
    std::memcpy(&price, reinterpret_cast<const uint8_t*>(this) + kPriceAt, sizeof price);
    return price;
}

void TShopInfo::SetMallPrice(int32_t price) {
    std::memcpy(reinterpret_cast<uint8_t*>(this) + kPriceAt, &price, sizeof price);
}

uint8_t TShopInfo::MallCurrency() const {
    return reinterpret_cast<const uint8_t*>(this)[kCurrencyAt];
}

std::vector<TRankRow*>* RankingList(int type) {
    switch (type) {
    case 1: return &g_PlayObjectLevelList;
    case 2: return &g_WarrorObjectLevelList;
    case 3: return &g_WizardObjectLevelList;
    case 4: return &g_TaoistObjectLevelList;
    default: return nullptr;
    }
}

void ClearReplyLists() {
    FreeRecords(g_FengHaoList);
    delete g_OtherUserState;
    g_OtherUserState = nullptr;
    // The unchecked dereference relies on RankingList returning a list for every type from 1 to 4.
    for (int type = 1; type <= 4; ++type) FreeRecords(*RankingList(type));
    FreeRecords(g_ShopItemList);
    FreeRecords(g_ShopSpeciallyItemList);
    FreeRecords(g_IocnArrList);
}
