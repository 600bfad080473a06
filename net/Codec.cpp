#include "net/Codec.h"

#include <climits>
#include <cstring>
#include <string>

#include "net/ODClient.h"

namespace codec {

void EncodeBytes(const unsigned char* data, size_t size, std::string& out, size_t room) {
    // The bit stream cut into 6-bit groups: every 3 bytes give 4 characters,
    // a last 1 or 2 bytes give 2 or 3, padded with zero bits.
    if (room > static_cast<size_t>(kMaxCodecLength)) room = kMaxCodecLength;
    const size_t enough = room / 4 * 3 + 3; // more input cannot reach the output
    if (size > enough) size = enough;
    const size_t start = out.size();
    out.resize(start + (size / 3) * 4 + (size % 3 ? size % 3 + 1 : 0));
    char* dst = out.data() + start;
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const unsigned b0 = data[i], b1 = data[i + 1], b2 = data[i + 2];
        dst[0] = static_cast<char>(kFirstCodecChar + (b0 >> 2));
        dst[1] = static_cast<char>(kFirstCodecChar + (((b0 & 3) << 4) | (b1 >> 4)));
        dst[2] = static_cast<char>(kFirstCodecChar + (((b1 & 15) << 2) | (b2 >> 6)));
        dst[3] = static_cast<char>(kFirstCodecChar + (b2 & 63));
        dst += 4;
    }
    if (size - i == 1) {
        const unsigned b0 = data[i];
        dst[0] = static_cast<char>(kFirstCodecChar + (b0 >> 2));
        dst[1] = static_cast<char>(kFirstCodecChar + ((b0 & 3) << 4));
    } else if (size - i == 2) {
        const unsigned b0 = data[i], b1 = data[i + 1];
        dst[0] = static_cast<char>(kFirstCodecChar + (b0 >> 2));
        dst[1] = static_cast<char>(kFirstCodecChar + (((b0 & 3) << 4) | (b1 >> 4)));
        dst[2] = static_cast<char>(kFirstCodecChar + ((b1 & 15) << 2));
    }
    if (out.size() - start > room) out.resize(start + room);
}

size_t DecodeBytes(const char* text, size_t textLength, unsigned char* out, size_t room) {
    static constexpr int kMask[7] = {0, 0, 0xFC, 0, 0xF0, 0, 0xC0};
    if (room > static_cast<size_t>(kMaxCodecLength)) room = kMaxCodecLength;
    int shift = 2;
    int count = 0;
    int acc = 0;
    size_t written = 0;
    for (size_t i = 0; i < textLength && written < room; ++i) {
        const int v = static_cast<signed char>(text[i]) - kFirstCodecChar;
        if (v < 0) break; // below '<', the zero byte, and every byte of 0x80 or more
        if (count < 2) {
            acc = (v << shift) & kMask[shift];
            count += 8 - shift;
        } else {
            out[written++] = static_cast<unsigned char>(((v & 63) >> (6 - shift)) | acc);
            count = 0;
            if (shift < 6) {
                shift += 2;
                acc = (v << shift) & kMask[shift];
                count = 8 - shift;
            } else {
                shift = 2;
            }
        }
    }
    return written;
}

} // namespace codec

namespace {

size_t boundedLength(const char* text) {
    // Decoding stops at the zero byte anyway; measuring further than the
    // decoder can use only costs time.
    if (!text) return 0;
    const void* end = std::memchr(text, 0, codec::kMaxCodecLength * 2);
    return end ? static_cast<const char*>(end) - text : codec::kMaxCodecLength * 2;
}

} // namespace

TDefaultMessage ODClient::MakeDefaultMsg(int msgCode, int object, int p1, int p2, int p3, int extra) {
    TDefaultMessage msg;
    msg.MsgCode = static_cast<uint16_t>(msgCode);
    msg.Object = object;
    msg.P1 = static_cast<uint16_t>(p1);
    msg.P2 = static_cast<uint16_t>(p2);
    msg.P3 = static_cast<uint16_t>(p3);
    msg.Extra = extra;
    return msg;
}

std::string ODClient::EncodeMessage(TDefaultMessage msg) {
    return EncodeBuffer(&msg, sizeof msg);
}

std::string ODClient::EncodeString(const char* text) {
    if (!text) return "";
    return EncodeBuffer(text, static_cast<int>(std::strlen(text)));
}

std::string ODClient::EncodeBuffer(const void* data, int size) {
    std::string out;
    if (!data || size <= 0) return out;
    out.reserve(static_cast<size_t>(size) * 4 / 3 + 3);
    codec::EncodeBytes(static_cast<const unsigned char*>(data), static_cast<size_t>(size), out);
    return out;
}

std::string ODClient::DecodeString(const char* text) {
    unsigned char work[codec::kMaxCodecLength];
    const size_t n = codec::DecodeBytes(text, boundedLength(text), work, sizeof work);
    const void* zero = std::memchr(work, 0, n);
    const size_t len = zero ? static_cast<const unsigned char*>(zero) - work : n;
    return std::string(reinterpret_cast<const char*>(work), len);
}

void ODClient::DecodeBuffer(const char* text, void* record, int size) {
    if (!record || size <= 0) return;
    auto* dst = static_cast<unsigned char*>(record);
    std::memset(dst, 0, static_cast<size_t>(size));
    codec::DecodeBytes(text, boundedLength(text), dst, static_cast<size_t>(size));
}

TDefaultMessage ODClient::DecodeMessage(const char* text) {
    TDefaultMessage msg;
    DecodeBuffer(text, &msg, sizeof msg);
    return msg;
}

int ODClient::Encode6BitBuf(const char* src, char* dst, int srcLen, int dstSize) {
    if (!dst || dstSize < 0) return 0;
    std::string out;
    if (src && srcLen > 0)
        codec::EncodeBytes(reinterpret_cast<const unsigned char*>(src), static_cast<size_t>(srcLen), out,
                           static_cast<size_t>(dstSize));
    std::memcpy(dst, out.data(), out.size());
    dst[out.size()] = 0;
    return static_cast<int>(out.size());
}

int ODClient::Decode6BitBuf(const char* src, char* dst, int srcLen, int dstSize) {
    if (!dst || dstSize < 0) return 0;
    size_t n = 0;
    if (src && srcLen > 0)
        n = codec::DecodeBytes(src, static_cast<size_t>(srcLen), reinterpret_cast<unsigned char*>(dst),
                               static_cast<size_t>(dstSize));
    dst[n] = 0;
    return static_cast<int>(n);
}

std::string ODClient::StrPas(const char* text) {
    return text ? std::string(text) : std::string();
}

int ODClient::GetCodeMsgSize(double x) {
    // Outside the range of an int (or not a number) the conversion would be undefined.
    if (!(x > static_cast<double>(INT_MIN))) return x != x ? 0 : INT_MIN;
    if (x > static_cast<double>(INT_MAX)) return INT_MAX;
    const int i = static_cast<int>(x);
    return (static_cast<double>(i) < x) ? i + 1 : i;
}
