// The depot window: a page of stored items, storing by drag from the bag or
// by a tap in quick mode, taking back by drag onto the bag or a tap in
// quick mode (one take-back at a time), an answer that finds no room in the
// bag, local moves, and the page buttons.
#include <gtest/gtest.h>

#include "hud/MainUILayer.h"
#include "messages/GroupMessages.h"
#include "messages/MerchantReplies.h"
#include "support/LayoutChecker.h"
#include "tests/net/RequestGroups.h"
#include "tests/windows/items/ItemWindowFixture.h"
#include "ui/PromptManager.h"
#include "windows/items/DepotUI.h"

namespace {

// Drives the depot window with simulated touches and checks three things together: the frames
// sent, the global item tables, and what the cells show. SetUp puts three stored items in the
// first slots and opens the window; TearDown closes it and frees whatever a test left in the
// tables. An item taken back moves by pointer from its depot slot to g_TakeBackItemWait and stays
// there until ClientGetTakeBackAnswer places it. The steps of the request test share this state,
// so each begins where the one before it ended and they cannot be reordered.
class DepotWindow : public itemtest::ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        // The merchant id comes back as the second value of every frame expected below.
        g_nCurMerchant = 55;
        g_SaveItemList[0] = makeItem("木剑", 5, 2, 130);
        // Items 1 and 2 have the same name and the same count of 20; apart from the id only the
        // last argument differs, 5 against 0, and that decides whether the count label is shown.
        g_SaveItemList[1] = makeItem("火符", 47, 2, 131, 20, 80, 5);
        g_SaveItemList[2] = makeItem("火符", 47, 2, 132, 20, 80, 0);
        depot_ = dynamic_cast<DepotUI*>(UIManagerEx::GetInstance()->Open(UI_DEPOT));
        // A fatal failure here skips the test body, yet TearDown still runs, so TearDown must not
        // use depot_.
        ASSERT_NE(depot_, nullptr);
    }
    void TearDown() override {
        UIManagerEx::GetInstance()->Close(UI_DEPOT);
        ClearSaveItemList();
        // Deleting null is harmless, so this needs no check. A pointer left here would make the
        // next test's take-back wait for an answer that never comes.
        delete g_TakeBackItemWait;
        g_TakeBackItemWait = nullptr;
        // The queue holds plain pointers: clear() alone would lose the items without freeing them.
        for (TClientItem* item : g_StorageSendQueue) delete item;
        g_StorageSendQueue.clear();
        // The page counters are global; left at 3 and 2 they would show the page text to the next
        // test, which expects one page.
        g_nAB = g_nBA = 0;
        g_nCurMerchant = 0;
        ItemWindowFixture::TearDown();
    }
    engine::Vec2 depotCell(int i) const { return centre(depot_->GetCell(i)); }
    bool floated(const char* utf8) const {
        // The prompts are compared whole and in GBK, so the UTF-8 literal is converted first.
        for (const std::string& line : CurrentMainUILayer()->GetCenterPrompts())
            if (line == gbk(utf8)) return true;
        return false;
    }
    DepotUI* depot_ = nullptr;
};

TEST(DepotLayout, HoldsItsWidgetsAndFortyEightCells) {
    std::vector<std::string> entries = {"backGround/CloseBtn:Button", "backGround/cangku1:Button",
                                        "backGround/cangku2:Button", "backGround/TextAB:Text",
                                        "backGround/cunqu/Text:Text"};
    for (int i = 0; i < 48; ++i) entries.push_back("backGround/container/" + std::to_string(i) + "/icon:Sprite");
    EXPECT_TRUE(testsupport::checkLayout("Depot.csb", entries));
}

TEST_F(DepotWindow, OpensWithTheBagBesideAndShowsThePage) {
    EXPECT_EQ(depot_->getPosition(), engine::Vec2(0, 120));
    EXPECT_TRUE(bag_->isVisible());
    EXPECT_EQ(bag_->getPosition(), engine::Vec2(500, 100));
    // Eight cells to a row, 64 apart: cell 7 ends the first row at x = 26 + 7 * 64 = 474. Cell 47
    // is row 5, column 7, so it has the same x and y = 384 - 5 * 64 = 64.
    EXPECT_EQ(depot_->GetCell(7)->getPosition(), engine::Vec2(26 + 7 * 64, 384));
    EXPECT_EQ(depot_->GetCell(47)->getPosition(), engine::Vec2(26 + 7 * 64, 64));
    for (int i : {0, 1, 2}) EXPECT_TRUE(depot_->GetIcon(i)->isVisible()) << i;
    EXPECT_FALSE(depot_->GetIcon(3)->isVisible());
    EXPECT_TRUE(depot_->GetCountLabel(1)->isVisible()) << "a stack of flag 5 shows its count";
    EXPECT_EQ(depot_->GetCountLabel(1)->getString(), "x20");
    EXPECT_FALSE(depot_->GetCountLabel(2)->isVisible());
    EXPECT_FALSE(depot_->GetPageText()->isVisible()) << "one page";
    g_nAB = 3;
    // The page index counts from zero and the text from one, so index 2 of 3 pages reads "3/3".
    g_nBA = 2;
    depot_->RefreshData();
    EXPECT_EQ(depot_->GetPageText()->getString(), "3/3");
    EXPECT_TRUE(depot_->GetButton(DepotUI::kPrevTag)->isVisible());
}

