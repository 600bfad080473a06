// The death panel: the notice fills the killer, cost and seconds lines, the
// countdown runs on the manual clock, a button asks once, and the end of the
// countdown asks for the free resurrection whatever button was pressed.
#include <gtest/gtest.h>

#include "core/CharsetConvert.h"
#include "engine/ui/Text.h"
#include "messages/MsgProcessManager.h"
#include "net/ODClient.h"
#include "tests/hud/HudFixture.h"
#include "tests/net/RequestGroups.h"

namespace {

// Feeds death notices to the HUD's death panel and runs its countdown with frames of one second,
// checking texts, visibility and requests. The notice text goes to Resurrection(), which fills and
// shows the panel, and tick() then drives the countdown. The display tests use the plain HUD
// fixture, while the request tests use the network one so that sent frames can be compared. A
// notice of n seconds ends on tick n + 1, because 0 is shown for a full tick first. The last test
// sends the notice through the packet decoder instead.
std::string gbk(const char* utf8) { return CharsetConvert::u2a(utf8); }

// A death notice as the server words it: "#" + killer, cost, seconds.
std::string notice(int cost, int seconds) {
    // notice(50, 10) gives "#强盗,50,10", with the killer's name in GBK.
    return std::string("#").append(gbk("强盗")) + "," + std::to_string(cost) + "," + std::to_string(seconds);
}

class DeathPanel : public hudtest::HudFixture {
protected:
    engine::Node* panel() const { return panel_->GetResurrectionPanel(); }
    // A child that is absent or not a text gives "<missing>", which keeps it apart from the empty
    // line a finished countdown leaves.
    std::string line(const char* name) const {
        auto* t = dynamic_cast<engine::ui::Text*>(panel()->getChildByName(name));
        return t ? t->getString() : "<missing>";
    }
    int tag(const char* name) const { return panel()->getChildByName(name)->getTag(); }
    // One countdown tick: a frame of one second.
    void tick(int n = 1) {
        // Runs n separate frames, not one long one, so the countdown passes through each value.
        for (int i = 0; i < n; ++i) frame(1000);
    }
};

TEST_F(DeathPanel, NoticeFillsTheLinesAndTheCountdownShowsEachSecond) {
    ASSERT_TRUE(panel());
    EXPECT_FALSE(panel()->isVisible());
    panel_->Resurrection(0, notice(50, 10));
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(panel()->getPosition(), engine::Vec2(640, 360));
    EXPECT_EQ(line("Assassin"), "你被[强盗]杀死了！");
    EXPECT_EQ(line("Useitem"), "消耗:50元宝");
    // The cost is kept as a number in the node's tag beside the text that shows it.
    EXPECT_EQ(tag("Useitem"), 50);
    EXPECT_EQ(line("Timing"), "10秒");
    tick();
    EXPECT_EQ(line("Timing"), "9秒");
    // One tick has gone, so nine more bring 10 down to 0 with the panel still open; only the
    // eleventh clears the line and hides it.
    tick(9);
    EXPECT_EQ(line("Timing"), "0秒");
    EXPECT_TRUE(panel()->isVisible());
    tick();
    EXPECT_EQ(line("Timing"), "");
    EXPECT_FALSE(panel()->isVisible());
}

TEST_F(DeathPanel, SecondNoticeRestartsTheSecondsOfTheOneCountdown) {
    panel_->Resurrection(0, notice(50, 10));
    tick(3);
    panel_->Resurrection(0, std::string("#").append(gbk("刺客")) + ",80,20");
    EXPECT_EQ(line("Assassin"), "你被[刺客]杀死了！");
    EXPECT_EQ(line("Timing"), "20秒");
    // Three ticks had brought the first notice to 7 before the second set 20. If a second
    // countdown ran beside the first, this tick would show 18, not 19.
    tick();
    EXPECT_EQ(line("Timing"), "19秒"); // one countdown: one second per tick
}

TEST_F(DeathPanel, NoticesItCannotReadChangeNothing) {
    const struct {
        const char* name;
        int kind;
        std::string text;
    } cases[] = {
        {"another kind", 1, notice(50, 10)},
        {"empty", 0, ""},
        {"first character only", 0, "#"},
        {"two pieces", 0, std::string("#").append(gbk("强盗")) + ",50"},
        {"empty pieces do not count", 0, std::string("#").append(gbk("强盗")) + ",,50,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel_->Resurrection(c.kind, c.text);
        EXPECT_FALSE(panel()->isVisible());
        EXPECT_EQ(line("Timing"), "");
    }
    // Had one of these notices started a countdown unseen, these ticks would let it show.
    tick(3);
    EXPECT_FALSE(panel()->isVisible());
    // Four of the five cases have kind 0 and a text that cannot be read. The lower bound leaves
    // open whether the other kind is logged too.
    EXPECT_GE(logged("death notice"), 4u);
}

TEST_F(DeathPanel, NonNumericCostAndSecondsCountAsZero) {
    panel_->Resurrection(0, std::string("#").append(gbk("强盗")) + ",many,soon");
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(tag("Useitem"), 0);
    // The Timing node's tag holds the seconds. "soon" counts as 0, so the very next tick ends the
    // countdown.
    EXPECT_EQ(tag("Timing"), 0);
    tick();
    EXPECT_FALSE(panel()->isVisible());
}

class DeathPanelRequests : public hudtest::HudNetFixture {
protected:
    void show(int cost, int seconds) {
        panel_->Resurrection(0, notice(cost, seconds));
        // A failed ASSERT leaves only show(), so the step that called it still goes on.
        ASSERT_TRUE(panel_->GetResurrectionPanel()->isVisible());
    }
    void press(const char* button) { tap(node(std::string("Resurrection/") + button)); }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) frame(1000);
    }
};

