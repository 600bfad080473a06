// The character window: its layout, tabs, the status and attribute texts,
// the equipment on the figure, and taking items off by double tap or by a
// drag onto the bag; items dragged from the bag onto it are put on.
#include <gtest/gtest.h>

#include "messages/GroupMessages.h"
#include "support/LayoutChecker.h"
#include "tests/net/RequestGroups.h"
#include "tests/windows/items/ItemWindowFixture.h"

namespace {

using CharacterWindow = itemtest::ItemWindowFixture;

// Five tabs, their panels' main widgets and thirteen equipment slots are expected under these
// names. The hair has an icon too but is not one of the slots, so it is listed apart from them.
TEST(CharacterLayout, HoldsEveryNamedWidget) {
    std::vector<std::string> entries = {"backGround/close_Btn", "backGround/name:Text",
                                        "backGround/equipTab:Sprite", "backGround/statusTab:Sprite",
                                        "backGround/skillTab:Sprite", "backGround/attributesTab:Sprite",
                                        "backGround/chenghaoTab:Sprite", "backGround/chenghaoPanel",
                                        "backGround/skillPanel/peizhi", "backGround/statusPanel/ListView:ListView",
                                        "backGround/propertyPanel/ListView:ListView", "backGround/equipPanel/body:Sprite",
                                        "backGround/equipPanel/guildName:Text", "backGround/equipPanel/hair/icon:Sprite"};
    for (const char* slot : {"clothes", "weapon", "medal", "necklace", "helmet", "bracelet_left", "bracelet_right",
                             "ring_left", "ring_right", "poison", "belt", "shoes", "stone"})
        entries.push_back(std::string("backGround/equipPanel/") + slot + "/icon:Sprite");
    EXPECT_TRUE(testsupport::checkLayout("Character.csb", entries));
}

TEST_F(CharacterWindow, TwoWindowsWithTaggedSlotsAndTheirTouchOrder) {
    auto* other = dynamic_cast<CharacterInfoUI*>(UIManagerEx::GetInstance()->GetUI(UI_OTHERCHARACTER));
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, character_);
    const auto& nodes = character_->GetTouchNodes();
    // Asserted before the indexing below: of the 20 nodes, index 0 stands alone, 1 to 5 are the
    // tabs, 6 to 18 the slots, and 19 is the last one.
    ASSERT_EQ(nodes.size(), 1u + 5u + 13u + 1u);
    EXPECT_EQ(nodes[0]->getTag(), 100);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(nodes[size_t(1 + i)]->getTag(), 102 + i);
    // All slots share tag 101, so the name, which is the slot number as text, is what tells them
    // apart. Each number from 0 to 12 appears once, and the clothes in slot 0 come last.
    const char* order[] = {"3", "2", "6", "8", "11", "10", "7", "5", "9", "12", "4", "1", "0"};
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(nodes[size_t(6 + i)]->getTag(), 101);
        EXPECT_EQ(nodes[size_t(6 + i)]->getName(), order[i]);
    }
    EXPECT_EQ(nodes.back()->getTag(), 2000);
    // The panels lie on the same spot, so showing more than one at a time would draw them over
    // each other.
    for (int p = 0; p < 5; ++p) EXPECT_EQ(character_->GetPanel(p)->getPosition(), engine::Vec2(163, 219));
}

TEST_F(CharacterWindow, TabsShowOnePanelWithTheSelectedTabOnTop) {
    openCharacter();
    const int topTab[] = {0, 1, 2, 3, 4};
    for (int type : topTab) {
        tap(character_->GetTab(type));
        EXPECT_EQ(character_->GetPanelType(), type);
        for (int p = 0; p < 5; ++p) {
            EXPECT_EQ(character_->GetPanel(p)->isVisible(), p == type) << type << " " << p;
            // Comparing the two truth values checks both directions: the selected tab must have
            // order 5 and the other four must not.
            EXPECT_EQ(character_->GetTab(p)->getLocalZOrder() == 5, p == type) << type << " " << p;
        }
    }
    // The other player's window keeps its tab.
    auto* other = dynamic_cast<CharacterInfoUI*>(UIManagerEx::GetInstance()->Open(UI_OTHERCHARACTER));
    ASSERT_NE(other, nullptr);
    other->RefreshPanel();
    // The same kind of tap that switches the player's own window must leave this one on the
    // equipment panel.
    tap(other->GetTab(3));
    EXPECT_EQ(other->GetPanelType(), PANEL_EQUIP);
}

