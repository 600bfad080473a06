#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

void initCodecs() {
    static std::once_flag once;
    std::call_once(once, [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        // SDL shares pixel-format records between surfaces of all threads and
        // frees one when its last surface goes. Holding the formats decoders
        // produce for the whole process keeps those records from being freed
        // on one thread while another takes them.
        static const Uint32 formats[] = {
            SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_BGRA8888,
            SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_BGR24, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888,
            SDL_PIXELFORMAT_RGBX8888, SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB555, SDL_PIXELFORMAT_ARGB1555,
            SDL_PIXELFORMAT_ARGB4444, SDL_PIXELFORMAT_RGBA4444};
        for (Uint32 f : formats) SDL_AllocFormat(f);
    });
    // SDL keeps an error buffer per thread; free it when a decoding thread ends.
    struct ThreadCleanup {
        ~ThreadCleanup() { SDL_TLSCleanup(); }
    };
    static thread_local ThreadCleanup cleanup;
    (void)cleanup;
}

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
int32_t le32(const uint8_t* p) { return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24); }

// Walks the markers as the decoder does: bytes before a marker and fill
// bytes are skipped, and the first frame header gives the size.
bool probeJpeg(const uint8_t* d, size_t len, int& w, int& h) {
    size_t i = 2;
    while (i < len) {
        if (d[i] != 0xFF) { ++i; continue; }
        while (i < len && d[i] == 0xFF) ++i;
        if (i >= len) return false;
        uint8_t marker = d[i++];
        if (marker == 0x00 || marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD9 || marker == 0xDA) return false; // no frame header before the data
        if (i + 2 > len) return false;
        uint16_t segLen = be16(d + i);
        if (segLen < 2) return false;
        bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            if (i + 7 > len) return false;
            h = be16(d + i + 3);
            w = be16(d + i + 5);
            return true;
        }
        i += segLen;
    }
    return false;
}


// The signature, then the image header chunk: its length (always 13) and
// the width and height as the decoder reads them.
const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool probePng(const uint8_t* d, size_t len, int& w, int& h) {
    if (len < 8 + 8 + 13 || std::memcmp(d, kPngSignature, 8) != 0) return false;
    if (be32(d + 8) != 13 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
    const uint32_t pw = be32(d + 16), ph = be32(d + 20);
    if (pw > 0x7FFFFFFF || ph > 0x7FFFFFFF) return false;
    w = int(pw);
    h = int(ph);
    return true;
}

// The 14-byte file header, then one of two header forms: the 12-byte core
// header with 16-bit unsigned sides, or a longer one (16 bytes and up) with
// 32-bit sides, where a negative height stands for rows stored top-down.
// The whole header must be there: a decoder reading past the end takes the
// missing fields as zero or as garbage. A negative width is no picture.
bool probeBmp(const uint8_t* d, size_t len, int& w, int& h) {
    constexpr size_t kFileHeader = 14;
    if (len < kFileHeader + 4 || d[0] != 'B' || d[1] != 'M') return false;
    const uint32_t hdr = uint32_t(le32(d + kFileHeader));
    if (hdr != 12 && hdr < 16) return false;
    if (hdr > len - kFileHeader) return false;
    if (hdr == 12) {
        w = le16(d + 18);
        h = le16(d + 20);
        return true;
    }
    const int32_t bw = le32(d + 18), bh = le32(d + 22);
    if (bw <= 0 || bh == INT32_MIN) return false;
    w = bw;
    h = bh < 0 ? -bh : bh;
    return true;
}


} // namespace

bool Image::isAcceptableSize(int64_t w, int64_t h) {
    return w > 0 && h > 0 && w <= MAX_SIDE && h <= MAX_SIDE && w * h <= MAX_PIXELS;
}

bool Image::probeSize(const uint8_t* d, size_t len, int& w, int& h) {
    if (!d) return false;
    if (len >= 8 && std::memcmp(d, kPngSignature, 8) == 0) return probePng(d, len, w, h);
    if (len >= 2 && d[0] == 0xFF && d[1] == 0xD8) return probeJpeg(d, len, w, h);
    if (len >= 2 && d[0] == 'B' && d[1] == 'M') return probeBmp(d, len, w, h);
    return false;
}

void Image::Free::operator()(uint8_t* p) const {
    if (surface) SDL_FreeSurface(surface);
    else std::free(p);
}

void Image::reset() {
    pixels_ = {}; // with its deleter, which may name a surface
    length_ = 0;
    width_ = height_ = 0;
    premultiplied_ = false;
}

bool Image::allocate(int w, int h) {
    const size_t bytes = size_t(w) * size_t(h) * 4;
    pixels_ = std::unique_ptr<uint8_t, Free>(static_cast<uint8_t*>(std::malloc(bytes)), Free{});
    if (!pixels_) return false;
    length_ = bytes;
    width_ = w;
    height_ = h;
    return true;
}

