// Ground events with their sounds, rushes with their name texts, health and
// face changes of actors, the extended messages (web address, key checks,
// market notices) and the remaining actor and shop notices.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "actors/ActorOptions.h"
#include "actors/ClEvent.h"
#include "messages/BodyRecords.h"
#include "messages/MapState.h"
#include "messages/ReplyFixture.h"
#include "core/SoundManager.h"
#include "scene/AutoPlay.h"
#include "windows/settings/SetUpOptions.h"
#include "ui/DollyTextManager.h"
#include "support/ResourcePaths.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UrlOpener.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace messagestest;
using namespace testsupport;

namespace {

using Strings = std::vector<std::string>;

// Feeds encoded server messages to the client and reads back what they left: ground events in
// EventMan, actors in the game, log lines, prompts, window calls and sent codes. Most tests are
// tables whose rows run through one Deliver call, and in several of them a row starts from the
// state the row before it left. EventMan and DollyTextManager outlive a single test, so the
// fixture clears them itself, while ReplyFixture sets up and takes down the rest.
class GroundExtendedTest : public ReplyFixture {
protected:
    // The base runs first because dataDir_ is used right after it.
    void SetUp() override {
        ReplyFixture::SetUp();
        EventMan.ClearEvents();
        g_boSound = true;
        // Three characters per file are enough, since the tests compare the paths asked for and
        // not the audio.
        for (const char* f : {"newysound-mix.mp3", "spring.mp3", "powerup.mp3", "box2exchange.mp3"})
            ASSERT_TRUE(writeFileUnder(dataDir_, std::string("wav/") + f, "ID3"));
        // Reading the played names also forgets them, so each test starts with an empty list.
        Played();
    }
    // Clears in the reverse order of SetUp: the own leftovers go while the base fixture still
    // stands.
    void TearDown() override {
        EventMan.ClearEvents();
        DollyTextManager::GetInstance()->Clear();
        ReplyFixture::TearDown();
    }
    // Counts lines, not occurrences: the bool of each comparison adds 0 or 1, so a line holding
    // the part twice counts once.
    size_t Logged(const std::string& part) const {
        size_t n = 0;
        for (const auto& l : logLines_) n += l.find(part) != std::string::npos;
        return n;
    }
    // Encodes the four bytes of v in host byte order, the body a ground event carries as its
    // value.
    static std::string Value(uint32_t v) { return ODClient::EncodeBuffer(&v, sizeof v); }
};

// The events pile up over the table, so the rows must stay in this order.
TEST_F(GroundExtendedTest, GroundEventsTakeTheirTypeAndValueAndSoundWhetherTakenOrNot) {
    struct Case {
        int code, id, type;
        std::string body;
        // A running total, not the number made by this row. The second row repeats id 1 with type
        // 15, so the total stays 1. Id 9 is left free for the end of the test, which is why id 10
        // is only the ninth event.
        size_t eventsAfter;
        // The value is cut to its low 16 bits: 0x12345 becomes 0x2345. After the refused row it is
        // still 0x2345 and not 7, so a refused message does not overwrite the kept event. An empty
        // body gives 0.
        int param;           // of the last event, when one was made
        Strings played;
    };
    const Case cases[] = {
        {804, 1, 15, Value(0x12345), 1, 0x2345, {"wav/spring.mp3"}},
        {804, 1, 15, Value(7), 1, 0x2345, {"wav/spring.mp3"}}, // same id and type: refused, still sounds
        {9701, 2, 7, Value(3), 2, 3, {"wav/newysound-mix.mp3"}},
        {804, 3, 14, "", 3, 0, {"wav/newysound-mix.mp3"}},
        {804, 4, 16, Value(1), 4, 1, {"wav/powerup.mp3"}},
        {804, 5, 18, Value(2), 5, 2, {"wav/box2exchange.mp3"}},
        {804, 6, 17, Value(9), 6, 9, {}},
        // Types the client draws nothing for are kept all the same.
        {804, 7, 0, Value(9), 7, 9, {}},
        {804, 8, 26, Value(4), 8, 4, {}},
        {804, 10, 65535, Value(5), 9, 5, {}},
    };
    // Played() empties its list on each pass, so every row compares only its own sounds, and {}
    // means silence.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " type " + std::to_string(c.type));
        Deliver(Message(c.code, c.id, c.type, 40, 50, 0, c.body));
        ASSERT_EQ(EventMan.Events().size(), c.eventsAfter);
        // back() needs a list that is not empty, hence the ASSERT on the size before it.
        const TClEvent& last = *EventMan.Events().back();
        EXPECT_EQ(last.Param, c.param);
        EXPECT_EQ(Played(), c.played);
    }
    const TClEvent& first = *EventMan.Events().front();
    EXPECT_EQ(first.Id, 1);
    EXPECT_EQ(first.X, 40);
    EXPECT_EQ(first.Y, 50);
    EXPECT_EQ(first.Type, 15);

