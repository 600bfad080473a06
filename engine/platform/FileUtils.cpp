/*
 * Resolves names to files, reads and replaces whole files, and decides which names may be used at
 * all. Lookups go through fullPathForFilename(), which walks searchPaths_ in order, and the
 * reading functions build on it. Containment is judged in two stages: first the text of the name,
 * then the real location on disk with links followed. Both stages measure against writable_ and,
 * for reading, searchPaths_, so changing either changes what is accepted.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {
// An empty string stays empty; adding a slash would turn it into the file system root.
std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}
} // namespace

FileUtils& FileUtils::getInstance() {
    // The instance is never deleted, so destructors that run at exit can still use it.
    static FileUtils* f = new FileUtils();
    return *f;
}

FileUtils::FileUtils() {
    // A variable that is set but empty counts as unset and the next one is tried. HALCYRA_DATA_DIR
    // is used as it is, while the others get a subfolder: XDG_DATA_HOME=/x gives /x/halcyra/.
    if (const char* d = std::getenv("HALCYRA_DATA_DIR"); d && *d) {
        writable_ = withSlash(d);
    } else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
        writable_ = withSlash(x) + "halcyra/";
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        writable_ = withSlash(h) + ".local/share/halcyra/";
    } else {
        writable_ = "/tmp/halcyra/";
    }
}

std::string FileUtils::getWritablePath() const { return writable_; }

void FileUtils::setWritablePath(const std::string& dir) { writable_ = withSlash(dir); }

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (auto& p : paths) addSearchPath(p, false);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = withSlash(path);
    if (p.empty()) p = "./";
    // Entries are compared after the slash is added, so "data" and "data/" are one entry. A path
    // already listed keeps its place, even when front is true.
    for (auto& s : searchPaths_)
        if (s == p) return;
    if (front)
        searchPaths_.insert(searchPaths_.begin(), p);
    else
        searchPaths_.push_back(p);
}

bool FileUtils::exists(const std::string& fullPath) {
    struct stat st{};
    return !fullPath.empty() && ::stat(fullPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileUtils::isDirectoryExist(const std::string& path) {
    struct stat st{};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (isAbsolutePath(name)) return exists(name) ? name : "";
    for (auto& sp : searchPaths_) {
        std::string p = sp + name;
        if (exists(p)) return p;
    }
    // Only an empty search path falls back to the working directory; otherwise a name found under
    // no entry counts as missing.
    if (searchPaths_.empty() && exists(name)) return name;
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::optional<std::vector<uint8_t>> FileUtils::readFile(const std::string& name, size_t limit) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<uint8_t> out;
    // Room for the whole file at once: no growth leaves a larger block behind.
    struct stat st {};
    // The size serves only to reserve memory. The limit is enforced on the bytes really read, as a
    // file can grow after fstat() or report a size of 0. An empty file gives an empty vector, not
    // nullopt.
    if (::fstat(::fileno(f), &st) == 0 && st.st_size > 0 && uint64_t(st.st_size) <= limit)
        out.reserve(size_t(st.st_size));
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (out.size() + n > limit) {
            std::fclose(f);
            return std::nullopt;
        }
        out.insert(out.end(), buf, buf + n);
    }
    std::fclose(f);
    return out;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    // Missing, unreadable, empty and over 2 GiB all look the same to the caller here; readFile()
    // can tell an empty file from a failure.
    auto d = readFile(name, size_t(1) << 31);
    return d ? std::move(*d) : std::vector<uint8_t>{};
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    auto d = getDataFromFile(name);
    return std::string(d.begin(), d.end());
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) {
    return writeDataToFile(data.data(), data.size(), fullPath);
}

bool FileUtils::writeDataToFile(const void* data, size_t size, const std::string& fullPath) {
    if (fullPath.empty()) return false;
    std::string tmp = fullPath + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    bool ok = true;
    // write() may take only part of the data, so the loop continues from where it stopped. The
    // rename below happens only if the writes and close() succeeded, because some write errors
    // show up only at close().
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += w;
        left -= size_t(w);
    }
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(tmp.c_str(), fullPath.c_str()) != 0) ok = false;
    if (!ok) {
        log("cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
    }
    return ok;
}

bool FileUtils::createDirectory(const std::string& path) {
    if (path.empty()) return false;
    // Each missing folder is made 0700: the writable directory holds saved
    // logins and the key file, and the server fills it.
    fs::path target(path);
    fs::path made;
    // For /a/b/c this makes /a, /a/b and /a/b/c in turn. Folders that exist give EEXIST and keep
    // their mode. A trailing slash yields an empty last part, which is skipped. The check at the
    // end decides the result, since EEXIST is also what a plain file in the way gives.
    for (const fs::path& part : target) {
        made /= part;
        if (part.empty() || part == "/") continue;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) break;
    }
    return isDirectoryExist(path);
}

namespace {
// Only a whole segment counts: "a/../b" matches, "a..b" and "..." do not.
bool hasDotDotSegment(const std::string& name) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        size_t end = slash == std::string::npos ? name.size() : slash;
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return false;
}

bool isBelow(const std::string& path, std::string root) {
    if (root.empty()) return false;
    // The closing slash keeps /data2/x from passing as below /data. The root itself is not below
    // itself either.
    if (root.back() != '/') root += '/';
    return path.compare(0, root.size(), root) == 0;
}
} // namespace

bool FileUtils::isContainedName(const std::string& name) const {
    if (name.empty() || hasDotDotSegment(name)) return false;
    // A relative name passes on its text alone, since without ".." it cannot climb out of the
    // folder it is joined to. Links are not looked at here; isContainedFile() does that for a file
    // that exists.
    if (!isAbsolutePath(name)) return true;
    std::string normal = fs::path(name).lexically_normal().string();
    if (isBelow(normal, fs::absolute(writable_).lexically_normal().string())) return true;
    for (auto& sp : searchPaths_)
        if (isBelow(normal, fs::absolute(sp).lexically_normal().string())) return true;
    return false;
}

std::string FileUtils::fullPathForContainedName(const std::string& name, bool& refused) const {
    refused = !isContainedName(name);
    if (refused) return "";
    std::string full = fullPathForFilename(name);
    // A missing file leaves refused false, so the caller can tell "not there" from "not allowed".
    refused = !full.empty() && !isContainedFile(full);
    return refused ? std::string() : full;
}

bool FileUtils::isWritableTarget(const std::string& path) const {
    std::error_code ec;
    // canonical() fails for a path that does not exist, so the writable directory must have been
    // created before a target in it is accepted.
    fs::path root = fs::canonical(writable_, ec);
    if (ec) return false;
    // The deepest folder of the path that exists, with its links followed.
    fs::path dir = fs::path(path).parent_path();
    while (!dir.empty() && !fs::exists(dir, ec)) dir = dir.parent_path();
    fs::path real = fs::canonical(dir.empty() ? fs::path(".") : dir, ec);
    if (ec) return false;
    std::string r = real.string(), w = root.string();
    // Equality matters for folders not made yet: with root /d, the target /d/new/f has /d as its
    // deepest existing folder, which is the root itself.
    return r == w || isBelow(r, w);
}

bool FileUtils::isContainedFile(const std::string& fullPath) const {
    std::error_code ec;
    fs::path real = fs::canonical(fullPath, ec);
    if (ec) return false;
    auto below = [&](const std::string& root) {
        std::error_code e;
        fs::path r = fs::canonical(root, e);
        return !e && isBelow(real.string(), r.string());
    };
    if (below(writable_)) return true;
    for (auto& sp : searchPaths_)
        if (below(sp)) return true;
    // Without search paths names are looked up from the working directory.
    return searchPaths_.empty() && below(".");
}

bool FileUtils::removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool FileUtils::renameFile(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

std::vector<std::string> FileUtils::listFiles(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    // The error_code overloads keep this from throwing on a failed directory read: a missing
    // directory gives an empty list. Subfolders are listed too, and the order is unspecified.
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        out.push_back(it->path().filename().string());
    return out;
}

int64_t FileUtils::getFileSize(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return int64_t(st.st_size);
}

bool FileUtils::setFileLength(const std::string& path, int64_t length) {
    if (length < 0) return false;
    // Without O_TRUNC the bytes up to the new length survive; growth reads back as zeros.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::ftruncate(fd, off_t(length)) == 0;
    ::close(fd);
    return ok;
}

bool FileUtils::isSafeRelativePath(const std::string& name) {
    if (name.empty() || name[0] == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string seg = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (seg == ".." || seg == ".") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // The unsigned type matters: as signed chars, bytes from 0x80 up would be negative and fail
    // the < 0x20 test, which would refuse UTF-8 names.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
    return true;
}

std::string FileUtils::writablePathFor(const std::string& relativeName) const {
    if (!isSafeRelativePath(relativeName)) {
        log("refused unsafe file name");
        return "";
    }
    return writable_ + relativeName;
}

} // namespace engine
