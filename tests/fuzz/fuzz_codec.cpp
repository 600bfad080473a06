// Holds the codec's block decoder to its group-by-group decoder: any text,
// any room, the same bytes and the same count; the zero-terminated and the
// header decoders agree with them too.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "net/Codec.h"
#include "net/ODClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the room; the rest is the text.
    const size_t room = (static_cast<size_t>(data[0] & 0x7F) << 8 | data[1]) % 17000;
    std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    // With the first byte's top bit, most bytes become codec characters, so
    // that long runs reach the block decoders; bytes from 0xF8 stay as stoppers.
    if (data[0] & 0x80)
        for (char& c : bytes)
            if (static_cast<unsigned char>(c) < 0xF8) c = static_cast<char>('<' + (static_cast<unsigned char>(c) & 63));
    const char* text = bytes.data();
    const size_t n = bytes.size();

    std::vector<unsigned char> fast(room + 1, 0xA5), slow(room + 1, 0xA5);
    const size_t a = codec::DecodeBytes(text, n, fast.data(), room);
    const size_t b = codec::DecodeBytesScalar(text, n, slow.data(), room);
    if (a != b || std::memcmp(fast.data(), slow.data(), room + 1) != 0) std::abort();

    // The same text ended by a zero byte.
    const std::string terminated(text, n);
    std::vector<unsigned char> z(room + 1, 0xA5);
    const size_t c = codec::DecodeText(terminated.c_str(), z.data(), room);
    const size_t untilZero = codec::DecodeBytesScalar(terminated.c_str(), std::strlen(terminated.c_str()),
                                                      slow.data(), room);
    if (c != untilZero || std::memcmp(z.data(), slow.data(), c) != 0) std::abort();

    // A header: all 22 characters or nothing from the fast decoder.
    if (n >= 22) {
        unsigned char header[16];
        unsigned char reference[16] = {};
        const size_t got = codec::DecodeBytesScalar(text, 22, reference, 16);
        const bool whole = codec::DecodeHeader22(text, header);
        bool all = true;
        for (int i = 0; i < 22; ++i) all = all && static_cast<unsigned char>(text[i]) >= '<' &&
                                              static_cast<unsigned char>(text[i]) < 0x80;
        if (whole != all) std::abort();
        if (whole && (got != 16 || std::memcmp(header, reference, 16) != 0)) std::abort();
        const TDefaultMessage msg = ODClient::DecodeMessage(std::string(text, n));
        if (std::memcmp(&msg, reference, 16) != 0) std::abort();
    }
    return 0;
}
