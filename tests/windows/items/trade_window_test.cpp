// The trade window: opened with the bag, items offered by dragging them from
// the bag (not once the own side has confirmed), the gold typed, confirm and
// close, the lock labels.
#include <gtest/gtest.h>

#include "messages/GroupMessages.h"
#include "messages/MsgProcessManager.h"
#include "net/ODClient.h"
#include "scene/QuickSlots.h"
#include "messages/PlayerMessages.h"
#include "support/LayoutChecker.h"
#include "tests/net/RequestGroups.h"
#include "tests/windows/items/ItemWindowFixture.h"
#include "windows/items/TransactionUI.h"

namespace {

// Drives the trade window with touches and server messages and checks where the items end up and
// what is sent. An offered item leaves g_ItemArr for g_DealDlgItem, which holds one item until the
// server answers: 675 moves it to g_DealItems, 676 returns it to the bag. g_boDealEnd records that
// the own side has confirmed and blocks further offers. The fixture sets partner and gold before
// opening the window, and the bag opens after it.
class TradeWindow : public itemtest::ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        // Set before Open, which shows them: the first test reads 300 from the window without
        // refreshing it.
        g_sDealWho = gbk("对手");
        g_nDealRemoteGold = 300;
        trade_ = dynamic_cast<TransactionUI*>(UIManagerEx::GetInstance()->Open(UI_TRANSACTION));
        ASSERT_NE(trade_, nullptr);
        openBag();
    }
    void TearDown() override {
        g_boDealEnd = false;
        // An offer still unanswered goes back to slot 20 if that is free, and this must happen
        // before the pointer is cleared.
        if (g_DealDlgItem && !g_ItemArr[20]) g_ItemArr[20] = g_DealDlgItem;
        g_DealDlgItem = nullptr;
        g_sDealWho.clear();
        g_nDealRemoteGold = 0;
        ItemWindowFixture::TearDown();
    }
    // The drop point lies on the trade window, 30 units along y from the centre of cell 4.
    engine::Vec2 onTrade() const { return centre(trade_->GetCell(4)) + engine::Vec2(0, 30); }
    TransactionUI* trade_ = nullptr;
};

TEST(TradeLayout, HoldsItsWidgetsAndTwentyCells) {
    // Paths must match the layout to the letter, including the space in front of Text_D and Text_Z
    // and the two box names that differ in their last letter.
    std::vector<std::string> entries = {"backGround/CloseBtn:Button", "backGround/TradeBtn:Button",
                                        "backGround/UserName:Text",   "backGround/YserName:Text",
                                        "backGround/GoldText:Text",   "backGround/ Text_D:Text",
                                        "backGround/ Text_Z:Text",    "backGround/TextField:TextField"};
    for (const char* box : {"Container", "Containel"})
        for (int i = 0; i < 10; ++i) entries.push_back(std::string("backGround/") + box + "/" + std::to_string(i) + "/icon:Sprite");
    EXPECT_TRUE(testsupport::checkLayout("Transaction.csb", entries));
}

TEST_F(TradeWindow, ShowsBothSidesAndTheLocks) {
    // The bag's x is 460 when it opens after the trade.
    EXPECT_EQ(bag_->getPosition().x, 420 + 40) << "the bag opens beside the trade";
    EXPECT_EQ(trade_->GetOwnLock()->getString(), "未锁定");
    EXPECT_EQ(trade_->GetPartnerLock()->getString(), "未锁定");
    EXPECT_EQ(trade_->GetPartnerGold()->getString(), "300");
    // Cells 0 to 9 show the partner's goods, so remote item 2 appears in cell 2, while cell 12, in
    // the second ten, stays empty.
    g_DealRemoteItems[2] = makeItem("木剑", 5, 2, 120);
    trade_->RefreshData();
    EXPECT_TRUE(trade_->GetCell(2)->isVisible());
    EXPECT_FALSE(trade_->GetCell(12)->isVisible());
    // The argument 3 locks the partner's label alone; the next test uses 1, which sends the own
    // gold.
    trade_->SetMoneyText(3);
    EXPECT_EQ(trade_->GetPartnerLock()->getString(), "已锁定");
    EXPECT_EQ(trade_->GetOwnLock()->getString(), "未锁定");
    UIManagerEx::GetInstance()->Close(UI_TRANSACTION);
    EXPECT_EQ(trade_->GetGoldField()->getString(), "0");
}

