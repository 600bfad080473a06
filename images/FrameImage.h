#pragma once
// A decoded frame picture: 4-byte RGBA pixels with their size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

class FrameImage : public engine::Ref {
public:
    // Decodes one complete picture file held in memory (the format is told by
    // its bytes). False, and nothing kept, when it does not decode or is larger
    // than maxSide on either side.
    bool initWithImageData(const uint8_t* data, size_t size, int maxSide = 2048);
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const uint8_t* getData() const { return pixels_.data(); }
    size_t getDataLen() const { return pixels_.size(); }
    bool hasPixelData() const { return !pixels_.empty(); }

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};
