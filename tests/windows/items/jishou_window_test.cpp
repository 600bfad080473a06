// The consignment window: the seller list and the shelf built from what the
// server sends, the results of putting on sale and of the on-sale switch,
// and every touch with the request it sends.
#include <gtest/gtest.h>

#include <cstring>

#include "support/LayoutChecker.h"
#include "tests/net/RequestGroups.h"
#include "tests/windows/items/ItemWindowFixture.h"
#include "ui/PromptManager.h"
#include "windows/items/JishoullUI.h"
#include "windows/social/ChatUI.h"

namespace {

// Feeds the consignment window with server texts and shelf records, touches its widgets, and
// compares the frames it sends with an expected list. SetUp only fetches the window; each test
// opens it when needed, because opening sends a request of its own. RefreshDataXE turns the seller
// text or the g_ShowItem records into rows, Successful applies results, and expectFrames runs a
// chain of touches and splits the captured frames by step. Steps in one chain share the window and
// its tables, so their order matters. TearDown closes the window before it frees the shelf
// entries.
class JishouWindow : public itemtest::ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        // Comes back as the object of the take-down request.
        g_MySelf->ObjectId = 7001;
        g_MySelf->GoldCoins = 120;
        g_MySelf->Ingots = 30;
        g_MySelf->Talismans = 4;
        window_ = dynamic_cast<JishoullUI*>(UIManagerEx::GetInstance()->GetUI(UI_JISHOULL));
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        UIManagerEx::GetInstance()->Close(UI_JISHOULL);
        clearShelf();
        PromptManager::GetInstance()->Close();
        ItemWindowFixture::TearDown();
    }
    // The entries are plain pointers owned by the table. Going through references stores the nulls
    // in the table, so a second call finds nothing to delete.
    static void clearShelf() {
        for (SmyshopItem*& e : g_ShowItem) {
            delete e;
            e = nullptr;
        }
    }
    // The caller gets ownership and hands it on by storing the entry in g_ShowItem; clearShelf, or
    // the window when the entry leaves the shelf, deletes it.
    static SmyshopItem* shelfEntry(const char* utf8, int id, int price, uint8_t currency) {
        std::unique_ptr<TClientItem> item(makeItem(utf8, 5, 2, id));
        auto* e = new SmyshopItem();
        // The item is copied by value, so the temporary one can be freed on return.
        e->Item = *item;
        e->Price = price;
        e->Currency = currency;
        return e;
    }
    void press(int tag) { tapAt(centre(window_->GetNode(tag))); }
    engine::ui::Widget* shelfRow(size_t i) const { return window_->GetShelfList()->getItem(i); }
    std::string childText(engine::Node* row, const char* name) const {
        auto* t = row->getChildByNameAs<engine::ui::Text>(name);
        return t ? t->getString() : "<none>";
    }
    JishoullUI* window_ = nullptr;
};

// A frame as sent: its header fields and the text after the header, raw
// (the seller names go out unencoded) or decoded.
struct Sent {
    int code, object, p1, p2, p3;
    std::string body;
    // Raw bodies are compared byte for byte as they were sent; the others are decoded first.
    bool raw;
};
// One step of a chain: what to do, and the frames that must follow. An empty list is a check too,
// that the step sends nothing.
struct TouchCase {
    const char* name;
    std::function<void()> act;
    std::vector<Sent> frames;
};

// Runs all the actions in order within one capture and only then compares, so an action may rely
// on what the earlier ones left. `extra` is the value that every frame must carry in its header.
void expectFrames(const std::vector<TouchCase>& cases, int extra) {
    size_t total = 0;
    std::vector<std::function<void()>> actions;
    for (const TouchCase& c : cases) {
        total += c.frames.size();
        actions.push_back(c.act);
    }
    const auto got = nettest::captureGroups(actions, total, false);
    // Both size checks are fatal because the loops index into the groups; a wrong number of frames
    // in one step ends the comparison of the later ones as well.
    ASSERT_EQ(got.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_EQ(got[i].size(), cases[i].frames.size());
        for (size_t k = 0; k < got[i].size(); ++k) {
            const Sent& e = cases[i].frames[k];
            const TDefaultMessage h = got[i][k].header();
            EXPECT_EQ(h.MsgCode, e.code);
            EXPECT_EQ(h.Object, e.object);
            EXPECT_EQ(h.P1, e.p1);
            EXPECT_EQ(h.P2, e.p2);
            EXPECT_EQ(h.P3, e.p3);
            EXPECT_EQ(h.Extra, extra);
            // The text begins after the 22 characters of the header, whether it is read raw or
            // decoded.
            EXPECT_EQ(e.raw ? got[i][k].payload.substr(22) : got[i][k].text(22), e.body);
        }
    }
}

