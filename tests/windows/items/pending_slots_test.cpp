// Items on their way to the server: what the bag and character windows
// leave in the pending slots and what the accepting or refusing answer makes
// of them, under AddressSanitizer (a record used after it is freed, or
// freed twice, fails the run).
#include <gtest/gtest.h>

#include <functional>

#include "messages/GroupMessages.h"
#include "messages/ItemMessages.h"
#include "messages/MerchantReplies.h"
#include "net/ODClient.h"
#include "windows/items/SellUI.h"
#include "tests/windows/items/ItemWindowFixture.h"

namespace {

using PendingSlots = itemtest::ItemWindowFixture;

// Looks an item up by id, because an answer may return it to a different slot from the one it
// left. Empty slots are null and are skipped; the result is the lowest matching slot, or -1.
int BagSlotOfId(int id) {
    for (int i = 0; i < kBagSlots; ++i) {
        if (g_ItemArr[i] && g_ItemArr[i]->ItemId == id) return i;
    }
    return -1;
}

TEST_F(PendingSlots, AnswersEndEveryWaitWithTheItemInItsPlace) {
    struct Case {
        const char* name;
        std::function<void()> act;      // the player's touches
        std::function<void()> answer;   // the server's reply
        int inBag;                      // the item's id expected in the bag afterwards, or 0
        int wornAt;                     // the wear place expected to hold id 70, or -1
    };
    // One message serves all the cases. Its Object is 70, the id of the item that each case puts
    // into the bag.
    TDefaultMessage msg;
    msg.Object = 70;
    const std::string name = gbk("木剑");
    const Case cases[] = {
        {"drop accepted", [&] { dragTo(cellCentre(20), {1200, 600}); },
         [&] { ClientGetDropItemOK(msg, ""); }, 0, -1},
        {"drop refused: back in the bag", [&] { dragTo(cellCentre(20), {1200, 600}); },
         [&] { ClientGetDropItemFailMsg(msg, ODClient::EncodeString(name.c_str())); }, 70, -1},
        {"wear accepted", [&] { tapAt(cellCentre(20)); tapAt(cellCentre(20)); },
         [&] { ClientGetTakeOnOK(msg, ""); }, 0, 1},
        {"wear refused: back in the bag", [&] { tapAt(cellCentre(20)); tapAt(cellCentre(20)); },
         [&] { ClientGetTakeOnFail(msg, ""); }, 70, -1},
    };
    openBag();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The accepted wear leaves id 70 in place 1. Without this reset the refused wear that
        // follows would still find it there and fail.
        g_UseItems[1] = TClientItem{};
        put(20, makeItem("木剑", 5, 2, 70));
        // Time passes before and after each case, so its taps do not follow closely on those of
        // the case before.
        advance(400);
        c.act();
        EXPECT_EQ(g_ItemArr[20], nullptr) << "out of the bag while it waits";
        c.answer();
        // Both pending slots must be empty after either kind of answer; only the item's final
        // place differs between accepted and refused.
        EXPECT_EQ(g_EatingItem, nullptr);
        EXPECT_FALSE(HasWaitingUseItem());
        EXPECT_EQ(BagSlotOfId(70) >= 0, c.inBag == 70);
        EXPECT_EQ(g_UseItems[1].ItemId == 70, c.wornAt == 1);
        // A refused item is back in the bag and belongs to it. It is deleted here and the slot set
        // to null, so the next case starts with no second id 70 and no pointer to a freed record.
        if (int slot = BagSlotOfId(70); slot >= 0) {
            delete g_ItemArr[slot];
            g_ItemArr[slot] = nullptr;
        }
        advance(400);
    }
}

