#include <gtest/gtest.h>

#include "core/CharsetConvert.h"

namespace {

// "中文" in GBK and in UTF-8.
const char kGbk[] = "\xD6\xD0\xCE\xC4";
const char kUtf8[] = "\xE4\xB8\xAD\xE6\x96\x87";

TEST(CharsetConvert, ConvertsBothWaysAndHonoursLength) {
    EXPECT_EQ(CharsetConvert::a2u(nullptr, 5), "");
    EXPECT_EQ(CharsetConvert::a2u("", -1), "");
    EXPECT_EQ(CharsetConvert::a2u(kGbk, -1), kUtf8);
    EXPECT_EQ(CharsetConvert::a2u(kGbk, -1).size(), 6u);
    EXPECT_EQ(CharsetConvert::a2u("abcdef", 4), "abcd");
    EXPECT_EQ(CharsetConvert::u2a(kUtf8), kGbk);
    EXPECT_EQ(CharsetConvert::u2a("plain ascii"), "plain ascii");
    EXPECT_EQ(CharsetConvert::GBKToUTF8_string(kGbk, 4), kUtf8);
    EXPECT_EQ(CharsetConvert::UTF8ToGBK_string(kUtf8, 0), kGbk);
}

TEST(CharsetConvert, LongTextsOfDoubleByteCharactersConvertWholeBothWays) {
    // "中" and "文" in turn, an ASCII letter after every third: UTF-8 takes
    // three bytes where GBK takes two, so the output outgrows the input.
    for (int n : {1, 2, 3, 50, 10000}) {
        SCOPED_TRACE(n);
        std::string gbk = "<", utf8 = "<";
        for (int i = 0; i < n; ++i) {
            gbk.append(i % 2 ? kGbk + 2 : kGbk, 2);
            utf8.append(i % 2 ? kUtf8 + 3 : kUtf8, 3);
            if (i % 3 == 2) gbk += 'a', utf8 += 'a';
        }
        gbk += '>', utf8 += '>';
        EXPECT_EQ(CharsetConvert::a2u(gbk.c_str(), -1), utf8);
        EXPECT_EQ(CharsetConvert::u2a(utf8.c_str()), gbk);
    }
}

TEST(CharsetConvert, KeepsWhatConvertsAroundBadAndCutCharacters) {
    const std::string gbkWithBadByte = std::string("ab\xFF") + kGbk;
    EXPECT_EQ(CharsetConvert::a2u(gbkWithBadByte.c_str(), -1), std::string("ab") + kUtf8);
    EXPECT_EQ(CharsetConvert::u2a("\xFF\xFE bad"), " bad");
    EXPECT_EQ(CharsetConvert::u2a((std::string("x\xC3") + kUtf8).c_str()), std::string("x") + kGbk);
    // A two-byte GBK character cut at the end of the buffer is left out.
    EXPECT_EQ(CharsetConvert::a2u(kGbk, 3), "\xE4\xB8\xAD");
    EXPECT_EQ(CharsetConvert::a2u("\xD6\xD0\xCE", -1), "\xE4\xB8\xAD");
    // A cut UTF-8 character likewise.
    EXPECT_EQ(CharsetConvert::u2a("ok\xE4\xB8"), "ok");
    char out[16];
    EXPECT_EQ(CharsetConvert::code_convert("GBK", "utf-8", "ab\xFF", 3, out, sizeof out), -1);
    EXPECT_STREQ(out, "ab");
}

TEST(CharsetConvert, FormatsNumbers) {
    EXPECT_EQ(CharsetConvert::doubleToString(3), "3.00");
    EXPECT_EQ(CharsetConvert::doubleToString(-1), "-1.00");
    EXPECT_EQ(CharsetConvert::doubleToString(12.5), "12.50");
    EXPECT_EQ(CharsetConvert::doubleToStringEX(2.25), "2.2");
    char out[8];
    EXPECT_EQ(CharsetConvert::code_convert("utf-8", "GBK", kUtf8, 6, out, sizeof out), 0);
    EXPECT_STREQ(out, kGbk);
}

} // namespace