// The inputs are mostly different from one another, so a value shown in the wrong row changes the
// text. Fields that are not set here are expected as 0, or as an empty guild name.
TEST_F(CharacterWindow, StatusAndAttributeTextsRowByRow) {
    TActor& me = *g_MySelf;
    me.Job = 2;
    me.Ability.CharLevel = 35;
    me.Ability.HP = 120;
    me.Ability.MaxHP = 300;
    me.Ability.MP = 40;
    me.Ability.MaxMP = 90;
    me.Ability.DefenseLo = 3;
    me.Ability.DefenseHi = 9;
    me.Ability.Experience = 5000;
    me.Ability.ExpToLevel = 9000;
    me.Ability.WristWeight = 12;
    me.Ability.WristWeightMax = 30;
    me.GoldCoins = 777;
    // A negative amount has to appear with its sign, as -1 in the last but one row of the status
    // text.
    me.Diamonds = -1;
    me.Luck = 2;
    TDefaultMessage stats;
    stats.Object = 3;         // magic evasion
    stats.P1 = (4 << 8) | 15; // agility 4, accuracy 15
    // Both words hold two values, one per byte, and the text shows them times ten: the low byte 2
    // becomes +20% poison evasion and the high byte 1 becomes +10% poison recovery. In P3, 6 gives
    // +60% health recovery and 5 gives +50% magic recovery.
    stats.P2 = (1 << 8) | 2;
    stats.P3 = (5 << 8) | 6;
    ClientGetMyStatistics(stats, "");

    // The text is built in the game's encoding and converted to UTF-8 for the comparison. The wide
    // spaces inside the labels are part of the expected string.
    const std::string status = CharsetConvert::a2u(CharacterInfoUI::StatusText().c_str());
    EXPECT_EQ(status,
              "  职　  业 : 道士\n\n  等　  级 : 35级\n\n  行　  会 : \n\n  生 命 值 : 120 / 300\n\n"
              "  魔 法 值 : 40 / 90\n\n  防　  御 : 3 - 9\n\n  魔　  御 : 0 - 0\n\n  攻　  击 : 0 - 0\n\n"
              "  魔　  法 : 0 - 0\n\n  道　  术 : 0 - 0\n\n  金　  币 : 777\n\n  元　  宝 : 0\n\n"
              "  灵　  符 : 0\n\n  金 刚 石 : -1\n\n  游 戏 币 : 0");
    const std::string attributes = CharsetConvert::a2u(CharacterInfoUI::AttributesText().c_str());
    EXPECT_EQ(attributes,
              "  当前经验 : 5000\n\n  升级经验 : 9000\n\n  腕　　力 : 12/30\n\n  穿戴重量 : 0/0\n\n"
              "  背包重量 : 0/0\n\n  准　　确 : 15\n\n  敏　　捷 : 4\n\n  魔法躲避 : +30%\n\n"
              "  毒物躲避 : +20%\n\n  中毒恢复 : +10%\n\n  体力恢复 : +60%\n\n  魔法恢复 : +50%\n\n"
              "  幸 运 值 : 2\n\n  罪 恶 值 : 0");

    // Each refresh leaves one label in the list.
    openCharacter(PANEL_STATUS);
    // Opening has filled the list already, so a refresh that added without clearing would leave
    // two labels.
    character_->RefreshData();
    auto* list = character_->GetPanel(PANEL_STATUS)->getChildByNameAs<engine::ui::ListView>("ListView");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItemCount(), 1u);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(list->getItem(0))->getString(), status);
    g_MySelf->GuildName = CharsetConvert::u2a("天下");
    openCharacter(PANEL_STATUS);
    EXPECT_NE(dynamic_cast<engine::ui::Text*>(list->getItem(0))->getString().find("行　  会 : 天下"), std::string::npos);
}

TEST_F(CharacterWindow, EquipmentShowsOnTheFigureAndInSlots) {
    g_MySelf->Sex = 1;
    g_MySelf->Hair = 2;
    wear(0, "布衣", 10, 1, 51);
    wear(3, "项链", 19, 2, 52);
    wear(4, "头盔", 15, 3, 53);
    // Slot 14 lies beyond the window's slots 0 to 12, so this item has no icon to go to and must
    // not disturb the others.
    wear(14, "别的", 16, 4, 54);
    openCharacter();
    EXPECT_EQ(character_->GetNameText()->getString(), "勇士");
    EXPECT_TRUE(character_->GetHairIcon()->isVisible());
    for (int p : {0, 3, 4}) EXPECT_TRUE(character_->GetSlotIcon(p)->isVisible()) << p;
    for (int p : {1, 2, 5, 12}) EXPECT_FALSE(character_->GetSlotIcon(p)->isVisible()) << p;
    // The worn pictures have draw offsets (-20, 60).
    EXPECT_EQ(character_->GetSlotIcon(0)->getPosition(), engine::Vec2(-20, -60));
    // The vertical draw offset is subtracted, since y grows upwards here. The helmet starts 5
    // units higher than the clothes, giving 5 - 60 = -55.
    EXPECT_EQ(character_->GetSlotIcon(4)->getPosition(), engine::Vec2(-20, 5 - 60));
    // The necklace ignores its picture's draw offset and sits at a fixed point in its slot.
    EXPECT_EQ(character_->GetSlotIcon(3)->getPosition(), engine::Vec2(25, 25));

    // A touch on an item while another tab is shown is not the window's.
    character_->SetPanelType(PANEL_STATUS);
    // The window may still accept the touch; what fails the test is a pressed node on the hidden
    // panel. The touch is then released so that it does not stay open.
    EXPECT_FALSE(down(centre(character_->GetSlotIcon(3)->getParent())) && character_->GetPressedNode());
    up();
}