TEST_F(PendingSlots, TakeOffAnswersAndUseAnswers) {
    openBag();
    openCharacter();
    engine::Node* necklace = character_->GetSlotIcon(3);
    for (bool accepted : {true, false}) {
        SCOPED_TRACE(accepted ? "take-off accepted" : "take-off refused");
        // Worn anew in each pass, because the accepted take-off empties place 3. An empty place is
        // one whose ItemId is 0.
        wear(3, "项链", 19, 2, 71);
        character_->RefreshData();
        tapAt(centre(necklace->getParent()));
        tapAt(centre(necklace->getParent()));
        EXPECT_TRUE(HasWaitingUseItem());
        if (accepted) ClientGetTakeOffOK(TDefaultMessage{}, "");
        else ClientGetTakeOffFail(TDefaultMessage{}, "");
        EXPECT_FALSE(HasWaitingUseItem());
        EXPECT_EQ(g_UseItems[3].ItemId, accepted ? 0 : 71);
        advance(400);
    }
    for (bool accepted : {true, false}) {
        SCOPED_TRACE(accepted ? "use accepted" : "use refused");
        put(25, makeItem("金创药", 0, 1, 72));
        tapAt(cellCentre(25));
        tapAt(cellCentre(25));
        // Unlike a dropped or worn item, one being used stays in its bag slot while it waits, so
        // two pointers lead to one record. The accepting answer must clear both but free the
        // record once; the refusing one clears only g_EatingItem.
        EXPECT_EQ(g_EatingItem, g_ItemArr[25]);
        if (accepted) ClientGetEatOK(TDefaultMessage{}, "");
        else ClientGetEatFail(TDefaultMessage{}, "");
        EXPECT_EQ(g_EatingItem, nullptr);
        EXPECT_EQ(g_ItemArr[25] != nullptr, !accepted);
        advance(400);
    }
}

TEST_F(PendingSlots, TheSellWindowsItemWaitsForTheSaleAnswer) {
    auto* sell = dynamic_cast<SellUI*>(UIManagerEx::GetInstance()->Open(UI_SELL));
    ASSERT_NE(sell, nullptr);
    openBag();
    for (bool accepted : {true, false}) {
        SCOPED_TRACE(accepted ? "sale accepted" : "sale refused");
        put(20, makeItem("木剑", 5, 2, 73));
        dragTo(cellCentre(20), centre(sell->GetOkButton()) + engine::Vec2(0, 60));
        ASSERT_NE(g_SellDlgItem, nullptr);
        // OK only sends the offer to sell. The item stays in g_SellDlgItem until the answer either
        // removes it or returns it to the bag.
        tap(sell->GetOkButton());
        if (accepted) ClientGetSellOK(TDefaultMessage{}, "");
        else ClientGetSellFail(TDefaultMessage{}, "");
        PromptManager::GetInstance()->Close();
        EXPECT_EQ(g_SellDlgItem, nullptr);
        EXPECT_EQ(BagSlotOfId(73) >= 0, !accepted);
        if (int slot = BagSlotOfId(73); slot >= 0) {
            delete g_ItemArr[slot];
            g_ItemArr[slot] = nullptr;
        }
    }
    UIManagerEx::GetInstance()->Close(UI_SELL);
}

TEST_F(PendingSlots, AnAnswerThatFindsTheBagFullLeavesTheItemInTheWindow) {
    // The item starts with durability 7 of 40. The repair answer carries 30 and 40 in its message,
    // and the item must take the 30 even when it cannot leave the window; a refusal leaves it at
    // 7.
    const struct {
        const char* name;
        std::function<void()> answer;
        int durability; // what the item holds afterwards
    } cases[] = {
        {"sale refused", [] { ClientGetSellFail(TDefaultMessage{}, ""); }, 7},
        {"repaired", [] { ClientGetRepairOK(ODClient::MakeDefaultMsg(0, 0, 30, 40, 0, 0), ""); }, 30},
        {"repair refused", [] { ClientGetRepairFail(TDefaultMessage{}, ""); }, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer is kept so that the checks can prove the very same record stays and later
        // moves, not a copy of it. g_SellDlgItem owns it from the next line on.
        TClientItem* held = makeItem("木剑", 5, 2, 95, 7, 40);
        g_SellDlgItem = held;
        g_sSellPriceStr = "10";
        for (int i = 0; i < kBagSlots; ++i) put(i, makeItem("布衣", 10, 3, 100 + i));
        c.answer();
        PromptManager::GetInstance()->Close();
        ASSERT_EQ(g_SellDlgItem, held) << "no room: the item stays in the window";
        EXPECT_EQ(held->Durability, c.durability);
        EXPECT_EQ(BagSlotOfId(95), -1);
        // The price goes with the answer, even though the item stays behind.
        EXPECT_TRUE(g_sSellPriceStr.empty());

        // With room, the same answer puts it into the bag.
        delete g_ItemArr[45];
        // A slot counts as free only when it is null, so deleting its item is not enough. As 45 is
        // then the only free slot, the item must land exactly there.
        g_ItemArr[45] = nullptr;
        c.answer();
        PromptManager::GetInstance()->Close();
        EXPECT_EQ(g_SellDlgItem, nullptr);
        EXPECT_EQ(g_ItemArr[45], held);
        // The held item is now in the bag, and this empties what the case has filled before the
        // next one starts with its own item.
        ClearHeldItems();
    }
}

} // namespace