uint8_t* Image::releaseData() {
    if (pixels_.get_deleter().surface) {
        auto* copy = static_cast<uint8_t*>(std::malloc(length_));
        if (copy) std::memcpy(copy, pixels_.get(), length_);
        reset();
        return copy;
    }
    uint8_t* data = pixels_.release();
    reset();
    return data;
}

bool Image::initWithImageData(const uint8_t* data, size_t len) {
    reset();
    if (!data || len == 0 || len > size_t(INT32_MAX)) return false;

    initCodecs();
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(len));
    if (!rw) return false;
    // The raster formats a picture file of the game can be. Other formats
    // are not handed to their parsers: on malformed files the library's SVG
    // and WebP readers leak and its GIF reader frees a wild pointer.
    const char* type = nullptr;
    bool (*probe)(const uint8_t*, size_t, int&, int&) = nullptr;
    if (IMG_isPNG(rw)) type = "PNG", probe = probePng;
    else if (IMG_isJPG(rw)) type = "JPG", probe = probeJpeg;
    else if (IMG_isBMP(rw)) type = "BMP", probe = probeBmp;
    // The header of the format the library has recognised is read here
    // first: a picture whose size cannot be read, or is too large, never
    // reaches the decoder, which would allocate (and clear) its pixels
    // before finding the data short.
    int pw = 0, ph = 0;
    if (!type || !probe(data, len, pw, ph) || !isAcceptableSize(pw, ph)) {
        SDL_RWclose(rw);
        return false;
    }
    SDL_Surface* raw = IMG_LoadTyped_RW(rw, 1, type);
    if (!raw) return false;
    if (isAcceptableSize(raw->w, raw->h) && raw->format->format == SDL_PIXELFORMAT_RGBA32 && raw->pitch == raw->w * 4 &&
        !SDL_MUSTLOCK(raw) && !SDL_HasColorKey(raw)) {
        // Already as kept: the decoder's pixels are taken, not copied, so
        // that a picture never needs its memory twice over.
        pixels_ = std::unique_ptr<uint8_t, Free>(static_cast<uint8_t*>(raw->pixels), Free{raw});
        length_ = size_t(raw->w) * size_t(raw->h) * 4;
        width_ = raw->w;
        height_ = raw->h;
        return true;
    }
    bool ok = isAcceptableSize(raw->w, raw->h) && allocate(raw->w, raw->h);
    if (ok && !SDL_ISPIXELFORMAT_INDEXED(raw->format->format) && !SDL_HasColorKey(raw)) {
        // The decoded pixels are converted straight into the image's buffer.
        SDL_LockSurface(raw);
        ok = SDL_ConvertPixels(raw->w, raw->h, raw->format->format, raw->pixels, raw->pitch, SDL_PIXELFORMAT_RGBA32,
                               pixels_.get(), raw->w * 4) == 0;
        SDL_UnlockSurface(raw);
    } else if (ok) {
        // A palette or a colour key: SDL's conversion turns them into alpha.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        ok = rgba != nullptr;
        if (ok) {
            SDL_LockSurface(rgba);
            for (int y = 0; y < height_; ++y)
                std::memcpy(pixels_.get() + size_t(y) * width_ * 4,
                            static_cast<uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch, size_t(width_) * 4);
            SDL_UnlockSurface(rgba);
            SDL_FreeSurface(rgba);
        }
    }
    SDL_FreeSurface(raw);
    if (!ok) reset();
    return ok;
}

bool Image::initWithImageFile(const std::string& path) {
    auto bytes = FileUtils::getInstance().getDataFromFile(path);
    if (bytes.empty()) {
        log("image: cannot read %s", path.c_str());
        return false;
    }
    if (!initWithImageData(bytes.data(), bytes.size())) {
        log("image: cannot decode %s", path.c_str());
        return false;
    }
    return true;
}

bool Image::initWithRawData(const uint8_t* rgba, int w, int h, bool premultiplied) {
    reset();
    if (!rgba || !isAcceptableSize(w, h) || !allocate(w, h)) return false;
    std::memcpy(pixels_.get(), rgba, length_);
    premultiplied_ = premultiplied;
    return true;
}

void Image::premultiplyAlpha() {
    if (premultiplied_) return;
    uint8_t* p = pixels_.get();
    for (size_t i = 0; i + 3 < length_; i += 4) {
        unsigned a = p[i + 3];
        p[i] = uint8_t((p[i] * a + 127) / 255);
        p[i + 1] = uint8_t((p[i + 1] * a + 127) / 255);
        p[i + 2] = uint8_t((p[i + 2] * a + 127) / 255);
    }
    premultiplied_ = true;
}

} // namespace engine