TEST_F(CharacterWindow, TakeOffAndPutOnByTapsAndDrags) {
    wear(3, "项链", 19, 2, 61);
    wear(0, "布衣", 10, 1, 62);
    openBag();
    openCharacter();
    // The same icon nodes are used through all the steps, which run in order and share the worn
    // items, the waiting item and the log.
    engine::Node* necklace = character_->GetSlotIcon(3);
    engine::Node* clothes = character_->GetSlotIcon(0);
    nettest::expectRequests(
        {
            {"one tap sends nothing",
             [&] {
                 tapAt(centre(necklace->getParent()));
                 // The first tap is held back in case a second follows. Once 350 ms have passed
                 // without one, it counts as a single click and opens the tooltip.
                 EXPECT_TRUE(character_->IsTapPending());
                 advance(350);
                 EXPECT_EQ(logged("singleClickItem"), 1u);
                 EXPECT_TRUE(TipsManagerEx::GetInstance()->IsPresence());
                 TipsManagerEx::GetInstance()->Close();
             },
             {}},
            {"a double tap takes off once",
             [&] {
                 tapAt(centre(necklace->getParent()));
                 tapAt(centre(necklace->getParent()));
                 EXPECT_EQ(g_WaitingUseItem.Slot, 3);
                 EXPECT_EQ(g_WaitingUseItem.Item.ItemId, 61);
                 advance(350);
                 // The log is never emptied between steps, so the count of 1 is still the single
                 // click from the step before.
                 EXPECT_EQ(logged("singleClickItem"), 1u) << "no tooltip after a double tap";
                 EXPECT_FALSE(TipsManagerEx::GetInstance()->IsPresence());
             },
             {{1004, 61, 3, 0, 0, gbk("项链")}}},
            {"nothing else while one waits",
             [&] {
                 tapAt(centre(necklace->getParent()));
                 tapAt(centre(necklace->getParent()));
                 // Drops the item left waiting by the double tap. Until then further take-offs are
                 // refused, and the next drag would send nothing.
                 ClearWaitingUseItem();
             },
             {}},
            {"dragged onto the bag the clothes come off and return to the figure",
             [&] {
                 const engine::Vec2 home = clothes->getPosition();
                 dragTo(centre(clothes), cellCentre(20));
                 EXPECT_EQ(clothes->getPosition(), home);
                 ClearWaitingUseItem();
             },
             {{1004, 62, 0, 0, 0, gbk("布衣")}}},
            {"dragged elsewhere the item only returns",
             [&] {
                 dragTo(centre(necklace->getParent()), {1240, 680});
                 EXPECT_EQ(necklace->getPosition(), engine::Vec2(25, 25));
             },
             {}},
            {"a bag item dropped on the window is put on",
             [&] {
                 // The drop lands on a tab, not on a slot, so slot 7 in the request cannot come
                 // from the drop point. The bag cell is emptied at once, without waiting for an
                 // answer.
                 put(22, makeItem("戒指", 22, 4, 63));
                 dragTo(cellCentre(22), centre(character_->GetTab(0)));
                 EXPECT_EQ(g_ItemArr[22], nullptr);
                 ClearWaitingUseItem();
             },
             {{1003, 63, 7, 0, 0, gbk("戒指")}}},
        },
        kCertification);
}

TEST_F(CharacterWindow, CloseAndConfigureButtons) {
    openCharacter(PANEL_EQUIP);
    // The touch is given straight to this window, so the result is its own answer and no other
    // window can take the press.
    auto touch = engine::make<engine::Touch>(0);
    touch->begin(centre(character_->GetConfigureButton()));
    EXPECT_FALSE(character_->TouchDown(touch.get())) << "the skills panel is hidden";
    EXPECT_EQ(character_->GetPressedNode(), nullptr);
    openCharacter(PANEL_SKILL);
    tap(character_->GetConfigureButton());
    EXPECT_FALSE(character_->isVisible());
    // The button must be back at full size after the tap, or it would look pressed when the window
    // is shown again.
    EXPECT_EQ(character_->GetConfigureButton()->getScale(), 1.0f);
    // The configure button has hidden the window, so it must be opened again before the close
    // button can be tried.
    openCharacter(PANEL_STATUS);
    tap(character_->GetCloseButton());
    EXPECT_FALSE(character_->isVisible());
}

} // namespace
