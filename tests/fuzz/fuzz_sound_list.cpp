// The sound list "wav/sound.lst" in the writable directory (the server can
// place it there): number-to-file lines of any shape.
#include <cstdint>
#include <string>

#include "core/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/TempDir.h"

static std::string g_dir;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = testsupport::makeProcessTempDir("halcyra-fuzz-sounds-");
    engine::FileUtils::getInstance().setWritablePath(g_dir);
    engine::FileUtils::createDirectory(g_dir + "wav");
    // A few sound files the list may name.
    for (const char* f : {"wav/1.wav", "wav/a.mp3", "wav/103.mp3"}) engine::FileUtils::writeStringToFile("x", g_dir + f);
    engine::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    engine::FileUtils::writeDataToFile(data, size, g_dir + "wav/sound.lst");
    SoundManager::GetInstance()->LoadSoundList("");
    return 0;
}
