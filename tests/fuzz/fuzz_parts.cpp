// The ".parts" bit file of a partly fetched library: any length, any bits.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "images/PskFormat.h"
#include "images/PskFrameDownloader.h"
#include "tests/support/TempDir.h"

// Paths are joined to this by plain concatenation, so it has to end in a separator.
static std::string g_dir;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = testsupport::makeProcessTempDir("halcyra-fuzz-parts-");
    engine::FileUtils::getInstance().setWritablePath(g_dir);
    engine::FileUtils::createDirectory(g_dir + "data");
    return 0;
}

static void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) return;
    if (size) std::fwrite(data, 1, size, fp);
    std::fclose(fp);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly two bytes is still a case: the library is built and its ".parts" file is empty.
    if (size < 2 || size > 4096) return 0;
    // The first two bytes choose the library: a frame count and the spacing
    // of its frames (some entries empty).
    const int frames = 1 + data[0] % 64;
    const int spacing = data[1] % 5;
    // An 80-byte header, a 16-byte record per frame, then a 4-byte index entry per frame: 3 frames
    // put the index at 128 and make 140 bytes.
    std::vector<uint8_t> lib(80 + size_t(frames) * 16 + size_t(frames) * 4, 0);
    const int32_t indexOffset = 80 + frames * 16;
    psk::WriteI32(lib.data() + 44, frames);
    psk::WriteI32(lib.data() + 48, indexOffset);
    for (int i = 0; i < frames; ++i) {
        // Entry 0 marks an empty frame. Spacing 0 leaves none empty, spacing 2 empties frames 0,
        // 3, 6 and so on.
        int32_t entry = (spacing && i % (spacing + 1) == 0) ? 0 : 80 + i * 16;
        psk::WriteI32(lib.data() + indexOffset + 4 * i, entry);
    }
    const std::string name = "data/tiles.psk";
    writeFile(g_dir + name, lib.data(), lib.size());
    writeFile(g_dir + name + ".parts", data + 2, size - 2);

    PskFrameDownloader* d = PskFrameDownloader::GetInstance();
    // The instance outlives each input, so it is reset once both files are rewritten and before
    // any query.
    d->Reset();
    if (d->IsIndexReady(name)) {
        // Runs past both ends on purpose: 3 frames are asked for as -1 to 11.
        for (int f = -1; f <= frames + 8; ++f) {
            d->IsFrameReady(name, f);
            d->IsEmptyFrame(name, f);
        }
        d->IsCompleteFile(name);
    }
    return 0;
}
