// Picture bytes from image libraries and downloads: the size probe and the
// decoder must refuse anything malformed without crashing or allocating
// for absurd sizes.
#include <cstddef>
#include <cstdint>

#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int w = 0, h = 0;
    engine::Image::probeSize(data, size, w, h);
    engine::Image img;
    if (img.initWithImageData(data, size)) {
        if (img.getDataLen() != size_t(img.getWidth()) * size_t(img.getHeight()) * 4) __builtin_trap();
    }
    return 0;
}
