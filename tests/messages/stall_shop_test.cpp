// Stall, consignment, trade-partner and shop messages: the stall lists they
// fill and free, the goods that go back to the bag, the waiting item they
// answer, and what each tells the stall and consignment windows.
#include <gtest/gtest.h>

#include "messages/ReplyFixture.h"
#include "messages/StallReplies.h"

using namespace messagestest;
using namespace testsupport;

namespace {

// Value-initialises the record before setting its parts, so a field not named here doesn't carry
// over stray bytes into the encoded body.
SmyshopItem Goods(const std::string& name, int32_t id, int32_t price, uint8_t currency = 0) {
    SmyshopItem entry{};
    entry.Item = MakeItem(name, id, 5);
    entry.Price = price;
    entry.Currency = currency;
    return entry;
}

// Encodes each record separately and ends it with '/', the last one included; a count of 0 gives
// an empty body. Prices climb by 10 and the currency alternates: GoodsBody(3) yields ids 100, 101,
// 102 with prices 10, 20, 30 and currencies 0, 1, 0.
std::string GoodsBody(int count, const std::string& prefix = "g", int firstId = 100) {
    std::string body;
    for (int i = 0; i < count; ++i) {
        const SmyshopItem entry = Goods(prefix + std::to_string(i), firstId + i, 10 * (i + 1), i % 2);
        body += ODClient::EncodeBuffer(&entry, sizeof entry) + "/";
    }
    return body;
}

// Counts the occupied entries among the first `slots`, gaps included. The parameter is a reference
// to an array of exactly 20 pointers, so a list of another length doesn't compile, and `slots`
// must not exceed 20.
int Used(SmyshopItem* const (&list)[20], int slots = kStallSlots) {
    int n = 0;
    for (int i = 0; i < slots; ++i) n += list[i] != nullptr;
    return n;
}

using Strings = std::vector<std::string>;

class StallShopTest : public ReplyFixture {};

// Drives message 9056 both ways: Object 5 with P3 999 adds to the own stall, while the other rows
// replace the browsed stall and store Object in HamshopHamid. In both, the old browsed entries
// must go first.
TEST_F(StallShopTest, StallGoodsFillTheirListAndABrowsedStallIsShownNeverClosed) {
    struct Case {
        const char* name;
        int object, p3;
        int records;
        int ownBefore;       // entries already on the own stall
        bool windowShown;
        int ownAfter, browsedAfter;
        uint32_t hamid;
        Strings stallCalls;
        bool shownAfter;
    };
    // In the first row two own entries are there already and 12 records arrive: the list ends at
    // 10, so eight are placed and four find no room. The third row brings 3 records, and
    // browsedAfter is 3 rather than 7 because the four old entries are gone.
    const Case cases[] = {
        {"own goods fill the free entries, the rest is freed", 5, 999, 12, 2, false, 10, 0, kNoHamshop,
         {"SetMySelf(1)", "refresh"}, false},
        {"own goods with an empty body only empty the browsed stall", 5, 999, 0, 1, true, 1, 0, kNoHamshop, {}, true},
        {"a browsed stall opens a hidden window", 55, 0, 3, 0, false, 0, 3, 55,
         {"open", "refresh", "SetMySelf(0)", "refresh"}, true},
        {"a browsed stall refreshes a shown window", 56, 0, 12, 0, true, 0, 10, 56,
         {"refresh", "SetMySelf(0)", "refresh"}, true},
        {"an empty browsed stall still shows", 57, 1, 0, 0, false, 0, 0, 57,
         {"open", "refresh", "SetMySelf(0)", "refresh"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetItemState();
        HamshopHamid = kNoHamshop;
        for (int i = 0; i < c.ownBefore; ++i) g_MyshopItem[i] = new SmyshopItem(Goods("own", 1 + i, 1));
        // Old entries are planted in the browsed list for each row, so an expected count of 0
        // proves that the list was emptied, not that it had been empty from the start.
        for (int i = 0; i < 4; ++i) g_hamshopItem[i] = new SmyshopItem(Goods("old", 50 + i, 1));
        Window(UI_STALL)->setVisible(c.windowShown);
        // The call lists are compared exactly, so whatever the set-up above recorded has to be
        // dropped before the message is delivered.
        ForgetCalls();

        Deliver(Message(9056, c.object, 0, 0, c.p3, 0, GoodsBody(c.records)));

        EXPECT_EQ(Used(g_MyshopItem), c.ownAfter);
        EXPECT_EQ(Used(g_hamshopItem), c.browsedAfter);
        EXPECT_EQ(HamshopHamid, c.hamid);
        EXPECT_EQ(Calls(UI_STALL), c.stallCalls);
        EXPECT_EQ(Window(UI_STALL)->isVisible(), c.shownAfter);
    }
    // The records are read byte for byte, the name held inside its field.
    ResetItemState();
    SmyshopItem odd = Goods("abc", 9, 1234, 1);
    // A length of 200 exceeds the name field. The name read back may have at most 14 characters,
    // while price, currency and id must still arrive unchanged.
    odd.Item.s.NameLen = 200;
    odd.Item.s.Name[5] = 'x';
    Deliver(Message(9056, 60, 0, 0, 0, 0, ODClient::EncodeBuffer(&odd, sizeof odd)));
    ASSERT_NE(g_hamshopItem[0], nullptr);
    EXPECT_EQ(g_hamshopItem[0]->Price, 1234);
    EXPECT_EQ(g_hamshopItem[0]->Currency, 1);
    EXPECT_EQ(g_hamshopItem[0]->Item.ItemId, 9);
    EXPECT_LE(ItemName(g_hamshopItem[0]->Item).size(), 14u);
    EXPECT_EQ(std::string(StallPriceLabel(1)), Gbk("售价[元宝]: "));
    EXPECT_EQ(std::string(StallPriceLabel(0)), Gbk("售价[金币]: "));
}

// Lays the record out by byte offset instead of through SmyshopItem. A changed field order or
// padding fails here, whereas a record encoded from the struct and decoded into the same struct
// would still agree with itself.
TEST_F(StallShopTest, StallEntriesAreReadFromTheirBytes) {
    // 161 bytes: the 156-byte item (name length, name, ..., ItemId at 148),
    // the price at 156 and the currency at 160, little-endian.
    std::string bytes(161, '\0');
    bytes[0] = 3;
    bytes.replace(1, 3, "axe");
    // Writes the low byte first whatever the host's byte order: 0x01020304 at 148 becomes 04 03 02
    // 01.
    const auto put32 = [&bytes](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
    };
    put32(148, 0x01020304);
    put32(156, 0x00BC614E); // 12345678
    bytes[160] = 1;
    Deliver(Message(9056, 61, 0, 0, 0, 0, ODClient::EncodeBuffer(bytes.data(), 161) + "/"));
    ASSERT_NE(g_hamshopItem[0], nullptr);
    EXPECT_EQ(ItemName(g_hamshopItem[0]->Item), "axe");
    EXPECT_EQ(g_hamshopItem[0]->Item.ItemId, 0x01020304);
    EXPECT_EQ(g_hamshopItem[0]->Price, 12345678);
    EXPECT_EQ(g_hamshopItem[0]->Currency, 1);
    // A short record reads as far as it goes and is zero beyond.
    Deliver(Message(9056, 62, 0, 0, 0, 0, ODClient::EncodeBuffer(bytes.data(), 150)));
    ASSERT_NE(g_hamshopItem[0], nullptr);
    EXPECT_EQ(ItemName(g_hamshopItem[0]->Item), "axe");
    // The 150 bytes sent end just after offsets 148 and 149, which hold 04 and 03. The two upper
    // id bytes count as zero, giving 0x0304, and the price at 156 lies wholly beyond the end.
    EXPECT_EQ(g_hamshopItem[0]->Item.ItemId, 0x0304);
    EXPECT_EQ(g_hamshopItem[0]->Price, 0);
}

// Message 10000 carries the goods of the closed stall as '/'-ended items. Each delivery must send
// one 9053, even the second one, which has no body and so nothing to return.
TEST_F(StallShopTest, ClosedOwnStallReturnsItsItemsAndAsksToLeaveAlsoWhenEmpty) {
    std::string body;
    for (int i = 0; i < 3; ++i) body += ItemBody(MakeItem("back" + std::to_string(i), 300 + i, 5)) + "/";
    // Same name and id as the first returned item. The count of 1 for "back0" below shows that the
    // returned item takes the place of this copy instead of joining it.
    g_ItemArr[10] = NewItem("back0", 300, 5); // a copy already in the bag goes
    const auto sent = SentCodes({[&] { Deliver(Message(10000, 0, 0, 0, 0, 0, body)); },
                                 [&] { Deliver(Message(10000)); }},
                                2);
    EXPECT_EQ(sent, (std::vector<std::vector<int>>{{9053}, {9053}}));
    EXPECT_EQ(GetDesignationNumber("back0"), 1);
    EXPECT_EQ(GetDesignationNumber("back1"), 1);
    EXPECT_EQ(GetDesignationNumber("back2"), 1);

    // A full bag frees what it cannot take.
    for (int s = 0; s < kBagSlots; ++s)
        if (!g_ItemArr[s]) g_ItemArr[s] = NewItem("fill", 900 + s, 5);
    // Calls the handler directly with the body and the message code. Every bag slot is occupied by
    // now, so the item has nowhere to go and must not turn up in the bag.
    ClientHamshop(ItemBody(MakeItem("lost", 1, 5)), 10000);
    EXPECT_EQ(GetDesignationNumber("lost"), 0);
}

// Message 682 puts an item on the partner's side of the trade and 683 takes one off by its id. The
// loop sends one item more than there are places; the surplus one must not overwrite an earlier
// entry.
TEST_F(StallShopTest, TradePartnersItemsTakeTheFirstFreePlaceAndLeaveByTheirId) {
    for (int i = 0; i < kDealSlots + 1; ++i) Deliver(Message(682, 0, 0, 0, 0, 0, ItemBody(MakeItem(std::string("t").append(std::to_string(i)), 70 + i))));
    for (int i = 0; i < kDealSlots; ++i) {
        ASSERT_NE(g_DealRemoteItems[i], nullptr);
        EXPECT_EQ(g_DealRemoteItems[i]->ItemId, 70 + i);
    }
    // Ids start at 70 and fill the places in order, so id 73 sits at index 3. Its removal leaves a
    // hole there; the later entries don't move up.
    Deliver(Message(683, 0, 0, 0, 0, 0, ItemBody(MakeItem("t3", 73))));
    EXPECT_EQ(g_DealRemoteItems[3], nullptr);
    // An unknown id and empty bodies for both messages must change nothing: the count below is
    // still one short of full, from the removal of id 73 alone.
    Deliver(Message(683, 0, 0, 0, 0, 0, ItemBody(MakeItem("never", 999))));
    Deliver(Message(683));
    Deliver(Message(682));
    int held = 0;
    for (TClientItem* item : g_DealRemoteItems) held += item != nullptr;
    EXPECT_EQ(held, kDealSlots - 1);
    Deliver(Message(682, 0, 0, 0, 0, 0, ItemBody(MakeItem("again", 5))));
    ASSERT_NE(g_DealRemoteItems[3], nullptr);
    EXPECT_EQ(g_DealRemoteItems[3]->ItemId, 5);
}

// For message 9054, P3 999 says that the goods are to be dealt with and P2 how: 1 frees both
// lists, 0 moves the own goods to the bag. With another P3 both lists stay as they are, yet the
// text is cleared and the window closed in all four rows.
TEST_F(StallShopTest, StallClosedFreesOrReturnsTheGoodsAndClosesTheWindow) {
    struct Case {
        const char* name;
        int p2, p3;
        int freeBagSlots;
        int ownAfter, browsedAfter, bagGain;
        bool bagRefreshed;
    };
    // In the third row the bag has a single free slot for four goods: one moves over (bagGain 1)
    // and three stay on the stall (ownAfter 3). The bag window is refreshed even though the move
    // was partial.
    const Case cases[] = {
        {"sold out: both lists are freed", 1, 999, 40, 0, 0, 0, false},
        {"closed: the goods go back to the bag", 0, 999, 40, 0, 3, 4, true},
        {"closed with a full bag: what the bag cannot take stays", 0, 999, 1, 3, 3, 1, true},
        {"another kind only closes the window", 0, 5, 40, 4, 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetItemState();
        // Fills the bag from behind the quick slots up to the last `freeBagSlots` places. The next
        // loop fills the quick slots too, so returned goods can't land there and blur the gain.
        for (int s = kQuickSlotCount; s < kBagSlots - c.freeBagSlots; ++s) g_ItemArr[s] = NewItem("x", 500 + s, 5);
        for (int s = 0; s < kQuickSlotCount; ++s) g_ItemArr[s] = NewItem("q", 600 + s, 5);
        const int bagBefore = BagCount();
        // The goods sit at indexes 0, 2, 4 and 6. A walk that stopped at the first empty entry
        // would handle just one of them.
        for (int i = 0; i < 4; ++i) g_MyshopItem[2 * i] = new SmyshopItem(Goods("own" + std::to_string(i), 10 + i, 1));
        for (int i = 0; i < 3; ++i) g_hamshopItem[i] = new SmyshopItem(Goods("theirs", 20 + i, 1));
        Window(UI_STALL)->setVisible(true);
        ForgetCalls();

        Deliver(Message(9054, 0, 0, c.p2, c.p3));

        EXPECT_EQ(Used(g_MyshopItem), c.ownAfter);
        EXPECT_EQ(Used(g_hamshopItem), c.browsedAfter);
        EXPECT_EQ(BagCount() - bagBefore, c.bagGain);
        EXPECT_EQ(Calls(UI_STALL), (Strings{"CleanText", "close"}));
        EXPECT_EQ(Calls(UI_BACKPACK), c.bagRefreshed ? Strings{"refresh"} : Strings{});
    }
}

// Object holds the answer to an offered item. Answers 1 to 4 are refusals that show a prompt and
// move the waiting item back to the bag; 0, 5 and the unlisted 6 leave it waiting.
TEST_F(StallShopTest, GoodsAnswerConsumesTheWaitingItemOnlyOnARefusal) {
    struct Case {
        int object;
        const char* prompt;
        bool backInBag, stillWaiting;
        Strings stallCalls;
    };
    const Case cases[] = {
        {0, "", false, true, {"ChackMyshopItemOk", "refresh"}},
        {1, "此物品为禁止丢弃物品,不能卖出！", true, false, {}},
        {2, "此物品为禁止交易物品,不能卖出！", true, false, {}},
        {3, "此物品为禁止出售物品,不能卖出！", true, false, {}},
        {4, "此物品为绑定物品,不能卖出！", true, false, {}},
        {5, "寄售数量限20件以内！", false, true, {}},
        {6, "", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        ResetItemState();
        g_SellDlgItemSellWait = NewItem("ware", 44, 5);
        ForgetCalls();
        // The result is dropped on purpose: a prompt left from an earlier row must not be taken
        // for the answer to this one.
        Prompt();
        Deliver(Message(9064, c.object));
        EXPECT_EQ(Prompt(), c.prompt);
        EXPECT_EQ(GetDesignationNumber("ware"), c.backInBag ? 1 : 0);
        EXPECT_EQ(g_SellDlgItemSellWait != nullptr, c.stillWaiting);
        EXPECT_EQ(Calls(UI_STALL), c.stallCalls);
    }
    // A refusal into a full bag frees the item; with no waiting item only the prompt shows.
    ResetItemState();
    for (int s = 0; s < kBagSlots; ++s) g_ItemArr[s] = NewItem("fill", 900 + s, 5);
    g_SellDlgItemSellWait = NewItem("ware", 44, 5);
    // The waiting pointer must be cleared although the bag can't take the item; otherwise it would
    // go on pointing at a freed item.
    Deliver(Message(9064, 2));
    EXPECT_EQ(g_SellDlgItemSellWait, nullptr);
    ResetItemState();
    // With nothing waiting, the refusal must not put an empty entry into the bag, hence the count
    // of 0.
    Deliver(Message(9064, 4));
    EXPECT_EQ(Prompt(), "此物品为绑定物品,不能卖出！");
    EXPECT_EQ(BagCount(), 0);
}

TEST_F(StallShopTest, ConsignmentAndStallOpeningTellTheirWindows) {
    // Kept in its encoded form. The 9069 and 60100 rows expect exactly this string at the window,
    // whereas the first 9060 row expects its text decoded to "list".
    const std::string raw = Text(Gbk("货架"));
    struct Case {
        const char* name;
        int code, object, p2, p3;
        std::string body;
        Strings shelfCalls, stallCalls;
        const char* prompt;
    };
    // The 9067 rows show how P2 picks the arguments: 1 passes P3 and Object, giving (3,7); 2 and 3
    // pass their own number twice and ignore P3; 4 passes Object with an empty text; 5 does
    // nothing.
    const Case cases[] = {
        {"9060 with 1 refills the lists from the text", 9060, 1, 0, 0, Text("list"), {"RefreshData(4,list)"}, {}, ""},
        {"9060 with 0 opens the own stall", 9060, 0, 0, 0, "", {},
         {"opmyshopok", "SetMySelf(1)", "open", "refresh", "refresh"}, "你的个人摆位创建成功"},
        {"9060 with 2 does nothing", 9060, 2, 0, 0, "", {}, {}, ""},
        {"9067 by P2 1", 9067, 7, 1, 3, "", {"Successful(3,7)"}, {}, ""},
        {"9067 by P2 2", 9067, 7, 2, 3, "", {"Successful(2,2)"}, {}, ""},
        {"9067 by P2 3", 9067, 7, 3, 9, "", {"Successful(3,3)"}, {}, ""},
        {"9067 by P2 4", 9067, 7, 4, 9, "", {"RefreshDataXE(7,)"}, {}, ""},
        {"9067 by P2 5", 9067, 7, 5, 9, "", {}, {}, ""},
        {"9069 with 1 hands the raw body on", 9069, 0, 0, 1, raw, {"RefreshDataXE(1," + raw + ")"}, {}, ""},
        {"9069 with 4 does nothing", 9069, 0, 0, 4, raw, {}, {}, ""},
        {"60100 hands the raw body on", 60100, 0, 0, 0, raw, {"RefreshData(3," + raw + ")"}, {}, ""},
        {"60100 with an empty body does nothing", 60100, 0, 0, 0, "", {}, {}, ""},
        {"9058 refreshes the stall", 9058, 0, 0, 0, "", {}, {"refresh"}, ""},
        {"9004 shows its text", 9004, 0, 0, 0, Text(Gbk("提示")), {}, {}, "提示"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hidden before each row, so the own-stall row has to show the "open" call, and the 9058
        // row proves that a refresh alone doesn't open the window.
        Window(UI_STALL)->setVisible(false);
        ForgetCalls();
        Prompt();
        Deliver(Message(c.code, c.object, 0, c.p2, c.p3, 0, c.body));
        // Both windows and the prompt are checked in every row, so a message that also reaches the
        // wrong window fails.
        EXPECT_EQ(Calls(UI_JISHOULL), c.shelfCalls);
        EXPECT_EQ(Calls(UI_STALL), c.stallCalls);
        EXPECT_EQ(Prompt(), c.prompt);
    }
}

// Message 9069 with P3 2 carries the shelf itself. Two records more than the shelf holds are sent,
// and the surplus must be dropped without disturbing those already placed.
TEST_F(StallShopTest, ShelfListReplacesTheShelfAndDropsWhatFindsNoPlace) {
    for (int i = 0; i < 3; ++i) g_ShowItem[i] = new SmyshopItem(Goods("old", i, 1));
    Deliver(Message(9069, 0, 0, 0, 2, 0, GoodsBody(kShowItemSlots + 2, "s")));
    EXPECT_EQ(Used(g_ShowItem, kShowItemSlots), kShowItemSlots);
    EXPECT_EQ(ItemName(g_ShowItem[0]->Item), "s0");
    // Record 19 is priced 10 * (19 + 1) = 200, so the last index checked holds its own record and
    // not one of the surplus.
    EXPECT_EQ(g_ShowItem[19]->Price, 200);
    EXPECT_EQ(Calls(UI_JISHOULL), (Strings{"RefreshDataXE(2,)"}));

    // An empty body is a valid list: it clears the shelf, and the window is still told, so that it
    // doesn't go on showing the old goods.
    Deliver(Message(9069, 0, 0, 0, 2));
    EXPECT_EQ(Used(g_ShowItem, kShowItemSlots), 0);
    EXPECT_EQ(Calls(UI_JISHOULL), (Strings{"RefreshDataXE(2,)"}));
    Deliver(Message(9069, 0, 0, 0, 3));
    EXPECT_EQ(Calls(UI_BACKPACK), (Strings{"refresh"}));
}

} // namespace
