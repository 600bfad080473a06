// The stall window: a bag item dropped on it waits for its price, the price
// check and the server's acceptance put it on the own stall, the start
// request carries the priced entries and the stall name, closing returns the
// goods; browsing another player's stall chooses an entry and buys it.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "hud/MainUILayer.h"
#include "messages/BodyRecords.h"
#include "messages/MsgProcessManager.h"
#include "net/ODClient.h"
#include "support/LayoutChecker.h"
#include "tests/net/RequestGroups.h"
#include "tests/windows/items/ItemWindowFixture.h"
#include "ui/PromptManager.h"
#include "windows/items/StallUI.h"
#include "support/WaitFor.h"

namespace {

// Drives the stall window with simulated touches and checks the item globals, the prompts and the
// requests that follow. On the own stall an item moves from g_ItemArr to g_SellDlgItemSellWait
// when dropped, and from there to g_MyshopItem once its price has been sent and accepted; browsing
// reads g_hamshopItem and the seller in HamshopHamid instead. The fixture opens the stall first
// and the bag beside it. These globals outlive a window, so tear-down resets those the base
// fixture is not asked to handle here, and tests that loop clear the held items between cases.
class StallWindow : public itemtest::ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        stall_ = dynamic_cast<StallUI*>(UIManagerEx::GetInstance()->Open(UI_STALL));
        ASSERT_NE(stall_, nullptr);
        openBag();
    }
    void TearDown() override {
        UIManagerEx::GetInstance()->Close(UI_STALL);
        // Closing through the manager leaves a waiting item in the global, so it is freed here.
        // The pointer must be nulled as well, because the next Open moves whatever waits there
        // into the bag.
        delete g_SellDlgItemSellWait;
        g_SellDlgItemSellWait = nullptr;
        g_MySelf->StallOpen = 0;
        HamshopHamid = kNoHamshop;
        PromptManager::GetInstance()->Close();
        ItemWindowFixture::TearDown();
    }
    void press(int tag) { tapAt(centre(stall_->GetNode(tag))); }
    // The bag beside the stall covers its grid: taps on cells need it closed.
    void tapCell(int i) {
        // The bag stays closed afterwards, so a test that wants to drag from it again has to open
        // it first.
        if (bag_->isVisible()) UIManagerEx::GetInstance()->Close(UI_BACKPACK);
        tapAt(centre(stall_->GetCell(i)));
    }
    // A bag item dragged onto the right of the stall, where the bag beside it does not reach.
    void dropOnStall(int slot) {
        // The drop point is given in the coordinates of the sale half's parent and converted to
        // world space, so it follows the window wherever that is placed.
        const engine::Node* back = stall_->GetSaleHalf()->getParent();
        dragTo(cellCentre(slot), back->convertToWorldSpace({600, 40}));
    }
    // Builds a priced entry that the caller owns, usually by storing it in a stall slot. The item
    // record is copied into the entry, so the temporary from makeItem can be freed on return. A
    // count above 1 selects the arguments 47 and 5 that the stacks in these tests use; a count of
    // 1 selects 5 and 0.
    static SmyshopItem* entry(const std::string& utf8, int icon, int id, int price, uint8_t currency, int count = 1) {
        std::unique_ptr<TClientItem> item(makeItem(utf8, count > 1 ? 47 : 5, icon, id, count, 100, count > 1 ? 5 : 0));
        auto* e = new SmyshopItem();
        e->Item = *item;
        e->Price = price;
        e->Currency = currency;
        return e;
    }
    // Reads whatever the prompt last showed. A test that expects a new message closes the old
    // prompt first, or a stale text could satisfy it.
    std::string promptText() const { return PromptManager::GetInstance()->GetText()->getString(); }
    // Compares whole lines in GBK, the encoding the queue holds. It looks through all lines still
    // queued, so an identical line from an earlier step would match too.
    bool floated(const char* utf8) const {
        for (const std::string& line : CurrentMainUILayer()->GetCenterPrompts())
            if (line == gbk(utf8)) return true;
        return false;
    }
    StallUI* stall_ = nullptr;
};

