// Writes every sound of tools/sounds/Catalogue.cpp as an MP3 under
// <root>/res/wav/ (default root "."), with the numbered list
// "res/wav/sound.lst", and removes any other file there: this program is
// the only source of the folder.
//   make_sounds [root] [--list]
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sounds/Catalogue.h"

namespace {

// The file is closed even after a short write, since fclose comes first in the condition. Its
// result counts because buffered data may reach the disk only then.
bool WriteFile(const std::filesystem::path& path, const void* data, size_t size) {
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) return false;
    const bool ok = std::fwrite(data, 1, size, fp) == size;
    return std::fclose(fp) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    std::string root = ".";
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--list") == 0) list = true;
        else root = argv[i];
    }
    const sounds::Catalogue catalogue = sounds::BuildCatalogue();
    if (list) {
        for (const sounds::Sound& s : catalogue.sounds) std::printf("%s\n", s.file.c_str());
        return 0;
    }
    const std::filesystem::path dir = std::filesystem::path(root) / "res" / "wav";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    int failed = 0;
    size_t total = 0;
    // Serves three checks: a name made twice, a list entry without a sound, and which files
    // survive the clean-up. Names go in before encoding, so an older copy of a sound that now
    // fails to encode is not removed.
    std::set<std::string> files;
    // Maps the complete MP3 bytes to the first file that had them.
    std::map<std::string, std::string> seen; // every file sounds different
    for (const sounds::Sound& s : catalogue.sounds) {
        if (!files.insert(s.file).second) {
            std::fprintf(stderr, "make_sounds: %s is made twice\n", s.file.c_str());
            ++failed;
            continue;
        }
        const std::vector<uint8_t> mp3 = sounds::EncodeMp3(s.samples, s.kbps);
        if (mp3.empty()) {
            std::fprintf(stderr, "make_sounds: cannot encode %s\n", s.file.c_str());
            ++failed;
            continue;
        }
        // A sound equal to an earlier one counts as a failure, yet it is still written below, so
        // the folder stays complete.
        if (auto [it, fresh] = seen.emplace(std::string(mp3.begin(), mp3.end()), s.file); !fresh) {
            std::fprintf(stderr, "make_sounds: %s is the same as %s\n", s.file.c_str(), it->second.c_str());
            ++failed;
        }
        if (!WriteFile(dir / s.file, mp3.data(), mp3.size())) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", (dir / s.file).c_str());
            ++failed;
        }
        total += mp3.size();
    }

    std::string text;
    // One line per number, ended by CR LF: number 7 with a.mp3 gives "7:a.mp3". A number whose
    // file is not made is still listed but makes the run fail.
    for (const auto& [number, file] : catalogue.list) {
        if (!files.count(file)) {
            std::fprintf(stderr, "make_sounds: sound %d names %s, which is not made\n", number, file.c_str());
            ++failed;
        }
        text += std::to_string(number) + ":" + file + "\r\n";
    }
    // Must come before the clean-up, which would otherwise delete the list just written.
    files.insert("sound.lst");
    if (!WriteFile(dir / "sound.lst", text.data(), text.size())) {
        std::fprintf(stderr, "make_sounds: cannot write the sound list\n");
        ++failed;
    }
    // Runs even when sounds failed above. If the folder cannot be opened, the iterator is at its
    // end at once and nothing is removed.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (!files.count(e.path().filename().string())) {
            std::printf("removed %s\n", e.path().c_str());
            std::filesystem::remove(e.path(), ec);
        }
    std::printf("%zu sounds, %zu bytes, %zu numbers in %s\n", catalogue.sounds.size(), total, catalogue.list.size(),
                dir.c_str());
    return failed ? 1 : 0;
}