TEST_F(TradeWindow, OffersGoldConfirmAndCancelSendTheirRequests) {
    auto* second = dynamic_cast<TransactionUI*>(UIManagerEx::GetInstance()->GetUI(UI_TRANSACTION2));
    ASSERT_NE(second, nullptr);
    nettest::expectRequests(
        {
            {"an item dragged from the bag is offered",
             [&] {
                 put(20, makeItem("木剑", 5, 2, 121));
                 dragTo(cellCentre(20), onTrade());
                 EXPECT_EQ(g_ItemArr[20], nullptr);
                 ASSERT_NE(g_DealDlgItem, nullptr);
                 EXPECT_EQ(g_DealDlgItem->ItemId, 121);
                 // Does by hand what a refusal would do, because the next step needs the sword in
                 // slot 20 to drag it again.
                 g_ItemArr[20] = g_DealDlgItem; // refused: back in the bag
                 g_DealDlgItem = nullptr;
                 bag_->RefreshData();
             },
             {{1026, 121, 0, 0, 0, gbk("木剑")}}},
            {"once confirmed nothing more is offered",
             [&] {
                 // Set directly, without a confirm request, so the flag alone must keep the item
                 // in the bag. It is cleared again for the steps that follow.
                 g_boDealEnd = true;
                 dragTo(cellCentre(20), onTrade());
                 EXPECT_NE(g_ItemArr[20], nullptr);
                 g_boDealEnd = false;
             },
             {}},
            {"gold typed: 250 is sent, 0 and letters are not",
             [&] {
                 // Four inputs but one request: 250 goes out, while zero, letters and an empty
                 // field send nothing.
                 for (const char* typed : {"250", "0", "abc", ""}) {
                     trade_->GetGoldField()->setString(typed);
                     trade_->SetMoneyText(1);
                 }
             },
             {{1029, 250, 0, 0, 0, ""}}},
            {"confirm", [&] { tap(trade_->GetTradeButton()); }, {{1030, 0, 0, 0, 0, ""}}},
            {"the second window's confirm sends nothing",
             [&] {
                 // The second window is shown just for these two calls and gets the touch
                 // directly, so the first window cannot take it.
                 auto touch = engine::make<engine::Touch>(3);
                 touch->begin(centre(second->GetTradeButton()));
                 second->setVisible(true);
                 second->TouchDown(touch.get());
                 second->TouchUp(touch.get());
                 second->setVisible(false);
             },
             {}},
            {"close cancels the trade", [&] {
                 tap(trade_->GetCloseButton());
                 EXPECT_FALSE(trade_->isVisible());
             },
             {{1028, 0, 0, 0, 0, ""}}},
        },
        kCertification);
}

