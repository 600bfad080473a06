// The HUD's six quick slots: a short tap uses the item, a long press drags
// it out, a release outside every window and the bar drops it, a release on
// the bar keeps it, and an emptied slot refills from the bag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/CharsetConvert.h"
#include "core/xmlManager.h"
#include "messages/ItemMessages.h"
#include "scene/ItemLists.h"
#include "scene/ItemUse.h"
#include "scene/QuickSlots.h"
#include "tests/hud/HudFixture.h"
#include "tests/net/RequestGroups.h"

namespace {

// Drives the HUD's quick slots with taps, drags and refills on a manual clock, then checks the
// item array and the requests sent. The fixture starts each test with a player and no item in use,
// and frees what the test leaves behind. Tests put potions straight into g_ItemArr and touch the
// slot icons. An item being used or dropped passes through g_EatingItem until the server answers,
// so that global and g_ItemArr together show who holds an item. The steps of the first test build
// on each other and must keep their order.
class QuickSlotTest : public hudtest::HudNetFixture {
protected:
    void SetUp() override {
        HudNetFixture::SetUp();
        makeMe();
        g_dwEatTime = 0;
        g_EatingItem = nullptr;
        // Puts ten seconds between the zeroed g_dwEatTime and the present time, so a wait counted
        // from it is not still running.
        clock_.advance(10000);
    }
    void TearDown() override {
        // An item in use may still sit in g_ItemArr, and then the loop below frees it; deleting it
        // here as well would free it twice. The lookup must come before the loop, which empties
        // the array.
        if (g_EatingItem && BagSlotOf(g_EatingItem) < 0) delete g_EatingItem;
        g_EatingItem = nullptr;
        // The loop takes each pointer by reference, so the null reaches the array and no slot
        // keeps a freed record.
        for (auto*& item : g_ItemArr) {
            FreeItemRecord(item);
            item = nullptr;
        }
        HudNetFixture::TearDown();
    }
    // Builds a record the caller owns until it is stored in g_ItemArr. NameLen counts converted
    // bytes, not characters: "金创药" gives 6. The name is copied without a length check, so it must
    // fit the Name field.
    static TClientItem* potion(const char* utf8, int id, int kind = 0) {
        auto* item = new TClientItem();
        const std::string name = CharsetConvert::u2a(utf8);
        item->s.NameLen = uint8_t(name.size());
        std::memcpy(item->s.Name, name.data(), name.size());
        item->s.Kind = uint8_t(kind);
        item->ItemId = id;
        item->Durability = 3000;
        return item;
    }
    // The slot's icon as the bag draws it once its picture is there.
    engine::Node* icon(int slot) {
        engine::Node* n = node("ImageCkey/iocn" + std::to_string(slot));
        n->setVisible(true);
        return n;
    }
};

TEST_F(QuickSlotTest, TapUsesTheItemAndADragOutDropsIt) {
    const std::string red = CharsetConvert::u2a("金创药");
    const std::string blue = CharsetConvert::u2a("魔法药");
    g_ItemArr[0] = potion("金创药", 501);
    g_ItemArr[1] = potion("魔法药", 502);
    // Each step pairs an action with the requests it must cause, and an empty list means that none
    // may go out. A use is sent as 1006 and a drop as 1000, both with the item's id and name.
    nettest::expectRequests(
        {
            {"short tap uses the item",
             [&] {
                 tap(icon(0));
                 EXPECT_EQ(panel_->GetQuickSlotTouchSlot(), -1);
             },
             {{1006, 501, 0, 0, 0, red}}},
            {"a hold of 200 ms neither uses nor drops",
             [&] {
                 // The 400 ms keep this press apart from the tap before it; the 250 ms of holding
                 // then exceed the 200 ms in the step's name.
                 clock_.advance(400);
                 down(centre(icon(1)));
                 clock_.advance(250);
                 up();
                 EXPECT_TRUE(g_ItemArr[1]);
             },
             {}},
            {"released on the bar it stays",
             [&] {
                 const engine::Vec2 at = centre(icon(1));
                 down(at);
                 moveTo(at + engine::Vec2(40, 0));
                 up();
                 EXPECT_TRUE(g_ItemArr[1]);
             },
             {}},
            {"dragged out and released it is dropped",
             [&] {
                 // Settles the use begun by the first step. As the last step shows, a drag out is
                 // refused while an item still waits for its answer.
                 ClientGetEatOK(TDefaultMessage{}, ""); // the server takes the use first
                 const engine::Vec2 at = centre(icon(1));
                 down(at);
                 advance(150); // the long press makes the drag picture when the icon frame is there
                 moveTo({640, 400});
                 up();
                 EXPECT_FALSE(g_ItemArr[1]);
                 // The dropped item is not freed yet: it moves from the slot to g_EatingItem until
                 // the server answers.
                 EXPECT_TRUE(g_EatingItem && g_EatingItem->ItemId == 502);
             },
             {{1000, 502, 0, 0, 0, blue}}},
            {"while that drop waits for its answer another drag out keeps its item",
             [&] {
                 g_ItemArr[2] = potion("金创药", 503);
                 panel_->RefreshQuickSlotViews();
                 const engine::Vec2 at = centre(icon(2));
                 down(at);
                 advance(150);
                 moveTo({640, 400});
                 up();
                 // The refusal leaves both items where they were: 503 in its slot and 502 still
                 // waiting, so the pending one is not overwritten.
                 EXPECT_TRUE(g_ItemArr[2] && g_ItemArr[2]->ItemId == 503);
                 EXPECT_TRUE(g_EatingItem && g_EatingItem->ItemId == 502);
                 const auto& lines = CurrentMainUILayer()->GetCenterPrompts();
                 EXPECT_NE(std::find(lines.begin(), lines.end(), CharsetConvert::u2a("上一件物品正在处理，请稍候再丢弃")),
                           lines.end())
                     << "the player is told why";
             },
             {}},
        },
        kCertification);
}

TEST_F(QuickSlotTest, AnEmptiedSlotRefillsFromTheBagAtMostEvery300Ms) {
    // The settings record of slot 2 remembers the name of what it held.
    auto& records = xmlManager::GetInstance()->SetUpMap;
    records[kQuickSlotSetupId + 2].ID = kQuickSlotSetupId + 2;
    struct Forget {
        // The destructor runs however the test ends, so the record does not stay in the
        // singleton's map for later tests.
        ~Forget() { xmlManager::GetInstance()->SetUpMap.erase(kQuickSlotSetupId + 2); }
    } forget;
    QuickSlot_Set(2, potion("金创药", 601), false);
    // Emptying the array directly, not through QuickSlot_Set, leaves the remembered name in place
    // for the refill to match.
    FreeItemRecord(g_ItemArr[2]);
    g_ItemArr[2] = nullptr; // used up
    g_ItemArr[12] = potion("金创药", 602);
    panel_->RefreshKey();
    EXPECT_TRUE(g_ItemArr[2] && g_ItemArr[2]->ItemId == 602);
    EXPECT_FALSE(g_ItemArr[12]);
    // The count label shows the potion's count (durability / 1000).
    auto* count = dynamic_cast<engine::ui::Text*>(node("ImageCkey/Alabel_2"));
    panel_->RefreshQuickSlotViews();
    EXPECT_EQ(count->getString(), "3");

    FreeItemRecord(g_ItemArr[2]);
    g_ItemArr[2] = nullptr;
    g_ItemArr[13] = potion("金创药", 603);
    // Counted from the first refill, this call comes at 100 ms and must do nothing; the next comes
    // at 350 ms and may refill.
    clock_.advance(100);
    panel_->RefreshKey();
    EXPECT_FALSE(g_ItemArr[2]) << "within 301 ms of the last refill";
    clock_.advance(250);
    panel_->RefreshKey();
    EXPECT_TRUE(g_ItemArr[2] && g_ItemArr[2]->ItemId == 603);
}

TEST_F(QuickSlotTest, AnEmptySlotTakesNoTouch) {
    engine::Node* slot = node("ImageCkey/iocn4");
    EXPECT_FALSE(slot->isVisible());
    EXPECT_FALSE(down(centre(slot)));
    up();
}

} // namespace
