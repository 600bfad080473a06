#pragma once
// The settings store: floats by key. A missing key reads 0. Values persist in
// "settings.txt" in the writable directory (one "key value" per line) once
// flushed; the host flushes the store at the application's orderly end.
#include <map>
#include <string>

namespace engine {

class UserDefault {
public:
    static UserDefault& getInstance();

    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    void setFloatForKey(const std::string& key, float value);
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    // Writes the store to disk when a value changed since it was last read or
    // written. Returns false on failure (the changes stay to be written).
    bool flush();

    // Where the store lives; "" keeps it in memory only (tests). Loads the file.
    void setStorePath(const std::string& fullPath);
    const std::string& getStorePath() const { return path_; }
    void clear() {
        values_.clear();
        dirty_ = true;
    }

private:
    UserDefault();
    void load();
    void readFile();
    std::string path_;
    bool loaded_ = false;
    bool memoryOnly_ = false;
    bool dirty_ = false; // values changed since the file was read or written
    std::map<std::string, float> values_;
};

} // namespace engine
