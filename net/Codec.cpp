#include "net/Codec.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "net/ODClient.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

namespace {

// Value of every byte as a codec character: 0 to 63 for '<' to 0x7F (above
// '{' a character counts modulo 64), -1 for a byte that ends the text (below
// '<', the zero byte, and every byte of 0x80 or more).
constexpr struct ValueTable {
    int8_t v[256];
    constexpr ValueTable() : v() {
        for (int c = 0; c < 256; ++c) v[c] = (c >= kFirstCodecChar && c < 0x80) ? int8_t((c - kFirstCodecChar) & 63) : int8_t(-1);
    }
} kValues;

// Whole groups of 4 characters give 3 bytes; the last group may give 1 or
// 2. Every character is looked at before the next is read, so a text that
// ends at a zero byte is never read past it.
size_t decodeGroups(const unsigned char* __restrict s, size_t n, unsigned char* __restrict out, size_t room,
                    size_t written) {
    const int8_t* __restrict t = kValues.v;
    size_t w = written;
    size_t i = 0;
    while (n - i >= 4 && room - w >= 3) {
        const int a = t[s[i]];
        if (a < 0) break;
        const int b = t[s[i + 1]];
        if (b < 0) break;
        const int c = t[s[i + 2]];
        if (c < 0) break;
        const int d = t[s[i + 3]];
        if (d < 0) break;
        const unsigned v = (unsigned(a) << 18) | (unsigned(b) << 12) | (unsigned(c) << 6) | unsigned(d);
        out[w] = static_cast<unsigned char>(v >> 16);
        out[w + 1] = static_cast<unsigned char>(v >> 8);
        out[w + 2] = static_cast<unsigned char>(v);
        w += 3;
        i += 4;
    }
    // The group cut by the end of the text, of the room, or by a character
    // that ends the text: its characters before that end still count.
    if (n - i < 2 || w >= room) return w;
    const int a = t[s[i]];
    if (a < 0) return w;
    const int b = t[s[i + 1]];
    if (b < 0) return w;
    out[w++] = static_cast<unsigned char>((a << 2) | (b >> 4));
    if (n - i < 3 || w >= room) return w;
    const int c = t[s[i + 2]];
    if (c < 0) return w;
    out[w++] = static_cast<unsigned char>((b << 4) | (c >> 2));
    if (n - i < 4 || w >= room) return w;
    const int d = t[s[i + 3]];
    if (d < 0) return w;
    out[w++] = static_cast<unsigned char>((c << 6) | d);
    return w;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define HALCYRA_CODEC_VECTOR 1

// 16 characters into 12 bytes (and not one more: bytes past them stay as
// the caller left them); false, with nothing written, when one of them is
// not a codec character.
__attribute__((target("ssse3"))) inline bool decodeBlock16(const unsigned char* at, unsigned char* to) {
    const __m128i first = _mm_set1_epi8(kFirstCodecChar);
    const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // Signed compare: bytes of 0x80 and more are negative, so below '<'.
    if (_mm_movemask_epi8(_mm_cmplt_epi8(text, first)) != 0) return false;
    const __m128i values = _mm_and_si128(_mm_sub_epi8(text, first), _mm_set1_epi8(63));
    const __m128i pairs = _mm_maddubs_epi16(values, _mm_set1_epi32(0x01400140)); // a * 64 + b
    const __m128i quads = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00011000));    // ab * 4096 + cd
    const __m128i packed =
        _mm_shuffle_epi8(quads, _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), packed);
    const int32_t last = _mm_cvtsi128_si32(_mm_srli_si128(packed, 8));
    std::memcpy(to + 8, &last, 4);
    return true;
}

// The same for 32 characters into 24 bytes.
__attribute__((target("avx2"))) inline bool decodeBlock32(const unsigned char* at, unsigned char* to) {
    const __m256i first = _mm256_set1_epi8(kFirstCodecChar);
    const __m256i text = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    if (_mm256_movemask_epi8(_mm256_cmpgt_epi8(first, text)) != 0) return false;
    const __m256i values = _mm256_and_si256(_mm256_sub_epi8(text, first), _mm256_set1_epi8(63));
    const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi32(0x01400140));
    const __m256i quads = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, //
                                           2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    // The two 12-byte halves, moved together into the first 24 bytes.
    const __m256i packed =
        _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(quads, order), _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_castsi256_si128(packed));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + 16), _mm256_extracti128_si256(packed, 1));
    return true;
}

