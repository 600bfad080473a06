#include "core/ServerText.h"

#include "engine/core/Log.h"

namespace {

// The bytes of the character at `i`: a GBK lead byte (0x81 to 0xFE) takes
// the next byte with it, as the markup scanner reads it.
size_t CharBytes(const std::string& text, size_t i) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    return b >= 0x81 && b != 0xFF && i + 1 < text.size() ? 2 : 1;
}

// The end of the whole characters of text[from, to) that fit in `room` bytes.
size_t FitChars(const std::string& text, size_t from, size_t to, size_t room) {
    size_t end = from;
    while (end < to) {
        const size_t step = CharBytes(text, end);
        if (end + step - from > room) break;
        end += step;
    }
    return end;
}

// The first `c` at or after `from`, walking whole characters; npos when none.
size_t FindChar(const std::string& text, char c, size_t from) {
    for (size_t i = from; i < text.size(); i += CharBytes(text, i))
        if (text[i] == c) return i;
    return std::string::npos;
}

void LogCut(const char* place, size_t from, size_t to) {
    engine::logLine("server text for " + std::string(place) + " cut from " + std::to_string(from) + " to " +
                    std::to_string(to) + " bytes");
}

} // namespace

std::string FitServerText(std::string text, size_t maxBytes, const char* place) {
    if (text.size() <= maxBytes) return text;
    const size_t end = FitChars(text, 0, text.size(), maxBytes);
    LogCut(place, text.size(), end);
    text.resize(end);
    return text;
}

std::string FitServerMarkup(const std::string& text, size_t maxBytes, const char* place) {
    if (text.size() <= maxBytes) return text;
    std::string out;
    size_t pos = 0;
    while (pos < text.size() && out.size() < maxBytes) {
        const size_t room = maxBytes - out.size();
        const size_t open = FindChar(text, '<', pos);
        const size_t close = open == std::string::npos ? std::string::npos : FindChar(text, '>', open + 1);
        // Plain bytes, and a "<" that no ">" closes, are cut by characters.
        const size_t plainEnd = close == std::string::npos ? text.size() : open;
        if (pos < plainEnd) {
            const size_t end = FitChars(text, pos, plainEnd, room);
            out.append(text, pos, end - pos);
            if (end < plainEnd) break;
            pos = end;
            continue;
        }
        const size_t tagBytes = close - open + 1;
        if (tagBytes <= room) {
            out.append(text, open, tagBytes);
            pos = close + 1;
            continue;
        }
        // The tag does not fit: its text shortens, what follows the slash
        // stays whole; a tag without a slash, or without room for a
        // character of its text, is left out.
        const size_t slash = FindChar(text, '/', open + 1);
        if (slash != std::string::npos && slash < close) {
            const size_t tail = close - slash + 1; // "/..." up to and with ">"
            if (room > tail + 1) {
                const size_t end = FitChars(text, open + 1, slash, room - tail - 1);
                if (end > open + 1) {
                    out += '<';
                    out.append(text, open + 1, end - open - 1);
                    out.append(text, slash, tail);
                }
            }
        }
        break;
    }
    LogCut(place, text.size(), out.size());
    return out;
}