TEST(StallLayout, HoldsItsWidgetsAndTenCells) {
    std::vector<std::string> entries = {
        "backGround/CloseBtn:Button",        "backGround/NodeMai/ShopText:Text",   "backGround/NodeMai/huobi_j:Text",
        "backGround/NodeMai/PriceBg/iocn:Sprite", "backGround/NodeMai/BuyBtn:Button", "backGround/NodeSai/TextField:TextField",
        "backGround/NodeSai/TextFieldHB:TextField", "backGround/NodeSai/PeachBtn:Button",
        "backGround/NodeSai/CancelBtn:Button", "backGround/NodeSai/Gold/Select:Sprite",
        "backGround/NodeSai/Ingot/Select:Sprite", "backGround/NodeSai/okBtn:Button", "backGround/NodeSai/onBtn:Button",
        "backGround/NodeSai/PriceBg/iocn:Sprite", "backGround/NodeZb/Select:Sprite"};
    // The cells are named icon_0 to icon_9, added here as ten separate entries.
    for (int i = 0; i < 10; ++i) entries.push_back("backGround/NodeZb/icon_" + std::to_string(i) + ":Sprite");
    EXPECT_TRUE(testsupport::checkLayout("Stall.csb", entries));
}

TEST_F(StallWindow, ABagItemDroppedOnTheStallWaitsUnlessTheStallRunsOrIsFull) {
    put(10, makeItem("木剑", 5, 2, 501));
    put(11, makeItem("布衣", 10, 3, 502));
    dropOnStall(10);
    ASSERT_NE(g_SellDlgItemSellWait, nullptr);
    EXPECT_EQ(g_SellDlgItemSellWait->ItemId, 501);
    // The drop moves the item instead of copying it: the slot is empty while the waiting global
    // holds the record.
    EXPECT_EQ(g_ItemArr[10], nullptr);
    EXPECT_TRUE(stall_->GetWaitingIcon()->isVisible());
    // The waiting icon carries the item's id as its node name, here 501 as text.
    EXPECT_EQ(stall_->GetWaitingIcon()->getName(), "501");

    // One item can wait at a time, so the second drop swaps with the first. The returned item may
    // land in a different slot, which is why it is looked up by name and not expected in slot 10.
    dropOnStall(11);
    EXPECT_EQ(g_SellDlgItemSellWait->ItemId, 502) << "the second drop waits";
    EXPECT_EQ(slotOf("木剑") >= 0, true) << "the first went back to the bag";

    g_MySelf->StallOpen = 1;
    // This is the bag slot of the returned sword, not an amount of money.
    const int gold = slotOf("木剑");
    dropOnStall(gold);
    EXPECT_NE(g_ItemArr[gold], nullptr) << "a running stall takes nothing";
    EXPECT_EQ(g_SellDlgItemSellWait->ItemId, 502);

    // The stall is stopped again so that the full grid is the one remaining reason to refuse the
    // drop.
    g_MySelf->StallOpen = 0;
    for (int i = 0; i < kStallSlots; ++i) g_MyshopItem[i] = entry("火符", 1, 600 + i, 5, 0);
    dropOnStall(gold);
    EXPECT_NE(g_ItemArr[gold], nullptr) << "a full stall takes nothing";
}

