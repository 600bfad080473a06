#pragma once
// Writes ".psk" image libraries for tests, fuzz seeds and benchmarks: a list
// of pictures with draw offsets, empty entries and deliberately bad frames.
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class PskBuilder {
public:
    // A good frame: a w x h PNG with the given draw offsets.
    PskBuilder& Picture(int w, int h, int16_t offsetX = 0, int16_t offsetY = 0);
    // A good frame holding a picture of noise.
    PskBuilder& NoisePicture(int w, int h, int16_t offsetX = 0, int16_t offsetY = 0);
    // An empty entry (index entry 0): the library has no such frame.
    PskBuilder& Empty(int32_t entry = 0);
    // A frame whose record declares another size than its (decodable) picture.
    PskBuilder& DeclaredSize(int declaredW, int declaredH, int w = 8, int h = 8);
    // A frame whose picture bytes do not decode.
    PskBuilder& Garbage(size_t bytes = 40);
    // A frame whose record claims more picture bytes than follow it.
    PskBuilder& LongDataLength(int32_t claimed);
    // Any record: header fields and the bytes that follow the 16-byte header.
    PskBuilder& Record(int16_t w, uint16_t h, int16_t ox, int16_t oy, int32_t dataLength,
                       std::vector<uint8_t> payload);

    // Overrides for the header (applied by Build): the stored frame count and
    // index offset instead of the real ones.
    PskBuilder& StoredFrameCount(int32_t n) { storedCount_ = n; hasCount_ = true; return *this; }
    PskBuilder& StoredIndexOffset(int32_t off) { storedIndex_ = off; hasIndex_ = true; return *this; }

    std::vector<uint8_t> Build();
    bool WriteTo(const std::string& path);

    // After Build: the index entries written, the index offset and the file size.
    const std::vector<int32_t>& Offsets() const { return offsets_; }
    int32_t IndexOffset() const { return indexOffset_; }
    size_t FrameCount() const { return frames_.size(); }

private:
    struct Frame {
        bool empty = false;
        int32_t entry = 0;
        std::vector<uint8_t> record; // 16-byte header + payload
    };
    std::vector<Frame> frames_;
    std::vector<int32_t> offsets_;
    int32_t indexOffset_ = 0;
    int32_t storedCount_ = 0, storedIndex_ = 0;
    bool hasCount_ = false, hasIndex_ = false;
};

} // namespace testsupport
