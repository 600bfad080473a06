#pragma once
// The quick slots: bag slots 0..5, shown by the HUD's bottom panel and the
// bag window. Each remembers the name of the item the player put there (the
// settings records 167..172) so that it is refilled with the next item of
// that name once the last one was used.
#include <string>

#include "messages/TStdItem.h"

constexpr int kQuickSlotSetupId = 167;
// The HUD looks for refills at most this often (ms).
constexpr int kQuickSlotRefillInterval = 300;

bool QuickSlot_CanPlaceItem(const TClientItem* item);
std::string QuickSlot_GetPreferenceName(int slot);
void QuickSlot_SyncPreference(int slot);
void QuickSlot_PersistPreferences();
void QuickSlot_Set(int slot, TClientItem* item, bool refresh);
void QuickSlot_Clear(int slot, bool free, bool refresh);
bool QuickSlot_SwapBagIndices(int a, int b, bool refresh);
bool QuickSlot_TakeFromBag(int slot, int bagIndex, bool refresh);
TClientItem* QuickSlot_Detach(int index, bool refresh);
bool QuickSlot_UseSlot(int slot);
void QuickSlot_NotifyViews();
void QuickSlot_NotifyViewsIfTouched(int a, int b);
// Every empty quick slot with a remembered name takes the first item of
// that name from slots 6..45; the views are notified once when anything
// moved. Answers whether anything moved.
bool QuickSlot_RefillFromBag();
