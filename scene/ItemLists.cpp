/*
 * Holds the player's bag, worn items, stall, trade and storage lists, and moves item records
 * between them. Most lists are fixed arrays of pointers in which null marks a free slot, so adding
 * means finding a hole, and removing means freeing the record and nulling its slot. An add call
 * that stores the caller's pointer takes the record over only when it succeeds; after a refusal
 * the caller must still place or free it. Records are mostly freed through FreeItemRecord, which
 * first clears the pending-item pointers that refer to them.
 */
#include "scene/ItemLists.h"

#include <cstring>

#include "actors/Actor.h"
#include "messages/MerchantReplies.h"
#include "messages/ReplyWindows.h"
#include "net/GameRequests.h"
#include "scene/QuickSlots.h"

// Slots below kQuickSlotCount are the quick slots, filled here through QuickSlot_Set; the rest are
// filled directly.
TClientItem* g_ItemArr[kBagSlots] = {};
// Held by value, so a place is emptied by assigning a blank record rather than by freeing one.
TClientItem g_UseItems[kWearPlaces] = {};
SmyshopItem* g_MyshopItem[20] = {};
SmyshopItem* g_hamshopItem[20] = {};
SmyshopItem* g_ShowItem[kShowItemSlots] = {};
TClientItem* g_DealItems[kDealSlots] = {};
TClientItem* g_DealRemoteItems[kDealSlots] = {};
TClientItem* g_SaveItemList[kSaveItemSlots] = {};
std::deque<TClientItem*> g_StorageSendQueue;
TWaitingUseItem g_WaitingUseItem;
// This pointer and the next three may refer to a record that another list holds. ForgetPendingItem
// nulls them by address, so a new pointer of this kind must be added there too.
TClientItem* g_EatingItem = nullptr;
TClientItem* g_SellDlgItem = nullptr;
TClientItem* g_SellDlgItemSellWait = nullptr;
TClientItem* g_TakeBackItemWait = nullptr;
int64_t g_dwPutPackageTick = 0;

// ---- names and identity

std::string ItemName(const TClientItem& item) {
    // A length of 15 to 127 is read as 14 and one above 127 as 0: NameLen 20 gives at most 14
    // bytes, NameLen 200 an empty name. A zero byte within that length ends the name earlier.
    const int len = item.s.NameLen > 127 ? 0 : (item.s.NameLen > 14 ? 14 : item.s.NameLen);
    const void* nul = std::memchr(item.s.Name, 0, static_cast<size_t>(len));
    const size_t n = nul ? static_cast<size_t>(static_cast<const char*>(nul) - item.s.Name) : static_cast<size_t>(len);
    return std::string(item.s.Name, n);
}

// The cheap id comparison comes first, so the name string is built only when the ids agree.
bool IsItem(const TClientItem& item, const std::string& name, int32_t itemId) {
    return item.ItemId == itemId && ItemName(item) == name;
}

bool SameItem(const TClientItem& a, const TClientItem& b) { return IsItem(a, ItemName(b), b.ItemId); }

// Writes the clamped length back into the record and zeroes the bytes after it, so leftovers
// behind the name do not travel with copies.
void ClearNameTail(TClientItem& item) {
    // The same reading as ItemName: above 127 there is no name.
    if (item.s.NameLen > 127) item.s.NameLen = 0;
    else if (item.s.NameLen > 14) item.s.NameLen = 14;
    std::memset(item.s.Name + item.s.NameLen, 0, sizeof item.s.Name - item.s.NameLen);
}

void ForgetPendingItem(const TClientItem* item) {
    if (!item) return;
    if (g_EatingItem == item) g_EatingItem = nullptr;
    if (g_SellDlgItem == item) g_SellDlgItem = nullptr;
    if (g_SellDlgItemSellWait == item) g_SellDlgItemSellWait = nullptr;
    if (g_TakeBackItemWait == item) g_TakeBackItemWait = nullptr;
}

// The caller's own pointer is left dangling, so a list slot must be nulled right after this call.
// Null is accepted.
void FreeItemRecord(TClientItem* item) {
    if (!item) return;
    ForgetPendingItem(item);
    delete item;
}

