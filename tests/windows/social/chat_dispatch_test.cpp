// The server reaches the chat window: the HUD tick renders one waiting
// record per tick, and message 60005 fills the command panel.
#include <gtest/gtest.h>

#include "core/ServerText.h"
#include "messages/MsgProcessManager.h"
#include "net/ODClient.h"
#include "tests/ui/UiWindowFixture.h"
#include "tests/windows/social/ChatFixture.h"

namespace chattest {
namespace {

TEST_F(ChatFixture, EachHudTickRendersOneRecord) {
    chat_->AddText(2, "first line", 255, 0);
    chat_->AddText(2, "second line", 255, 0);
    EXPECT_EQ(rows(2), 0u) << "nothing is drawn before a tick";
    hud_->Update(0.1f);
    EXPECT_EQ(rows(2), 1u);
    hud_->Update(0.1f);
    hud_->Update(0.1f);
    EXPECT_EQ(rows(2), 2u);
    EXPECT_EQ(rowText(2, 1), "second line");
}

// A window that notes how far the chat window had read when the HUD tick
// refreshed the windows.
class ReadCursorProbe : public uitest::ProbeWindow {
public:
    void Updata() override {
        auto* chat = dynamic_cast<ChatUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHAT));
        cursorSeen = chat ? chat->GetReadCursor() : -1;
    }
    int cursorSeen = -2;
};

TEST_F(ChatFixture, TheHudTickRendersTheChatRecordBeforeTheWindowsRefresh) {
    auto probe = engine::make<ReadCursorProbe>();
    UIManagerEx::GetInstance()->SetWindowMaker(UI_RANK, [probe] { return engine::RefPtr<UIBase>(probe); });
    makeHud();
    SceneManager::GetInstance()->getGameLayer()->m_pMainUILayer = hud_.get();
    chat_ = dynamic_cast<ChatUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHAT));
    ASSERT_NE(chat_, nullptr);
    ASSERT_EQ(UIManagerEx::GetInstance()->GetUI(UI_RANK), probe.get());
    chat_->AddText(2, "first line", 255, 0);
    hud_->Update(0.1f);
    EXPECT_EQ(probe->cursorSeen, 1);
    EXPECT_EQ(rows(2), 1u);
}

TEST_F(ChatFixture, CommandListMessagesFillTheCommandPanel) {
    // The command list comes alone, or as the fifth field of the server's button layout.
    const struct {
        uint16_t ident;
        std::string text;
    } cases[] = {
        {60005, "@home\n@shop\n"},
        {60001, "vemoUI/btn#100,100,1,fold_open,fold_close,0,0,0\nbag,60,0,@backp,1\n"
                "#10001,200,40,switch,arrow,0,0,1\n10002,260,40,autoput1,autoput2,1\n"
                "10003,330,40,auto1,auto2,1\n10004,400,40,rest1,rest2,1\n10005,470,40,nearby,1\n"
                "#300,200,100,50,3,1\nfun_trade,@jycz,x\n#@home\n@shop#18,20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ident);
        chat_->SendTextEX("@stale");
        TDefaultMessage m = ODClient::MakeDefaultMsg(c.ident, 0, 0, 0, 0, 0);
        MsgProcessManager::GetInstance()->DecodeMessagePacket(ODClient::EncodeMessage(m) +
                                                              ODClient::EncodeString(c.text.c_str()));
        ASSERT_EQ(chat_->GetCommandList()->getItemCount(), 2u);
        auto* second = dynamic_cast<engine::ui::Text*>(chat_->GetCommandList()->getItem(1));
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->getString(), "@shop");
        EXPECT_EQ(second->getTag(), ChatUI::kCommandRowTag);
    }
}

TEST_F(ChatFixture, HeardLinesReachTheSystemAndNearbyLists) {
    TDefaultMessage m = ODClient::MakeDefaultMsg(40, 0, 255 | (249 << 8), 0, 0, 0);
    MsgProcessManager::GetInstance()->DecodeMessagePacket(ODClient::EncodeMessage(m) +
                                                          ODClient::EncodeString("Bob: hello all"));
    ASSERT_EQ(chat_->GetRecords().size(), 2u);
    EXPECT_EQ(chat_->GetRecords()[0].Channel, 0);
    EXPECT_EQ(chat_->GetRecords()[1].Channel, 1);
    EXPECT_EQ(chat_->GetRecords()[1].BColor, 249);
    drain();
    EXPECT_EQ(rowText(0, 0), "Bob: hello all");
    EXPECT_EQ(rowText(1, 0), "Bob: hello all");
}

// A megabyte from the server: a chat line keeps what the window can show,
// and a command page of tens of thousands of lines only its first page.
TEST_F(ChatFixture, HugeServerTextsAreHeldToWhatTheWindowShows) {
    std::string huge;
    while (huge.size() < (1u << 20)) huge += "\xCA\xD0@go\n";
    chat_->AddText(2, huge, 255, 0);
    EXPECT_LE(chat_->GetRecords().back().Text.size(), kChatLineBytes);
    EXPECT_EQ(chat_->GetRecords().back().Text.substr(0, 6), "\xCA\xD0@go\n");
    MsgProcessManager::GetInstance()->DecodeMessagePacket(
        ODClient::EncodeMessage(ODClient::MakeDefaultMsg(60005, 0, 0, 0, 0, 0)) + ODClient::EncodeString(huge.c_str()));
    EXPECT_GT(chat_->GetCommandList()->getItemCount(), 100u);
    EXPECT_LE(chat_->GetCommandList()->getItemCount(), kCommandPageBytes / 6 + 1);
}

} // namespace
} // namespace chattest