    // 805 names the event by id, so nine events become eight.
    Deliver(Message(805, 2));
    EXPECT_EQ(EventMan.Events().size(), 8u);
    // Id 9 makes a ninth event at (60, 61). 9703 carries no id, only that cell, and the count is
    // eight again.
    Deliver(Message(804, 9, 20, 60, 61, 0, Value(0)));
    Deliver(Message(9703, 0, 0, 60, 61));
    EXPECT_EQ(EventMan.Events().size(), 8u);
}

TEST_F(GroundExtendedTest, AFloodOfGroundEventsKeepsTheNewestUpToTheCap) {
    // Every event a new id on a cell around (40, 50), all within what is kept by distance.
    const int sent = int(TClEventManager::kMaxEvents) + 700;
    // Spreads the ids over 31 by 31 cells, x from 25 to 55 and y from 35 to 65, no more than 15
    // away from (40, 50) on either axis. Id 32 gives x = 25 + 1 and y = 35 + 1. After 961 ids the
    // cells repeat, which type 7 allows.
    auto cell = [](int i, int& x, int& y) {
        x = 25 + i % 31;
        y = 35 + (i / 31) % 31;
    };
    for (int i = 1; i <= sent; ++i) {
        int x, y;
        cell(i, x, y);
        Deliver(Message(804, i, 7, x, y, 0, Value(uint32_t(i))));
    }
    // A reference to the live list, so the checks further down see the later messages without
    // fetching it again.
    const auto& events = EventMan.Events();
    ASSERT_EQ(events.size(), TClEventManager::kMaxEvents);
    // With ids 1 to cap + 700 sent, the oldest one kept is 701.
    EXPECT_EQ(events.front()->Id, sent - int(TClEventManager::kMaxEvents) + 1);
    EXPECT_EQ(events.back()->Id, sent);
    EXPECT_EQ(events.back()->Param, sent & 0xFFFF);
    // 700 events were dropped, yet the flood is told only once.
    EXPECT_EQ(Logged("ground events: more than"), 1u);

    // A dropped event is no duplicate any more; a kept one still is.
    Deliver(Message(804, 1, 7, 40, 50, 0, Value(1)));
    // Id 1 was among the dropped, so it is taken as new and becomes the last. The next message
    // repeats an id and type still in the list and is refused, so the last stays 1.
    EXPECT_EQ(events.back()->Id, 1);
    Deliver(Message(804, sent, 7, 40, 50, 0, Value(1)));
    EXPECT_EQ(events.back()->Id, 1);
    ASSERT_EQ(events.size(), TClEventManager::kMaxEvents);
    // Removing by id leaves the index right: the same id and type is taken again.
    Deliver(Message(805, sent));
    // The new cell tells the two apart: X is 41 only if this message made the event.
    Deliver(Message(804, sent, 7, 41, 51, 0, Value(2)));
    EXPECT_EQ(events.back()->Id, sent);
    EXPECT_EQ(events.back()->X, 41);

    // Once the list has emptied, a new flood is told again.
    EventMan.DelFarEvents(1000, 1000, 15);
    // Every event lies near (40, 50), far more than 15 from (1000, 1000), so all of them go.
    EXPECT_TRUE(events.empty());
    // The cells run from (40, 50) to (40, 69). Each later fire on one of them is refused although
    // its id is new, so this loop stays far from the cap and logs nothing.
    for (int i = 1; i <= sent; ++i) Deliver(Message(804, i, 4, 40, 50 + i % 20, 0, Value(0)));
    EXPECT_EQ(events.size(), 20u); // one fire (type 4) per cell
    // Type 8 has no such limit per cell: all of them land on (40, 50), reach the cap and push out
    // the 20 older fires.
    for (int i = 1; i <= sent; ++i) Deliver(Message(804, i, 8, 40, 50, 0, Value(0)));
    EXPECT_EQ(events.size(), TClEventManager::kMaxEvents);
    EXPECT_EQ(events.back()->Id, sent);
    // One line for each of the two floods that went over the cap.
    EXPECT_EQ(Logged("ground events: more than"), 2u);
    // The fires made way too: their cells take a fire again.
    Deliver(Message(804, 1, 4, 40, 51, 0, Value(0)));
    // Had a dropped fire left its cell marked as taken, this one would be refused and nothing
    // found.
    EXPECT_NE(EventMan.GetEvent(40, 51, 4), nullptr);
}

