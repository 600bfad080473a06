// The server configuration, titles, rankings, another player's state, the
// map description, icons, the mini-map, pets and item sets: each reply as
// the server sends it, the globals and lists it leaves and the window it
// tells.
#include <gtest/gtest.h>

#include "images/ImageLibs.h"
#include "messages/MapState.h"
#include "messages/OtherReplies.h"
#include "messages/ReplyRecordsFixture.h"
#include "scene/AutoPlay.h"
#include "scene/PlayerAction.h"
#include "scene/PlayerTouch.h"
#include "scene/Targeting.h"
#include "tooltips/TooltipText.h"

using namespace messagestest;

namespace {

using Strings = std::vector<std::string>;

// Adds no helpers of its own. Deliver, Message, Calls, Window and the record encoders come from
// the shared reply fixture, and the class exists so that these tests form their own suite. Message
// takes the code, the object, P1 to P3, one more number and then the body, so the position of an
// argument decides which field a reply reads.
class OtherRepliesTest : public ReplyRecordsFixture {};

// Every value the configuration record can change, to compare and restore.
struct ConfigState {
    // The members are filled by position, both in Now() and in the expected{...} lists further
    // down. A new field therefore has to be added at the same place in the struct, in Now(), in
    // Restore() and in those lists. Two neighbours of the same type that are swapped would still
    // compile.
    bool human, mon, npc, warZone;
    int64_t spell;
    int32_t hit, run, itemSpeed;
    bool paralyRun, paralyWalk, paralyHit, paralySpell;
    int32_t kill26;
    uint8_t ostrel, m135, m138, m140;
    bool renewItem, renewName, dark;
    int32_t hit137;