TEST_F(StallWindow, ARefusedDropEndsTheTouchFalseAndLeavesTheHeldItemAndTheCounts) {
    // A potion use still awaits its answer: its record is held apart from the bag.
    std::unique_ptr<TClientItem> eating(makeItem("金创药", 0, 1, 950));
    // The global borrows a record owned by the unique_ptr. It is set back to null at the end of
    // the test, before the record is freed.
    g_EatingItem = eating.get();
    const engine::Vec2 onStall = stall_->GetSaleHalf()->getParent()->convertToWorldSpace({600, 40});
    // Runs one refused drop from a known state: a fresh stack of 30 in slot 10, and each stall
    // slot either emptied or filled. With running true and full false the running stall is the
    // sole obstacle, and the other way round the full grid is.
    auto refusedDrop = [&](bool running, bool full) {
        TClientItem* stack = put(10, makeItem("火符", 47, 1, 951, 30, 80, 5));
        g_MySelf->StallOpen = running ? 1 : 0;
        for (int i = 0; i < kStallSlots; ++i) {
            delete g_MyshopItem[i];
            g_MyshopItem[i] = full ? entry("布衣", 3, 960 + i, 5, 0) : nullptr;
        }
        stack->Durability = 31; // changed since the last redraw
        // The drag is made by hand so that the result of up() can be checked. The four moves cover
        // a quarter of the way each, and the last one, at 4/4, lands exactly on the drop point.
        down(cellCentre(10));
        for (int i = 1; i <= 4; ++i) moveTo(cellCentre(10) + (onStall - cellCentre(10)) * (float(i) / 4));
        EXPECT_FALSE(up()) << "the stall refused it";
        EXPECT_EQ(g_EatingItem, eating.get()) << "the held record stays held";
        EXPECT_EQ(g_ItemArr[10], stack);
        EXPECT_EQ(g_SellDlgItemSellWait, nullptr);
        // The icon followed the finger during the drag, so it has to be back at its place within
        // the cell.
        EXPECT_EQ(bag_->GetIcon(10)->getPosition(), engine::Vec2(23, 23));
        EXPECT_TRUE(bag_->GetIcon(10)->isVisible());
        EXPECT_EQ(bag_->GetPressedNode(), nullptr);
        // The record says 31 by now while the label was drawn at 30. A redraw during the refusal
        // would turn it into x31, so x30 shows that none took place.
        EXPECT_EQ(bag_->GetCountLabel(10)->getString(), "x30") << "the counts are not redrawn";
    };
    // The empty lists mean that neither refusal may send a request.
    nettest::expectRequests({{"a running stall", [&] { refusedDrop(true, false); }, {}},
                             {"a full stall", [&] { refusedDrop(false, true); }, {}}},
                            kCertification);
    g_EatingItem = nullptr;
}

// The steps build on each other and must keep their order: the sword dropped in the first one goes
// on waiting through each refused price, is accepted near the end and is then removed for the last
// step.
TEST_F(StallWindow, SettingUpTheOwnStallSendsItsRequests) {
    put(10, makeItem("木剑", 5, 2, 501));
    // Closes the previous prompt before pressing, so that the text read afterwards belongs to this
    // price.
    auto typePrice = [&](const char* text) {
        PromptManager::GetInstance()->Close();
        stall_->GetPriceField()->setString(text);
        press(StallUI::kPriceTag);
    };
    nettest::expectRequests(
        {
            {"a price with a letter is refused",
             [&] {
                 dropOnStall(10);
                 typePrice("12a");
                 EXPECT_EQ(promptText(), "[摆摊]商品价格仅可以使用数字！");
             },
             {}},
            {"an empty price and a zero price ask for one",
             [&] {
                 typePrice("");
                 EXPECT_EQ(promptText(), "[摆摊]请输入商品价格");
                 typePrice("0");
                 EXPECT_EQ(promptText(), "[摆摊]请输入商品价格");
             },
             {}},
            {"a price past the currency is refused, never wrapped",
             [&] {
                 // Twenty nines do not fit even an unsigned 64-bit number, so a parser that
                 // overflowed quietly would yield some other price. The second value is 2 to the
                 // power of 31, which would turn negative in a signed 32-bit amount.
                 typePrice("99999999999999999999");
                 EXPECT_EQ(promptText(), "[摆摊]商品价格超出货币上限，请降低价格");
                 typePrice("2147483648"); // one past the largest amount
                 EXPECT_EQ(promptText(), "[摆摊]商品价格超出货币上限，请降低价格");
             },
             {}},
            {"leading zeros count: the query goes out, the item keeps waiting",
             [&] {
                 // Read as decimal, 0012 is 12; taken as octal it would be 10.
                 typePrice("0012");
                 // The price is kept in this global while the server decides, and the entry made
                 // on acceptance gets it from there: 12 here, 12 in the entry.
                 EXPECT_EQ(g_myshopmeney, 12);
                 ASSERT_NE(g_SellDlgItemSellWait, nullptr);
                 // The icon disappears once the query is out, yet the item is still held in the
                 // waiting global until the answer.
                 EXPECT_FALSE(stall_->GetWaitingIcon()->isVisible());
             },
             {{9063, 501, 0, 0, 0, gbk("木剑")}}},
            {"the acceptance puts it on the stall in the ticked ingots",
             [&] {
                 // Called directly in place of the server's answer; the currency test reaches the
                 // same result through an incoming message 9064.
                 stall_->ChackMyshopItemOk();
                 stall_->RefreshData();
                 EXPECT_EQ(g_SellDlgItemSellWait, nullptr);
                 ASSERT_NE(g_MyshopItem[0], nullptr);
                 EXPECT_EQ(g_MyshopItem[0]->Price, 12);
                 // No currency was pressed in this test, so the entry takes the one ticked on
                 // opening, ingots, stored as 1.
                 EXPECT_EQ(g_MyshopItem[0]->Currency, 1);
                 EXPECT_TRUE(stall_->GetCell(0)->isVisible());
                 EXPECT_TRUE(floated("商品上架成功"));
             },
             {}},
            {"with no priced item the start is refused",
             [&] {
                 // Slot 0 held the single entry, so removing it by hand leaves the stall with
                 // nothing to sell.
                 delete g_MyshopItem[0];
                 g_MyshopItem[0] = nullptr;
                 PromptManager::GetInstance()->Close();
                 press(StallUI::kStartTag);
                 EXPECT_EQ(promptText(), "摆摊不能没有物品");
             },
             {}},
        },
        kCertification);
}

