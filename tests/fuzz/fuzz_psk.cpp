// Library reader over arbitrary bytes: header, index and frame records, both
// as the frame cache reads them and as the downloader adopts a local file.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "images/KXImages.h"
#include "images/PskFrameDownloader.h"
#include "support/PskBuilder.h"
#include "tests/support/TempDir.h"

static std::string g_dir;
// A good library of three frames (two pictures, one empty entry); most
// inputs are laid over it so that the fields stay near valid values.
static std::vector<uint8_t> g_base;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = testsupport::makeProcessTempDir("halcyra-fuzz-psk-");
    engine::FileUtils::getInstance().setWritablePath(g_dir);
    engine::FileUtils::createDirectory(g_dir + "data");
    g_base = testsupport::PskBuilder().Picture(8, 6, 3).Empty().Picture(10, 6, 3).Build();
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
