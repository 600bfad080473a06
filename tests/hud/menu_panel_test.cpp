// The menu panel: the HUD's hidden copy, the numbered commands with their
// click sound, windows and requests, and the named commands it shares with
// the bottom panel (the sound switch, the guild window, the logout prompt).
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/CharsetConvert.h"
#include "core/SoundManager.h"
#include "engine/platform/AudioEngine.h"
#include "hud/MpanUI.h"
#include "scene/AutoWalk.h"
#include "support/ResourcePaths.h"
#include "tests/hud/HudFixture.h"
#include "tests/net/RequestGroups.h"
#include "tests/ui/UiWindowFixture.h"
#include "ui/DollyTextManager.h"
#include "windows/items/CharacterInfoUI.h"
#include "windows/social/ChatUI.h"

namespace {

using Op = engine::NullAudioDevice::Op;

// A window that notes how many clicks had sounded when it was opened.
class ClickProbe : public uitest::ProbeWindow {
public:
    // The count is passed in as a function because the probe is made before the HUD, yet has to
    // read the fixture's total at the moment it is opened.
    explicit ClickProbe(std::function<size_t()> clicks) : clicks_(std::move(clicks)) {}
    void Open() override {
        // Read ahead of the base Open, so the number holds just the clicks that came before the
        // opening.
        clicksAtOpen = clicks_();
        ProbeWindow::Open();
    }
    size_t clicksAtOpen = 0;

private:
    std::function<size_t()> clicks_;
};

// SetUp fills device_ and each build() fills menu_ anew; both are plain pointers. probes_ holds
// counted references, so a test can still read a probe after its window is closed.
class MenuPanel : public hudtest::HudNetFixture {
protected:
    void SetUp() override {
        HudNetFixture::SetUp();
        // The null device goes in before the HUD is built, so that clicks() can read the Play
        // calls made from then on. The sound file is a stub of four letters, since the tests look
        // at recorded calls and not at decoded audio.
        device_ = engine::AudioEngine::useNullDevice();
        g_boSound = true;
        ASSERT_TRUE(testsupport::writeFileUnder(dataDir_, "wav/dianji1.mp3", "RIFF"));
        build();
        makeMe();
    }
    void TearDown() override {
        // The device, g_boSound and g_AutoAttackMonster are process-wide and would carry over into
        // the next test. Tests here switch both flags, so they are put back whatever state a test
        // ended in.
        engine::AudioEngine::setDevice(nullptr);
        g_boSound = true;
        g_AutoAttackMonster = false;
        HudNetFixture::TearDown();
    }
    // The HUD again, with probes in place of the windows of `ids`.
    void build(std::initializer_list<UINAME> ids = {}) {
        // Makers are registered before makeHud(), so a window created from then on is already the
        // probe. Each maker keeps its own reference and hands out that same object on every call,
        // which is why probes_[id] can be asked what happened to the window the manager opened.
        for (UINAME id : ids) {
            auto probe = engine::make<ClickProbe>([this] { return clicks(); });
            probes_[id] = probe;
            UIManagerEx::GetInstance()->SetWindowMaker(id, [probe] { return engine::RefPtr<UIBase>(probe); });
        }
        makeHud();
        becomePlayLayersHud();
        // This is the manager's own menu window, not the HUD's copy that GetMenuPanel() returns.
        // It is looked up again here because a test may build the HUD a second time.
        menu_ = dynamic_cast<MpanUI*>(UIManagerEx::GetInstance()->GetUI(UI_MPAN));
        ASSERT_TRUE(menu_);
    }
    // A running total over all calls the device has recorded, never reset here. Tests therefore
    // compare two readings, or the clicks of earlier commands would be counted too.
    size_t clicks() const {
        size_t n = 0;
        for (auto& c : device_->calls()) n += c.op == Op::Play && c.file.find("dianji1.mp3") != std::string::npos;
        return n;
    }
    engine::NullAudioDevice* device_ = nullptr;
    MpanUI* menu_ = nullptr;
    std::map<UINAME, engine::RefPtr<ClickProbe>> probes_;
};

// The width has to be set before build(), since the copy takes its place from it: at 1600 it
// stands at x = 1600, just past the right edge.
TEST_F(MenuPanel, TheHudsCopyStandsHiddenBesideTheScreenAndTakesNoTouch) {
    for (int width : {1280, 1600}) {
        SCOPED_TRACE(width);
        WIDTHASYS = width;
        build();
        MpanUI* copy = hud_->GetMenuPanel();
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->getName(), "技能盘");
        EXPECT_EQ(copy->getPosition(), engine::Vec2(float(width), 30));
        EXPECT_EQ(copy->getTag(), MainUILayer::kMenuTag);
        EXPECT_FALSE(copy->isVisible());
        // Moved onto the screen and shown, so that neither its place nor its hidden state can
        // explain the refused touch.
        copy->setPosition(0, 0);
        copy->setVisible(true);
        EXPECT_FALSE(down({100, 100}));
        EXPECT_FALSE(up());
    }
    // WIDTHASYS is global, so later tests need the usual width back.
    WIDTHASYS = 1280;
}

