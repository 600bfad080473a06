// The merchant's goods window: one row per goods entry, buying or asking
// for a detail list from a row's button, 500 ms between accepted clicks,
// a tap highlights its row.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "messages/MerchantReplies.h"
#include "messages/MsgProcessManager.h"
#include "support/LayoutChecker.h"
#include "tests/net/RequestGroups.h"
#include "tests/windows/items/ItemWindowFixture.h"
#include "windows/items/BuyUI.h"

namespace {

// Each test on this fixture starts with a merchant, two goods entries and the open window, then
// changes the global lists or feeds in server packets and checks the rows or the requests sent.
// Row 0 has neither details nor durability and row 1 has both, so the pair covers both things a
// button can do.
class BuyWindow : public itemtest::ItemWindowFixture {
protected:
    // The goods go into MenuList before the window opens, because opening builds the rows from it.
    // A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override {
        ItemWindowFixture::SetUp();
        g_nCurMerchant = 66;
        addRow("金创药", 1, 0, 50, 11, -1);
        addRow("木剑", 2, 2, 800, 12, 20);
        buy_ = dynamic_cast<BuyUI*>(UIManagerEx::GetInstance()->Open(UI_BUY));
        ASSERT_NE(buy_, nullptr);
    }
    // The window closes before the records behind its rows are freed. Both lists hold raw
    // pointers, so each is cleared once its records are gone, and the base fixture goes last.
    void TearDown() override {
        UIManagerEx::GetInstance()->Close(UI_BUY);
        for (TGoodsRow* r : MenuList) delete r;
        MenuList.clear();
        for (TClientItem* item : g_MenuItemList) FreeItemRecord(item);
        g_MenuItemList.clear();
        g_nCurMerchant = 0;
        ItemWindowFixture::TearDown();
    }
    // Adds to MenuList only, which owns the record until TearDown deletes it; a window already
    // open needs RefreshData to show it. A durability of -1 stands for none.
    void addRow(const char* utf8, int icon, int sub, int price, int stock, int durability) {
        auto* r = new TGoodsRow();
        r->GoodsName = gbk(utf8);
        r->GoodsIcon = icon;
        r->SubMenuCount = sub;
        r->GoodsPrice = price;
        r->StockIndex = stock;
        r->GoodsDurability = durability;
        MenuList.push_back(r);
    }
    // Looks the row up afresh on each call, because a refresh rebuilds the rows and a pointer kept
    // across it may be dead.
    engine::Node* row(int i) const { return buy_->GetList()->getItem(size_t(i)); }
    engine::Node* button(int i) const { return row(i)->getChildByName("Button"); }
    std::string text(int i, const char* name) const {
        return row(i)->getChildByNameAs<engine::ui::Text>(name)->getString();
    }
    // Passes the reply through the client's own decoding. The body is appended as it is, so the
    // caller must have encoded it already.
    static void serverSends(int ident, int object, int p1, int p2, const std::string& body = "") {
        MsgProcessManager::GetInstance()->DecodeMessagePacket(
            ODClient::EncodeMessage(ODClient::MakeDefaultMsg(ident, object, p1, p2, 0, 0)) + body);
    }
    // A merchant's detail list (652) of unique items, one per id.
    void detailList(const char* utf8, std::initializer_list<int> ids) {
        // Each record is encoded by itself and closed with a slash, then the joined string is
        // encoded again as the body.
        std::string records;
        for (int id : ids) {
            std::unique_ptr<TClientItem> item(makeItem(utf8, 5, 2, id));
            item->Durability = 5000;
            item->MaxDurability = 900; // the price
            records += ODClient::EncodeBuffer(item.get(), sizeof *item) + "/";
        }
        serverSends(652, 66, 0, 0, ODClient::EncodeString(records.c_str()));
    }
    BuyUI* buy_ = nullptr;
};

TEST(BuyLayout, HoldsItsWidgetsAndTheRowTemplate) {
    EXPECT_TRUE(testsupport::checkLayout(
        "Buy.csb", {"backGround/close_btn:Button", "backGround/ListView:ListView", "backGround/itembuy/icon",
                    "backGround/itembuy/sel", "backGround/itembuy/name:Text", "backGround/itembuy/price:Text",
                    "backGround/itembuy/last:Text", "backGround/itembuy/Button:Button"}));
}

TEST_F(BuyWindow, RowsShowNamePriceAndDurability) {
    // The expected y is 720 - 630 = 90.
    EXPECT_EQ(buy_->getPosition(), engine::Vec2(10, float(720 - (520 + 110))));
    ASSERT_EQ(buy_->GetList()->getItemCount(), 2u);
    EXPECT_EQ(text(0, "name"), "金创药");
    EXPECT_EQ(text(0, "price"), "金币: 50");
    EXPECT_EQ(text(0, "last"), "") << "no durability";
    EXPECT_EQ(text(1, "last"), "持久: 20");
    buy_->RefreshData();
    EXPECT_EQ(buy_->GetList()->getItemCount(), 2u) << "rows are rebuilt, not added";
    tapAt(centre(row(1)) + engine::Vec2(-60, 0));
    EXPECT_TRUE(row(1)->getChildByName("sel")->isVisible());
    EXPECT_FALSE(row(0)->getChildByName("sel")->isVisible());
}