// Needed when the caller does not know which list holds the record. The slots are compared by
// address and emptied before the delete. Stall entries and g_WaitingUseItem hold copies, so they
// need no search.
void FreeItemEverywhere(TClientItem* item) {
    if (!item) return;
    for (TClientItem*& slot : g_ItemArr)
        if (slot == item) slot = nullptr;
    for (TClientItem*& slot : g_DealItems)
        if (slot == item) slot = nullptr;
    for (TClientItem*& slot : g_DealRemoteItems)
        if (slot == item) slot = nullptr;
    for (TClientItem*& slot : g_SaveItemList)
        if (slot == item) slot = nullptr;
    std::erase(g_StorageSendQueue, item);
    FreeItemRecord(item);
}

// ---- the bag

namespace {

bool HasName(const TClientItem* item) { return item && !ItemName(*item).empty(); }

// Frees and empties every later copy of an item; the earliest stays.
void RemoveDuplicates() {
    for (int i = 0; i < kBagSlots - 1; ++i) {
        if (!g_ItemArr[i]) continue;
        for (int j = i + 1; j < kBagSlots; ++j) {
            if (g_ItemArr[j] && g_ItemArr[j] != g_ItemArr[i] && SameItem(*g_ItemArr[i], *g_ItemArr[j])) {
                FreeItemRecord(g_ItemArr[j]);
                g_ItemArr[j] = nullptr;
            } else if (g_ItemArr[j] == g_ItemArr[i]) {
                // One record twice in the bag is never freed twice.
                g_ItemArr[j] = nullptr;
            }
        }
    }
}

} // namespace

// Tries three places in order: an empty quick slot whose remembered name matches, then the
// ordinary slots, then any empty quick slot. Items with ItemId 0 skip the first step. On true the
// record belongs to the bag; on false the caller still owns it.
bool AddItemBag(TClientItem* item) {
    if (!HasName(item)) return false;
    const std::string name = ItemName(*item);
    const bool quick = QuickSlot_CanPlaceItem(item);
    if (item->ItemId != 0 && quick) {
        for (int s = 0; s < kQuickSlotCount; ++s) {
            if (g_ItemArr[s]) continue;
            const std::string remembered = QuickSlot_GetPreferenceName(s);
            if (!remembered.empty() && remembered == name) {
                QuickSlot_Set(s, item, true);
                return true;
            }
        }
    }
    for (int s = kQuickSlotCount; s < kBagSlots; ++s) {
        if (!g_ItemArr[s]) {
            g_ItemArr[s] = item;
            return true;
        }
    }
    if (quick) {
        for (int s = 0; s < kQuickSlotCount; ++s) {
            if (!g_ItemArr[s]) {
                QuickSlot_Set(s, item, true);
                return true;
            }
        }
    }
    // Reached only when no slot could take the item. The clean-up may open slots, but this call
    // still answers false and the item is not tried again.
    RemoveDuplicates();
    return false;
}

// Unlike AddItemBag, takes the first usable hole from slot 0 up, ignoring remembered names, and
// does not remove duplicates when it fails.
bool AddItemBag2(TClientItem* item) {
    if (!HasName(item)) return false;
    for (int s = 0; s < kBagSlots; ++s) {
        if (g_ItemArr[s]) continue;
        if (s < kQuickSlotCount) {
            if (!QuickSlot_CanPlaceItem(item)) continue;
            QuickSlot_Set(s, item, true);
            return true;
        }
        g_ItemArr[s] = item;
        return true;
    }
    return false;
}

// The pointer may be deleted here, so the caller must not use it afterwards.
void AddItemBagOrFree(TClientItem* item) {
    if (item && !AddItemBag(item)) FreeItemRecord(item);
}

void ArrangeItembag() { RemoveDuplicates(); }

bool UpdateItemBag(const TClientItem& item, int) {
    const std::string name = ItemName(item);
    for (int s = kBagSlots - 1; s >= 0; --s) {
        // The contents are overwritten in place, so the record keeps its address and pointers to
        // it stay valid.
        if (g_ItemArr[s] && IsItem(*g_ItemArr[s], name, item.ItemId)) {
            *g_ItemArr[s] = item;
            QuickSlot_NotifyViewsIfTouched(s, -1);
            return true;
        }
    }
    return false;
}

// Searches from the last slot down, so of two matches the one in the higher slot is removed.
// Duplicates among the remaining items are cleaned up before the views are told.
bool DelItemBag(const std::string& name, int32_t itemId) {
    for (int s = kBagSlots - 1; s >= 0; --s) {
        if (g_ItemArr[s] && IsItem(*g_ItemArr[s], name, itemId)) {
            FreeItemRecord(g_ItemArr[s]);
            g_ItemArr[s] = nullptr;
            ArrangeItembag();
            QuickSlot_NotifyViewsIfTouched(s, -1);
            return true;
        }
    }
    return false;
}

