#pragma once
// Reads a PNG file held in memory row by row, top-down, as RGBA, so that a
// picture can be checked, or handed to a renderer in bands, without its
// pixels ever being held whole. Only files whose rows come out of the file
// as they are kept are read so: 8 bits a channel, RGBA, or RGB (made
// opaque), not interlaced and without a transparent colour; open() refuses
// the others, which are decoded whole. The rows read are those the whole
// decoder gives for the same file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class PngRows {
public:
    // Null when the bytes are not such a file, its header is damaged or its
    // size is refused (as Image refuses it).
    static std::unique_ptr<PngRows> open(const uint8_t* data, size_t len);
    ~PngRows();
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows handed out so far.
    int rowsRead() const { return next_; }
    // The next `rows` rows, width() * 4 bytes each, into `out`, `pitch`
    // bytes apart. False when fewer rows are left, or once the file proves
    // damaged or cut short (what the call wrote is then not to be used).
    bool read(uint8_t* out, int rows, size_t pitch);
    // Passes over the `rows` next rows, keeping none; false as read().
    bool skip(int rows);
    // Reads the rows left, keeping none: whether the file reads through its
    // last row, as the whole decoder reads it (which does not look at what
    // follows the rows either).
    bool readToEnd();

private:
    struct Source {
        const uint8_t* data;
        size_t len, at;
    };
    PngRows() = default;
    bool start();
    // Reads `rows` rows into `out` (`pitch` apart), or into the scratch row
    // when `out` is null.
    bool rowsInto(uint8_t* out, int rows, size_t pitch);

    void* png_ = nullptr;  // png_structp
    void* info_ = nullptr; // png_infop
    Source source_{};
    int width_ = 0, height_ = 0, next_ = 0;
    bool failed_ = false;
    std::vector<uint8_t> scratch_;
};

} // namespace engine