TEST(JishouLayout, HoldsItsWidgetsAndRowTemplates) {
    // An entry without a colon names only the path and leaves the widget's type open.
    EXPECT_TRUE(testsupport::checkLayout(
        "Jishouall.csb",
        {"backGround/NodeImage/name:Text", "backGround/NodeImage/money:Text", "backGround/NodeImage/Image:Sprite",
         "backGround/NodeImage/BuyBtn/Text:Text", "backGround/PriceBg/name:Text", "backGround/PriceBg/iocn:Text",
         "backGround/PriceBg/Image", "backGround/quanshang/Text:Text", "backGround/wodebg/sell:Text",
         "backGround/wodebg/jishoujia:Text", "backGround/ListView3:ListView", "backGround/Shopshang/name:Text",
         "backGround/Shopshang/icon:Sprite", "backGround/Shopshang/no:Button", "backGround/Shopshang/ye:Button",
         "backGround/Shopshang/chek1/icon", "backGround/Shopshang/chek2/icon", "backGround/Shopshang/chek3/icon",
         "backGround/Shopshang/NoBtn:Button", "backGround/Shopshang/OkBtn:Button",
         "backGround/Shopshang/guanbi:Button", "backGround/Shopshang/TextField1:TextField",
         "backGround/Shopshang/TextField2:TextField", "backGround/ListView_1:ListView",
         "backGround/ListView_2:ListView", "backGround/jinbiback:Button", "backGround/lingfuback:Button",
         "backGround/wodeback:Button", "backGround/CloseBtn:Button", "backGround/ShopInfoDlg/ShopText:Text",
         "backGround/ShopInfoDlg/OkBtn:Button", "backGround/ShopInfoDlg/Shop:Button", "backGround/Text_jinbi:Text",
         "backGround/Text_yuanbao:Text", "backGround/Text_lingfu:Text"}));
}

TEST_F(JishouWindow, TheSellerListComesFromTheServersText) {
    // Used below as it is, without gbk(), since the player's name is already in the encoding the
    // server's text uses.
    const std::string own = g_MySelf->Name;
    // Seller C has no flag; an empty row sits between two separators.
    const std::string text = gbk("甲") + "|1\\" + gbk("乙") + "|0\\\\" + gbk("丙") + "\\" + own + "|1|x";
    // The text splits at each backslash, and each part at the bar. Of the five parts, the empty
    // one and the one without a flag give no row, and the "x" after the last flag is ignored,
    // which leaves three.
    window_->RefreshDataXE(1, text);
    engine::ui::ListView* list = window_->GetSellerList();
    ASSERT_EQ(list->getItemCount(), 3u);
    const struct {
        const char* name;
        const char* state;
        engine::Color4B colour;
    } rows[] = {{"甲", "在线", {0, 255, 0, 255}}, {"乙", "离线", {255, 0, 0, 255}}, {"勇士", "在线", {0, 255, 0, 255}}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        engine::ui::Widget* row = list->getItem(i);
        // The widget's name holds the seller as well as the label does.
        EXPECT_EQ(row->getName(), rows[i].name);
        EXPECT_EQ(childText(row, "name"), rows[i].name);
        auto* state = row->getChildByNameAs<engine::ui::Text>("iocn");
        EXPECT_EQ(state->getString(), rows[i].state);
        EXPECT_EQ(state->getTextColor(), rows[i].colour);
    }
    // Only the name label is yellow; the state beside it stays green like that of any seller on
    // line.
    EXPECT_EQ(list->getItem(2)->getChildByNameAs<engine::ui::Text>("name")->getTextColor(),
              engine::Color4B(255, 255, 0, 255))
        << "the own name is yellow";
    window_->RefreshDataXE(1, "");
    EXPECT_EQ(list->getItemCount(), 3u) << "an empty text changes nothing";
    // The talismans set in SetUp: the money texts are filled by these calls too.
    EXPECT_EQ(window_->GetMoneyText(2)->getString(), "4");
}

