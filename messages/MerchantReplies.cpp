/*
 * Turns merchant, storage, mall and stall answers into records and window updates. A handler that
 * receives a list frees the old one, decodes the body into heap records and stores them in a
 * global list that then owns them, before a window is refreshed or opened. The merchant handlers
 * also set g_nCurMerchant to the NPC they were called for. The goods menu and the detail list both
 * fill MenuList, so one replaces the other in the buy window.
 */
#include "messages/MerchantReplies.h"

#include <cmath>
#include <cstring>

#include "actors/Actor.h"
#include "core/TextSplit.h"
#include "messages/ReplyRecords.h"
#include "messages/ReplyWindows.h"
#include "net/ODClient.h"
#include "scene/ItemLists.h"
#include "scene/PlayerAction.h"
#include "scene/SceneGlobals.h"
#include "ui/UIManagerEx.h"
#include "windows/social/TalkNpcUI.h"

uint32_t g_nCurMerchant = 0;
std::vector<TGoodsRow*> MenuList;
std::vector<TClientItem*> g_MenuItemList;

namespace {

void CloseWindows(std::initializer_list<UINAME> ids) {
    for (UINAME id : ids)
        if (UIBase* w = UIManagerEx::GetInstance()->GetUI(id)) w->Close();
}

// The window's own Open (no toggle: a shown window stays shown).
void OpenWindow(UINAME id) {
    if (UIBase* w = UIManagerEx::GetInstance()->GetUI(id)) w->Open();
}

// Both lists go together because a detail list adds one entry to each per item, so equal indexes
// belong together.
void ClearGoodsLists() {
    FreeRecords(MenuList);
    for (TClientItem* item : g_MenuItemList) FreeItemRecord(item);
    g_MenuItemList.clear();
}

// The stall entry in the first ten of `list` whose item carries `itemId`
// is freed and its place emptied.
void RemoveStallEntry(SmyshopItem** list, int32_t itemId) {
    for (int i = 0; i < kStallSlots; ++i) {
        if (list[i] && list[i]->Item.ItemId == itemId) {
            delete list[i];
            // Leaves a gap in the array; the callers run their arrange function afterwards.
            list[i] = nullptr;
            return;
        }
    }
}

bool DecodeStallRemoval(const std::string& body, int32_t& itemId) {
    if (body.empty()) return false;
    TClientItem item{};
    ODClient::DecodeBuffer(body, &item, sizeof item);
    itemId = item.ItemId;
    return true;
}

void ReplaceOffers(std::vector<TShopInfo*>& list, const std::string& body) {
    FreeRecords(list);
    for (TShopInfo* offer : DecodeRecords<TShopInfo>(body)) {
        ClampField(offer->MallTextLen, offer->MallText, sizeof offer->MallText);
        list.push_back(offer);
    }
}

void ShowStorage() {
    // Closing first makes Open start from a closed window even when storage was already showing.
    replywindows::Close(UI_DEPOT);
    UIManagerEx::GetInstance()->Open(UI_DEPOT);
    replywindows::Refresh(UI_DEPOT);
}

} // namespace

// An NPC speaks: the part up to the first "/" names it; variant 2056 carries
// the picture code before a second "/".
void ClientGetMerchantSay(int merchant, int variant, const std::string& body) {
    if (body.empty()) return;
    const size_t slash = body.find('/');
    std::string text = slash == std::string::npos ? body : body.substr(slash + 1);
    // The own cell is remembered as the place of the talk; ClientGetChangeMap takes a g_nMDlgX
    // other than -1 as the sign that a dialogue is open.
    if (g_MySelf) {
        g_nMDlgX = g_MySelf->CellX;
        g_nMDlgY = g_MySelf->CellY;
    }
    if (uint32_t(merchant) != g_nCurMerchant) {
        g_nCurMerchant = uint32_t(merchant);
        CloseWindows({UI_TALKNPC, UI_BUY, UI_SELL, UI_REPAIR, UI_EXCHANGE});
    }
    std::string picture;
    // For example "Guard/12/Hello" gives picture "12" and text "Hello"; without the second slash
    // the picture stays empty and the text whole.
    if (variant == 2056) {
        const size_t cut = text.find('/');
        if (cut != std::string::npos) {
            picture = text.substr(0, cut);
            text = text.substr(cut + 1);
        }
    } else if (variant != 0 && variant != 1799) {
        return;
    }
    CloseWindows({UI_BUY, UI_SELL, UI_REPAIR});
    auto* npc = dynamic_cast<TalkNpcUI*>(UIManagerEx::GetInstance()->GetUI(UI_TALKNPC));
    if (!npc) return;
    // An empty text does not open the window, yet setData still runs on it.
    if (!npc->isVisible() && !text.empty()) UIManagerEx::GetInstance()->Open(UI_TALKNPC);
    npc->setData(merchant, text, 0, picture);
}

