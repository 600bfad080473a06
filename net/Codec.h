#pragma once
// The 6-bit codec: every 3 bytes become 4 characters between '<' (0) and
// '{' (63). No key, no state between calls. The codec members of ODClient
// are built on these two.
#include <cstddef>
#include <string>

#include "net/TDefaultMessage.h"

namespace codec {

// An encoder writes at most this many characters, a decoder this many bytes.
constexpr int kMaxCodecLength = 16000;
constexpr char kFirstCodecChar = 0x3C; // '<'

// Encodes `size` bytes into at most `room` characters appended to `out`.
void EncodeBytes(const unsigned char* data, size_t size, std::string& out, size_t room = kMaxCodecLength);
// Decodes characters up to the first one below '<' (or the end, or `room`
// bytes) into `out`, returns the number of bytes written. Whole blocks go
// through the vector path where the processor has one.
size_t DecodeBytes(const char* text, size_t textLength, unsigned char* out, size_t room);
// The same, four characters at a time only (the vector path is held to it).
size_t DecodeBytesScalar(const char* text, size_t textLength, unsigned char* out, size_t room);
// Exactly 22 characters into a 16-byte header; false (and `out` undefined)
// when one of them is not a codec character.
bool DecodeHeader22(const char* text, unsigned char out[16]);
// A text of unknown length: decoding ends at its zero byte at the latest,
// and nothing past that byte is read.
size_t DecodeText(const char* text, unsigned char* out, size_t room);

} // namespace codec
