// The item windows drawn by the software renderer with generated items,
// saved as PNG files under "screens/" beside the test program. Not compared pixel by pixel: the panels must be
// drawn, the item icons (pictures of noise) must stand in their cells, and
// the captions only the layouts write must be drawn. The windows live for the
// process and were built before real font metrics were on: their labels are
// laid out again before each picture.
#include <gtest/gtest.h>

#include <functional>

#include "messages/GroupMessages.h"
#include "messages/ItemMessages.h"
#include "messages/MerchantReplies.h"
#include "tests/windows/items/ItemWindowFixture.h"
#include "messages/ReplyRecords.h"
#include "messages/TClientMagic.h"
#include "support/SoftScreen.h"
#include "windows/items/BuyUI.h"
#include "windows/items/DepotUI.h"
#include "windows/items/JishoullUI.h"
#include "windows/items/MallUI.h"
#include "windows/items/SellUI.h"
#include "windows/items/StallUI.h"
#include "windows/items/TransactionUI.h"

namespace {

// Fills the global item tables, opens each window, renders a frame to a PNG and judges the picture
// by counting pixels instead of comparing images. shootPanel handles one window from opening to
// closing, while captionPixels reopens a window to look for the light pixels of one label. Labels
// have to be laid out again after the contents are set and before the frame is drawn. The tables
// are global and hold plain pointers, so the tests free and reset much of what they put there
// themselves.
class ItemScreenshot : public testsupport::SoftScreen<itemtest::ItemWindowFixture> {
protected:
    // Opens window `id`, lets `prepare` fill it, draws and saves it as `file`,
    // checks that its panel and its item pictures are drawn, and closes it.
    void shootPanel(UINAME id, const char* file, const std::function<void(UIBase*)>& prepare) {
        SCOPED_TRACE(file);
        UIBase* w = UIManagerEx::GetInstance()->Open(id);
        // A failed assertion leaves only this helper, so the calling loop goes on to the next
        // window.
        ASSERT_NE(w, nullptr);
        // Runs before the labels are laid out, because it may change their texts.
        prepare(w);
        testsupport::RelayoutLabels(w);
        frame();
        save(file);
        const engine::Rect box = w->getBoundingBox();
        // At least nine tenths of the panel's area must be drawn: a panel of 500 by 400 has 200000
        // pixels and needs more than 180000.
        EXPECT_GT(drawn(box), int(box.size.width * box.size.height) * 9 / 10) << "the panel is drawn";
        // The noise icons bring in many different colours; a panel without them would stay well
        // below this limit.
        EXPECT_GT(colours(box), 200) << "with its item pictures";
        UIManagerEx::GetInstance()->Close(id);
    }
    // Light pixels where the label showing `caption` stands in window `id`,
    // drawn again as the picture was.
    int captionPixels(UINAME id, const char* caption) {
        SCOPED_TRACE(caption);
        UIBase* w = UIManagerEx::GetInstance()->Open(id);
        // An ASSERT cannot be used in a function that returns a value, hence the expectation and
        // the separate null check.
        EXPECT_NE(w, nullptr);
        if (!w) return 0;
        testsupport::RelayoutLabels(w);
        frame();
        const engine::Label* label = testsupport::FindLabel(w, caption);
        EXPECT_NE(label, nullptr) << "the layout sets the caption";
        // Blue is not tested, so both white and yellow letters count. A missing label gives 0,
        // which also fails the caller's limit, and the window is still closed below.
        const int n = label ? countPixels(label->getWorldBoundingBox(),
                                          [](const engine::Color4B& c) { return c.r > 200 && c.g > 180; })
                            : 0;
        UIManagerEx::GetInstance()->Close(id);
        return n;
    }
};

TEST_F(ItemScreenshot, BagAndCharacterWindowsAreDrawnWithTheirItems) {
    g_MySelf->GoldCoins = 98765;
    g_MySelf->Ingots = 120;
    put(0, makeItem("金创药", 0, 1, 81));
    put(6, makeItem("火符", 47, 2, 82, 30, 80, 5));
    put(9, makeItem("木剑", 5, 3, 83));
    put(44, makeItem("手镯", 24, 4, 84));
    wear(0, "布衣", 10, 1, 85);
    wear(3, "项链", 19, 2, 86);
    wear(7, "戒指", 22, 5, 87);
    openBag();
    openCharacter();
    frame();
    frame();
    save("bag_and_character.png");

    const engine::Rect bag = bag_->getBoundingBox();
    EXPECT_GT(drawn(bag), int(bag.size.width * bag.size.height) * 9 / 10) << "the bag panel is drawn";
    // The same four slots that were filled above, measured one by one so a failure names its slot.
    for (int slot : {0, 6, 9, 44}) {
        const engine::Rect icon = bag_->GetIcon(slot)->getWorldBoundingBox();
        EXPECT_GT(colours(icon), 100) << "slot " << slot << " shows its icon";
    }
    // The counterpart to the loop above: a cell without an item has few colours, which shows that
    // the 100 there comes from the icon and not from the cell's background.
    EXPECT_LT(colours(bag_->GetCell(10)->getWorldBoundingBox()), 40) << "an empty cell";
    const engine::Rect character = character_->getBoundingBox();
    EXPECT_GT(drawn(character), int(character.size.width * character.size.height) * 9 / 10);
    // Slot 3 holds the necklace put on above.
    EXPECT_GT(colours(character_->GetSlotIcon(3)->getWorldBoundingBox()), 100);

    // The bag is closed so that the second picture shows the character window without it.
    UIManagerEx::GetInstance()->Close(UI_BACKPACK);
    character_->SetPanelType(PANEL_STATUS);
    // The panel is refreshed after its type is set and before the frame, so the picture shows the
    // status page.
    character_->RefreshPanel();
    frame();
    save("character_status.png");
    const engine::Node* list = character_->GetPanel(PANEL_STATUS)->getChildByName("ListView");
    // Nearly white pixels only, with all three channels above 200, which separates the letters
    // from the coloured background.
    const int bright = countPixels(list->getWorldBoundingBox(),
                                   [](const engine::Color4B& c) { return c.r > 200 && c.g > 200 && c.b > 200; });
    EXPECT_GT(bright, 500) << "the status text is written";
}

TEST_F(ItemScreenshot, MerchantDepotAndTradeWindowsAreDrawn) {
    g_SellDlgItem = makeItem("木剑", 5, 3, 91);
    g_sSellPriceStr = "120";
    g_SaveItemList[0] = makeItem("火符", 47, 2, 92, 20, 80, 5);
    // One item on each side of the trade and in different places, 0 and 1, so each side has both a
    // filled and an empty cell.
    g_DealItems[0] = makeItem("布衣", 10, 4, 93);
    g_DealRemoteItems[1] = makeItem("项链", 19, 5, 94);
    // The globals hold converted text, not the UTF-8 of the literals.
    g_sDealWho = CharsetConvert::u2a("对手");
    auto* goods = new TGoodsRow();
    goods->GoodsName = CharsetConvert::u2a("金创药");
    goods->GoodsIcon = 1;
    goods->GoodsPrice = 50;
    MenuList.push_back(goods);
    struct Shot {
        UINAME id;
        const char* file;
    } shots[] = {{UI_SELL, "sell.png"}, {UI_DEPOT, "depot.png"}, {UI_TRANSACTION, "trade.png"}, {UI_BUY, "buy.png"}};
    for (const Shot& shot : shots) {
        // Only the sell window is refreshed by hand; the other three are drawn as Open leaves
        // them.
        shootPanel(shot.id, shot.file, [&shot](UIBase* w) {
            if (shot.id == UI_SELL) w->RefreshData();
        });
        // The depot opens the bag beside it. Closing the bag each round keeps it out of the next
        // picture.
        UIManagerEx::GetInstance()->Close(UI_BACKPACK);
    }
    delete g_SellDlgItem;
    g_SellDlgItem = nullptr;
    g_sSellPriceStr.clear();
    ClearSaveItemList();
    // The loop variable is a reference to the pointer, so the null is written into the array
    // itself and no freed item stays behind.
    for (TClientItem*& item : g_DealItems) {
        delete item;
        item = nullptr;
    }
    for (TClientItem*& item : g_DealRemoteItems) {
        delete item;
        item = nullptr;
    }
    g_sDealWho.clear();
    // The list does not own its rows: the row is deleted here and the list emptied straight after,
    // before anything can read the old pointer.
    delete goods;
    MenuList.clear();
}

TEST_F(ItemScreenshot, MallStallAndConsignmentWindowsAreDrawnWithTheirGoods) {
    g_MySelf->GoldCoins = 4321;
    g_MySelf->Ingots = 99;
    // Five offers with alternating names and prices from 12345 up to 61725. The item is copied
    // into the offer by value, so the temporary may be freed at the end of each round.
    for (int i = 0; i < 5; ++i) {
        std::unique_ptr<TClientItem> item(makeItem(i % 2 ? "布衣" : "木剑", 5, i + 1, 0));
        auto* offer = new TShopInfo();
        offer->Item = *item;
        offer->SetMallPrice(12345 * (i + 1));
        offer->Item.Reserved145[0] = uint8_t(i % 2);
        g_ShopItemList.push_back(offer);
    }
    // Slots 1 and 2 stay empty, so the windows have to cope with gaps between the goods.
    for (int i : {0, 3, 4}) {
        std::unique_ptr<TClientItem> item(makeItem("火符", 47, i + 1, 700 + i, 20, 80, 5));
        auto* entry = new SmyshopItem();
        entry->Item = *item;
        entry->Price = 10 * (i + 1);
        g_MyshopItem[i] = entry;
        // A second object, not the same pointer: g_ShowItem is deleted at the end of this test,
        // and a shared entry would leave g_MyshopItem pointing at freed memory.
        g_ShowItem[i] = new SmyshopItem(*entry);
    }
    struct Shot {
        UINAME id;
        const char* file;
    } shots[] = {{UI_MALL, "mall.png"}, {UI_STALL, "stall.png"}, {UI_JISHOULL, "consignment.png"}};
    for (const Shot& shot : shots) {
        // One callback serves all three windows: each cast gives null for the other types, so only
        // the matching call runs, followed by the common refresh.
        shootPanel(shot.id, shot.file, [](UIBase* w) {
            if (auto* mall = dynamic_cast<MallUI*>(w)) mall->RefresIocnhData(4, 4);
            // The argument 2 builds the shelf from g_ShowItem, which has to be filled by then.
            if (auto* shop = dynamic_cast<JishoullUI*>(w)) shop->RefreshDataXE(2, "");
            w->RefreshData();
        });
    }
    // The written captions: light pixels on the mall's money and the stall's buttons.
    auto light = [&](const engine::Rect& r) {
        return countPixels(r, [](const engine::Color4B& c) { return c.r > 200 && c.g > 180; });
    };
    // shootPanel closed the stall, so it is opened, laid out and drawn again before its button is
    // measured.
    auto* stall = dynamic_cast<StallUI*>(UIManagerEx::GetInstance()->Open(UI_STALL));
    ASSERT_NE(stall, nullptr);
    testsupport::RelayoutLabels(stall);
    frame();
    EXPECT_GT(light(stall->GetNode(StallUI::kStartTag)->getWorldBoundingBox()), 30) << "the start button's caption";
    UIManagerEx::GetInstance()->Close(UI_STALL);
    // Captions that only the layouts write, with no code setting them.
    const struct {
        UINAME id;
        const char* caption;
    } captions[] = {{UI_MALL, "金币:"}, {UI_MALL, "总价:"}, {UI_STALL, "摊位名:"}, {UI_JISHOULL, "元宝:"}};
    // Each call opens and closes its own window, so the two mall captions are measured in two
    // separate frames.
    for (const auto& c : captions) EXPECT_GT(captionPixels(c.id, c.caption), 20) << "window " << c.id;
    for (SmyshopItem*& e : g_ShowItem) {
        delete e;
        e = nullptr;
    }
    ClearReplyLists();
}

TEST_F(ItemScreenshot, SkillsAndTitlesTabsAreDrawnWithTheirRows) {
    auto* fire = new TClientMagic();
    const std::string name = CharsetConvert::u2a("火球术");
    // The length is that of the converted name, not of the UTF-8 literal, whose three characters
    // take nine bytes.
    fire->MagicNameLen = uint8_t(name.size());
    // std::string::copy writes no terminating zero and stops at the size of the field, so the
    // length set above tells where the name ends.
    name.copy(fire->MagicName, sizeof fire->MagicName);
    fire->MagicId = 1;
    fire->Level = 3;
    g_MagicList.push_back(fire);
    // The skill is already in g_MagicList when the panel opens, so its row is there for the first
    // frame.
    openCharacter(PANEL_SKILL);
    frame();
    save("character_skills.png");
    const engine::Rect row = character_->GetSkillList()->getItem(0)->getWorldBoundingBox();
    EXPECT_GT(colours(row), 100) << "the skill's icon and texts";
    delete fire;
    g_MagicList.clear();
}

} // namespace
