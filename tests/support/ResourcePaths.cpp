/*
 * Sets up search paths and folders for tests that need resource files or a place for pictures.
 */
#include "support/ResourcePaths.h"

#include <cstdlib>
#include <filesystem>

#include "engine/platform/FileUtils.h"

namespace testsupport {

std::string useClientSearchPaths(const std::string& dataDir) {
    const char* env = std::getenv("HALCYRA_RES_DIR");
    // An empty variable counts as unset.
    std::string res = env && *env ? std::string(env) : std::string("res");
    if (res.back() != '/') res += '/';
    // The slash is cut off first: "/a/res" has the parent "/a", but "/a/res/" would give "/a/res".
    std::string root = std::filesystem::absolute(std::filesystem::path(res.substr(0, res.size() - 1))).parent_path().string() + "/";
    engine::FileUtils::getInstance().setSearchPaths({dataDir, dataDir + "res/", root, res});
    return res;
}

bool writeFileUnder(const std::string& dataDir, const std::string& relative, const std::string& data) {
    // Plain joining, so dataDir must end with a slash.
    std::string path = dataDir + relative;
    engine::FileUtils::createDirectory(std::filesystem::path(path).parent_path().string());
    return engine::FileUtils::writeStringToFile(data, path);
}

std::string ScreensDir(const std::string& folder) {
    std::error_code ec;
    // Errors go into ec and are not reported; the path is returned even if the folder could not be
    // made.
    std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / folder;
    std::filesystem::create_directories(dir, ec);
    return dir.string() + "/";
}

} // namespace testsupport
