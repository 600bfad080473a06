#pragma once
// A texture: RGBA pixels (4 bytes, rows top-down) kept in memory, a
// premultiplied-alpha flag, and whatever copy a renderer backend makes of
// it (uploaded on demand; sub-rectangle updates upload only what changed).
// Large textures made "filled with zeros" (a side above BLOCKED_ABOVE: the
// atlases) keep their pixels in square blocks made where pixels are written,
// so that a column of small pictures costs the blocks it covers rather than
// every memory page of every row it crosses. A coverage texture (glyph
// pages) keeps one byte a pixel, how much of it is white, and reads as RGBA
// only where RGBA is read. Textures are made and changed on the main thread.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Image;
class PngRows;
struct FontDefinition;

// A backend's own copy of a texture (e.g. an SDL texture).
class TextureBackendData {
public:
    virtual ~TextureBackendData() = default;
    uint64_t syncedVersion = 0; // the texture version this copy shows
};

class Texture2D : public Ref {
public:
    enum class PixelFormat { RGBA8888 };
    // How a backend samples the texture when it is drawn scaled: nearest
    // (pixel art, the default) or linear (font pages, so that scaled-down
    // text keeps its thin strokes).
    enum class Sampling { Nearest, Linear };
    static constexpr int MAX_SIDE = 8192;

    Texture2D();
    ~Texture2D() override;
    static RefPtr<Texture2D> create() { return make<Texture2D>(); }

    bool initWithImage(Image* image);
    // A picture file's bytes, decoded here to check them and learn the size;
    // the pixels are decoded again from the bytes when they are first asked
    // for (and a renderer backend may let them go again once it holds its
    // own copy). False when the bytes are not a picture.
    bool initWithEncoded(std::vector<uint8_t> bytes);
    // Whether the pixels can be let go and decoded again unchanged.
    bool canReleasePixels() const { return encoded_ && pixels_; }
    // Whether the pixels are still the picture file's, so that they can be
    // decoded again from it whenever asked for.
    bool canDecodeAgain() const { return encoded_ != nullptr; }
    // A reader of the picture file's rows, top-down, when the pixels are not
    // decoded and the file reads a row at a time (see PngRows); null
    // otherwise. It reads the texture's bytes: use it before the texture changes.
    std::unique_ptr<PngRows> openRows() const;
    // Lets the pixels go when they can be decoded again.
    void releasePixels();
    // Lets the pixels and any backend copy go when they can be decoded
    // again (a picture that has left the screen and is not soon back): the
    // next draw decodes and uploads it anew.
    void releaseCopies();
    // `data` null: the texture is filled with zeros. Returns false for sizes
    // outside 1..MAX_SIDE or when memory is short.
    bool initWithData(const void* data, PixelFormat format, int width, int height);
    bool initWithData(const void* data, int width, int height) {
        return initWithData(data, PixelFormat::RGBA8888, width, height);
    }
    // Overwrites the rectangle (x, y, w, h), top-left origin, with `rgba`
    // (w * h * 4 bytes, rows top-down). Parts outside the texture are clipped.
    // `sourcePitch` 0 means w * 4.
    // RGBA textures only (false for a coverage texture).
    bool updateSubRect(int x, int y, int w, int h, const void* rgba, int sourcePitch = 0);
    // A texture of white kept as coverage, a byte a pixel, made with zeros
    // (sizes as initWithData). A pixel written with updateCoverage reads
    // (255, 255, 255, coverage), also where the coverage is 0, and one never
    // written reads (0, 0, 0, 0), as white glyphs drawn into a texture made
    // with zeros do: scaled text samples both kinds of transparent texel.
    // The rectangles written are kept (8 bytes each) to tell them apart.
    bool initCoverage(int width, int height);
    // Overwrites the rectangle (x, y, w, h) of a coverage texture with
    // `coverage` (w * h bytes, rows `sourcePitch` bytes apart, 0 meaning w),
    // clipped as updateSubRect.
    bool updateCoverage(int x, int y, int w, int h, const uint8_t* coverage, int sourcePitch = 0);
    bool isCoverage() const { return coverage_ != nullptr; }
    // A coverage texture's bytes, rows getPixelsWide() apart (null for others).
    const uint8_t* getCoverage() const { return coverage_; }
    // Every pixel back to zero.
    void clear();
    // Renders a UTF-8 text with a font description into a new picture (straight
    // alpha) as large as the laid-out text or the description's dimensions.
    // Glyphs are drawn only when a drawing backend is active; in headless runs
    // the texture has the deterministic size and no ink (see Label.h).
    // False for an empty text.
    bool initWithString(const std::string& text, const FontDefinition& font);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {float(width_), float(height_)}; }
    PixelFormat getPixelFormat() const { return PixelFormat::RGBA8888; }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    void setPremultipliedAlpha(bool v) { premultiplied_ = v; bump(0, 0, width_, height_); }
    bool isValid() const { return pixels_ != nullptr || encoded_ != nullptr || blocked_ || coverage_; }
    void setSampling(Sampling s) { sampling_ = s; }
    Sampling getSampling() const { return sampling_; }

    // All pixels in one run of RGBA rows. A texture kept in blocks or as
    // coverage puts them together for the call (as large as the whole
    // texture in RGBA, kept until the pixels next change): read those with
    // readPixels instead.
    const uint8_t* getPixels() const;
    // Copies the rectangle (x, y, w, h), which must lie inside the texture,
    // to `out` (RGBA, rows `outPitch` bytes apart), from any way of keeping
    // the pixels. False outside the texture or without pixels.
    bool readPixels(int x, int y, int w, int h, uint8_t* out, int outPitch) const;
    // Whether the pixels are kept in blocks (see above).
    bool isBlocked() const { return blocked_; }
    // Whether getPixels hands out the pixels as they are kept, rather than
    // an RGBA copy put together for the call (blocks, coverage).
    bool keepsRgbaRows() const { return !blocked_ && !coverage_; }
    static constexpr int BLOCKED_ABOVE = 2048;
    // Bytes held now: the decoded pixels (allocated; a texture made with
    // zeros takes memory only where written; a coverage texture a byte a
    // pixel, with the RGBA copy while getPixels keeps one) and the picture
    // file's bytes.
    size_t getPixelBytes() const;
    size_t getEncodedBytes() const { return encoded_ ? encoded_->size() : 0; }
    // Of the pixels, the bytes of the blocks written since the texture was
    // made or cleared (what a texture made with zeros holds at most).
    size_t getWrittenBytes() const;
    // Reads one pixel (tests, diagnostics). Transparent black outside.
    Color4B getPixel(int x, int y) const;
    // A name for logs (file name or "").
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& p) { path_ = p; }

    // ---- backend side
    // Incremented by every change of the pixels or the flag.
    uint64_t getVersion() const { return version_; }
    // The union of the rectangles changed since the last markSynced (pixels).
    bool getDirtyRect(int& x, int& y, int& w, int& h) const;
    // Whether some pixel of the rectangle may be nonzero: false only where
    // nothing was written since the texture was made with zeros or cleared
    // (kept in blocks of WRITTEN_BLOCK pixels), so that a backend need keep
    // no copy of parts that hold nothing.
    bool mayHoldPixels(int x, int y, int w, int h) const;
    // How far from (x, y), within w x h, what was written reaches, to the
    // texel (0 x 0 when nothing was), so that a backend copy of the
    // rectangle can leave out its unwritten right and bottom parts (a glyph
    // page filled down to a few rows of letters is held no lower than they
    // are).
    void getWrittenExtent(int x, int y, int w, int h, int& reachW, int& reachH) const;
    static constexpr int WRITTEN_BLOCK = 64; // also the side of the blocks pixels are kept in
    void markSynced();
    TextureBackendData* getBackendData() const { return backend_.get(); }
    void setBackendData(std::unique_ptr<TextureBackendData> d) { backend_ = std::move(d); }

