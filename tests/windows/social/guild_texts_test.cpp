// The guild texts the server sends, read by the guild window: member rows,
// allied and enemy guilds, the guild list, the guild's page, the member list
// grouped by rank, and the rank list written back for a title change.
#include <gtest/gtest.h>

#include <random>

#include "tests/windows/social/GuildFixture.h"

namespace chattest {
namespace {

class GuildTextsTest : public GuildFixture {};

// "Name|rank|job|level|title|status|online" of a member row.
std::string Describe(const GuildInfoData& r) {
    // Joins the fields with bars so that one comparison covers a whole row and an empty field
    // shows as "||". The online flag is printed next to its text, so a mismatch between the two
    // would show.
    return r.Name + "|" + r.RankNo + "|" + r.JobText + "|" + r.LevelText + "|" + r.RankTitle + "|" + r.StatusText +
           "|" + std::to_string(r.Online);
}

// Rows are split at bars and pieces at commas, in the order name, rank, job, level, title, online.
// An empty piece does not count, so "Bo,5,2,,x,0" has five and gives no row; seven pieces give
// none either. Jobs 0, 1 and 2 have a text and job 5 stays empty, while only the online value 1
// means online. A bar that is the second byte of a double-byte character belongs to the name and
// splits nothing.
TEST_F(GuildTextsTest, MemberRowsNeedExactlySixPieces) {
    const std::string on = gbk("在线"), off = gbk("离线");
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> rows;
    } cases[] = {
        {"the leader and an empty field",
         "Ann,1,0,45," + gbk("掌门人") + ",1|Bo,5,2,,x,0",
         {"Ann|1|" + gbk("战士") + "|45|" + gbk("掌门人") + "|" + on + "|1"}},
        {"jobs and the online flag",
         "Cy,99,1,30,t,0|Di,7,2,9,u,2|Ed,99,5,1,v,1",
         {"Cy|99|" + gbk("法师") + "|30|t|" + off + "|0", "Di|7|" + gbk("道士") + "|9|u|" + off + "|0",
          "Ed|99||1|v|" + on + "|1"}},
        {"seven pieces", "Fo,1,0,1,t,1,extra", {}},
        {"a name whose second byte is a bar",
         "\xB1\x7C" "Ann,1,0,45,t,1",
         {"\xB1\x7C" "Ann|1|" + gbk("战士") + "|45|t|" + on + "|1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        guild_->SetInfoStatus(1000, c.text);
        std::vector<std::string> got;
        for (const GuildInfoData& r : guild_->GetMemberRows()) got.push_back(Describe(r));
        EXPECT_EQ(got, c.rows);
        EXPECT_TRUE(guild_->isVisible()) << "every guild text opens the window";
    }
    // The own row gives the own title; the count of members online.
    guild_->SetInfoStatus(1000, "Ann,1,0,45,a,1|Hero,99,0,3," + gbk("护法") + ",1|Cy,99,0,3,c,0");
    // The title comes from the row named Hero, not from the first one. Two of the three rows have
    // the online value 1, hence "2/3".
    EXPECT_EQ(label("Ground/MyGuildPanel/guiname_sf"), gbk("护法"));
    EXPECT_EQ(label("Ground/MyGuildPanel/zaixian"), "2/3");
}

TEST_F(GuildTextsTest, AllyAndEnemyLinesKeepMissingPiecesEmpty) {
    // Lines may end in "\r\n" or "\n", and the blank one makes no row, so four are left. Unlike
    // member rows, a line with too few pieces is kept with the rest empty, and pieces after the
    // third are ignored.
    guild_->SetInfoStatus(2000, "North,Lee,ok\r\nEast,,\nSouth\n\nWest,a,b,c,d");
    ASSERT_EQ(guild_->GetAllyRows().size(), 4u);
    const auto& a = guild_->GetAllyRows();
    EXPECT_EQ(a[0].GuildName + "/" + a[0].NameText + "/" + a[0].StatusText, "North/Lee/ok");
    EXPECT_EQ(a[1].GuildName + "/" + a[1].NameText + "/" + a[1].StatusText, "East//");
    EXPECT_EQ(a[2].GuildName + "/" + a[2].NameText + "/" + a[2].StatusText, "South//");
    EXPECT_EQ(a[3].StatusText, "b");

    const std::string minutes = gbk("分钟"), left = gbk("倒计时：");
    // The fourth piece is a time in milliseconds, shown in whole minutes and rounded down: 125000
    // gives 2 and 59999 gives 0. A missing piece leaves the countdown text empty, while one that
    // is not a number counts as 0.
    guild_->SetInfoStatus(3000, "Wolves,Lee,x,125000\nBears,Bo,y,59999\nCats,Cy,z\nWolves,,x\nDogs,D,t,junk");
    const auto& e = guild_->GetEnemyRows();
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].CountdownText, left + "2" + minutes);
    EXPECT_EQ(e[0].TimeText, "x");
    EXPECT_EQ(e[1].CountdownText, left + "0" + minutes);
    EXPECT_EQ(e[2].CountdownText, "");
    EXPECT_EQ(e[3].NameText, "");
    EXPECT_EQ(e[4].CountdownText, left + "0" + minutes);