// Matches by ItemId alone, ignoring the name, and frees the first hit from slot 0 up.
void DelDropItem(const std::string&, int32_t itemId) {
    for (TClientItem*& slot : g_ItemArr) {
        if (slot && slot->ItemId == itemId) {
            FreeItemRecord(slot);
            slot = nullptr;
            return;
        }
    }
}

// Takes the item out of the bag: its slot is emptied without freeing, and the caller owns the
// returned record.
TClientItem* GetDesignationItem(const std::string& name) {
    for (TClientItem*& slot : g_ItemArr) {
        if (slot && ItemName(*slot) == name) {
            TClientItem* item = slot;
            slot = nullptr;
            return item;
        }
    }
    return nullptr;
}

// Also changes the caller's string, cutting it at the first zero byte and then to 15 bytes, before
// looking for the first slot with that name.
int GetDesignationIndex(std::string& name) {
    const size_t nul = name.find('\0');
    if (nul != std::string::npos) name.resize(nul);
    if (name.size() > 15) name.resize(15);
    for (int s = 0; s < kBagSlots; ++s)
        if (g_ItemArr[s] && ItemName(*g_ItemArr[s]) == name) return s;
    return -1;
}

// Counts occupied slots, not any quantity kept inside a record.
int GetDesignationNumber(const std::string& name) {
    int n = 0;
    for (const TClientItem* slot : g_ItemArr)
        if (slot && ItemName(*slot) == name) ++n;
    return n;
}

TClientItem* GetDropItem(const std::string&) { return nullptr; }

int BagSlotOf(const TClientItem* item) {
    if (!item) return -1;
    for (int s = 0; s < kBagSlots; ++s)
        if (g_ItemArr[s] == item) return s;
    return -1;
}

int FreeBagSlots() {
    int n = 0;
    for (const TClientItem* slot : g_ItemArr)
        if (!slot) ++n;
    return n;
}

// ---- spell consumables

void SetWaitingUseItem(int slot, const TClientItem& item) {
    g_WaitingUseItem.Slot = slot;
    g_WaitingUseItem.Item = item;
}

void ClearWaitingUseItem() {
    g_WaitingUseItem.Slot = -1;
    g_WaitingUseItem.Item = TClientItem{};
}

bool HasWaitingUseItem() {
    // The cast turns a Slot of -1 into 4294967295, so one comparison rejects negative slots as
    // well as those above 15.
    return static_cast<uint32_t>(g_WaitingUseItem.Slot) <= 15 && g_WaitingUseItem.Item.ItemId != 0;
}

namespace {

// Moves the bag item into the wait for place 9 and asks to put it on.
void PutOnConsumable(int slot) {
    TClientItem* item = g_ItemArr[slot];
    // The wait keeps its own copy, so the bag record can be freed below. Name and id are also
    // copied out before the free, because the request still needs them.
    SetWaitingUseItem(9, *item);
    g_ItemArr[slot] = nullptr;
    const std::string name = ItemName(*item);
    const int32_t id = item->ItemId;
    FreeItemRecord(item);
    SendTakeOnItem(9, id, name);
}

} // namespace

// The answer tells what happened: 11 or 22 when the matching item is already worn, 1 or 2 when one
// was found in the bag and asked for, -1 otherwise. For sort 2, a worn match gives 22 and sends
// nothing.
int GetDesignationIndeint(int sort) {
    if (sort != 1 && sort != 2) return -1;
    const TClientItem& worn = g_UseItems[9];
    if (worn.s.Name[0] != 0 && worn.s.Kind == 25 && worn.s.Variant == sort) return sort == 1 ? 11 : 22;
    int found = -1;
    for (int s = 0; s < kBagSlots && found < 0; ++s)
        if (HasName(g_ItemArr[s]) && g_ItemArr[s]->s.Kind == 25 && g_ItemArr[s]->s.Variant == sort) found = s;
    // Only one item may wait at a time; a second put-on would overwrite the copy of the first.
    if (found < 0 || HasWaitingUseItem()) return -1;
    PutOnConsumable(found);
    return sort;
}

