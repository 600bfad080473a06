// The bag, trade, stall and storage lists: placement by kind and remembered
// quick-slot name, identity by name and id, refusals that lose nothing, and
// pending slots cleared when their record is freed.
#include <gtest/gtest.h>

#include "scene/SceneGlobals.h"
#include "support/ItemsFixture.h"

using namespace testsupport;

namespace {

// Fills the global item arrays with small records, calls the list functions and checks which slot
// holds which record afterwards. The bag, trade and storage lists keep the pointer they are given,
// while the stall and consignment lists store copies. A refused record stays with the caller,
// which is why tests delete it or pass one from the stack. Since all state is global, a test that
// needs a fresh start midway calls ResetItemState.
class ItemListsTest : public ItemsFixture {
protected:
    // Fills the ordinary slots 6..45 with swords.
    static void FillOrdinarySlots() {
        // Each sword gets its own name and id, so the duplicate removal finds nothing to free
        // among them.
        for (int s = kQuickSlotCount; s < kBagSlots; ++s) g_ItemArr[s] = NewItem("sword" + std::to_string(s), 1000 + s, 5);
    }
};

TEST_F(ItemListsTest, AddItemBagPlacesByKindAndRememberedName) {
    struct Case {
        const char* what;
        bool fillOrdinary;
        int rememberedSlot;     // -1: none
        uint8_t kind;
        int32_t itemId;
        int expectSlot;         // -1: refused
    };
    const Case cases[] = {
        {"a sword takes the first ordinary slot", false, -1, 5, 7, 6},
        {"a potion without a remembered name takes an ordinary slot", false, -1, 0, 7, 6},
        {"a remembered potion goes to its quick slot before free ordinary slots", false, 4, 0, 7, 4},
        {"an item with id 0 is not matched by name", false, 4, 0, 0, 6},
        {"a remembered sword is not a quick-slot item", false, 4, 5, 7, 6},
        {"a full ordinary bag puts a potion in the first empty quick slot", true, -1, 0, 7, 0},
        {"a full ordinary bag refuses a sword", true, -1, 5, 7, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetItemState();
        if (c.fillOrdinary) FillOrdinarySlots();
        if (c.rememberedSlot >= 0) RememberQuickSlot(c.rememberedSlot, "item");
        TClientItem* item = NewItem("item", c.itemId, c.kind);
        // On success the slot must hold this very pointer, not a copy; on refusal the record is
        // still the test's to delete.
        const bool taken = AddItemBag(item);
        EXPECT_EQ(taken, c.expectSlot >= 0);
        if (c.expectSlot >= 0) EXPECT_EQ(g_ItemArr[c.expectSlot], item);
        else delete item;
    }
}

TEST_F(ItemListsTest, FullBagRefusalRemovesDuplicatesAndRefusesNamelessItems) {
    FillOrdinarySlots();
    // Slot 20 turns into a twin of slot 6. The failed add frees the twin but does not put the axe
    // into the hole, so a refusal can still leave the bag with a free slot.
    delete g_ItemArr[20];
    g_ItemArr[20] = NewItem("sword6", 1006, 5); // the same item as slot 6
    TClientItem* refused = NewItem("axe", 1, 5);
    ASSERT_FALSE(AddItemBag(refused));
    EXPECT_EQ(g_ItemArr[20], nullptr);
    EXPECT_EQ(BagSlotName(6), "sword6");
    delete refused;

    // Slot 20 is free by now, so it is the missing name that causes the refusal and not a lack of
    // room. The record lives on the stack and must not be freed by the callee.
    TClientItem nameless = MakeItem("", 5);
    EXPECT_FALSE(AddItemBag(&nameless));
    EXPECT_FALSE(AddItemBag(nullptr));
}

TEST_F(ItemListsTest, IdentityIsNameAndIdAndSearchesRunFromTheLastSlot) {
    g_ItemArr[7] = NewItem("ring", 5, 22);
    g_ItemArr[9] = NewItem("ring", 5, 22);
    g_ItemArr[11] = NewItem("ring", 6, 22);
    g_ItemArr[12] = NewItem("rung", 5, 22);

    TClientItem update = MakeItem("ring", 5, 22);
    update.Durability = 4321;
    // Slots 7 and 9 both match by name and id. The search starts at the last slot, so 9 takes the
    // new durability and 7 keeps 0.
    ASSERT_TRUE(UpdateItemBag(update, 0));
    EXPECT_EQ(g_ItemArr[9]->Durability, 4321);
    EXPECT_EQ(g_ItemArr[7]->Durability, 0);

    // The later copy goes; then the tidy-up keeps the rest apart.
    ASSERT_TRUE(DelItemBag("ring", 5));
    EXPECT_EQ(g_ItemArr[9], nullptr);
    EXPECT_NE(g_ItemArr[7], nullptr);
    EXPECT_NE(g_ItemArr[11], nullptr);
    EXPECT_NE(g_ItemArr[12], nullptr);
    EXPECT_FALSE(DelItemBag("ring", 99));
    EXPECT_FALSE(UpdateItemBag(MakeItem("ring", 99), 0));

    // Equal names with other ids stay; the earliest of equal items stays.
    g_ItemArr[30] = NewItem("ring", 6, 22);
    // Slots 11 and 30 now hold the same name and id. The tidy-up keeps the lower slot, whereas
    // deletion takes the higher one first.
    ArrangeItembag();
    EXPECT_NE(g_ItemArr[11], nullptr);
    EXPECT_EQ(g_ItemArr[30], nullptr);
}

TEST_F(ItemListsTest, NameLookupsAndDropRemoval) {
    g_ItemArr[8] = NewItem("potion", 1);
    g_ItemArr[10] = NewItem("potion", 2);
    std::string longName = "potion" + std::string(1, '\0') + "garbage";
    // The lookup cuts the caller's string in place at the first zero byte, then returns the lowest
    // matching slot, 8 rather than 10.
    EXPECT_EQ(GetDesignationIndex(longName), 8);
    EXPECT_EQ(longName, "potion");
    std::string twenty(20, 'x');
    // The cut to 15 characters happens even when nothing is found, so a caller must not count on
    // its string being unchanged.
    EXPECT_EQ(GetDesignationIndex(twenty), -1);
    EXPECT_EQ(twenty.size(), 15u);
    EXPECT_EQ(GetDesignationNumber("potion"), 2);

    // The id alone picks the record here: the name differs, yet the item with id 2 leaves slot 10.
    DelDropItem("other name", 2);
    EXPECT_EQ(g_ItemArr[10], nullptr);

    // Takes the record out of its slot and hands it over, so the caller has to delete it.
    TClientItem* taken = GetDesignationItem("potion");
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(g_ItemArr[8], nullptr);
    delete taken;
}

TEST_F(ItemListsTest, ANameLengthByteNeverReadsPastTheNameField) {
    // A full name field, and the bytes right after it set (kind, colour,
    // look, weight), as in a real record: a read past the field would take them.
    TClientItem item = MakeItem("abcdefghijklmn", 3); // 14 bytes
    item.s.Kind = 5;
    item.s.NameColor = 'x';
    item.s.Variant = 'y';
    item.s.Weight = 'z';
    // The length byte claims 32 while the field holds 14, so the reader has to stop at the field's
    // end.
    item.s.NameLen = 32;
    EXPECT_EQ(ItemName(item), "abcdefghijklmn");
    item.s.NameLen = 200; // above 127: no name
    EXPECT_EQ(ItemName(item), "");
    item.s.NameLen = 32;
    // Repairs the record itself: a length of 32 becomes 14, and 200 becomes 0 with the first name
    // byte zeroed.
    ClearNameTail(item);
    EXPECT_EQ(item.s.NameLen, 14);
    item.s.NameLen = 200;
    ClearNameTail(item);
    EXPECT_EQ(item.s.NameLen, 0);
    EXPECT_EQ(item.s.Name[0], 0);
}

TEST_F(ItemListsTest, FreeingARecordClearsEveryPendingSlotThatPointsAtIt) {
    g_ItemArr[6] = NewItem("potion", 1);
    g_ItemArr[7] = NewItem("potion", 1); // a duplicate
    // Points at the later copy, the one the tidy-up frees. Without the clearing, the pending
    // pointer would be left dangling.
    g_EatingItem = g_ItemArr[7];
    ArrangeItembag();
    EXPECT_EQ(g_EatingItem, nullptr);

    g_ItemArr[8] = NewItem("scroll", 2);
    g_SellDlgItemSellWait = g_ItemArr[8];
    // Two pending slots share one record, so clearing must go on after the first match.
    g_SellDlgItem = g_ItemArr[8];
    ASSERT_TRUE(DelItemBag("scroll", 2));
    EXPECT_EQ(g_SellDlgItemSellWait, nullptr);
    EXPECT_EQ(g_SellDlgItem, nullptr);
}

TEST_F(ItemListsTest, StallsCloseTheirHolesFromTheTop) {
    for (int i : {1, 4, 9}) {
        g_hamshopItem[i] = new SmyshopItem;
        g_hamshopItem[i]->Item = MakeItem(std::string("s").append(std::to_string(i)), i);
    }
    // The highest entry drops into the lowest hole, which does not keep the order: s9 moves from 9
    // to 0, s1 stays at 1, and s4 moves from 4 to 2.
    ArrangeHAmshopItem();
    const std::string expect[] = {"s9", "s1", "s4"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(g_hamshopItem[i], nullptr);
        EXPECT_EQ(ItemName(g_hamshopItem[i]->Item), expect[i]);
    }
    for (int i = 3; i < kStallSlots; ++i) EXPECT_EQ(g_hamshopItem[i], nullptr);
}

TEST_F(ItemListsTest, OwnStallCopiesAndGoesBackToTheBag) {
    const TClientItem sword = MakeItem("sword", 4, 5);
    for (int i = 0; i < kStallSlots; ++i) {
        const TClientItem goods = MakeItem("goods" + std::to_string(i), 10 + i, 5);
        // The goods record dies at the end of each pass, so the stall has to copy it.
        ASSERT_TRUE(AddMyshopitem(&goods, 100 + i, 1));
    }
    EXPECT_FALSE(AddMyshopitem(&sword, 1, 0));
    EXPECT_TRUE(ChackMyshopitem());
    EXPECT_EQ(g_MyshopItem[3]->Price, 103);
    EXPECT_EQ(g_MyshopItem[3]->Currency, 1);

    // The bag takes what it can; the goods it cannot take stay on the stall.
    for (int s = kQuickSlotCount; s < kBagSlots - 4; ++s) g_ItemArr[s] = NewItem(std::string("x").append(std::to_string(s)), s, 5);
    AddshopItemBag();
    EXPECT_EQ(BagCount(), 40);
    EXPECT_EQ(BagSlotName(45), "goods3");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g_MyshopItem[i], nullptr) << i;
    for (int i = 4; i < kStallSlots; ++i) {
        ASSERT_NE(g_MyshopItem[i], nullptr) << i;
        EXPECT_EQ(ItemName(g_MyshopItem[i]->Item), "goods" + std::to_string(i));
    }
    // With room again they come back too.
    for (int s = kQuickSlotCount; s < kQuickSlotCount + 6; ++s) FreeItemEverywhere(g_ItemArr[s]);
    AddshopItemBag();
    EXPECT_FALSE(ChackMyshopitem());
    EXPECT_EQ(BagCount(), 40);

    SmyshopItem entry;
    entry.Item = sword;
    EXPECT_TRUE(AddHamshopItem(&entry, 2)); // consignment copies
    ASSERT_NE(g_ShowItem[0], nullptr);
    EXPECT_NE(g_ShowItem[0], &entry);
}

TEST_F(ItemListsTest, TradeAndStorageRefusalsFreeOrReturnTheirRecords) {
    // Trade: the bag has room for two of three; the third record is freed.
    for (int s = kQuickSlotCount; s < kBagSlots - 2; ++s) g_ItemArr[s] = NewItem(std::string("x").append(std::to_string(s)), s, 5);
    for (int i = 0; i < 3; ++i) ASSERT_NE(AddDealItem(NewItem("deal" + std::to_string(i), 50 + i, 5)), nullptr);
    for (int i = 3; i < kDealSlots; ++i) ASSERT_NE(AddDealItem(NewItem("more", 60 + i, 5)), nullptr);
    TClientItem* extra = NewItem("extra", 99, 5);
    EXPECT_EQ(AddDealItem(extra), nullptr); // a full trade refuses
    delete extra;
    // False means that some record did not fit, not that nothing moved. The first two are in the
    // bag, and every trade slot is empty either way.
    EXPECT_FALSE(MoveDealItemToBag());
    for (TClientItem* slot : g_DealItems) EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(BagSlotName(44), "deal0");
    EXPECT_EQ(BagSlotName(45), "deal1");

    TClientItem* gone = g_DealRemoteItems[0] = NewItem("theirs", 3);
    DelDealRemoteItem(gone);
    EXPECT_EQ(g_DealRemoteItems[0], nullptr);

    // Storage: identity refusal, then the send queue goes back to the bag.
    ResetItemState();
    TClientItem* stored = NewItem("gem", 1);
    ASSERT_TRUE(AddSaveListItem(stored));
    TClientItem twin = MakeItem("gem", 1);
    // Another pointer with the same name and id is refused, so storage never holds the same item
    // twice.
    EXPECT_FALSE(AddSaveListItem(&twin));
    // The take-back wait points at a record the storage list owns, so it has to be cleared along
    // with the list.
    g_TakeBackItemWait = stored;
    g_StorageSendQueue.push_back(NewItem("on its way", 2));
    ClearSaveItemList();
    EXPECT_EQ(g_TakeBackItemWait, nullptr);
    EXPECT_EQ(g_SaveItemList[0], nullptr);
    EXPECT_TRUE(g_StorageSendQueue.empty());
    EXPECT_EQ(BagSlotName(6), "on its way");
}

TEST_F(ItemListsTest, SpellConsumablesAndWearPositions) {
    g_UseItems[9] = MakeItem("charm", 1, 25, 1);
    // The charm is already worn in position 9, so it can be used at once and nothing starts to
    // wait.
    EXPECT_EQ(GetDesignationIndeint(1), 11);
    EXPECT_FALSE(HasWaitingUseItem());

    g_ItemArr[12] = NewItem("powder", 8, 25, 2);
    // The worn charm is of another variant, so the powder leaves the bag and waits for position 9,
    // the place GetTakeOnPosition gives for kind 25.
    EXPECT_EQ(GetDesignationIndeint(2), 2);
    EXPECT_EQ(g_ItemArr[12], nullptr);
    EXPECT_EQ(g_WaitingUseItem.Slot, 9);
    EXPECT_EQ(ItemName(g_WaitingUseItem.Item), "powder");
    // One wait at a time.
    g_ItemArr[13] = NewItem("powder", 9, 25, 2);
    // A matching powder lies in slot 13, but the first one is still waiting, so the search reports
    // none.
    EXPECT_EQ(GetDesignationIndexx(2), -1);
    EXPECT_EQ(GetDesignationIndeint(3), -1);

    const std::pair<int, int> positions[] = {{10, 0}, {99, 1}, {30, 2}, {21, 3}, {15, 4}, {26, 6}, {22, 7},
                                             {25, 9}, {64, 10}, {52, 11}, {63, 12}, {16, 13}, {42, 20}, {1, 255}};
    // 255 is the answer for a kind that has no wear position, such as 1.
    for (auto [kind, where] : positions) EXPECT_EQ(GetTakeOnPosition(kind), where) << "kind " << kind;
    EXPECT_EQ(GetBack(0), 4);
    EXPECT_EQ(GetBack(9), 0);
}

} // namespace
