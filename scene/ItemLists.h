#pragma once
// The item lists the player holds: the bag with its quick slots, the worn
// items, the own and the viewed stall, the consignment window, both sides of
// a trade, the merchant storage and the queue of items on their way into it,
// and the single pending slots through which the server's answers find the
// item they refer to.
//
// Every list owns the heap records its slots point to. Two records are the
// same item when their names and their ItemId values are equal.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "messages/TStdItem.h"

class TActor;

// One stall or consignment entry: the item, its price and currency. 161 bytes.
#pragma pack(push, 1)
struct SmyshopItem {
    TClientItem Item;
    int32_t Price = 0;
    uint8_t Currency = 0; // 1 ingots, other values gold
};
#pragma pack(pop)
static_assert(sizeof(SmyshopItem) == 161, "SmyshopItem is 161 bytes on the wire");

constexpr int kBagSlots = 46;       // 0..5 quick slots, 6..45 the ordinary bag
constexpr int kQuickSlotCount = 6;
constexpr int kWearPlaces = 16;
constexpr int kStallSlots = 10;     // used of the 20 of each stall array
constexpr int kShowItemSlots = 20;
constexpr int kDealSlots = 10;
constexpr int kSaveItemSlots = 48;

// The item being put on or taken off and its wear position; a slot above 15
// (read unsigned) or an ItemId of 0 means none is waiting.
#pragma pack(push, 1)
struct TWaitingUseItem {
    int32_t Slot = -1;
    TClientItem Item;
};
#pragma pack(pop)

extern TClientItem* g_ItemArr[kBagSlots];
extern TClientItem g_UseItems[kWearPlaces];
extern SmyshopItem* g_MyshopItem[20];
extern SmyshopItem* g_hamshopItem[20];
extern SmyshopItem* g_ShowItem[kShowItemSlots];
extern TClientItem* g_DealItems[kDealSlots];
extern TClientItem* g_DealRemoteItems[kDealSlots];
extern TClientItem* g_SaveItemList[kSaveItemSlots];
extern std::deque<TClientItem*> g_StorageSendQueue;
extern TWaitingUseItem g_WaitingUseItem;
// Pending slots: the item sent to be used or dropped (635/636, 600/601), the
// item in the sell or repair window (647..649, 669/670), the item offered to
// the stall (200, 9064) and the item asked back from the depot (200,
// 705..707). The stall's and the depot's are apart: both may wait at once.
extern TClientItem* g_EatingItem;
extern TClientItem* g_SellDlgItem;
extern TClientItem* g_SellDlgItemSellWait;
extern TClientItem* g_TakeBackItemWait;
// When the last item reached the bag (ms); the auto-play packaging reads it.
extern int64_t g_dwPutPackageTick;

// ---- names and identity
// The name as the bag compares it: the length byte (above 127 counts as 0)
// and at most 14 bytes of the name field.
std::string ItemName(const TClientItem& item);
// Same name and same ItemId.
bool SameItem(const TClientItem& a, const TClientItem& b);
bool IsItem(const TClientItem& item, const std::string& name, int32_t itemId);
// Zeroes the name bytes after the name; the length byte is clamped to 14
// (above 127 it becomes 0, as ItemName reads it).
void ClearNameTail(TClientItem& item);

// Frees a record that leaves the lists, clearing every pending slot that
// points at it first, so that no answer ever reaches a freed record.
void FreeItemRecord(TClientItem* item);
// Takes the record out of every list that holds it (bag, trade, storage and
// its send queue), then frees it as above.
void FreeItemEverywhere(TClientItem* item);
// Clears every pending slot that points at the record (the record lives on).
void ForgetPendingItem(const TClientItem* item);

// ---- the bag
// On true the bag owns the item; on false the caller keeps it.
bool AddItemBag(TClientItem* item);
bool AddItemBag2(TClientItem* item);
// Offers the item to the bag and frees it when the bag refuses.
void AddItemBagOrFree(TClientItem* item);
void ArrangeItembag();
bool UpdateItemBag(const TClientItem& item, int unused);
bool DelItemBag(const std::string& name, int32_t itemId);
void DelDropItem(const std::string& name, int32_t itemId);
TClientItem* GetDesignationItem(const std::string& name);
// Cuts the caller's name at its first NUL and to 15 bytes before searching.
int GetDesignationIndex(std::string& name);
int GetDesignationNumber(const std::string& name);
TClientItem* GetDropItem(const std::string& name);
// The bag slot holding exactly this record, -1 when none.
int BagSlotOf(const TClientItem* item);
// Number of empty bag slots, quick slots included.
int FreeBagSlots();

// ---- spell consumables worn at place 9
int GetDesignationIndeint(int sort);
int GetDesignationIndexx(int sort);
int GetTakeOnPosition(int kind);
// Copies the item into g_WaitingUseItem at the wear position.
void SetWaitingUseItem(int slot, const TClientItem& item);
void ClearWaitingUseItem();
bool HasWaitingUseItem();

// ---- stalls, consignment and trade
bool AddMyshopitem(const TClientItem* item, int price, uint8_t currency);
bool ChackMyshopitem();
bool AddHamshopItem(SmyshopItem* entry, int list);
void ArrangemyshopItem();
void ArrangeHAmshopItem();
// Frees every entry of a stall or shelf list and empties it.
void FreeShopEntries(SmyshopItem* (&list)[20]);
// The own stall goods back to the bag; an entry the bag cannot take stays.
void AddshopItemBag();
TClientItem* AddDealItem(TClientItem* item);
void DelDealItem(TClientItem* item);
TClientItem* AddDealRemoteItem(TClientItem* item);
void DelDealRemoteItem(TClientItem* item);
bool MoveDealItemToBag();
// Frees the records of both sides of the trade and empties their slots.
void ClearDealItems();

// ---- storage
bool AddSaveListItem(TClientItem* item);
void ClearSaveItemList();
// A bought entry of a merchant's detail list leaves the goods menu (and its
// record the detail items); plain goods rows stay. The buy window is refreshed.
void SoldOutGoods(int id);

// Actors waiting for an appearance change; nothing fills it yet.
extern std::vector<TActor*> g_ChangeFaceReadyList;
// Removes the first waiting actor with this id.
void DelChangeFace(int id);

// Empties the bag, both stall lists and the worn items (logout).
void ClearHeldItems();
