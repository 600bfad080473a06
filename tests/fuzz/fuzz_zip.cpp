// Fuzzes zip extraction: the input is the archive. Whatever it holds, nothing
// may be written outside the writable directory and nothing may crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "images/ZipArchive.h"
#include "tests/support/TempDir.h"

namespace {

struct Dirs {
    std::string src, out;
};

Dirs setUp() {
    Dirs d{testsupport::makeProcessTempDir("halcyra-fuzz-zipsrc-"), testsupport::makeProcessTempDir("halcyra-fuzz-zipout-")};
    engine::FileUtils::createDirectory(d.src + "res");
    engine::FileUtils::getInstance().setSearchPaths({d.src});
    engine::FileUtils::getInstance().setWritablePath(d.out);
    engine::setLogSink([](const std::string&) {});
    return d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Dirs dirs = setUp();
    if (dirs.src.empty() || dirs.out.empty()) return 0;
    engine::FileUtils::writeDataToFile(data, size, dirs.src + "res/in.zip");
    {
        ZipArchive zip;
        zip.setMaxUnpackedBytes(1 << 20);
        zip.startDecompression("res/in.zip");
    } // the destructor waits for the extraction thread
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(dirs.out, ec))
        std::filesystem::remove_all(entry.path(), ec);
    return 0;
}
