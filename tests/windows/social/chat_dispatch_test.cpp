// The server reaches the chat window: the HUD tick renders one waiting
// record per tick, and message 60005 fills the command panel.
#include <gtest/gtest.h>

#include "messages/MsgProcessManager.h"
#include "net/ODClient.h"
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

TEST_F(ChatFixture, CommandListMessageFillsTheCommandPanel) {
    TDefaultMessage m = ODClient::MakeDefaultMsg(60005, 0, 0, 0, 0, 0);
    MsgProcessManager::GetInstance()->DecodeMessagePacket(ODClient::EncodeMessage(m) +
                                                          ODClient::EncodeString("@home\n@shop\n"));
    ASSERT_EQ(chat_->GetCommandList()->getItemCount(), 2u);
    auto* second = dynamic_cast<engine::ui::Text*>(chat_->GetCommandList()->getItem(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getString(), "@shop");
    EXPECT_EQ(second->getTag(), ChatUI::kCommandRowTag);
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

} // namespace
} // namespace chattest
