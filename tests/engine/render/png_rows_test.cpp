// Reading a PNG file a band of rows at a time: the rows are those the whole
// decoder gives, files of other kinds are left to it, and a damaged file
// fails where the whole decoder fails.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/PngRows.h"

using namespace engine;

namespace {

struct Kind {
    const char* name;
    int colour; // PNG_COLOR_TYPE_…
    int depth;
    bool interlaced;
    bool transparentColour; // a tRNS chunk
    bool readInRows;
};

// A PNG of `k`'s kind whose samples follow (x, y), written with libpng.
std::vector<uint8_t> encode(const Kind& k, int w, int h) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    int channels = 1;
    if (k.colour == PNG_COLOR_TYPE_RGB) channels = 3;
    if (k.colour == PNG_COLOR_TYPE_RGB_ALPHA) channels = 4;
    if (k.colour == PNG_COLOR_TYPE_GRAY_ALPHA) channels = 2;
    const int bytes = k.depth / 8;
    std::vector<uint8_t> rows(size_t(w) * h * channels * bytes);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels * bytes; ++c)
                rows[(size_t(y) * w + x) * channels * bytes + c] =
                    k.colour == PNG_COLOR_TYPE_PALETTE ? uint8_t((x + y) % 4) : uint8_t(x * 7 + y * 13 + c * 61);
    std::vector<png_bytep> pointers(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) pointers[size_t(y)] = rows.data() + size_t(y) * w * channels * bytes;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), k.depth, k.colour,
                 k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[4] = {{10, 20, 30}, {200, 0, 0}, {0, 200, 0}, {0, 0, 200}};
    png_byte alphas[4] = {255, 0, 128, 255};
    if (k.colour == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 4);
    if (k.transparentColour) {
        png_color_16 key{};
        key.red = key.green = key.blue = key.gray = 20;
        if (k.colour == PNG_COLOR_TYPE_PALETTE) png_set_tRNS(png, info, alphas, 4, nullptr);
        else png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

const Kind kKinds[] = {
    {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, true},
    {"rgb", PNG_COLOR_TYPE_RGB, 8, false, false, true},
    {"rgba interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false, false},
    {"rgb with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true, false},
    {"rgba of 16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false, false},
    {"grey", PNG_COLOR_TYPE_GRAY, 8, false, false, false},
    {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false, false},
    {"palette with alphas", PNG_COLOR_TYPE_PALETTE, 8, false, true, false},
};

} // namespace

// Of every kind of file the whole decoder reads, those read in rows give its
// pixels in bands of any height; the others are not opened.
TEST(PngRows, RowsAreTheWholeDecodersPixelsInAnyBands) {
    constexpr int w = 37, h = 23;
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        const std::vector<uint8_t> file = encode(k, w, h);
        ASSERT_FALSE(file.empty());
        auto whole = Image::create();
        ASSERT_TRUE(whole->initWithImageData(file.data(), file.size()));
        auto first = PngRows::open(file.data(), file.size());
        ASSERT_EQ(first != nullptr, k.readInRows);
        if (!first) continue;
        for (int band : {1, 7, h}) {
            SCOPED_TRACE("bands of " + std::to_string(band));
            auto rows = PngRows::open(file.data(), file.size());
            ASSERT_NE(rows, nullptr);
            ASSERT_EQ(rows->width(), w);
            ASSERT_EQ(rows->height(), h);
            // Each band lands in a buffer wider than its rows.
            const size_t pitch = size_t(w) * 4 + 12;
            std::vector<uint8_t> got(pitch * h, 0xEE);
            for (int top = 0; top < h; top += band)
                ASSERT_TRUE(rows->read(got.data() + size_t(top) * pitch, std::min(band, h - top), pitch));
            EXPECT_EQ(rows->rowsRead(), h);
            EXPECT_FALSE(rows->read(got.data(), 1, pitch)) << "a row past the last";
            EXPECT_TRUE(rows->readToEnd());
            for (int y = 0; y < h; ++y)
                ASSERT_EQ(std::memcmp(got.data() + size_t(y) * pitch, whole->getData() + size_t(y) * w * 4, size_t(w) * 4),
                          0)
                    << "row " << y;
        }
        // Rows passed over are not handed out, those after them are.
        auto rows = PngRows::open(file.data(), file.size());
        ASSERT_TRUE(rows->skip(10));
        std::vector<uint8_t> row(size_t(w) * 4);
        ASSERT_TRUE(rows->read(row.data(), 1, row.size()));
        EXPECT_EQ(std::memcmp(row.data(), whole->getData() + size_t(10) * w * 4, row.size()), 0);
    }
}

// A file cut short or with a changed byte anywhere reads through to its end
// exactly when the whole decoder decodes it; reading it never fails
// otherwise than by saying so.
TEST(PngRows, DamagedFilesFailWhereTheWholeDecoderFails) {
    const std::vector<uint8_t> file = encode(kKinds[0], 29, 17);
    ASSERT_FALSE(file.empty());
    auto check = [](const std::vector<uint8_t>& bytes, const std::string& what) {
        SCOPED_TRACE(what);
        auto whole = Image::create();
        const bool decoded = whole->initWithImageData(bytes.data(), bytes.size());
        auto rows = PngRows::open(bytes.data(), bytes.size());
        const bool read = rows && rows->readToEnd();
        EXPECT_EQ(read, decoded);
        if (rows && !read) {
            std::vector<uint8_t> row(size_t(rows->width()) * 4);
            EXPECT_FALSE(rows->read(row.data(), 1, row.size())) << "nothing is read after a failure";
        }
    };
    for (size_t cut = 0; cut < file.size(); cut += 7)
        check(std::vector<uint8_t>(file.begin(), file.begin() + long(cut)), "cut at " + std::to_string(cut));
    for (size_t at = 8; at < file.size(); at += 5) {
        std::vector<uint8_t> changed = file;
        changed[at] ^= 0x5A;
        check(changed, "byte " + std::to_string(at) + " changed");
    }
}
