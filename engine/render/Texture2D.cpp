/*
 * Stores a picture in one of several forms and lets readers see RGBA whichever it is: plain rows,
 * blocks made when first written, one coverage byte per pixel, or an encoded file decoded on
 * demand. The init functions empty the old form, set the size, drop the backend copy, and rebuild
 * the two records kept beside the pixels. One, written_, tells which blocks were written and how
 * far; the other, a dirty rectangle with a version, tells a renderer what to upload. Writes must
 * update both and discard joined_, the RGBA copy made for blocks and coverage.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/PngRows.h"

namespace engine {

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() {
    backend_.reset();
    freePixels();
}

namespace {
constexpr int kBlock = Texture2D::WRITTEN_BLOCK;
constexpr size_t kBlockBytes = size_t(kBlock) * kBlock * 4;
} // namespace

// pixels_ either points into the decoded_ image or is its own calloc allocation. A set decoded_
// means the image owns the memory, so calling free on it as well would release it twice.
void Texture2D::dropPixels() const {
    if (decoded_) decoded_.reset();
    else std::free(pixels_);
    pixels_ = nullptr;
}

// Leaves the version, dirty rectangle, alpha flag and backend copy to the caller. With the size at
// zero, an allocation that fails afterwards leaves an empty texture rather than a size without
// pixels.
void Texture2D::freePixels() {
    dropPixels();
    freeBlocks();
    freeCoverage();
    blocked_ = false;
    encoded_.reset();
    width_ = height_ = 0;
    written_.clear();
    blocksWide_ = 0;
}

void Texture2D::freeBlocks() {
    blocks_.clear();
    joined_.reset();
}

// joined_ is not touched here, so callers must reset it themselves.
void Texture2D::freeCoverage() {
    std::free(coverage_);
    coverage_ = nullptr;
    coverageRects_.clear();
}

// Keeps the list short by dropping rectangles that lie inside others. With (0, 0, 16, 16) held,
// writing (4, 4, 8, 8) adds nothing, while (0, 0, 32, 16) replaces it. Partial overlaps stay as
// separate entries. The 16-bit fields require that MAX_SIDE not exceed 65535.
void Texture2D::addCoverageRect(int x, int y, int w, int h) {
    const CoverageRect r{uint16_t(x), uint16_t(y), uint16_t(w), uint16_t(h)};
    auto inside = [](const CoverageRect& a, const CoverageRect& b) {
        return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
    };
    for (const CoverageRect& o : coverageRects_)
        if (inside(r, o)) return; // written again
    std::erase_if(coverageRects_, [&](const CoverageRect& o) { return inside(o, r); });
    coverageRects_.push_back(r);
}

// Returns null for a block not yet made, or, with make set, when memory runs out. New blocks are
// zeroed because a write may fill just part of one.
uint8_t* Texture2D::blockAt(int x, int y, bool make) {
    auto& b = blocks_[size_t(y / kBlock) * size_t(blocksWide_) + size_t(x / kBlock)];
    if (!b && make) b.reset(new (std::nothrow) uint8_t[kBlockBytes]()); // zeros
    return b.get();
}

const uint8_t* Texture2D::blockAt(int x, int y) const {
    return blocks_[size_t(y / kBlock) * size_t(blocksWide_) + size_t(x / kBlock)].get();
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->isEmpty()) return false;
    if (!initWithData(image->getData(), image->getWidth(), image->getHeight())) return false;
    premultiplied_ = image->hasPremultipliedAlpha();
    return true;
}

// Proves the file decodes and learns its size, then keeps just the encoded bytes. All refusals
// come before freePixels, so a bad file leaves the texture as it was.
bool Texture2D::initWithEncoded(std::vector<uint8_t> bytes) {
    int w = 0, h = 0;
    if (auto rows = PngRows::open(bytes.data(), bytes.size())) {
        // Checked a row at a time: the file is read through as the decoder
        // reads it without its pixels being held.
        if (!rows->readToEnd()) return false;
        w = rows->width();
        h = rows->height();
    } else {
        auto image = Image::create();
        if (!image->initWithImageData(bytes.data(), bytes.size())) return false;
        w = image->getWidth();
        h = image->getHeight();
    }
    if (w > MAX_SIDE || h > MAX_SIDE) {
        log("texture: refused size %dx%d", w, h);
        return false;
    }
    freePixels();
    // Nothing holds the pixels until something reads them: a texture that is
    // never drawn (or only through a renderer that keeps nothing of it)
    // costs its file's bytes.
    encoded_ = std::make_unique<const std::vector<uint8_t>>(std::move(bytes));
    width_ = w;
    height_ = h;
    premultiplied_ = false;
    backend_.reset();
    resetWritten();
    // Without its pixels at hand the whole picture counts as written, transparent parts included.
    markWritten(0, 0, w, h);
    bump(0, 0, w, h);
    return true;
}

// Null once pixels are held or when there is no encoded file, or if the rows do not match the
// texture's size; callers then need another way to read.
std::unique_ptr<PngRows> Texture2D::openRows() const {
    if (pixels_ || !encoded_) return nullptr;
    auto rows = PngRows::open(encoded_->data(), encoded_->size());
    return rows && rows->width() == width_ && rows->height() == height_ ? std::move(rows) : nullptr;
}

void Texture2D::releasePixels() {
    if (!canReleasePixels()) return;
    dropPixels();
}

// Goes further than releasePixels by dropping the renderer's copy too; both can be made again from
// the encoded file.
void Texture2D::releaseCopies() {
    if (!canDecodeAgain()) return;
    releasePixels();
    backend_.reset();
}

bool Texture2D::ensurePixels() const {
    if (pixels_ || !encoded_) return pixels_ != nullptr;
    auto image = Image::create();
    if (image->initWithImageData(encoded_->data(), encoded_->size()) && image->getWidth() == width_ &&
        image->getHeight() == height_) {
        decoded_ = image;
        pixels_ = image->getData();
    } else {
        // If decoding fails or gives another size, transparent pixels of the expected size stand
        // in, so width_ and height_ remain true for later reads. As pixels_ is then set, the
        // decode is not tried again on each call.
        pixels_ = static_cast<uint8_t*>(std::calloc(size_t(width_) * height_ * 4, 1));
    }
    return pixels_ != nullptr;
}

// Reads data as tightly packed pixels of four bytes; null data gives a transparent texture. A
// large one without data gets blocks, so it takes pixel memory as it is written rather than up
// front.
bool Texture2D::initWithData(const void* data, PixelFormat, int w, int h) {
    if (w <= 0 || h <= 0 || w > MAX_SIDE || h > MAX_SIDE) {
        log("texture: refused size %dx%d", w, h);
        return false;
    }
    freePixels();
    if (!data && (w > BLOCKED_ABOVE || h > BLOCKED_ABOVE)) {
        blocked_ = true;
        width_ = w;
        height_ = h;
        backend_.reset();
        resetWritten();
        // resetWritten has just sized written_ to one entry per block, so both tables share the
        // same indices.
        blocks_.resize(written_.size());
        bump(0, 0, w, h);
        return true;
    }
    size_t bytes = size_t(w) * size_t(h) * 4;
    // calloc: fresh zero pages cost nothing until written.
    pixels_ = static_cast<uint8_t*>(std::calloc(bytes, 1));
    if (!pixels_) {
        log("texture: out of memory for %dx%d", w, h);
        return false;
    }
    if (data) std::memcpy(pixels_, data, bytes);
    width_ = w;
    height_ = h;
    backend_.reset();
    resetWritten();
    // Without data nothing is marked, which lets mayHoldPixels answer false for areas never
    // written.
    if (data) markWritten(0, 0, w, h);
    bump(0, 0, w, h);
    return true;
}

bool Texture2D::initCoverage(int w, int h) {
    if (w <= 0 || h <= 0 || w > MAX_SIDE || h > MAX_SIDE) {
        log("texture: refused size %dx%d", w, h);
        return false;
    }
    freePixels();
    // calloc: fresh zero pages cost nothing until written.
    coverage_ = static_cast<uint8_t*>(std::calloc(size_t(w) * size_t(h), 1));
    if (!coverage_) {
        log("texture: out of memory for %dx%d", w, h);
        return false;
    }
    width_ = w;
    height_ = h;
    premultiplied_ = false;
    backend_.reset();
    resetWritten();
    bump(0, 0, w, h);
    return true;
}

// Clips the rectangle to the texture and shifts the source to match: with x = -2 and w = 10,
// columns 0 to 7 are written from the third source byte on. A pitch of zero or less means packed
// rows. The 64-bit sums keep x + w from overflowing.
bool Texture2D::updateCoverage(int x, int y, int w, int h, const uint8_t* coverage, int pitch) {
    if (!coverage || !coverage_ || w <= 0 || h <= 0) return false;
    if (pitch <= 0) pitch = w;
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = int(std::min<int64_t>(int64_t(x) + w, width_)), y1 = int(std::min<int64_t>(int64_t(y) + h, height_));
    if (x0 >= x1 || y0 >= y1) return false;
    for (int row = y0; row < y1; ++row)
        std::memcpy(coverage_ + size_t(row) * width_ + x0, coverage + size_t(row - y) * pitch + size_t(x0 - x),
                    size_t(x1 - x0));
    joined_.reset();
    addCoverageRect(x0, y0, x1 - x0, y1 - y0);
    markWritten(x0, y0, x1 - x0, y1 - y0);
    bump(x0, y0, x1 - x0, y1 - y0);
    return true;
}

bool Texture2D::updateSubRect(int x, int y, int w, int h, const void* rgba, int pitch) {
    // An encoded texture must be decoded before a partial write, or the rest of its picture would
    // be lost. A coverage texture has neither pixels nor encoded bytes and is refused.
    if (!rgba || w <= 0 || h <= 0 || !(blocked_ || ensurePixels())) return false;
    if (pitch <= 0) pitch = w * 4;
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = int(std::min<int64_t>(int64_t(x) + w, width_)), y1 = int(std::min<int64_t>(int64_t(y) + h, height_));
    if (x0 >= x1 || y0 >= y1) return false;
    const uint8_t* src = static_cast<const uint8_t*>(rgba);
    if (blocked_) {
        joined_.reset();
        // Marked before copying, so if a block cannot be made part way, the rows already written
        // are still known to readers and the renderer.
        markWritten(x0, y0, x1 - x0, y1 - y0);
        bump(x0, y0, x1 - x0, y1 - y0);
        for (int row = y0; row < y1; ++row) {
            const uint8_t* s = src + size_t(row - y) * pitch;
            for (int col = x0; col < x1;) {
                // Each copy stops at a block's edge. With blocks of 64, say, columns 60 to 129 go
                // as runs of 4, 64 and 2 texels.
                const int end = std::min(x1, (col / kBlock + 1) * kBlock);
                uint8_t* b = blockAt(col, row, true);
                if (!b) {
                    log("texture: out of memory writing %dx%d", width_, height_);
                    return false;
                }
                std::memcpy(b + (size_t(row % kBlock) * kBlock + size_t(col % kBlock)) * 4, s + size_t(col - x) * 4,
                            size_t(end - col) * 4);
                col = end;
            }
        }
        return true;
    }
    for (int row = y0; row < y1; ++row) {
        const uint8_t* s = src + size_t(row - y) * pitch + size_t(x0 - x) * 4;
        std::memcpy(pixels_ + (size_t(row) * width_ + x0) * 4, s, size_t(x1 - x0) * 4);
    }
    encoded_.reset(); // the pixels are no longer the file's
    markWritten(x0, y0, x1 - x0, y1 - y0);
    bump(x0, y0, x1 - x0, y1 - y0);
    return true;
}

// Empties the picture but keeps its size and form. The written marks go back to zero, and the
// whole area turns dirty so that a renderer learns of the change.
void Texture2D::clear() {
    if (!isValid()) return;
    // Otherwise ensurePixels could bring the file's picture back after the clear.
    encoded_.reset();
    if (blocked_) {
        for (auto& b : blocks_) b.reset();
        joined_.reset();
        resetWritten();
        bump(0, 0, width_, height_);
        return;
    }
    if (coverage_) {
        freeCoverage();
        coverage_ = static_cast<uint8_t*>(std::calloc(size_t(width_) * size_t(height_), 1));
        joined_.reset();
        if (!coverage_) {
            log("texture: out of memory clearing %dx%d", width_, height_);
            width_ = height_ = 0;
            return;
        }
        resetWritten();
        bump(0, 0, width_, height_);
        return;
    }
    // A fresh zeroed block is cheaper than a memset of a mostly untouched one.
    int w = width_, h = height_;
    bool pm = premultiplied_;
    dropPixels();
    pixels_ = static_cast<uint8_t*>(std::calloc(size_t(w) * h * 4, 1));
    if (!pixels_) {
        width_ = height_ = 0;
        log("texture: out of memory clearing %dx%d", w, h);
        return;
    }
    premultiplied_ = pm;
    resetWritten();
    bump(0, 0, w, h);
}

Color4B Texture2D::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    uint8_t p[4] = {0, 0, 0, 0};
    readPixels(x, y, 1, 1, p, 4);
    return {p[0], p[1], p[2], p[3]};
}

// Plain rows are returned directly. For blocks and coverage a full RGBA copy is built and kept, 64
// MB for 4096x4096, until the next write or clear, which also ends the pointer's life. A failed
// copy is not kept, so the next call tries again.
const uint8_t* Texture2D::getPixels() const {
    if (keepsRgbaRows()) return ensurePixels() ? pixels_ : nullptr;
    if (!joined_) {
        joined_.reset(static_cast<uint8_t*>(std::calloc(size_t(width_) * size_t(height_), 4)));
        if (!joined_ || !readPixels(0, 0, width_, height_, joined_.get(), width_ * 4)) {
            joined_.reset();
            log("texture: out of memory joining %dx%d", width_, height_);
        }
    }
    return joined_.get();
}

// The rectangle must lie wholly inside, as nothing is clipped here. Comparing x with width_ - w
// avoids overflow in x + w. outPitch is in bytes.
bool Texture2D::readPixels(int x, int y, int w, int h, uint8_t* out, int outPitch) const {
    if (!out || w <= 0 || h <= 0 || x < 0 || y < 0 || x > width_ - w || y > height_ - h) return false;
    if (coverage_) {
        // Transparent black, then white of the coverage inside every
        // rectangle written.
        for (int row = 0; row < h; ++row) std::memset(out + size_t(row) * size_t(outPitch), 0, size_t(w) * 4);
        // Coverage 128 reads as (255, 255, 255, 128), and zero coverage inside a written rectangle
        // as white with alpha 0, unlike the black outside. Overlapping rectangles do no harm,
        // since they read the same coverage bytes.
        for (const CoverageRect& r : coverageRects_) {
            const int x0 = std::max<int>(x, r.x), y0 = std::max<int>(y, r.y);
            const int x1 = std::min<int>(x + w, r.x + r.w), y1 = std::min<int>(y + h, r.y + r.h);
            for (int row = y0; row < y1; ++row) {
                const uint8_t* c = coverage_ + size_t(row) * width_;
                uint8_t* o = out + size_t(row - y) * size_t(outPitch) + size_t(x0 - x) * 4;
                for (int col = x0; col < x1; ++col, o += 4) {
                    o[0] = o[1] = o[2] = 255;
                    o[3] = c[col];
                }
            }
        }
        return true;
    }
    if (!blocked_) {
        if (!ensurePixels()) return false;
        for (int row = 0; row < h; ++row)
            std::memcpy(out + size_t(row) * size_t(outPitch), pixels_ + (size_t(y + row) * width_ + x) * 4,
                        size_t(w) * 4);
        return true;
    }
    for (int row = y; row < y + h; ++row) {
        uint8_t* o = out + size_t(row - y) * size_t(outPitch);
        for (int col = x; col < x + w;) {
            const int end = std::min(x + w, (col / kBlock + 1) * kBlock);
            const size_t n = size_t(end - col) * 4;
            // A block never made reads as transparent without being allocated.
            if (const uint8_t* b = blockAt(col, row))
                std::memcpy(o + size_t(col - x) * 4, b + (size_t(row % kBlock) * kBlock + size_t(col % kBlock)) * 4, n);
            else
                std::memset(o + size_t(col - x) * 4, 0, n);
            col = end;
        }
    }
    return true;
}

// Counts pixel memory held now, without the encoded file. A 1000x1000 coverage texture counts
// 1,000,000 bytes, and 4,000,000 more while its joined copy exists.
size_t Texture2D::getPixelBytes() const {
    const size_t area = size_t(width_) * size_t(height_);
    if (keepsRgbaRows()) return pixels_ ? area * 4 : 0;
    size_t n = joined_ ? area * 4 : 0;
    if (coverage_) return n + area;
    for (const auto& b : blocks_) n += b ? kBlockBytes : 0;
    return n;
}

// The dirty area is one bounding box: writes at (0, 0, 10, 10) and (90, 90, 10, 10) leave (0, 0,
// 100, 100) to upload. The version rises even for an empty rectangle.
void Texture2D::bump(int x, int y, int w, int h) {
    ++version_;
    if (w <= 0 || h <= 0) return;
    if (!dirty_) {
        dx0_ = x; dy0_ = y; dx1_ = x + w; dy1_ = y + h;
        dirty_ = true;
    } else {
        dx0_ = std::min(dx0_, x); dy0_ = std::min(dy0_, y);
        dx1_ = std::max(dx1_, x + w); dy1_ = std::max(dy1_, y + h);
    }
}

// Reads width_ and height_, so they must be set first. Division rounds up, giving a partly used
// block at the right or bottom edge its own entry.
void Texture2D::resetWritten() {
    blocksWide_ = (width_ + WRITTEN_BLOCK - 1) / WRITTEN_BLOCK;
    const int high = (height_ + WRITTEN_BLOCK - 1) / WRITTEN_BLOCK;
    written_.assign(size_t(blocksWide_) * size_t(high), 0);
}

// Expects a rectangle already clipped to the texture. An entry packs how far right (high byte) and
// how far down (low byte) its block was written, so zero means untouched. With blocks of 64, say,
// writing (70, 0, 10, 5) gives block 1 a reach of 16 and 5, stored as 16 * 256 + 5 = 4101. Reaches
// grow until resetWritten, and WRITTEN_BLOCK must stay below 256 to fit a byte.
void Texture2D::markWritten(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    for (int by = y / WRITTEN_BLOCK; by <= (y + h - 1) / WRITTEN_BLOCK; ++by) {
        const int reachY = std::min(y + h, (by + 1) * WRITTEN_BLOCK) - by * WRITTEN_BLOCK;
        for (int bx = x / WRITTEN_BLOCK; bx <= (x + w - 1) / WRITTEN_BLOCK; ++bx) {
            const int reachX = std::min(x + w, (bx + 1) * WRITTEN_BLOCK) - bx * WRITTEN_BLOCK;
            uint16_t& b = written_[size_t(by) * size_t(blocksWide_) + size_t(bx)];
            b = uint16_t(std::max(b >> 8, reachX) << 8 | std::max(b & 0xff, reachY));
        }
    }
}

size_t Texture2D::getWrittenBytes() const {
    if (!pixels_ && !blocked_ && !coverage_) return 0;
    size_t blocks = 0;
    for (uint16_t w : written_) blocks += w != 0;
    const size_t perPixel = coverage_ ? 1 : 4;
    // Whole blocks are counted, though those at the edges may stick out past the texture, so the
    // sum is capped at what is held.
    return std::min(blocks * WRITTEN_BLOCK * WRITTEN_BLOCK * perPixel, getPixelBytes());
}

// Works by whole blocks: false is certain, while true may come from a write elsewhere in the same
// block.
bool Texture2D::mayHoldPixels(int x, int y, int w, int h) const {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    if (x0 >= x1 || y0 >= y1 || written_.empty()) return false;
    for (int by = y0 / WRITTEN_BLOCK; by <= (y1 - 1) / WRITTEN_BLOCK; ++by)
        for (int bx = x0 / WRITTEN_BLOCK; bx <= (x1 - 1) / WRITTEN_BLOCK; ++bx)
            if (written_[size_t(by) * size_t(blocksWide_) + size_t(bx)]) return true;
    return false;
}

// Gives the width and height, measured from (x, y), that enclose what was written inside the
// rectangle. Reaches are cut at its far edges, and a block whose writes end left of x gives a
// negative distance, which the maximum with zero discards.
void Texture2D::getWrittenExtent(int x, int y, int w, int h, int& reachW, int& reachH) const {
    reachW = reachH = 0;
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    if (x0 >= x1 || y0 >= y1 || written_.empty()) return;
    for (int by = y0 / WRITTEN_BLOCK; by <= (y1 - 1) / WRITTEN_BLOCK; ++by)
        for (int bx = x0 / WRITTEN_BLOCK; bx <= (x1 - 1) / WRITTEN_BLOCK; ++bx)
            if (const uint16_t b = written_[size_t(by) * size_t(blocksWide_) + size_t(bx)]) {
                reachW = std::max(reachW, std::min(bx * WRITTEN_BLOCK + (b >> 8), x1) - x);
                reachH = std::max(reachH, std::min(by * WRITTEN_BLOCK + (b & 0xff), y1) - y);
            }
}

// Leaves the outputs untouched when nothing is dirty.
bool Texture2D::getDirtyRect(int& x, int& y, int& w, int& h) const {
    if (!dirty_) return false;
    x = dx0_; y = dy0_; w = dx1_ - dx0_; h = dy1_ - dy0_;
    return true;
}

// To be called once the backend has taken the dirty rectangle, since the record of what changed is
// lost here.
void Texture2D::markSynced() {
    dirty_ = false;
    if (backend_) backend_->syncedVersion = version_;
}

} // namespace engine
