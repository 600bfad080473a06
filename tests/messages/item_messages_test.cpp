// The pending-slot round trips of wearing, taking off, using, dropping and
// selling: accepted and refused, each answer consuming its one slot, with the
// sanitizer watching for any use after free or double free.
#include <gtest/gtest.h>

#include "messages/ItemMessages.h"
#include "messages/ItemMessagesFixture.h"

using namespace messagestest;
using namespace testsupport;

namespace {

using ItemRoundTripTest = ItemMessagesFixture;

TEST_F(ItemRoundTripTest, PutOnAcceptedWearsTheItemAndRefusedReturnsItOnce) {
    TActor* me = me_;
    ASSERT_NE(me, nullptr);
    SetWaitingUseItem(3, MakeItem("ring", 5, 22));
    Deliver(Message(615, 0x1234, 0, 9, 0));
    EXPECT_EQ(me->Feature, 0x1234);
    EXPECT_EQ(me->FeatureWeaponEffect, 9);
    EXPECT_EQ(ItemName(g_UseItems[3]), "ring");
    EXPECT_EQ(g_WaitingUseItem.Slot, -1);
    EXPECT_EQ(g_WaitingUseItem.Item.ItemId, 0);

    // Refused twice: the item comes back to the bag once.
    SetWaitingUseItem(4, MakeItem("bracelet", 6, 24));
    Deliver(Message(616));
    Deliver(Message(616));
    EXPECT_EQ(GetDesignationNumber("bracelet"), 1);

    // Without a wait only the appearance changes.
    Deliver(Message(615, 0x55, 0, 0, 0));
    EXPECT_EQ(me->Feature, 0x55);
}

TEST_F(ItemRoundTripTest, TakeOffAcceptedEmptiesThePlaceAndRefusedForgets) {
    g_UseItems[2] = MakeItem("sword", 8, 5);
    SetWaitingUseItem(2, g_UseItems[2]);
    Deliver(Message(619, 1, 0, 0, 0));
    EXPECT_EQ(g_UseItems[2].s.Name[0], 0);
    EXPECT_FALSE(HasWaitingUseItem());

    SetWaitingUseItem(1, MakeItem("armour", 9, 5));
    Deliver(Message(620));
    EXPECT_EQ(g_WaitingUseItem.Slot, -1);
    EXPECT_EQ(BagCount(), 0);
}

TEST_F(ItemRoundTripTest, UseAcceptedRemovesExactlyTheSentRecord) {
    g_ItemArr[6] = NewItem("potion", 5, 0);
    g_ItemArr[9] = NewItem("potion", 5, 0); // the same id twice
    TClientItem* sent = g_ItemArr[9];
    g_EatingItem = sent;
    Deliver(Message(635));
    EXPECT_EQ(g_EatingItem, nullptr);
    EXPECT_EQ(g_ItemArr[9], nullptr);
    EXPECT_NE(g_ItemArr[6], nullptr);
    Deliver(Message(635)); // a second answer finds nothing pending
    EXPECT_NE(g_ItemArr[6], nullptr);

    // Refused: the record stays in the bag, the wait ends.
    g_EatingItem = g_ItemArr[6];
    Deliver(Message(636));
    EXPECT_EQ(g_EatingItem, nullptr);
    EXPECT_NE(g_ItemArr[6], nullptr);
}

TEST_F(ItemRoundTripTest, ARecordHeldOutOfTheBagIsNeverLostByAUseAnswer) {
    for (int code : {635, 636}) {
        SCOPED_TRACE(code);
        ResetItemState();
        g_EatingItem = NewItem("stone", 4, 5); // a drop in flight
        Deliver(Message(code));
        EXPECT_EQ(g_EatingItem, nullptr);
        // Accepted: the record is freed; refused: it is back in the bag.
        EXPECT_EQ(BagCount(), code == 636 ? 1 : 0);
    }
}

TEST_F(ItemRoundTripTest, APendingUseWhoseRecordIsRemovedIsNeverAnsweredIntoFreedMemory) {
    g_ItemArr[7] = NewItem("scroll", 3, 3);
    g_EatingItem = g_ItemArr[7];
    DeliverItem(202, MakeItem("scroll", 3, 3)); // the server removes it first
    EXPECT_EQ(g_EatingItem, nullptr);
    Deliver(Message(635));
    Deliver(Message(636));
    Deliver(Message(201)); // and the whole bag is replaced
    EXPECT_EQ(BagCount(), 0);
}

TEST_F(ItemRoundTripTest, DropAcceptedEndsTheRecordAndRefusedPutsItBack) {
    // The bag window takes the record out and holds it while the drop is out.
    g_ItemArr[8] = NewItem("stone", 4, 5);
    g_EatingItem = QuickSlot_Detach(8, false);
    Deliver(Message(600, 4, 0, 0, 0, 0, Text("stone")));
    EXPECT_EQ(g_EatingItem, nullptr);
    EXPECT_EQ(BagCount(), 0);

    g_EatingItem = NewItem("stone", 5, 5);
    Deliver(Message(601, 5, 0, 0, 0, 0, Text("stone")));
    EXPECT_EQ(g_EatingItem, nullptr);
    EXPECT_EQ(BagSlotName(6), "stone");
    Deliver(Message(601)); // nothing waits: nothing happens
    EXPECT_EQ(BagCount(), 1);

    // Refused with a full bag: the record is freed, not lost to nobody.
    for (int s = 0; s < kBagSlots; ++s)
        if (!g_ItemArr[s]) g_ItemArr[s] = NewItem(std::string("x").append(std::to_string(s)), 100 + s, 5);
    g_EatingItem = NewItem("heavy", 6, 5);
    Deliver(Message(601));
    EXPECT_EQ(g_EatingItem, nullptr);
    EXPECT_EQ(GetDesignationNumber("heavy"), 0);
}

TEST_F(ItemRoundTripTest, SellPriceSoldAndRefused) {
    g_sGoldName = "gold";
    g_SellDlgItem = NewItem("ring", 3, 22);
    Deliver(Message(647, 0));
    EXPECT_EQ(g_sSellPriceStr, "???? gold");
    Deliver(Message(647, 250));
    EXPECT_EQ(g_sSellPriceStr, "250 gold");
    Deliver(Message(648));
    EXPECT_EQ(g_SellDlgItem, nullptr);
    EXPECT_EQ(g_sSellPriceStr, "");

    g_SellDlgItem = NewItem("ring", 4, 22);
    Deliver(Message(649));
    EXPECT_EQ(g_SellDlgItem, nullptr);
    EXPECT_EQ(BagSlotName(6), "ring");
    Deliver(Message(649)); // nothing waits: nothing added
    EXPECT_EQ(BagCount(), 1);
    g_sGoldName.clear();
}

TEST_F(ItemRoundTripTest, GoldWeightsAndActorFields) {
    TActor* me = me_;
    me->GoldCoins = 100;
    Deliver(Message(653, 150, 2, 1, 0));
    EXPECT_EQ(me->GoldCoins, 150);
    EXPECT_EQ(me->Ingots, 0x10002);
    Deliver(Message(653, 10, 0, 0, 0));
    EXPECT_EQ(me->GoldCoins, 10);

    Deliver(Message(622, 0x10020, 30, 40));
    EXPECT_EQ(me->Ability.BagWeight, 0x20);
    EXPECT_EQ(me->Ability.WornWeight, 30);
    EXPECT_EQ(me->Ability.WristWeight, 40);

    TActor* other = AddActor(500, 101, 100);
    Deliver(Message(654, 500, 3));
    Deliver(Message(656, 500, 249));
    EXPECT_EQ(other->LightRadius, 3);
    EXPECT_EQ(other->NameColor, 249);
    Deliver(Message(654, 999, 3)); // no such actor

    g_UseItems[2] = MakeItem("sword", 1, 5);
    Deliver(Message(655, 0x10007));
    EXPECT_EQ(g_UseItems[2].Durability, 7);

    g_nBeadWinExp = 5;
    for (const char* text : {"0", "", "x"}) Deliver(Message(642, 0, 20, 0, 0, 0, Text(text)));
    EXPECT_EQ(g_nBeadWinExp, 5);
    Deliver(Message(642, 0, 20, 0, 0, 0, Text("70000")));
    EXPECT_EQ(g_nBeadWinExp, static_cast<uint16_t>(70000));
}

} // namespace
