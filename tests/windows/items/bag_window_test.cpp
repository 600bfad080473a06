// The bag window: its layout, what a refresh shows, and what its taps,
// double taps and drags do to the bag and send to the server.
#include <gtest/gtest.h>

#include "net/SendSocket.h"
#include "scene/QuickSlots.h"
#include "support/LayoutChecker.h"
#include "tests/net/RequestGroups.h"
#include "tests/windows/items/ItemWindowFixture.h"
#include "windows/social/ChatUI.h"

namespace {

using BagWindow = itemtest::ItemWindowFixture;

// Needs no HUD or windows, since only the layout file is examined. The loop adds item_0 to
// item_45, each of which must hold a sprite named icon.
TEST(BagLayout, HoldsEveryNamedWidgetAndFortySixCells) {
    std::vector<std::string> entries = {"backGround",           "backGround/gold_Text:Text",
                                        "backGround/Ingots_Text:Text", "backGround/gold_Btn:Button",
                                        "backGround/close_Btn:Button", "backGround/zhengli:Button",
                                        "backGround/huishou:Button",   "backGround/cangku:Button",
                                        "backGround/huiyuan:Button",   "backGround/ItemContainer"};
    for (int i = 0; i < 46; ++i) entries.push_back("backGround/ItemContainer/item_" + std::to_string(i) + "/icon:Sprite");
    EXPECT_TRUE(testsupport::checkLayout("BackPack.csb", entries));
}

TEST_F(BagWindow, IsMadeByTheHudWithItsTagsGridAndTouchOrder) {
    EXPECT_EQ(bag_->getTag(), UI_BACKPACK);
    EXPECT_EQ(bag_->getLocalZOrder(), 100);
    EXPECT_FALSE(bag_->isVisible());
    EXPECT_EQ(bag_->getContentSize(), bag_->GetBackground()->getContentSize());
    // From slot 6 on, the cells form rows of eight, 64 apart. Slot 45 is 39 places after slot 6,
    // which is 4 rows and 7 columns: x = 106 + 448 = 554 and y = 374 - 256 = 118.
    EXPECT_EQ(bag_->GetCell(6)->getPosition(), engine::Vec2(106, 374));
    EXPECT_EQ(bag_->GetCell(13)->getPosition(), engine::Vec2(106 + 7 * 64, 374));
    EXPECT_EQ(bag_->GetCell(45)->getPosition(), engine::Vec2(106 + 7 * 64, 118));
    const auto& nodes = bag_->GetTouchNodes();
    // The background comes first, then the cells in slot order, then five buttons, 52 nodes in
    // all.
    ASSERT_EQ(nodes.size(), 1u + 46u + 5u);
    const int tags[] = {103, 100, 101, 105, 106, 107};
    EXPECT_EQ(nodes.front()->getTag(), tags[0]);
    for (int i = 0; i < 46; ++i) {
        EXPECT_EQ(nodes[size_t(1 + i)]->getTag(), 102);
        // All the cells share tag 102, so the name is what tells one slot from another.
        EXPECT_EQ(nodes[size_t(1 + i)]->getName(), std::to_string(i));
    }
    // Index 0 is the background and 1 to 46 are the cells, so the first button is at 47.
    for (int i = 1; i < 6; ++i) EXPECT_EQ(nodes[size_t(46 + i)]->getTag(), tags[i]);
}

TEST_F(BagWindow, RefreshShowsIconsStackCountsAndMoney) {
    g_MySelf->GoldCoins = 1234;
    g_MySelf->Ingots = 56;
    put(0, makeItem("金创药", 0, 1, 11));
    put(8, makeItem("火符", 47, 2, 12, 30, 80, 5));
    // Icon 7 is the last of the eight generated frames, while 60 in the next line lies past the
    // end of the library.
    put(20, makeItem("木剑", 5, 7, 13));
    put(21, makeItem("坏图", 5, 60, 14)); // no such frame: nothing shown yet
    openBag();
    EXPECT_EQ(bag_->GetGoldText()->getString(), "金币: 1234");
    EXPECT_EQ(bag_->GetIngotsText()->getString(), "元宝: 56");
    for (int slot : {0, 8, 20}) EXPECT_TRUE(bag_->GetIcon(slot)->isVisible()) << slot;
    for (int slot : {1, 7, 21, 45}) EXPECT_FALSE(bag_->GetIcon(slot)->isVisible()) << slot;
    EXPECT_EQ(bag_->GetIcon(8)->getContentSize(), engine::Size(36, 36));
    EXPECT_EQ(bag_->GetCountLabel(8)->getString(), "x30");
    // 18 is half of the 36 unit icon, so the label sits at (23, 4), measured in the icon's space.
    EXPECT_EQ(bag_->GetCountLabel(8)->getPosition(), engine::Vec2(18 + 5, 18 - 14));
    EXPECT_EQ(bag_->GetCountLabel(0)->getString(), "");

    // Hidden, only the quick slots follow the bag.
    UIManagerEx::GetInstance()->Close(UI_BACKPACK);
    // The record is removed directly, because put would store a new one in its place. Slot 20 is
    // now empty, but its icon must stay as drawn until the bag is shown again.
    delete g_ItemArr[20];
    g_ItemArr[20] = nullptr;
    put(1, makeItem("金创药", 0, 1, 15));
    bag_->RefreshData();
    // Slot 1 is a quick slot, so its icon appears although the window is closed.
    EXPECT_TRUE(bag_->GetIcon(1)->isVisible());
    EXPECT_TRUE(bag_->GetIcon(20)->isVisible()) << "slot 20 is redrawn only when shown";
}

TEST_F(BagWindow, OpensBesideTheWindowsAlreadyShown) {
    openBag();
    // x is 0 and y is 360 - 280 = 80, which centres a height of 560 on a screen of 720.
    EXPECT_EQ(bag_->getPosition(), engine::Vec2(0, float(int(720 / 2 - 560 / 2))));
    UIManagerEx::GetInstance()->Close(UI_BACKPACK);
    openCharacter();
    EXPECT_EQ(character_->getPosition(), engine::Vec2(220, 150)) << "no bag: half its width, 150";
    UIManagerEx::GetInstance()->Close(UI_CHARACTERINFO);
    // The bag has to be open before the character window, which chooses its place when it opens:
    // (700, 100) here instead of (220, 150).
    openBag();
    openCharacter();
    EXPECT_EQ(character_->getPosition(), engine::Vec2(660 + 40, float(360 - 260)));
}

TEST_F(BagWindow, ATapSelectsAtOnceAndTheTooltipStepFollowsAfterThreeTenths) {
    put(10, makeItem("金创药", 0, 1, 21));
    openBag();
    tapAt(cellCentre(10));
    EXPECT_TRUE(bag_->GetSelectFrame()->isVisible());
    EXPECT_TRUE(bag_->IsTapPending());
    EXPECT_EQ(logged("singleClickItem"), 0u);
    // 350 ms is just past the three tenths during which a second tap would still make a double
    // tap.
    advance(350);
    EXPECT_FALSE(bag_->IsTapPending());
    EXPECT_EQ(logged("singleClickItem"), 1u);
    // The tooltip step leaves the id of the tapped item here, not its slot, which was 10.
    EXPECT_EQ(g_nitemidx, 21);
    EXPECT_TRUE(TipsManagerEx::GetInstance()->IsPresence()) << "the tooltip follows the tap";
    EXPECT_EQ(g_panduduankuang, 2);
    TipsManagerEx::GetInstance()->Close();

    // An empty cell cannot be pressed.
    down(cellCentre(11));
    EXPECT_EQ(bag_->GetPressedNode(), nullptr);
    up();
}

TEST_F(BagWindow, TouchesSendTheirRequests) {
    g_MySelf->GoldCoins = 500;
    openBag();
    // The buttons share one time of last use and ignore presses that follow too closely. Setting
    // it to 0 lets a row press at once without waiting.
    auto resetTime = [this] { bag_->SetLastButtonTime(0); };
    // The rows run in order on one bag, and later ones need what earlier ones left behind: item 43
    // is swapped, moved and dropped over several rows, and a held item blocks the next use. Rows
    // cannot be reordered or removed on their own.
    nettest::expectRequests(
        {
            {"double tap uses a potion",
             [&] {
                 put(10, makeItem("金创药", 0, 1, 31));
                 tapAt(cellCentre(10));

                 // No time passes between the two taps, so they count as a double tap and the
                 // single tap step does not run.
                 tapAt(cellCentre(10));
             },
             {{1006, 31, 0, 0, 0, gbk("金创药")}}},
            {"a second use while the first awaits its answer sends nothing",
             [&] {
                 put(11, makeItem("金创药", 0, 1, 32));
                 tapAt(cellCentre(11));
                 tapAt(cellCentre(11));
                 // No answer comes in this test, so the held potion is let go by hand. The 400 ms
                 // then end the double tap time, so these taps cannot join those of the next row.
                 g_EatingItem = nullptr;
                 advance(400);
             },
             {}},
            {"double tap wears a sword: it leaves the bag at once",
             [&] {
                 put(12, makeItem("木剑", 5, 2, 33));
                 tapAt(cellCentre(12));
                 tapAt(cellCentre(12));
                 EXPECT_EQ(g_ItemArr[12], nullptr);
                 // Place 1 is also the third number of the request: the item's id comes first,
                 // then where it is worn.
                 EXPECT_EQ(g_WaitingUseItem.Slot, 1);
                 EXPECT_EQ(g_WaitingUseItem.Item.ItemId, 33);
                 // Stands in for the server's answer; a later item could otherwise find this one
                 // still waiting.
                 ClearWaitingUseItem();
             },
             {{1003, 33, 1, 0, 0, gbk("木剑")}}},
            {"two bracelets go to places 5 and 6",
             [&] {
                 // The same cell serves both, because a worn item leaves the bag at once. Nothing
                 // is really put on here, so the change from place 5 to 6 does not come from the
                 // first bracelet being worn.
                 for (int id : {34, 35}) {
                     put(13, makeItem("手镯", 24, 3, id));
                     tapAt(cellCentre(13));
                     tapAt(cellCentre(13));
                     ClearWaitingUseItem();
                     advance(400);
                 }
             },
             {{1003, 34, 5, 0, 0, gbk("手镯")}, {1003, 35, 6, 0, 0, gbk("手镯")}}},
            {"two rings go to places 7 and 8, and a third to 7 again",
             [&] {
                 // The third ring shows that the places take turns: 7, 8, then 7 again.
                 for (int id : {36, 37, 38}) {
                     put(13, makeItem("戒指", 22, 3, id));
                     tapAt(cellCentre(13));
                     tapAt(cellCentre(13));
                     ClearWaitingUseItem();
                     advance(400);
                 }
             },
             {{1003, 36, 7, 0, 0, gbk("戒指")}, {1003, 37, 8, 0, 0, gbk("戒指")}, {1003, 38, 7, 0, 0, gbk("戒指")}}},
            {"merging 30 onto 50 of at most 80",
             [&] {
                 // 30 + 50 = 80 just fits the limit, so a request goes out with the dragged
                 // stack's id, 40, before the target's, 41.
                 put(14, makeItem("火符", 47, 2, 40, 30, 80, 5));
                 put(15, makeItem("火符", 47, 2, 41, 50, 80, 5));
                 dragTo(cellCentre(14), cellCentre(15));
                 // The two swap first; the dragged stack then leaves the bag.
                 EXPECT_EQ(g_ItemArr[15], nullptr);
                 ASSERT_NE(g_ItemArr[14], nullptr);
                 EXPECT_EQ(g_ItemArr[14]->ItemId, 41);
             },
             {{9110, 40, 41, 0, 0, "1"}}},
            {"at most 79 the stacks only swap",
             [&] {
                 // 30 + 50 = 80 is one over this limit, so the stacks change places and nothing is
                 // sent.
                 put(16, makeItem("火符", 47, 2, 42, 30, 79, 5));
                 put(17, makeItem("火符", 47, 2, 43, 50, 79, 5));
                 dragTo(cellCentre(16), cellCentre(17));
                 ASSERT_NE(g_ItemArr[16], nullptr);
                 EXPECT_EQ(g_ItemArr[16]->ItemId, 43);
                 EXPECT_EQ(g_ItemArr[17]->ItemId, 42);
             },
             {}},
            {"a stack may not go to a quick slot",
             [&] {
                 // Slot 2 is one of the first six, the quick slots. The item must stay in slot 16
                 // and its icon must go back to its resting place in the cell.
                 dragTo(cellCentre(16), cellCentre(2));
                 EXPECT_EQ(g_ItemArr[16]->ItemId, 43);
                 EXPECT_EQ(g_ItemArr[2], nullptr);
                 EXPECT_EQ(bag_->GetIcon(16)->getPosition(), engine::Vec2(23, 23));
             },
             {}},
            {"onto an empty cell the item moves",
             [&] {
                 // Moving within the bag is a local matter, so the row expects no request.
                 dragTo(cellCentre(16), cellCentre(30));
                 EXPECT_EQ(g_ItemArr[16], nullptr);
                 ASSERT_NE(g_ItemArr[30], nullptr);
                 EXPECT_EQ(g_ItemArr[30]->ItemId, 43);
             },
             {}},
            {"onto the bag's own background it only returns",
             [&] {
                 // The offset from the close button leads to a point on the background that
                 // belongs to no cell.
                 dragTo(cellCentre(30), centre(bag_->GetButton(BackPackUI::kCloseTag)) + engine::Vec2(-60, -20));
                 EXPECT_NE(g_ItemArr[30], nullptr);
             },
             {}},
            {"out of every window it is dropped and held until the answer",
             [&] {
                 // The pointer is kept to show that the very same record is handed from the bag
                 // slot to g_EatingItem, not a copy of it.
                 TClientItem* item = g_ItemArr[30];
                 dragTo(cellCentre(30), {1200, 600});
                 EXPECT_EQ(g_ItemArr[30], nullptr);
                 EXPECT_EQ(g_EatingItem, item);
                 EXPECT_FALSE(bag_->GetIcon(30)->isVisible());
             },
             {{1000, 43, 0, 0, 0, gbk("火符")}}},
            {"a second drop waits for the first answer",
             [&] {
                 put(31, makeItem("木剑", 5, 2, 44));
                 dragTo(cellCentre(31), {1200, 600});
                 EXPECT_NE(g_ItemArr[31], nullptr);
                 // The record dropped in the row before is still held and no longer has a bag
                 // slot, so it is freed here.
                 FreeItemRecord(g_EatingItem);
             },
             {}},
            {"tidy", [&] { tap(bag_->GetButton(BackPackUI::kTidyTag)); }, {{81, 0, 0, 0, 0, ""}}},
            {"tidy again within two seconds", [&] { tap(bag_->GetButton(BackPackUI::kTidyTag)); }, {}},
            {"recycle within a second of the tidy", [&] { tap(bag_->GetButton(BackPackUI::kRecycleTag)); }, {}},
            {"recycle",
             [&] {
                 // The tidy press above also held back recycling, as the time is shared; with it
                 // cleared, the same press now sends.
                 resetTime();
                 tap(bag_->GetButton(BackPackUI::kRecycleTag));
             },
             {{3030, 0, 0, 0, 0, gbk("@回收")}}},
            {"storage",
             [&] {
                 resetTime();
                 tap(bag_->GetButton(BackPackUI::kStorageTag));
             },
             {{3030, 0, 0, 0, 0, gbk("@仓库")}}},
            {"member",
             [&] {
                 resetTime();
                 tap(bag_->GetButton(BackPackUI::kMemberTag));
             },
             {{3030, 0, 0, 0, 0, gbk("@会员")}}},
            {"gold: the amount typed, confirmed",
             [&] {
                 tap(bag_->GetButton(BackPackUI::kGoldTag));
                 EXPECT_TRUE(PromptManager::GetInstance()->IsPresence());
                 // Fills in what the prompt would leave after typing, so the callback can be
                 // called directly with each amount.
                 g_strCallBackInput = "25";
                 bag_->DiscardGold(PROMPT_BTN_CONFIRM);
                 // Empty, not a number, zero, negative and digits followed by a letter: none of
                 // these may send, so the single request expected is the 25 above.
                 for (const char* bad : {"", "abc", "0", "-5", "12x"}) {
                     g_strCallBackInput = bad;
                     bag_->DiscardGold(PROMPT_BTN_CONFIRM);
                 }
                 // The amount is valid again, so only the cancel button can be what stops the
                 // request.
                 g_strCallBackInput = "25";
                 bag_->DiscardGold(PROMPT_BTN_CANCEL);
                 // No button of the prompt was pressed, as the callback was called directly, so
                 // the box is still up.
                 PromptManager::GetInstance()->Close();
             },
             {{1016, 25, 0, 0, 0, ""}}},
        },
        kCertification);
    EXPECT_GE(logged("doubleClickItem"), 3u);
}

TEST_F(BagWindow, TidyPromptsTellWhyNothingWasSent) {
    openBag();
    tap(bag_->GetButton(BackPackUI::kTidyTag));
    tap(bag_->GetButton(BackPackUI::kTidyTag));
    // The button must return to full size even when its press is refused.
    EXPECT_EQ(bag_->GetButton(BackPackUI::kTidyTag)->getScale(), 1.0f);
    MainUILayer* hud = CurrentMainUILayer();
    ASSERT_NE(hud, nullptr);
    // The check has to stop the test, because back() on an empty list is undefined.
    ASSERT_FALSE(hud->GetCenterPrompts().empty());
    EXPECT_EQ(hud->GetCenterPrompts().back(), gbk("您整理太快了"));
}

} // namespace
