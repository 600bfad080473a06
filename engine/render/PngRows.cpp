/*
 * Decodes a PNG in memory through libpng: open checks the signature, start reads the header and
 * settles the row format, and read, skip and readToEnd all go through rowsInto. The file's bytes
 * are borrowed, so they must outlive the object. libpng reports errors here by a long jump, so
 * start and rowsInto each set their own landing point before reading.
 */
#include "engine/render/PngRows.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "engine/render/Image.h"

namespace engine {

namespace {

png_structp asPng(void* p) { return static_cast<png_structp>(p); }
png_infop asInfo(void* p) { return static_cast<png_infop>(p); }

// Errors go back to the call that met them; warnings are not said (the
// whole decoder does not say them either).
[[noreturn]] void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWarning(png_structp, png_const_charp) {}

} // namespace

std::unique_ptr<PngRows> PngRows::open(const uint8_t* data, size_t len) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!data || len < 8 || std::memcmp(data, kSignature, 8) != 0) return nullptr;
    std::unique_ptr<PngRows> rows(new PngRows());
    rows->source_ = Source{data, len, 0};
    if (!rows->start()) return nullptr;
    return rows;
}

bool PngRows::start() {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!png) return false;
    // Stored at once, so that the destructor frees it whichever way start fails.
    png_ = png;
    png_infop info = png_create_info_struct(png);
    if (!info) return false;
    info_ = info;
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &source_, [](png_structp p, png_bytep out, png_size_t n) {
        auto* s = static_cast<Source*>(png_get_io_ptr(p));
        // s->at never passes s->len, so the subtraction cannot wrap: with 100 bytes and 90 taken,
        // asking for 20 fails because only 10 are left.
        if (n > s->len - s->at) png_error(p, "cut short");
        std::memcpy(out, s->data + s->at, n);
        s->at += n;
    });
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    if (depth != 8 || interlace != PNG_INTERLACE_NONE) return false;
    if (colour != PNG_COLOR_TYPE_RGB_ALPHA && colour != PNG_COLOR_TYPE_RGB) return false;
    if (png_get_valid(png, info, PNG_INFO_tRNS)) return false;
    if (!Image::isAcceptableSize(int64_t(w), int64_t(h))) return false;
    // Makes RGB rows four bytes a pixel too: a row 10 wide grows from 30 bytes to 40, as the row
    // size check below demands.
    if (colour == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) return false;
    width_ = int(w);
    height_ = int(h);
    return true;
}

PngRows::~PngRows() {
    png_structp png = asPng(png_);
    png_infop info = asInfo(info_);
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
}

bool PngRows::rowsInto(uint8_t* out, int rows, size_t pitch) {
    // Asking for too many rows reads nothing and does not set failed_: with 8 of 10 rows read, 3
    // is refused but 2 can still follow.
    if (failed_ || rows < 0 || rows > height_ - next_) return false;
    if (!out && scratch_.size() < size_t(width_) * 4) scratch_.resize(size_t(width_) * 4);
    png_structp png = asPng(png_);
    // The landing point set in start ended when start returned, so each call needs a new one.
    if (setjmp(png_jmpbuf(png))) {
        failed_ = true;
        return false;
    }
    for (int i = 0; i < rows; ++i) {
        png_read_row(png, out ? out + size_t(i) * pitch : scratch_.data(), nullptr);
        ++next_;
    }
    return true;
}

bool PngRows::read(uint8_t* out, int rows, size_t pitch) { return out && rowsInto(out, rows, pitch); }

bool PngRows::skip(int rows) { return rowsInto(nullptr, rows, 0); }

bool PngRows::readToEnd() { return skip(height_ - next_); }

} // namespace engine
