/*
 * Keeps float settings in a map and mirrors them to a text file. Reads and writes of a value load
 * the file on first use; a change only marks the store dirty, and flush rewrites the whole file.
 * setStorePath switches to another file and drops values not yet flushed.
 */
#include "engine/platform/UserDefault.h"

#include <cstdlib>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

UserDefault& UserDefault::getInstance() {
    static UserDefault* u = new UserDefault();
    return *u;
}

UserDefault::UserDefault() = default;

void UserDefault::setStorePath(const std::string& fullPath) {
    path_ = fullPath;
    values_.clear();
    // Marked as loaded so that a later load() does not put the default path back.
    loaded_ = true;
    dirty_ = false;
    memoryOnly_ = fullPath.empty();
    if (!memoryOnly_) readFile();
}

void UserDefault::load() {
    if (loaded_) return;
    loaded_ = true;
    path_ = FileUtils::getInstance().getWritablePath() + "settings.txt";
    readFile();
}

void UserDefault::readFile() {
    std::string text = FileUtils::getInstance().getStringFromFile(path_);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The split is at the last space, so a key may hold spaces: "music volume 0.5" gives
        // "music volume" and 0.5.
        auto sp = line.rfind(' ');
        if (sp == std::string::npos || sp == 0) continue;
        char* end = nullptr;
        std::string num = line.substr(sp + 1);
        float v = std::strtof(num.c_str(), &end);
        if (end == num.c_str()) continue;
        values_.emplace(line.substr(0, sp), v);
    }
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    const_cast<UserDefault*>(this)->load();
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    load();
    if (key.empty() || key.find_first_of("\r\n") != std::string::npos) return;
    auto [it, added] = values_.emplace(key, value);
    // Storing the value already held leaves the store clean, and flush then has nothing to write.
    if (!added && it->second == value) return;
    it->second = value;
    dirty_ = true;
}

bool UserDefault::flush() {
    load();
    if (memoryOnly_ || !dirty_) return true;
    std::ostringstream out;
    // Nine significant digits are enough for any finite float to read back unchanged.
    out.precision(9);
    for (auto& [k, v] : values_) out << k << ' ' << v << '\n';
    auto slash = path_.rfind('/');
    if (slash != std::string::npos) FileUtils::createDirectory(path_.substr(0, slash));
    if (!FileUtils::writeStringToFile(out.str(), path_)) {
        log("settings store: save failed");
        return false;
    }
    dirty_ = false;
    return true;
}

} // namespace engine
