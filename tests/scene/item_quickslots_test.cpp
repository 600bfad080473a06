// Quick slots: what may sit there, the remembered names (settings records
// 167..172) and their refill from the bag.
#include <gtest/gtest.h>

#include "actors/Actor.h"
#include "engine/platform/FileUtils.h"
#include "scene/SceneGlobals.h"
#include "support/ItemsFixture.h"

using namespace testsupport;

namespace {

using QuickSlotsTest = ItemsFixture;

// Follows the slot and its remembered name together through setting, detaching and clearing, since
// a name left behind would draw the next item of that name into the slot.
TEST_F(QuickSlotsTest, SetClearAndDetachKeepTheRememberedNameInStep) {
    for (int s = 0; s < kQuickSlotCount; ++s) RememberQuickSlot(s, "");
    TClientItem* sword = NewItem("sword", 1, 1);
    // Kind 1 may not sit in a quick slot. The call leaves the slot empty and the record with the
    // caller, who deletes it.
    QuickSlot_Set(2, sword, true);
    EXPECT_EQ(g_ItemArr[2], nullptr);
    delete sword;

    TClientItem* potion = NewItem("potion", 2, 0);
    QuickSlot_Set(2, potion, true);
    EXPECT_EQ(g_ItemArr[2], potion);
    EXPECT_EQ(QuickSlot_GetPreferenceName(2), "potion");

    // Returns the record without freeing it, so the same pointer can be set again below.
    EXPECT_EQ(QuickSlot_Detach(2, true), potion);
    EXPECT_EQ(QuickSlot_GetPreferenceName(2), "");
    QuickSlot_Set(2, potion, false);
    QuickSlot_Clear(2, true, true);
    EXPECT_EQ(g_ItemArr[2], nullptr);
    EXPECT_EQ(QuickSlot_GetPreferenceName(2), "");

    // An occupied quick slot hands its item to the ordinary bag.
    QuickSlot_Set(3, NewItem("first", 3, 0), false);
    QuickSlot_Set(3, NewItem("second", 4, 0), false);
    EXPECT_EQ(BagSlotName(3), "second");
    EXPECT_EQ(BagSlotName(6), "first");

    // Without a settings record nothing is remembered.
    xmlManager::GetInstance()->SetUpMap.erase(kQuickSlotSetupId + 5);
    QuickSlot_Set(5, NewItem("potion", 5, 0), false);
    EXPECT_EQ(QuickSlot_GetPreferenceName(5), "");
    EXPECT_EQ(QuickSlot_GetPreferenceName(6), "");
    EXPECT_EQ(QuickSlot_Detach(46, false), nullptr);
}

TEST_F(QuickSlotsTest, SwapAndTakeFromBagRefuseWhatMayNotSitInAQuickSlot) {
    RememberQuickSlot(0, "");
    g_ItemArr[10] = NewItem("sword", 1, 5);
    // Every kind is checked before anything moves, so a refused swap leaves the sword where it
    // was.
    EXPECT_FALSE(QuickSlot_SwapBagIndices(0, 10, true));
    EXPECT_EQ(BagSlotName(10), "sword");

    g_ItemArr[11] = NewItem("potion", 2, 3);
    EXPECT_TRUE(QuickSlot_SwapBagIndices(0, 11, true));
    EXPECT_EQ(BagSlotName(0), "potion");
    EXPECT_EQ(g_ItemArr[11], nullptr);
    EXPECT_EQ(QuickSlot_GetPreferenceName(0), "potion");

    // Both slots are ordinary, so the kind does not matter, and swapping with an empty slot is a
    // plain move. The sword now in 7 serves a refusal below.
    EXPECT_TRUE(QuickSlot_SwapBagIndices(7, 10, true));
    EXPECT_EQ(BagSlotName(7), "sword");
    // The same slot twice, a negative index and 46, one past the last bag slot, are all refused.
    for (auto [a, b] : {std::pair{3, 3}, {-1, 4}, {4, 46}}) EXPECT_FALSE(QuickSlot_SwapBagIndices(a, b, false));

    g_ItemArr[12] = NewItem("herb", 3, 2);
    EXPECT_FALSE(QuickSlot_TakeFromBag(3, 5, false)); // 5 is a quick slot
    EXPECT_FALSE(QuickSlot_TakeFromBag(3, 7, false)); // a sword
    EXPECT_FALSE(QuickSlot_TakeFromBag(3, 13, false)); // empty
    EXPECT_TRUE(QuickSlot_TakeFromBag(3, 12, false));
    EXPECT_EQ(BagSlotName(3), "herb");
}

TEST_F(QuickSlotsTest, EmptiedSlotsRefillFromTheBagByRememberedName) {
    RememberQuickSlot(1, "abcdefghijklmn"); // 14 bytes
    RememberQuickSlot(2, "potion");
    // Lies before the fitting potion in slot 25, so the refill must skip it because of its kind
    // and go on searching.
    g_ItemArr[20] = NewItem("potion", 1, 5);  // same name, not a quick-slot kind
    g_ItemArr[25] = NewItem("potion", 2, 0);
    g_ItemArr[30] = NewItem("abcdefghijklmn", 3, 0);
    // Returns true only when something moved, so the repeated call below, with both slots filled,
    // gives false.
    EXPECT_TRUE(QuickSlot_RefillFromBag());
    EXPECT_EQ(g_ItemArr[2] ? g_ItemArr[2]->ItemId : 0, 2);
    EXPECT_EQ(g_ItemArr[1] ? g_ItemArr[1]->ItemId : 0, 3);
    EXPECT_NE(g_ItemArr[20], nullptr);
    EXPECT_FALSE(QuickSlot_RefillFromBag());

    // A used-up item leaves the name in place, so the next one takes its slot.
    ASSERT_TRUE(DelItemBag("potion", 2));
    EXPECT_EQ(QuickSlot_GetPreferenceName(2), "potion");
    EXPECT_TRUE(AddItemBag(NewItem("potion", 4, 0)));
    EXPECT_EQ(g_ItemArr[2] ? g_ItemArr[2]->ItemId : 0, 4);
}

TEST_F(QuickSlotsTest, RememberedNamesArePersistedInTheCharacterSettings) {
    g_ItemArr[0] = NewItem("sun water", 1, 0);
    g_ItemArr[4] = NewItem("herb", 2, 2);
    // The file is named after the bare character name, the one read back at the next login.
    for (const char* name : {"hero", "hero\\guild", "hero/../x"}) {
        SCOPED_TRACE(name);
        // Without the removal, a file written for the previous name could satisfy the read.
        engine::FileUtils::removeFile(engine::FileUtils::getInstance().getWritablePath() + "herosetup.xml");
        // Slots 1, 2, 3 and 5 are empty, so their "old" must be overwritten with an empty name:
        // the saved names come from what the slots hold.
        for (int s = 0; s < kQuickSlotCount; ++s) RememberQuickSlot(s, "old");
        TActor me;
        me.Name = name;
        TActor* saved = g_MySelf;
        g_MySelf = &me;
        QuickSlot_PersistPreferences();
        // The actor lives on the stack, so the global must be put back before this pass ends.
        g_MySelf = saved;

        auto& map = xmlManager::GetInstance()->SetUpMap;
        // Emptied so that the names checked below can only come from the file.
        map.clear();
        ASSERT_TRUE(xmlManager::GetInstance()->ReadSetUpConfig("herosetup.xml"));
        const char* expect[] = {"sun water", "", "", "", "herb", ""};
        for (int s = 0; s < kQuickSlotCount; ++s) EXPECT_EQ(QuickSlot_GetPreferenceName(s), expect[s]) << "slot " << s;
    }
}

TEST_F(QuickSlotsTest, UsingAnEmptyOrOutOfRangeSlotDoesNothing) {
    // Slot 0 is a quick slot with nothing in it; 6 is the first slot beyond them.
    EXPECT_FALSE(QuickSlot_UseSlot(0));
    EXPECT_FALSE(QuickSlot_UseSlot(6));
    QuickSlot_NotifyViewsIfTouched(45, -1); // nothing to refresh, nothing breaks
    QuickSlot_NotifyViewsIfTouched(45, 4);
}

} // namespace
