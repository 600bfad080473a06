#pragma once
// Whole-file downloader: fetches one address into one file of the writable
// directory. Downloads run one at a time, in order, on a worker thread of
// their own; the file is written to "<path>.download" and renamed into place
// only when the transfer is complete and the status is 2xx, so a failure
// never leaves a partial file (an older copy stays as it was). Every callback
// runs on the main thread.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class Downloader : public Ref {
public:
    // Codes handed to the error callback. Failures: the local file could not
    // be created or written, or the download failed. After the success
    // callback, the kind of file that arrived: by the ending of its path.
    enum Code {
        kErrorCreateFile = 0,
        kErrorNetwork = 1,
        kArrivedOther = 3,
        kArrivedPsk = 4,
        kArrivedMap = 6,
    };

    static constexpr int kConnectTimeoutSeconds = 30;
    static constexpr int kReadTimeoutSeconds = 180;
    static constexpr int64_t kDefaultMaxFileBytes = int64_t(1) << 30;

    // `versionFileUrl` is accepted for callers that name one; nothing reads it.
    // `storagePath` is a full path that must lie inside the writable directory.
    static RefPtr<Downloader> create(const std::string& url, const std::string& versionFileUrl,
                                     const std::string& storagePath);

    void setProgressCallback(std::function<void(int percent)> cb) { onProgress_ = std::move(cb); }
    void setSuccessCallback(std::function<void()> cb) { onSuccess_ = std::move(cb); }
    void setErrorCallback(std::function<void(int code)> cb) { onError_ = std::move(cb); }
    // Bytes received so far and bytes expected (0 while unknown).
    void setSizeCallback(std::function<void(int64_t received, int64_t expected)> cb) { onSize_ = std::move(cb); }

    // True when the file is to be fetched: an http or https address and a
    // path inside the writable directory. Otherwise logs why and reports
    // kErrorNetwork (address) or kErrorCreateFile (path) in a later frame.
    bool check();
    // Queues the download (after check()); false when check() fails.
    bool start();

    const std::string& url() const { return url_; }
    const std::string& storagePath() const { return path_; }

    // Arrival code for a path: ".psk" 4, ".map" 6, anything else 3.
    static int arrivalCode(const std::string& path);
    // Largest file accepted (a larger one fails with kErrorNetwork).
    static void setMaxFileBytes(int64_t bytes);
    // Stops the worker: the running download is abandoned (its temporary
    // file removed), queued ones are dropped, no callback follows; the
    // thread is joined. A later start() runs the worker again.
    static void shutdown();

private:
    friend class DownloadQueue;
    Downloader(std::string url, std::string path) : url_(std::move(url)), path_(std::move(path)) {}
    bool validate(int& code) const;
    void post(std::function<void(Downloader&)> fn);

    std::string url_;
    std::string path_;
    bool checked_ = false;
    std::function<void(int)> onProgress_;
    std::function<void()> onSuccess_;
    std::function<void(int)> onError_;
    std::function<void(int64_t, int64_t)> onSize_;
};

} // namespace engine
