#pragma once
// Item records for the tests: named items of a kind, their codec form, and
// a reset of every item list, pending slot, ground item and quick-slot name.
// Free of GoogleTest, so that fuzz targets use it too.
#include <cstring>
#include <string>

#include "core/xmlManager.h"
#include "messages/GroundItems.h"
#include "messages/TStdItem.h"
#include "net/ODClient.h"
#include "scene/ItemLists.h"
#include "scene/ItemUse.h"
#include "scene/QuickSlots.h"

namespace testsupport {

inline TClientItem MakeItem(const std::string& name, int32_t itemId, uint8_t kind = 0, uint8_t variant = 0) {
    TClientItem item{};
    const size_t n = name.size() < sizeof item.s.Name ? name.size() : sizeof item.s.Name;
    item.s.NameLen = static_cast<uint8_t>(n);
    std::memcpy(item.s.Name, name.data(), n);
    item.s.Kind = kind;
    item.s.Variant = variant;
    item.ItemId = itemId;
    return item;
}

inline TClientItem* NewItem(const std::string& name, int32_t itemId, uint8_t kind = 0, uint8_t variant = 0) {
    return new TClientItem(MakeItem(name, itemId, kind, variant));
}

inline std::string ItemBody(const TClientItem& item) { return ODClient::EncodeBuffer(&item, sizeof item); }

// The names in bag slots 0..45, "" for an empty slot.
inline std::string BagSlotName(int slot) { return g_ItemArr[slot] ? ItemName(*g_ItemArr[slot]) : std::string(); }

inline int BagCount() { return kBagSlots - FreeBagSlots(); }

// Quick slot s remembers `name` (creates its settings record).
inline void RememberQuickSlot(int slot, const std::string& name) {
    SetUp_Config& record = xmlManager::GetInstance()->SetUpMap[kQuickSlotSetupId + slot];
    record.ID = kQuickSlotSetupId + slot;
    record.name = name;
}

inline void ResetItemState() {
    ClearHeldItems();
    for (TClientItem*& slot : g_DealItems) { FreeItemRecord(slot); slot = nullptr; }
    for (TClientItem*& slot : g_DealRemoteItems) { FreeItemRecord(slot); slot = nullptr; }
    for (SmyshopItem*& slot : g_ShowItem) { delete slot; slot = nullptr; }
    for (TClientItem*& slot : g_SaveItemList) { FreeItemRecord(slot); slot = nullptr; }
    for (TClientItem* item : g_StorageSendQueue) FreeItemRecord(item);
    g_StorageSendQueue.clear();
    // A drop in flight owns its record.
    // What is left in a pending slot is owned by it alone (a drop in flight,
    // the sell window's item).
    for (TClientItem** pending : {&g_EatingItem, &g_SellDlgItem, &g_SellDlgItemSellWait, &g_TakeBackItemWait}) {
        TClientItem* item = *pending;
        FreeItemRecord(item);
    }
    g_EatingItem = g_SellDlgItem = g_SellDlgItemSellWait = g_TakeBackItemWait = nullptr;
    ClearWaitingUseItem();
    for (TDropItem* item : g_DropedItemList) delete item;
    g_DropedItemList.clear();
    for (int s = 0; s < kQuickSlotCount; ++s) xmlManager::GetInstance()->SetUpMap.erase(kQuickSlotSetupId + s);
    xmlManager::GetInstance()->GoodsMap.clear();
    g_dwEatTime = 0;
}

} // namespace testsupport