TEST_F(JishouWindow, TheShelfComesFromTheServersRecords) {
    UIManagerEx::GetInstance()->Open(UI_JISHOULL);
    // Slots 0, 3 and 5 are filled, and the rows close the gaps: row 1 is slot 3 and row 2 is slot
    // 5.
    g_ShowItem[0] = shelfEntry("木剑", 12345, 500, 0);
    g_ShowItem[3] = shelfEntry("布衣", 12346, 8, 2);
    g_ShowItem[5] = shelfEntry("火符", 12347, 9, 7); // unknown currency
    // A name length past the 14-byte field shows the field only.
    g_ShowItem[5]->Item.s.NameLen = 60;
    // The first argument picks the action: 1 reads the seller list from the text, 2 builds the
    // shelf from g_ShowItem, and an item id, as further down, removes that entry.
    window_->RefreshDataXE(2, "");
    ASSERT_EQ(window_->GetShelfList()->getItemCount(), 3u);
    EXPECT_EQ(childText(shelfRow(0), "money"), "金币：500");
    EXPECT_EQ(childText(shelfRow(1), "money"), "灵符：8");
    EXPECT_EQ(childText(shelfRow(2), "money"), "") << "an unknown currency leaves the template's text";
    // Each row keeps its complete purchase question as its widget name; the confirmation dialog
    // shows the same wording when the buy button is tapped.
    EXPECT_EQ(shelfRow(0)->getName(), "您确定要花费：[金币：500] 购买: 木剑 ？");
    // The price text is empty for the unknown currency, so the brackets stay empty while the rest
    // of the question is built as usual.
    EXPECT_EQ(shelfRow(2)->getName(), "您确定要花费：[] 购买: 火符 ？");
    EXPECT_EQ(childText(shelfRow(2), "name"), "火符");
    ASSERT_EQ(window_->GetShelfButtons().size(), 3u);
    EXPECT_EQ(window_->GetShelfButtons()[0]->getTag(), JishoullUI::kRowBuy) << "another seller's shelf";
    // The button carries the item id as text in its name.
    EXPECT_EQ(window_->GetShelfButtons()[0]->getName(), "12345");

    // The tab has to be pressed before the refresh: the same three records now give take-down
    // buttons instead of buy buttons.
    press(JishoullUI::kOwnTabTag); // the own shelf is asked for
    window_->RefreshDataXE(2, "");
    ASSERT_EQ(window_->GetShelfButtons().size(), 3u);
    EXPECT_EQ(window_->GetShelfButtons()[1]->getTag(), JishoullUI::kRowTakeDown);
    EXPECT_EQ(childText(window_->GetShelfButtons()[1], "Text"), "点击下架");

    window_->RefreshDataXE(12345, "");
    // The window deletes the entry and clears its slot itself, so clearShelf does not free it a
    // second time.
    EXPECT_EQ(g_ShowItem[0], nullptr) << "the entry that left is freed";
    EXPECT_EQ(window_->GetShelfList()->getItemCount(), 2u);
    // Rows and buttons must shrink together, since the tests and the touches find a button by its
    // row's position.
    EXPECT_EQ(window_->GetShelfButtons().size(), 2u);
}

TEST_F(JishouWindow, ResultsUpdateTheCounterTheChatAndTheBag) {
    UIManagerEx::GetInstance()->Open(UI_JISHOULL);
    put(7, makeItem("木剑", 5, 2, 12345));
    put(8, makeItem("布衣", 10, 3, 12346));
    press(JishoullUI::kSaleTabTag);
    // Empty slots give no cell: the first one belongs to slot 7, the first that holds an item.
    ASSERT_GE(window_->GetBagCells().size(), 2u);
    EXPECT_EQ(window_->GetBagCells()[0]->getPosition(), engine::Vec2(126, 432)) << "slot 7";
    auto* chat = dynamic_cast<ChatUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHAT));
    ASSERT_NE(chat, nullptr);
    // The chat window outlives a single test, so its records are counted from here and not from
    // zero.
    const size_t chatBefore = chat->GetRecords().size();

    // The notice takes the item's name from this text, so it is set by hand in place of a tap on
    // the cell.
    window_->GetSaleNameText()->setString("木剑");
    // The arguments are the number of items now on the shelf and the id of the item put there: 5
    // gives the "5/ 20" of the counter.
    window_->Successful(5, 12345);
    EXPECT_EQ(window_->GetShelfCountText()->getString(), "寄售货架(5/ 20)");
    ASSERT_EQ(chat->GetRecords().size(), chatBefore + 1) << "the notice reaches the chat";
    EXPECT_EQ(chat->GetRecords().back().Text, gbk("寄售：《木剑》一件！"));
    EXPECT_EQ(chat->GetRecords().back().BColor, 249);
    EXPECT_EQ(window_->GetSaleNameText()->getString(), "");
    EXPECT_EQ(slotOf("木剑"), -1) << "the item left the bag";
    // The cell is hidden, not taken out, so the positions of the other cells in GetBagCells stay
    // the same.
    EXPECT_FALSE(window_->GetBagCells()[0]->isVisible());

    window_->GetSaleNameText()->setString("布衣");
    // 21 is more than the shelf's 20 places, so the counter and the chat are left alone, while the
    // item still has to go from the bag.
    window_->Successful(21, 12346);
    EXPECT_EQ(window_->GetShelfCountText()->getString(), "寄售货架(5/ 20)") << "a count past 20 leaves the counter";
    EXPECT_EQ(chat->GetRecords().size(), chatBefore + 1);
    EXPECT_EQ(slotOf("布衣"), -1) << "the item still leaves the bag";

    // Two equal small values are the answer to the on-sale switch and not a count: 2 and 2 means
    // selling, 3 and 3 means stopped.
    window_->Successful(2, 2);
    EXPECT_EQ(window_->GetSellToggleText()->getString(), "销售中...");
    EXPECT_EQ(window_->GetSellingFlag(), 1);
    window_->Successful(3, 3);
    EXPECT_EQ(window_->GetSellToggleText()->getString(), "开启销售");
    EXPECT_EQ(window_->GetSellingFlag(), 0);
}

