// The sprite-frame sheet reader: a sheet of any shape ("texture" line naming
// its picture, then "name x y w h" lines), read from a file, and its frames
// looked up by name.
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "support/Pictures.h"
#include "tests/support/TempDir.h"

static std::string g_dir;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = testsupport::makeProcessTempDir("halcyra-fuzz-sheet-");
    auto& files = engine::FileUtils::getInstance();
    files.setWritablePath(g_dir);
    files.setSearchPaths({g_dir});
    testsupport::writePng(g_dir + "p.png", 64, 32, engine::Color4B(0, 128, 255, 255));
    engine::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    engine::FileUtils::writeDataToFile(data, size, g_dir + "s.sheet");
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile("s.sheet");
    // Names the sheet may have given.
    for (const char* n : {"a", "frame", "p.png", "texture"}) frames.getSpriteFrameByName(n);
    frames.removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
    return 0;
}
