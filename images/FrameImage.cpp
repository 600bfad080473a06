/*
 * Decodes a picture file from memory through SDL_image into tightly packed RGBA rows that the
 * object owns; the SDL surfaces are freed before it returns.
 */
#include "images/FrameImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

bool FrameImage::initWithImageData(const uint8_t* data, size_t size, int maxSide) {
    if (!data || size == 0 || size > size_t(INT32_MAX)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) return false;
    // The 1 makes SDL_image close rw itself, on failure too, so it must not be closed here.
    SDL_Surface* s = IMG_Load_RW(rw, 1);
    if (!s) return false;
    bool ok = false;
    if (s->w >= 1 && s->h >= 1 && s->w <= maxSide && s->h <= maxSide) {
        // ABGR8888 names the packed 32-bit value; on little-endian machines its bytes lie as R, G,
        // B, A.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
        if (rgba) {
            width_ = rgba->w;
            height_ = rgba->h;
            pixels_.resize(size_t(width_) * size_t(height_) * 4);
            SDL_LockSurface(rgba);
            // Rows are copied one by one because pitch may exceed width times 4.
            for (int y = 0; y < height_; ++y)
                std::memcpy(pixels_.data() + size_t(y) * size_t(width_) * 4,
                            static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                            size_t(width_) * 4);
            SDL_UnlockSurface(rgba);
            SDL_FreeSurface(rgba);
            ok = true;
        }
    }
    SDL_FreeSurface(s);
    return ok;
}
