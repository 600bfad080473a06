/*
 * Carries queued downloads from the main thread to a worker and their results back. start()
 * validates address and target, then pushes a counted reference into DownloadQueue. There fetch()
 * streams the body through onData into a temporary file, and progress and outcome return through
 * the scheduler's main-thread queue. mutex_ guards the job list and the thread handle; stopping_
 * is atomic as well, so that a running transfer can poll it without the lock.
 */
#include "engine/platform/Downloader.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/WebAddress.h"

namespace engine {

namespace {

bool endsWith(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// One transfer into an open temporary file.
struct FileSink {
    int fd = -1;
    int64_t written = 0;
    int64_t max = 0;
    bool writeFailed = false;
    bool tooLarge = false;
    const std::atomic<bool>* stopping = nullptr;
    int lastPercent = -1;
    int64_t lastNow = -1;
    std::function<void(int64_t now, int64_t total, int percent)> report;
};

// Curl takes a return value other than the chunk size as a write error and ends the transfer, so
// both failure paths return 0 and leave a flag that tells fetch() the reason. With max 100 and
// written 90, a chunk of 10 is accepted, while one of 11 sets tooLarge before a byte of it is
// written.
size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<FileSink*>(user);
    size_t n = size * count;
    if (sink->written + int64_t(n) > sink->max) {
        sink->tooLarge = true;
        return 0;
    }
    size_t done = 0;
    while (done < n) {
        ssize_t w = ::write(sink->fd, data + done, n - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            sink->writeFailed = true;
            return 0;
        }
        done += size_t(w);
    }
    sink->written += int64_t(n);
    return n;
}

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* sink = static_cast<FileSink*>(user);
    if (sink->stopping->load()) return 1; // abandons the transfer
    if (total <= 0 || now == sink->lastNow) return 0;
    int percent = int(now * 100 / total);
    if (percent > 100) percent = 100;
    // Curl calls this far more often than the percentage changes, so only a change is reported. Of
    // 200 bytes, 150 give 75 and 151 give 75 again, which queues nothing. lastPercent starts at
    // -1, so that 0 percent counts as a change too.
    if (percent != sink->lastPercent) {
        sink->lastPercent = percent;
        sink->lastNow = now;
        sink->report(int64_t(now), int64_t(total), percent);
    }
    return 0;
}

} // namespace

// The one worker that runs downloads in order.
class DownloadQueue {
public:
    static DownloadQueue& instance() {
        Director::getInstance(); // outlives this queue at exit
        static DownloadQueue q;
        return q;
    }
    ~DownloadQueue() { shutdown(); }

    void push(RefPtr<Downloader> d) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return; // shutdown() is joining the worker
        jobs_.push_back(std::move(d));
        // The thread starts with the first job, and again with the first one after a shutdown(),
        // which leaves worker_ empty.
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
        wake_.notify_one();
    }

    // The join happens outside the lock, because run() needs mutex_ to leave its wait and see
    // stopping_. The flag is cleared only after the join; cleared earlier, the worker could miss
    // it and go on waiting.
    void shutdown() {
        std::thread worker;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            jobs_.clear();
            worker = std::move(worker_);
        }
        wake_.notify_all();
        if (worker.joinable()) worker.join();
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = false;
    }

    std::atomic<int64_t> maxFileBytes{Downloader::kDefaultMaxFileBytes};

