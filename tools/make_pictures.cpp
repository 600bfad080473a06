// Writes every picture registered in tools/pictures/*.cpp under the given
// project root (default "."), creating folders as needed. With --world it
// writes the test world's image libraries ("data/*.psk") under DIR instead.
//   make_pictures [root] [--font FILE] [--list]
//   make_pictures --world DIR
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "PictureKit.h"
#include "world/WorldArt.h"

namespace {

// A library that cannot be written is reported and counted, and the loop goes on with the next
// one; one failure is enough for exit code 1.
int WriteTheWorld(const std::string& dir) {
    int failed = 0;
    for (const worldart::Library& lib : worldart::TestWorldLibraries()) {
        const std::filesystem::path out = std::filesystem::path(dir) / lib.file;
        std::error_code ec;
        // An error here is not reported by itself; a missing folder shows up when the file cannot
        // be opened.
        std::filesystem::create_directories(out.parent_path(), ec);
        FILE* fp = std::fopen(out.c_str(), "wb");
        const bool ok = fp && std::fwrite(lib.bytes.data(), 1, lib.bytes.size(), fp) == lib.bytes.size();
        if (fp && std::fclose(fp) != 0) ++failed;
        if (!ok) {
            std::fprintf(stderr, "make_pictures: cannot write %s\n", out.c_str());
            ++failed;
        } else {
            std::printf("%s: %zu bytes\n", out.c_str(), lib.bytes.size());
        }
    }
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string root = ".";
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        // Arguments are taken from left to right. --world ends the program at once, so whatever
        // follows its folder is not read, while a --font before it has already been applied.
        if (std::strcmp(argv[i], "--font") == 0 && i + 1 < argc) pictures::SetFontFile(argv[++i]);
        else if (std::strcmp(argv[i], "--world") == 0 && i + 1 < argc) return WriteTheWorld(argv[++i]);
        else if (std::strcmp(argv[i], "--list") == 0) list = true;
        else root = argv[i];
    }
    // The registrars have filled this list before main starts, in an order that C++ does not fix
    // across source files. Sorting by path makes the output order repeatable.
    auto& entries = pictures::Registry();
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    std::set<std::string> seen;
    int failed = 0;
    for (const auto& e : entries) {
        // Runs before the --list branch, so listing also finds double paths and returns 1 for
        // them.
        if (!seen.insert(e.path).second) {
            std::fprintf(stderr, "make_pictures: %s is registered twice\n", e.path.c_str());
            ++failed;
            continue;
        }
        if (list) {
            std::printf("%s\n", e.path.c_str());
            continue;
        }
        const std::filesystem::path out = std::filesystem::path(root) / e.path;
        std::error_code ec;
        std::filesystem::create_directories(out.parent_path(), ec);
        const pictures::Canvas c = e.make();
        if (!c.savePng(out.string())) {
            std::fprintf(stderr, "make_pictures: cannot write %s\n", out.c_str());
            ++failed;
        }
    }
    // The first number counts distinct paths, including those whose write failed.
    if (!list) std::printf("make_pictures: %zu pictures, %d failed\n", seen.size(), failed);
    // main never starts SDL_ttf itself, so it shuts it down only if something else did.
    if (TTF_WasInit()) TTF_Quit();
    return failed ? 1 : 0;
}