void ClientGetSendGoodsList(int merchant, int, const std::string& body) {
    ClearGoodsLists();
    g_nCurMerchant = uint32_t(merchant);
    const std::vector<std::string> pieces = SplitString(ODClient::DecodeString(body), "/");
    // A row takes six pieces and an incomplete last row is skipped: 13 pieces give two rows.
    for (size_t at = 0; at + 6 <= pieces.size(); at += 6) {
        auto* row = new TGoodsRow;
        row->GoodsName = pieces[at];
        row->SubMenuCount = LeadingInt(pieces[at + 1]);
        row->GoodsPrice = LeadingInt(pieces[at + 2]);
        row->StockIndex = LeadingInt(pieces[at + 3]);
        row->GoodsFlag = static_cast<uint8_t>(LeadingInt(pieces[at + 4]));
        row->GoodsIcon = LeadingInt(pieces[at + 5]);
        MenuList.push_back(row);
    }
    OpenWindow(UI_BUY);
    replywindows::Refresh(UI_BUY);
}

void ClientGetSendUserSell(int merchant) {
    g_nCurMerchant = uint32_t(merchant);
    OpenWindow(UI_SELL);
}

void ClientGetSendDetailGoodsList(int merchant, int, int, const std::string& body) {
    ClearGoodsLists();
    g_nCurMerchant = uint32_t(merchant);
    for (TClientItem* item : DecodeRecords<TClientItem>(ODClient::DecodeString(body))) {
        ClearNameTail(*item);
        // The server carries the price in MaxDurability; it moves to the
        // bytes the mall keeps its price in.
        const int32_t price = item->MaxDurability;
        // Copied bytewise because the target is a byte offset into the record, not a declared
        // int32_t field. The price must have been read before the next line overwrites
        // MaxDurability.
        std::memcpy(reinterpret_cast<uint8_t*>(item) + TShopInfo::kPriceAt, &price, sizeof price);
        item->MaxDurability = item->Durability;
        g_MenuItemList.push_back(item);

        auto* row = new TGoodsRow;
        row->GoodsName = ItemName(*item);
        row->GoodsIcon = item->s.IconIndex;
        row->SubMenuCount = 0;
        row->GoodsPrice = price;
        row->StockIndex = item->ItemId;
        // Durability is given in rounded units of 1000, or of 100 for kind 25: 12600 becomes 13,
        // and 1260 of kind 25 also becomes 13.
        row->GoodsDurability = static_cast<int32_t>(std::lround(item->Durability / (item->s.Kind == 25 ? 100.0 : 1000.0)));
        row->GoodsFlag = 0;
        MenuList.push_back(row);
    }
    replywindows::Refresh(UI_BUY);
}

void ClientGetSendUserRepair(int merchant) {
    g_nCurMerchant = uint32_t(merchant);
    OpenWindow(UI_REPAIR);
}

void ClientGetSaveItemList(int merchant, const std::string& body) {
    ClearSaveItemList();
    for (TClientItem* item : DecodeRecords<TClientItem>(body)) {
        ClearNameTail(*item);
        // AddSaveListItem keeps the record when it returns true; otherwise it is still owned here
        // and must be freed.
        if (!AddSaveListItem(item)) FreeItemRecord(item);
    }
    g_nCurMerchant = uint32_t(merchant);
    ShowStorage();
}

void ClientGetMyShop(const std::string& body) {
    if (body.empty()) return;
    ReplaceOffers(g_ShopItemList, body);
    replywindows::Refresh(UI_MALL);
    if (auto* mall = replywindows::As<MallWindowCalls>(UI_MALL)) mall->RefresIocnhData(4, 4);
}

void ClientGetMyShopSpecially(const std::string& body) {
    // Unlike in ClientGetMyShop, an empty body is not filtered out here, so the old offers are
    // freed all the same.
    ReplaceOffers(g_ShopSpeciallyItemList, body);
}

void ClientGetDelBuyItem(const std::string& body) {
    int32_t itemId = 0;
    if (DecodeStallRemoval(body, itemId)) RemoveStallEntry(g_MyshopItem, itemId);
    ArrangemyshopItem();
}

void ClientGetDelBuyItem2(const std::string& body) {
    int32_t itemId = 0;
    if (DecodeStallRemoval(body, itemId)) RemoveStallEntry(g_hamshopItem, itemId);
    ArrangeHAmshopItem();
}

void ClientGetSendUserChangeItem(int merchant) {
    g_nCurMerchant = uint32_t(merchant);
    OpenWindow(UI_EXCHANGE);
}

void ClientGetSendUserStorage(int merchant) {
    g_nCurMerchant = uint32_t(merchant);
    ClearSaveItemList();
    ShowStorage();
}