TEST_F(DeathPanelRequests, AButtonAsksOnceAndTheCountdownStillAsksAtItsEnd) {
    TActor* me = makeMe();
    const std::string paid = gbk("@收费复活"), free = gbk("@免费复活");
    const nettest::SentFrame paidFrame{3030, 0, 0, 0, 0, paid}, freeFrame{3030, 0, 0, 0, 0, free};
    // The steps share one panel and one countdown, so many begin where the previous one stopped.
    // With 3 seconds, three ticks send nothing and the fourth asks for the free resurrection.
    // Neither button nor closing stops the countdown, which is why a step after a press expects
    // another free frame. The paid request needs more ingots than the cost: 51 against 50 sends
    // it, while 50 against 50 sends the free one.
    nettest::expectRequests(
        {
            {"two seconds counted down", [&] { show(50, 2); tick(2); }, {}},
            {"the tick after 0 asks for the free one", [&] { tick(); }, {freeFrame}},
            {"the countdown has ended", [&] { tick(5); }, {}},

            {"zero seconds: the first tick asks", [&] { show(50, 0); tick(); }, {freeFrame}},

            {"paid with more than the cost", [&] { me->Ingots = 51; show(50, 3); press("Paidtouse"); }, {paidFrame}},
            {"the countdown goes on after the paid one", [&] { tick(3); }, {}},
            {"and asks for the free one at its end", [&] { tick(); }, {freeFrame}},

            {"paid with exactly the cost is free", [&] { me->Ingots = 50; show(50, 3); press("Paidtouse"); },
             {freeFrame}},
            {"the countdown still ends with the free one", [&] { tick(4); }, {freeFrame}},

            {"free button", [&] { show(50, 3); press("Freetouse"); }, {freeFrame}},
            {"the countdown asks once more at its end", [&] { tick(4); }, {freeFrame}},
            {"and then no more", [&] { tick(6); }, {}},

            {"close sends nothing", [&] { show(50, 3); press("colse"); }, {}},
            {"the countdown goes on behind the closed panel", [&] { tick(3); }, {}},
            {"and asks for the free one at its end", [&] { tick(); }, {freeFrame}},

            {"a closed panel opens again with the next notice", [&] { show(50, 3); press("colse"); show(50, 2); },
             {}},
            {"its buttons answer again", [&] { press("Freetouse"); }, {freeFrame}},
            {"one countdown ends the second notice", [&] { tick(6); }, {freeFrame}},

            {"a hidden panel's buttons take no touch", [&] { press("Freetouse"); tick(2); }, {}},
        },
        kCertification);
    EXPECT_FALSE(panel_->GetResurrectionPanel()->isVisible());
}

TEST_F(DeathPanel, DispatchShowsTheDeathNoticeOnly) {
    makeMe();
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    MainUILayer* playHud = game->m_pMainUILayer;
    // The packet handler reaches the HUD through the scene's pointer, so the test's own HUD stands
    // in for it. The old pointer must go back before the test ends, because the fixture owns hud_.
    // The checks between are EXPECTs, which do not return early and skip that.
    game->m_pMainUILayer = hud_.get();
    auto deliver = [](int p3, const std::string& text) {
        // Only p3 and the text vary; the header and the text are encoded separately and joined
        // into one packet.
        TDefaultMessage m = ODClient::MakeDefaultMsg(100, 0, 0, 0, p3, 0);
        MsgProcessManager::GetInstance()->DecodeMessagePacket(ODClient::EncodeMessage(m) + ODClient::EncodeString(text.c_str()));
    };
    deliver(1000, gbk("强盗,50,10")); // no leading "#"
    EXPECT_FALSE(panel_->GetResurrectionPanel()->isVisible());
    deliver(1000, notice(50, 10));
    EXPECT_TRUE(panel_->GetResurrectionPanel()->isVisible());
    game->m_pMainUILayer = playHud;
}

} // namespace
