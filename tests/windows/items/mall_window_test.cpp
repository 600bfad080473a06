// The mall window: tabs and the requests they send, the offer grid built
// from the server's offers, choosing and counting with the total price in
// 64 bits, and the confirmed purchase.
#include <gtest/gtest.h>

#include <limits>

#include "messages/ReplyRecords.h"
#include "support/LayoutChecker.h"
#include "tooltips/TipsManagerEx.h"
#include "tests/net/RequestGroups.h"
#include "tests/windows/items/ItemWindowFixture.h"
#include "ui/PromptManager.h"
#include "windows/items/MallUI.h"

namespace {

// Fixture for the mall tests. It puts known balances on the player, looks the window up once and
// gives the tests short ways to build offers, open the window on them, and tap or read its widgets
// by tag or name.
class MallWindow : public itemtest::ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        // The two balances differ so that a label shows which one it reads: the grid test expects
        // 777 in "yuanbao", which is Ingots and not GoldCoins.
        g_MySelf->GoldCoins = 5000;
        g_MySelf->Ingots = 777;
        mall_ = dynamic_cast<MallUI*>(UIManagerEx::GetInstance()->GetUI(UI_MALL));
        ASSERT_NE(mall_, nullptr);
    }
    void TearDown() override {
        // The window and the prompt are closed before the lists are cleared, so neither is still
        // up when the offers go. The chosen name needs its own reset because the 64-bit test ends
        // with a choice still made.
        UIManagerEx::GetInstance()->Close(UI_MALL);
        PromptManager::GetInstance()->Close();
        ClearReplyLists();
        g_ShopItemName.clear();
        ItemWindowFixture::TearDown();
    }
    // An offer: name (UTF-8), icon, price in hundredths, currency byte.
    static TShopInfo* offer(const char* utf8, int icon, int32_t hundredths, uint8_t currency, const char* text = "") {
        // This item is only a source to copy from: the offer takes it by value and the unique_ptr
        // frees it on return. The offer itself is a raw allocation that passes to the caller, who
        // hands it on in one of the global lists.
        std::unique_ptr<TClientItem> item(makeItem(utf8, 5, icon, 0));
        auto* o = new TShopInfo();
        o->Item = *item;
        o->SetMallPrice(hundredths);
        // The tests below expect 0 in this byte to be shown as 金币 and 1 as 元宝.
        o->Item.Reserved145[0] = currency;
        const std::string t = gbk(text);
        // The length is kept in one byte and copy() writes no terminator, so the GBK text must fit
        // both 255 bytes and MallText. 锋利, for example, is four bytes.
        o->MallTextLen = uint8_t(t.size());
        t.copy(o->MallText, sizeof o->MallText);
        return o;
    }
    void openWith(std::vector<TShopInfo*> offers) {
        // The assignment replaces the old pointers without deleting what they point to, so a test
        // that opens the window repeatedly calls ClearReplyLists first, as the grid test does.
        g_ShopItemList = std::move(offers);
        UIManagerEx::GetInstance()->Open(UI_MALL);
        mall_->RefresIocnhData(4, 4); // as the offers reply does
    }
    // Rows are found by tag, which is the index of their offer, and not by their order among the
    // children. The result is null when no row has that tag.
    engine::Node* row(int i) const {
        for (engine::Node* r : mall_->GetRows())
            if (r->getTag() == i) return r;
        return nullptr;
    }
    void press(int tag) { tapAt(centre(mall_->GetNode(tag))); }
    std::string text(const char* name) const { return mall_->GetText(name)->getString(); }
    std::string promptText() const { return PromptManager::GetInstance()->GetText()->getString(); }
    MallUI* mall_ = nullptr;
};

TEST(MallLayout, HoldsItsWidgetsAndTheRowTemplate) {
    // Each entry is a node path, with the expected widget type after the colon where the type
    // matters. The children of Imagebg are the row template's, and the tests read "huobi", "text",
    // "sec" and "Button" from the built rows by these same names.
    EXPECT_TRUE(testsupport::checkLayout(
        "Mall.csb",
        {"background/close_btn:Button", "background/Buy_Btn:Button", "background/scrollView:ScrollView",
         "background/ye:Button", "background/no:Button", "background/jinbi:Text", "background/yuanbao:Text",
         "background/shuliang:Text", "background/zongjia_size:Text", "background/decoration", "background/supply",
         "background/strengthen", "background/friend", "background/limited", "background/rexiao",
         "background/Image_iocn:Sprite", "background/Imagebg/iocn:Sprite", "background/Imagebg/sec",
         "background/Imagebg/name:Text", "background/Imagebg/huobi:Text", "background/Imagebg/text:Text",
         "background/Imagebg/Button:Button"}));
}

