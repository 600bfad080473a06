// The settings store's file in the writable directory: "key value" lines of
// any shape, read, changed and written back, then read again.
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "tests/support/TempDir.h"

static std::string g_dir;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = testsupport::makeProcessTempDir("halcyra-fuzz-settings-");
    engine::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::string path = g_dir + "settings.txt";
    engine::FileUtils::writeDataToFile(data, size, path);
    engine::UserDefault& store = engine::UserDefault::getInstance();
    store.setStorePath(path);
    float before = store.getFloatForKey("volume");
    store.setFloatForKey("volume", before + 1);
    store.flush();
    store.setStorePath(path); // what was written reads back
    store.getFloatForKey("volume");
    store.setStorePath("");
    return 0;
}
