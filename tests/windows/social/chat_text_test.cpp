// How chat lines become rows: item links, colour tags, the 42-byte markup
// lines, the plain wrapping at 336 units and emoticon lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows/social/ChatText.h"

namespace {

using chattext::Render;

// The letters run through the alphabet and start again after 26, so a line broken at the wrong
// byte shows up in the comparison. In Letters(50) the second markup line must start at index 42,
// which is 'q'.
std::string Letters(int n, char first = 'a') {
    std::string s;
    for (int i = 0; i < n; ++i) s += char(first + i % 26);
    return s;
}
std::string Wide(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\xb0\xa1"; // one two-byte GBK character
    return s;
}

// linkId and linkFlag are kept apart because a link can give an id without making a run:
// "ab{77}cd" ends with id 77 and the flag false.
struct RenderCase {
    const char* name;
    std::string text;
    bool markup;
    std::vector<std::string> lines;
    int linkId;
    bool linkFlag;
};

// Tag markup does not count towards the 42 bytes: after 40 letters only "vw" of "vwxyz" still
// fits, so the tag is closed there and opened again in its colour for "xyz". Plain wrapping goes
// by width: 21 wide characters at 16 units fill the 336 units, and the 22nd starts the next line.
TEST(ChatTextTest, RecordsBecomeLines) {
    const RenderCase cases[] = {
        {"two bytes without a tag make nothing", "ab", false, {}, 0, false},
        {"three letters make one line", "abc", false, {"abc"}, 0, false},
        {"a link with a name becomes a tagged run in colour 250", "buy {1234|Sword} now", true,
         {"buy <Sword/FCOLOR=250> now"}, 1234, true},
        {"a link without a name is dropped, its id kept", "ab{77}cd", false, {"abcd"}, 77, false},
        {"a link with an empty name is dropped", "ab{5|}cd", false, {"abcd"}, 5, false},
        {"a closing brace before the opening one is no link", "a}b{c", false, {"a}b{c"}, 0, false},
        {"50 letters and a tag break after 42 bytes", Letters(50) + "<z/FCOLOR=1>", true,
         {Letters(42), Letters(50).substr(42) + "<z/FCOLOR=1>"}, 0, false},
        {"a tag cut by the break keeps its colour on both lines", Letters(40) + "<vwxyz/FCOLOR=5>", true,
         {Letters(40) + "<vw/FCOLOR=5>", "<xyz/FCOLOR=5>"}, 0, false},
        {"adjacent tags join in the last colour", "<ab/FCOLOR=1><cd/FCOLOR=2>", true, {"<abcd/FCOLOR=2>"}, 0,
         false},
        {"a tag too short for its colour keeps the line colour", "x<ab/F>", true, {"x<ab/FCOLOR=7>"}, 0, false},
        {"30 wide characters wrap after 21", Wide(30), false, {Wide(21), Wide(9)}, 0, false},
        {"50 letters wrap after 40", Letters(50), false, {Letters(40), Letters(50).substr(40)}, 0, false},
        {"a tag without its closing bracket is text", "ab<cd", true, {"ab<cd"}, 0, false},
    };
    for (const RenderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 7 is the line's text colour; the case "x<ab/F>" falls back to it and comes out as
        // FCOLOR=7.
        const chattext::Rendered r = Render(c.text, 7, 249);
        EXPECT_EQ(r.markup, c.markup);
        EXPECT_EQ(r.lines, c.lines);
        EXPECT_EQ(r.link.id, c.linkId);
        EXPECT_EQ(r.link.flag, c.linkFlag);
    }
}

// Twelve one-letter tags, a to l, share one colour: the first ten join into a single run, and k
// and l are lost rather than moved to a second line.
TEST(ChatTextTest, MarkupKeepsTenRunsAndDropsTheRest) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += std::string("<").append(1, char('a' + i)) + "/FCOLOR=3>";
    const chattext::Rendered r = Render(text, 0, 0);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0], "<abcdefghij/FCOLOR=3>");
}

TEST(ChatTextTest, LinkTextAndWidths) {
    std::string t = "x{12|Bow}y";
    // ExtractLink rewrites the string it is given and returns what stood between the braces, so t
    // is compared after the call.
    const chattext::LinkInfo link = chattext::ExtractLink(t);
    EXPECT_EQ(link.text, "12|Bow");
    EXPECT_EQ(t, "x<Bow/FCOLOR=250>y");
    EXPECT_EQ(chattext::TextWidthh(""), 0);
    EXPECT_EQ(chattext::TextWidthh("aA%") , 8 + 12 + 12);
    EXPECT_EQ(chattext::TextWidthh(Wide(3)), 48);
}

TEST(ChatTextTest, EmoticonLines) {
    struct Case {
        const char* line;
        bool row;
        std::string caption;
        int number;
    } const cases[] = {
        {"abc[ex12]", true, "abc", 12},
        {"abc[ex12]tail", true, "abc", 12},
        {"[ex12]", false, "", 0},
        {"abc[ex0]", false, "abc", 0},
        {"abc[ex]", false, "abc", 0},
        {"abc[ex12", false, "abc", 0},
        {"abc[ex99]", true, "abc", 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string caption;
        int number = 0;
        EXPECT_EQ(chattext::ParseEmoticonLine(c.line, caption, number), c.row);
        // Caption and number are compared only when the line makes a row; the table's values for
        // the other lines are not checked.
        if (c.row) {
            EXPECT_EQ(caption, c.caption);
            EXPECT_EQ(number, c.number);
        }
    }
    // Parsing and pictures have separate limits: 99 is still read as an emoticon number above,
    // while 80 already has no picture.
    EXPECT_EQ(chattext::EmoticonPicture(12), "res/chat/xiaolian/12.png");
    EXPECT_EQ(chattext::EmoticonPicture(79), "res/chat/xiaolian/79.png");
    EXPECT_EQ(chattext::EmoticonPicture(80), "") << "only the 79 drawn faces are pictures";
    EXPECT_EQ(chattext::EmoticonPicture(0), "");
}

} // namespace
