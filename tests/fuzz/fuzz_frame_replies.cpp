// The frame downloader's reply handling: a library's header, index and frame
// replies (any status, any body, any frame numbers in the tag) as the HTTP
// client hands them in. They write the local library and its ".parts" file,
// which the reader then opens and decodes. No network: the library server's
// address is one the HTTP client refuses at once.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ServerList.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "images/AsyncLoader.h"
#include "images/KXImages.h"
#include "images/PskFrameDownloader.h"
#include "tests/support/TempDir.h"

static std::string g_dir;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = testsupport::makeProcessTempDir("halcyra-fuzz-replies-");
    engine::FileUtils::getInstance().setWritablePath(g_dir);
    engine::FileUtils::createDirectory(g_dir + "data");
    engine::setLogSink([](const std::string&) {});
    WebUrl = "fuzz://library-server"; // every request is refused without a connection
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::string name = "data/hum.psk"; // decoded inline, in the lookups
    engine::FileUtils::removeFile(g_dir + name);
    engine::FileUtils::removeFile(g_dir + name + ".parts");
    PskFrameDownloader* d = PskFrameDownloader::GetInstance();
    d->Reset();
    d->EnsureIndex(name);

    // Records: kind, status choice, two frame numbers, a 16-bit length, the body.
    size_t at = 0;
    static const int kStatus[] = {200, 206, 404, 500, 206, 200, 304, 0};
    while (at + 6 <= size) {
        const uint8_t kind = data[at], status = data[at + 1], first = data[at + 2], last = data[at + 3];
        size_t len = size_t(data[at + 4]) | size_t(data[at + 5]) << 8;
        at += 6;
        if (len > size - at) len = size - at;
        PskFrameDownloader::Reply r;
        switch (kind % 4) {
        case 0: r.Tag = "pskframe|" + name + "|header"; break;
        case 1: r.Tag = "pskframe|" + name + "|index"; break;
        case 2: r.Tag = "pskframe|" + name + "|frame|" + std::to_string(first) + "|" + std::to_string(last); break;
        default: r.Tag = "pskframe|" + name + "|frame|" + std::to_string(int(first) - 128); break;
        }
        r.Status = kStatus[status % 8];
        r.Succeeded = r.Status == 200 || r.Status == 206;
        r.Body.assign(data + at, data + at + len);
        at += len;
        d->HandleReply(&r);
    }
    // The runs written, the refusals of the requests the replies caused, then
    // what the reader makes of the file.
    d->WaitForWrites(5000);
    engine::Director::getInstance().getScheduler().drainMainThreadQueue();
    d->Update();
    {
        TKXBaseImages lib;
        lib.FileName = name;
        for (int i = 0; i < 8; ++i) lib.GetCachedImage(i, nullptr, nullptr);
        AsyncLoader::Forget(&lib);
    }
    d->IsCompleteFile(name);
    return 0;
}
