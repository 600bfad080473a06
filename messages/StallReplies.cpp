/*
 * Fills the stall and trade lists from encoded item records and brings the stall window up to
 * date. ClientHamshop chooses by its kind whether goods return to the bag, refill the own stall or
 * show another player's. Records are allocated here and then belong to the list or bag that takes
 * them.
 */
#include "messages/StallReplies.h"

#include <vector>

#include "core/TextSplit.h"
#include "messages/BodyRecords.h"
#include "messages/ReplyWindows.h"
#include "net/GameRequests.h"
#include "net/ODClient.h"

namespace {

constexpr int kOwnStall = 999;
constexpr int kStallClosed = 10000;

// Each "/"-separated piece decoded into a zeroed stall entry and offered to
// the list; an entry the list refuses is freed.
void FillStallList(const std::string& body, int list) {
    for (const std::string& piece : SplitString(body, "/")) {
        auto* entry = new SmyshopItem{};
        ODClient::DecodeBuffer(piece, entry, sizeof *entry);
        ClearNameTail(entry->Item);
        // Ownership passes to the list only on success, so a refused entry has to be freed here.
        if (!AddHamshopItem(entry, list)) delete entry;
    }
}

void TellStallWindow(bool own) {
    if (auto* stall = replywindows::As<StallWindowCalls>(UI_STALL)) stall->SetMySelf(own);
    replywindows::Refresh(UI_STALL);
}

} // namespace

void ClientHamshop(const std::string& body, int kind) {
    if (kind == kStallClosed) {
        for (const std::string& piece : SplitString(body, "/")) {
            // These pieces are plain items, not the stall entries that FillStallList decodes.
            auto* item = new TClientItem{};
            ODClient::DecodeBuffer(piece, item, sizeof *item);
            ClearNameTail(*item);
            AddItemBagOrFree(item);
        }
        ArrangeItembag();
        SendExitMyShop(0);
        return;
    }
    if (kind == kOwnStall) {
        // Freed before the empty check, so an empty body still empties the list.
        FreeShopEntries(g_hamshopItem);
        if (body.empty()) return;
        FillStallList(body, kOwnStall);
        TellStallWindow(true);
        return;
    }
    // Any other kind is the id of the stall's actor, and an empty body still opens the window.
    HamshopHamid = static_cast<uint32_t>(kind);
    FreeShopEntries(g_hamshopItem);
    if (!body.empty()) FillStallList(body, 0);
    // A new view of a stall never closes the window it belongs in.
    replywindows::ShowOrRefresh(UI_STALL);
    TellStallWindow(false);
}

void ClientGetDealRemoteAddItem(const std::string& body) {
    if (body.empty()) return;
    auto* item = new TClientItem{};
    ODClient::DecodeBuffer(body, item, sizeof *item);
    ClearNameTail(*item);
    if (!AddDealRemoteItem(item)) delete item;
}

void ClientGetDealRemoteDelItem(const std::string& body) {
    if (body.empty()) return;
    TClientItem item{};
    ODClient::DecodeBuffer(body, &item, sizeof item);
    for (TClientItem* offered : g_DealRemoteItems) {
        if (offered && offered->ItemId == item.ItemId) {
            // The loop must end right after this call, because removing an entry can invalidate
            // the iteration over g_DealRemoteItems.
            DelDealRemoteItem(offered);
            return;
        }
    }
}
