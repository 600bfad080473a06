#include "core/CharsetConvert.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kFixedRoom = 4196;

// One converter per call. Returns false when the converter cannot be opened
// or the text did not convert cleanly; `out` keeps everything that did
// convert: a byte that cannot be converted is skipped and the conversion goes
// on after it, and a character cut off at the end of the input is left out
// instead of being turned into something else.
bool convertInto(const char* to, const char* from, const char* in, size_t inLen, char* out, size_t outLen) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    char* src = const_cast<char*>(in);
    size_t srcLeft = inLen;
    char* dst = out;
    size_t dstLeft = outLen;
    bool clean = true;
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
        clean = false;
        // EINVAL: cut character at the end; E2BIG: no room left. With
        // "//IGNORE" the converter may already have skipped to the end.
        if (errno != EILSEQ || srcLeft == 0) break;
        ++src;
        --srcLeft;
    }
    iconv_close(cd);
    return clean;
}

std::string convertGrown(const char* to, const char* from, const char* in, size_t inLen) {
    // One input byte can become three output bytes (0x80 is the euro sign in
    // GBK); the last byte stays the terminator.
    std::vector<char> out(4 * inLen + 4, 0);
    convertInto(to, from, in, inLen, out.data(), out.size() - 1);
    return std::string(out.data());
}

std::string convertFixed(const char* to, const char* from, const char* in, size_t inLen) {
    std::vector<char> out(kFixedRoom, 0);
    convertInto(to, from, in, inLen, out.data(), out.size() - 1);
    return std::string(out.data());
}

} // namespace

std::string CharsetConvert::a2u(const char* text, int length) {
    if (!text) return "";
    size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    return convertGrown("utf-8//IGNORE", "GBK", text, n);
}

std::string CharsetConvert::u2a(const char* text) {
    if (!text) return "";
    return convertGrown("GBK", "utf-8", text, std::strlen(text));
}

bool CharsetConvert::CanCarry(const std::string& utf8) {
    std::vector<char> out(4 * utf8.size() + 4, 0);
    return convertInto("GBK", "utf-8", utf8.data(), utf8.size(), out.data(), out.size() - 1);
}

std::string CharsetConvert::GBKToUTF8_string(const char* text, int length) {
    if (!text) return "";
    size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    return convertFixed("utf-8", "gb2312", text, n);
}

std::string CharsetConvert::UTF8ToGBK_string(const char* text, int /*unused*/) {
    if (!text) return "";
    return convertFixed("gb2312", "utf-8", text, std::strlen(text));
}

std::string CharsetConvert::a2uW(const char* text) {
    if (!text) return "";
    return convertFixed("utf-8", "gb2312", text, std::strlen(text));
}

int CharsetConvert::code_convert(const char* from, const char* to, const char* in, size_t inLength, char* out,
                                 size_t outLength) {
    if (out && outLength) std::memset(out, 0, outLength);
    if (!in || !out) return -1;
    return convertInto(to, from, in, inLength, out, outLength) ? 0 : -1;
}

std::string CharsetConvert::doubleToString(const double& value) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%.2lf", value);
    return buf;
}

std::string CharsetConvert::doubleToStringEX(const double& value) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%.1lf", value);
    return buf;
}