TEST_F(GroundExtendedTest, AFloodOfCellEffectsKeepsTheNewestUpToTheCap) {
    LogOn(9, 40, 50);
    // The option is global, so its value is kept and put back at the end.
    const bool hidden = g_AutoPut1;
    g_AutoPut1 = false; // the effects of others are shown
    // Drawn effects (2) and cell magics (5: two thunder bolts, never a repeated spell), each on its own cell.
    const int sent = int(MagicEffectList::kMaxEffects) + 300;
    // Twenty cells to a row: message 21 lands on (31, 41). Even ones are kind 2, odd ones kind 5.
    for (int i = 0; i < sent; ++i) Deliver(Message(716, 0, 30 + i % 20, 40 + i / 20, i % 2 ? 5 : 2));
    auto& effects = game()->MagicEffList;
    ASSERT_EQ(effects.size(), MagicEffectList::kMaxEffects);
    const int last = sent - 1;
    // This needs the last message to be of kind 5, so last must be odd. That holds as long as
    // kMaxEffects is even.
    EXPECT_EQ(effects.back()->MagicId, 111); // the last message's second bolt
    EXPECT_EQ(effects.back()->MapX, 30 + last % 20);
    EXPECT_EQ(effects.back()->MapY, 40 + last / 20);
    EXPECT_EQ(Logged("magic effects: more than"), 1u);
    // A play step runs what is kept; what is left stays under the cap.
    game()->updateMagicEffect();
    // A step may end some effects, so only the upper bound can be checked.
    EXPECT_LE(effects.size(), MagicEffectList::kMaxEffects);
    effects.clear();
    g_AutoPut1 = hidden;
}

// The name text is split at backslashes: first the name, then the colour, then further lines. The
// colour's digits also stay as the first name line, as in "12\nline\nmore" for colour 12.
TEST_F(GroundExtendedTest, RushNameTextSetsNameLinesGuildAndColourOnlyWithThreePieces) {
    ActorRecord record;
    record.Feature = 0x77;
    const std::string head = Record(record);
    // The text follows the record with no mark between them, so the record must have exactly this
    // length for the text to be found.
    ASSERT_EQ(head.size(), kActorRecordChars);
    struct Case {
        const char* name;
        std::string text; // GBK, "" for a bare record
        std::string nameAfter, linesAfter, guildAfter;
        int colourAfter;
    };
    // Split byte by byte, the last row would break inside this character and give the name
    // "a\xB1". Splitting by characters gives three pieces and the whole name.
    const std::string gbkSlash = "\xB1\x5C"; // a character whose second byte is a backslash
    // A piece starting with # is no name line. "#Rivers#" sets the guild, while "#x" without its
    // closing mark gives an empty one.
    const Case cases[] = {
        {"a bare record leaves the name", "", "old", "", "", 9},
        {"two pieces change nothing", "bob\\250", "old", "", "", 9},
        {"name, colour and guild", "bob\\250\\#Rivers#", "bob", "250", "Rivers", 250},
        {"lines join and an empty guild", "ann\\12\\line\\#x\\more", "ann", "12\nline\nmore", "", 12},
        {"a GBK name is not cut", "a" + gbkSlash + "b\\3\\x", "a" + gbkSlash + "b", "3\nx", "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearWorld();
        // ClearWorld took the own actor away too, so me_ has to point to the new one.
        me_ = LogOn(77, 100, 100);
        TActor* a = AddActor(500, 10, 10);
        ASSERT_NE(a, nullptr);
        a->Name = "old";
        a->NameLines.clear();
        a->GuildName.clear();
        a->NameColor = 9;
        // The bare row sends the record alone, with not even an encoded empty text behind it.
        Deliver(Message(801, 500, 12, 13, 2, 0, head + (c.text.empty() ? "" : Text(c.text))));
        EXPECT_EQ(a->Name, c.nameAfter);
        EXPECT_EQ(a->NameLines, c.linesAfter);
        EXPECT_EQ(a->GuildName, c.guildAfter);
        EXPECT_EQ(a->NameColor, c.colourAfter);
    }
    // A rush of an actor not yet known creates it.
    Deliver(Message(807, 501, 20, 21, 3, 0, head));
    // Id 501 was never added by the test, so the actor and its Feature can only come from the
    // record.
    TActor* made = game()->FindActor(501);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Feature, 0x77);
}