// The same for 64 characters into 48 bytes, with the byte permutation of
// AVX-512 VBMI.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) inline bool decodeBlock64(const unsigned char* at,
                                                                                 unsigned char* to) {
    const __m512i first = _mm512_set1_epi8(kFirstCodecChar);
    const __m512i text = _mm512_loadu_si512(at);
    if (_mm512_cmplt_epi8_mask(text, first) != 0) return false;
    const __m512i values = _mm512_and_si512(_mm512_sub_epi8(text, first), _mm512_set1_epi8(63));
    const __m512i pairs = _mm512_maddubs_epi16(values, _mm512_set1_epi32(0x01400140));
    const __m512i quads = _mm512_madd_epi16(pairs, _mm512_set1_epi32(0x00011000));
    // Bytes 2, 1, 0 of every 32-bit lane, in lane order, into the first 48 bytes.
    alignas(64) static const uint8_t kOrder[64] = {
        2,  1,  0,  6,  5,  4,  10, 9,  8,  14, 13, 12, 18, 17, 16, 22, 21, 20, 26, 25, 24, 30,
        29, 28, 34, 33, 32, 38, 37, 36, 42, 41, 40, 46, 45, 44, 50, 49, 48, 54, 53, 52, 58, 57,
        56, 62, 61, 60, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0};
    // The zero-masked form with every lane kept is the same permute; the plain
    // one starts from an undefined vector that GCC 12 reports as uninitialised.
    const __m512i packed = _mm512_maskz_permutexvar_epi8(~__mmask64(0), _mm512_load_si512(kOrder), quads);
    _mm512_mask_storeu_epi8(to, (__mmask64(1) << 48) - 1, packed);
    return true;
}

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) size_t decodeBlocks64(const unsigned char* __restrict s,
                                                                              size_t n, unsigned char* __restrict out,
                                                                              size_t room, size_t& written) {
    size_t w = 0, i = 0;
    while (n - i >= 64 && room - w >= 48 && decodeBlock64(s + i, out + w)) {
        i += 64;
        w += 48;
    }
    written = w;
    return i;
}

bool haveVector512() {
    static const bool have = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                             __builtin_cpu_supports("avx512vbmi");
    return have;
}

// Blocks of 32, then 16, characters while the text and the room both hold
// a whole block; stops before the first block holding a byte that is not a
// codec character and leaves it to the group loop. Returns the characters
// consumed and sets `written` to the bytes written.
__attribute__((target("avx2"))) size_t decodeBlocks(const unsigned char* __restrict s, size_t n,
                                                    unsigned char* __restrict out, size_t room, size_t& written) {
    size_t w = 0, i = 0;
    while (n - i >= 32 && room - w >= 24 && decodeBlock32(s + i, out + w)) {
        i += 32;
        w += 24;
    }
    while (n - i >= 16 && room - w >= 12 && decodeBlock16(s + i, out + w)) {
        i += 16;
        w += 12;
    }
    written = w;
    return i;
}

// The block decoders run where the processor has AVX2.
bool haveVector() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
#endif

size_t clampRoom(size_t room) {
    return room > static_cast<size_t>(kMaxCodecLength) ? static_cast<size_t>(kMaxCodecLength) : room;
}

} // namespace

size_t DecodeBytes(const char* text, size_t textLength, unsigned char* out, size_t room) {
    if (!text) return 0;
    room = clampRoom(room);
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    size_t w = 0;
#ifdef HALCYRA_CODEC_VECTOR
    if (haveVector512()) {
        const size_t used = decodeBlocks64(s, textLength, out, room, w);
        s += used;
        textLength -= used;
    }
    if (haveVector()) {
        size_t more = 0;
        const size_t used = decodeBlocks(s, textLength, out + w, room - w, more);
        s += used;
        textLength -= used;
        w += more;
    }
#endif
    return decodeGroups(s, textLength, out, room, w);
}