// Looks only in the bag, not at the worn item. For sort 5 finding the item is enough: it stays in
// the bag and nothing is sent.
int GetDesignationIndexx(int sort) {
    int found = -1;
    for (int s = 0; s < kBagSlots && found < 0; ++s)
        if (g_ItemArr[s] && g_ItemArr[s]->s.Kind == 25 && g_ItemArr[s]->s.Variant == sort) found = s;
    if (found < 0) return -1;
    if (sort == 5) return 1;
    if (HasWaitingUseItem()) return -1;
    PutOnConsumable(found);
    return 1;
}

// Maps an item's kind to its wear place, or 255 when it has none. Kind 25 gives 9, the place
// PutOnConsumable uses.
int GetTakeOnPosition(int kind) {
    switch (kind) {
    case 10: case 11: case 77: case 88: return 0;
    case 5: case 6: case 99: return 1;
    case 29: case 30: return 2;
    case 19: case 20: case 21: return 3;
    case 15: return 4;
    case 24: case 26: return 6;
    case 22: case 23: return 7;
    case 25: return 9;
    case 54: case 64: return 10;
    case 52: case 62: return 11;
    case 7: case 53: case 63: return 12;
    case 16: return 13;
    case 3: case 41: case 42: return 20;
    default: return 255;
    }
}

// ---- stalls, consignment and trade

namespace {

// Looks at no more than the smaller of `used` and the array's length. On false nothing is stored
// and the entry stays with the caller.
template <class T, size_t N>
bool PutFirstFree(T* (&list)[N], size_t used, T* entry) {
    for (size_t i = 0; i < used && i < N; ++i) {
        if (!list[i]) {
            list[i] = entry;
            return true;
        }
    }
    return false;
}

// Fills each hole with the last entry, so the order is not kept: A, empty, C, D becomes A, D, C.
// Indexes the array directly, so kStallSlots must not exceed 20.
void CloseHoles(SmyshopItem* (&list)[20]) {
    for (int i = 0; i < kStallSlots; ++i) {
        if (list[i]) continue;
        for (int j = kStallSlots - 1; j > i; --j) {
            if (list[j]) {
                list[i] = list[j];
                list[j] = nullptr;
                break;
            }
        }
    }
}

} // namespace

// The stall entry holds a copy of the item, so the caller keeps its own record whatever the
// answer.
bool AddMyshopitem(const TClientItem* item, int price, uint8_t currency) {
    if (!item) return false;
    auto* entry = new SmyshopItem;
    entry->Item = *item;
    entry->Price = price;
    entry->Currency = currency;
    if (PutFirstFree(g_MyshopItem, kStallSlots, entry)) return true;
    delete entry;
    return false;
}

bool ChackMyshopitem() {
    for (int i = 0; i < kStallSlots; ++i)
        if (g_MyshopItem[i]) return true;
    return false;
}

// Ownership depends on `list`: for 2 a copy is stored and the caller keeps `entry`; for 999 (own
// stall) and any other value the pointer itself is stored, and belongs to the list on true.
bool AddHamshopItem(SmyshopItem* entry, int list) {
    if (!entry) return false;
    if (list == 2) {
        auto* copy = new SmyshopItem(*entry);
        if (PutFirstFree(g_ShowItem, kShowItemSlots, copy)) return true;
        delete copy;
        return false;
    }
    return PutFirstFree(list == 999 ? g_MyshopItem : g_hamshopItem, kStallSlots, entry);
}

void ArrangemyshopItem() { CloseHoles(g_MyshopItem); }

void ArrangeHAmshopItem() { CloseHoles(g_hamshopItem); }

// Walks all 20 places, not just kStallSlots; deleting a null entry does nothing.
void FreeShopEntries(SmyshopItem* (&list)[20]) {
    for (SmyshopItem*& entry : list) {
        delete entry;
        entry = nullptr;
    }
}

void AddshopItemBag() {
    for (int i = 0; i < kStallSlots; ++i) {
        SmyshopItem* entry = g_MyshopItem[i];
        if (!entry) continue;
        // The bag gets a fresh record, so the stall entry stays whole until the bag has accepted
        // it.
        auto* item = new TClientItem(entry->Item);
        ClearNameTail(*item);
        // Goods that a full bag cannot take stay on the stall list.
        if (!AddItemBag(item)) {
            delete item;
            continue;
        }
        delete entry;
        g_MyshopItem[i] = nullptr;
    }
}