TEST_F(StallWindow, AStackIsPricedPerPieceWhateverItsCountComesTo) {
    // 20 pieces at the largest amount come to far more than a 32-bit
    // amount: the price is per piece and the server sums.
    put(10, makeItem("火符", 47, 1, 511, 20, 80, 5));
    nettest::expectRequests({{"the priced stack is offered",
                              [&] {
                                  dropOnStall(10);
                                  // This is the highest price the window takes; one more is
                                  // refused in the test above.
                                  stall_->GetPriceField()->setString("2147483647");
                                  press(StallUI::kPriceTag);
                                  EXPECT_FALSE(PromptManager::GetInstance()->IsPresence());
                              },
                              {{9063, 511, 0, 0, 0, gbk("火符")}}}},
                            kCertification);
    stall_->ChackMyshopItemOk();
    ASSERT_NE(g_MyshopItem[0], nullptr);
    EXPECT_EQ(g_MyshopItem[0]->Price, 2147483647);
    // For a stack, Durability is the number of pieces, and pricing leaves it at 20.
    EXPECT_EQ(g_MyshopItem[0]->Item.Durability, 20);
}

TEST_F(StallWindow, TheStartRequestPacksThePricedEntriesAndTheName) {
    const std::string own = g_MySelf->Name; // 4 GBK bytes
    const std::string forty(40, 'a'), fortyOne(41, 'a');
    // 39 ASCII bytes and a double-byte character: cutting at 40 would split it.
    const std::string split = std::string(39, 'b') + gbk("摊");
    const struct {
        const char* name;
        std::string typed;  // UTF-8 as in the field
        std::string sent;   // GBK
        bool cut;
    } cases[] = {
        {"an empty name is the own stall's", "", "[" + own + gbk("]的摊位"), false},
        {"forty bytes go whole", forty, forty, false},
        {"forty-one are cut to forty", fortyOne, forty, true},
        {"a cut never splits a character", CharsetConvert::a2u(split.c_str()), std::string(39, 'b'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Slots 2 and 7 leave gaps on purpose: the request must pack them as its first and second
        // item, in slot order.
        g_MyshopItem[2] = entry("木剑", 2, 702, 30, 1);
        g_MyshopItem[7] = entry("火符", 1, 707, 9, 0, 20);
        testsupport::ScriptedServer server(false);
        server.accept().expect("start").expect("end");
        server.run();
        ASSERT_TRUE(ODClient::GetInstance()->connect("127.0.0.1", server.port()));
        // Lines are counted from here on, so that the cut message of an earlier case cannot pass
        // for one of this case.
        const FloatingPromptQueue& lines = CurrentMainUILayer()->GetCenterPrompts();
        const size_t before = lines.size();
        stall_->GetStallNameField()->setString(c.typed);
        press(StallUI::kStartTag);
        // A second, unrelated request marks the end. Exactly two frames then prove that the press
        // sent one request and no more.
        SendWantMiniMap();
        ASSERT_TRUE(server.waitDone(testsupport::kRealTimeBoundMs));
        const auto frames = server.frames();
        ASSERT_EQ(frames.size(), 2u);
        const TDefaultMessage h = frames[0].header();
        EXPECT_EQ(h.MsgCode, 9050);
        EXPECT_EQ(h.Object, 2) << "two entries";
        EXPECT_EQ(h.P1, MYshopimg);
        TSendSell sent;
        // The encoded body starts after the first 22 characters of the payload and is decoded
        // straight into the record.
        ODClient::DecodeBuffer(frames[0].payload.substr(22), &sent, int(sizeof sent));
        EXPECT_EQ(std::string(sent.Title, sent.TitleLen), c.sent);
        const TSendSellItem first = sent.Items[0], second = sent.Items[1];
        // The check macros take their arguments by reference, which a field of a packed record
        // cannot be bound to, so the wider fields are copied into locals first.
        const int32_t firstId = first.ItemId, firstPrice = first.Price, secondId = second.ItemId;
        EXPECT_EQ(firstId, 702);
        EXPECT_EQ(firstPrice, 30);
        EXPECT_EQ(int(first.Currency), 1);
        EXPECT_EQ(secondId, 707);
        // Two items were sent, and byte 59 is where the unused slots begin; from there to the end
        // of the record all bytes must be zero.
        const std::string rest(reinterpret_cast<const char*>(&sent) + 59, sizeof sent - 59);
        EXPECT_EQ(rest, std::string(sizeof sent - 59, '\0')) << "slots beyond the count stay zero";
        bool cutLine = false;
        for (size_t i = before; i < lines.size(); ++i) cutLine = cutLine || lines[i] == gbk("摊位名过长，已截断");
        EXPECT_EQ(cutLine, c.cut);
        ODClient::GetInstance()->disConnect();
        // The next case connects to a server of its own, so the network threads of this connection
        // must have ended first.
        EXPECT_TRUE(testsupport::waitFor([] { return ODClient::GetInstance()->getRunningThreads() == 0; }, {}, testsupport::kRealTimeBoundMs));
        // Frees the entries in slots 2 and 7 before the next case stores new pointers there.
        ClearHeldItems();
    }
}

// Both goods go back through the close button here, the one waiting for a price and the one
// already on the stall. A close through the manager treats a waiting item differently, as a later
// test shows.
TEST_F(StallWindow, ClosingTheWindowOrTheStallReturnsTheGoods) {
    g_MyshopItem[0] = entry("木剑", 2, 801, 10, 0);
    put(10, makeItem("布衣", 10, 3, 802));
    dropOnStall(10);
    press(StallUI::kCloseTag);
    EXPECT_FALSE(stall_->isVisible());
    EXPECT_EQ(g_SellDlgItemSellWait, nullptr);
    EXPECT_GE(slotOf("布衣"), 0) << "the waiting item is back";
    EXPECT_GE(slotOf("木剑"), 0) << "the stall entry is back";
    EXPECT_EQ(g_MyshopItem[0], nullptr);

    UIManagerEx::GetInstance()->Open(UI_STALL);
    g_MySelf->StallOpen = 1;
    g_MyshopItem[1] = entry("火符", 1, 803, 10, 0);
    // Cancelling a running stall has to tell the server with 9053, besides returning the entry to
    // the bag.
    nettest::expectRequests({{"closing the running stall", [&] { press(StallUI::kCancelTag); }, {{9053, 0, 0, 0, 0, ""}}}},
                            kCertification);
    EXPECT_TRUE(floated("已收摊，商品退回背包"));
    EXPECT_GE(slotOf("火符"), 0);
}

TEST_F(StallWindow, TakingAnEntryOffIntoAFullBagKeepsItOnTheStall) {
    g_MyshopItem[3] = entry("木剑", 2, 901, 10, 0);
    stall_->RefreshData();
    // Fills all bag slots, so there is no room for the entry taken off.
    for (int i = 0; i < kBagSlots; ++i) put(i, makeItem("布衣", 10, 3, 1000 + i));
    tapCell(3);
    press(StallUI::kTakeOffTag);
    ASSERT_NE(g_MyshopItem[3], nullptr) << "nothing is lost";
    EXPECT_EQ(g_MyshopItem[3]->Item.ItemId, 901);
    delete g_ItemArr[20];
    g_ItemArr[20] = nullptr;
    // The cell is not tapped again: the choice has to survive the refused attempt. Slot 20 is the
    // one free slot, so the entry must arrive there.
    press(StallUI::kTakeOffTag);
    EXPECT_EQ(g_MyshopItem[3], nullptr);
    EXPECT_EQ(g_ItemArr[20] ? g_ItemArr[20]->ItemId : 0, 901);
    EXPECT_TRUE(floated("商品已下架，退回背包"));
}

TEST_F(StallWindow, BrowsingAnotherStallChoosesAndBuys) {
    // The seller's id is what the purchase request carries ahead of the item's id.
    HamshopHamid = 4242;
    g_hamshopItem[0] = entry("木剑", 2, 1101, 50, 1);
    g_hamshopItem[1] = entry("火符", 1, 1102, 7, 0, 30);
    stall_->SetMySelf(false);
    stall_->RefreshData();
    EXPECT_TRUE(stall_->GetBrowseHalf()->isVisible());
    EXPECT_FALSE(stall_->GetSaleHalf()->isVisible());
    EXPECT_EQ(stall_->GetCountLabel(1)->getString(), "x30");
    nettest::expectRequests(
        {
            {"buying with nothing chosen sends nothing", [&] { press(StallUI::kBuyTag); }, {}},
            {"a chosen entry shows its price and is bought",
             [&] {
                 tapCell(0);
                 EXPECT_EQ(stall_->GetBuyPriceText()->getString(), "元宝: 50");
                 EXPECT_TRUE(stall_->GetBuyIcon()->isVisible());
                 // The buy icon is named after the slot of the chosen entry, 0, unlike the waiting
                 // icon, which is named after an item id.
                 EXPECT_EQ(stall_->GetBuyIcon()->getName(), "0");
                 press(StallUI::kBuyTag);
                 EXPECT_TRUE(floated("购买请求已发送"));
             },
             {{9057, 4242, 1101, 0, 0, ""}}},
            {"an entry sold meanwhile is not bought",
             [&] {
                 // The entry disappears between the choice and the purchase, so the buy button
                 // must look at the slot again and not rely on what was chosen.
                 tapCell(1);
                 delete g_hamshopItem[1];
                 g_hamshopItem[1] = nullptr;
                 press(StallUI::kBuyTag);
                 EXPECT_TRUE(floated("商品已不存在，请重新选择"));
                 EXPECT_FALSE(stall_->GetCell(1)->isVisible()) << "the grid was redrawn";
             },
             {}},
        },
        kCertification);
    UIManagerEx::GetInstance()->Close(UI_STALL);
    EXPECT_EQ(HamshopHamid, kNoHamshop) << "closing forgets the seller";
}

// Follows one currency choice through the entry, the tooltip and the start request. Each case
// reopens the window, so the gold of the second case is not carried into the third.
TEST_F(StallWindow, TheCurrencyPressedIsTheOneShownAndTheOneTheStartRequestCarries) {
    const struct {
        const char* name;
        int press; // 0: no choice since Open, which ticks "Ingot"
        uint8_t currency; // 1 ingots, 0 gold, in the entry and on the wire
        const char* title;
    } cases[] = {
        {"no choice: the ticked ingots", 0, 1, "售价[元宝]: 25"},
        {"gold", StallUI::kGoldTag, 0, "售价[金币]: 25"},
        {"ingots", StallUI::kIngotTag, 1, "售价[元宝]: 25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stall opens first and the bag beside it, as in the set-up.
        UIManagerEx::GetInstance()->Close(UI_STALL);
        UIManagerEx::GetInstance()->Close(UI_BACKPACK);
        UIManagerEx::GetInstance()->Open(UI_STALL);
        openBag();
        put(10, makeItem("木剑", 5, 2, 501));
        dropOnStall(10);
        ASSERT_NE(g_SellDlgItemSellWait, nullptr);
        if (c.press) press(c.press);
        stall_->GetPriceField()->setString("25");
        press(StallUI::kPriceTag);
        // The server accepts the item.
        MsgProcessManager::GetInstance()->DecodeMessagePacket(
            ODClient::EncodeMessage(ODClient::MakeDefaultMsg(9064, 0, 0, 0, 0, 0)));
        ASSERT_NE(g_MyshopItem[0], nullptr);
        EXPECT_EQ(g_MyshopItem[0]->Currency, c.currency);
        EXPECT_EQ(g_MyshopItem[0]->Price, 25);
        // The tap also closes the bag, which is why each case opens it anew.
        tapCell(0);
        EXPECT_NE(TipsManagerEx::GetInstance()->GetMarkup().find(gbk(c.title)), std::string::npos)
            << "the tooltip names the currency pressed";
        EXPECT_TRUE(stall_->GetWaitingIcon()->isVisible()) << "a tapped entry shows beside the price";
        EXPECT_EQ(g_SellDlgItemSellWait, nullptr) << "but does not wait for a price";
        TipsManagerEx::GetInstance()->Close();

        testsupport::ScriptedServer server(false);
        server.accept().expect("start").expect("end");
        server.run();
        ASSERT_TRUE(ODClient::GetInstance()->connect("127.0.0.1", server.port()));
        press(StallUI::kStartTag);
        SendWantMiniMap();
        ASSERT_TRUE(server.waitDone(testsupport::kRealTimeBoundMs));
        const auto frames = server.frames();
        ASSERT_EQ(frames.size(), 2u);
        ASSERT_EQ(frames[0].header().MsgCode, 9050);
        TSendSell sent;
        ODClient::DecodeBuffer(frames[0].payload.substr(22), &sent, int(sizeof sent));
        EXPECT_EQ(int(sent.Items[0].Currency), int(c.currency));
        ODClient::GetInstance()->disConnect();
        EXPECT_TRUE(testsupport::waitFor([] { return ODClient::GetInstance()->getRunningThreads() == 0; }, {}, testsupport::kRealTimeBoundMs));
        ClearHeldItems();
    }
}

// An item waiting for its price survives a manager close and is returned on the next Open, with a
// message to the player.
TEST_F(StallWindow, OpeningAgainReturnsAWaitingItemToTheBag) {
    put(10, makeItem("木剑", 5, 2, 501));
    dropOnStall(10);
    ASSERT_NE(g_SellDlgItemSellWait, nullptr);
    UIManagerEx::GetInstance()->Close(UI_STALL);
    EXPECT_NE(g_SellDlgItemSellWait, nullptr) << "the manager's close keeps it";
    UIManagerEx::GetInstance()->Open(UI_STALL);
    EXPECT_EQ(g_SellDlgItemSellWait, nullptr);
    EXPECT_GE(slotOf("木剑"), 0);
    EXPECT_TRUE(floated("未定价的商品已退回背包"));
    EXPECT_EQ(PERMEMRMODE, 1);
}

TEST_F(StallWindow, ClosingIntoAFullBagKeepsTheGoodsOnTheStall) {
    g_MyshopItem[0] = entry("木剑", 2, 801, 10, 0);
    for (int i = 0; i < kBagSlots; ++i) put(i, makeItem("布衣", 10, 3, 1000 + i));
    // With all bag slots taken the window still closes, but the entry stays in its stall slot
    // instead of being dropped.
    press(StallUI::kCloseTag);
    EXPECT_FALSE(stall_->isVisible());
    ASSERT_NE(g_MyshopItem[0], nullptr) << "nothing is lost";
    EXPECT_EQ(g_MyshopItem[0]->Item.ItemId, 801);
}

} // namespace