TEST_F(JishouWindow, TouchesSendTheirRequests) {
    const std::string own = g_MySelf->Name;
    put(7, makeItem("木剑", 5, 2, 12345));
    // Closes the prompt left by the previous price first, so a text read afterwards belongs to
    // this press.
    auto setPrice = [&](const char* text) {
        PromptManager::GetInstance()->Close();
        window_->GetPriceField()->setString(text);
        press(JishoullUI::kSaleOkTag);
    };
    expectFrames(
        {
            {"opening asks for the sellers",
             [&] { UIManagerEx::GetInstance()->Open(UI_JISHOULL); }, {{9068, 0, 0, 0, 1, own, true}}},
            {"opening again within a second asks nothing",
             [&] {
                 // Called on the window directly. It does close and open again, but the list was
                 // asked for less than a second ago.
                 window_->Close();
                 window_->Open();
             },
             {}},
            {"a seller row asks for that shelf; an empty name asks nothing",
             [&] {
                 window_->RefreshDataXE(1, gbk("甲") + "|1\\" + gbk("乙") + "|0");
                 // The new rows get their positions here. Without it the centres tapped below
                 // would not be where the rows end up.
                 window_->GetSellerList()->doLayout();
                 tapAt(centre(window_->GetSellerList()->getItem(1)));
                 // The chosen seller is remembered, and the purchase in the next step sends this
                 // name.
                 EXPECT_EQ(window_->GetSellerName(), gbk("乙"));
                 // The request reads the label, not the widget's name: the row is still named
                 // after its seller, yet the tap sends nothing.
                 window_->GetSellerList()->getItem(0)->getChildByNameAs<engine::ui::Text>("name")->setString("");
                 tapAt(centre(window_->GetSellerList()->getItem(0)));
                 // A name holding a framing character would break the frame: refused,
                 // and the seller a purchase goes to stays the one shown.
                 window_->GetSellerList()->getItem(0)->getChildByNameAs<engine::ui::Text>("name")->setString("a#b");
                 tapAt(centre(window_->GetSellerList()->getItem(0)));
                 EXPECT_EQ(window_->GetSellerName(), gbk("乙"));
             },
             {{9068, 0, 0, 0, 3, gbk("乙"), true}}},
            {"a shelf row's buy button opens the confirmation, whose OK buys",
             [&] {
                 // Currency 1 is ingots, as the question in the dialog shows.
                 g_ShowItem[0] = shelfEntry("布衣", 20001, 70, 1);
                 window_->RefreshDataXE(2, "");
                 window_->GetShelfList()->doLayout();
                 tapAt(centre(window_->GetShelfButtons()[0]));
                 // The buy button only opens the dialog. The step's single frame comes from the OK
                 // button below.
                 EXPECT_TRUE(window_->GetBuyDialog()->isVisible());
                 EXPECT_EQ(window_->GetBuyDialogText()->getString(), "您确定要花费：[元宝：70] 购买: 布衣 ？");
                 press(JishoullUI::kDialogOkTag);
                 EXPECT_FALSE(window_->GetBuyDialog()->isVisible());
             },
             {{9070, 20001, 0, 0, 8, gbk("乙"), false}}},
            {"the sale tab, a bag cell, a price with letters after it and OK put it on sale",
             [&] {
                 press(JishoullUI::kSaleTabTag);
                 window_->GetBagList()->doLayout();
                 tapAt(centre(window_->GetBagCells()[0]));
                 EXPECT_EQ(window_->GetSaleNameText()->getString(), "木剑");
                 // Tapping the cell stores the item's id in the icon's name, and that id goes out
                 // with the price.
                 EXPECT_EQ(window_->GetSaleIcon()->getName(), "12345");
                 // No leading digits means no price: the prompt appears and no frame is sent.
                 setPrice("letters");
                 EXPECT_EQ(PromptManager::GetInstance()->GetText()->getString(), "请输入商品价格");
                 // The leading digits count and the rest is dropped, so "12abc" goes out as 12.
                 // The last number of the frame is the currency: 0 here, and 1 after the ingot
                 // button is pressed.
                 setPrice("12abc");
                 press(JishoullUI::kIngotTag);
                 setPrice("40");
             },
             {{9066, 12345, 12, 0, 0, "", false}, {9066, 12345, 40, 0, 1, "", false}}},
            {"the own shelf, its take-down button and the on-sale switch twice",
             [&] {
                 // Pressing the tab already sends the request for the own shelf. The refresh after
                 // it stands in for the answer and uses the entry with id 20001 again.
                 press(JishoullUI::kOwnTabTag);
                 window_->RefreshDataXE(2, "");
                 window_->GetShelfList()->doLayout();
                 // A take-down splits the item id into two 16-bit halves, low half first: 20001
                 // fits in the low one, so the high one is 0. A purchase sends the id whole, as
                 // the object.
                 tapAt(centre(window_->GetShelfButtons()[0]));
                 // The row goes at the tap, without waiting for an answer.
                 EXPECT_EQ(window_->GetShelfList()->getItemCount(), 0u) << "the row is taken away";
                 EXPECT_TRUE(window_->GetShelfButtons().empty()) << "with its button";
                 press(JishoullUI::kToggleTag);
                 // The second press sends 7 where the first sent 6, although no result was
                 // delivered in between: the switch changes state at the touch.
                 press(JishoullUI::kToggleTag);
             },
             {{9068, 0, 0, 0, 2, own, true},
              {9070, 7001, 20001 & 0xFFFF, 20001 >> 16, 4, "", false},
              {9070, 0, 0, 0, 6, "", false},
              {9070, 0, 0, 0, 7, "", false}}},
        },
        kCertification);
}

