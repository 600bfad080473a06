// The item records byte for byte and the item replies' effect on the bag and
// the worn items, as tables of before, message and after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "core/CharsetConvert.h"
#include "messages/ItemMessagesFixture.h"
#include "messages/ItemReplies.h"

using namespace messagestest;
using namespace testsupport;

namespace {

// The name has no terminator, so its end comes from the length byte, capped at the size of the
// field.
TEST(ItemRecordLayout, TheNameStopsAtItsFourteenBytesWhateverTheLengthByteSays) {
    TStdItem item;
    std::memcpy(item.Name, "ABCDEFGHIJKLMN", 14);
    // Kind lies directly behind the name, so a read that runs one byte too far would show up as a
    // trailing X.
    item.Kind = 'X'; // the byte after the name field never joins the name
    // The lengths press on both limits: 13, 14 and 15 around the field size, and 127 and 128 where
    // a length read as a signed byte would turn negative.
    for (int length : {0, 1, 13, 14, 15, 16, 64, 127, 128, 255}) {
        item.NameLen = uint8_t(length);
        EXPECT_EQ(item.GetName(), std::string("ABCDEFGHIJKLMN", size_t(std::min(length, 14)))) << length;
    }
}

// Received bytes are decoded straight into these structs, so a field that moves or changes size
// misreads whatever follows it.
TEST(ItemRecordLayout, FieldsSitAtTheirWireOffsets) {
    EXPECT_EQ(sizeof(TStdItem), 145u);
    EXPECT_EQ(sizeof(TClientItem), 156u);
    // The shop record is a whole 156-byte item, then the price at 156 and the currency at 160. A
    // total of 161 leaves no room for padding at the end.
    EXPECT_EQ(sizeof(SmyshopItem), 161u);
    const std::pair<size_t, size_t> std[] = {
        {offsetof(TStdItem, Name), 1},          {offsetof(TStdItem, Kind), 15},
        {offsetof(TStdItem, NameColor), 16},    {offsetof(TStdItem, Variant), 17},
        {offsetof(TStdItem, Weight), 18},       {offsetof(TStdItem, Flag20), 20},
        {offsetof(TStdItem, IconIndex), 23},    {offsetof(TStdItem, BaseDurability), 25},
        {offsetof(TStdItem, DefenseLo), 29},    {offsetof(TStdItem, MagicDefenseLo), 33},
        {offsetof(TStdItem, AttackLo), 37},     {offsetof(TStdItem, MagicLo), 41},
        {offsetof(TStdItem, TaoLo), 45},        {offsetof(TStdItem, RequireKind), 49},
        {offsetof(TStdItem, RequireValue), 53}, {offsetof(TStdItem, ExtraStats), 63},
        {offsetof(TStdItem, BonusStats), 80},   {offsetof(TStdItem, RuneEnergy), 116},
        {offsetof(TStdItem, InscriptionId), 142},
        {offsetof(TClientItem, ItemId), 148},   {offsetof(TClientItem, Durability), 152},
        {offsetof(TClientItem, MaxDurability), 154}, {offsetof(SmyshopItem, Price), 156},
        {offsetof(SmyshopItem, Currency), 160},
    };
    // A failure prints just the two offsets. The expected one leads back to its field in the table
    // above.
    for (auto [at, expect] : std) EXPECT_EQ(at, expect);
}

TEST(ItemRecordLayout, AGeneratedBodyDecodesByteForByte) {
    uint8_t bytes[156];
    // The factor 7 is odd, so the pattern does not repeat within 256 bytes. All 156 bytes differ,
    // and a swapped or shifted byte cannot go unnoticed.
    for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    const std::string body = ODClient::EncodeBuffer(bytes, sizeof bytes);
    // The encoding turns three bytes into four characters, so 156 bytes give 52 groups of four, or
    // 208.
    EXPECT_EQ(body.size(), 208u);
    TClientItem item{};
    ODClient::DecodeBuffer(body, &item, sizeof item);
    EXPECT_EQ(std::memcmp(&item, bytes, sizeof bytes), 0);
    int32_t id;
    // Copying the bytes avoids reading an integer through a pointer into a byte array, which need
    // not be aligned for it.
    std::memcpy(&id, bytes + 148, 4);
    EXPECT_EQ(item.ItemId, id);
    // A short text leaves the rest zero.
    TClientItem shortItem{};
    // Forty characters carry 30 bytes. ItemId starts at 148, far beyond them, and must keep the
    // zero it was initialised with.
    ODClient::DecodeBuffer(body.substr(0, 40), &shortItem, sizeof shortItem);
    EXPECT_EQ(shortItem.ItemId, 0);
    EXPECT_EQ(shortItem.Durability, 0);
}

using ItemRepliesTest = ItemMessagesFixture;

// Gives the encoded text of one record without a separator, so the callers add the "/" themselves.
std::string Bag(const TClientItem& item) { return ItemBody(item); }

TEST_F(ItemRepliesTest, AddedItemsJoinTheBagRegisterTheirFilterAndEndAMerchantWait) {
    // The waiting item has the same name and id as the one about to arrive. The reply must clear
    // this pointer as well as fill the bag.
    g_SellDlgItemSellWait = NewItem("gem", 9);
    DeliverItem(200, MakeItem("gem", 9, 5));
    EXPECT_EQ(g_SellDlgItemSellWait, nullptr);
    // Slots 0 to 5 are the quick slots, so the first ordinary place is 6.
    EXPECT_EQ(BagSlotName(6), "gem");
    EXPECT_TRUE(xmlManager::GetInstance()->FindGoods("gem"));
    EXPECT_GT(g_dwPutPackageTick, -1);

    // A full bag refuses: the record is freed (the sanitizer sees any leak).
    for (int s = 0; s < kBagSlots; ++s)
        if (!g_ItemArr[s]) g_ItemArr[s] = NewItem(std::string("x").append(std::to_string(s)), 100 + s, 5);
    DeliverItem(200, MakeItem("axe", 10, 5));
    EXPECT_EQ(GetDesignationNumber("axe"), 0);
    DeliverItem(200, MakeItem("", 11, 5)); // nameless
    Deliver(Message(200));                 // empty body
    EXPECT_EQ(BagCount(), kBagSlots);
}

TEST_F(ItemRepliesTest, AnItemBackFromStorageLeavesTheStorageListBeforeItIsFreed) {
    TClientItem* stored = NewItem("gem", 9);
    // From here the storage list and the take-back wait point at the same record, so freeing it
    // through one would leave the other dangling.
    ASSERT_TRUE(AddSaveListItem(stored));
    g_TakeBackItemWait = stored;
    DeliverItem(200, MakeItem("gem", 9, 5));
    EXPECT_EQ(g_TakeBackItemWait, nullptr);
    // The place must be null before the list is cleared below, or the clearing would free the
    // record a second time.
    EXPECT_EQ(g_SaveItemList[0], nullptr);
    ClearSaveItemList(); // nothing freed twice
    EXPECT_EQ(BagSlotName(6), "gem");
}

// The bag is replaced as a whole: what it held before goes, even if the message does not mention
// it.
TEST_F(ItemRepliesTest, TheWholeBagFillsRememberedQuickSlotsThenTheOrdinarySlots) {
    g_ItemArr[3] = NewItem("old", 1);
    // Slot 2 is remembered for one potion. The first one sent takes it, and the second has to go
    // to an ordinary slot.
    RememberQuickSlot(2, "potion");
    std::string body;
    body += Bag(MakeItem("potion", 1, 0)) + "/";
    body += Bag(MakeItem("potion", 2, 0)) + "/";
    body += Bag(MakeItem("", 3, 0)) + "/"; // nameless: dropped
    // With the second potion in slot 6, s0 lands in 7 and s38 in 45, the last ordinary slot. The
    // six from s39 to s44 find no room.
    for (int i = 0; i < 45; ++i) body += Bag(MakeItem(std::string("s").append(std::to_string(i)), 10 + i, 5)) + "/";
    Deliver(Message(201, 0, 0, 0, 0, 0, body));
    // A missing item reads as id 0 here, so an empty slot fails the check instead of crashing the
    // test.
    EXPECT_EQ(g_ItemArr[2] ? g_ItemArr[2]->ItemId : 0, 1);
    EXPECT_EQ(g_ItemArr[6] ? g_ItemArr[6]->ItemId : 0, 2); // the second potion does not fall back to a quick slot
    EXPECT_EQ(g_ItemArr[3], nullptr);
    EXPECT_EQ(BagSlotName(45), "s38");
    EXPECT_EQ(GetDesignationNumber("s39"), 0); // more than 40: freed

    Deliver(Message(201)); // an empty body empties the bag
    EXPECT_EQ(BagCount(), 0);
}

TEST_F(ItemRepliesTest, RemovalsAndUpdatesMatchByNameAndId) {
    struct Case {
        const char* what;
        int code;
        TClientItem record;
        bool bagKept;
        bool wornKept;
        int durability; // after, when kept
    };
    // The three records differ in one respect each: this one matches the held item exactly, the
    // next has durability 1, and the last has another id under the same name.
    TClientItem used = MakeItem("charm", 5, 25);
    TClientItem fresh = used;
    fresh.Durability = 1;
    TClientItem other = MakeItem("charm", 6, 25);
    // Code 203 has two outcomes for kind 25: durability 0 means the item is used up and goes,
    // while 1 replaces the held record. Code 202 removes on a match of name and id, so id 6 leaves
    // the charm with id 5 alone.
    const Case cases[] = {
        {"202 removes from bag and body", 202, used, false, false, 0},
        {"202 of another id removes nothing", 202, other, true, true, 0},
        {"203 of kind 25 used up removes", 203, used, false, false, 0},
        {"203 with durability 1 replaces", 203, fresh, true, true, 1},
        {"9100 updates the bag only", 9100, fresh, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetItemState();
        // The same item is put in the bag and on the body, so one message shows its effect on
        // both.
        g_ItemArr[8] = NewItem("charm", 5, 25);
        g_UseItems[9] = MakeItem("charm", 5, 25);
        DeliverItem(c.code, c.record);
        EXPECT_EQ(g_ItemArr[8] != nullptr, c.bagKept);
        EXPECT_EQ(g_UseItems[9].s.Name[0] != 0, c.wornKept);
        // The slot is null when the item was removed, so its durability can be read only in the
        // cases that keep it.
        if (c.bagKept) {
            EXPECT_EQ(g_ItemArr[8]->Durability, c.durability);
        }
    }
    // 9100 never adds an item the bag does not hold.
    ResetItemState();
    DeliverItem(9100, MakeItem("new", 1));
    EXPECT_EQ(BagCount(), 0);
}

TEST_F(ItemRepliesTest, ListRemovalTakesNamesAndIdsInPairs) {
    g_ItemArr[6] = NewItem("a", 1);
    g_ItemArr[7] = NewItem("b", 2);
    g_ItemArr[8] = NewItem("c", 3);
    g_UseItems[0] = MakeItem("b", 2);
    // The text reads as a with 1, b with 2, and a lone c. Item b is both in the bag and worn, and
    // goes from both places.
    ClientGetDelItems(Text("a/1/b/2/c"));
    EXPECT_EQ(g_ItemArr[6], nullptr);
    EXPECT_EQ(g_ItemArr[7], nullptr);
    EXPECT_NE(g_ItemArr[8], nullptr); // a trailing name without an id
    EXPECT_EQ(g_UseItems[0].s.Name[0], 0);
}

TEST_F(ItemRepliesTest, WornItemsArriveInPairsByWearPosition) {
    TClientItem longName = MakeItem("abcdefghijklmn", 7); // 14 bytes
    // Each wear position is followed by its record. The closing "3" has no record after it and
    // must not disturb the helmet already placed there.
    const std::string body = "3/" + Bag(MakeItem("helmet", 1)) + "/17/" + Bag(MakeItem("ghost", 2)) + "/5/" +
                             Bag(longName) + "/3";
    // The message does not name place 10, so the old item there must vanish: the list replaces
    // everything worn.
    g_UseItems[10] = MakeItem("old", 4);
    Deliver(Message(621, 0, 0, 0, 0, 0, body));
    EXPECT_EQ(ItemName(g_UseItems[3]), "helmet");
    EXPECT_EQ(g_UseItems[10].s.Name[0], 0);
    // All 14 bytes of the name are in use, and the length must arrive as 14 with no byte given up
    // to a terminator.
    EXPECT_EQ(g_UseItems[5].s.NameLen, 14);
    EXPECT_EQ(ItemName(g_UseItems[5]), "abcdefghijklmn");

    // Durability of a worn item; an empty place stays empty.
    Deliver(Message(642, 0x12345, 3, 900, 0));
    // Only the low 16 bits of 0x12345 are kept, giving 0x2345, or 9029. It is stored as it came,
    // although the maximum sent with it is 900.
    EXPECT_EQ(g_UseItems[3].Durability, 0x2345);
    EXPECT_EQ(g_UseItems[3].MaxDurability, 900);
    Deliver(Message(642, 50, 4, 60, 0));
    EXPECT_EQ(g_UseItems[4].Durability, 0);
    Deliver(Message(642, 50, 99, 60, 0)); // outside the body: nothing
}

// An update finds its item by name, so a full-length name read even slightly differently in the
// worn and the received record would never match.
TEST_F(ItemRepliesTest, AWornItemWithAFourteenByteNameIsFoundByLaterUpdatesAndRemovals) {
    // Seven two-byte characters: the name fills its field.
    const std::string name = CharsetConvert::u2a("七个字的长名字");
    // The case depends on a name that exactly fills the field. If the conversion gave another
    // length, the rest would prove nothing.
    ASSERT_EQ(name.size(), 14u);
    TClientItem worn = MakeItem(name, 7, 15);
    worn.s.NameColor = 0xAA; // the byte after the name field never joins it
    worn.Durability = 5000;
    Deliver(Message(621, 0, 0, 0, 0, 0, "4/" + Bag(worn)));
    ASSERT_EQ(ItemName(g_UseItems[4]), name);
    TClientItem worse = worn;
    worse.Durability = 4000;
    // The item is of kind 15 and still has durability left, so the worn record is updated in place
    // and not removed.
    DeliverItem(203, worse);
    EXPECT_EQ(g_UseItems[4].Durability, 4000);
    // This record still says 5000 while the worn one now says 4000. The removal must work all the
    // same, since name and id decide the match and not the whole record.
    DeliverItem(202, worn);
    EXPECT_EQ(g_UseItems[4].s.Name[0], 0) << "the removed item left the body";
}

TEST_F(ItemRepliesTest, AnInspectedItemLeavesTheBagAlone) {
    // Both codes carry a full item record, yet neither may put it in the bag. The delivery after
    // the loop repeats the first code with an empty body.
    for (int code : {50001, 50010}) DeliverItem(code, MakeItem("helmet", 3, 15));
    Deliver(Message(50001));
    EXPECT_EQ(BagCount(), 0);
}

TEST_F(ItemRepliesTest, AnExchangedItemThatFindsNoRoomIsFreed) {
    // Every slot is taken, quick slots included, so the traded item has nowhere to go and must not
    // push another one out.
    for (int s = 0; s < kBagSlots; ++s) g_ItemArr[s] = NewItem(std::string("x").append(std::to_string(s)), 100 + s, 0);
    DeliverItem(9714, MakeItem("traded", 1));
    EXPECT_EQ(GetDesignationNumber("traded"), 0);
    ResetItemState();
    // The same message with an emptied bag shows that only the lack of room kept the item out.
    DeliverItem(9714, MakeItem("traded", 1));
    EXPECT_EQ(BagSlotName(6), "traded");
}

} // namespace