TEST_F(MallWindow, TabsAskForTheirKindAndTheSpecialTabShowsItsOffersAtOnce) {
    // The special tab sends no request, so its list has to be filled before the tab is pressed.
    g_ShopSpeciallyItemList = {offer("金创药", 1, 500, 0)};
    // Each step has a name, an action and the exact requests that action must send; an empty list
    // means that nothing may be sent. In the 9000 requests the fourth value is the kind of tab.
    nettest::expectRequests(
        {
            {"opening asks for the first tab", [&] { UIManagerEx::GetInstance()->Open(UI_MALL); },
             {{9000, 0, 0, 0, 0, ""}}},
            {"the tabs ask for kinds 0 to 4",
             [&] {
                 // The first press asks for kind 0 again although opening has already asked for
                 // it, so five presses give five requests. The last one leaves page 4 selected,
                 // with its tab white and the first tab back to grey.
                 for (int tag = MallUI::kFirstTabTag; tag < MallUI::kSpecialTabTag; ++tag) press(tag);
                 EXPECT_EQ(g_ShopTypePage, 4);
                 EXPECT_EQ(mall_->GetNode(109)->getColor(), engine::Color3B(255, 255, 255));
                 EXPECT_EQ(mall_->GetNode(105)->getColor(), engine::Color3B(128, 128, 128));
             },
             {{9000, 0, 0, 0, 0, ""}, {9000, 0, 0, 1, 0, ""}, {9000, 0, 0, 2, 0, ""}, {9000, 0, 0, 3, 0, ""},
              {9000, 0, 0, 4, 0, ""}}},
            {"the special tab asks nothing and shows the special offers",
             [&] {
                 press(MallUI::kSpecialTabTag);
                 EXPECT_EQ(mall_->GetShown(), MallUI::kShowsSpecial);
                 // An ASSERT inside a lambda leaves only that lambda. It keeps the next line from
                 // using a null row, but the later steps still run.
                 ASSERT_NE(row(0), nullptr);
                 EXPECT_EQ(row(0)->getChildByNameAs<engine::ui::Text>("huobi")->getString(), "5金币");
             },
             {}},
        },
        kCertification);
    UIManagerEx::GetInstance()->Close(UI_MALL);
    EXPECT_EQ(g_ShopTypePage, 0) << "closing forgets the tab";
}

TEST_F(MallWindow, TheGridHasTwoColumnsAndAtLeastThreeRows) {
    // The number of rows is half the offers rounded up, with a minimum of three: 1 offer needs one
    // row but gets 3, 5 offers need 3, and 8 offers need 4.
    const struct {
        size_t offers;
        int rows;
    } cases[] = {{1, 3}, {5, 3}, {8, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offers);
        std::vector<TShopInfo*> offers;
        // The currency alternates with the index, so row 0 is priced in 金币 and row 1 in 元宝. The
        // price of 12345 hundredths is shown as 123, with the fraction dropped.
        for (size_t i = 0; i < c.offers; ++i) offers.push_back(offer("木剑", 2, 12345, i % 2, "锋利"));
        ClearReplyLists();
        openWith(offers);
        const float h = 128;
        EXPECT_EQ(mall_->GetGrid()->getInnerContainerSize().height, h * float(c.rows));
        // The minimum of three rows only adds height: no empty rows are built, so the count stays
        // that of the offers.
        EXPECT_EQ(mall_->GetRows().size(), c.offers);
        // Heights count upwards from the bottom of the container, so the first row has the largest
        // y: 128 * 2 = 256 with three rows and 384 with four. The second column starts 298 further
        // right.
        EXPECT_EQ(row(0)->getPosition(), engine::Vec2(-2, h * float(c.rows - 1)));
        if (c.offers > 1) {
            EXPECT_EQ(row(1)->getPosition(), engine::Vec2(298 - 2, h * float(c.rows - 1)));
        }
        EXPECT_EQ(row(0)->getChildByNameAs<engine::ui::Text>("huobi")->getString(), "123金币");
        if (c.offers > 1) {
            EXPECT_EQ(row(1)->getChildByNameAs<engine::ui::Text>("huobi")->getString(), "123元宝");
        }
        EXPECT_EQ(row(0)->getChildByNameAs<engine::ui::Text>("text")->getString(), "锋利");
        EXPECT_EQ(text("yuanbao"), "777");
        UIManagerEx::GetInstance()->Close(UI_MALL);
    }
}

