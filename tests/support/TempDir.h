#pragma once
// Private directories under /tmp and their removal, for the tests, the fuzz
// targets and the benchmarks alike. Header-only, so that a program that
// links only the game gets it too.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

// A fresh empty directory "/tmp/<prefix>XXXXXX/" (with its slash), or an
// empty string when none could be made.
inline std::string makeTempDir(const std::string& prefix) {
    std::string tmpl = "/tmp/" + prefix + "XXXXXX";
    char* d = mkdtemp(tmpl.data());
    return d ? std::string(d) + "/" : std::string();
}

// Removes `dir` with all it holds; anything but a directory under /tmp is
// left alone.
inline void removeTree(const std::string& dir) {
    if (dir.size() < 6 || dir.rfind("/tmp/", 0) != 0) return;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

namespace detail {
// Never freed: the exit hook still reads it while the process ends.
inline std::vector<std::string>& treesRemovedAtExit() {
    static auto* trees = new std::vector<std::string>();
    return *trees;
}
} // namespace detail

// Removes `dir` when the process ends normally (a return from main or a
// call of exit(), as libFuzzer makes at its time limit): for the directory
// of an object that lives as long as the process.
inline void removeTreeAtExit(const std::string& dir) {
    if (dir.empty()) return;
    static const bool hooked = std::atexit([] {
        for (const std::string& d : detail::treesRemovedAtExit()) removeTree(d);
    }) == 0;
    (void)hooked;
    detail::treesRemovedAtExit().push_back(dir);
}

// makeTempDir for the whole process: the directory goes when it ends.
inline std::string makeProcessTempDir(const std::string& prefix) {
    std::string dir = makeTempDir(prefix);
    removeTreeAtExit(dir);
    return dir;
}

// A private directory for a scope, removed with its holder.
class TempDir {
public:
    explicit TempDir(const std::string& prefix) : path_(makeTempDir(prefix)) {}
    ~TempDir() { removeTree(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace testsupport