TEST_F(TradeWindow, ASecondItemDroppedBeforeTheFirstIsAnsweredStaysInTheBag) {
    put(20, makeItem("木剑", 5, 2, 131));
    put(21, makeItem("布衣", 10, 3, 132));
    // Feeds an empty-bodied server message through the regular decoder, as if it had arrived from
    // the network.
    auto answer = [](int code) {
        MsgProcessManager::GetInstance()->DecodeMessagePacket(
            ODClient::EncodeMessage(ODClient::MakeDefaultMsg(code, 0, 0, 0, 0, 0)));
    };
    nettest::expectRequests(
        {
            {"the first is offered, the second stays where it was",
             [&] {
                 // No answer comes between the two drags, so the second meets an offer still
                 // pending.
                 finger_.drag(cellCentre(20), onTrade());
                 finger_.drag(cellCentre(21), onTrade());
                 ASSERT_NE(g_DealDlgItem, nullptr);
                 EXPECT_EQ(g_DealDlgItem->ItemId, 131);
                 ASSERT_NE(g_ItemArr[21], nullptr);
                 EXPECT_EQ(g_ItemArr[21]->ItemId, 132);
                 EXPECT_TRUE(bag_->GetIcon(21)->isVisible());
             },
             {{1026, 131, 0, 0, 0, gbk("木剑")}}},
            // The bag refuses the drop first; the trade's own guard holds
            // for any other caller.
            {"offered past the bag while the first waits, the second goes back and nothing is sent",
             [&] {
                 // Detaching takes the cloth out of the bag and hands it over, so the trade has to
                 // put it back or it would be lost. It may land in another slot, hence the lookups
                 // by name from here on.
                 trade_->AddTradeItem(QuickSlot_Detach(21, true));
                 ASSERT_NE(g_DealDlgItem, nullptr);
                 EXPECT_EQ(g_DealDlgItem->ItemId, 131);
                 EXPECT_GE(slotOf("布衣"), 0);
             },
             {}},
            {"the answer puts the first in the trade and the second can follow",
             [&] {
                 // The answer moves the sword into the first own trade slot and frees the pending
                 // place, which lets the cloth be offered.
                 answer(675);
                 ASSERT_NE(g_DealItems[0], nullptr);
                 EXPECT_EQ(g_DealItems[0]->ItemId, 131);
                 ASSERT_GE(slotOf("布衣"), 0);
                 finger_.drag(cellCentre(slotOf("布衣")), onTrade());
                 ASSERT_NE(g_DealDlgItem, nullptr);
                 EXPECT_EQ(g_DealDlgItem->ItemId, 132);
             },
             {{1026, 132, 0, 0, 0, gbk("布衣")}}},
            {"refused, it comes back to the bag",
             [&] {
                 answer(676);
                 EXPECT_EQ(g_DealDlgItem, nullptr);
                 EXPECT_GE(slotOf("布衣"), 0);
             },
             {}},
        },
        kCertification);
}

// The own side's confirmation lasts as long as its trade: the next trade,
// whether the last one ended with its success message or not at all (a
// drop), takes items from the bag again.
TEST_F(TradeWindow, TheNextTradeTakesItemsAfterTheOwnSideConfirmedTheLast) {
    auto server = [](int code, const std::string& body) {
        MsgProcessManager::GetInstance()->DecodeMessagePacket(
            ODClient::EncodeMessage(ODClient::MakeDefaultMsg(code, 0, 0, 0, 0, 0)) + ODClient::EncodeString(body.c_str()));
    };
    const struct {
        const char* name;
        bool success;
    } cases[] = {{"after its success", true}, {"with no end message", false}};
    // Raised before use, so the cases offer items 131 and 132 and each expected request names its
    // own.
    int id = 130;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Message 673 starts a trade with the named partner.
        server(673, gbk("对手"));
        // The server's system line that the own side has confirmed.
        server(100, gbk("【提示】您已经确认交易了。"));
        // The flag must really be set at this point, or the offer below would prove nothing.
        ASSERT_TRUE(g_boDealEnd);
        // Without 687 nothing announces the end, so in the second case the new 673 alone has to
        // lift the block.
        if (c.success) server(687, "");
        server(673, gbk("对手"));
        trade_ = dynamic_cast<TransactionUI*>(UIManagerEx::GetInstance()->GetUI(UI_TRANSACTION));
        ASSERT_TRUE(trade_ && trade_->isVisible());
        openBag();
        put(20, makeItem("木剑", 5, 2, ++id));
        nettest::expectRequests({{"an item dragged from the bag is offered",
                                  [&] {
                                      dragTo(cellCentre(20), onTrade());
                                      EXPECT_EQ(g_ItemArr[20], nullptr);
                                  },
                                  {{1026, id, 0, 0, 0, gbk("木剑")}}}},
                                kCertification);
        // Puts the unanswered offer back in the bag, so the next case starts with no offer
        // pending.
        if (g_DealDlgItem) g_ItemArr[20] = g_DealDlgItem;
        g_DealDlgItem = nullptr;
        ODClient::GetInstance()->disConnect(); // each case has a server of its own
    }
}

} // namespace