private:
    void freePixels();
    // Decodes the kept picture bytes when the pixels were let go.
    bool ensurePixels() const;
    void bump(int x, int y, int w, int h);
    // Blocks written to (true) or still zero since the last clearing.
    void markWritten(int x, int y, int w, int h);
    void resetWritten();

    // The block holding texel (x, y), made (zeros) when `make`; null for a
    // block never written.
    uint8_t* blockAt(int x, int y, bool make);
    const uint8_t* blockAt(int x, int y) const;
    void freeBlocks();
    // Lets a coverage texture's bytes and its rectangles go.
    void freeCoverage();
    // Keeps (x, y, w, h) among the rectangles written to a coverage texture.
    void addCoverageRect(int x, int y, int w, int h);

    // Lets the pixels go, whoever holds them.
    void dropPixels() const;

    mutable uint8_t* pixels_ = nullptr;
    // The picture decoded from the file, whose pixels pixels_ then are.
    mutable RefPtr<Image> decoded_;
    // Kept in blocks: one per WRITTEN_BLOCK square, rows of blocks, null
    // where nothing was written; and the texture put together for getPixels.
    bool blocked_ = false;
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
    mutable std::unique_ptr<uint8_t, void (*)(void*)> joined_{nullptr, std::free};
    // Kept as coverage: a byte a pixel, and the rectangles written since the
    // texture was made or cleared (none inside another).
    uint8_t* coverage_ = nullptr;
    struct CoverageRect {
        uint16_t x, y, w, h;
    };
    std::vector<CoverageRect> coverageRects_;
    // The picture file the pixels come from, while they are unchanged.
    std::unique_ptr<const std::vector<uint8_t>> encoded_;
    int width_ = 0, height_ = 0;
    bool premultiplied_ = false;
    Sampling sampling_ = Sampling::Nearest;
    uint64_t version_ = 0;
    bool dirty_ = false;
    int dx0_ = 0, dy0_ = 0, dx1_ = 0, dy1_ = 0;
    // One per block, rows of blocks: 0 where nothing was written, else how
    // far right (high byte) and down (low byte) from the block's corner,
    // 1 to WRITTEN_BLOCK, what was written in it reaches.
    std::vector<uint16_t> written_;
    int blocksWide_ = 0;
    std::string path_;
    std::unique_ptr<TextureBackendData> backend_;
};

} // namespace engine