TEST_F(GroundExtendedTest, HealthAndFaceChangesReachTheActorsTheyName) {
    TActor* other = AddActor(600, 5, 5);
    ASSERT_NE(other, nullptr);
    const int32_t health[3] = {30, 5, 90}; // HP, MP, maximum HP
    struct Case {
        int code, id;
        TActor* actor;
        int hp, maxHp;
    };
    // 1100 leaves the own actor, id 77, at 1 of 2 points, while 1103 does set it. The last row
    // names an unknown id and has only to pass without effect.
    const Case cases[] = {
        {1100, 600, other, 30, 90},
        {1100, 77, me_, 1, 2}, // the own actor keeps its points
        {1103, 77, me_, 30, 90},
        {1100, 999, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.id));
        // Reset for each row, so that points set by an earlier row cannot pass for this one's.
        other->Ability.HP = me_->Ability.HP = 1;
        other->Ability.MaxHP = me_->Ability.MaxHP = 2;
        Deliver(Message(c.code, c.id, 0, 0, 0, 0, Record(health)));
        if (!c.actor) continue;
        EXPECT_EQ(c.actor->Ability.HP, c.hp);
        EXPECT_EQ(c.actor->Ability.MaxHP, c.maxHp);
    }
    ActorRecord face;
    face.Feature = 11;
    face.State = 12;
    face.Level = 13;
    face.HP = 14;
    face.MaxHP = 15;
    Deliver(Message(1104, 600, 5, 1, 0, 0, Record(face)));
    // Two words joined, the second as the high one: 5 + 1 * 65536 = 65541.
    EXPECT_EQ(other->ChangeFaceId, 65541);
    EXPECT_EQ(other->ChangeFaceFeature, 11);
    EXPECT_EQ(other->ChangeFaceState, 12);
    EXPECT_EQ(other->Ability.CharLevel, 13);
    EXPECT_EQ(other->Ability.HP, 14);
    EXPECT_EQ(other->Ability.MaxHP, 15);
    // A short body leaves the rest of the record zero.
    Deliver(Message(1104, 600, 1, 0, 0, 0, Record(face).substr(0, 6)));
    // Six characters still hold the whole Feature. State and MaxHP drop to 0 and do not keep the
    // 12 and 15 of the message before.
    EXPECT_EQ(other->ChangeFaceFeature, 11);
    EXPECT_EQ(other->ChangeFaceState, 0);
    EXPECT_EQ(other->Ability.MaxHP, 0);

    // 780 names no actor: its object field is the new look of the own one.
    Deliver(Message(780, 0x4321, 0, 6));
    EXPECT_EQ(me_->Feature, 0x4321);
    EXPECT_EQ(me_->FeatureWeaponEffect, 6);
}

