#include "net/Framing.h"

bool CutFrames(std::string& buffer, const char* bytes, size_t count, std::deque<std::string>& frames) {
    buffer.append(bytes, count);
    size_t pos = 0; // everything before pos has been consumed
    for (;;) {
        const size_t hash = buffer.find('#', pos);
        const size_t bang = buffer.find('!', pos);
        if (hash == std::string::npos || bang == std::string::npos) break;
        if (bang < hash) {
            // Every '!' ahead of the '#' goes with what precedes it; skipping
            // them one find at a time would cost the square of their number.
            pos = buffer.rfind('!', hash) + 1;
            continue;
        }
        if (bang > hash + 1) frames.emplace_back(buffer, hash + 1, bang - hash - 1);
        pos = bang + 1;
    }
    buffer.erase(0, pos);
    if (buffer.size() > kMaxReceiveBuffer) {
        buffer.clear();
        buffer.shrink_to_fit();
        return false;
    }
    return true;
}
