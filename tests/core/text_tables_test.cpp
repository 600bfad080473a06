// Text splitting, ServerList.txt and Inscriptions.txt.
#include <gtest/gtest.h>

#include "core/ServerList.h"
#include "core/TextSplit.h"
#include "core/xmlManager.h"
#include "support/EngineFixture.h"
#include "support/ResourcePaths.h"

namespace {

using V = std::vector<std::string>;

// SplitString treats each character of its second argument as a separator and drops empty pieces.
// SplitByToken cuts at the whole token and keeps them, so "a,,b," gives four pieces, and an empty
// text gives one empty piece where SplitLines gives none.
TEST(TextSplit, SplittersCutAsDocumented) {
    EXPECT_EQ(SplitLines("a\r\n\r\nb"), (V{"a", "b"}));
    EXPECT_EQ(SplitLines("a\rb\nc\n"), (V{"a", "b", "c"}));
    EXPECT_EQ(SplitLines(""), V{});
    EXPECT_EQ(SplitString("one==two", "="), (V{"one", "two"}));
    EXPECT_EQ(SplitString("a,b;c", ",;"), (V{"a", "b", "c"}));
    EXPECT_EQ(SplitString("abc", ""), V{});
    EXPECT_EQ(SplitByToken("a,,b,", ","), (V{"a", "", "b", ""}));
    EXPECT_EQ(SplitByToken("", ","), (V{""}));
    EXPECT_EQ(SplitByToken("a<>b", "<>"), (V{"a", "b"}));
    // GBK "粹" is D7 7C: its second byte is "|" and must not cut in GBK mode.
    EXPECT_EQ(SplitString("\xD7\x7C|x", "|", true), (V{"\xD7\x7C", "x"}));
    // Without GBK mode the same bytes are cut inside the character, which leaves its lead byte D7
    // alone. Callers with Chinese text have to pass true.
    EXPECT_EQ(SplitString("\xD7\x7C|x", "|"), (V{"\xD7", "x"}));
    // Both ends of the lead-byte range.
    EXPECT_EQ(SplitString("\x81\x7C|x", "|", true), (V{"\x81\x7C", "x"}));
    EXPECT_EQ(SplitString("\xFE\x7C|x", "|", true), (V{"\xFE\x7C", "x"}));
    EXPECT_EQ(LeadingInt("  -12abc"), -12);
    EXPECT_EQ(LeadingInt("x1"), 0);
    // Too large for an int: the result stops at the largest int and does not wrap around.
    EXPECT_EQ(LeadingInt("99999999999"), 2147483647);
}

TEST(TextSplit, BareCharacterNameStopsAtTheFirstSeparatorOutsideADoubleByteCharacter) {
    // GBK 81 5C and 95 5C end in a backslash byte that belongs to the character.
    const std::pair<std::string, std::string> cases[] = {
        {"hero", "hero"},
        {"hero\\Guild\\x", "hero"},
        {"hero/../x", "hero"},
        {"\\x", ""},
        {"", ""},
        {"\x81\x5C\x95\x5C\\guild", "\x81\x5C\x95\x5C"},
        {"ab\xC4\xE3/x", "ab\xC4\xE3"},
        {"ab\xC4", "ab\xC4"}, // a lead byte at the very end stays
    };
    // In 81 5C 95 5C a plain byte search would stop at the first 5C and return half a character.
    // Stepping over whole pairs, the scan stops at the fifth byte, the real backslash.
    for (const auto& [name, bare] : cases) EXPECT_EQ(BareCharacterName(name), bare) << name;
}

// The readers put their results into globals, so these are emptied before each test to keep one
// test's values out of the next.
class TextTables : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        testsupport::useClientSearchPaths(dataDir_);
        SERVER_URL_LIST.clear();
        NamelistURL.clear();
        Notice.clear();
        WebUrl.clear();
        g_InscriptionsList.clear();
    }
    // Writes the list where the reader looks before it falls back to the shipped one, so a test
    // that calls this reads its own text.
    void serverList(const std::string& text) {
        ASSERT_TRUE(testsupport::writeFileUnder(dataDir_, "res/config/ServerList.txt", text));
    }
};

