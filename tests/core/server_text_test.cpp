// Server texts held to what their places show: cuts on character
// boundaries, and markup tags that stay whole.
#include <gtest/gtest.h>

#include <string>

#include "core/ServerText.h"
#include "ui/MarkupText.h"

namespace {

// Every limit with a two-byte character straddling it: the character goes
// whole, with lead bytes from both ends of the range.
TEST(ServerText, ATwoByteCharacterAcrossEveryLimitGoesWhole) {
    const size_t limits[] = {kPromptLineBytes, kChatLineBytes, kSpeechBytes, kNoticeBytes,
                             kScrollingNoticeBytes, kNameBytes, kCommandPageBytes};
    for (size_t limit : limits) {
        for (unsigned char lead : {0x81, 0xB0, 0xFE}) {
            SCOPED_TRACE(std::to_string(limit) + " lead " + std::to_string(lead));
            const std::string character{char(lead), '\x40'};
            const std::string straddling = std::string(limit - 1, 'a') + character + "zz";
            const std::string fitting = std::string(limit - 2, 'a') + character + "z";
            for (auto fit : {&FitServerText, +[](std::string t, size_t n, const char* p) {
                                 return FitServerMarkup(t, n, p);
                             }}) {
                EXPECT_EQ(fit(straddling, limit, "a test"), std::string(limit - 1, 'a'));
                EXPECT_EQ(fit(fitting, limit, "a test"), std::string(limit - 2, 'a') + character);
            }
        }
    }
    // 0xFF leads nothing: it is one byte, as the markup scanner reads it.
    EXPECT_EQ(FitServerText("ab\xFF" "cd", 3, "a test"), "ab\xFF");
}

TEST(ServerText, ACutLeavesNoMarkupTagOpen) {
    const std::string two = "\xB0\xA1"; // one two-byte character
    const struct {
        std::string text;
        size_t limit;
        std::string kept;
    } cases[] = {
        {"<abcdef/F249>tail", 10, "<abc/F249>"},              // the text shortens, the tag stays
        {"xy<abcdef/F249>", 8, "xy"},                         // no room for a character of it
        {"<" + two + two + "/F249>", 9, "<" + two + "/F249>"}, // on a character boundary
        {"<" + two + two + "/F249>", 10, "<" + two + "/F249>"},
        {"<ab/F1>cdef", 9, "<ab/F1>cd"},                      // a whole tag, then plain bytes
        {"ab<cd/F1><ef/F2>", 15, "ab<cd/F1><e/F2>"},
        {"ab<cd/F1><ef/F2>", 14, "ab<cd/F1>"},
        {"ab<abcdef>", 5, "ab"},                               // a tag without a slash goes whole or not at all
        {"ab<cdefgh", 5, "ab<cd"},                             // a "<" that nothing closes is plain text
        {"<abc/F249>", 20, "<abc/F249>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " at " + std::to_string(c.limit));
        const std::string kept = FitServerMarkup(c.text, c.limit, "a test");
        EXPECT_EQ(kept, c.kept);
        EXPECT_LE(kept.size(), c.limit);
        for (const MarkupLine& line : ParseMarkup(kept))
            for (const MarkupRun& run : line)
                if (c.text.find('>') != std::string::npos) {
                    EXPECT_NE(run.kind, MarkupRun::Unclosed);
                }
    }
}

} // namespace