TEST_F(MallWindow, ChoosingCountingAndTheConfirmedPurchase) {
    // The steps below build on each other: the choice and count made in one are what the next one
    // confirms.
    openWith({offer("木剑", 2, 12345, 1), offer("布衣", 3, 900, 0)});
    nettest::expectRequests(
        {
            {"buying with nothing chosen asks for a choice",
             [&] {
                 press(MallUI::kBuyTag);
                 EXPECT_EQ(promptText(), "请选择一个物品才能购买！");
                 PromptManager::GetInstance()->Close();
             },
             {}},
            {"a chosen offer is counted and its total shown",
             [&] {
                 tapAt(centre(row(0)) + engine::Vec2(-60, 0));
                 EXPECT_TRUE(row(0)->getChildByName("sec")->isVisible());
                 EXPECT_EQ(text("zongjia_size"), "123元宝");
                 press(MallUI::kMinusTag);
                 EXPECT_EQ(text("shuliang"), "1") << "never below one";
                 press(MallUI::kPlusTag);
                 press(MallUI::kPlusTag);
                 EXPECT_EQ(text("shuliang"), "3");
                 // The unit price is cut to whole coins before it is multiplied: 3 * 123 = 369,
                 // whereas 3 * 123.45 would have shown 370.
                 EXPECT_EQ(text("zongjia_size"), "369元宝");
                 // Buying only opens the question. This step expects no request, because the
                 // purchase is sent by the confirm button.
                 press(MallUI::kBuyTag);
                 EXPECT_EQ(promptText(), "确认消费:369元宝,购买[木剑*3] ? ");
                 EXPECT_EQ(PromptManager::GetInstance()->GetKind(), PROMPT_CANCEL_CONFIRM);
             },
             {}},
            {"confirming sends the purchase and resets the choice",
             [&] {
                 // The request carries the count of 3 and the GBK name, so both must be read
                 // before the choice is reset.
                 tapAt(centre(PromptManager::GetInstance()->GetButton(PROMPT_BTN_CONFIRM)));
                 EXPECT_EQ(text("shuliang"), "1");
                 EXPECT_EQ(text("zongjia_size"), "0");
                 EXPECT_FALSE(mall_->GetBigIcon()->isVisible());
                 EXPECT_TRUE(g_ShopItemName.empty());
             },
             {{9002, 0, 0, 0, 3, gbk("木剑")}}},
            {"cancelling sends nothing and resets the choice",
             [&] {
                 tapAt(centre(row(1)) + engine::Vec2(-60, 0));
                 press(MallUI::kBuyTag);
                 tapAt(centre(PromptManager::GetInstance()->GetButton(PROMPT_BTN_CANCEL)));
                 EXPECT_EQ(text("zongjia_size"), "0");
                 EXPECT_TRUE(g_ShopItemName.empty());
             },
             {}},
        },
        kCertification);
}

TEST_F(MallWindow, TotalsAreSixtyFourBitAndAPurchasePastTheCurrencyIsRefused) {
    // 21,474,836 a piece: 100 pieces fit the 32-bit currency, 101 do not.
    openWith({offer("神水", 2, 2147483600, 0)});
    tapAt(centre(row(0)) + engine::Vec2(-60, 0));
    // Reaches a count through the buttons alone. n must be at least 1: minus stops at one, so a
    // smaller n would keep the second loop running forever.
    auto setQuantity = [&](int n) {
        while (mall_->GetQuantity() < n) press(MallUI::kPlusTag);
        while (mall_->GetQuantity() > n) press(MallUI::kMinusTag);
    };
    const struct {
        int quantity;
        int64_t total;
        bool refused;
    } cases[] = {{100, 2147483600LL, false}, {101, 2168958436LL, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        setQuantity(c.quantity);
        // 101 * 21,474,836 = 2,168,958,436, which is 21,474,789 more than a signed 32-bit value
        // can hold and would wrap to a negative number there.
        EXPECT_EQ(mall_->TotalPrice(), c.total);
        EXPECT_EQ(text("zongjia_size"), std::to_string(c.total) + "金币") << "shown whole, never wrapped";
        press(MallUI::kBuyTag);
        EXPECT_EQ(PromptManager::GetInstance()->GetKind(), c.refused ? PROMPT_OK : PROMPT_CANCEL_CONFIRM);
        if (c.refused) {
            EXPECT_EQ(promptText(), "购买总价超出上限，请减少数量！");
        }
        EXPECT_FALSE(g_ShopItemName.empty()) << "the choice stays";
        // Closing the prompt is not an answer and must not reset the choice: the second case goes
        // from 100 to 101 pieces without tapping the row again.
        PromptManager::GetInstance()->Close();
    }
}

TEST_F(MallWindow, OfferTooltipsAreMoreThanHalfASecondApart) {
    openWith({offer("木剑", 2, 12345, 1), offer("布衣", 3, 900, 0)});
    TipsManagerEx* tips = TipsManagerEx::GetInstance();
    engine::Node* button = row(1)->getChildByName("Button");
    // Time since the last shown tooltip decides: 300 is too soon, 300 + 200 = 500 is still
    // refused, and 501 is enough. A refused click must not restart the wait, or the last step,
    // only 1 after a click, would fail.
    const struct {
        int64_t after;
        bool shown;
    } steps[] = {{1000, true}, {300, false}, {200, false}, {1, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.after);
        advance(step.after);
        // Closed before each click, so that IsPresence reports this click and not a tooltip left
        // from an earlier step.
        tips->Close();
        mall_->ClickButtonItem(button);
        EXPECT_EQ(tips->IsPresence(), step.shown);
    }
    // The big icon names the chosen offer; an index past the list shows nothing.
    advance(600);
    tips->Close();
    // The name is read as an index into the offers, and only 0 and 1 exist here. The 600 waited
    // above rules out the time limit as the reason that nothing is shown.
    mall_->GetBigIcon()->setName("7");
    mall_->ClickButtonItem(mall_->GetBigIcon());
    EXPECT_FALSE(tips->IsPresence());
}

} // namespace
