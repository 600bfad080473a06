#pragma once
// Byte layout of a ".psk" image library and of its ".parts" bit file.
//
//   0            80-byte file header (frame count at 44, index offset at 48)
//   80 ...       frame records: a 16-byte frame header, then one encoded picture
//   IndexOffset  the index: one int32 file offset per frame
//
// All integers are little-endian. The reader and the frame downloader both
// take their numbers from here, so every size and offset read from a file or
// a server is checked the same way.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace psk {

constexpr int kHeaderSize = 80;        // what the downloader fetches and keeps
constexpr int kReaderHeaderSize = 72;  // what the reader keeps
constexpr int kMinHeaderSize = 52;     // up to and including the index offset
constexpr int kFrameCountAt = 44;
constexpr int kIndexOffsetAt = 48;
constexpr int kFrameHeaderSize = 16;
constexpr int32_t kMaxFrameCount = 10'000'000;
constexpr int kMinSide = 4;
constexpr int kMaxSide = 2048;
// Texture keys are library ordinal * 100000 + frame: a frame number at or
// above this would take a key of the next library.
constexpr int kFramesPerKeyBlock = 100'000;

inline int32_t ReadI32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
inline int16_t ReadI16(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }
inline uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline void WriteI32(uint8_t* p, int32_t v) {
    uint32_t u = uint32_t(v);
    p[0] = uint8_t(u); p[1] = uint8_t(u >> 8); p[2] = uint8_t(u >> 16); p[3] = uint8_t(u >> 24);
}

// FrameCount and IndexOffset of a header, as a downloader accepts them:
// at least 52 bytes, 1..10,000,000 frames, an index offset of 1 or more.
struct HeaderNumbers {
    int32_t FrameCount = 0;
    int32_t IndexOffset = 0;
    int64_t IndexEnd() const { return int64_t(IndexOffset) + 4 * int64_t(FrameCount); }
};
bool ParseDownloadHeader(const uint8_t* data, size_t size, HeaderNumbers& out);

// The 16-byte header in front of every picture.
struct FrameRecordHeader {
    int16_t Width = 0;
    uint16_t Height = 0;
    int16_t OffsetX = 0;
    int16_t OffsetY = 0;
    int32_t DataLength = 0;
};
FrameRecordHeader ParseFrameRecordHeader(const uint8_t* p16);
// Declared size in 4..2048 on both sides and at least one picture byte.
bool IsUsableFrameRecord(const FrameRecordHeader& h);

// Index entries that cannot name a frame record (below the file header, or
// at or past the index) are made empty (0), so that nothing downstream reads
// a frame from the header or from the index itself.
void SanitizeIndex(std::vector<int32_t>& offsets, int32_t indexOffset);
std::vector<int32_t> ParseIndex(const uint8_t* data, size_t count, int32_t indexOffset);

// End (exclusive) of frame f's bytes: the first later entry that is greater
// than f's own, else the index offset. Never past the index offset.
int64_t FrameEnd(const std::vector<int32_t>& offsets, int f, int32_t indexOffset);

// ".parts": bit (i & 7) of byte (i >> 3) is set when frame i is present.
inline size_t PartsBytesFor(int32_t frameCount) { return frameCount > 0 ? (size_t(frameCount) + 7) / 8 : 0; }
inline bool PartsBit(const std::vector<uint8_t>& bits, int f) {
    if (f < 0) return false;
    size_t byte = size_t(f) >> 3;
    return byte < bits.size() && (bits[byte] >> (f & 7) & 1) != 0;
}
void SetPartsBit(std::vector<uint8_t>& bits, int f);

} // namespace psk
