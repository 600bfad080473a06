#pragma once
// Conversions between the GBK texts the game keeps internally and the UTF-8
// texts the engine shows, names files with and writes into XML.
#include <cstddef>
#include <string>

class CharsetConvert {
public:
    // GBK -> UTF-8. A null text gives "", a negative length means up to the
    // terminating zero. A byte that does not convert is skipped, a character
    // cut off at the end is left out; the rest is kept.
    static std::string a2u(const char* text, int length = -1);
    // UTF-8 -> GBK of a NUL-terminated text, with the same tolerance.
    static std::string u2a(const char* text);
    // Whether u2a carries every character of the UTF-8 text (none skipped).
    static bool CanCarry(const std::string& utf8);

    // gb2312 <-> UTF-8 into a fixed room of 4,196 bytes; whatever was
    // converted, up to its first zero byte.
    static std::string GBKToUTF8_string(const char* text, int length);
    static std::string UTF8ToGBK_string(const char* text, int unused);
    static std::string a2uW(const char* text);

    // Zero-fills `out`, converts `in` into it; 0, or -1 on failure.
    static int code_convert(const char* from, const char* to, const char* in, size_t inLength, char* out,
                            size_t outLength);

    // "%.2lf" and "%.1lf".
    static std::string doubleToString(const double& value);
    static std::string doubleToStringEX(const double& value);
};
