// The chat, NPC dialogue, team, guild, ranking and world-map windows drawn by
// the software renderer, saved as "screens/chat.png", "screens/npc.png",
// "screens/team.png", "screens/guild.png", "screens/rank.png" and
// "screens/bigmap.png" beside the test program. Not compared pixel by pixel: each window's panel
// must be drawn where the window stands.
#include <gtest/gtest.h>

#include "engine/core/Director.h"

#include "tests/windows/social/ChatFixture.h"
#include "messages/ReplyRecords.h"
#include "support/SoftScreen.h"
#include "windows/social/BigMapUI.h"
#include "windows/social/GuildUI.h"
#include "windows/social/RankUI.h"
#include "windows/social/TalkNpcUI.h"
#include "windows/social/TeamUI.h"

namespace chattest {
namespace {

class SocialScreenshot : public testsupport::SoftScreen<ChatFixture> {
protected:
    // Every other column and row is enough for a panel.
    int drawn(const engine::Rect& world) const { return SoftScreen::drawn(world, 2); }
};

TEST_F(SocialScreenshot, WindowsDrawTheirPanels) {
    openChat();
    tapNode(chat_->GetChannelButton(0));
    chat_->AddText(0, CharsetConvert::u2a("欢迎来到比奇城"), 255, 249);
    chat_->AddText(0, "Try the {1234|Sword} of dawn", 255, 249);
    chat_->AddText(0, "hello[ex12]", 255, 249);
    drain();
    tapNode(chat_->GetNode("MingLing_xiao"));
    frame();
    frame();
    save("chat.png");
    EXPECT_GT(drawn(worldRect(chat_->GetBackground())), 1000);
    UIManagerEx::GetInstance()->CloseAll();
    chat_->stopAllActions();
    chat_->setVisible(false);

    // Over the HUD, whose top panel is shown: the dialogue stands right of it.
    makeHud();
    becomePlayLayersHud();
    auto* npc = dynamic_cast<TalkNpcUI*>(UIManagerEx::GetInstance()->Open(UI_TALKNPC));
    ASSERT_NE(npc, nullptr);
    npc->setData(77, CharsetConvert::u2a("你好,勇士!\\<购买物品/@buy>  <离开/@exit>"), 0, "");
    frame();
    save("npc.png");
    const engine::Rect npcRect = worldRect(npc->GetBackground());
    EXPECT_GT(drawn(npcRect), 100);
    EXPECT_GE(npcRect.getMinX(), 245) << "not over the top panel's quest and team row";
    const engine::Size view = engine::Director::getInstance().getVisibleSize();
    EXPECT_FLOAT_EQ(npcRect.getMaxY(), float(int(view.height - npcRect.size.height)) - 34 + npcRect.size.height);
    UIManagerEx::GetInstance()->Close(UI_TALKNPC);

    auto* team = dynamic_cast<TeamUI*>(UIManagerEx::GetInstance()->Open(UI_TEAM));
    ASSERT_NE(team, nullptr);
    frame();
    save("team.png");
    EXPECT_GT(drawn(worldRect(team->GetNode("ListView")->getParent())), 1000);
}

TEST_F(SocialScreenshot, GuildRankingAndWorldMapDrawTheirPanels) {
    // Windows made anew under the real font metrics, so that their captions
    // from the layouts are measured as they are drawn.
    makeHud();
    SceneManager::GetInstance()->getGameLayer()->m_pMainUILayer = hud_.get();
    me_->Name = "Hero";
    me_->GuildName = "Wolves";
    auto* guild = dynamic_cast<GuildUI*>(UIManagerEx::GetInstance()->Open(UI_GUILD));
    ASSERT_NE(guild, nullptr);
    guild->SetInfoStatus(6000, CharsetConvert::u2a("苍狼|掌门人|Hero|x|y|今晚八点攻城"));
    guild->SetInfoStatus(1000, CharsetConvert::u2a("Hero,1,0,45,掌门人,1|Ann,99,1,30,行会成员,0|Bo,5,2,28,护法,1"));
    guild->SetPanelType(GUILD_PANEL_MEMBERS);
    guild->RefreshPanel();
    frame();
    save("guild.png");
    EXPECT_GT(drawn(worldRect(guild->GetNode("Ground/MemberPanel/cap1"))), 10) << "a caption of the layout";
    EXPECT_GT(drawn(worldRect(guild->GetBackground())), 1000);
    // The rows' names stand where the list is.
    EXPECT_GT(drawn(worldRect(guild->GetList()->getItem(0)->getChildByName("NickName"))), 10);
    UIManagerEx::GetInstance()->Close(UI_GUILD);

    auto addRow = [](int position, int level, const char* utf8) {
        auto* row = new TRankRow();
        const std::string name = CharsetConvert::u2a(utf8);
        row->RankPosition = position;
        row->RankLevel = uint16_t(level);
        row->RankNameLen = uint8_t(name.size());
        name.copy(row->RankName, sizeof row->RankName);
        g_PlayObjectLevelList.push_back(row);
    };
    addRow(1, 60, "勇士");
    addRow(2, 58, "Ann");
    addRow(3, 57, "Bo");
    addRow(4, 50, "Cy");
    auto* rank = dynamic_cast<RankUI*>(UIManagerEx::GetInstance()->Open(UI_RANK));
    ASSERT_NE(rank, nullptr);
    rank->RefData("1|2|0|0|0");
    frame();
    save("rank.png");
    EXPECT_GT(drawn(worldRect(rank->GetBackground())), 1000);
    EXPECT_GT(drawn(worldRect(rank->GetList()->getItem(3)->getChildByName("Name"))), 10);
    UIManagerEx::GetInstance()->Close(UI_RANK);
    ClearReplyLists();

    auto* map = dynamic_cast<BigMapUI*>(UIManagerEx::GetInstance()->Open(UI_BIGMAP));
    ASSERT_NE(map, nullptr);
    map->RefreshData2(CharsetConvert::u2a("NPC|铁匠|120|85,NPC|药店老板|98|40"));
    frame();
    save("bigmap.png");
    EXPECT_GT(drawn(worldRect(map->GetPanel())), 1000);
    EXPECT_GT(drawn(worldRect(map->GetList())), 100);
    g_TMapnpcList.clear();
}

} // namespace
} // namespace chattest