// Each of the three lists follows a straight upward drag and its release
// taps no row: no shelf is asked for, nothing bought, no bag cell chosen.
TEST_F(JishouWindow, EachListScrollsOnAStraightDrag) {
    // Opened before the capture, so the request that opening sends does not show up in a step that
    // expects nothing.
    UIManagerEx::GetInstance()->Open(UI_JISHOULL);
    const struct {
        const char* name;
        std::function<engine::ui::ListView*()> fill;
    } cases[] = {
        {"the sellers",
         [&] {
             std::string text;
             // Thirty sellers, "s0" to "s29", all on line, make the list longer than its view so
             // that it can scroll.
             for (int i = 0; i < 30; ++i) text += std::string("s").append(std::to_string(i)) + "|1\\";
             window_->RefreshDataXE(1, text);
             return window_->GetSellerList();
         }},
        {"the shelf",
         [&] {
             for (int i = 0; i < kShowItemSlots; ++i) g_ShowItem[i] = shelfEntry("布衣", 21000 + i, 70, 1);
             window_->RefreshDataXE(2, "");
             return window_->GetShelfList();
         }},
        {"the bag grid",
         [&] {
             // Every bag slot is filled before the tab is pressed, because the press builds the
             // grid from the bag.
             for (int i = 0; i < kBagSlots; ++i) put(i, makeItem("木剑", 5, 2, 22000 + i));
             press(JishoullUI::kSaleTabTag);
             return window_->GetBagList();
         }},
    };
    std::vector<TouchCase> steps;
    for (const auto& c : cases) {
        // The actions run later, inside expectFrames. Holding the case by reference works because
        // the array of cases lives until the end of the test.
        steps.push_back({c.name, [&] {
                             engine::ui::ListView* list = c.fill();
                             ASSERT_NE(list, nullptr);
                             // The rows must have their places before the starting position is
                             // read, otherwise the layout itself could pass for scrolling.
                             list->doLayout();
                             const engine::Vec2 before = list->getInnerContainerPosition();
                             // The drag begins 60 below the middle and ends 90 above it, so both
                             // ends are over the list and a release taken for a tap would land on
                             // a row.
                             const engine::Vec2 from = centre(list) - engine::Vec2(0, 60);
                             finger_.drag(from, from + engine::Vec2(0, 150));
                             EXPECT_GT(list->getInnerContainerPosition().y, before.y + 50)
                                 << c.name << ": the list followed the finger";
                             // A tap on the shelf would show here and one on the bag grid in the
                             // sale name below. One on a seller would send a frame, which the
                             // empty list of the step rules out.
                             EXPECT_FALSE(window_->GetBuyDialog()->isVisible()) << c.name;
                             EXPECT_EQ(window_->GetSaleNameText()->getString(), "") << c.name;
                         },
                         {}});
    }
    expectFrames(steps, kCertification);
}

