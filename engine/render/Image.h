#pragma once
// A decoded picture: 4-byte RGBA pixels (straight alpha, rows top-down) with
// its width and height. Decoding a complete picture file held in memory is
// safe on any thread; the format is told by the bytes: PNG, JPEG or BMP
// (decoded by SDL_image; other formats are refused).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

struct SDL_Surface;

namespace engine {

class Image : public Ref {
public:
    // Pictures wider or higher than this, or with more pixels than
    // MAX_PIXELS, are refused before any pixel memory is allocated: the
    // size is read from the file header, and a picture whose header cannot
    // be read is refused unread.
    static constexpr int MAX_SIDE = 8192;
    static constexpr int64_t MAX_PIXELS = int64_t(4096) * 4096 * 2;

    Image() = default;
    static RefPtr<Image> create() { return make<Image>(); }

    // Decodes a complete picture file. False (and the image stays empty) for
    // empty, truncated or unknown data, a header cut short and absurd sizes.
    bool initWithImageData(const uint8_t* data, size_t len);
    // Reads and decodes a file through the search path (main thread).
    bool initWithImageFile(const std::string& path);
    // Takes ready RGBA pixels (w * h * 4 bytes).
    bool initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied = false);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // The pixels; of a decoded RGBA picture, the decoder's own (not copied).
    const uint8_t* getData() const { return pixels_.get(); }
    uint8_t* getData() { return pixels_.get(); }
    size_t getDataLen() const { return length_; }
    bool isEmpty() const { return length_ == 0; }
    // Hands the pixel buffer over (to be freed with std::free; the decoder's
    // pixels are copied for it); the image is empty afterwards.
    uint8_t* releaseData();
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    // Multiplies red, green and blue by alpha once (no-op when already done).
    void premultiplyAlpha();

    // Size read from a PNG, JPEG or BMP header (either header form; the
    // height of a top-down bitmap counts as positive) without decoding.
    // False for other formats and for damaged or cut headers.
    static bool probeSize(const uint8_t* data, size_t len, int& width, int& height);
    static bool isAcceptableSize(int64_t width, int64_t height);

private:
    struct Free {
        SDL_Surface* surface; // whose pixels they are; null (value-initialised): from malloc
        void operator()(uint8_t* p) const;
    };
    void reset();
    bool allocate(int width, int height);

    std::unique_ptr<uint8_t, Free> pixels_;
    size_t length_ = 0;
    int width_ = 0, height_ = 0;
    bool premultiplied_ = false;
};

} // namespace engine