// The rows cover three outcomes. Some numbers are handled by the client, with or without a request
// of their own; other texts holding an @ go to the server whole as 3030, even "go@cmd7x", where
// the @ is not first; a text without @ does nothing.
TEST_F(MenuPanel, NumberedCommandsSendWhatTheirRowSaysWithOrWithoutTheClick) {
    const struct {
        const char* command;
        size_t clicks;
        std::vector<nettest::SentFrame> frames;
    } rows[] = {
        {"@cmd4", 1, {{1025, 0, 0, 0, 0, ""}}},
        {"@cmd6", 1, {{3030, 0, 0, 0, 0, "@cmd6"}}},
        {"@cmd10", 1, {{3030, 0, 0, 0, 0, "@cmd10"}}},
        {"@cmd11", 1, {}},
        {"@cmd12", 1, {}},
        {"@cmd18", 1, {}},
        {"@cmd13", 0, {}},
        {"@cmd1001", 0, {}},
        {"@cmd20", 0, {{3030, 0, 0, 0, 0, "@cmd20"}}},
        {"go@cmd7x", 0, {{3030, 0, 0, 0, 0, "go@cmd7x"}}},
        {"@cmd", 0, {{3030, 0, 0, 0, 0, "@cmd"}}},
        {"cmd5", 0, {}},
        {"", 0, {}},
    };
    std::vector<nettest::RequestCase> cases;
    std::vector<size_t> heard;
    for (const auto& r : rows)
        cases.push_back({r.command,
                         [&, command = std::string(r.command)] {
                             // Measured around the single call, inside the case, because
                             // expectRequests runs the commands later and not while this loop
                             // builds them.
                             const size_t before = clicks();
                             menu_->CMDINI(command);
                             heard.push_back(clicks() - before);
                         },
                         r.frames});
    // Waiting and rising texts are added together, so a text that moves from one list to the other
    // between the two readings does not change the sum.
    const size_t rising = DollyTextManager::GetInstance()->GetWaiting().size() + DollyTextManager::GetInstance()->GetRising().size();
    nettest::expectRequests(cases, kCertification);
    // One entry per row proves that each case ran exactly once, which the comparison by index
    // below relies on.
    ASSERT_EQ(heard.size(), std::size(rows));
    for (size_t i = 0; i < heard.size(); ++i) EXPECT_EQ(heard[i], rows[i].clicks) << rows[i].command;
    EXPECT_EQ(DollyTextManager::GetInstance()->GetWaiting().size() + DollyTextManager::GetInstance()->GetRising().size(),
              rising + 1)
        << "@cmd6 shows its rising text";
}

TEST_F(MenuPanel, NumberedCommandsOpenTheirWindowsAfterTheClickButTheConsignmentBeforeIt) {
    build({UI_SETUP, UI_MALL, UI_STALL, UI_TEAM, UI_GUILD, UI_RANK, UI_BACKPACK, UI_MAGCI, UI_JISHOULL});
    const struct {
        const char* command;
        UINAME window;
        size_t clicksBefore;
    } rows[] = {{"@cmd0", UI_SETUP, 1},   {"@cmd1", UI_SETUP, 1},      {"@cmd2", UI_MALL, 1},   {"@cmd5", UI_STALL, 1},
                {"@cmd7", UI_TEAM, 1},    {"@cmd8", UI_GUILD, 1},      {"@cmd9", UI_RANK, 1},   {"@cmd14", UI_BACKPACK, 1},
                {"@cmd16", UI_MAGCI, 1},  {"@cmd19", UI_JISHOULL, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.command);
        ClickProbe* probe = probes_[r.window].get();
        const size_t before = clicks();
        menu_->CMDINI(r.command);
        EXPECT_TRUE(probe->isVisible());
        // For "@cmd2" the probe must have seen one click already; for "@cmd19" none, with the one
        // click following. The next check holds the total at one for both.
        EXPECT_EQ(probe->clicksAtOpen - before, r.clicksBefore);
        EXPECT_EQ(clicks() - before, 1u);
        // "@cmd0" and "@cmd1" open the same window, so it must be closed between rows or the
        // second would find it visible already.
        UIManagerEx::GetInstance()->Close(r.window);
    }
    // The own character window opens on its equipment tab.
    auto* info = dynamic_cast<CharacterInfoUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHARACTERINFO));
    ASSERT_TRUE(info);
    // Put on another tab first, so that the equipment tab found afterwards can only come from the
    // command.
    info->SetPanelType(PANEL_ATTRIBUTES);
    menu_->CMDINI("@cmd17");
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(info->GetPanelType(), PANEL_EQUIP);
}

