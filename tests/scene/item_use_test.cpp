// Item use and pick-up requests: the 300 ms spacing, the pending item, the
// skill-book prompt, the bundle opened after the last potion of a kind, and
// the keep-alive id.
#include <gtest/gtest.h>

#include "net/GameRequests.h"
#include "support/ItemRecords.h"
#include "tests/scene/PlayerFixture.h"
#include "ui/PromptManager.h"

using namespace testsupport;

namespace {

// Uses items from the bag and reads the requests the test server captured. EatItem notes the
// record in g_EatingItem and sends a use request, except for skill books, where the prompt's
// callback decides about sending. Time comes from the fixture's clock and moves only when a test
// sets or advances it, which makes the 300 ms spacing exact. The prompt and the item globals
// outlive a test, so TearDown closes the one and resets the others.
class ItemUseTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        ResetItemState();
        clock_.set(1'000'000);
    }
    void TearDown() override {
        PromptManager::GetInstance()->Close();
        ResetItemState();
        PlayerFixture::TearDown();
    }
    // The ids of the use requests (1006) so far and their names.
    std::vector<std::pair<int, std::string>> Uses(size_t n) {
        std::vector<std::pair<int, std::string>> out;
        // The count covers the whole test, not just the latest call. With 0 the helper takes
        // whatever has arrived, which suits a test that expects nothing.
        for (const CapturedFrame& f : n ? Requests(n) : RequestsSoFar())
            if (f.header().MsgCode == 1006) out.emplace_back(f.header().Object, f.text(22));
        return out;
    }
};

const std::string kHealing = "\xC1\xC6\xC9\xCB\xD2\xA9";                 // 疗伤药
const std::string kHealingBundle = "\xB4\xF2\xC0\xA6\xC1\xC6\xC9\xCB\xD2\xA9"; // 打捆疗伤药
const std::string kSmallPotion = "\xBD\xF0\xB4\xB4\xD2\xA9(\xD0\xA1\xC1\xBF)"; // 金创药(小量)

TEST_F(ItemUseTest, UsesAreSpacedBy300MsAndTheItemAwaitsItsAnswer) {
    g_ItemArr[6] = NewItem("potion", 11, 0);
    g_ItemArr[7] = NewItem("potion", 12, 0);
    EXPECT_TRUE(EatItem(6));
    // The item stays in its bag slot while it waits; the pending pointer only refers to it.
    EXPECT_EQ(g_EatingItem, g_ItemArr[6]);
    clock_.advance(299);
    // The refused attempt does not restart the spacing: 1 ms later, 300 ms after the first use,
    // the item goes out.
    EXPECT_FALSE(EatItem(7));
    clock_.advance(1);
    EXPECT_TRUE(EatItem(7));
    EXPECT_FALSE(EatItem(46));
    const auto uses = Uses(2);
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_EQ(uses[0], std::make_pair(11, std::string("potion")));
    EXPECT_EQ(uses[1].first, 12);
}

TEST_F(ItemUseTest, AnEmptySlotResendsThePendingItem) {
    g_ItemArr[0] = NewItem("potion", 21, 0);
    ASSERT_TRUE(QuickSlot_UseSlot(0)); // a tap on the HUD's quick slot
    clock_.advance(300);
    // Slot 3 is empty, yet the call returns true, because the item pending from slot 0 is sent
    // again. The 300 ms had to pass first, as for any use.
    EXPECT_TRUE(EatItem(3));
    const auto uses = Uses(2);
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_EQ(uses[1].first, 21);
}

TEST_F(ItemUseTest, ADropInFlightIsNotUsed) {
    // A pending record that lies in no bag slot blocks other uses. In the spacing test the pending
    // item is still in the bag, and there a second use goes through.
    g_EatingItem = NewItem("dropped", 5, 0); // out of the bag, owned by the wait
    g_ItemArr[6] = NewItem("potion", 6, 0);
    EXPECT_FALSE(EatItem(6));
    EXPECT_TRUE(Uses(0).empty());
}