    // Takes the globals in exactly the order the members are declared, because the braces fill an
    // aggregate from top to bottom.
    static ConfigState Now() {
        return {g_boCanRunHuman, g_boCanRunMon, g_boCanRunNpc, g_boCanRunAllInWarZone, g_dwSpellTime, g_nHitTime,
                g_nRunTime, g_nItemSpeed, g_boParalyCanRun, g_boParalyCanWalk, g_boParalyCanHit, g_boParalyCanSpell,
                g_Kill26UseTime, g_OstrelMode, g_magic135Time, g_magic138Time, g_magic140Time, g_bReNewItem,
                g_bReNewname, g_bDarkLevelop, g_n137HitTime};
    }
    // Writes back what Now() read. g_DeathColorEffect is not part of the snapshot, so the
    // configuration test resets that one by hand.
    void Restore() const {
        g_boCanRunHuman = human, g_boCanRunMon = mon, g_boCanRunNpc = npc, g_boCanRunAllInWarZone = warZone;
        g_dwSpellTime = spell, g_nHitTime = hit, g_nRunTime = run, g_nItemSpeed = itemSpeed;
        g_boParalyCanRun = paralyRun, g_boParalyCanWalk = paralyWalk, g_boParalyCanHit = paralyHit;
        g_boParalyCanSpell = paralySpell, g_Kill26UseTime = kill26, g_OstrelMode = ostrel;
        g_magic135Time = m135, g_magic138Time = m138, g_magic140Time = m140;
        g_bReNewItem = renewItem, g_bReNewname = renewName, g_bDarkLevelop = dark, g_n137HitTime = hit137;
    }
    // The defaulted comparison covers each member in turn, so one wrong offset makes the whole
    // state unequal. It does not say which field differed.
    bool operator==(const ConfigState&) const = default;
};

// P1 picks the kind and P2 carries the quest id for the stored quests: 100 adds quest 3 to the
// store and 200 takes the same id out again. The kind 7 further down matches neither, and its id
// comes from P3 instead.
TEST_F(OtherRepliesTest, QuestTextsReachTheTopPanelByTheirKind) {
    MainUITop* top = UseTopPanel();
    ASSERT_NE(top, nullptr);
    Deliver(Message(688, 0, 100, 3, 0, 0, Text("<find the ore>")));
    ASSERT_EQ(top->GetQuestStore().size(), 1u);
    EXPECT_EQ(top->GetQuestStore()[0]->QuestId, 3);
    Deliver(Message(688, 0, 200, 3, 0, 0, Text("x")));
    EXPECT_TRUE(top->GetQuestStore().empty());

    // Any other kind is a quest say line for the id in P3; an empty one does nothing.
    Deliver(Message(688, 0, 7, 0, 4, 0, ""));
    // The empty line goes first, while id 4 still has no text. Sent after the real line it could
    // not show that an empty body creates nothing.
    EXPECT_EQ(top->GetQuestText(4), nullptr);
    Deliver(Message(688, 0, 7, 0, 4, 0, Text("<talk to the smith>")));
    EXPECT_NE(top->GetQuestText(4), nullptr);
}

TEST_F(OtherRepliesTest, ServerConfigurationSetsEveryGlobalFromItsOffsetAndAShortRecordReadsZeroBeyondItsEnd) {
    const ConfigState saved = ConfigState::Now();
    // Distinct values at every offset the client reads; reserved bytes set
    // too, so that a field read from the wrong place shows.
    uint8_t bytes[52];
    // The filler runs from 0xA0 to 0xD3, so it is never zero. A flag read from a reserved byte
    // would come out true, and a number would differ clearly from the values set below.
    for (int i = 0; i < 52; ++i) bytes[i] = uint8_t(0xA0 + i);
    bytes[0] = 1, bytes[1] = 0, bytes[2] = 1, bytes[3] = 1;
    // Two-byte values are little-endian: 0x20 + 0x03 * 256 = 32 + 768 = 800. The others work
    // alike, such as 0x78 + 0x05 * 256 = 1400.
    bytes[6] = 0x20, bytes[7] = 0x03;  // spell 800
    bytes[8] = 0x78, bytes[9] = 0x05;  // hit 1400
    bytes[10] = 0x10, bytes[11] = 0x02; // run 528
    bytes[14] = 55;
    bytes[15] = 0, bytes[16] = 1, bytes[17] = 0, bytes[18] = 1;
    bytes[22] = 9, bytes[25] = 3, bytes[27] = 11, bytes[28] = 12, bytes[29] = 13;
    bytes[38] = 1, bytes[39] = 0, bytes[44] = 1;
    bytes[46] = 0xF4, bytes[47] = 0x01; // 500
    const std::string record = ODClient::EncodeBuffer(bytes, sizeof bytes);
    // The record is encoded twice, first as a buffer and then as a string, so the handler has to
    // decode the body twice before it reaches the bytes. The short record below is cut between
    // these two steps, which keeps the outer layer whole.
    const std::string body = ODClient::EncodeString(record.c_str());

    Deliver(Message(20002, 0, 12, 0, 0, 0, body));
    EXPECT_EQ(g_DeathColorEffect, 8); // capped
    // Follows the member order: the four flags of bytes 0 to 3, the times 800, 1400 and 528, the
    // item speed 55, the flags of bytes 15 to 18, then bytes 22, 25, 27, 28 and 29, and last bytes
    // 38, 39, 44 and the pair at 46.
    const ConfigState expected{true, false, true, true, 800, 1400, 528, 55, false, true, false, true, 9, 3, 11, 12,
                               13, true, false, true, 500};
    EXPECT_TRUE(ConfigState::Now() == expected);

    // A record short of its bytes (30 of 52) sets what it holds and 0 beyond.
    Deliver(Message(20002, 0, 0x105, 0, 0, 0, ODClient::EncodeString(record.substr(0, 40).c_str())));
    // P1 is 0x105 and the result is 5, so only the low byte counts. It is taken before the cap,
    // since 261 held to the cap would have given 8.
    EXPECT_EQ(g_DeathColorEffect, 5);
    const ConfigState cut{true, false, true, true, 800, 1400, 528, 55, false, true, false, true, 9, 3, 11, 12,
                          13, false, false, false, 0};
    EXPECT_TRUE(ConfigState::Now() == cut);

    // An empty body sets only the tint.
    g_nHitTime = 1111;
    const ConfigState before = ConfigState::Now();
    Deliver(Message(20002, 0, 2, 0, 0, 0, ""));
    EXPECT_EQ(g_DeathColorEffect, 2);
    EXPECT_TRUE(ConfigState::Now() == before);
    saved.Restore();
    g_DeathColorEffect = 0;
}

TEST_F(OtherRepliesTest, TitlesReplaceTheListWithNamesHeldToTheirField) {
    TFHStdItem first{}, second{};
    PutText(first.TitleNameLen, first.TitleName, Gbk("勇者"));
    first.TitleIcon = 7;
    // Index [2][1] is checked after the trip, which covers the row and column order of the stats
    // as well as their offset.
    first.TitleStats[2][0] = 3, first.TitleStats[2][1] = 9;
    first.TitleId = 4;
    // A length byte beyond the field, and bytes after it the name must not take.
    PutText(second.TitleNameLen, second.TitleName, std::string(17, 'n'), 200);
    second.TitleIcon = 0xFFFF;
    // An older title already in the list. The size of 2 after the reply, rather than 3, shows that
    // the list is replaced and not extended.
    g_FengHaoList.push_back(new TFHStdItem{});

    Deliver(Message(9822, 0, 0, 0, 0, 0, RecordList<TFHStdItem>({first, second})));
    ASSERT_EQ(g_FengHaoList.size(), 2u);
    EXPECT_EQ(g_FengHaoList[0]->Name(), Gbk("勇者"));
    EXPECT_EQ(g_FengHaoList[0]->TitleIcon, 7);
    EXPECT_EQ(g_FengHaoList[0]->TitleStats[2][1], 9);
    EXPECT_EQ(g_FengHaoList[0]->TitleId, 4);
    EXPECT_EQ(g_FengHaoList[1]->TitleNameLen, 17);
    EXPECT_EQ(g_FengHaoList[1]->Name(), std::string(17, 'n'));
    EXPECT_EQ(g_FengHaoList[1]->TitleIcon, 0xFFFF);

    // An empty body keeps the titles; a name cut short by a NUL ends there.
    Deliver(Message(9822));
    EXPECT_EQ(g_FengHaoList.size(), 2u);
    TFHStdItem cut{};
    // The explicit size 5 keeps the NUL and the letters after it. Built from the literal alone,
    // the string would end at "ab" and the case would test nothing.
    PutText(cut.TitleNameLen, cut.TitleName, std::string("ab\0cd", 5));
    Deliver(Message(9822, 0, 0, 0, 0, 0, RecordList<TFHStdItem>({cut})));
    ASSERT_EQ(g_FengHaoList.size(), 1u);
    EXPECT_EQ(g_FengHaoList[0]->Name(), "ab");

    // A piece longer than the record fills the record and nothing more.
    uint8_t longer[80];
    // The filler stays between 0xC0 and 0xE7 and is never zero, so bytes the handler fails to
    // clear remain visible.
    for (int i = 0; i < 80; ++i) longer[i] = uint8_t(0xC0 + i % 40);
    // Raw offsets into the packed title record: the name length at 2, the name from 3 and the
    // title id at 52. They have to move along if the layout of TFHStdItem changes.
    longer[2] = 3, longer[3] = 'a', longer[4] = 'b', longer[5] = 'c', longer[52] = 9;
    Deliver(Message(9822, 0, 0, 0, 0, 0, ODClient::EncodeBuffer(longer, sizeof longer)));
    ASSERT_EQ(g_FengHaoList.size(), 1u);
    EXPECT_EQ(g_FengHaoList[0]->Name(), "abc");
    EXPECT_EQ(g_FengHaoList[0]->TitleId, 9);
    // TitleName[3] is byte 6 of the piece, which arrived as 0xC6. Zero here means that the handler
    // cleared it.
    EXPECT_EQ(g_FengHaoList[0]->TitleName[3], 0); // the tail after the name is cleared
}

TEST_F(OtherRepliesTest, RankingRowsGoToTheListOfTheirTypeOnlyForSortTypeZero) {
    TRankRow a{}, b{};
    a.RankPosition = 1, a.RankLevel = 60;
    PutText(a.RankNameLen, a.RankName, Gbk("战神"));
    b.RankPosition = 2, b.RankLevel = 0xFFFF;
    // The length byte says 90 for a name of 14 characters, so Name() further down must give back
    // 14.
    PutText(b.RankNameLen, b.RankName, std::string(14, 'z'), 90);
    const std::string rows = RecordList<TRankRow>({a, b});

    struct Case {
        const char* name;
        int sort, type;
        std::string body;
        std::vector<size_t> sizes; // lists of types 1 to 4 after
    };
    // The sizes show the order of work: the list of the named type is emptied before the sort type
    // and the body are looked at. Hence type 3 ends at 0 with a sort type of 1, and type 4 ends at
    // 0 with an empty body.
    const Case cases[] = {
        {"type 2 fills the warriors", 0, 2, rows, {1, 2, 1, 1}},
        {"another sort type only empties", 1, 3, rows, {1, 1, 0, 1}},
        {"an empty body empties", 0, 4, "", {1, 1, 1, 0}},
        {"an unknown type stores nothing", 0, 7, rows, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearReplyLists();
        // One row is put into each of the four lists, so that "emptied" (0), "left alone" (1) and
        // "replaced" (2) can be told apart.
        for (int type = 1; type <= 4; ++type) RankingList(type)->push_back(new TRankRow{});
        ForgetCalls();
        Deliver(Message(2500, c.sort, 0, c.type, 0, 0, c.body));
        for (int type = 1; type <= 4; ++type) EXPECT_EQ(RankingList(type)->size(), c.sizes[size_t(type - 1)]);
        // The ranking window is refreshed exactly once in all four cases, even when no row was
        // stored.
        EXPECT_EQ(Calls(UI_RANK), Strings{"refresh"});
    }
    ClearReplyLists();
    // The handler reads its type and sort type from these globals rather than from arguments. They
    // must be set before it is called without the dispatch.
    g_nLevelOrderType = 2, g_nLevelOrderSortType = 0;
    ClientGetUserOrder(rows);
    ASSERT_EQ(g_WarrorObjectLevelList.size(), 2u);
    EXPECT_EQ(g_WarrorObjectLevelList[0]->Name(), Gbk("战神"));
    EXPECT_EQ(g_WarrorObjectLevelList[0]->RankLevel, 60);
    EXPECT_EQ(g_WarrorObjectLevelList[1]->RankPosition, 2);
    // Reading back 0xFFFF shows that the level is unsigned. As a signed 16-bit field it would come
    // back as -1.
    EXPECT_EQ(g_WarrorObjectLevelList[1]->RankLevel, 0xFFFF);
    EXPECT_EQ(g_WarrorObjectLevelList[1]->Name(), std::string(14, 'z'));
}

TEST_F(OtherRepliesTest, AnotherPlayersStateShowsTheWindowAndANewViewNeverClosesIt) {
    TOtherUserState state{};
    state.OtherFeature = 0x00050000;
    // The length byte claims 250 for 18 characters, and Name() has to stop at 18.
    PutText(state.OtherNameLen, state.OtherName, std::string(18, 'p'), 250);
    PutText(state.OtherText2Len, state.OtherText2, Gbk("行会"));
    // The highest equipment index the test uses. It lies far into the record, so a wrong slot size
    // or a lost tail would show here.
    state.OtherEquipment[15].ItemId = 42;
    state.OtherEquipment[15].s.NameLen = 3;
    const std::string body = Record(state);

    struct Case {
        const char* name;
        bool shown;
        Strings calls;
    };
    // The order of the calls counts as well: a hidden window is opened first and refreshed second.
    // A shown one gets no "open", which would matter if opening toggled the window.
    const Case cases[] = {
        {"a hidden window opens with the view", false, {"open", "refresh"}},
        {"a shown window reads the new view and stays", true, {"refresh"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window(UI_OTHERCHARACTER)->setVisible(c.shown);
        ForgetCalls();
        Deliver(Message(751, 0, 0, 0, 0, 3, body));
        EXPECT_EQ(Calls(UI_OTHERCHARACTER), c.calls);
        EXPECT_TRUE(Window(UI_OTHERCHARACTER)->isVisible());
        ASSERT_NE(g_OtherUserState, nullptr);
        EXPECT_EQ(g_OtherUserState->OtherFeature, 0x00050000);
        EXPECT_EQ(g_OtherUserState->Name(), std::string(18, 'p'));
        EXPECT_EQ(g_OtherUserState->Text2(), Gbk("行会"));
        EXPECT_EQ(g_OtherUserState->OtherEquipment[15].ItemId, 42);
    }
    // A short body leaves the rest of the record zero; an empty one changes nothing.
    Deliver(Message(751, 0, 0, 0, 0, 0, body.substr(0, 8)));
    ASSERT_NE(g_OtherUserState, nullptr);
    EXPECT_EQ(g_OtherUserState->OtherFeature, 0x00050000);
    EXPECT_EQ(g_OtherUserState->OtherNameLen, 0);
    // The pointer itself is compared, so an empty body may neither replace the record nor free it.
    TOtherUserState* kept = g_OtherUserState;
    ForgetCalls();
    Deliver(Message(751));
    EXPECT_EQ(g_OtherUserState, kept);
    EXPECT_TRUE(Calls(UI_OTHERCHARACTER).empty());
}

TEST_F(OtherRepliesTest, MapDescriptionSetsTitleAndMusicOnlyForANewTitle) {
    struct Case {
        const char* name;
        int object, p3;
        std::string text;
        std::string title, music;
        int number, area;
    };
    // The rows run in order and build on one another. The title ends at the carriage return and
    // the music at the bar, so "Town\rsong|rest" gives "Town" and "song". The object of the reply
    // becomes the music number, but only together with a new title: the second row sends 8 and the
    // number stays 7.
    const Case cases[] = {
        {"a new title with its music", 7, 0, "Town\rsong|rest", "Town", "song", 7, -1},
        {"the same title keeps the music", 8, 0, "Town\rother", "Town", "song", 7, -1},
        {"a title alone has no music", 9, 0, "Cave", "Cave", "", 9, -1},
        {"88 sets the area state only", 10, 88, "Field\rx", "Cave", "", 9, 0},
        {"99 sets the area state only", 11, 99, "Field\rx", "Cave", "", 9, 1},
    };
    g_sMapTitle.clear();
    // -1 is a value none of these replies set, so the 0 stored for 88 can be told from a global
    // that was never written.
    g_nAreaStateValue = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.area < 0) g_nAreaStateValue = -1;
        Deliver(Message(54, c.object, 0, 0, c.p3, 0, Text(c.text)));
        EXPECT_EQ(g_sMapTitle, c.title);
        EXPECT_EQ(g_sMapMusic, c.music);
        EXPECT_EQ(g_nMapMusic, c.number);
        EXPECT_EQ(g_nAreaStateValue, c.area);
    }
    g_sMapTitle.clear();
    g_sMapMusic.clear();
    g_nMapMusic = 0;
    g_nAreaStateValue = 0;
}

TEST_F(OtherRepliesTest, IconLinesMakeEntriesOfSixValuesAndSkipCommentsAndShortLines) {
    g_IocnArrList.push_back(new TIocnEntry{});
    // Of the five lines two survive. The first is a comment, the second has only five values and
    // the third is empty. The fourth has seven, of which the first six are kept, and it ends in a
    // bare line feed, so both line endings are accepted.
    Deliver(Message(658, 2001, 0, 0, 0, 0, Text(";1,2,3,4,5,6\r\n1,2,3,4,5\r\n\r\n7,-8,9,10,11,12,13\n40000,1,2,3,4,5")));
    ASSERT_EQ(g_IocnArrList.size(), 2u);
    const int16_t first[6] = {7, -8, 9, 10, 11, 12};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(g_IocnArrList[0]->Values[i], first[i]);
    // 40000 does not fit into 16 signed bits and wraps to 40000 - 65536 = -25536.
    EXPECT_EQ(g_IocnArrList[1]->Values[0], int16_t(40000)); // 16 bits, as the entry holds it
    // An empty body empties this list, whereas an empty title reply keeps the titles.
    Deliver(Message(658, 2001));
    EXPECT_TRUE(g_IocnArrList.empty());
}

TEST_F(OtherRepliesTest, MiniMapNumberSelectsTheFrameAndCreatesTheLibraryOnce) {
    g_nMiniMapIndex = -1;
    // The number in P1 counts from 1 and the index from 0, so 5 selects index 4. Zero means no
    // map: the index keeps its value and the window is not told.
    Deliver(Message(710, 0, 0));
    EXPECT_EQ(g_nMiniMapIndex, -1);
    EXPECT_TRUE(Calls(UI_BIGMAP).empty());

    TKXBaseImages* saved = g_WMMapImages;
    // Taking the library away forces the reply to create one. The earlier pointer is put back at
    // the end, after the new library is deleted, so that the global is not left pointing at freed
    // memory.
    g_WMMapImages = nullptr;
    Deliver(Message(710, 0, 5));
    EXPECT_EQ(g_nMiniMapIndex, 4);
    EXPECT_EQ(Calls(UI_BIGMAP), Strings{"refresh"});
    ASSERT_NE(g_WMMapImages, nullptr);
    EXPECT_EQ(g_WMMapImages->FileName, "data/mmap.psk");
    TKXBaseImages* made = g_WMMapImages;
    // A second number has to reuse the library; the equal pointer shows that it was not created
    // again.
    Deliver(Message(710, 0, 6));
    EXPECT_EQ(g_WMMapImages, made);
    delete made;
    g_WMMapImages = saved;
    g_nMiniMapIndex = -1;
}

TEST_F(OtherRepliesTest, PetsAreReplacedAndItemSetsOfThirtyEightPiecesAdded) {
    g_baobaoList = {"old"};
    // The slash after the last name ends it and does not add an empty third pet.
    Deliver(Message(22001, 0, 0, 0, 0, 0, Text("wolf/tiger/")));
    EXPECT_EQ(g_baobaoList, (Strings{"wolf", "tiger"}));
    Deliver(Message(22001));
    EXPECT_TRUE(g_baobaoList.empty());

    std::string line = "3 text a|b|c";
    // Three leading pieces and 35 numbers make the 38 a set needs. The numbers are 2, 4 and so on
    // up to 70, so Bonus[n] must equal 2 * (n + 1).
    for (int i = 1; i <= 35; ++i) line += std::string(" ").append(std::to_string(i * 2));
    // Drops the last number and leaves 37 pieces, one too few, so only the first of the two lines
    // is stored.
    const std::string shortLine = line.substr(0, line.rfind(' '));
    g_SuitItemList.clear();
    Deliver(Message(62222, 0, 0, 0, 0, 0, line + "/" + shortLine));
    ASSERT_EQ(g_SuitItemList.size(), 1u);
    EXPECT_EQ(g_SuitItemList[0].PieceCount, 3);
    EXPECT_EQ(g_SuitItemList[0].SetText, "text");
    EXPECT_EQ(g_SuitItemList[0].PieceNames, "a|b|c");
    EXPECT_EQ(g_SuitItemList[0].Bonus[0], 2);
    EXPECT_EQ(g_SuitItemList[0].Bonus[34], 70);
    Deliver(Message(62222, 0, 0, 0, 0, 0, line));
    EXPECT_EQ(g_SuitItemList.size(), 2u); // the list only grows until logout
    // ... up to its bound: a server sending lists over and over keeps the newest.
    std::string many;
    // substr(1) removes the leading "3" and the set's own number takes its place. PieceCount then
    // tells which set of a list an entry came from.
    for (int set = 0; set < 100; ++set) many += std::to_string(set) + line.substr(1) + "/";
    // One list more than fits by whole hundreds, so the lists alone exceed the limit whatever its
    // value is, and the two sets stored before are pushed out too.
    const size_t lists = kSuitItemLimit / 100 + 1;
    for (size_t n = 0; n < lists; ++n) Deliver(Message(62222, 0, 0, 0, 0, 0, many));
    ASSERT_EQ(g_SuitItemList.size(), kSuitItemLimit);
    EXPECT_EQ(g_SuitItemList.back().PieceCount, 99);
    // With a limit of 250, for example, 3 lists are sent and 302 sets arrive in total. 52 are
    // dropped, two of them the earlier sets, so the front is set 50 of the first list.
    const size_t dropped = 2 + 100 * lists - kSuitItemLimit; // the first two, then the oldest of the lists
    EXPECT_EQ(g_SuitItemList.front().PieceCount, int((dropped - 2) % 100));
    g_SuitItemList.clear();
    g_baobaoList.clear();
}

} // namespace
