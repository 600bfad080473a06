// The window benchmark's floors: a program of SDL2 alone that opens the
// window the client opens, with the same renderer, and presents frames,
//   window_floor bare WIDTH HEIGHT FD     nothing drawn in them
//   window_floor drawing WIDTH HEIGHT FD  one small picture drawn a frame,
//     blended, once scaled smoothly and once to the nearest texel: what any
//     program that draws a picture pays the driver (its shader compiler's
//     code and state)
// and writes its figures, sampled near the last frame, to descriptor FD.
#include <vector>

#include "bench/WindowFigures.h"

namespace {

windowfigures::Figures present(int width, int height, bool draw) {
    SDL_Renderer* r = windowfigures::openWindow(width, height);
    SDL_Texture* t = nullptr;
    if (draw) {
        constexpr int side = 64;
        t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, side, side);
        if (!t) _exit(3);
        std::vector<uint32_t> pixels(size_t(side) * side, 0x80ff8040u);
        SDL_UpdateTexture(t, nullptr, pixels.data(), side * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    windowfigures::Figures f;
    for (int i = 0; i < windowfigures::kFrames; ++i) {
        windowfigures::pollEvents();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        if (t)
            for (SDL_ScaleMode mode : {SDL_ScaleModeLinear, SDL_ScaleModeNearest}) {
                SDL_SetTextureScaleMode(t, mode);
                const SDL_FRect to{mode == SDL_ScaleModeLinear ? 10.0f : 100.0f, 10, 80, 80};
                SDL_RenderCopyF(r, t, nullptr, &to);
            }
        SDL_RenderPresent(r);
        if (i == windowfigures::kFrames - 10) windowfigures::sampleProcess(f);
    }
    return f;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s bare|drawing WIDTH HEIGHT FD\n", argv[0]);
        return 2;
    }
    const std::string kind = argv[1];
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]), fd = std::atoi(argv[4]);
    if ((kind != "bare" && kind != "drawing") || width <= 0 || height <= 0 || fd < 0) return 2;
    return windowfigures::writeFigures(fd, present(width, height, kind == "drawing")) ? 0 : 1;
}