// Returns the same pointer when stored. Null means no item or no free slot, and the caller still
// owns the record.
TClientItem* AddDealItem(TClientItem* item) { return item && PutFirstFree(g_DealItems, kDealSlots, item) ? item : nullptr; }

TClientItem* AddDealRemoteItem(TClientItem* item) {
    return item && PutFirstFree(g_DealRemoteItems, kDealSlots, item) ? item : nullptr;
}

namespace {

// Frees the record only when it is found in this list; a pointer from elsewhere is left alone.
void DelFrom(TClientItem* (&list)[kDealSlots], TClientItem* item) {
    if (!item) return;
    for (TClientItem*& slot : list) {
        if (slot == item) {
            slot = nullptr;
            FreeItemRecord(item);
            return;
        }
    }
}

} // namespace

void DelDealItem(TClientItem* item) { DelFrom(g_DealItems, item); }

void DelDealRemoteItem(TClientItem* item) { DelFrom(g_DealRemoteItems, item); }

void ClearDealItems() {
    for (TClientItem** list : {g_DealItems, g_DealRemoteItems})
        for (int i = 0; i < kDealSlots; ++i) {
            FreeItemRecord(list[i]);
            list[i] = nullptr;
        }
}

// The answer covers only the last deal slot: true when it held an item and the bag took it.
// Refusals of earlier slots do not show in it.
bool MoveDealItemToBag() {
    bool last = false;
    for (int i = 0; i < kDealSlots; ++i) {
        TClientItem* item = g_DealItems[i];
        g_DealItems[i] = nullptr;
        if (!item) {
            if (i == kDealSlots - 1) last = false;
            continue;
        }
        const bool taken = AddItemBag(item);
        // The bag's refusal must not lose the record to nobody.
        if (!taken) FreeItemRecord(item);
        if (i == kDealSlots - 1) last = taken;
    }
    return last;
}

// ---- storage

bool AddSaveListItem(TClientItem* item) {
    if (!HasName(item)) return false;
    for (const TClientItem* slot : g_SaveItemList)
        if (slot && SameItem(*slot, *item)) return false;
    return PutFirstFree(g_SaveItemList, kSaveItemSlots, item);
}

// Items still queued for storage go back to the bag, or are freed when it refuses them; items
// already on the storage list are only freed.
void ClearSaveItemList() {
    while (!g_StorageSendQueue.empty()) {
        TClientItem* item = g_StorageSendQueue.front();
        g_StorageSendQueue.pop_front();
        AddItemBagOrFree(item);
    }
    for (TClientItem*& slot : g_SaveItemList) {
        FreeItemRecord(slot);
        slot = nullptr;
    }
}

// MenuList and g_MenuItemList run in parallel by index, so the same position is erased from both.
// Rows with a negative GoodsDurability are skipped, and only the first match is removed.
void SoldOutGoods(int id) {
    for (size_t i = 0; i < MenuList.size(); ++i) {
        TGoodsRow* row = MenuList[i];
        if (!row || row->GoodsDurability < 0 || row->StockIndex != id) continue;
        delete row;
        MenuList.erase(MenuList.begin() + std::ptrdiff_t(i));
        // The item list may be shorter than the row list, in which case there is no partner to
        // remove.
        if (i < g_MenuItemList.size()) {
            FreeItemRecord(g_MenuItemList[i]);
            g_MenuItemList.erase(g_MenuItemList.begin() + std::ptrdiff_t(i));
        }
        break;
    }
    replywindows::Refresh(UI_BUY);
}

std::vector<TActor*> g_ChangeFaceReadyList;

// Removes the first entry with that id from the list without deleting the actor. Returning at once
// matters, since the erase invalidates the iterator.
void DelChangeFace(int id) {
    for (auto it = g_ChangeFaceReadyList.begin(); it != g_ChangeFaceReadyList.end(); ++it) {
        if (*it && (*it)->ObjectId == id) {
            g_ChangeFaceReadyList.erase(it);
            return;
        }
    }
}

// Empties the bag, both stall lists and the worn places. The trade and storage lists have their
// own calls, ClearDealItems and ClearSaveItemList.
void ClearHeldItems() {
    for (TClientItem*& slot : g_ItemArr) {
        FreeItemRecord(slot);
        slot = nullptr;
    }
    FreeShopEntries(g_MyshopItem);
    FreeShopEntries(g_hamshopItem);
    for (TClientItem& worn : g_UseItems) worn = TClientItem{};
}
