#pragma once
// Unpacks a zip archive among the application's files into the writable
// directory on a thread of its own, reporting progress in percent. When it
// has finished it leaves the empty marker file "zipOver" in the writable
// directory.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class ZipArchive {
public:
    // The most an archive may unpack to, all entries together.
    static constexpr uint64_t DEFAULT_MAX_UNPACKED_BYTES = uint64_t(1) << 30;

    ZipArchive();
    virtual ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Starts the extraction thread unless one is running.
    void startDecompression(const std::string& zipPath);
    // The extraction itself (run on the extractor's thread).
    bool decompress();
    // The part of `path` before its last "/" or "\\"; the whole path when it has neither.
    static std::string basename(const std::string& path);
    int getCurProgress();

    bool isRunning() const { return running_; }
    // True when the last extraction ended in a failure.
    bool hasFailed() const { return failed_; }
    void setMaxUnpackedBytes(uint64_t bytes) { maxUnpacked_ = bytes; }

protected:
    // Stores the progress under the mutex.
    virtual void setProgress(int percent);

private:
    bool extractAll(const std::string& fullPath);

    int progress_ = 0;
    std::string path_;
    std::atomic<bool> running_{false};
    std::atomic<bool> failed_{false};
    std::mutex mutex_;
    std::thread worker_;
    uint64_t maxUnpacked_ = DEFAULT_MAX_UNPACKED_BYTES;
};
