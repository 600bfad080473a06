// Merchant, storage and mall replies: the goods menu and its detail records,
// the storage list, the mall offers and the stall removals, built from the
// bytes the server sends, with the windows each reply opens or refreshes.
#include <gtest/gtest.h>

#include <algorithm>

#include "messages/ReplyRecordsFixture.h"
#include "scene/PlayerAction.h"

using namespace messagestest;
using namespace testsupport;

namespace {

using Strings = std::vector<std::string>;

// Drives the merchant, storage, mall and stall replies through the dispatch and checks what they
// leave in the global lists and which calls they make on the windows. A test seeds the globals
// with old entries, delivers an encoded body, then compares the lists and the recorded calls.
// ForgetCalls goes just before a delivery where earlier window calls would otherwise be counted.
// Tests that loop over a table of cases set their state again in each round, because the globals
// carry over from one delivery to the next.
class MerchantRepliesTest : public ReplyRecordsFixture {};

TEST_F(MerchantRepliesTest, NpcTextAnchorsTheDialogueAndANewMerchantClosesTheLastOnesWindows) {
    struct Case {
        const char* name;
        int merchant, kind;
        std::string body;
        // Message 643 takes over the merchant only when it brings text: the empty case names
        // merchant 9 and still leaves 5.
        uint32_t merchantAfter;
        int anchorX;
        bool buyClosed;
    };
    const Case cases[] = {
        {"an empty text does nothing", 9, 0, "", 5, -1, false},
        {"the same merchant keeps its windows up to the dialogue", 5, 7, "npc/hello", 5, 100, false},
        {"another merchant closes them first", 9, 7, "npc/hello", 9, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_nCurMerchant = 5;
        // -1 stands for an anchor nobody has set, so the 100 expected later must come from this
        // delivery.
        g_nMDlgX = g_nMDlgY = -1;
        Window(UI_BUY)->setVisible(true);
        ForgetCalls();
        Deliver(Message(643, c.merchant, c.kind, 0, 0, 0, Text(c.body)));
        EXPECT_EQ(g_nCurMerchant, c.merchantAfter);
        EXPECT_EQ(g_nMDlgX, c.anchorX);
        EXPECT_EQ(!Window(UI_BUY)->isVisible(), c.buyClosed);
    }
    // The anchor is global; it goes back to unset for whatever test runs next.
    g_nMDlgX = g_nMDlgY = -1;
}

TEST_F(MerchantRepliesTest, GoodsListReplacesTheMenuInGroupsOfSixAndOpensTheBuyWindow) {
    // An old row and an old item, so that the sizes checked below prove replacement and not
    // appending.
    MenuList.push_back(new TGoodsRow{});
    g_MenuItemList.push_back(NewItem("old", 1));
    Window(UI_BUY)->setVisible(true); // its own Open: a shown window stays shown
    // The fields are name, submenu count, price, stock index, flag and icon. Eight fields make one
    // group of six, and the two left over, "tail" and "x", make no row.
    Deliver(Message(645, 31, 0, 0, 0, 0, Text(Gbk("木剑") + "/2/150/77/1/12/tail/x")));
    ASSERT_EQ(MenuList.size(), 1u);
    const TGoodsRow& row = *MenuList[0];
    EXPECT_EQ(row.GoodsName, Gbk("木剑"));
    EXPECT_EQ(row.SubMenuCount, 2);
    EXPECT_EQ(row.GoodsPrice, 150);
    EXPECT_EQ(row.StockIndex, 77);
    EXPECT_EQ(row.GoodsFlag, 1);
    EXPECT_EQ(row.GoodsIcon, 12);
    // The goods list carries no durability, and -1 marks that; 0 would be a real value, as the
    // detail list shows.
    EXPECT_EQ(row.GoodsDurability, -1);
    EXPECT_TRUE(g_MenuItemList.empty());
    EXPECT_EQ(g_nCurMerchant, 31u);
    EXPECT_EQ(Calls(UI_BUY), (Strings{"open", "refresh"}));
    EXPECT_TRUE(Window(UI_BUY)->isVisible());
}

TEST_F(MerchantRepliesTest, DetailListMovesThePriceAndShowsDurabilityRoundedByKind) {
    struct Detail {
        uint8_t kind;
        uint16_t durability, price;
        int shown;
    };
    // Kind 25 is shown in hundreds and kind 5 in thousands, with halves going up: 250 gives 3,
    // 1500 gives 2, 1499 gives 1. The 250 also rules out rounding halves to even, which would give
    // 2.
    const Detail details[] = {{25, 250, 900, 3}, {5, 1500, 40, 2}, {5, 1499, 1, 1}, {25, 0, 0, 0}};
    std::string records;
    for (size_t i = 0; i < 4; ++i) {
        TClientItem item = MakeItem(std::string("d").append(std::to_string(i)), int32_t(100 + i), details[i].kind);
        item.s.IconIndex = uint16_t(10 + i);
        item.Durability = details[i].durability;
        // On the wire the price sits in the MaxDurability field. The client has to move it out
        // before it gives that field its ordinary meaning.
        item.MaxDurability = details[i].price;
        records += ItemBody(item) + "/";
    }
    MenuList.push_back(new TGoodsRow{});
    Deliver(Message(652, 44, 0, 0, 0, 0, Text(records)));
    ASSERT_EQ(MenuList.size(), 4u);
    ASSERT_EQ(g_MenuItemList.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TGoodsRow& row = *MenuList[i];
        const TClientItem& item = *g_MenuItemList[i];
        EXPECT_EQ(row.GoodsName, std::string("d").append(std::to_string(i)));
        EXPECT_EQ(row.GoodsIcon, int(10 + i));
        EXPECT_EQ(row.SubMenuCount, 0);
        EXPECT_EQ(row.GoodsPrice, details[i].price);
        EXPECT_EQ(row.StockIndex, int(100 + i));
        EXPECT_EQ(row.GoodsDurability, details[i].shown);
        // After the move the maximum equals the current durability: the first record arrives with
        // 900 here and ends with 250.
        EXPECT_EQ(item.MaxDurability, details[i].durability);
        int32_t kept = 0;
        // The price is kept as 32 bits at an offset into the item's bytes, not in a named member,
        // so it is copied out with memcpy, which needs no alignment.
        std::memcpy(&kept, reinterpret_cast<const uint8_t*>(&item) + TShopInfo::kPriceAt, sizeof kept);
        EXPECT_EQ(kept, details[i].price);
    }
    EXPECT_EQ(g_nCurMerchant, 44u);
    EXPECT_EQ(Calls(UI_BUY), Strings{"refresh"}); // refreshed, never opened
}

TEST_F(MerchantRepliesTest, SellRepairAndExchangeOpenTheirWindowForTheMerchant) {
    const std::pair<int, int> cases[] = {{646, UI_SELL}, {668, UI_REPAIR}, {9713, UI_EXCHANGE}};
    for (const auto& [code, window] : cases) {
        SCOPED_TRACE(code);
        ForgetCalls();
        // The merchant id differs from case to case, so one left over from the previous round
        // cannot pass.
        Deliver(Message(code, code + 1));
        EXPECT_EQ(g_nCurMerchant, uint32_t(code + 1));
        EXPECT_EQ(Calls(window), Strings{"open"});
    }
}

TEST_F(MerchantRepliesTest, StorageListKeepsItsRecordsAndFreesTheOnesItRefuses) {
    g_SaveItemList[0] = NewItem("old", 1);
    g_StorageSendQueue.push_back(NewItem("queued", 2));
    // A duplicate, a nameless record and a name held to its field.
    TClientItem longName = MakeItem("abcdefghijklmn", 9);
    // The length claims 90 while the name has 14 characters, which is what the field holds; it
    // must be read back as exactly those 14.
    longName.s.NameLen = 90;
    const std::string body = ItemBody(MakeItem("ore", 5)) + "/" + ItemBody(MakeItem("ore", 5)) + "/" +
                             ItemBody(MakeItem("", 6)) + "/" + ItemBody(longName);
    Deliver(Message(704, 12, 0, 1, 0, 3, body));
    int held = 0;
    for (TClientItem* slot : g_SaveItemList) held += slot != nullptr;
    // Four records arrive. The second "ore" and the nameless one are refused, and the two kept
    // ones fill slots 0 and 1 with no gap where a record was refused.
    EXPECT_EQ(held, 2);
    EXPECT_EQ(ItemName(*g_SaveItemList[0]), "ore");
    EXPECT_EQ(ItemName(*g_SaveItemList[1]), "abcdefghijklmn");
    EXPECT_TRUE(g_StorageSendQueue.empty());
    EXPECT_EQ(GetDesignationNumber("queued"), 1); // back in the bag
    EXPECT_EQ(g_nCurMerchant, 12u);
    // This is the fourth number of the message and g_nAB the last; the values 1 and 3 differ so
    // that a swap would show.
    EXPECT_EQ(g_nBA, 1);
    EXPECT_EQ(g_nAB, 3);
    EXPECT_EQ(Calls(UI_DEPOT), (Strings{"close", "open", "refresh", "refresh"}));

    // A list of more records than the storage holds keeps the first 48.
    std::string full;
    // Names and ids are all different, so none of these is refused as a duplicate and only the
    // lack of slots can stop a record.
    for (int i = 0; i < kSaveItemSlots + 3; ++i) full += ItemBody(MakeItem(std::string("s").append(std::to_string(i)), 200 + i)) + "/";
    Deliver(Message(704, 12, 0, 0, 0, 0, full));
    for (int i = 0; i < kSaveItemSlots; ++i) {
        ASSERT_NE(g_SaveItemList[i], nullptr);
        // The ids follow the slots from 200 upwards, which shows that the three records dropped
        // are the last three.
        EXPECT_EQ(g_SaveItemList[i]->ItemId, 200 + i);
    }
}

TEST_F(MerchantRepliesTest, MallOffersAreReadByteForByteWithTheirTextInsideItsField) {
    TShopInfo a{}, b{};
    a.Item = MakeItem("gem", 3);
    a.SetMallPrice(12345);
    reinterpret_cast<uint8_t*>(&a)[TShopInfo::kCurrencyAt] = 1;
    // The text is 5 long, but the 15 bytes after it are filled with 'x'. They must be cleared on
    // reading, as the byte loop below checks.
    PutText(a.MallTextLen, a.MallText, std::string("hello") + std::string(15, 'x'), 5);
    b.Item = MakeItem("orb", 4);
    // A claimed length of 250 on a 20-byte field must be cut to 20.
    PutText(b.MallTextLen, b.MallText, std::string(20, 't'), 250);
    const std::string body = RecordList<TShopInfo>({a, b});

    struct Case {
        const char* name;
        int code;
        std::string body;
        size_t ordinary, special;
        Strings mallCalls;
    };
    // Each case starts with one offer in either list, so a 1 means untouched, 2 replaced and 0
    // emptied. An empty page is treated differently by the two codes, and only a filled ordinary
    // page makes the mall window redraw.
    const Case cases[] = {
        {"ordinary offers replace the list", 9001, body, 2, 1, {"refresh", "RefresIocnhData(4,4)"}},
        {"an empty ordinary page keeps the offers", 9001, "", 1, 1, {}},
        {"special offers replace theirs", 9005, body, 1, 2, {}},
        {"an empty special page empties them", 9005, "", 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearReplyLists();
        g_ShopItemList.push_back(new TShopInfo{});
        g_ShopSpeciallyItemList.push_back(new TShopInfo{});
        ForgetCalls();
        Deliver(Message(c.code, 0, 0, 0, 0, 0, c.body));
        EXPECT_EQ(g_ShopItemList.size(), c.ordinary);
        EXPECT_EQ(g_ShopSpeciallyItemList.size(), c.special);
        EXPECT_EQ(Calls(UI_MALL), c.mallCalls);
    }
    // The last case emptied this list, so entries 0 and 1 below are the offers of the next
    // delivery.
    ASSERT_EQ(g_ShopSpeciallyItemList.size(), 0u);
    Deliver(Message(9005, 0, 0, 0, 0, 0, body));
    const TShopInfo& first = *g_ShopSpeciallyItemList[0];
    EXPECT_EQ(ItemName(first.Item), "gem");
    EXPECT_EQ(first.MallPrice(), 12345);
    EXPECT_EQ(first.MallCurrency(), 1);
    EXPECT_EQ(first.Text(), "hello");
    for (size_t i = 5; i < 20; ++i) EXPECT_EQ(first.MallText[i], 0) << i; // bytes 367 to 381
    const TShopInfo& second = *g_ShopSpeciallyItemList[1];
    EXPECT_EQ(second.MallTextLen, 20);
    EXPECT_EQ(second.Text(), std::string(20, 't'));
    EXPECT_EQ(second.MallCurrency(), 0);
}

TEST_F(MerchantRepliesTest, AMoneyChangeStartsTheMallSelectionOverWithTheNewMoney) {
    // Starts from a different amount, so the 150 checked below can only come from the message.
    g_MySelf->GoldCoins = 100;
    ForgetCalls();
    Deliver(Message(653, 150, 2, 1, 0));
    EXPECT_EQ(g_MySelf->GoldCoins, 150);
    EXPECT_EQ(Calls(UI_MALL), (Strings{"RefresIocnhData(10,10)"}));
}

TEST_F(MerchantRepliesTest, StallRemovalsClearTheMatchingEntryOfTheirListAndCompactIt) {
    struct Case {
        const char* name;
        int code;
        bool empty;
        std::vector<int32_t> ownAfter, browsedAfter;
    };
    const Case cases[] = {
        {"own stall sold", 9058, false, {1, 3}, {1, 2, 3}},
        {"browsed stall withdrawn", 9059, false, {1, 2, 3}, {1, 3}},
        {"an empty body only compacts", 9058, true, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetItemState();
        // Both stalls get the same entries with holes at slots 1, 3 and 4. A removal from the
        // wrong list, or a compaction of both, then shows.
        for (SmyshopItem** list : {g_MyshopItem, g_hamshopItem}) {
            list[0] = new SmyshopItem{MakeItem("a", 1), 1, 0};
            list[2] = new SmyshopItem{MakeItem("b", 2), 1, 0};
            list[5] = new SmyshopItem{MakeItem("c", 3), 1, 0};
        }
        ForgetCalls();
        Deliver(Message(c.code, 0, 0, 0, 0, 0, c.empty ? "" : ItemBody(MakeItem("b", 2))));
        // Both lists are checked in each case, since a removal must leave the other stall's
        // entries alone.
        for (auto [list, expected] : {std::pair{g_MyshopItem, c.ownAfter}, std::pair{g_hamshopItem, c.browsedAfter}}) {
            std::vector<int32_t> ids;
            for (int i = 0; i < kStallSlots; ++i)
                if (list[i]) ids.push_back(list[i]->Item.ItemId);
            std::sort(ids.begin(), ids.end()); // compacting moves the last entries into the holes
            EXPECT_EQ(ids, expected);
        }
        // Only the list of the message is compacted.
        SmyshopItem** told = c.code == 9058 ? g_MyshopItem : g_hamshopItem;
        // Compacted means that the first slots are filled without a hole. With "b" sold, "a" and
        // "c" must stand in slots 0 and 1; with an empty body, three entries fill slots 0 to 2.
        for (size_t i = 0; i < (c.code == 9058 ? c.ownAfter : c.browsedAfter).size(); ++i)
            EXPECT_NE(told[i], nullptr) << "compacted";
        // Slot 1 was a hole from the start, so it is still null if the other list was left as it
        // stood.
        EXPECT_EQ((c.code == 9058 ? g_hamshopItem : g_MyshopItem)[1], nullptr);
        // One refresh in every case, even when the body was empty and nothing was removed.
        EXPECT_EQ(Calls(UI_STALL), Strings{"refresh"});
    }
    ResetItemState();
}

} // namespace