TEST_F(GroundExtendedTest, OnlyAWebAddressIsOfferedAndThePromptShowsIt) {
    struct Case {
        std::string body;
        bool offered;
    };
    const Case cases[] = {
        {"https://example.org/news", true},
        {"HTTP://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http://", false},
        {"-x http://example.org", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Puts up a prompt without a callback, so a refused row cannot be mistaken for the offer
        // of an earlier one.
        PromptManager::GetInstance()->SetData(PROMPT_OK, "", nullptr);
        Deliver(Message(20092, 0, 0, 0, 0, 0, c.body));
        PromptManager* p = PromptManager::GetInstance();
        EXPECT_EQ(p->HasCallback(), c.offered);
        if (c.offered) {
            EXPECT_EQ(p->GetKind(), PROMPT_CANCEL_CONFIRM);
            EXPECT_EQ(p->GetText()->getString(), "是否打开网址:\n" + c.body);
        }
    }
    // Five rows are refused but only four are logged: the empty body is dropped without a line.
    EXPECT_EQ(Logged("web address refused"), 4u);

    // Cancel opens nothing; confirm hands the address to the opener as it is.
    // Each run of the opener writes its arguments aside and then moves them
    // under a name of its own: a record is read only once it is whole.
    const std::string script = dataDir_ + "opener.sh";
    // One bracketed line per argument shows whether the address arrived in one piece. $$ is the
    // shell's process id, which gives each run its own file name.
    ASSERT_TRUE(engine::FileUtils::writeStringToFile("#!/bin/sh\nd=\"$(dirname \"$0\")\"\n"
                                                     "for a in \"$@\"; do echo \"[$a]\"; done > \"$d/part.$$\"\n"
                                                     "mv \"$d/part.$$\" \"$d/opened.$$\"\n",
                                                     script));
    ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    const std::string savedOpener = engine::UrlOpener::getCommand();
    engine::UrlOpener::setCommand(script);
    // Takes only names starting with "opened.", so a part file still being written is not read.
    auto records = [&] {
        Strings found;
        for (const auto& e : std::filesystem::directory_iterator(dataDir_))
            if (e.path().filename().string().rfind("opened.", 0) == 0)
                found.push_back(engine::FileUtils::getInstance().getStringFromFile(e.path().string()));
        return found;
    };
    PromptManager* p = PromptManager::GetInstance();
    // Presses at the middle of the button in world coordinates. An ASSERT in here leaves only the
    // lambda, not the test.
    auto press = [p](int button) {
        engine::Node* b = p->GetButton(button);
        ASSERT_NE(b, nullptr);
        const engine::Size size = b->getContentSize();
        auto touch = uitest::touchAt(b->convertToWorldSpace({size.width / 2, size.height / 2}));
        p->TouchDown(touch.get());
        p->TouchUp(touch.get());
    };
    Deliver(Message(20092, 0, 0, 0, 0, 0, "https://example.org/cancelled"));
    press(PROMPT_BTN_CANCEL);
    // A shell reading this address would split it at & and run $(x). The record must show it
    // unchanged as a single argument.
    Deliver(Message(20092, 0, 0, 0, 0, 0, "https://example.org/a?b=1&c=$(x)"));
    press(PROMPT_BTN_CONFIRM);
    // The opener is a process of its own, so its record appears some time after the press.
    EXPECT_TRUE(waitFor([&] { return !records().empty(); }, {}));
    // Exactly one record also shows that the cancelled address was not opened.
    EXPECT_EQ(records(), Strings{"[https://example.org/a?b=1&c=$(x)]\n"});
    engine::UrlOpener::setCommand(savedOpener);
}

TEST_F(GroundExtendedTest, KeyChecksAndLoginNoticesOnlyWriteTheirLogLines) {
    struct Case {
        int code, object;
        std::string body;
        const char* line; // "" for none
    };
    // For 22003 the piece before the slash decides: 0 and 1 are silent, 2 logs. One piece alone
    // logs another line, and an empty body none. For 20166 the object field decides.
    const Case cases[] = {
        {22003, 0, "0/abc", ""},
        {22003, 0, "1/abc", ""},
        {22003, 0, "2/abc", "error:find not Key!"},
        {22003, 0, "alone", "error:strList.size < 2!"},
        {22003, 0, "", ""},
        {20142, 0, "", "SM_SENDLOGINKEY:find not Key!"},
        {20143, 0, "", "SM_GATEPASS_FAIL:find not Key!"},
        {20166, 0, "", ""},
        {20166, 1, "", "SM_SENDLOGINKEY:find not Key!"},
        {12345, 0, "x", ""},
        {60004, 0, Text("y"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.body);
        logLines_.clear();
        Deliver(Message(c.code, c.object, 0, 0, 0, 0, c.body));
        if (*c.line) {
            ASSERT_EQ(logLines_.size(), 1u);
            EXPECT_EQ(logLines_[0], c.line);
        } else {
            // The streamed logLines_[0] is evaluated only if the check fails, and then the list
            // has a line.
            EXPECT_TRUE(logLines_.empty()) << logLines_[0];
        }
    }
}

TEST_F(GroundExtendedTest, MarketNoticesAskForTheirListsOnlyOnSuccess) {
    const std::string bought = Gbk("你成功购买了宝剑");
    const std::string withdrawn = Gbk("下架成功");
    const std::string collected = Gbk("成功领取100金币");
    // Each step yields the list of codes sent during it, so the order of the steps is the order of
    // the expected lists.
    const auto sent = SentCodes({[&] { Deliver(Message(24111, 0, 0, 0, 0, 0, "notice")); },
                                 [&] { Deliver(Message(24111, 0, 0, 0, 1, 0, "notice")); },
                                 [&] { Deliver(Message(24114, 0, 0, 0, 0, 0, bought)); },
                                 [&] { Deliver(Message(24114, 0, 0, 0, 0, 0, "nothing")); },
                                 [&] { Deliver(Message(24120, 0, 0, 0, 0, 0, withdrawn)); },
                                 [&] { Deliver(Message(24123, 0, 0, 0, 0, 0, collected)); },
                                 [&] { Deliver(Message(24123)); }},
                                8);
    // 24111 asks for its lists only with 0 in its fourth number. The others go by their text:
    // 24114 with "nothing" and 24123 without a body send nothing.
    EXPECT_EQ(sent, (std::vector<std::vector<int>>{{81, 24109}, {}, {24106, 24118}, {}, {24118, 24109}, {81, 24118}, {}}));
    // A text may be waiting or already rising, so both lists count. The seven messages leave one
    // text in all.
    EXPECT_EQ(DollyTextManager::GetInstance()->GetWaiting().size() + DollyTextManager::GetInstance()->GetRising().size(),
              1u);
}

TEST_F(GroundExtendedTest, ActorNoticesAndShopMessagesReachWhatTheyName) {
    TActor* other = AddActor(700, 8, 9);
    ASSERT_NE(other, nullptr);
    other->Name = "Rex";
    Deliver(Message(20141, 700));
    Deliver(Message(20141, 700));
    // Each 20141 puts the mark in front again. A second one is not recognised as a repeat.
    EXPECT_EQ(other->Name, Gbk("(可探索)\\(可探索)\\Rex"));

    // Emptied so that the indexes below count only the messages of this block.
    other->MsgQueue.clear();
    other->Dir = 3;
    Deliver(Message(20094, 700, 1, 2, 5));
    Deliver(Message(9600, 700, 4, 6));
    Deliver(Message(9916, 700, 1, 2, 7));
    Deliver(Message(20094, 701, 1, 2, 5)); // no such actor
    ASSERT_EQ(other->MsgQueue.size(), 3u);
    // 20094 is queued under code 14, while 9600 and 9916 keep their own codes.
    EXPECT_EQ(other->MsgQueue[0].MsgCode, 14);
    EXPECT_EQ(other->MsgQueue[0].X, 1);
    EXPECT_EQ(other->MsgQueue[0].Y, 2);
    EXPECT_EQ(other->MsgQueue[0].Dir, 5);
    EXPECT_EQ(other->MsgQueue[1].MsgCode, 9600);
    // The message carries no 3: it is the direction the actor had, set above, which is queued
    // along with it.
    EXPECT_EQ(other->MsgQueue[1].Feature, 3u);
    EXPECT_EQ(other->MsgQueue[2].MsgCode, 9916);

    uint8_t extra[kActorExtraRecordSize];
    // Byte i holds i + 1, so each place in the record can be told from its neighbours.
    for (int i = 0; i < kActorExtraRecordSize; ++i) extra[i] = uint8_t(i + 1);
    Deliver(Message(9830, 700, 0, 0, 0, 0, ODClient::EncodeBuffer(extra, sizeof extra)));
    EXPECT_EQ(other->ExtraRecord[0], 1);
    EXPECT_EQ(other->ExtraRecord[64], 65);
    Deliver(Message(9830, 700, 0, 0, 0, 0, ODClient::EncodeBuffer(extra, 3)));
    EXPECT_EQ(other->ExtraRecord[2], 3);
    // The byte was 4 after the full record. A short one clears what it does not cover.
    EXPECT_EQ(other->ExtraRecord[3], 0);

    g_FocusCret = other;
    // The message names no actor and goes to the focused one. The job is the low byte of 0x0102.
    Deliver(Message(9999, 0, 0x0102, 44));
    EXPECT_EQ(other->Ability.CharLevel, 44);
    EXPECT_EQ(other->Job, 2);
    // The actor goes away with the test's world, so the global must not keep pointing to it.
    g_FocusCret = nullptr;

    // Pets: 1111 empties the list only while pets are summoned automatically.
    const struct {
        int object;
        bool autoCall;
        std::vector<std::string> pets;
    } petCases[] = {{1111, true, {}}, {1111, false, {"wolf", "cat"}}, {5, true, {"wolf", "cat"}}};
    const bool savedAutoCall = g_boAutoCallBB;
    for (const auto& c : petCases) {
        // The old entry has to vanish in all three rows: the list is replaced, not added to.
        g_baobaoList = {"old"};
        g_boAutoCallBB = c.autoCall;
        Deliver(Message(22001, c.object, 0, 0, 0, 0, Text("wolf/cat")));
        EXPECT_EQ(g_baobaoList, c.pets) << c.object << " " << c.autoCall;
    }
    g_boAutoCallBB = savedAutoCall;
    g_baobaoList.clear();

    Deliver(Message(20040, 0, 0, 0, 0, 0, Text(Gbk("和平攻击模式"))));
    EXPECT_EQ(g_sAttackMode, Gbk("和平攻击模式"));

    Deliver(Message(2500, 3, 0, 4));
    EXPECT_EQ(g_nLevelOrderSortType, 3);
    EXPECT_EQ(g_nLevelOrderType, 4);
    EXPECT_EQ(Calls(UI_RANK), (Strings{"refresh"}));

    Deliver(Message(9829, 999));
    Deliver(Message(9829, 1000));
    // Two messages, one call: only one of the two numbers sets the window up again.
    EXPECT_EQ(Calls(UI_MAGCI), (Strings{"iniMagci"}));

    // All five are shown first, so that finding them hidden is the work of 5065.
    for (int id : {UI_TALKNPC, UI_BUY, UI_SELL, UI_EXCHANGE, UI_REPAIR}) Window(id)->setVisible(true);
    Deliver(Message(5065));
    for (int id : {UI_TALKNPC, UI_BUY, UI_SELL, UI_EXCHANGE, UI_REPAIR}) EXPECT_FALSE(Window(id)->isVisible()) << id;
    Deliver(Message(9111));
    EXPECT_EQ(Calls(UI_BACKPACK), (Strings{"refresh"}));
}

TEST_F(GroundExtendedTest, ActorWordsReachTheReceiverInTheirPlaces) {
    TActor* a = AddActor(710, 8, 9);
    ASSERT_NE(a, nullptr);
    struct Case {
        int code, p1, p2, p3;
        std::string body;
        // Each row looks only at the fields its own message sets, since all rows share one actor.
        std::function<bool(const TActor&)> check;
    };
    // 9800 joins its first two numbers into one value, the second as the high word: 0x0001 and
    // 0x0002 give 0x20001.
    const Case cases[] = {
        {9051, 1, 2, 33, Text(Gbk("好货")), [](const TActor& x) { return x.FeatureShop == 33 && x.StallTitle == Gbk("好货"); }},
        {9800, 0x0001, 0x0002, 44, "", [](const TActor& x) { return x.FeatureJob == 0x20001 && x.FeatureWeaponEffect == 44; }},
        {9804, 5, 6, 55, "", [](const TActor& x) { return x.ExtraLookWord == 55; }},
        {9820, 3, 7, 66, Text("t"), [](const TActor& x) { return x.FHmdoeByte == 3 && x.FeatureFHmdoe == 66 && x.FHmdoeText == "t"; }},
        {9990, 2, 0, 77, "", [](const TActor& x) { return x.Dir == 2 && x.DisplayRace == 77; }},
        {714, 1, 0, 88, "", [](const TActor& x) { return x.Luck == 88; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Deliver(Message(c.code, 710, c.p1, c.p2, c.p3, 0, c.body));
        EXPECT_TRUE(c.check(*a));
    }
    // 711 forgets the mini-map and the cached tile origin.
    g_nMiniMapIndex = 4;
    game()->TileCacheX = game()->TileCacheY = 9;
    Deliver(Message(711));
    EXPECT_EQ(g_nMiniMapIndex, -1);
    EXPECT_EQ(game()->TileCacheX, 0);
    EXPECT_EQ(game()->TileCacheY, 0);
}

} // namespace