private:
    void run() {
        initCurlOnce();
        for (;;) {
            RefPtr<Downloader> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stopping_.load() || !jobs_.empty(); });
                if (stopping_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            fetch(std::move(job));
        }
    }

    void fetch(RefPtr<Downloader> job) {
        const std::string& path = job->path_;
        std::string tmp = path + ".download";
        size_t slash = path.rfind('/');
        if (slash != std::string::npos && slash > 0) FileUtils::createDirectory(path.substr(0, slash));
        // The temporary file lies beside the target, so that rename() stays within one file system
        // and replaces the target in one step. O_TRUNC drops what an earlier attempt left behind.
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            log("download: cannot create %s: %s", tmp.c_str(), std::strerror(errno));
            finish(std::move(job), Downloader::kErrorCreateFile);
            return;
        }
        FileSink sink;
        sink.fd = fd;
        sink.max = maxFileBytes.load();
        sink.stopping = &stopping_;
        // A plain pointer is enough: job keeps the object alive until finish() takes it over, and
        // report is not called after that. post() takes its own reference for the queued function.
        Downloader* d = job.get();
        sink.report = [d](int64_t now, int64_t total, int percent) {
            d->post([now, total, percent](Downloader& self) {
                if (self.onSize_) self.onSize_(now, total);
                if (self.onProgress_) self.onProgress_(percent);
            });
        };

        CURL* easy = curl_easy_init();
        CURLcode code = CURLE_FAILED_INIT;
        long status = 0;
        char error[CURL_ERROR_SIZE] = {};
        if (easy) {
            applyTransferOptions(easy, job->url_, Downloader::kConnectTimeoutSeconds,
                                 Downloader::kReadTimeoutSeconds);
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onData);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
            curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
            curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &sink);
            // This lets curl refuse a file by its announced size; onData counts the bytes for a
            // server that announces none.
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(sink.max));
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
            code = curl_easy_perform(easy);
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            curl_easy_cleanup(easy);
        }
        bool closed = ::close(fd) == 0;
        if (stopping_) {
            ::unlink(tmp.c_str());
            return; // abandoned: no callback
        }
        // -1 stands for success because the failure codes start at 0, hence the tests for >= 0
        // here and in finish().
        int outcome = -1;
        if (sink.writeFailed || !closed) {
            log("download: cannot write %s", tmp.c_str());
            outcome = Downloader::kErrorCreateFile;
        } else if (code != CURLE_OK || status < 200 || status > 299) {
            // tooLarge is asked first: a stop in onData reaches curl as a plain write error, whose
            // text would hide the real reason.
            std::string why = sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED
                                  ? "larger than " + std::to_string(sink.max) + " bytes"
                              : code != CURLE_OK ? std::string(error[0] ? error : curl_easy_strerror(code))
                                                 : "HTTP status " + std::to_string(status);
            log("download: %s failed: %s", job->url_.c_str(), why.c_str());
            outcome = Downloader::kErrorNetwork;
        } else if (::rename(tmp.c_str(), path.c_str()) != 0) {
            log("download: cannot move %s into place: %s", path.c_str(), std::strerror(errno));
            outcome = Downloader::kErrorCreateFile;
        }
        // A transfer of unknown size reports no percentage on the way, so success adds a closing
        // 100, queued ahead of the outcome. If onProgress has already reported 100, it is not
        // repeated.
        if (outcome >= 0)
            ::unlink(tmp.c_str());
        else if (sink.lastPercent != 100)
            sink.report(sink.written, sink.written, 100);
        finish(std::move(job), outcome);
    }

    // Hands the outcome to the main thread; the worker's reference to the job
    // moves with it, so the downloader (and what its callbacks hold) is
    // released there, never on this thread.
    void finish(RefPtr<Downloader> job, int failure) {
        Director::getInstance().getScheduler().performFunctionInMainThread([job = std::move(job), failure]() {
            if (failure >= 0) {
                if (job->onError_) job->onError_(failure);
                return;
            }
            // onError_ also runs after a success, with the arrival code: a path ending in .map
            // gives onSuccess_() and then onError_(6).
            if (job->onSuccess_) job->onSuccess_();
            if (job->onError_) job->onError_(Downloader::arrivalCode(job->path_));
        });
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<RefPtr<Downloader>> jobs_;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

RefPtr<Downloader> Downloader::create(const std::string& url, const std::string& /*versionFileUrl*/,
                                      const std::string& storagePath) {
    return RefPtr<Downloader>(new Downloader(url, storagePath));
}

int Downloader::arrivalCode(const std::string& path) {
    if (endsWith(path, ".psk")) return kArrivedPsk;
    if (endsWith(path, ".map")) return kArrivedMap;
    return kArrivedOther;
}

void Downloader::setMaxFileBytes(int64_t bytes) { DownloadQueue::instance().maxFileBytes = bytes; }

void Downloader::shutdown() { DownloadQueue::instance().shutdown(); }

void Downloader::post(std::function<void(Downloader&)> fn) {
    // This reference keeps the downloader alive until the queued function has run, even if its
    // owner lets go in the meantime.
    RefPtr<Downloader> self(this);
    Director::getInstance().getScheduler().performFunctionInMainThread(
        [self, fn = std::move(fn)]() { fn(*self); });
}

bool Downloader::validate(int& code) const {
    if (!isWebAddress(url_)) {
        log("download: refused address %s: not http or https", loggableAddress(url_).c_str());
        code = kErrorNetwork;
        return false;
    }
    std::string base = FileUtils::getInstance().getWritablePath();
    // With base /d/ the path /d/a/b.map leaves a/b.map for the name check, while /d/ itself is
    // refused because no name remains. isWritableTarget() comes last and follows links on disk,
    // which the text of the path cannot show.
    if (path_.size() <= base.size() || path_.compare(0, base.size(), base) != 0 ||
        !FileUtils::isSafeRelativePath(path_.substr(base.size())) ||
        !FileUtils::getInstance().isWritableTarget(path_)) {
        log("download: refused target %s: not inside the writable directory", path_.c_str());
        code = kErrorCreateFile;
        return false;
    }
    return true;
}

bool Downloader::check() {
    int code = 0;
    if (validate(code)) {
        checked_ = true;
        return true;
    }
    post([code](Downloader& self) {
        if (self.onError_) self.onError_(code);
    });
    return false;
}

bool Downloader::start() {
    if (!checked_ && !check()) return false;
    // One check() serves one start(). Clearing the flag makes a second start() validate again,
    // since the writable directory may have changed by then.
    checked_ = false;
    DownloadQueue::instance().push(RefPtr<Downloader>(this));
    return true;
}

} // namespace engine