TEST_F(TextTables, ServerListKeysValuesAndComments) {
    // The expected columns show the rules: a value is everything after the first "=", a leading
    // blank included; a line whose first visible character is ";" is a comment; a repeated key
    // takes its last value; unknown keys are ignored.
    struct Row {
        const char* text;
        const char* server;
        const char* notice;
        const char* web;
        const char* names;
    } rows[] = {
        {"ServerList= http://a/list", " http://a/list", "", "", ""},
        {"ServerList=http://a/list?x=1&y=2", "http://a/list?x=1&y=2", "", "", ""},  // all after the first "="
        {"ServerList=http://a/Notice/list\r\nNotice=http://n", "http://a/Notice/list", "http://n", "", ""},
        {"ServerList=http://a/x;y\r\n;ServerList=http://commented", "http://a/x;y", "", "", ""},
        {"  ;WebUrl=http://c\r\nWebUrl=http://w\r\nGoodsUrl=http://g\r\nServerList=s", "s", "", "http://w", ""},
        {"NameList=http://names\nServerList=1\nServerList=2", "2", "", "", "http://names"},
        {"ServerList\r\nServerList=\r\nServerList=ok", "ok", "", "", ""},
        {"WebUrlServerList=x\r\nServerList=y", "y", "", "", ""},                        // key is before "=" exactly
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // Cleared for every row, because a read leaves the globals of absent keys as they were and
        // the previous row's values would show through.
        SERVER_URL_LIST.clear();
        NamelistURL.clear();
        Notice.clear();
        WebUrl.clear();
        serverList(r.text);
        EXPECT_TRUE(xmlManager::GetInstance()->ReadServerList());
        EXPECT_EQ(SERVER_URL_LIST, r.server);
        EXPECT_EQ(Notice, r.notice);
        EXPECT_EQ(WebUrl, r.web);
        EXPECT_EQ(NamelistURL, r.names);
    }
}

TEST_F(TextTables, ServerListWithoutAnAddressReportsTheErrorText) {
    for (const char* text : {"", "\r\n\r\n", "Notice=http://n\r\n;ServerList=x", "ServerList="}) {
        SCOPED_TRACE(text);
        SERVER_URL_LIST.clear();
        serverList(text);
        // The result is true even without an address. The failure shows only as the error text in
        // SERVER_URL_LIST, so the return value cannot be used to detect it.
        EXPECT_TRUE(xmlManager::GetInstance()->ReadServerList());
        EXPECT_EQ(SERVER_URL_LIST, "Server list link error!");
    }
    // Set by the third text and still there after the fourth, which has no Notice line: reading
    // does not clear it.
    EXPECT_EQ(Notice, "http://n");
}

TEST_F(TextTables, ShippedServerListAndInscriptionsRead) {
    // No list has been written in this test, so the search reaches the files shipped with the
    // application.
    EXPECT_TRUE(xmlManager::GetInstance()->ReadServerList());
    EXPECT_NE(SERVER_URL_LIST.find("http://"), std::string::npos);
    EXPECT_FALSE(WebUrl.empty());
    xmlManager::GetInstance()->ReadText();
    EXPECT_FALSE(g_InscriptionsList.empty());
}

TEST_F(TextTables, InscriptionLines) {
    // "粹" (D7 7C) ends with a "|" byte inside the character.
    const std::string gbk = "\xD7\x7C";
    // A line counts when it has exactly four pieces after empty ones are dropped. The comment, the
    // line with three pieces, the one with five and the blank one are left out, so two entries
    // remain.
    std::string text = ";1|2|comment|line\r\n"
                       "7|8|" + gbk + "|b\r\n"
                       " -3|x9||c||d\r\n"          // empty pieces dropped: still four
                       "4|5|only three\r\n"
                       "4|5|6|7|8\r\n"
                       "\r\n";
    ASSERT_TRUE(testsupport::writeFileUnder(dataDir_, "res/config/Inscriptions.txt", text));
    xmlManager::GetInstance()->ReadText();
    ASSERT_EQ(g_InscriptionsList.size(), 2u);
    EXPECT_EQ(g_InscriptionsList[0].Id, 7);
    EXPECT_EQ(g_InscriptionsList[0].IconId, 8);
    // Reading must split in GBK mode: cut at the 7C byte, this line would have the wrong number of
    // pieces or a broken Text1.
    EXPECT_EQ(g_InscriptionsList[0].Text1, gbk);
    EXPECT_EQ(g_InscriptionsList[0].Text2, "b");
    EXPECT_EQ(g_InscriptionsList[1].Id, -3);
    // "x9" does not begin with a digit, so the number read is 0 and the line is still accepted.
    EXPECT_EQ(g_InscriptionsList[1].IconId, 0);
    EXPECT_EQ(g_InscriptionsList[1].Text1, "c");

    // An empty file keeps what was read before.
    ASSERT_TRUE(testsupport::writeFileUnder(dataDir_, "res/config/Inscriptions.txt", ""));
    xmlManager::GetInstance()->ReadText();
    EXPECT_EQ(g_InscriptionsList.size(), 2u);
}

} // namespace
