#pragma once
// A decoded frame slot as the image-library reader leaves it, made without a
// library: a w x h picture of one colour, Loaded set.
#include <cstdint>
#include <vector>

#include "engine/render/Image.h"
#include "images/KXImages.h"

namespace testsupport {

struct DecodedFrame {
    TDXTextureSurface slot;
    DecodedFrame(int w, int h, int32_t key = 1, uint8_t alpha = 255) {
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 0);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = 200;
            px[i + 3] = alpha;
        }
        auto img = engine::Image::create();
        img->initWithRawData(px.data(), w, h);
        slot.Image = img;
        slot.Width = uint16_t(w);
        slot.Height = uint16_t(h);
        slot.TextureKey = key;
        slot.Loaded = true;
    }
};

} // namespace testsupport
