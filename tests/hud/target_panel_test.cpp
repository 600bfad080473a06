// The target panel: hidden it takes no touch; shown, its widgets act on the
// focused actor by node tag.
#include <gtest/gtest.h>

#include "core/CharsetConvert.h"
#include "core/xmlManager.h"
#include "hud/MainUILock.h"
#include "tests/hud/HudFixture.h"
#include "tests/net/RequestGroups.h"
#include "windows/social/TeamUI.h"

namespace {

// Presses the widgets of the HUD's target panel and checks what they do to the focused actor, the
// friends list and the chat window. The fixture holds one player and one monster; a test points
// g_FocusCret at one of them, shows the panel and presses widgets found by name. The results
// appear as requests, as changes to the focus and target globals, or in the FriendMap of
// xmlManager. That map belongs to a singleton, so it is emptied before and after each test.
class TargetPanel : public hudtest::HudNetFixture {
protected:
    void SetUp() override {
        HudNetFixture::SetUp();
        lock_ = hud_->GetTargetPanel();
        ASSERT_TRUE(lock_);
        xmlManager::GetInstance()->FriendMap.clear();
        player_.ObjectId = 4321;
        player_.CellX = 55;
        player_.CellY = 66;
        // Race 0 stands for a player here and 50 for a monster; the tests expect viewing and
        // befriending to work for the first alone.
        player_.Race = 0;
        player_.Name = CharsetConvert::u2a("小明");
        player_.Job = 1;
        player_.GuildName = CharsetConvert::u2a("青龙");
        player_.Ability.CharLevel = 37;
        monster_.Race = 50;
        monster_.Name = CharsetConvert::u2a("鹿");
    }
    void TearDown() override {
        xmlManager::GetInstance()->FriendMap.clear();
        HudNetFixture::TearDown();
    }
    engine::Node* widget(const std::string& name) const {
        for (engine::Node* w : lock_->GetTouchWidgets())
            if (w->getName() == name) return w;
        ADD_FAILURE() << "no widget " << name;
        // Falls back to the panel itself after reporting the failure, so callers always have a
        // node to take the centre of.
        return lock_;
    }
    void press(const char* name) {
        down(centre(widget(name)));
        up();
    }
    MainUILock* lock_ = nullptr;
    // The focus and target globals point straight at these members, which live only as long as the
    // fixture.
    TActor player_, monster_;
};

TEST_F(TargetPanel, HiddenPanelTakesNoTouch) {
    ASSERT_FALSE(lock_->isVisible());
    for (const char* name : {"chakan", "Sprite_1", "Sprite_22", "Spritea"}) {
        SCOPED_TRACE(name);
        down(centre(widget(name)));
        EXPECT_EQ(lock_->GetPressedWidget(), nullptr);
        EXPECT_NE(hud_->GetCapturedNode(), lock_);
        up();
    }
    // With both globals set, a cancel button that acted while hidden would show by clearing the
    // focus.
    g_FocusCret = g_TargetCret = &player_;
    down(centre(widget("Sprite_1")));
    up();
    EXPECT_EQ(g_FocusCret, &player_) << "a hidden cancel button acted";
}

TEST_F(TargetPanel, ShownPanelActsByTag) {
    TActor* me = makeMe();
    me->Name = CharsetConvert::u2a("自己");
    lock_->setVisible(true);
    // Viewing sends the player's id and cell. The trade step runs with the monster still focused
    // from the step before, and its request carries neither. The last trade step brings the player
    // back to life itself, so the death does not reach later steps.
    nettest::expectRequests(
        {
            {"view a player", [&] { g_FocusCret = &player_; press("chakan"); }, {{82, 4321, 55, 66, 0, ""}}},
            {"a monster is not viewed", [&] { g_FocusCret = &monster_; press("chakan"); }, {}},
            {"trade while alive (hidden button, visible parent)", [&] { press("Spritea"); }, {{1025, 0, 0, 0, 0, ""}}},
            {"no trade when dead", [&] { me->Dead = 1; press("Spritea"); me->Dead = 0; }, {}},
            {"a monster is not befriended", [&] { g_FocusCret = &monster_; press("Spritea_0"); }, {}},
        },
        kCertification);
    EXPECT_TRUE(xmlManager::GetInstance()->FriendMap.empty());

    for (const char* cancel : {"Sprite_1", "Sprite_22"}) {
        SCOPED_TRACE(cancel);
        // Set anew for each of the two buttons, because the first one clears both.
        g_FocusCret = g_TargetCret = &player_;
        EXPECT_TRUE(down(centre(widget(cancel))));
        EXPECT_EQ(hud_->GetCapturedNode(), lock_);
        EXPECT_FLOAT_EQ(widget(cancel)->getScale(), 0.9f);
        EXPECT_TRUE(up());
        EXPECT_FLOAT_EQ(widget(cancel)->getScale(), 1.0f);
        EXPECT_EQ(g_FocusCret, nullptr);
        EXPECT_EQ(g_TargetCret, nullptr);
    }
}

TEST_F(TargetPanel, FriendIsAddedOnceAndWritten) {
    TActor* me = makeMe();
    me->Name = CharsetConvert::u2a("自己");
    lock_->setVisible(true);
    g_FocusCret = &player_;
    press("Spritea_0");
    // The second press finds the player already listed and must not add another entry.
    press("Spritea_0");
    auto& friends = xmlManager::GetInstance()->FriendMap;
    // An ASSERT, because reading begin() of an empty map below would be undefined.
    ASSERT_EQ(friends.size(), 1u);
    const HaoYou& f = friends.begin()->second;
    EXPECT_EQ(f.name, player_.Name);
    EXPECT_EQ(f.job, CharsetConvert::u2a("法师"));
    EXPECT_EQ(f.guid, player_.GuildName);
    // The level of 37 is stored as text, and job 1 as its name; the strings stay in GBK.
    EXPECT_EQ(f.level, "37");
    // The team window's friends list shows the new list.
    auto* team = dynamic_cast<TeamUI*>(UIManagerEx::GetInstance()->GetUI(UI_TEAM));
    ASSERT_TRUE(team);
    EXPECT_EQ(team->GetList()->getItems().size(), 1u);
    // The written file reads back as the same list.
    friends.clear();
    ASSERT_TRUE(xmlManager::GetInstance()->Read_haoyou(me->Name + "Friends.xml"));
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_EQ(friends.begin()->second.level, "37");
}

TEST_F(TargetPanel, OfTwoOverlappingButtonsTheLaterActsAndTheEarlierStandsUp) {
    lock_->setVisible(true);
    engine::Node* view = widget("chakan");
    engine::Node* cancel = widget("Sprite_1");
    // Laid over each other, both buttons are under the finger. The cleared focus below shows that
    // the cancel button was the one that acted.
    view->setPosition(cancel->getPosition());
    g_FocusCret = g_TargetCret = &player_;
    ASSERT_TRUE(down(centre(cancel)));
    EXPECT_EQ(lock_->GetPressedWidget(), cancel);
    EXPECT_FLOAT_EQ(cancel->getScale(), 0.9f);
    EXPECT_FLOAT_EQ(view->getScale(), 1.0f);
    up();
    EXPECT_EQ(g_FocusCret, nullptr);
    EXPECT_FLOAT_EQ(cancel->getScale(), 1.0f);
}

TEST_F(TargetPanel, WhisperOpensTheChatWindowOnlyWithAFocus) {
    UIBase* chat = UIManagerEx::GetInstance()->GetUI(UI_CHAT);
    ASSERT_TRUE(chat);
    lock_->setVisible(true);
    press("Spriteb");
    EXPECT_FALSE(chat->isVisible());
    g_FocusCret = &player_;
    press("Spriteb");
    EXPECT_TRUE(chat->isVisible());
}

TEST(TargetPanelJobs, JobTexts) {
    EXPECT_EQ(MainUILock::JobText(0), CharsetConvert::u2a("战士"));
    EXPECT_EQ(MainUILock::JobText(3), CharsetConvert::u2a("刺客"));
    // A job number past the last known one gives an empty text.
    EXPECT_EQ(MainUILock::JobText(4), "");
}

} // namespace
