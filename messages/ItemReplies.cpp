/*
 * Applies the server's item replies to the bag and the worn items. The bag, g_ItemArr, holds
 * pointers to heap records it owns, while g_UseItems holds worn items by value, so a removal frees
 * the one and blanks the other. Replies that remove or update an item find it by name together
 * with id. Some handlers refresh the backpack themselves; the others leave that to their caller.
 */
#include "messages/ItemReplies.h"

#include <cstring>

#include "core/TextSplit.h"
#include "core/xmlManager.h"
#include "engine/core/Clock.h"
#include "hud/MainUILayer.h"
#include "messages/TStdItem.h"
#include "net/ODClient.h"
#include "scene/ItemLists.h"
#include "scene/QuickSlots.h"
#include "tooltips/TipsManagerEx.h"
#include "ui/UIBase.h"
#include "ui/UIManagerEx.h"
#include "windows/settings/SetUpUI.h"

namespace {

// The body is decoded straight into the bytes of the record, so the layout of TClientItem is the
// message format and must not change alone. The record is zeroed first, so bytes that are not
// filled stay 0.
TClientItem DecodeItem(const std::string& body) {
    TClientItem item{};
    ODClient::DecodeBuffer(body, &item, sizeof item);
    return item;
}

// The caller owns the new record and must give it to the bag or free it.
TClientItem* NewItem(const std::string& body) { return new TClientItem(DecodeItem(body)); }

// Creates the item-filter entry of a name not seen before; the settings
// window lists it once the item has been given its category.
void RegisterFilter(const std::string& name, const TStdItem& definition) {
    xmlManager* xm = xmlManager::GetInstance();
    // A known name stops here, so a second item of the same name adds no second row.
    if (name.empty() || xm->FindGoods(name)) return;
    Goods_Config* entry = xm->GetGoods(name);
    if (xm->SetGoodsType(definition)) AppendGoodsRow(entry);
}

// Calls apply for every worn item that matches, not just the first. The callback is a plain
// function pointer and cannot capture, so extra data reaches it through with.
void ForEachWorn(const std::string& name, int32_t itemId, void (*apply)(TClientItem&, const TClientItem*),
                 const TClientItem* with = nullptr) {
    for (TClientItem& worn : g_UseItems)
        if (worn.s.Name[0] != 0 && IsItem(worn, name, itemId)) apply(worn, with);
}

void ZeroWorn(const std::string& name, int32_t itemId) {
    ForEachWorn(name, itemId, [](TClientItem& worn, const TClientItem*) { worn = TClientItem{}; });
}

void RefreshWindow(UINAME id) {
    if (UIBase* ui = UIManagerEx::GetInstance()->GetUI(id)) ui->RefreshData();
}

} // namespace

void ClientGetAddItem(const std::string& body) {
    if (body.empty()) return;
    TClientItem* item = NewItem(body);
    // Name, definition and id are copied out first, so the later steps do not depend on the
    // record.
    const std::string name = ItemName(*item);
    const TStdItem definition = item->s;
    const int32_t itemId = item->ItemId;
    // False means that the bag did not take the record and this function still owns it.
    const bool kept = AddItemBag(item);
    // The item came back from the stall or the depot; the storage list may
    // still point at the record, so it leaves every list before it is freed.
    for (TClientItem** slot : {&g_SellDlgItemSellWait, &g_TakeBackItemWait}) {
        TClientItem* waiting = *slot;
        if (!waiting || waiting->ItemId != itemId) continue;
        *slot = nullptr;
        // The new record is not freed here even if the slot pointed at it; the last line of the
        // function settles that one.
        if (waiting != item) FreeItemEverywhere(waiting);
    }
    if (MainUILayer* hud = CurrentMainUILayer()) hud->SetPromptUp(249, 0, "<\xBB\xF1\xB5\xC3:/F250> " + name);
    g_dwPutPackageTick = engine::nowMs();
    RegisterFilter(name, definition);
    // Freed last, because the loop above still compares pointers with it.
    if (!kept) FreeItemRecord(item);
}

// Replaces the whole bag: frees the old records, fills the quick slots by remembered name, then
// puts the rest in the remaining cells in order of arrival. If slot 0 remembers A and A, B, A
// arrive, cell 0 takes the first A, and B and the second A go to the cells from kQuickSlotCount
// on.
void ClientGetBagItems(const std::string& body) {
    for (TClientItem*& slot : g_ItemArr) {
        FreeItemRecord(slot);
        slot = nullptr;
    }
    std::vector<TClientItem*> arrived;
    // The body is split before decoding, because each piece is an item encoded on its own.
    for (const std::string& piece : SplitString(body, "/")) {
        TClientItem* item = NewItem(piece);
        RegisterFilter(ItemName(*item), item->s);
        if (ItemName(*item).empty()) FreeItemRecord(item);
        else arrived.push_back(item);
    }
    if (arrived.empty()) return;
    for (int s = 0; s < kQuickSlotCount; ++s) {
        const std::string remembered = QuickSlot_GetPreferenceName(s);
        if (remembered.empty()) continue;
        for (auto it = arrived.begin(); it != arrived.end(); ++it) {
            if (QuickSlot_CanPlaceItem(*it) && ItemName(**it) == remembered) {
                g_ItemArr[s] = *it;
                // erase makes the iterator invalid, so the break must follow. It also keeps one
                // item from filling two quick slots.
                arrived.erase(it);
                break;
            }
        }
    }
    size_t next = 0;
    for (int s = kQuickSlotCount; s < kBagSlots && next < arrived.size(); ++s) g_ItemArr[s] = arrived[next++];
    // Items beyond the last bag cell have no owner and are freed here.
    for (; next < arrived.size(); ++next) FreeItemRecord(arrived[next]);
    QuickSlot_NotifyViews();
}