TEST_F(DepotWindow, StoreTakeBackAndPagesSendTheirRequests) {
    nettest::expectRequests(
        {
            {"a bag item dragged onto the depot is stored",
             [&] {
                 put(20, makeItem("布衣", 10, 3, 133));
                 dragTo(cellCentre(20), depotCell(20));
                 // The slot is emptied at the drop, before any answer; the item now lives in
                 // g_StorageSendQueue.
                 EXPECT_EQ(g_ItemArr[20], nullptr);
                 ASSERT_EQ(g_StorageSendQueue.size(), 1u);
                 EXPECT_EQ(g_StorageSendQueue.back()->ItemId, 133);
             },
             {{1031, 55, 133, 0, 0, gbk("布衣")}}},
            {"a stored item dragged onto an empty cell moves there, nothing sent",
             [&] {
                 dragTo(depotCell(0), depotCell(9));
                 // The pointer itself moves from slot 0 to slot 9, so slot 0 must become null or
                 // two cells would share one item.
                 EXPECT_EQ(g_SaveItemList[0], nullptr);
                 ASSERT_NE(g_SaveItemList[9], nullptr);
                 EXPECT_EQ(g_SaveItemList[9]->ItemId, 130);
                 EXPECT_TRUE(depot_->GetIcon(9)->isVisible());
                 EXPECT_FALSE(depot_->GetIcon(0)->isVisible());
             },
             {}},
            {"dragged onto the bag it is asked back",
             [&] {
                 dragTo(depotCell(9), cellCentre(30));
                 EXPECT_EQ(g_SaveItemList[9], nullptr);
                 ASSERT_NE(g_TakeBackItemWait, nullptr);
                 EXPECT_EQ(g_TakeBackItemWait->ItemId, 130);
             },
             {{1032, 55, 130, 0, 0, gbk("木剑")}}},
            {"a second take-back waits for the first answer, and the player is told",
             [&] {
                 dragTo(depotCell(1), cellCentre(30));
                 // There is a single waiting place. A second take-back accepted now would
                 // overwrite item 130, so item 131 has to stay in its slot.
                 EXPECT_NE(g_SaveItemList[1], nullptr);
                 EXPECT_TRUE(depot_->GetIcon(1)->isVisible());
                 EXPECT_EQ(g_TakeBackItemWait->ItemId, 130);
                 EXPECT_TRUE(floated("上一件物品正在取回，请稍候"));
                 // The test ends the first take-back by hand, without an answer, so that the next
                 // step finds the waiting place free. Item 130 is gone from here on.
                 delete g_TakeBackItemWait;
                 g_TakeBackItemWait = nullptr;
             },
             {}},
            {"the stall's unpriced item waits apart: the take-back goes out",
             [&] {
                 g_SellDlgItemSellWait = makeItem("布衣", 10, 3, 139); // dropped on the stall, no price yet
                 finger_.drag(depotCell(1), cellCentre(30));
                 EXPECT_EQ(g_SaveItemList[1], nullptr);
                 ASSERT_NE(g_TakeBackItemWait, nullptr);
                 EXPECT_EQ(g_TakeBackItemWait->ItemId, 131);
                 // The two waiting items are kept in separate globals, and neither blocks nor
                 // replaces the other.
                 EXPECT_EQ(g_SellDlgItemSellWait->ItemId, 139);
                 delete g_SellDlgItemSellWait;
                 g_SellDlgItemSellWait = nullptr;
                 // The stack back in its cell for the quick mode below.
                 g_SaveItemList[1] = g_TakeBackItemWait;
                 // Only cleared, not deleted: slot 1 owns this same object again.
                 g_TakeBackItemWait = nullptr;
                 depot_->RefreshData();
             },
             {{1032, 55, 131, 0, 0, gbk("火符")}}},
            {"quick mode: a tap takes back at once",
             [&] {
                 tap(depot_->GetButton(DepotUI::kQuickTag));
                 EXPECT_TRUE(depot_->IsQuickMode());
                 tapAt(depotCell(1));
                 EXPECT_EQ(g_SaveItemList[1], nullptr);
             },
             {{1032, 55, 131, 0, 0, gbk("火符")}}},
            {"quick mode: a tap in the bag stores at once",
             [&] {
                 // No answer has come for the take-back of the step before; storing does not wait
                 // for it.
                 put(21, makeItem("项链", 19, 4, 134));
                 tapAt(cellCentre(21));
                 EXPECT_EQ(g_ItemArr[21], nullptr);
                 // The same button switches quick mode off again, so the page step starts in the
                 // normal mode.
                 tap(depot_->GetButton(DepotUI::kQuickTag));
                 EXPECT_FALSE(depot_->IsQuickMode());
             },
             {{1031, 55, 134, 0, 0, gbk("项链")}}},
            {"pages: the last page sends only the previous one",
             [&] {
                 g_nAB = 3;
                 g_nBA = 2;
                 depot_->RefreshData();
                 // Index 2 is the last of 3 pages, so this tap sends nothing and the group's one
                 // frame comes from the next tap.
                 tap(depot_->GetButton(DepotUI::kNextTag));
                 tap(depot_->GetButton(DepotUI::kPrevTag));
             },
             {{1011, 55, 0, 0, 0, "@getPreviouspage"}}},
        },
        kCertification);
}