    // An empty text empties these lists and still opens the window.
    guild_->Close();
    guild_->SetInfoStatus(2000, "");
    guild_->SetInfoStatus(3000, "");
    EXPECT_TRUE(guild_->GetAllyRows().empty());
    EXPECT_TRUE(guild_->GetEnemyRows().empty());
    EXPECT_TRUE(guild_->isVisible());
}

TEST_F(GuildTextsTest, GuildListsAndThePageOfTheGuild) {
    // A line of this list needs exactly four pieces: East has three and West five, so only North
    // and South remain.
    guild_->SetInfoStatus(4000, "North,Lee,open,3\nEast,Bo,shut\nWest,Cy,open,5,9\nSouth,Di,x,7");
    ASSERT_EQ(guild_->GetGuildListRows().size(), 2u);
    EXPECT_EQ(guild_->GetGuildListRows()[0].LevelText, "3" + gbk("级"));
    EXPECT_EQ(guild_->GetGuildListRows()[1].GuildName, "South");

    // An empty guild list of kind 4000 does nothing at all, not even open.
    guild_->Close();
    guild_->SetInfoStatus(4000, "");
    EXPECT_FALSE(guild_->isVisible());
    EXPECT_EQ(guild_->GetGuildListRows().size(), 2u);
    // Kind 7000 only opens.
    guild_->SetInfoStatus(7000, "whatever");
    EXPECT_TRUE(guild_->isVisible());

    // Kind 5000 shows the list's tab before opening; a player with a guild is
    // then back on the guild's page, one without stays on the list.
    me_->GuildName.clear();
    guild_->SetInfoStatus(5000, "North,Lee,open,3");
    EXPECT_EQ(guild_->GetPanelType(), GUILD_PANEL_LIST);
    EXPECT_EQ(rows(), 1u);
    EXPECT_EQ(rowText(0, "NickName"), "North");
    EXPECT_FALSE(shown("MyGuildBtn")) << "no tabs without a guild";
    me_->GuildName = "Wolves";
    // An empty text of kind 5000 does empty the list, whereas kind 4000 above kept its two rows.
    guild_->SetInfoStatus(5000, "");
    EXPECT_TRUE(guild_->GetGuildListRows().empty());
    EXPECT_EQ(guild_->GetPanelType(), GUILD_PANEL_HOME);
    EXPECT_TRUE(shown("MyGuildBtn"));

    // The guild's page: the alliance and war lists are emptied every time.
    guild_->SetInfoStatus(2000, "North,Lee,ok");
    guild_->SetInfoStatus(3000, "Bears,Bo,y,1");
    const std::string bar = "\xB1\x7C"; // a double-byte character ending in a bar
    // Pieces are split at bars: the guild's name, the own title, a player's name, two pieces not
    // checked here, and the notice. The bar inside the double-byte character stays in the name,
    // and the line break at the notice's end is cut while the one in its middle stays.
    guild_->SetInfoStatus(6000, "Wolves" + bar + "|" + gbk("护法") + "|Ann|four|five|line one\r\nline two\r\n");
    EXPECT_TRUE(guild_->GetAllyRows().empty());
    EXPECT_TRUE(guild_->GetEnemyRows().empty());
    EXPECT_EQ(label("Ground/MyGuildPanel/hanghuiname"), "Wolves" + bar);
    EXPECT_EQ(label("Ground/MyGuildPanel/guiname_sf"), gbk("护法"));
    EXPECT_EQ(label("Ground/MyGuildPanel/guiname"), "Ann");
    EXPECT_EQ(label("Ground/MyGuildPanel/gonggao"), "line one\r\nline two");
    // Five pieces are enough to set the labels; the missing sixth leaves the notice empty.
    guild_->SetInfoStatus(6000, "Wolves|t|Ann|four|five");
    EXPECT_EQ(label("Ground/MyGuildPanel/gonggao"), "");
    guild_->SetInfoStatus(6000, "Other|t|Bo|four");
    EXPECT_EQ(label("Ground/MyGuildPanel/hanghuiname"), "Wolves") << "fewer than five pieces change no label";
}

TEST_F(GuildTextsTest, MemberListGroupedByRank) {
    // Pieces are split at slashes. "#" sets the rank and "*" the title for the members that
    // follow, and a new rank without "*" keeps the title before it, so Bo at rank 99 still has
    // Ann's title. A member is name, job, level, online; level 0 shows as empty text, and "Cy,2"
    // is too short and is dropped.
    guild_->SetMemberDataFromRank("#1/*" + gbk("掌门人") + "/Ann,0,45,1/#99/Bo,1,0,0/Cy,2/\xB1\x7C,2,7,1");
    const auto& m = guild_->GetMemberRows();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(Describe(m[0]), "Ann|1|" + gbk("战士") + "|45|" + gbk("掌门人") + "|" + gbk("在线") + "|1");
    EXPECT_EQ(Describe(m[1]), "Bo|99|" + gbk("法师") + "||" + gbk("掌门人") + "|" + gbk("离线") + "|0");
    EXPECT_EQ(m[2].Name, "\xB1\x7C");
    EXPECT_EQ(label("Ground/MyGuildPanel/zaixian"), "2/3");
    // A text without a single member changes nothing.
    for (const char* text : {"", "#5/*x", "Cy,2", "/////", "#"}) {
        // None of these holds a complete member, so the three rows from before must still be there
        // after each call.
        guild_->SetMemberDataFromRank(text);
        EXPECT_EQ(guild_->GetMemberRows().size(), 3u) << text;
    }
}

TEST_F(GuildTextsTest, RankListForATitleChange) {
    const std::string ordinary = gbk("行会成员"), leader = gbk("掌门人"), guard = gbk("护法");
    // Member lists as the server groups them: "#" a rank, "*" its title ("*" alone: none).
    const std::string ranks = "#1/Ann,0,1,1/#5/*" + guard + "/Bo,0,1,1/#99/*/Cy,0,1,1/Di,0,1,1";
    // Ranks 1 to 99 are all taken in this text, so there is no free number for a new title and the
    // result is empty.
    std::string full;
    for (int r = 2; r <= 98; ++r) full += std::string("#").append(std::to_string(r)) + "/*t/M" + std::to_string(r) + ",0,1,1/";
    full += "#99/*/Zed,0,1,1/#1/Ann,0,1,1";
    // The result is sorted by rank, each rank as "#n <title>" followed by its members, all ended
    // by "\r". A rank without a title gets a default one: the leader's for 1, the ordinary
    // member's for 99. In the second case ranks 1, 5 and 99 are in use, so "Boss" becomes rank 2.
    // With reset set, Bo moves to 99 and the emptied rank 5 disappears. An empty result means the
    // change is refused.
    const struct {
        const char* name;
        std::string members;
        std::string who, title;
        bool reset;
        std::string want;
    } cases[] = {
        {"the same text back", ranks, "Bo", guard, false,
         "#1 <" + leader + ">\rAnn\r#5 <" + guard + ">\rBo\r#99 <" + ordinary + ">\rCy\rDi\r"},
        {"an ordinary member gets the lowest free rank", ranks, "Cy", "Boss", false,
         "#1 <" + leader + ">\rAnn\r#2 <Boss>\rCy\r#5 <" + guard + ">\rBo\r#99 <" + ordinary + ">\rDi\r"},
        {"a lone rank is renamed", "#1/Ann,0,1,1/#7/*old/Bo,0,1,1/#99/*folk/Cy,0,1,1", "Bo", "new", false,
         "#1 <" + leader + ">\rAnn\r#7 <new>\rBo\r#99 <folk>\rCy\r"},
        {"a shared rank makes a new one, the other keeps the old",
         "#1/Ann,0,1,1/#7/*old/Bo,0,1,1/Cy,0,1,1", "Cy", "new", false,
         "#1 <" + leader + ">\rAnn\r#2 <new>\rCy\r#7 <old>\rBo\r"},
        {"back to the ordinary rank", ranks, "Bo", "", true,
         "#1 <" + leader + ">\rAnn\r#99 <" + ordinary + ">\rBo\rCy\rDi\r"},
        {"every rank in use", full, "Zed", "t2", false, ""},
        {"the leader", ranks, "Ann", "x", false, ""},
        {"nobody of that name", ranks, "Nemo", "x", false, ""},
        {"no name", ranks, "", "x", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        guild_->SetMemberDataFromRank(c.members);
        // A copy, because the rows are compared with it after the call: the new ranks may appear
        // only in the returned string.
        const std::vector<GuildInfoData> before = guild_->GetMemberRows();
        EXPECT_EQ(guild_->BuildGuildRankInfoString(c.who, c.title, c.reset), c.want);
        EXPECT_EQ(guild_->GetMemberRows().size(), before.size());
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(Describe(guild_->GetMemberRows()[i]), Describe(before[i])) << "the window's list is not changed";
    }
    // "no rows" has a single piece, so this text of kind 1000 leaves the window without members.
    guild_->SetInfoStatus(1000, "no rows");
    EXPECT_EQ(guild_->BuildGuildRankInfoString("Bo", "x", false), "") << "no members, no rank list";
}

TEST_F(GuildTextsTest, MalformedTextsNeverCrashTheReadersOrTheTabs) {
    // The fixed seed gives the same 300 texts on each run, so a failing text can be produced
    // again.
    std::mt19937 random(27);
    // Made of the separators the readers split at, digits, and bytes that start or end a
    // double-byte character, so random texts often break off in the middle of a character or
    // field.
    const std::string alphabet = std::string("|,/#*\r\n0123456789-abc") + "\x81\x7C\xB1\x5C\xFE";
    std::vector<std::string> texts = {"|", "||||", ",,,,,", "#", "*", "/", "\x81", "a\xB1", "\xB1|", "#x/*/,,,,/",
                                      std::string(5000, '|'), std::string(3000, ',') + "\n",
                                      "Ann,1,0,45,t,1|" + std::string(2000, '\xB1')};
    for (int i = 0; i < 300; ++i) {
        std::string t;
        const size_t n = random() % 60;
        for (size_t k = 0; k < n; ++k) t += alphabet[random() % alphabet.size()];
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        // Each text passes through every kind and the rank reader, and then each tab is drawn, so
        // whatever rows it left are also shown. There is no check on the content: the test passes
        // by reaching its end.
        for (int kind : {1000, 2000, 3000, 4000, 5000, 6000, 7000}) guild_->SetInfoStatus(kind, t);
        guild_->SetMemberDataFromRank(t);
        for (int tab = GUILD_PANEL_HOME; tab <= GUILD_PANEL_LIST; ++tab) {
            guild_->SetPanelType(GuildPanelType(tab));
            guild_->RefreshPanel();
        }
        // The same text is used once as a new title and once as the member's name.
        guild_->BuildGuildRankInfoString("Ann", t, false);
        guild_->BuildGuildRankInfoString(t, "x", true);
    }
    SUCCEED();
}

} // namespace
} // namespace chattest