void ClientGetDelItem(const std::string& body) {
    if (body.empty()) return;
    const TClientItem item = DecodeItem(body);
    const std::string name = ItemName(item);
    // The reply does not say where the item is, so the bag and the worn places are both searched.
    DelItemBag(name, item.ItemId);
    ZeroWorn(name, item.ItemId);
}

void ClientGetUpdateItem(const std::string& body, int p3) {
    if (body.empty()) return;
    TClientItem item = DecodeItem(body);
    // Must come before the name is read, because the bag and the worn items are searched by it.
    ClearNameTail(item);
    const std::string name = ItemName(item);
    // An item of kind 25 whose durability has reached 0 is removed instead of updated.
    if (item.s.Kind == 25 && item.Durability == 0) {
        DelItemBag(name, item.ItemId);
        ZeroWorn(name, item.ItemId);
    } else {
        UpdateItemBag(item, p3);
        ForEachWorn(name, item.ItemId, [](TClientItem& worn, const TClientItem* with) { worn = *with; }, &item);
    }
    RefreshWindow(UI_BACKPACK);
}

void ClientGetSenduseItems(const std::string& body) {
    // Blanks every place first, so a place the list does not mention ends up empty.
    for (TClientItem& worn : g_UseItems) worn = TClientItem{};
    const std::vector<std::string> pieces = SplitString(body, "/");
    // Pieces come in pairs, a place number and an encoded item. A last piece without a partner is
    // ignored, and a pair whose place is out of range is skipped.
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
        const int where = std::atoi(pieces[i].c_str());
        if (where < 0 || where >= kWearPlaces) continue;
        TClientItem& worn = g_UseItems[where];
        worn = DecodeItem(pieces[i + 1]);
        // The whole name stays: removals and updates find the item by it.
        if (worn.s.NameLen >= 1) ClearNameTail(worn);
    }
}

void ClientGetDuraChange(int wearPos, int durability, int maxDurability) {
    // The range is tested before the array is read, and an empty place is left untouched.
    if (wearPos < 0 || wearPos >= kWearPlaces || g_UseItems[wearPos].s.Name[0] == 0) return;
    g_UseItems[wearPos].Durability = static_cast<uint16_t>(durability & 0xFFFF);
    g_UseItems[wearPos].MaxDurability = static_cast<uint16_t>(maxDurability);
}

void ClientGetDelItems(const std::string& body) {
    if (body.empty()) return;
    // Unlike the bag list, this body is decoded first and then split. "Sword/12/Ring/15" removes
    // Sword with id 12 and Ring with id 15, each from the bag and from the worn places.
    const std::vector<std::string> pieces = SplitString(ODClient::DecodeString(body), "/");
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
        const int32_t id = std::atoi(pieces[i + 1].c_str());
        DelItemBag(pieces[i], id);
        ZeroWorn(pieces[i], id);
    }
}

// Goes through UpdateItemBag only; worn items are left alone, unlike in ClientGetUpdateItem.
void ClientGetAddItem2(const std::string& body, int p3) {
    if (body.empty()) return;
    TClientItem item = DecodeItem(body);
    ClearNameTail(item);
    UpdateItemBag(item, p3);
    RefreshWindow(UI_BACKPACK);
}

void ClientObjChangeItemOK(const std::string& body) {
    if (body.empty()) return;
    // The new record passes to AddItemBagOrFree, so nothing has to be freed here when the bag is
    // full.
    AddItemBagOrFree(NewItem(body));
    if (UIBase* exchange = UIManagerEx::GetInstance()->GetUI(UI_EXCHANGE)) exchange->Close();
}

namespace {

// The item shown for inspection; the tooltip reads it while it is open.
TClientItem g_InspectedItem;

} // namespace

void ClientGetAddItem50001(const std::string& body) {
    if (body.empty()) return;
    g_InspectedItem = DecodeItem(body);
    ClearNameTail(g_InspectedItem);
    TipsManagerEx* tips = TipsManagerEx::GetInstance();
    // The tooltip gets the address of the item, so the record must outlive this call; a local
    // variable would not. The next inspected item overwrites the same record.
    tips->SetShowData(&g_InspectedItem, 0, g_InspectedItem.s, "", true);
    tips->Show(engine::Vec2(0, 0), 0); // centred on the screen
}

void ClientGetAddItem50010(const std::string& body) { ClientGetAddItem50001(body); }

void ClientGeItem(const std::string&) {}
