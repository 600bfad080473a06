/*
 * Decodes header, frame-record and index bytes into plain numbers, and works out where a frame's
 * bytes end. Offsets read from an index are cleaned before they are returned, so an entry is
 * either 0 or lies between the file header and the index. The end lookup builds on that: a zeroed
 * entry is never greater than a real start, so it is passed over.
 */
#include "images/PskFormat.h"

namespace psk {

bool ParseDownloadHeader(const uint8_t* data, size_t size, HeaderNumbers& out) {
    if (!data || size < size_t(kMinHeaderSize)) return false;
    HeaderNumbers h;
    h.FrameCount = ReadI32(data + kFrameCountAt);
    h.IndexOffset = ReadI32(data + kIndexOffsetAt);
    if (h.FrameCount < 1 || h.FrameCount > kMaxFrameCount || h.IndexOffset < 1) return false;
    // Written only after the checks, so a refused header leaves the caller's numbers as they were.
    out = h;
    return true;
}

FrameRecordHeader ParseFrameRecordHeader(const uint8_t* p) {
    FrameRecordHeader h;
    h.Width = ReadI16(p + 4);
    h.Height = ReadU16(p + 6);
    h.OffsetX = ReadI16(p + 8);
    h.OffsetY = ReadI16(p + 10);
    h.DataLength = ReadI32(p + 12);
    return h;
}

bool IsUsableFrameRecord(const FrameRecordHeader& h) {
    return h.Width >= kMinSide && h.Width <= kMaxSide && h.Height >= kMinSide && h.Height <= kMaxSide &&
           h.DataLength >= 1;
}

void SanitizeIndex(std::vector<int32_t>& offsets, int32_t indexOffset) {
    for (int32_t& e : offsets)
        if (e < kHeaderSize || e >= indexOffset) e = 0;
}

// The caller must supply 4 * count readable bytes; no length is checked here.
std::vector<int32_t> ParseIndex(const uint8_t* data, size_t count, int32_t indexOffset) {
    std::vector<int32_t> out(count);
    for (size_t i = 0; i < count; ++i) out[i] = ReadI32(data + 4 * i);
    SanitizeIndex(out, indexOffset);
    return out;
}

// With offsets {80, 0, 500} and the index at 900, frame 0 ends at 500 and frame 2 at 900.
int64_t FrameEnd(const std::vector<int32_t>& offsets, int f, int32_t indexOffset) {
    if (f < 0 || size_t(f) >= offsets.size()) return indexOffset;
    int32_t start = offsets[size_t(f)];
    for (size_t j = size_t(f) + 1; j < offsets.size(); ++j)
        if (offsets[j] > start) return offsets[j] < indexOffset ? offsets[j] : indexOffset;
    return indexOffset;
}

// Frame 10 is bit 2 of byte 1. The array grows with clear bits when it is too short.
void SetPartsBit(std::vector<uint8_t>& bits, int f) {
    if (f < 0) return;
    size_t byte = size_t(f) >> 3;
    if (bits.size() <= byte) bits.resize(byte + 1, 0);
    bits[byte] = uint8_t(bits[byte] | (1u << (f & 7)));
}

} // namespace psk
