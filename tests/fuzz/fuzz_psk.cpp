// Library reader over arbitrary bytes: header, index and frame records, both
// as the frame cache reads them and as the downloader adopts a local file.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <stdlib.h>

#include "engine/platform/FileUtils.h"
#include "images/KXImages.h"
#include "images/PskFrameDownloader.h"

static std::string g_dir;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char tmpl[] = "/tmp/halcyra-fuzz-psk-XXXXXX";
    g_dir = std::string(mkdtemp(tmpl)) + "/";
    engine::FileUtils::getInstance().setWritablePath(g_dir);
    engine::FileUtils::createDirectory(g_dir + "data");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::string name = "data/hum.psk"; // frames decode inline
    FILE* fp = std::fopen((g_dir + name).c_str(), "wb");
    if (!fp) return 0;
    std::fwrite(data, 1, size, fp);
    std::fclose(fp);

    PskFrameDownloader* d = PskFrameDownloader::GetInstance();
    d->Reset();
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