TEST_F(JishouWindow, OnTheSalePanelTheIconShowsTheChosenItemAndTheNameNothing) {
    put(7, makeItem("木剑", 5, 2, 12345));
    UIManagerEx::GetInstance()->Open(UI_JISHOULL);
    ASSERT_TRUE(finger_.tap(window_->GetNode(JishoullUI::kSaleTabTag)));
    window_->GetBagList()->doLayout();
    ASSERT_FALSE(window_->GetBagCells().empty());
    ASSERT_TRUE(finger_.tap(window_->GetBagCells()[0]));
    ASSERT_EQ(window_->GetSaleNameText()->getString(), "木剑");
    TipsManagerEx* tips = TipsManagerEx::GetInstance();
    // The name is tapped first, while no tooltip is open. After the icon a tooltip left over would
    // hide the result.
    ASSERT_TRUE(finger_.tap(window_->GetSaleNameText()));
    EXPECT_FALSE(tips->IsPresence()) << "the name shows no tooltip";
    ASSERT_TRUE(finger_.tap(window_->GetSaleIcon()));
    EXPECT_TRUE(tips->IsPresence());
    // The markup is in GBK, so the name is converted before the search.
    EXPECT_NE(tips->GetMarkup().find(gbk("木剑")), std::string::npos);
}

TEST_F(JishouWindow, AFullBagNeitherBuysNorTakesDown) {
    UIManagerEx::GetInstance()->Open(UI_JISHOULL);
    for (int i = 0; i < kBagSlots; ++i) put(i, makeItem("布衣", 10, 3, 3000 + i));
    // The price of 70 gold is below the 120 the player has, so money cannot be the reason for the
    // refusal; only the full bag is left.
    g_ShowItem[0] = shelfEntry("木剑", 20002, 70, 0);
    window_->RefreshDataXE(2, "");
    window_->GetShelfList()->doLayout();
    tapAt(centre(window_->GetShelfButtons()[0]));
    EXPECT_EQ(PromptManager::GetInstance()->GetText()->getString(), "背包已满,无法携带更多物品！");
    EXPECT_FALSE(window_->GetBuyDialog()->isVisible());
    // The refusal comes before anything is chosen, so no item id is left for a later OK to buy.
    EXPECT_EQ(window_->GetChosenItemId(), 0);
    EXPECT_EQ(window_->GetShelfList()->getItemCount(), 1u) << "the row stays";
}

TEST_F(JishouWindow, TheSellerListIsAskedForAtMostOnceASecondOfOpening) {
    const std::string own = g_MySelf->Name;
    auto reopen = [&](int64_t after) {
        // `after` is captured by value: the action runs when reopen has long returned, and a
        // reference to its parameter would be dead by then.
        return [this, after] {
            // Closing first makes the Open below a real opening; the clock moves on while the
            // window is closed.
            UIManagerEx::GetInstance()->Close(UI_JISHOULL);
            advance(after);
            UIManagerEx::GetInstance()->Open(UI_JISHOULL);
        };
    };
    // The clock stands at 0, 500 and 1500 ms. The second opening falls within the second and sends
    // nothing, and the third is 1500 ms after the last request, so it asks again.
    expectFrames({{"the first opening", reopen(0), {{9068, 0, 0, 0, 1, own, true}}},
                  {"500 ms later", reopen(500), {}},
                  {"1500 ms after the first", reopen(1000), {{9068, 0, 0, 0, 1, own, true}}}},
                 kCertification);
}

} // namespace
