/*
 * Moves items between the quick slots and the ordinary bag, which share the one array g_ItemArr,
 * and keeps the remembered name of each quick slot in the settings records. Most changes go
 * through QuickSlot_SyncPreference, so the name follows the item, and then through
 * QuickSlot_NotifyViews when the caller asks for a refresh. QuickSlot_RefillFromBag works the
 * other way, from the name back to an item.
 */
#include "scene/QuickSlots.h"

#include "actors/Actor.h"
#include "core/SceneManager.h"
#include "core/TextSplit.h"
#include "core/xmlManager.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "scene/GameScene.h"
#include "scene/ItemLists.h"
#include "scene/ItemUse.h"
#include "scene/SceneGlobals.h"
#include "ui/UIBase.h"
#include "ui/UIManagerEx.h"
#include "windows/items/BackPackUI.h"

namespace {

bool IsQuickSlot(int slot) { return slot >= 0 && slot < kQuickSlotCount; }

SetUp_Config* PreferenceRecord(int slot) {
    if (!IsQuickSlot(slot)) return nullptr;
    auto& map = xmlManager::GetInstance()->SetUpMap;
    // Slot 2 is looked up as record 169. A slot without a record simply remembers nothing.
    auto it = map.find(kQuickSlotSetupId + slot);
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

bool QuickSlot_CanPlaceItem(const TClientItem* item) {
    return item && (item->s.Kind == 0 || item->s.Kind == 2 || item->s.Kind == 3);
}

std::string QuickSlot_GetPreferenceName(int slot) {
    const SetUp_Config* record = PreferenceRecord(slot);
    return record ? record->name : std::string();
}

// An empty slot stores an empty name, which stops QuickSlot_RefillFromBag from filling it. Code
// that wants a refill must empty the slot without calling this.
void QuickSlot_SyncPreference(int slot) {
    if (SetUp_Config* record = PreferenceRecord(slot))
        record->name = g_ItemArr[slot] ? ItemName(*g_ItemArr[slot]) : std::string();
}

void QuickSlot_PersistPreferences() {
    for (int s = 0; s < kQuickSlotCount; ++s) QuickSlot_SyncPreference(s);
    // The file of the bare character name, which the next login reads.
    const std::string name = g_MySelf ? BareCharacterName(g_MySelf->Name) : std::string();
    if (!name.empty()) xmlManager::GetInstance()->WriteSetUpConfig(name + "setup.xml");
}

// Writes only this slot and, for a displaced item, one free bag index. An item that came from
// another index must be taken out there by the caller, or two entries point to it.
void QuickSlot_Set(int slot, TClientItem* item, bool refresh) {
    if (!IsQuickSlot(slot)) return;
    if (item && !QuickSlot_CanPlaceItem(item)) return;
    TClientItem* previous = g_ItemArr[slot];
    if (previous && previous != item) {
        // The item already there moves to the ordinary bag; with no room
        // there the slot keeps it.
        int free = -1;
        for (int s = kQuickSlotCount; s < kBagSlots && free < 0; ++s)
            if (!g_ItemArr[s]) free = s;
        // Leaving before anything is written keeps both the slot and its remembered name
        // unchanged.
        if (free < 0) return;
        g_ItemArr[free] = previous;
    }
    g_ItemArr[slot] = item;
    QuickSlot_SyncPreference(slot);
    if (refresh) QuickSlot_NotifyViews();
}

void QuickSlot_Clear(int slot, bool free, bool refresh) {
    if (!IsQuickSlot(slot)) return;
    // Without free the record lives on and the caller must still hold a pointer to it.
    if (free) FreeItemRecord(g_ItemArr[slot]);
    g_ItemArr[slot] = nullptr;
    QuickSlot_SyncPreference(slot);
    if (refresh) QuickSlot_NotifyViews();
}

bool QuickSlot_SwapBagIndices(int a, int b, bool refresh) {
    if (a == b || a < 0 || b < 0 || a >= kBagSlots || b >= kBagSlots) return false;
    // Each item is checked against the slot it would move into. An empty side passes, so a swap
    // also serves as a plain move.
    if ((IsQuickSlot(a) && g_ItemArr[b] && !QuickSlot_CanPlaceItem(g_ItemArr[b])) ||
        (IsQuickSlot(b) && g_ItemArr[a] && !QuickSlot_CanPlaceItem(g_ItemArr[a])))
        return false;
    std::swap(g_ItemArr[a], g_ItemArr[b]);
    if (IsQuickSlot(a)) QuickSlot_SyncPreference(a);
    if (IsQuickSlot(b)) QuickSlot_SyncPreference(b);
    if (refresh && (IsQuickSlot(a) || IsQuickSlot(b))) QuickSlot_NotifyViews();
    return true;
}

bool QuickSlot_TakeFromBag(int slot, int bagIndex, bool refresh) {
    if (!IsQuickSlot(slot) || bagIndex < kQuickSlotCount || bagIndex >= kBagSlots) return false;
    TClientItem* item = g_ItemArr[bagIndex];
    if (!item || !QuickSlot_CanPlaceItem(item)) return false;
    // An occupied quick slot trades places with the bag slot, so nothing is lost.
    g_ItemArr[bagIndex] = g_ItemArr[slot];
    // The remembered name is not written here; during a refill it already equals the name of the
    // arriving item.
    g_ItemArr[slot] = item;
    if (refresh) QuickSlot_NotifyViews();
    return true;
}

TClientItem* QuickSlot_Detach(int index, bool refresh) {
    if (index < 0 || index >= kBagSlots) return nullptr;
    TClientItem* item = g_ItemArr[index];
    // The record is not freed: it passes to the caller, and a quick slot emptied this way also
    // forgets its name.
    g_ItemArr[index] = nullptr;
    if (IsQuickSlot(index)) {
        QuickSlot_SyncPreference(index);
        if (refresh) QuickSlot_NotifyViews();
    }
    return item;
}

bool QuickSlot_UseSlot(int slot) {
    if (!IsQuickSlot(slot) || !g_ItemArr[slot]) return false;
    return EatItem(slot);
}

void QuickSlot_NotifyViews() {
    if (SceneManager::GetInstance()->getGameLayer())
        if (MainUILayer* hud = CurrentMainUILayer())
            if (MainUIExpProgress* panel = hud->GetBottomPanel()) panel->RefreshQuickSlotViews();
    UIBase* ui = UIManagerEx::GetInstance()->GetUI(UI_BACKPACK);
    if (!ui) return;
    // A visible bag window is refreshed in full, a hidden one only in its quick-slot views.
    if (ui->isVisible()) ui->RefreshData();
    else if (auto* bag = dynamic_cast<BackPackUI*>(ui)) bag->RefreshQuickSlotViews();
}

void QuickSlot_NotifyViewsIfTouched(int a, int b) {
    // The unsigned cast turns a negative index such as -1 into a huge number, so it counts as not
    // touched.
    if (static_cast<unsigned>(a) < kQuickSlotCount || static_cast<unsigned>(b) < kQuickSlotCount) QuickSlot_NotifyViews();
}

bool QuickSlot_RefillFromBag() {
    bool moved = false;
    for (int s = 0; s < kQuickSlotCount; ++s) {
        if (g_ItemArr[s]) continue;
        const std::string remembered = QuickSlot_GetPreferenceName(s);
        if (remembered.empty()) continue;
        for (int b = kQuickSlotCount; b < kBagSlots; ++b) {
            TClientItem* item = g_ItemArr[b];
            if (item && ItemName(*item) == remembered && QuickSlot_CanPlaceItem(item) && QuickSlot_TakeFromBag(s, b, false)) {
                moved = true;
                // The item has left its bag index, so another empty slot remembering the same name
                // finds the next one.
                break;
            }
        }
    }
    if (moved) QuickSlot_NotifyViews();
    return moved;
}
