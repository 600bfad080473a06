// Writes the starting inputs of the fuzz targets that get nowhere from
// nothing: zip archives (stored, with folders and with a name that climbs),
// pictures in the formats the decoder takes, and the client's own layouts.
//   make_fuzz_seeds OUT_DIR RES_DIR
// makes OUT_DIR/fuzz_zip, OUT_DIR/fuzz_image and OUT_DIR/fuzz_layout.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Pictures.h"
#include "support/ZipBuilder.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened leaves the stream in its failed state, the write then does nothing
// and the result is false. Nothing throws, so callers learn of trouble only through the return
// value.
bool writeFile(const fs::path& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    return bool(out);
}

// A 24-bit BMP of w x h in one colour.
std::vector<uint8_t> makeBmp(int w, int h) {
    // BMP rows are padded to a multiple of four bytes: w = 6 gives 18 bytes of pixels, rounded up
    // to 20.
    const int row = (w * 3 + 3) & ~3;
    // The 54 bytes are the 14-byte file header and the 40-byte info header, so 6 x 4 makes 54 + 4
    // * 20 = 134.
    const uint32_t size = 54 + uint32_t(row * h);
    std::vector<uint8_t> b(size, 0);
    // BMP fields are little-endian; writing byte by byte gives the same file on any host.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    b[26] = 1;
    b[28] = 24;
    // Only the first byte of each pixel, blue in BMP order, is set: the columns run 0, 40, up to
    // 200 for w = 6. The padding bytes stay zero.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b[54 + size_t(y * row + x * 3)] = uint8_t(40 * x);
    return b;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_fuzz_seeds OUT_DIR RES_DIR\n");
        return 2;
    }
    const fs::path out = argv[1], res = argv[2];
    std::error_code ec;
    for (const char* target : {"fuzz_zip", "fuzz_image", "fuzz_layout"}) fs::create_directories(out / target, ec);

    // The &= below does not short-circuit, so one failed seed still lets the others be written and
    // only changes the exit code.
    bool ok = true;
    const std::string png = [] {
        std::vector<uint8_t> p = testsupport::makePng(4, 3, engine::Color4B{200, 40, 20, 255});
        return std::string(p.begin(), p.end());
    }();
    ok &= testsupport::writeZip((out / "fuzz_zip" / "files.zip").string(),
                                {{"map/town.map", std::string(64, '\1')}, {"data/a.psk", "PSK"}});
    // The octal modes are Unix ones: 040755 marks a directory, 0100644 a regular file.
    ok &= testsupport::writeZip((out / "fuzz_zip" / "folders.zip").string(),
                                {{"wav/", "", 040755}, {"wav/1.wav", "RIFF", 0100644}, {"res/p.png", png}});
    ok &= testsupport::writeZip((out / "fuzz_zip" / "climbing.zip").string(),
                                {{"../out.txt", "no"}, {"/abs.txt", "no"}, {"ok.txt", "yes"}});

    ok &= testsupport::writePng((out / "fuzz_image" / "solid.png").string(), 8, 8, engine::Color4B{10, 200, 30, 255});
    ok &= testsupport::writePng((out / "fuzz_image" / "alpha.png").string(), 5, 7,
                                [](int x, int y) { return engine::Color4B{uint8_t(x * 40), uint8_t(y * 30), 90, uint8_t(x * y * 6)}; });
    const std::vector<uint8_t> bmp = makeBmp(6, 4);
    ok &= writeFile(out / "fuzz_image" / "plain.bmp", bmp.data(), bmp.size());

    for (const auto& entry : fs::directory_iterator(res / "layout", ec)) {
        if (entry.path().extension() != ".xml") continue;
        // Overwriting lets the tool run again into the same folder. Each copy resets ec, so the
        // check after it speaks for this file alone.
        fs::copy_file(entry.path(), out / "fuzz_layout" / entry.path().filename(), fs::copy_options::overwrite_existing, ec);
        ok &= !ec;
    }
    if (!ok) std::fprintf(stderr, "make_fuzz_seeds: some seeds could not be written\n");
    return ok ? 0 : 1;
}
