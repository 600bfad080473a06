// The known-magic replies through the dispatch: the whole list (210, 211),
// removal (212), level and training (640) and the combo magics kept apart.
#include <gtest/gtest.h>

#include <cstring>

#include "messages/MagicReplies.h"
#include "messages/MessagesFixture.h"
#include "messages/TClientMagic.h"
#include "scene/Targeting.h"

using namespace messagestest;

namespace {

// Sends encoded replies through the dispatch and reads back the two global lists they fill,
// g_MagicList for ordinary skills and g_SerieMagicList for combos. Both lists hold pointers to
// heap records that outlive a single test, so the fixture empties them before and after each one.
// The own actor is logged on before a test body runs. Tests build a record with Magic, encode it
// into a body with "/" between records, deliver it, and compare ids in list order.
class MagicRepliesTest : public MessagesFixture {
protected:
    void SetUp() override {
        MessagesFixture::SetUp();
        Clear();
        // These are globals too, so a value left by an earlier test could otherwise satisfy the
        // interval checks.
        g_KillUseTime1 = g_KillUseTime2 = 0;
        LogOn(77, 100, 100); // game-phase messages need the own actor
    }
    void TearDown() override {
        Clear();
        MessagesFixture::TearDown();
    }
    // Deletes the records before dropping the pointers, since the lists own them. A test can also
    // call it halfway to start again from empty lists.
    static void Clear() {
        for (auto* list : {&g_MagicList, &g_SerieMagicList}) {
            for (TClientMagic* m : *list) delete m;
            list->clear();
        }
    }
    static TClientMagic Magic(int id, const char* name = "", int cost = 0) {
        TClientMagic m;
        m.MagicId = uint16_t(id);
        m.MagicNameLen = uint8_t(std::strlen(name));
        // The copy is bounded by the length of the name alone, so a name passed here must fit the
        // 12-byte field. No terminator is written; MagicNameLen tells where the name ends.
        std::memcpy(m.MagicName, name, m.MagicNameLen);
        m.SpellCost = uint16_t(cost);
        return m;
    }
    // Keeps order and duplicates, so comparing the result checks both the filing order and the
    // number of records.
    static std::vector<int> Ids(const std::vector<TClientMagic*>& list) {
        std::vector<int> ids;
        for (const TClientMagic* m : list) ids.push_back(m->MagicId);
        return ids;
    }
};

TEST_F(MagicRepliesTest, WholeListFilesCombosApartAndKeepsTheRepeatIntervals) {
    // The body ends in "/", and the four ids expected below show that the separator at the end
    // adds no empty record.
    Deliver(Message(211, 0, 0, 0, 0, 0,
                    Record(Magic(1, "fire")) + "/" + Record(Magic(101, "combo")) + "/" + Record(Magic(43, "open", 7)) +
                        "/" + Record(Magic(74, "sun", 9)) + "/"));
    EXPECT_EQ(Ids(g_MagicList), (std::vector<int>{1, 43, 74}));
    EXPECT_EQ(Ids(g_SerieMagicList), (std::vector<int>{101}));
    // The interval is the spell cost carried by skill 43, and the one below is that of skill 74.
    // The costs 7 and 9 differ so that a swap would show.
    EXPECT_EQ(g_KillUseTime1, 7);
    EXPECT_EQ(g_KillUseTime2, 9);
    ASSERT_EQ(g_MagicList.size(), 3u);
    EXPECT_EQ(g_MagicList[0]->GetName(), "fire");

    // An empty body keeps both lists; a new list replaces both.
    Deliver(Message(211));
    EXPECT_EQ(g_MagicList.size(), 3u);
    // A single record without a closing "/" is a complete list as well.
    Deliver(Message(211, 0, 0, 0, 0, 0, Record(Magic(12))));
    EXPECT_EQ(Ids(g_MagicList), (std::vector<int>{12}));
    // The new list names no combo, yet 101 from the first list must go: both lists are emptied
    // before filing.
    EXPECT_TRUE(g_SerieMagicList.empty());
}

TEST_F(MagicRepliesTest, NameLengthIsClampedAndTheBytesAfterItCleared) {
    // Twelve characters fill the field exactly, so a claimed length of 200 must come down to 12
    // without losing a letter.
    TClientMagic m = Magic(5, "abcdefghijkl");
    m.MagicNameLen = 200; // longer than its field
    Deliver(Message(211, 0, 0, 0, 0, 0, Record(m)));
    ASSERT_EQ(g_MagicList.size(), 1u);
    EXPECT_EQ(g_MagicList[0]->MagicNameLen, 12);
    EXPECT_EQ(g_MagicList[0]->GetName(), "abcdefghijkl");

    TClientMagic s = Magic(6, "abcdef");
    s.MagicName[4] = 'X'; // past the length of 3 below
    s.MagicNameLen = 3;
    Deliver(Message(211, 0, 0, 0, 0, 0, Record(s)));
    // Byte 3 held 'd' and byte 4 'X'. With a length of 3 the name is "abc" and both must read 0.
    EXPECT_EQ(g_MagicList[0]->MagicName[3], 0);
    EXPECT_EQ(g_MagicList[0]->MagicName[4], 0);
}

TEST_F(MagicRepliesTest, ShortRecordsAreFiledWithTheRestZeroAndALogLine) {
    const std::string whole = Record(Magic(9, "fire", 30));
    // 34 characters are 25 bytes: up to the effect number, not the spell cost.
    Deliver(Message(211, 0, 0, 0, 0, 0, Record(Magic(8)) + "/" + whole.substr(0, 34)));
    ASSERT_EQ(Ids(g_MagicList), (std::vector<int>{8, 9}));
    EXPECT_EQ(g_MagicList[1]->GetName(), "fire");
    EXPECT_EQ(g_MagicList[1]->SpellCost, 0);
    // 111 characters carry 666 bits, which is 83 whole bytes. That reaches past the spell cost, so
    // 30 survives here while the 25-byte record above lost it.
    Deliver(Message(210, 0, 0, 0, 0, 0, whole.substr(0, 111)));
    ASSERT_EQ(Ids(g_MagicList), (std::vector<int>{8, 9, 9}));
    EXPECT_EQ(g_MagicList[2]->SpellCost, 30);
    int logged = 0;
    // The comparison adds 1 for a line that holds the text and 0 otherwise. One cut record came
    // under 211 and one under 210, hence 2.
    for (const std::string& line : logLines_) logged += line.find("the rest reads 0") != std::string::npos;
    EXPECT_EQ(logged, 2) << "one line for each message code";
}

TEST_F(MagicRepliesTest, TheComboRangeIsAHundredToAHundredAndElevenBothEndsIncluded) {
    // Whether a skill comes whole or alone, the ends of the range are combos
    // and the numbers just outside it are skills for the keypad.
    Deliver(Message(211, 0, 0, 0, 0, 0,
                    Record(Magic(99)) + "/" + Record(Magic(100)) + "/" + Record(Magic(111)) + "/" +
                        Record(Magic(112)) + "/"));
    EXPECT_EQ(Ids(g_MagicList), (std::vector<int>{99, 112}));
    EXPECT_EQ(Ids(g_SerieMagicList), (std::vector<int>{100, 111}));
    // Message 210 appends, so without this the ids of the first half would still be in the lists
    // compared below.
    Clear();
    for (int id : {99, 100, 111, 112}) Deliver(Message(210, 0, 0, 0, 0, 0, Record(Magic(id))));
    EXPECT_EQ(Ids(g_MagicList), (std::vector<int>{99, 112}));
    EXPECT_EQ(Ids(g_SerieMagicList), (std::vector<int>{100, 111}));
}

TEST_F(MagicRepliesTest, AddAppendsDuplicatesAndRemovalTakesTheFirstOnly) {
    Deliver(Message(210, 0, 0, 0, 0, 0, Record(Magic(3, "a"))));
    Deliver(Message(210, 0, 0, 0, 0, 0, Record(Magic(4))));
    Deliver(Message(210, 0, 0, 0, 0, 0, Record(Magic(3, "b"))));
    Deliver(Message(210, 0, 0, 0, 0, 0, Record(Magic(105))));
    EXPECT_EQ(Ids(g_MagicList), (std::vector<int>{3, 4, 3}));
    EXPECT_EQ(Ids(g_SerieMagicList), (std::vector<int>{105}));

    Deliver(Message(212, 3));
    EXPECT_EQ(Ids(g_MagicList), (std::vector<int>{4, 3}));
    // Both entries have id 3, so the name tells which one went: "a" was added first and removed,
    // "b" stays.
    EXPECT_EQ(g_MagicList[1]->GetName(), "b");
    Deliver(Message(212, 105)); // combos are not searched
    Deliver(Message(212, 77));  // unknown
    EXPECT_EQ(g_MagicList.size(), 2u);
    EXPECT_EQ(g_SerieMagicList.size(), 1u);
}

// A server adding the same skills over and over fills either list only to
// its bound; what it holds stays as it was.
TEST_F(MagicRepliesTest, AddingPastTheBoundIsRefused) {
    // Ten rounds more than the bound. The ids 1 to 50 stay below the combo range and 100 to 111
    // stay inside it, so each round offers one record to each list.
    for (size_t n = 0; n < kMagicListLimit + 10; ++n) {
        Deliver(Message(210, 0, 0, 0, 0, 0, Record(Magic(int(n % 50) + 1))));
        Deliver(Message(210, 0, 0, 0, 0, 0, Record(Magic(100 + int(n % 12)))));
    }
    ASSERT_EQ(g_MagicList.size(), kMagicListLimit);
    ASSERT_EQ(g_SerieMagicList.size(), kMagicListLimit);
    // The last record accepted is the one of round kMagicListLimit - 1; a list that pushed out old
    // entries for new ones would end in a later id.
    EXPECT_EQ(g_MagicList.back()->MagicId, int((kMagicListLimit - 1) % 50) + 1);
    EXPECT_EQ(g_SerieMagicList.back()->MagicId, 100 + int((kMagicListLimit - 1) % 12));
    // Id 1 came in round 0, so this removal frees exactly one place, which skill 7 then takes at
    // the end.
    Deliver(Message(212, 1));
    Deliver(Message(210, 0, 0, 0, 0, 0, Record(Magic(7))));
    EXPECT_EQ(g_MagicList.size(), kMagicListLimit) << "room made is taken again";
    EXPECT_EQ(g_MagicList.back()->MagicId, 7);
}

TEST_F(MagicRepliesTest, LevelAndTrainingGoToTheLastCastableAndTheFirstCombo) {
    Deliver(Message(211, 0, 0, 0, 0, 0,
                    Record(Magic(7, "first")) + "/" + Record(Magic(7, "second")) + "/" + Record(Magic(102)) + "/" +
                        Record(Magic(102))));
    ASSERT_EQ(g_MagicList.size(), 2u);
    ASSERT_EQ(g_SerieMagicList.size(), 2u);
    // The level is the low byte of 0x103, which is 3. The training comes in two 16-bit halves, low
    // first: 5 + 2 * 65536 = 131077.
    Deliver(Message(640, 7, 0x103, 5, 2));
    // Of two castable skills with the same id the later one is updated, the reverse of the combos
    // below.
    EXPECT_EQ(g_MagicList[0]->Level, 0);
    EXPECT_EQ(g_MagicList[1]->Level, 3);
    EXPECT_EQ(g_MagicList[1]->Train, 131077);

    Deliver(Message(640, 102, 2, 1, 0));
    EXPECT_EQ(g_SerieMagicList[0]->Level, 2);
    EXPECT_EQ(g_SerieMagicList[0]->Train, 1);
    EXPECT_EQ(g_SerieMagicList[1]->Level, 0);
}

TEST_F(MagicRepliesTest, KeyLookupFindsTheFirstBoundSkill) {
    TClientMagic a = Magic(1), b = Magic(2), c = Magic(3);
    // The key travels inside the record. Skills 2 and 3 share '5', so the lookup has to stop at
    // the earlier one, and a key bound to nothing gives null.
    b.Key = '5';
    c.Key = '5';
    Deliver(Message(211, 0, 0, 0, 0, 0, Record(a) + "/" + Record(b) + "/" + Record(c)));
    ASSERT_NE(GetMagicByKey('5'), nullptr);
    EXPECT_EQ(GetMagicByKey('5')->MagicId, 2);
    EXPECT_EQ(GetMagicByKey('9'), nullptr);
}

} // namespace