TEST_F(ItemUseTest, SkillBooksAskFirstAndCancellingForgetsThem) {
    for (int variant : {49, 50}) {
        SCOPED_TRACE(variant);
        ResetItemState();
        g_ItemArr[8] = NewItem("book", 30 + variant, 4, static_cast<uint8_t>(variant));
        // True means the tap was handled, not that a request went out: the book is pending and the
        // prompt is open.
        EXPECT_TRUE(EatItem(8));
        EXPECT_EQ(PromptManager::GetInstance()->GetKind(), PROMPT_CANCEL_CONFIRM);
        EXPECT_TRUE(PromptManager::GetInstance()->HasCallback());
        EXPECT_EQ(g_EatingItem, g_ItemArr[8]);
        // Cancelling only drops the pending pointer; no use request is sent for the book.
        useBookCallBack(PROMPT_BTN_CANCEL);
        EXPECT_EQ(g_EatingItem, nullptr);
    }
    EXPECT_TRUE(Uses(0).empty());
    g_ItemArr[9] = NewItem("book", 77, 4, 1);
    clock_.advance(1000);
    ASSERT_TRUE(EatItem(9));
    useBookCallBack(PROMPT_BTN_CONFIRM);
    const auto uses = Uses(1);
    // Just one request in the whole test, so neither cancelled book was sent late.
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].first, 77);
}

TEST_F(ItemUseTest, TheLastPotionOfAKindOpensItsBundle) {
    struct Case {
        const char* what;
        bool second;    // another potion of the name stays
        bool bundle;    // a bundle lies in the bag
        int free;       // free bag slots left besides the potions' and the bundle's
        size_t uses;    // requests sent
        bool bundleGone;
    };
    const Case cases[] = {
        {"one of two: no refill", true, true, 40, 1, false},
        {"the last with a bundle and room", false, true, 5, 2, true},
        {"the last with a bundle, fewer than 5 free slots", false, true, 4, 1, false},
        {"the last, no bundle", false, false, 40, 1, false},
    };
    int64_t at = 10'000'000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetItemState();
        // Each row starts 10 s after the one before, so the spacing cannot refuse its first use.
        clock_.set(at += 10'000);
        // Captured requests add up over the rows, so each row counts from here.
        const size_t before = Uses(0).size();
        g_ItemArr[0] = NewItem(kHealing, 1, 0);
        if (c.second) g_ItemArr[1] = NewItem(kHealing, 2, 0);
        if (c.bundle) g_ItemArr[6] = NewItem(kHealingBundle, 3, 0);
        // Fills from the last slot downwards and skips occupied ones, which keeps the low slots of
        // the potions and the bundle as they were set.
        for (int s = kBagSlots - 1; FreeBagSlots() > c.free; --s)
            if (!g_ItemArr[s]) g_ItemArr[s] = NewItem("x", 500 + s, 5);
        ASSERT_TRUE(EatItem(0));
        // The clock stands still between the two requests, so the bundle is not held back by the
        // 300 ms spacing.
        const auto uses = Uses(before + c.uses);
        EXPECT_EQ(uses.size() - before, c.uses);
        if (c.uses == 2) {
            EXPECT_EQ(uses.back(), std::make_pair(3, kHealingBundle));
        }
        // Without a bundle slot 6 is empty from the start, so that row expects null as well.
        EXPECT_EQ(g_ItemArr[6] == nullptr, c.bundleGone || !c.bundle);
    }
    // A small potion's bundle is a row of its own.
    ResetItemState();
    clock_.set(at += 10'000);
    g_ItemArr[0] = NewItem(kSmallPotion, 8, 0);
    // This bundle's name is not the potion's name with a prefix, as it is for the healing potion,
    // so the pair cannot be built from the name.
    g_ItemArr[7] = NewItem("\xBD\xF0\xB4\xB4\xD2\xA9(\xD0\xA1)\xB0\xFC", 9, 0);
    ASSERT_TRUE(EatItem(0));
    EXPECT_EQ(g_ItemArr[7], nullptr);
}

TEST_F(ItemUseTest, TheReservedIdSendsOnlyAKeepAliveAndPickUpCarriesTheCell) {
    const size_t framesBefore = server_.frames().size();
    // The id 10,000,000 is reserved: the name is ignored and no use request is sent. The only
    // request counted below is therefore the pick-up, 1001, with the player's cell in P1 and P2.
    SendEat(10'000'000, "anything");
    SendPickup();
    const auto sent = Requests(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header().MsgCode, 1001);
    EXPECT_EQ(sent[0].header().P1, me_->CellX);
    EXPECT_EQ(sent[0].header().P2, me_->CellY);
    bool keepAlive = false;
    // Keep-alives are not among the requests, so the raw frames are searched, starting from the
    // count taken before the two calls.
    const auto all = server_.frames();
    for (size_t i = framesBefore; i < all.size(); ++i) keepAlive |= all[i].keepAlive;
    EXPECT_TRUE(keepAlive);
}

} // namespace
