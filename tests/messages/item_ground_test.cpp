// Ground items: they appear once per id, take their colour, glow, weight and
// filter defaults from a full body, vanish with their node and label, and
// answer the name, highlight and pick-up queries from the item filter.
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "messages/GroundItems.h"
#include "messages/ItemMessagesFixture.h"

using namespace messagestest;
using namespace testsupport;

namespace {

using GroundItemsTest = ItemMessagesFixture;

// Written as bytes, so the value does not depend on the encoding in which the source is read.
const std::string kGold = "\xBD\xF0\xB1\xD2"; // 金币

TEST_F(GroundItemsTest, AFullBodySetsColourGlowWeightAndFilterDefaults) {
    struct Case {
        const char* what;
        std::string body;
        int colour, glowStart, glowFrames, offX, offY, weight;
        bool filterMade;
    };
    // The body is cut at "@" into name, colour, glow, filter and weight. A colour of 0 turns into
    // 255, while 12 stays 12. The glow needs all four numbers, so "1,2,3" leaves all its fields at
    // 0. With fewer than five pieces only the name is taken, and the colour stays 0 instead of
    // becoming 255.
    const Case cases[] = {
        {"five pieces", "ore@0@1,2,3,4@5:101@7", 255, 1, 2, 3, 4, 7, true},
        {"a colour of its own", "ore@12@1,2,3@5:1@2", 12, 0, 0, 0, 0, 2, true},
        {"four pieces: the name only", "ore@12@1,2,3,4@5:101", 0, 0, 0, 0, 0, 0, false},
        {"a filter piece without its flags", "ore@12@1,2,3,4@5@3", 12, 1, 2, 3, 4, 3, false},
    };
    int id = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The filter entry for "ore" made by one case must not survive into the next, or the cases
        // that expect no entry would find the old one.
        ResetItemState();
        g_Droped = false;
        Deliver(Message(610, ++id, 30, 40, 9, 0, Text(c.body)));
        // The record is read through index 0 just below, so an empty list must end the test first.
        ASSERT_EQ(g_DropedItemList.size(), 1u);
        const TDropItem& item = *g_DropedItemList[0];
        EXPECT_EQ(item.Name, "ore");
        EXPECT_EQ(item.X, 30);
        EXPECT_EQ(item.Y, 40);
        EXPECT_EQ(item.Id, id);
        EXPECT_EQ(item.Looks, 9);
        EXPECT_EQ(item.NameColor, c.colour);
        EXPECT_EQ(item.EffectStart, c.glowStart);
        EXPECT_EQ(item.EffectFrames, c.glowFrames);
        EXPECT_EQ(item.EffectOffsetX, c.offX);
        EXPECT_EQ(item.EffectOffsetY, c.offY);
        EXPECT_EQ(item.Weight, c.weight);
        // The flag was lowered before the delivery, so it can only be up because this item
        // arrived.
        EXPECT_TRUE(g_Droped);
        EXPECT_EQ(xmlManager::GetInstance()->FindGoods("ore"), c.filterMade);
    }
    ResetItemState();
    Deliver(Message(610, 1, 30, 40, 9, 0, Text("ore@0@1,2,3,4@5:101@7")));
    const Goods_Config& entry = xmlManager::GetInstance()->GoodsMap.at("ore");
    // The piece "5:101" gives the type before the colon and one flag per digit after it. The
    // middle digit, 0, is the one behind shownameselect.
    EXPECT_EQ(entry.type, 5);
    EXPECT_TRUE(entry.highlight);
    EXPECT_FALSE(entry.shownameselect);
    EXPECT_TRUE(entry.select);
    // An existing entry keeps the player's choices.
    Deliver(Message(610, 2, 30, 40, 9, 0, Text("ore@0@1,2,3,4@2:010@7")));
    // The second body offers type 2 for the same name, yet the entry stays at 5.
    EXPECT_EQ(xmlManager::GetInstance()->GoodsMap.at("ore").type, 5);
}

TEST_F(GroundItemsTest, OneRecordPerIdAndRemovalFreesNodeAndLabel) {
    Deliver(Message(610, 5, 1, 2, 3, 0, Text("ore")));
    g_Droped = false;
    Deliver(Message(610, 5, 1, 2, 3, 0, Text("ore")));
    // The repeated id adds no second record, but the dropped flag is raised again all the same.
    EXPECT_EQ(g_DropedItemList.size(), 1u);
    EXPECT_TRUE(g_Droped);
    Deliver(Message(610, 6, 1, 2, 3)); // empty body
    Deliver(Message(610, 7, 1, 2, 3, 0, Text("@@@")));
    // An empty body and "@@@" both yield an empty name, and a nameless item is not recorded.
    EXPECT_EQ(g_DropedItemList.size(), 1u);

    // A node tagged with an unknown id and the label keyed by it still go.
    if (!game()->GetNodeLocks()) game()->GameInitialize();
    ASSERT_NE(game()->GetNodeLocks(), nullptr);
    auto node = engine::Sprite::create();
    node->setTag(99);
    game()->GetNodeLocks()->addChild(node.get());
    Deliver(Message(611, 99));
    // The local pointer still holds the sprite, so it can be examined after the removal. Its tag
    // has gone from 99 to 1, so a search for id 99 no longer finds it.
    EXPECT_EQ(node->getTag(), 1);
    EXPECT_FALSE(node->isVisible());
    // Removing the unknown id 99 must leave the record of item 5 in place.
    EXPECT_EQ(g_DropedItemList.size(), 1u);
    Deliver(Message(611, 5));
    EXPECT_TRUE(g_DropedItemList.empty());
}

TEST_F(GroundItemsTest, FilterQueries) {
    TDropItem gold;
    gold.Name = "10 " + kGold;
    TDropItem ore;
    ore.Name = "ore";
    // With no filter entry, an item shows its name and is highlighted, but only gold may be picked
    // up. Gold is recognised even with an amount in front of its name.
    EXPECT_TRUE(GetShowItemname("ore"));
    EXPECT_TRUE(IsHighlightShowItem(&ore));
    EXPECT_TRUE(GetCanPickUpItem(&gold));
    EXPECT_FALSE(GetCanPickUpItem(&ore));
    EXPECT_FALSE(GetCanPickUpItem(nullptr));
    // This entry reverses all three answers for "ore": name and highlight off, pick-up on.
    xmlManager::GetInstance()->GetGoodsMax("ore", false, false, true, 1);
    EXPECT_FALSE(GetShowItemname("ore"));
    EXPECT_FALSE(IsHighlightShowItem(&ore));
    EXPECT_TRUE(GetCanPickUpItem(&ore));
    EXPECT_FALSE(GetbozpShowItemname("ore"));

    EXPECT_TRUE(HaveGrid());
    for (int s = 0; s < kBagSlots; ++s) g_ItemArr[s] = NewItem("x", s);
    EXPECT_FALSE(HaveGrid());

    TActor* monster = AddActor(300, 20, 21, 50);
    EXPECT_TRUE(XYOnMonster(20, 21));
    // A dead actor no longer counts as standing on its cell, and the player's own cell does not
    // count as a monster's either.
    monster->Dead = 1;
    EXPECT_FALSE(XYOnMonster(20, 21));
    EXPECT_FALSE(XYOnMonster(me_->CellX, me_->CellY));
}

} // namespace
