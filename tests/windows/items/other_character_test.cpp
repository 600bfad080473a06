// Window 3: another player's name, guild, figure and worn items from the
// record the server reports; a second report replaces the first, closing
// the window releases it, and a tap shows a worn item's tooltip.
#include <gtest/gtest.h>

#include <cstring>

#include "messages/OtherReplies.h"
#include "messages/ReplyRecords.h"
#include "net/ODClient.h"
#include "tests/windows/items/ItemWindowFixture.h"
#include "tooltips/TipsManagerEx.h"
#include "windows/items/CharacterInfoUI.h"

namespace {

class OtherCharacter : public itemtest::ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        other_ = dynamic_cast<CharacterInfoUI*>(UIManagerEx::GetInstance()->GetUI(UI_OTHERCHARACTER));
        ASSERT_NE(other_, nullptr);
    }
    void TearDown() override {
        UIManagerEx::GetInstance()->Close(UI_OTHERCHARACTER);
        delete g_OtherUserState;
        g_OtherUserState = nullptr;
        ItemWindowFixture::TearDown();
    }
    // The server's report of a player: sex and hair in the feature words,
    // name and guild, and worn items by place (icon frame, id).
    static std::string report(int sex, int hair, const char* name, const char* guild,
                              std::vector<std::pair<int, int>> worn = {}) {
        TOtherUserState s;
        s.OtherFeature = hair << 16;
        s.OtherFeature2 = sex << 16;
        const std::string n = gbk(name), g = gbk(guild);
        s.OtherNameLen = uint8_t(n.size());
        n.copy(s.OtherName, sizeof s.OtherName);
        s.OtherText2Len = uint8_t(g.size());
        g.copy(s.OtherText2, sizeof s.OtherText2);
        for (const auto& [place, id] : worn) {
            std::unique_ptr<TClientItem> item(makeItem("木剑", 5, place % kIcons, id));
            s.OtherEquipment[place] = *item;
        }
        return ODClient::EncodeBuffer(&s, sizeof s);
    }
    static std::string pictureOf(const engine::Sprite* s) {
        return s && s->getTexture() ? s->getTexture()->getPath() : std::string();
    }
    CharacterInfoUI* other_ = nullptr;
};

TEST_F(OtherCharacter, TheFigureFollowsTheReportedSexAndHair) {
    const struct {
        int sex, hair;
        const char* body;
        const char* hairPicture; // "" for none
    } cases[] = {
        {0, 1, "nan_body.png", "00002.png"}, {0, 2, "nan_body.png", "00003.png"}, {0, 3, "nan_body.png", ""},
        {1, 1, "nv_body.png", "00003.png"},  {1, 2, "nv_body.png", "00001.png"},  {1, 0, "nv_body.png", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sex " << c.sex << " hair " << c.hair);
        ClientGetSendUserState(report(c.sex, c.hair, "路人", ""), 0);
        ASSERT_TRUE(other_->isVisible());
        EXPECT_NE(pictureOf(other_->GetBody()).find(c.body), std::string::npos) << pictureOf(other_->GetBody());
        EXPECT_EQ(other_->GetHairIcon()->isVisible(), *c.hairPicture != '\0');
        if (*c.hairPicture) {
            EXPECT_NE(pictureOf(other_->GetHairIcon()).find(c.hairPicture), std::string::npos);
        }
        UIManagerEx::GetInstance()->Close(UI_OTHERCHARACTER);
    }
}

TEST_F(OtherCharacter, ShowsTheReportNotTheOwnCharacter) {
    wear(0, "布衣", 10, 1, 51); // the own clothes
    ClientGetSendUserState(report(1, 2, "路人甲", "", {{1, 61}, {4, 62}, {14, 63}}), 0);
    EXPECT_EQ(other_->GetNameText()->getString(), "路人甲");
    EXPECT_EQ(other_->GetGuildText()->getString(), "") << "no guild";
    for (int p = 0; p < 5; ++p) EXPECT_EQ(other_->GetSlotIcon(p)->isVisible(), p == 1 || p == 4) << p;
    // The worn pictures are 40 x 80 with draw offsets (-20, 60); the helmet
    // stands half its picture's height higher than in the own window.
    EXPECT_EQ(other_->GetSlotIcon(4)->getPosition(), engine::Vec2(-20, 40 - 60));
    for (int tab = 0; tab < CharacterInfoUI::kPanels; ++tab) EXPECT_FALSE(other_->GetTab(tab)->isVisible()) << tab;
    // Arriving frames refresh the visible windows: window 3 keeps the other player.
    UIManagerEx::GetInstance()->RefreshVisibleUIs();
    EXPECT_EQ(other_->GetNameText()->getString(), "路人甲");
    EXPECT_FALSE(other_->GetSlotIcon(0)->isVisible());
}

TEST_F(OtherCharacter, ASecondReportReplacesTheFirstAndClosingReleasesIt) {
    ClientGetSendUserState(report(0, 1, "路人甲", "天下"), 0);
    EXPECT_EQ(other_->GetGuildText()->getString(), "天下");
    ClientGetSendUserState(report(0, 1, "路人乙", "", {{1, 71}}), 0);
    ASSERT_TRUE(other_->isVisible()) << "a second report shows, it does not close";
    ASSERT_NE(g_OtherUserState, nullptr);
    EXPECT_EQ(other_->GetNameText()->getString(), "路人乙");
    EXPECT_EQ(other_->GetGuildText()->getString(), "");
    EXPECT_TRUE(other_->GetSlotIcon(1)->isVisible());

    // A tap on the weapon, then the window closes before the tooltip is due.
    tapAt(centre(other_->GetSlotIcon(1)));
    EXPECT_TRUE(other_->IsTapPending());
    UIManagerEx::GetInstance()->Close(UI_OTHERCHARACTER);
    EXPECT_EQ(g_OtherUserState, nullptr) << "closing releases the record";
    other_->ClickCallback(0, other_->GetSlotIcon(1));
    EXPECT_FALSE(TipsManagerEx::GetInstance()->IsPresence()) << "no tooltip without the record";
    other_->RefreshOtherData(0);
    EXPECT_EQ(other_->GetNameText()->getString(), "路人乙") << "a refresh without a record changes nothing";
}

TEST_F(OtherCharacter, ATapShowsTheTappedItemsTooltipAndNothingIsTakenOff) {
    ClientGetSendUserState(report(0, 0, "路人", "", {{1, 81}}), 0);
    tapAt(centre(other_->GetSlotIcon(1)));
    other_->ClickCallback(0, other_->GetSlotIcon(1));
    EXPECT_TRUE(TipsManagerEx::GetInstance()->IsPresence());
    EXPECT_FALSE(HasWaitingUseItem()) << "window 3 takes nothing off";
}

} // namespace
