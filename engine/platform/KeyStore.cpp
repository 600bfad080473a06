/*
 * Reads a fixed-size secret from a file or, on request, makes a random one and stores it. getKey
 * tries readKey first and goes on to writeKey only when that fails and the caller asked for
 * creation. A new key is written to a temporary file and renamed into place, so the real path
 * holds either the old file or the complete new one.
 */
#include "engine/platform/KeyStore.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

bool readKey(const std::string& path, KeyStore::Key& key) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat st{};
    // A file of any other size, such as 31 bytes, counts as no key.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == off_t(KeyStore::KEY_BYTES);
    if (ok && (st.st_mode & 077) != 0) ::fchmod(fd, 0600);
    if (ok) ok = ::read(fd, key.data(), key.size()) == ssize_t(key.size());
    ::close(fd);
    return ok;
}

bool writeKey(const std::string& path, const KeyStore::Key& key) {
    std::string tmp = path + ".tmp";
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, key.data(), key.size()) == ssize_t(key.size());
    // The data is synced before the rename gives it its final name. "&& ok" stands last so that
    // fsync and close run even after a failed write.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

} // namespace

KeyStore& KeyStore::getInstance() {
    static KeyStore* k = new KeyStore();
    return *k;
}

std::string KeyStore::keyPath() const { return FileUtils::getInstance().getWritablePath() + "keystore.key"; }

bool KeyStore::getKey(Key& key, bool create) {
    if (sodium_init() < 0) return false;
    std::string path = keyPath();
    if (readKey(path, key)) return true;
    if (!create) return false;
    FileUtils::createDirectory(FileUtils::getInstance().getWritablePath());
    randombytes_buf(key.data(), key.size());
    if (!writeKey(path, key)) {
        log("cannot store the key file: %s", std::strerror(errno));
        // The wipe keeps the caller from using a key that the next start could not read back.
        sodium_memzero(key.data(), key.size());
        return false;
    }
    return true;
}

} // namespace engine
