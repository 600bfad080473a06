/*
 * Unpacks a zip archive into the writable directory on a worker thread. startDecompression resets
 * the progress and starts the thread, which runs decompress and through it extractAll. The whole
 * archive is first read into memory, and minizip reads it there through the mem... callbacks.
 * Entries are checked and written one by one, and the first bad one ends the run, leaving earlier
 * files in place. Other threads follow the run through the mutex-guarded progress and the atomic
 * running and failed flags.
 */
#include "images/ZipArchive.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "images/KXImages.h"

namespace {

constexpr size_t kChunk = 20480;
constexpr size_t kMaxName = 512;
// Limits the packed archive to 2^30 bytes, because all of it is held in memory at once; the
// unpacked size has its own limit in maxUnpacked_.
constexpr size_t kMaxArchiveBytes = size_t(1) << 30;

// minizip's file functions over an archive held in memory.
struct MemoryArchive {
    const uint8_t* data = nullptr;
    uint64_t size = 0;
    uint64_t pos = 0;
};

// Accepts reading only. The MemoryArchive itself serves as the stream, so one archive supports one
// open handle at a time.
voidpf ZCALLBACK memOpen(voidpf opaque, const void* /*name*/, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    auto* m = static_cast<MemoryArchive*>(opaque);
    m->pos = 0;
    return m;
}

uLong ZCALLBACK memRead(voidpf /*opaque*/, voidpf stream, void* buf, uLong size) {
    auto* m = static_cast<MemoryArchive*>(stream);
    // Reads stop at the end: with size 100 and pos 90, a request for 32 bytes returns 10 and
    // leaves pos at 100.
    uint64_t left = m->pos < m->size ? m->size - m->pos : 0;
    uLong n = left < size ? static_cast<uLong>(left) : size;
    if (n) std::memcpy(buf, m->data + m->pos, n);
    m->pos += n;
    return n;
}

uLong ZCALLBACK memWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK memTell(voidpf /*opaque*/, voidpf stream) { return static_cast<MemoryArchive*>(stream)->pos; }

long ZCALLBACK memSeek(voidpf /*opaque*/, voidpf stream, ZPOS64_T offset, int origin) {
    auto* m = static_cast<MemoryArchive*>(stream);
    uint64_t base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = m->pos; break;
    case ZLIB_FILEFUNC_SEEK_END: base = m->size; break;
    default: return -1;
    }
    // offset is unsigned, so a seek only goes forward from its base. Testing offset alone first
    // keeps base + offset from wrapping. With size 100 and pos 40, seeking 70 from the current
    // place gives 110 and is refused.
    if (offset > m->size || base + offset > m->size) return -1;
    m->pos = base + offset;
    return 0;
}

// Nothing to free: the bytes belong to extractAll, which keeps them until the zip is closed.
int ZCALLBACK memClose(voidpf, voidpf) { return 0; }
int ZCALLBACK memError(voidpf, voidpf) { return 0; }

void fillMemoryFileFuncs(zlib_filefunc64_def* def, MemoryArchive* m) {
    def->zopen64_file = memOpen;
    def->zread_file = memRead;
    def->zwrite_file = memWrite;
    def->ztell64_file = memTell;
    def->zseek64_file = memSeek;
    def->zclose_file = memClose;
    def->zerror_file = memError;
    def->opaque = m;
}

// An entry made on a Unix host with a file type other than a plain file or a folder (a link, a device).
bool isSpecialEntry(const unz_file_info64& info) {
    if ((info.version >> 8) != 3) return false;
    // The upper 16 bits hold the Unix mode. A mode of 0120777 has the link type and is refused; a
    // mode without any type bits is let through as an ordinary entry.
    unsigned mode = static_cast<unsigned>(info.external_fa >> 16) & S_IFMT;
    return mode != 0 && mode != S_IFREG && mode != S_IFDIR;
}

} // namespace

ZipArchive::ZipArchive() = default;

// Waits for a running extraction to end, which may take a while; destroying a joinable std::thread
// would end the program.
ZipArchive::~ZipArchive() {
    if (worker_.joinable()) worker_.join();
}

// Gives the folder, not the file name: "maps/a.bin" and "maps/" both give "maps".
std::string ZipArchive::basename(const std::string& path) {
    size_t p = path.find_last_of("/\\");
    return p == std::string::npos ? path : path.substr(0, p);
}

int ZipArchive::getCurProgress() {
    std::lock_guard<std::mutex> lock(mutex_);
    return progress_;
}

void ZipArchive::setProgress(int percent) {
    std::lock_guard<std::mutex> lock(mutex_);
    progress_ = percent;
}

void ZipArchive::startDecompression(const std::string& zipPath) {
    // exchange tests and sets in one step, so of two calls at once only one starts a thread; the
    // other's path is ignored.
    if (running_.exchange(true)) return;
    // A finished thread stays joinable until joined, and assigning over a joinable std::thread
    // ends the program. After the join nobody else uses path_, so it can be set without the lock.
    if (worker_.joinable()) worker_.join(); // the previous run has ended
    {
        // A new run starts from nothing, so a failure cannot show the last run's 100.
        std::lock_guard<std::mutex> lock(mutex_);
        progress_ = 0;
    }
    path_ = zipPath;
    worker_ = std::thread([this] { decompress(); });
}

bool ZipArchive::decompress() {
    running_ = true;
    bool ok = false;
    // A bare file name such as "a.zip" is refused; the path needs at least one separator.
    if (path_.find_first_of("/\\") == std::string::npos) {
        engine::log("zip: no root path given for the zip file %s", path_.c_str());
    } else {
        std::string full = engine::FileUtils::getInstance().fullPathForFilename(path_);
        if (full.empty())
            engine::log("zip: archive %s not found", path_.c_str());
        else
            ok = extractAll(full);
    }
    // Libraries found missing before look again: the archive may have
    // brought them (even one that failed half-way wrote some files).
    NoteLibraryFileChanged();
    // Stored before running_ is cleared, so whoever sees the run ended also reads its own result,
    // not the previous one.
    failed_ = !ok;
    running_ = false;
    return ok;
}

