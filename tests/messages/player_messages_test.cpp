// The own player's state, speech and server texts, through the dispatch:
// the ability record before and after the logon, short records read as zeros beyond their end,
// experience prompts and their filter, currencies, level, speech, and the
// fixed texts that switch client state only in system messages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/CharsetConvert.h"
#include "core/ServerText.h"
#include "hud/MainUILayer.h"
#include "messages/MapState.h"
#include "messages/MessagesFixture.h"
#include "ui/UIManagerEx.h"
#include "messages/PlayerMessages.h"
#include "scene/PlayerOptions.h"

namespace {

using messagestest::MessagesFixture;

// The client holds its texts in the server's character set while these sources are UTF-8. Literals
// have to be converted before they are sent or compared byte by byte.
std::string Gbk(const char* utf8) { return CharsetConvert::u2a(utf8); }

// The fields set here differ from one another, so a value read from the wrong offset shows.
// WristWeightMax lies late in the record and serves as the field that a cut body loses.
TAbilityRecord SampleAbility() {
    TAbilityRecord a;
    a.CharLevel = 37;
    a.DefenseLo = 5;
    a.DefenseHi = 9;
    a.HP = 410;
    a.MP = 120;
    a.MaxHP = 500;
    a.MaxMP = 150;
    a.Experience = 123456;
    a.ExpToLevel = 200000;
    a.WristWeightMax = 77;
    return a;
}

#pragma pack(push, 1)
// Three four-byte integers fill bytes 0 to 11, AllowGroup is byte 12 and the rest brings the
// record to 20 bytes. The test of short records counts on these offsets.
struct LogonRecord {
    int32_t Feature = 0, State = 0, FeatureEx = 0;
    uint8_t AllowGroup = 0;
    uint8_t Rest[7] = {};
};
#pragma pack(pop)

class PlayerMessages : public MessagesFixture {
protected:
    // These globals outlive a test. An ability left pending, for instance, would be applied by the
    // logon of the next one. They are reset before the base fixture takes down its own part.
    void TearDown() override {
        g_cachedAbility = TCachedAbility{};
        g_boExpFiltrate = false;
        g_nEditExpFiltrate = 0;
        g_boFangOver = g_boMoOver = g_boDealEnd = false;
        g_pickupIndex = 0;
        g_GunPingList.clear();
        MessagesFixture::TearDown();
    }
    // Looks for a part of a line, so whatever the logger puts around the text does not matter.
    bool Logged(const std::string& part) const {
        for (const std::string& l : logLines_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(PlayerMessages, AnAbilityBeforeTheLogonWaitsAndTheLogonAppliesIt) {
    const TAbilityRecord ability = SampleAbility();
    // The object carries the gold, and the ingots are split over two 16-bit parameters, P2 low and
    // P3 high: 5 + 1 * 65536 = 65541.
    Deliver(Message(52, 9999, 0x0102, 5, 1, 0, Record(ability)));
    EXPECT_TRUE(Logged("=== SM_ABILITY cached (g_MySelf is null) ==="));
    EXPECT_EQ(g_cachedAbility.Pending, 1);
    EXPECT_EQ(g_cachedAbility.Gold, 9999);
    EXPECT_EQ(g_cachedAbility.Ingots, 5 + 65536);

    LogonRecord logon;
    logon.AllowGroup = 1;
    Deliver(Message(50, 31, 120, 80, 2, 0, Record(logon)));
    ASSERT_NE(g_MySelf, nullptr);
    EXPECT_EQ(g_MySelf->ObjectId, 31);
    EXPECT_EQ(g_MySelf->GoldCoins, 9999);
    EXPECT_EQ(g_MySelf->Job, 2);
    EXPECT_EQ(g_MySelf->Ingots, 5 + 65536);
    EXPECT_EQ(g_MySelf->Ability.HP, 410);
    EXPECT_EQ(g_MySelf->Ability.WristWeightMax, 77);
    // The logon has to clear the mark, otherwise the same record would still count as waiting at a
    // later logon.
    EXPECT_EQ(g_cachedAbility.Pending, 0);
    EXPECT_TRUE(g_boAllowGroup);

    // After the logon the record goes straight to the own actor.
    TAbilityRecord later = ability;
    later.HP = 12;
    Deliver(Message(52, 50, 1, 0, 0, 0, Record(later)));
    EXPECT_EQ(g_MySelf->Ability.HP, 12);
    EXPECT_EQ(g_MySelf->GoldCoins, 50);
    EXPECT_EQ(g_MySelf->Job, 1);
}

TEST_F(PlayerMessages, ShortRecordsReadZeroBeyondTheirEnd) {
    LogonRecord logon;
    logon.AllowGroup = 1;
    // Starts out false, so that true can only come from byte 12 of the cut record.
    g_boAllowGroup = false;
    Deliver(Message(50, 31, 120, 80, 2, 0, Record(logon).substr(0, 20))); // 15 of its 20 bytes
    ASSERT_NE(g_MySelf, nullptr) << "a short logon still lets the player in";
    EXPECT_EQ(g_MySelf->CellX, 120);
    EXPECT_TRUE(g_boAllowGroup) << "byte 12 is in the body";

    const TAbilityRecord ability = SampleAbility();
    // A stale value is planted first. Reading 0 afterwards shows that the missing part was
    // overwritten with zeros and not just left as it was.
    g_MySelf->Ability.WristWeightMax = 99;
    // 64 characters decode to 48 bytes. ExpToLevel is still among them, the weight is not.
    Deliver(Message(52, 1, 0, 0, 0, 0, Record(ability).substr(0, 64))); // up to the experience
    EXPECT_EQ(g_MySelf->Ability.HP, 410);
    EXPECT_EQ(g_MySelf->Ability.ExpToLevel, 200000);
    EXPECT_EQ(g_MySelf->Ability.WristWeightMax, 0) << "the weights the body leaves out read 0";
}

TEST_F(PlayerMessages, ExperienceGainsPromptUnlessSmallOrFiltered) {
    LogOn(31, 100, 100);
    MainUILayer* hud = CurrentMainUILayer();
    ASSERT_NE(hud, nullptr);
    struct Case {
        int gain;
        bool filter;
        int filterAt;
        bool prompt;
    } cases[] = {{1, false, 0, false}, {2, false, 0, true}, {100, true, 100, false}, {100, true, 99, true},
                 {70000, false, 0, true}};
    for (const Case& c : cases) {
        g_boExpFiltrate = c.filter;
        g_nEditExpFiltrate = c.filterAt;
        const size_t before = hud->GetLeftPrompts().size();
        // The object carries the new total, and the gain is split into P1 low and P2 high. 70000
        // travels as 4464 and 1, since 4464 + 65536 = 70000. The total is stored even when no
        // prompt appears.
        Deliver(Message(44, 5000 + c.gain, c.gain & 0xFFFF, c.gain >> 16, 0, 0));
        EXPECT_EQ(g_MySelf->Ability.Experience, 5000 + c.gain);
        const size_t after = hud->GetLeftPrompts().size();
        EXPECT_EQ(after, before + (c.prompt ? 1 : 0)) << c.gain;
        // The size is compared again because EXPECT_EQ does not stop the test, and back() on an
        // empty list would be undefined.
        if (c.prompt && after > before) {
            EXPECT_EQ(hud->GetLeftPrompts().back(), Gbk("<经验值增加:/F250>") + std::to_string(c.gain));
        }
    }
}

// A server that floods prompt lines faster than they rise fills the queue
// to its bound; the newest lines are the ones kept.
TEST_F(PlayerMessages, AFloodOfPromptLinesKeepsTheNewestWithinTheBacklog) {
    LogOn(31, 100, 100);
    MainUILayer* hud = CurrentMainUILayer();
    ASSERT_NE(hud, nullptr);
    hud->ClearPromptLines();
    g_boExpFiltrate = false;
    const int flood = int(MainUILayer::kPromptBacklogLimit) * 20;
    // Starts at 2 because a gain of 1 makes no prompt and would put the count off by one.
    for (int gain = 2; gain < 2 + flood; ++gain) Deliver(Message(44, gain, gain & 0xFFFF, gain >> 16, 0, 0));
    ASSERT_EQ(hud->GetLeftPrompts().size(), MainUILayer::kPromptBacklogLimit);
    EXPECT_EQ(hud->GetLeftPrompts().back(), Gbk("<经验值增加:/F250>") + std::to_string(1 + flood));
    // With a backlog of 10, for example, 200 gains from 2 to 201 are sent. The last ten remain, so
    // the front is 2 + 200 - 10 = 192 and the back is 201.
    EXPECT_EQ(hud->GetLeftPrompts().front(),
              Gbk("<经验值增加:/F250>") + std::to_string(2 + flood - int(MainUILayer::kPromptBacklogLimit)));
    hud->ClearPromptLines();
}

// The same for scrolling announcements, which pass one every few seconds.
TEST_F(PlayerMessages, AFloodOfAnnouncementsKeepsTheNewestWithinTheBacklog) {
    LogOn(31, 100, 100);
    g_GunPingList.clear();
    const int flood = int(kAnnouncementBacklogLimit) * 20;
    // The 1 in P3 makes this system text a scrolling announcement; with 0 there it is an ordinary
    // system line. Numbering starts at 0, so a backlog of 10 would keep 190 to 199.
    for (int n = 0; n < flood; ++n) Deliver(Message(99, 0, 0, 0, 1, 0, Text("notice " + std::to_string(n))));
    ASSERT_EQ(g_GunPingList.size(), kAnnouncementBacklogLimit);
    EXPECT_EQ(g_GunPingList.back(), "notice " + std::to_string(flood - 1));
    EXPECT_EQ(g_GunPingList.front(), "notice " + std::to_string(flood - int(kAnnouncementBacklogLimit)));
    g_GunPingList.clear();
}

TEST_F(PlayerMessages, LevelAndCurrencies) {
    LogOn(31, 100, 100);
    // The level is split like the other large numbers: 3 in P1 and 1 in P2 give 3 + 65536. The old
    // level is replaced, not added to.
    Deliver(Message(45, 0, 3, 1, 0, 0));
    EXPECT_EQ(g_MySelf->Ability.CharLevel, 3 + 65536);
    Deliver(Message(55, 700, 11, 22, 33, 0));
    EXPECT_EQ(g_MySelf->Ingots, 700);
    EXPECT_EQ(g_MySelf->GameCoins, 11);
    EXPECT_EQ(g_MySelf->Diamonds, 22);
    EXPECT_EQ(g_MySelf->Talismans, 33);
}

TEST_F(PlayerMessages, SpeechGoesOverTheSpeakerAndIsKeptForAnUnknownOne) {
    LogOn(31, 100, 100);
    TActor* other = AddActor(40, 101, 100);
    ASSERT_NE(other, nullptr);
    // A colour is set beforehand, so that the 0 expected below shows that the speech reset it.
    other->SayColor = 7;
    Deliver(Message(40, 40, 0x0302, 1, 0, 0, Text(Gbk("你好"))));
    EXPECT_EQ(other->SayText, Gbk("你好"));
    EXPECT_EQ(other->SayColorSet, 1);
    EXPECT_EQ(other->SayColor, 0);
    Deliver(Message(40, 12345, 0, 0, 0, 0, Text("nobody")));  // no crash, nothing to say it
}

// A megabyte of text in a market notice, a speech and a name: each place
// keeps what it can show, the rest goes with one line in the log.
TEST_F(PlayerMessages, EachServerTextIsHeldToWhatItsPlaceCanShow) {
    LogOn(31, 100, 100);
    TActor* other = AddActor(40, 101, 100);
    ASSERT_NE(other, nullptr);
    MainUILayer* hud = CurrentMainUILayer();
    ASSERT_NE(hud, nullptr);
    // Two-byte characters, so that a cut lands between the bytes of one.
    std::string huge;
    while (huge.size() < (1u << 20)) huge += Gbk("市场公告") + "a";

    // Cleared here so that the count at the end covers only the cuts this test causes.
    logLines_.clear();
    Deliver(Message(24114, 0, 0, 0, 0, 0, huge));
    ASSERT_FALSE(hud->GetLeftPrompts().empty());
    EXPECT_LE(hud->GetLeftPrompts().back().size(), kPromptLineBytes);
    // One byte less than the limit is allowed, since a cut that would split a two-byte character
    // moves back by one.
    EXPECT_GE(hud->GetLeftPrompts().back().size(), kPromptLineBytes - 1);
    // A coloured line keeps its colour tag whole; its text shortens.
    hud->SetPromptUp(249, 0, std::string("<").append(huge.substr(0, 297)) + "/F249>");
    const std::string coloured = hud->GetLeftPrompts().back();
    EXPECT_LE(coloured.size(), kPromptLineBytes);
    EXPECT_EQ(coloured.substr(coloured.size() - 6), "/F249>");
    EXPECT_EQ(coloured.substr(0, 10), std::string("<").append(Gbk("市场公告")) + "a");

    Deliver(Message(40, 40, 0, 0, 0, 0, Text(huge)));
    EXPECT_LT(other->SayText.size(), 2 * kSpeechBytes);
    EXPECT_EQ(other->SayText.substr(0, 9), (Gbk("市场公告") + "a")) << "cut from the end, on a character";

    Deliver(Message(42, 40, 255, 0, 0, 0, Text(huge)));
    EXPECT_LE(other->Name.size(), kNameBytes);
    EXPECT_FALSE(other->Name.empty());
    int cuts = 0;
    // The comparison gives 0 or 1, so this counts the lines that mention a cut, not the times the
    // phrase occurs.
    for (const std::string& l : logLines_) cuts += l.find(" cut from ") != std::string::npos;
    // One line for each text cut: the two prompts, the speech, the name, and
    // the two chat lines when the chat window is there.
    EXPECT_GE(cuts, 4);
    EXPECT_LE(cuts, 6);
    hud->ClearPromptLines();
}

TEST_F(PlayerMessages, TheChannelOfAServerText) {
    struct Case {
        int code;
        const char* text;
        int channel;
    } cases[] = {
        {102, "大家组队吧", CHAT_TEAM},    {101, "某人没有在线", CHAT_WHISPER}, {102, "喊话", CHAT_SHOUT},
        {103, "悄悄话", CHAT_WHISPER},     {104, "行会", CHAT_GUILD},           {99, "公告", CHAT_SYSTEM},
        {100, "系统", CHAT_SYSTEM},        {101, "提示", CHAT_SYSTEM},
    };
    for (const Case& c : cases) EXPECT_EQ(SysTextChannel(c.code, Gbk(c.text)), c.channel) << c.text;
}

TEST_F(PlayerMessages, FixedTextsSwitchStateOnlyInSystemMessages) {
    LogOn(31, 100, 100);
    TActor* shouter = AddActor(41, 102, 100);
    ASSERT_NE(shouter, nullptr);

    // The fixed texts are searched for inside the message. The one for magic defence contains the
    // one for defence, so this single line sets both flags.
    Deliver(Message(101, 0, 0, 0, 0, 0, Text(Gbk("魔法防御力回复正常"))));
    EXPECT_TRUE(g_boFangOver) << "it also contains the defence text";
    EXPECT_TRUE(g_boMoOver);
    Deliver(Message(100, 0, 0, 0, 0, 0, Text(Gbk("防御力增加"))));
    EXPECT_FALSE(g_boFangOver);
    Deliver(Message(100, 0, 0, 0, 0, 0, Text(Gbk("【提示】您已经确认交易了。"))));
    EXPECT_TRUE(g_boDealEnd);
    Deliver(Message(99, 0, 0, 0, 0, 0, Text(Gbk("在一定时间以内无法捡起此物品"))));
    EXPECT_EQ(g_pickupIndex, 1);

    // The same texts typed by a player on the shout, whisper or guild channel change nothing.
    g_boDealEnd = false;
    for (int code : {102, 103, 104}) {
        Deliver(Message(code, 41, 0, 0, 0, 0, Text(Gbk("防御力回复正常"))));
        Deliver(Message(code, 41, 0, 0, 0, 0, Text(Gbk("【提示】您已经确认交易了。"))));
        Deliver(Message(code, 41, 0, 0, 0, 0, Text(Gbk("在一定时间以内无法捡起此物品"))));
    }
    EXPECT_FALSE(g_boFangOver);
    EXPECT_FALSE(g_boDealEnd);
    EXPECT_EQ(g_pickupIndex, 1);
}

TEST_F(PlayerMessages, ShoutsAreSaidNoticesScrollAndDeathPanelTextsNeedTheirMark) {
    LogOn(31, 100, 100);
    TActor* shouter = AddActor(41, 102, 100);
    ASSERT_NE(shouter, nullptr);
    Deliver(Message(102, 41, 0x0900, 0, 0, 0, Text(Gbk("卖药"))));
    EXPECT_EQ(shouter->SayText, Gbk("卖药"));
    // Emptied first, because the speech before it would otherwise still be there and hide whether
    // the team line was said.
    shouter->SayText.clear();
    Deliver(Message(102, 41, 0x0900, 0, 0, 0, Text(Gbk("来组队"))));
    EXPECT_TRUE(shouter->SayText.empty()) << "a team line is not said";

    Deliver(Message(99, 0, 0, 0, 1, 0, Text(Gbk("滚动公告"))));
    ASSERT_EQ(g_GunPingList.size(), 1u);
    EXPECT_EQ(g_GunPingList[0], Gbk("滚动公告"));
    g_boFangOver = false;
    // The 1000 in P3 marks a death-panel text. The code is a system one and the words are those
    // that otherwise set the flag, so only this mark can keep it false.
    Deliver(Message(100, 0, 0, 0, 1000, 0, Text(Gbk("防御力回复正常"))));
    EXPECT_FALSE(g_boFangOver) << "a death-panel text is not tested against the fixed texts";
}

} // namespace
