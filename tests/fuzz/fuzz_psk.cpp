// Library reader over arbitrary bytes: header, index and frame records, both
// as the frame cache reads them and as the downloader adopts a local file.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/platform/FileUtils.h"
#include "images/KXImages.h"
#include "images/PskFrameDownloader.h"

static std::string g_dir;
// A good library of three frames (two pictures, one empty entry); most
// inputs are laid over it so that the fields stay near valid values.
static std::vector<uint8_t> g_base;

static std::vector<uint8_t> png(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(s, nullptr, 0xFF336699u);
    std::vector<uint8_t> buf(size_t(w * h * 4 + 4096));
    SDL_RWops* rw = SDL_RWFromMem(buf.data(), int(buf.size()));
    IMG_SavePNG_RW(s, rw, 0);
    buf.resize(size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return buf;
}

static void put32(std::vector<uint8_t>& v, size_t at, int32_t x) {
    for (int i = 0; i < 4; ++i) v[at + size_t(i)] = uint8_t(uint32_t(x) >> (8 * i));
}

static std::vector<uint8_t> baseLibrary() {
    std::vector<uint8_t> out(80, 0);
    std::vector<int32_t> index;
    for (int f = 0; f < 3; ++f) {
        if (f == 1) {
            index.push_back(0);
            continue;
        }
        std::vector<uint8_t> pic = png(8 + f, 6);
        index.push_back(int32_t(out.size()));
        std::vector<uint8_t> rec(16, 0);
        rec[4] = uint8_t(8 + f);
        rec[6] = 6;
        rec[8] = 3;
        put32(rec, 12, int32_t(pic.size()));
        out.insert(out.end(), rec.begin(), rec.end());
        out.insert(out.end(), pic.begin(), pic.end());
    }
    put32(out, 44, 3);
    put32(out, 48, int32_t(out.size()));
    for (int32_t e : index) {
        out.resize(out.size() + 4);
        put32(out, out.size() - 4, e);
    }
    return out;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char tmpl[] = "/tmp/halcyra-fuzz-psk-XXXXXX";
    g_dir = std::string(mkdtemp(tmpl)) + "/";
    engine::FileUtils::getInstance().setWritablePath(g_dir);
    engine::FileUtils::createDirectory(g_dir + "data");
    g_base = baseLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::string name = "data/hum.psk"; // frames decode inline
    // First byte odd: the input is the file. Even: bytes 1-2 give a position
    // in the good library and the rest is written over it from there.
    std::vector<uint8_t> file;
    if (size == 0 || (data[0] & 1)) {
        file.assign(data, data + size);
    } else {
        file = g_base;
        size_t at = size >= 3 ? (size_t(data[1]) | size_t(data[2]) << 8) % file.size() : 0;
        for (size_t i = 3; i < size; ++i) {
            if (at >= file.size()) file.push_back(data[i]);
            else file[at] = data[i];
            ++at;
        }
    }
    FILE* fp = std::fopen((g_dir + name).c_str(), "wb");
    if (!fp) return 0;
    std::fwrite(file.data(), 1, file.size(), fp);
    std::fclose(fp);

    PskFrameDownloader* d = PskFrameDownloader::GetInstance();
    d->Reset();
    nPackIdx = 1; // each input is a fresh process as far as texture keys go
    auto lib = std::unique_ptr<TKXBaseImages>(CreateImages(name));
    int x = 0, y = 0;
    for (int i = 0; i < 6; ++i) lib->GetCachedImage(i, &x, &y);
    if (lib->FrameCount > 6) lib->GetCachedImage(lib->FrameCount - 1, &x, &y);
    lib->GetCachedImage(lib->FrameCount, &x, &y);
    d->IsCompleteFile(name);
    lib->InvalidateFrame(-1);
    lib->GetCachedImage(0, &x, &y);
    return 0;
}
