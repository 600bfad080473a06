/*
 * Draws a picture into an SDL surface, encodes it as PNG in memory and hands back the bytes. The
 * one-colour overloads go through the per-pixel one, and writePng saves what makePng returns. An
 * empty vector stands for failure, which writePng turns into false before touching the file.
 */
#include "support/Pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/platform/FileUtils.h"

namespace testsupport {

std::vector<uint8_t> makePng(int w, int h, engine::Color4B fill) {
    return makePng(w, h, [fill](int, int) { return fill; });
}

std::vector<uint8_t> makePng(int w, int h, const PixelFn& pixel) {
    std::vector<uint8_t> out;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return out;
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            engine::Color4B c = pixel(x, y);
            // Rows are stepped by pitch, since SDL may pad them beyond w * 4 bytes.
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
        }
    SDL_UnlockSurface(s);
    // Grow a memory buffer through a dynamic RWops.
    std::vector<uint8_t> buf(size_t(w) * h * 4 + 4096);
    // The RWops cannot enlarge buf, so the PNG has to fit: 8 x 8 gives 256 + 4096 = 4352 bytes.
    SDL_RWops* rw = SDL_RWFromMem(buf.data(), int(buf.size()));
    if (rw && IMG_SavePNG_RW(s, rw, 0) == 0) {
        // The write position is the PNG's length.
        Sint64 len = SDL_RWtell(rw);
        if (len > 0) out.assign(buf.begin(), buf.begin() + len);
    }
    if (rw) SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

bool writePng(const std::string& path, int w, int h, engine::Color4B fill) {
    auto bytes = makePng(w, h, fill);
    return !bytes.empty() && engine::FileUtils::writeDataToFile(bytes.data(), bytes.size(), path);
}

bool writePng(const std::string& path, int w, int h, const PixelFn& pixel) {
    auto bytes = makePng(w, h, pixel);
    return !bytes.empty() && engine::FileUtils::writeDataToFile(bytes.data(), bytes.size(), path);
}

} // namespace testsupport
