// Group members and the guild's three texts: the member records as the
// server sends them, and what the guild window is handed for the guild list,
// the guild dialogue and the member list.
#include <gtest/gtest.h>

#include "engine/ui/ListView.h"
#include "messages/GroupReplies.h"
#include "messages/ReplyRecordsFixture.h"

using namespace messagestest;

namespace {

using Strings = std::vector<std::string>;

// The messages go in through the inherited Deliver, and the results are read back from the records
// window that stands in for the guild window.
class GroupRepliesTest : public ReplyRecordsFixture {
protected:
    RecordsWindow* guild() { return Records(UI_GUILD); }
};

// A negative lengthByte writes the true length of the copied text. Any other value goes into the
// length byte as it is, so a test can send a length that disagrees with the text.
TGroupMember Member(const std::string& text, uint32_t id, int lengthByte = -1) {
    TGroupMember m{};
    // The copy is cut to the field, and no terminator is written when the text fills it, so the
    // length byte alone tells where a full name ends.
    const size_t n = text.size() < sizeof m.MemberText ? text.size() : sizeof m.MemberText;
    std::memcpy(m.MemberText, text.data(), n);
    m.MemberTextLen = uint8_t(lengthByte < 0 ? int(n) : lengthByte);
    m.MemberLevel = 40;
    m.MemberHP = 90, m.MemberMaxHP = 100, m.MemberMP = 5, m.MemberMaxMP = 50;
    m.MemberJob = 2;
    m.MemberLeader = 1;
    m.MemberActorId = id;
    return m;
}

TEST_F(GroupRepliesTest, MemberRecordsReplaceTheGroupInTheOrderReceived) {
    // The list holds raw pointers from new. This old member must be gone after the reply, which is
    // why the size expected below is 2 and not 3.
    g_GroupMembers.push_back(new TGroupMember(Member("old", 1)));
    // Records are joined by "/". The ids run 22 then 11, so a list sorted by id would fail the
    // checks. The second record claims 60 bytes of text although only 28 are there.
    const std::string body = Record(Member("b\\Guild", 22)) + "/" + Record(Member(std::string(28, 'm'), 11, 60));
    // The fifth argument follows the number of records in the body: 2 here, 0 for the empty list
    // and 3 for the last message.
    Deliver(Message(667, 0, 0, 0, 2, 0, Text(body)));
    ASSERT_EQ(g_GroupMembers.size(), 2u);
    EXPECT_EQ(g_GroupMembers[0]->Text(), "b\\Guild");
    EXPECT_EQ(g_GroupMembers[0]->MemberActorId, 22u);
    EXPECT_EQ(g_GroupMembers[0]->MemberMaxMP, 50u);
    EXPECT_EQ(g_GroupMembers[0]->MemberJob, 2);
    EXPECT_EQ(g_GroupMembers[1]->MemberTextLen, 28); // held to its field
    EXPECT_EQ(g_GroupMembers[1]->Text(), std::string(28, 'm'));
    EXPECT_EQ(g_GroupMembers[1]->MemberActorId, 11u);
    EXPECT_EQ(g_GroupMembersCount, 2u);

    // An empty list changes nothing.
    Deliver(Message(667, 0, 0, 0, 0, 0, ""));
    EXPECT_EQ(g_GroupMembers.size(), 2u);

    // The HUD's team list is rebuilt from the new members.
    MainUITop* top = UseTopPanel();
    ASSERT_NE(top, nullptr);
    top->ListMode = MainUITop::kTeamMode;
    ASSERT_NE(top->GetList(), nullptr);
    // Team mode and visibility are both set before the delivery, so the reply finds the team list
    // already on show.
    top->GetList()->setVisible(true);
    // The two earlier records are sent again with a third. Replacing gives 3 rows, while appending
    // to the members already held would give 5.
    Deliver(Message(667, 0, 0, 0, 3, 0, Text(body + "/" + Record(Member("c", 33)))));
    EXPECT_EQ(top->GetList()->getItemCount(), 3u);
}

TEST_F(GroupRepliesTest, GuildListRowsNeedFiveFieldsAndKeepGbkNamesWhole) {
    // A two-byte GBK character whose second byte is "|" must not cut the name.
    const std::string gbkName = "\xE4\x7C" "A";
    // Rows end at "/" and fields at "|". The row "short|k|s|t" has four fields and is dropped, the
    // sixth field "ignored" is passed over, and the closing "/" adds no empty row, which leaves
    // two rows.
    const std::string text = "n1|k1|s1|t1|9/short|k|s|t/" + gbkName + "|k2|s2|t2|12|ignored/";
    Deliver(Message(754, 0, 0, 0, 0, 0, Text(text)));
    const std::vector<GuildDataEX>& rows = guild()->guildRows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].RowName, "n1");
    EXPECT_EQ(rows[0].RowNickName, "k1");
    EXPECT_EQ(rows[0].RowStatus, "s1");
    EXPECT_EQ(rows[0].RowText4, "t1");
    EXPECT_EQ(rows[0].RowNumber, 9);
    // Cutting at the byte 0x7C would still leave enough fields, but shifted: the name would be the
    // lone byte 0xE4, and "t2" would stand where the number 12 belongs.
    EXPECT_EQ(rows[1].RowName, gbkName);
    EXPECT_EQ(rows[1].RowNumber, 12);
}