bool ZipArchive::extractAll(const std::string& fullPath) {
    auto& fu = engine::FileUtils::getInstance();
    const std::string W = fu.getWritablePath();
    auto bytes = fu.readFile(fullPath, kMaxArchiveBytes);
    if (!bytes || bytes->empty()) {
        engine::log("zip: cannot read the zip file %s", fullPath.c_str());
        return false;
    }
    MemoryArchive mem{bytes->data(), bytes->size(), 0};
    zlib_filefunc64_def funcs;
    fillMemoryFileFuncs(&funcs, &mem);
    unzFile zip = unzOpen2_64(fullPath.c_str(), &funcs);
    if (!zip) {
        engine::log("zip: cannot open the zip file %s", fullPath.c_str());
        return false;
    }
    unz_global_info64 global;
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
        engine::log("zip: cannot read the global information of %s", fullPath.c_str());
        unzClose(zip);
        return false;
    }
    // Closes the zip, so it may be used only before an output file is opened; later errors have to
    // close the descriptor as well.
    auto fail = [&](const char* what, const std::string& name) {
        engine::log("zip: %s: %s", what, name.c_str());
        unzClose(zip);
        return false;
    };
    const uint64_t count = global.number_entry;
    uint64_t unpacked = 0;
    std::vector<char> buffer(kChunk);
    for (uint64_t j = 1; j <= count; ++j) {
        unz_file_info64 info;
        // The extra byte stays zero, so a name of the full 512 bytes is still terminated for
        // strlen.
        char nameBuf[kMaxName + 1] = {};
        if (unzGetCurrentFileInfo64(zip, &info, nameBuf, kMaxName, nullptr, 0, nullptr, 0) != UNZ_OK)
            return fail("cannot read the entry information", fullPath);
        // Built from the stated length, not up to the first zero, so a name with a zero byte
        // inside comes out longer than strlen says and is refused below.
        std::string name(nameBuf, std::min<size_t>(info.size_filename, kMaxName));
        bool isDir = !name.empty() && name.back() == '/';
        std::string rel = isDir ? name.substr(0, name.size() - 1) : name;
        // Entries stay inside the writable directory.
        if (name.size() != std::strlen(nameBuf) || info.size_filename > kMaxName ||
            !engine::FileUtils::isSafeRelativePath(rel) || rel.find("//") != std::string::npos ||
            isSpecialEntry(info))
            return fail("refused entry name", name);
        // Written as a subtraction so that a huge stated size cannot wrap the sum; unpacked never
        // exceeds the limit here. With a limit of 1000 and 900 used, an entry of 101 is refused.
        if (info.uncompressed_size > maxUnpacked_ - unpacked) return fail("archive unpacks too large", name);
        std::string target = W + name;
        if (isDir) {
            if (!engine::FileUtils::createDirectory(basename(target)))
                return fail("cannot create the directory", name);
        } else {
            std::string dir = basename(target);
            if (!engine::FileUtils::isDirectoryExist(dir) && !engine::FileUtils::createDirectory(dir))
                return fail("cannot create the directory", name);
            if (unzOpenCurrentFile(zip) != UNZ_OK) return fail("cannot extract the file", name);
            // O_TRUNC replaces an existing file, and O_NOFOLLOW makes the open fail if the target
            // itself is a symbolic link.
            int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
            if (fd < 0) {
                engine::log("zip: cannot open %s for writing, error %d", target.c_str(), errno);
                unzCloseCurrentFile(zip);
                unzClose(zip);
                return false;
            }
            bool ok = true;
            for (;;) {
                int n = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
                if (n == 0) break;
                if (n < 0) {
                    engine::log("zip: error %d reading %s", n, name.c_str());
                    ok = false;
                    break;
                }
                unpacked += static_cast<uint64_t>(n);
                // Counts the bytes that really come out, since the size stated in the entry need
                // not match them.
                if (unpacked > maxUnpacked_) {
                    engine::log("zip: archive unpacks too large: %s", name.c_str());
                    ok = false;
                    break;
                }
                // A short write counts as a failure too; it is not continued.
                if (::write(fd, buffer.data(), static_cast<size_t>(n)) != n) {
                    engine::log("zip: cannot write %s, error %d", target.c_str(), errno);
                    ok = false;
                    break;
                }
            }
            if (::close(fd) != 0) ok = false;
            // A damaged entry shows as a checksum error when it is closed.
            if (unzCloseCurrentFile(zip) != UNZ_OK && ok) {
                engine::log("zip: damaged entry %s", name.c_str());
                ok = false;
            }
            if (!ok) {
                ::unlink(target.c_str());
                unzClose(zip);
                return false;
            }
        }
        // Not called after the last entry, where minizip reports the end of the list, which would
        // look like an error.
        if (j < count && unzGoToNextFile(zip) != UNZ_OK) return fail("cannot move to the next entry", name);
        // With three entries the progress goes 33, 66, 100. An empty archive never gets here and
        // is set to 100 after the loop.
        setProgress(static_cast<int>(j * 100 / count));
    }
    unzClose(zip);
    if (count == 0) setProgress(100);
    // Created only after every entry succeeded, so it marks a complete run. Failing to create it
    // is logged but does not fail the extraction.
    int fd = ::open((W + "zipOver").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        engine::log("save file error.");
    else
        ::close(fd);
    return true;
}
