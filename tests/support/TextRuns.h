#pragma once
// Texts of consecutive characters, for tests that need many distinct glyphs.
#include <string>

namespace testsupport {

// `count` characters from `from` on (all below U+10000), as UTF-8.
inline std::string CharacterRun(char32_t from, int count) {
    std::string utf8;
    for (char32_t c = from; c < from + char32_t(count); ++c) {
        if (c < 0x80) {
            utf8 += char(c);
        } else if (c < 0x800) {
            utf8 += char(0xC0 | (c >> 6));
            utf8 += char(0x80 | (c & 0x3F));
        } else {
            utf8 += char(0xE0 | (c >> 12));
            utf8 += char(0x80 | ((c >> 6) & 0x3F));
            utf8 += char(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

} // namespace testsupport
