// The windows the game itself registers (the play layer's and the HUD's own)
// offer the operations the server replies ask of them, so that no reply
// finds its window yet leaves it out for want of the interface.
#include <gtest/gtest.h>

#include <functional>

#include "hud/MagciUI.h"
#include "windows/items/MallUI.h"
#include "windows/social/BigMapUI.h"
#include "messages/ReplyRecordsFixture.h"
#include "messages/ReplyWindows.h"
#include "net/GameRequests.h"

using namespace messagestest;

namespace {

class ReplyWindowsTest : public ReplyRecordsFixture {};

TEST_F(ReplyWindowsTest, EveryRepliedWindowOfTheGameOffersItsOperations) {
    // The game's own makers only: a play layer registers them when made.
    UIManagerEx* ui = UIManagerEx::GetInstance();
    ui->ClearWindowMakers();
    ui->Init(hud_.get());
    ASSERT_NE(UseTopPanel(), nullptr);
    ui->Init(hud_.get());

    struct Case {
        const char* name;
        UINAME id;
        std::function<bool()> offers;
    };
    const Case cases[] = {
        {"stall", UI_STALL, [] { return replywindows::As<StallWindowCalls>(UI_STALL) != nullptr; }},
        {"consignment", UI_JISHOULL, [] { return replywindows::As<ConsignmentWindowCalls>(UI_JISHOULL) != nullptr; }},
        {"ranking", UI_RANK, [] { return replywindows::As<RankWindowCalls>(UI_RANK) != nullptr; }},
        {"world map", UI_BIGMAP, [] { return replywindows::As<WorldMapWindowCalls>(UI_BIGMAP) != nullptr; }},
        {"skills", UI_MAGCI, [] { return replywindows::As<SkillWindowCalls>(UI_MAGCI) != nullptr; }},
        {"mall", UI_MALL, [] { return replywindows::As<MallWindowCalls>(UI_MALL) != nullptr; }},
        {"guild", UI_GUILD, [] { return replywindows::As<GuildWindowCalls>(UI_GUILD) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIBase* window = ui->GetUI(c.id);
        ASSERT_NE(window, nullptr) << "the game registers a window for it";
        EXPECT_EQ(dynamic_cast<RecordingWindow*>(window), nullptr) << "the game's own window, not a test's";
        EXPECT_TRUE(c.offers());
    }
}

TEST_F(ReplyWindowsTest, RepliesReachTheGameWindowsTheyAreFor) {
    UIManagerEx* ui = UIManagerEx::GetInstance();
    ui->ClearWindowMakers();
    ui->Init(hud_.get());
    ASSERT_NE(UseTopPanel(), nullptr);
    auto* map = dynamic_cast<BigMapUI*>(ui->GetUI(UI_BIGMAP));
    auto* mall = dynamic_cast<MallUI*>(ui->GetUI(UI_MALL));
    ASSERT_NE(map, nullptr);
    ASSERT_NE(mall, nullptr);

    // The world map's named points.
    Deliver(Message(659, 0, 0, 0, 3333, 0, Text(Gbk("NPC|铁匠|120|85,NPC|药店老板|98|40"))));
    ASSERT_EQ(g_TMapnpcList.size(), 2u);
    EXPECT_EQ(map->GetList()->getItemCount(), 2u);
    g_TMapnpcList.clear();

    // The mall's chosen offer is let go after a money change.
    g_ShopItemName = "gem";
    Deliver(Message(653, 150, 0, 0, 0));
    EXPECT_TRUE(g_ShopItemName.empty());
    EXPECT_EQ(mall->GetQuantity(), 1);
}

} // namespace