// The answer to a drag onto the bag: taken into a bag with room the item
// leaves the depot; a bag with no room, or a refusal, shows it in the
// depot again.
TEST_F(DepotWindow, ATakenBackItemTheBagCannotHoldShowsInTheDepotAgain) {
    // Code 705 grants the item, and the room in the bag then decides where it ends; 706 and 707
    // put it back in the depot whatever the bag holds.
    struct Case {
        int code;
        bool bagFull;
        bool inDepot;
    } const cases[] = {
        {705, false, false},
        {705, true, true},
        {706, false, true},
        {707, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.bagFull ? " bag full" : ""));
        // Every slot is rewritten each round, so the necklace taken into the bag by the first case
        // cannot be found by slotOf in the second.
        for (int s = 0; s < kBagSlots; ++s) put(s, c.bagFull ? makeItem("石头", 0, 1, 300 + s) : nullptr);
        g_SaveItemList[3] = makeItem("项链", 19, 4, 140);
        depot_->RefreshData();
        dragTo(depotCell(3), cellCentre(30));
        // The request goes out even when the bag is full; the lack of room counts only when the
        // answer arrives.
        ASSERT_NE(g_TakeBackItemWait, nullptr) << "asked back";
        EXPECT_FALSE(depot_->GetIcon(3)->isVisible());
        TDefaultMessage answer;
        answer.MsgCode = uint16_t(c.code);
        ClientGetTakeBackAnswer(answer, "");
        EXPECT_EQ(g_TakeBackItemWait, nullptr);
        EXPECT_EQ(depot_->GetIcon(3)->isVisible(), c.inDepot);
        // A returned item goes back to slot 3, the one it left. The assertion also guards the read
        // of its id below.
        ASSERT_EQ(g_SaveItemList[3] != nullptr, c.inDepot);
        if (c.inDepot) {
            EXPECT_EQ(g_SaveItemList[3]->ItemId, 140);
        }
        EXPECT_EQ(slotOf("项链") >= 0, !c.inDepot);
        EXPECT_EQ(PromptManager::GetInstance()->IsPresence(), c.inDepot) << "the player is told";
        // A prompt left open would make the next round's IsPresence check report this round's
        // message.
        PromptManager::GetInstance()->Close();
        delete g_SaveItemList[3];
        g_SaveItemList[3] = nullptr;
    }
}

// The stall opened while a take-back waits: the stall returns only its own
// unpriced item, so a refused take-back leaves the bag as it was and shows
// the item in the depot again.
TEST_F(DepotWindow, OpeningTheStallLeavesAPendingTakeBackToItsAnswer) {
    dragTo(depotCell(0), cellCentre(30));
    ASSERT_NE(g_TakeBackItemWait, nullptr);
    // Opening the stall gives back an unpriced item waiting there; the pending take-back must not
    // be mistaken for one and has to stay in g_TakeBackItemWait.
    UIManagerEx::GetInstance()->Open(UI_STALL);
    EXPECT_EQ(slotOf("木剑"), -1) << "not put in the bag before the answer";
    TDefaultMessage refusal;
    refusal.MsgCode = 706;
    ClientGetTakeBackAnswer(refusal, "");
    EXPECT_EQ(slotOf("木剑"), -1);
    // The refusal finds the waiting item untouched and restores it to slot 0, where the drag
    // began.
    ASSERT_NE(g_SaveItemList[0], nullptr);
    EXPECT_EQ(g_SaveItemList[0]->ItemId, 130);
    PromptManager::GetInstance()->Close();
    UIManagerEx::GetInstance()->Close(UI_STALL);
}

} // namespace
