/*
 * Cuts texts into pieces and reads leading numbers, byte by byte and without shared state.
 * SplitLines rests on SplitString, which drops empty pieces, whereas SplitByToken keeps them so
 * that positions stay meaningful. Where GBK matters, two-byte characters are stepped over whole.
 */
#include "core/TextSplit.h"

#include <climits>

std::vector<std::string> SplitLines(const std::string& text) {
    return SplitString(text, "\r\n");
}

std::vector<std::string> SplitString(const std::string& text, const std::string& delims, bool gbkText) {
    std::vector<std::string> out;
    if (text.empty() || delims.empty()) return out;
    std::string piece;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Both bytes are copied before the delimiter test, so a second byte equal to "|" stays in
        // the piece. A lead byte at the very end has no partner and is handled as a single byte.
        if (gbkText && c >= 0x81 && c <= 0xFE && i + 1 < text.size()) {
            piece += text[i];
            piece += text[++i];
            continue;
        }
        if (delims.find(static_cast<char>(c)) != std::string::npos) {
            if (!piece.empty()) out.push_back(std::move(piece));
            // A moved-from string has no guaranteed content, so it is emptied before reuse.
            piece.clear();
        } else {
            piece += static_cast<char>(c);
        }
    }
    if (!piece.empty()) out.push_back(std::move(piece));
    return out;
}

std::vector<std::string> SplitByToken(const std::string& text, const std::string& token) {
    std::vector<std::string> out;
    if (token.empty()) {
        out.push_back(text);
        return out;
    }
    size_t start = 0;
    // For "a,,b" and "," this gives "a", "" and "b".
    for (;;) {
        size_t pos = text.find(token, start);
        if (pos == std::string::npos) break;
        out.push_back(text.substr(start, pos - start));
        start = pos + token.size();
    }
    out.push_back(text.substr(start));
    return out;
}

std::string BareCharacterName(const std::string& name) {
    size_t i = 0;
    while (i < name.size() && name[i] != '\\' && name[i] != '/')
        i += (static_cast<unsigned char>(name[i]) >= 0x81 && i + 1 < name.size()) ? 2 : 1;
    return name.substr(0, i);
}

int LeadingInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool neg = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Held at INT_MAX + 1 on every digit so that long input cannot overflow; the extra one
        // lets "-2147483648" through exactly, while the positive form is cut to INT_MAX below.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (neg) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return static_cast<int>(v);
}
