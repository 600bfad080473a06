// The bitmap-font reader: a ".fnt" text file of any shape naming pages and
// glyphs, laid out with a text that uses them.
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/TextureCache.h"
#include "support/Pictures.h"
#include "tests/support/TempDir.h"

// Writes each input as f.fnt beside a white 32x32 page.png, which a font can name as its page, and
// builds a label from it. The initializer must run first, since it sets the directory both files
// live in.
static std::string g_dir;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = testsupport::makeProcessTempDir("halcyra-fuzz-bmfont-");
    auto& files = engine::FileUtils::getInstance();
    files.setWritablePath(g_dir);
    files.setSearchPaths({g_dir});
    testsupport::writePng(g_dir + "page.png", 32, 32, engine::Color4B(255, 255, 255, 255));
    engine::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    engine::FileUtils::writeDataToFile(data, size, g_dir + "f.fnt");
    // The file name is the same for every input, so a font still cached from the last one could
    // hide the new file.
    engine::Label::purgeCachedBitmapFonts();
    if (auto label = engine::Label::createWithBMFont("f.fnt", "AB 12\n\xe4\xb8\xad!")) {
        // At most 64 bytes, cut without regard to UTF-8 boundaries.
        label->setString(std::string(reinterpret_cast<const char*>(data), size < 64 ? size : 64));
        label->getContentSize();
    }
    engine::Label::purgeCachedBitmapFonts();
    engine::TextureCache::getInstance().removeAllTextures();
    return 0;
}
