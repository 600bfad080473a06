// Picture bytes from image libraries and downloads: the size probe and the
// decoder must refuse anything malformed without crashing or allocating
// for absurd sizes, and a file read a band of rows at a time gives the
// pixels the whole decoder gives.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/PngRows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int w = 0, h = 0;
    engine::Image::probeSize(data, size, w, h);
    engine::Image img;
    const bool decoded = img.initWithImageData(data, size);
    if (decoded && img.getDataLen() != size_t(img.getWidth()) * size_t(img.getHeight()) * 4) __builtin_trap();
    if (auto rows = engine::PngRows::open(data, size)) {
        const size_t rowBytes = size_t(rows->width()) * 4;
        std::vector<uint8_t> band(rowBytes * 3);
        bool read = true;
        for (int top = 0; read && top < rows->height(); top += 3) {
            const int n = rows->height() - top < 3 ? rows->height() - top : 3;
            read = rows->read(band.data(), n, rowBytes);
            // Where both read the picture, its rows are the same.
            if (read && decoded && (img.getWidth() != rows->width() || img.getHeight() != rows->height() ||
                                    std::memcmp(band.data(), img.getData() + size_t(top) * rowBytes, rowBytes * size_t(n)) != 0))
                __builtin_trap();
        }
    }
    return 0;
}
