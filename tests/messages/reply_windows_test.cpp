// The windows the game itself registers (the play layer's and the HUD's own)
// offer the operations the server replies ask of them, so that no reply
// finds its window yet leaves it out for want of the interface.
#include <gtest/gtest.h>

#include <functional>

#include "hud/MagciUI.h"
#include "messages/ReplyRecordsFixture.h"
#include "messages/ReplyWindows.h"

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

} // namespace