bool DecodeHeader22(const char* text, unsigned char out[16]) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
#ifdef HALCYRA_CODEC_VECTOR
    if (haveVector()) {
        if (!decodeBlock16(s, out)) return false;
    } else
#endif
    {
        if (decodeGroups(s, 16, out, 12, 0) != 12) return false;
    }
    // Characters 16 to 21: bytes 12 to 15.
    const int8_t* t = kValues.v;
    const int a = t[s[16]], b = t[s[17]], c = t[s[18]], d = t[s[19]], e = t[s[20]], f = t[s[21]];
    if ((a | b | c | d | e | f) < 0) return false;
    out[12] = static_cast<unsigned char>((a << 2) | (b >> 4));
    out[13] = static_cast<unsigned char>((b << 4) | (c >> 2));
    out[14] = static_cast<unsigned char>((c << 6) | d);
    out[15] = static_cast<unsigned char>((e << 2) | (f >> 4));
    return true;
}

size_t DecodeBytesScalar(const char* text, size_t textLength, unsigned char* out, size_t room) {
    if (!text) return 0;
    return decodeGroups(reinterpret_cast<const unsigned char*>(text), textLength, out, clampRoom(room), 0);
}

size_t DecodeText(const char* text, unsigned char* out, size_t room) {
    if (!text) return 0;
    room = clampRoom(room);
    // The text's length up to the characters that can fill the room (whole
    // groups and the one the room cuts), then the decoder of known lengths.
    const size_t most = (room / 3 + 1) * 4;
    return DecodeBytes(text, strnlen(text, most), out, room);
}

} // namespace codec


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

namespace {

// A decoded string ends at its first zero byte.
std::string upToZero(const unsigned char* bytes, size_t n) {
    const void* zero = std::memchr(bytes, 0, n);
    const size_t len = zero ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - bytes) : n;
    return std::string(reinterpret_cast<const char*>(bytes), len);
}

void zeroRest(void* record, size_t written, int size) {
    std::memset(static_cast<unsigned char*>(record) + written, 0, static_cast<size_t>(size) - written);
}

} // namespace

std::string ODClient::DecodeString(const char* text) {
    unsigned char work[codec::kMaxCodecLength];
    return upToZero(work, codec::DecodeText(text, work, sizeof work));
}

std::string ODClient::DecodeString(const std::string& text) {
    unsigned char work[codec::kMaxCodecLength];
    return upToZero(work, codec::DecodeBytes(text.data(), text.size(), work, sizeof work));
}

void ODClient::DecodeBuffer(const char* text, void* record, int size) {
    if (!record || size <= 0) return;
    zeroRest(record, codec::DecodeText(text, static_cast<unsigned char*>(record), static_cast<size_t>(size)), size);
}

void ODClient::DecodeBuffer(const std::string& text, void* record, int size) {
    if (!record || size <= 0) return;
    zeroRest(record,
             codec::DecodeBytes(text.data(), text.size(), static_cast<unsigned char*>(record), static_cast<size_t>(size)),
             size);
}

TDefaultMessage ODClient::DecodeMessage(const char* text) {
    TDefaultMessage msg;
    DecodeBuffer(text, &msg, sizeof msg);
    return msg;
}

TDefaultMessage ODClient::DecodeMessage(const std::string& frame) {
    // Only the header's 22 characters, never the body behind them.
    constexpr size_t kHeaderChars = 22;
    TDefaultMessage msg;
    if (frame.size() >= kHeaderChars && codec::DecodeHeader22(frame.data(), reinterpret_cast<unsigned char*>(&msg)))
        return msg;
    const size_t n = frame.size() < kHeaderChars ? frame.size() : kHeaderChars;
    zeroRest(&msg, codec::DecodeBytes(frame.data(), n, reinterpret_cast<unsigned char*>(&msg), sizeof msg),
             sizeof msg);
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