TEST_F(GroupRepliesTest, GuildDialogueFillsHeadLinesAndSectionsByTheirMarkers) {
    struct Case {
        const char* name;
        std::string text;
        std::string head1, head2;
        bool flag;
        std::string noticeText;
        Strings hostile, allies;
    };
    // Lines end at "\r". The first three are the two head lines and the flag, where "1" is true
    // and "0" is false. Text between the flag and the first marker, such as "before", goes
    // nowhere. Each notice line gains a "\n", while guild names are kept as separate entries.
    const Case cases[] = {
        {"a single line", "Guild", "Guild", "", false, "", {}, {}},
        {"three lines and no sections", "Guild\rChief\r1", "Guild", "Chief", true, "", {}, {}},
        {"sections in any order", "G\rC\r0\rbefore\r<AllyGuilds>\rA1\rA2\r<Notice>\rline1\rline2\r<KillGuilds>\rK1",
         "G", "C", false, "line1\nline2\n", {"K1"}, {"A1", "A2"}},
        {"a marker inside a line is text", "G\rC\r1\r<Notice>\rsee <Notice>", "G", "C", true, "see <Notice>\n", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window's recorded calls are dropped on each turn, because the check below compares
        // the whole list and must see this delivery alone.
        ForgetCalls();
        Deliver(Message(753, 0, 0, 0, 0, 0, Text(c.text)));
        // The order counts: the data must be handed over before the refresh. A repeated call fails
        // here too.
        EXPECT_EQ(Calls(UI_GUILD), (Strings{"SetGuildData", "refresh"}));
        // The same window serves all the cases, so each reply must also clear what the last one
        // set. The fourth case expects no guild names right after the third has filled both lists.
        const GuildData& g = guild()->guild;
        EXPECT_EQ(g.HeadLine1, c.head1);
        EXPECT_EQ(g.HeadLine2, c.head2);
        EXPECT_EQ(g.HeadFlag, c.flag);
        EXPECT_EQ(g.NoticeText, c.noticeText);
        EXPECT_EQ(g.HostileGuildNames, c.hostile);
        EXPECT_EQ(g.AllyGuildNames, c.allies);
        // A heading is set only when its list has names, so an empty section shows no title. The
        // expected text is converted because the window is handed GBK.
        EXPECT_EQ(g.HostileHeading, c.hostile.empty() ? "" : Gbk("\n敌对行会\n"));
        EXPECT_EQ(g.AllyHeading, c.allies.empty() ? "" : Gbk("\n联盟行会\n"));
    }
}

TEST_F(GroupRepliesTest, MemberListGroupsMembersUnderTheirRankAndTitle) {
    // "#" starts a rank and "*" a title, and a name needs both before it. So "stray" is dropped,
    // and so is "x", because "#99" ends the title Chief. "*Empty" has no names after it but still
    // gives one row with an empty name.
    ClientGetSendGuildMemberList(Text("stray/#1/*Chief/boss/#99/x/*Member/m1/m2/#5/*Empty"));
    const std::vector<GuildMemberData>& rows = guild()->guildMembers;
    struct Row {
        int rank;
        const char* header;
        const char* name;
        const char* title;
    };
    const Row expected[] = {{1, "#1", "boss", "Chief"},
                            {99, "#99", "m1", "Member"},
                            {99, "#99", "m2", "Member"},
                            {5, "#5", "", "Empty"}};
    // The loop below indexes four rows, so a wrong count has to stop the test here.
    ASSERT_EQ(rows.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].MemberRank, expected[i].rank);
        // The header keeps its "#", while the title has lost its "*".
        EXPECT_EQ(rows[i].RankHeader, expected[i].header);
        EXPECT_EQ(rows[i].MemberName, expected[i].name);
        EXPECT_EQ(rows[i].RankTitle, expected[i].title);
    }
}

} // namespace