// Within the 2-unit slack a press is a tap on its row; past it, in any
// direction, it is a drag of the list and taps nothing.
TEST_F(BuyWindow, AMovePastTheSlackInAnyDirectionIsADragNotATap) {
    // The first two cases move exactly 2 units, so they pin the limit as still being a tap; the
    // next distance tried is 8.
    const struct {
        const char* name;
        engine::Vec2 slide;
        bool tapped;
    } cases[] = {
        {"two units down", {0, -2}, true},
        {"two units sideways", {2, 0}, true},
        {"a finger sliding down the row", {0, -8}, false},
        {"a finger sliding up the row", {0, 8}, false},
        {"a sideways swipe", {12, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A highlight from an earlier case would stay lit and make the drag cases fail, so both
        // rows start unlit in each round.
        for (int i = 0; i < 2; ++i) row(i)->getChildByName("sel")->setVisible(false);
        const engine::Vec2 from = testsupport::TouchDriver::centreOf(row(1)) + engine::Vec2(-60, 0);
        finger_.drag(from, from + c.slide, 4);
        EXPECT_EQ(row(1)->getChildByName("sel")->isVisible(), c.tapped);
        EXPECT_FALSE(row(0)->getChildByName("sel")->isVisible());
    }
}

TEST_F(BuyWindow, AStraightUpwardDragScrollsALongList) {
    // addRow touches only MenuList, so the 20 new entries appear, making 22 with the first two,
    // after the refresh below.
    for (int i = 0; i < 20; ++i) addRow("火符", 1, 0, 10 + i, 100 + i, -1);
    buy_->RefreshData();
    ASSERT_EQ(buy_->GetList()->getItemCount(), 22u);
    const engine::Vec2 before = buy_->GetList()->getInnerContainerPosition();
    const engine::Vec2 from = testsupport::TouchDriver::centreOf(row(1)) + engine::Vec2(-60, 0);
    nettest::expectRequests({{"a straight drag buys nothing", [&] { finger_.drag(from, from + engine::Vec2(0, 150)); }, {}}},
                            kCertification);
    // The finger travels 150 units up; asking for more than 100 leaves room for movement lost
    // before the list starts to follow.
    EXPECT_GT(buy_->GetList()->getInnerContainerPosition().y, before.y + 100) << "the list followed the finger";
    for (int i = 0; i < 22; ++i) EXPECT_FALSE(row(i)->getChildByName("sel")->isVisible()) << i;
}

TEST_F(BuyWindow, ButtonsBuyOrAskForTheDetailList) {
    // The steps share one clock and build on each other. The click dropped at 400 ms must not
    // restart the wait: the next comes at 600 ms, only 200 ms after the dropped one, and is still
    // sent.
    nettest::expectRequests(
        {
            {"an entry without details is bought", [&] { tap(button(0)); }, {{1014, 66, 11, 0, 0, gbk("金创药")}}},
            {"400 ms later a second click is dropped",
             [&] {
                 advance(400);
                 tap(button(0));
             },
             {}},
            {"600 ms after the accepted one it is sent",
             [&] {
                 advance(200);
                 tap(button(0));
             },
             {{1014, 66, 11, 0, 0, gbk("金创药")}}},
            {"an entry with details asks for them",
             [&] {
                 advance(600);
                 tap(button(1));
             },
             {{1015, 66, 0, 0, 0, gbk("木剑")}}},
            {"a button whose entry is gone does nothing",
             [&] {
                 // The wait is over by now, so silence can only come from the missing entry. The
                 // list is not refreshed, which leaves the button in place without its record;
                 // pop_back keeps TearDown from deleting that record twice.
                 advance(600);
                 engine::Node* stale = button(1);
                 delete MenuList.back();
                 MenuList.pop_back();
                 buy_->ClickButtonItem(stale);
             },
             {}},
        },
        kCertification);
}

TEST_F(BuyWindow, ABoughtDetailEntryLeavesTheListSoTheNextPurchaseTakesAnother) {
    // 0x10005 splits into 5 in P1 and 1 in P2, and 0x10006 into 6 and 1, so the two ids differ
    // only in the low half.
    const int first = 0x10005, second = 0x10006; // ids beyond 16 bits travel in P1 and P2
    detailList("木剑", {first, second});
    ASSERT_EQ(buy_->GetList()->getItemCount(), 2u);
    nettest::expectRequests(
        {
            {"the first sword is bought", [&] { tap(button(0)); }, {{1014, 66, first & 0xFFFF, first >> 16, 0, gbk("木剑")}}},
            {"once sold it is gone and the next tap buys the other one",
             [&] {
                 // The sale reply carries the new gold total as its object and the sold id in two
                 // halves. The ASSERTs below leave just this lambda when they fail, which also
                 // guards the index into g_MenuItemList.
                 serverSends(650, 1234, first & 0xFFFF, first >> 16);
                 EXPECT_EQ(g_MySelf->GoldCoins, 1234);
                 ASSERT_EQ(buy_->GetList()->getItemCount(), 1u);
                 ASSERT_EQ(g_MenuItemList.size(), 1u);
                 EXPECT_EQ(g_MenuItemList[0]->ItemId, second);
                 // Without this wait the tap would fall within 500 ms of the first purchase and be
                 // dropped.
                 advance(600);
                 tap(button(0));
             },
             {{1014, 66, second & 0xFFFF, second >> 16, 0, gbk("木剑")}}},
        },
        kCertification);
}

TEST_F(BuyWindow, PlainGoodsStayListedAfterAPurchase) {
    // The fixture's plain list: rows without durability are stock, not unique items.
    MenuList[1]->GoodsDurability = -1;
    // 11 and 12 are the stock indexes from SetUp, so both replies do match a listed entry; it is
    // the missing durability that keeps the rows.
    serverSends(650, 77, 11, 0);
    serverSends(650, 77, 12, 0);
    EXPECT_EQ(g_MySelf->GoldCoins, 77);
    EXPECT_EQ(MenuList.size(), 2u);
    EXPECT_EQ(buy_->GetList()->getItemCount(), 2u);
}

} // namespace