TEST_F(MenuPanel, SoundCommandsSwitchTheSoundAndTellTheChat) {
    auto* chat = dynamic_cast<ChatUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHAT));
    ASSERT_TRUE(chat);
    // Chat records hold text in the client's own charset, so the expected lines are converted
    // before they are compared.
    const std::string off = CharsetConvert::u2a("声音：关闭"), on = CharsetConvert::u2a("声音：打开");
    const struct {
        const char* name;
        std::function<void()> run;
    } commands[] = {{"@cmd15", [&] { menu_->CMDINI("@cmd15"); }},
                    {"@dksy from the menu", [&] { menu_->CMDINIUP("@dksy"); }},
                    {"@dksy from the bottom panel", [&] { panel_->SetBtn("@dksy"); }}};
    for (const auto& c : commands) {
        // Each command runs twice from each state. From on, the first run switches off and records
        // the off line, the second switches back and records the on line; from off it is the
        // reverse. So every round adds two records.
        for (bool start : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (start ? " (on)" : " (off)"));
            g_boSound = start;
            const size_t records = chat->GetRecords().size();
            c.run();
            EXPECT_EQ(g_boSound, !start);
            c.run();
            EXPECT_EQ(g_boSound, start);
            ASSERT_EQ(chat->GetRecords().size(), records + 2);
            // The reference is taken after both runs, so no record is added while it is held.
            const TChatRecord& first = chat->GetRecords()[records];
            EXPECT_EQ(first.Text, start ? off : on);
            EXPECT_EQ(chat->GetRecords()[records + 1].Text, start ? on : off);
            EXPECT_EQ(first.Channel, 0);
            EXPECT_EQ(first.FColor, 255);
            EXPECT_EQ(first.BColor, 0);
        }
    }
}

// The cases form a chain: the second leaves the window open for the third, whose closing gives the
// fourth its closed window. Reordering them changes what the bottom panel is expected to send.
TEST_F(MenuPanel, TheMenuAlwaysAsksForTheGuildWindowTheBottomPanelClosesAnOpenOne) {
    build({UI_GUILD});
    UIBase* guild = probes_[UI_GUILD].get();
    nettest::expectRequests(
        {
            {"menu, guild window closed", [&] { menu_->CMDINIUP("@hanghui"); }, {{1035, 0, 0, 0, 0, ""}}},
            {"menu, guild window open",
             [&] {
                 guild->setVisible(true);
                 menu_->CMDINIUP("@hanghui");
                 EXPECT_TRUE(guild->isVisible());
             },
             {{1035, 0, 0, 0, 0, ""}}},
            {"bottom panel, guild window open",
             [&] {
                 panel_->SetBtn("@hanghui");
                 // Closing replaces the request: the case expects no frame at all.
                 EXPECT_FALSE(guild->isVisible());
             },
             {}},
            {"bottom panel, guild window closed", [&] { panel_->SetBtn("@hanghui"); }, {{1035, 0, 0, 0, 0, ""}}},
            {"a named command the table lacks goes to the server", [&] { menu_->CMDINIUP("@nosuch"); }, {{3030, 0, 0, 0, 0, "@nosuch"}}},
            {"a text without @ does nothing", [&] { menu_->CMDINIUP("backp"); menu_->CMDINIUP(""); }, {}},
        },
        kCertification);
}

TEST_F(MenuPanel, LogoutAutoBattleAndPickUpCommands) {
    for (auto run : std::initializer_list<std::function<void()>>{[&] { menu_->CMDINI("@cmd3"); },
                                                                  [&] { menu_->CMDINIUP("@qhrw"); },
                                                                  [&] { panel_->SetBtn("@qhrw"); }}) {
        // No prompt may be left from the route before, or the check after run() would pass without
        // the command doing anything.
        ASSERT_FALSE(PromptManager::GetInstance()->IsPresence());
        run();
        EXPECT_TRUE(PromptManager::GetInstance()->IsPresence()) << "the logout asks first";
        PromptManager::GetInstance()->Close();
    }
    panel_->ResetBtn(fixedServerButtons());
    // Taken after the logout routes, so clicks made there do not count against the commands below.
    const size_t before = clicks();
    menu_->CMDINI("@cmd1000");
    EXPECT_TRUE(g_AutoAttackMonster);
    menu_->CMDINI("@cmd1000");
    EXPECT_FALSE(g_AutoAttackMonster);
    menu_->CMDINI("@cmd1002");
    EXPECT_EQ(clicks(), before) << "no click for these";
}

} // namespace
