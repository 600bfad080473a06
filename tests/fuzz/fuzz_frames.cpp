// Feeds arbitrary bytes, in arbitrary read sizes, through the frame cutter
// and every decoder; checks that frames never hold their marks, that the
// receive buffer stays under its cap, and that encoding round-trips.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "net/Framing.h"
#include "net/ODClient.h"

namespace {

// The codec's bit-by-bit definition, to hold the fast encoder to it.
std::string referenceEncode(const unsigned char* data, size_t size) {
    std::string out;
    int rest = 0, n = 0;
    for (size_t i = 0; i < size && out.size() < 16000; ++i) {
        const int b = data[i];
        out.push_back(static_cast<char>(0x3C + ((rest | (b >> (n + 2))) & 63)));
        rest = ((b << (6 - n)) >> 2) & 63;
        if (n + 2 == 6) {
            if (out.size() < 16000) out.push_back(static_cast<char>(0x3C + rest));
            rest = 0;
            n = 0;
        } else {
            n += 2;
        }
    }
    if (n > 0 && out.size() < 16000) out.push_back(static_cast<char>(0x3C + rest));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the read size, as the socket would cut the stream.
    const size_t chunk = 1 + data[0] % 64;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const size_t count = size - 1;

    std::string buffer;
    std::deque<std::string> frames;
    for (size_t at = 0; at < count; at += chunk) {
        const size_t n = count - at < chunk ? count - at : chunk;
        CutFrames(buffer, bytes + at, n, frames);
        if (buffer.size() > kMaxReceiveBuffer) std::abort();
    }
    for (const std::string& frame : frames) {
        if (frame.empty() || frame.find('!') != std::string::npos) std::abort();
        const TDefaultMessage msg = ODClient::DecodeMessage(frame.substr(0, 22).c_str());
        (void)msg;
        const std::string body = frame.size() > 22 ? frame.substr(22) : std::string();
        const std::string text = ODClient::DecodeString(body.c_str());
        if (text.find('\0') != std::string::npos) std::abort();
        unsigned char record[156];
        ODClient::DecodeBuffer(body.c_str(), record, sizeof record);
    }

    // Whatever the bytes, encoding gives codec characters that decode back.
    const size_t n = count < 12000 ? count : 12000;
    const std::string encoded = ODClient::EncodeBuffer(bytes, static_cast<int>(n));
    if (encoded != referenceEncode(data + 1, n)) std::abort();
    for (char c : encoded)
        if (c < '<' || c > '{') std::abort();
    std::string back(n, '\0');
    ODClient::DecodeBuffer(encoded.c_str(), back.data(), static_cast<int>(n));
    if (std::memcmp(back.data(), bytes, n) != 0) std::abort();
    return 0;
}
