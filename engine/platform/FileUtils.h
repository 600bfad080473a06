#pragma once
// File utilities: the writable directory, the search path, whole-file reads
// and writes, directories and sparse files.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();

    // The per-user data directory, always ending in "/". Defaults to
    // $HALCYRA_DATA_DIR, else $XDG_DATA_HOME/halcyra/, else ~/.local/share/halcyra/.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

    // The search path, in order. Entries end in "/".
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);

    // An absolute name is returned as is. A relative name is tried under each
    // search path in order; the first existing file wins. "" when not found.
    std::string fullPathForFilename(const std::string& name) const;
    // Existence through the search path (or of an absolute path).
    bool isFileExist(const std::string& name) const;
    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }
    static bool isDirectoryExist(const std::string& path);
    static bool exists(const std::string& fullPath);

    // Whole-file reads through the search path. Empty when missing.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;
    // Reads at most `limit` bytes; nullopt when missing or larger than the limit.
    std::optional<std::vector<uint8_t>> readFile(const std::string& name, size_t limit) const;

    // Writes a whole file: to "<path>.tmp", then renamed over the target, so a
    // failure never leaves a half-written file. Returns false on failure.
    static bool writeStringToFile(const std::string& data, const std::string& fullPath);
    static bool writeDataToFile(const void* data, size_t size, const std::string& fullPath);

    // Creates a directory and its parents, readable and writable by the user
    // only (0700).
    static bool createDirectory(const std::string& path);
    static bool removeFile(const std::string& path);
    static bool renameFile(const std::string& from, const std::string& to);
    static std::vector<std::string> listFiles(const std::string& dir);
    static int64_t getFileSize(const std::string& path); // -1 when missing
    // Sets the length of a file (grows it sparsely or cuts it); creates it when missing.
    static bool setFileLength(const std::string& path, int64_t length);

    // True when `name` is a relative path that stays below its base: not
    // empty, no leading "/", no "\\", no ".." segment, no control bytes.
    static bool isSafeRelativePath(const std::string& name);
    // Joins the writable directory and a relative name that must be safe;
    // "" when the name would escape the writable directory.
    std::string writablePathFor(const std::string& relativeName) const;

    // Names read from files (pictures, fonts and frame sheets named by
    // layouts, sheets and bitmap fonts, all of which the server can place in
    // the writable directory) may only lead inside the search paths and the
    // writable directory. isContainedName: the name holds no ".." segment and,
    // when absolute, lies below one of them. isContainedFile: the existing file
    // a name resolved to lies below one of them once links are followed.
    bool isContainedName(const std::string& name) const;
    bool isContainedFile(const std::string& fullPath) const;
    // fullPathForFilename for such a name: "" with `refused` set when either
    // check fails, "" alone when the file is missing.
    std::string fullPathForContainedName(const std::string& name, bool& refused) const;
    // Whether a file written at `path` lands inside the writable directory
    // once the links among its existing folders are followed.
    bool isWritableTarget(const std::string& path) const;

private:
    FileUtils();
    std::string writable_;
    std::vector<std::string> searchPaths_;
};

} // namespace engine
