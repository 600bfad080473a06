#include "core/ServerText.h"

#include "engine/core/Log.h"

std::string FitServerText(std::string text, size_t maxBytes, const char* place) {
    if (text.size() <= maxBytes) return text;
    // Walked as GBK: a lead byte from 0x81 on takes the next byte with it.
    size_t end = 0;
    while (end < text.size()) {
        const size_t step = static_cast<unsigned char>(text[end]) >= 0x81 ? 2 : 1;
        if (end + step > maxBytes) break;
        end += step;
    }
    engine::logLine("server text for " + std::string(place) + " cut from " + std::to_string(text.size()) + " to " +
                std::to_string(end) + " bytes");
    text.resize(end);
    return text;
}
