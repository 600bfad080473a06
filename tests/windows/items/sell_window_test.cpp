// The merchant's sell, repair and exchange windows: items dragged in from
// the bag are priced, sold, repaired or exchanged, dragged back, and never
// lost when the bag is full.
#include <gtest/gtest.h>

#include "messages/ItemMessages.h"
#include "messages/MerchantReplies.h"
#include "support/LayoutChecker.h"
#include "tests/net/RequestGroups.h"
#include "tests/windows/items/ItemWindowFixture.h"
#include "windows/items/SellUI.h"

namespace {

// Fixture for the three merchant windows, which share the class SellUI. It sets merchant 77, the
// second value in the requests expected below, and opens each window together with the bag that
// items are dragged from.
class SellWindow : public itemtest::ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        g_nCurMerchant = 77;
    }
    void TearDown() override {
        // Closing a window gives its item back to the bag if there is room, and g_SellDlgItem is
        // then null, which delete accepts. With a full bag the item stays there, so it has to be
        // freed here, after the windows are closed.
        for (int id : {UI_SELL, UI_REPAIR, UI_EXCHANGE}) UIManagerEx::GetInstance()->Close(UINAME(id));
        delete g_SellDlgItem;
        g_SellDlgItem = nullptr;
        g_sSellPriceStr.clear();
        g_nCurMerchant = 0;
        ItemWindowFixture::TearDown();
    }
    // Opens a merchant window and then the bag beside it. EXPECT does not stop the test, so a
    // window of the wrong class is reported but still returned as null.
    SellUI* open(UINAME id) {
        auto* w = dynamic_cast<SellUI*>(UIManagerEx::GetInstance()->Open(id));
        EXPECT_NE(w, nullptr);
        openBag();
        return w;
    }
};

TEST(SellLayout, HoldsItsWidgets) {
    EXPECT_TRUE(testsupport::checkLayout("Sell.csb", {"backGround/OK_btn:Button", "backGround/Close:Button",
                                                      "backGround/price_text:Text", "backGround/Icon:Sprite"}));
}

TEST_F(SellWindow, ThreeWindowsPlacedBelowTheDialogueOrAtTheBottomLeft) {
    SellUI* sell = open(UI_SELL);
    // The height comes from the 720 high screen: 720 - (220 + 110) = 390.
    EXPECT_EQ(sell->getPosition(), engine::Vec2(10, float(720 - (220 + 110))));
    EXPECT_EQ(bag_->getPosition(), engine::Vec2(400, 70)) << "the bag beside a sell window";
    // The label's text is UTF-8, so it is converted to GBK before it is compared with the GBK
    // string.
    EXPECT_EQ(CharsetConvert::u2a(sell->GetPriceText()->getString().c_str()), gbk("售价:"));
    for (UINAME id : {UI_REPAIR, UI_EXCHANGE}) EXPECT_NE(dynamic_cast<SellUI*>(UIManagerEx::GetInstance()->GetUI(id)), nullptr);
}

TEST_F(SellWindow, DropsPricesSalesAndExchangesSendTheirRequests) {
    // The steps share one state. The 木剑 with id 90 from the first step goes back to the bag in the
    // second and is used again in the exchange and repair steps, so their order matters.
    SellUI* sell = open(UI_SELL);
    nettest::expectRequests(
        {
            {"a bag item dropped on the sell window is priced",
             [&] {
                 put(10, makeItem("木剑", 5, 2, 90));
                 // The drop alone sends the price question, with the merchant, the item's id and
                 // its name. The item leaves its bag slot at once.
                 dragTo(cellCentre(10), centre(sell->GetOkButton()) + engine::Vec2(0, 60));
                 ASSERT_NE(g_SellDlgItem, nullptr);
                 EXPECT_EQ(g_SellDlgItem->ItemId, 90);
                 EXPECT_EQ(g_ItemArr[10], nullptr);
             },
             {{1012, 77, 90, 0, 0, gbk("木剑")}}},
            {"a second item sends the first back to the bag",
             [&] {
                 put(11, makeItem("布衣", 10, 3, 91));
                 dragTo(cellCentre(11), centre(sell->GetOkButton()) + engine::Vec2(0, 60));
                 EXPECT_EQ(g_SellDlgItem->ItemId, 91);
                 // Only its presence is checked, since the item pushed out may return to any free
                 // slot.
                 EXPECT_GE(slotOf("木剑"), 0);
             },
             {{1012, 77, 91, 0, 0, gbk("布衣")}}},
            {"the price shows and OK sells",
             [&] {
                 // The price is set by hand in place of a server reply, and RefreshData then
                 // brings it to the label.
                 g_sSellPriceStr = "120";
                 sell->RefreshData();
                 EXPECT_EQ(sell->GetPriceText()->getString(), "售价:120");
                 EXPECT_TRUE(sell->GetIcon()->isVisible());
                 tap(sell->GetOkButton());
                 EXPECT_NE(g_SellDlgItem, nullptr) << "kept until the answer";
             },
             {{1013, 77, 91, 0, 0, gbk("布衣")}}},
            {"dragged onto empty screen the item stays",
             [&] {
                 dragTo(centre(sell->GetIcon()), {1250, 700});
                 EXPECT_NE(g_SellDlgItem, nullptr);
             },
             {}},
            {"dragged onto the bag it returns and the price goes",
             [&] {
                 dragTo(centre(sell->GetIcon()), cellCentre(30));
                 EXPECT_EQ(g_SellDlgItem, nullptr);
                 EXPECT_TRUE(g_sSellPriceStr.empty());
                 // With the window empty, OK must send nothing, which the empty request list of
                 // this step checks.
                 tap(sell->GetOkButton());
             },
             {}},
            {"the exchange window asks nothing and sends the exchange on OK",
             [&] {
                 UIManagerEx::GetInstance()->Close(UI_SELL);
                 SellUI* exchange = open(UI_EXCHANGE);
                 const int slot = slotOf("木剑");
                 ASSERT_GE(slot, 0);
                 // This window shows the item's name where the sell window shows a price. The drop
                 // sends no request, so the 9711 from OK is the only one expected.
                 dragTo(cellCentre(slot), centre(exchange->GetOkButton()) + engine::Vec2(0, 60));
                 EXPECT_EQ(exchange->GetPriceText()->getString(), "木剑");
                 tap(exchange->GetOkButton());
             },
             {{9711, 77, 90, 0, 0, gbk("木剑")}}},
            {"the repair window asks the cost",
             [&] {
                 // No answer to the exchange has arrived, so closing must return the item to the
                 // bag, where the repair step looks for it.
                 UIManagerEx::GetInstance()->Close(UI_EXCHANGE);
                 SellUI* repair = open(UI_REPAIR);
                 EXPECT_EQ(g_SellDlgItem, nullptr) << "closing gave the item back";
                 const int slot = slotOf("木剑");
                 ASSERT_GE(slot, 0);
                 // The repair window sends two requests: 1024 when the item is dropped and 1023
                 // when OK is tapped.
                 dragTo(cellCentre(slot), centre(repair->GetOkButton()) + engine::Vec2(0, 60));
                 tap(repair->GetOkButton());
             },
             {{1024, 77, 90, 0, 0, gbk("木剑")}, {1023, 77, 90, 0, 0, gbk("木剑")}}},
        },
        kCertification);
}

TEST_F(SellWindow, AFullBagKeepsTheItemInTheWindow) {
    open(UI_SELL);
    // The item is placed in the window directly, without a drag, and the bag is then filled to the
    // last slot so that closing finds no room for it.
    g_SellDlgItem = makeItem("木剑", 5, 2, 95);
    for (int i = 0; i < kBagSlots; ++i) put(i, makeItem("布衣", 10, 3, 100 + i));
    UIManagerEx::GetInstance()->Close(UI_SELL);
    ASSERT_NE(g_SellDlgItem, nullptr) << "no room: the item is kept";
    EXPECT_EQ(g_SellDlgItem->ItemId, 95);
    // One slot is emptied, by deleting its item and setting it to null, so that the next opening
    // can return the kept item.
    delete g_ItemArr[45];
    g_ItemArr[45] = nullptr;
    // Opening first hands back an item kept from an earlier closing, so the window starts empty.
    open(UI_SELL);
    EXPECT_EQ(g_SellDlgItem, nullptr) << "opened again, it goes back once there is room";
    EXPECT_GE(slotOf("木剑"), 0);
}

} // namespace
