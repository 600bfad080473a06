/*
 * Runs GET requests in parallel on one worker thread with a curl multi handle. send() puts a
 * Transfer into waiting_, the worker moves it to its own running list when a slot is free, and
 * finish() turns it into a response that complete() queues for the main thread. mutex_ guards
 * waiting_, worker_ and multi_, while the curl handles are used by the worker alone. pending_
 * counts a request from send() until its completion is queued or it is dropped.
 */
#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/WebAddress.h"

namespace engine {

namespace {

// The body of one transfer, stopped once it grows past its cap.
struct BodySink {
    std::vector<uint8_t> bytes;
    size_t max = 0;
    bool overCap = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    size_t n = size * count;
    // Subtracting from the cap avoids an overflow in size + n, and min() keeps the difference from
    // wrapping below 0. With max 10 and 8 bytes held, 2 more fit and 3 set overCap.
    if (n > sink->max - std::min(sink->max, sink->bytes.size())) {
        sink->overCap = true;
        return 0; // ends the transfer with a write error
    }
    sink->bytes.insert(sink->bytes.end(), reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + n);
    return n;
}

} // namespace

struct HttpClient::Transfer {
    HttpRequest request;
    long connectSeconds = 0;
    long readSeconds = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    BodySink body;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The easy handle goes first, because it still refers to the header list and the error
        // buffer.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

HttpClient* HttpClient::getInstance() {
    // Built after the director, so it is destroyed (and its thread joined)
    // before the director goes at exit.
    Director::getInstance();
    static HttpClient client;
    return &client;
}

HttpClient::HttpClient() { initCurlOnce(); }

HttpClient::~HttpClient() { shutdown(); }

void HttpClient::send(HttpRequest request) {
    ++pending_;
    if (!isWebAddress(request.url)) {
        HttpResponse r;
        r.request = std::move(request);
        r.errorBuffer = "not an http or https address";
        log("http: refused GET %s: %s", loggableAddress(r.request.url).c_str(), r.errorBuffer.c_str());
        complete(std::move(r));
        return;
    }
    auto* t = new Transfer;
    t->request = std::move(request);
    // The limits are copied now, so a later change of the settings affects only requests sent
    // after it.
    t->connectSeconds = connectTimeout_.load();
    t->readSeconds = readTimeout_.load();
    t->body.max = maxBodyBytes_.load();
    std::unique_lock<std::mutex> lock(mutex_);
    if (stopping_) { // shutdown() is joining the worker
        lock.unlock();
        finish(t, CURLE_ABORTED_BY_CALLBACK);
        return;
    }
    waiting_.push_back(t);
    if (!worker_.joinable())
        worker_ = std::thread([this] { run(); });
    else if (multi_)
        curl_multi_wakeup(multi_);
}

// Joins without the lock, which run() needs in order to stop. Requests still waiting are dropped
// without a callback, and run() does the same for those in flight; both lower pending_.
void HttpClient::shutdown() {
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        if (multi_) curl_multi_wakeup(multi_);
        worker = std::move(worker_);
    }
    if (worker.joinable()) worker.join();
    std::lock_guard<std::mutex> lock(mutex_);
    for (Transfer* t : waiting_) {
        delete t;
        --pending_;
    }
    waiting_.clear();
    stopping_ = false;
}

void HttpClient::startTransfers(void* multiHandle, std::vector<Transfer*>& running) {
    CURLM* multi = multiHandle;
    std::vector<Transfer*> starting;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The lock covers only the taking of requests, not the curl setup below. With a maximum of
        // 4 and 3 running, one is taken.
        while (!waiting_.empty() && int(running.size() + starting.size()) < maxInFlight_.load()) {
            starting.push_back(waiting_.front());
            waiting_.pop_front();
        }
    }
    for (Transfer* t : starting) {
        t->easy = curl_easy_init();
        if (!t->easy) {
            finish(t, CURLE_FAILED_INIT);
            continue;
        }
        applyTransferOptions(t->easy, t->request.url, t->connectSeconds, t->readSeconds);
        for (const auto& line : t->request.headers) {
            // A line break inside an entry would turn it into more than one header line.
            if (line.find_first_of("\r\n") != std::string::npos) {
                log("http: dropped a header line with a line break for %s", t->request.url.c_str());
                continue;
            }
            t->headers = curl_slist_append(t->headers, line.c_str());
        }
        if (t->headers) curl_easy_setopt(t->easy, CURLOPT_HTTPHEADER, t->headers);
        curl_easy_setopt(t->easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(t->easy, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(t->easy, CURLOPT_WRITEDATA, &t->body);
        curl_easy_setopt(t->easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t->body.max));
        curl_easy_setopt(t->easy, CURLOPT_ERRORBUFFER, t->error);
        curl_easy_setopt(t->easy, CURLOPT_PRIVATE, t);
        if (curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
            finish(t, CURLE_FAILED_INIT);
            continue;
        }
        running.push_back(t);
    }
}

void HttpClient::run() {
    CURLM* multi = curl_multi_init();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        multi_ = multi;
    }
    std::vector<Transfer*> running;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) break;
        }
        startTransfers(multi, running);
        int active = 0;
        curl_multi_perform(multi, &active);
        bool finished = false;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            char* priv = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
            auto* t = reinterpret_cast<Transfer*>(priv);
            // The result is copied first because msg is no longer valid once its handle is
            // removed. The removal in turn must precede finish(), which deletes the transfer and
            // its easy handle.
            CURLcode code = msg->data.result;
            curl_multi_remove_handle(multi, msg->easy_handle);
            running.erase(std::remove(running.begin(), running.end(), t), running.end());
            finish(t, code);
            finished = true;
        }
        if (finished) continue; // a slot is free: start the next one at once
        // Sleeps until there is network activity, at most 250 ms; send() and shutdown() cut the
        // wait short with a wakeup.
        curl_multi_poll(multi, nullptr, 0, 250, nullptr);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Cleared under the lock before the cleanup below, so that no other thread can wake a
        // handle that is gone.
        multi_ = nullptr;
    }
    for (Transfer* t : running) {
        curl_multi_remove_handle(multi, t->easy);
        delete t;
        --pending_;
    }
    curl_multi_cleanup(multi);
}

void HttpClient::finish(Transfer* t, int curlCode) {
    HttpResponse r;
    if (t->easy) curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.responseCode);
    r.succeed = curlCode == CURLE_OK && r.responseCode >= 200 && r.responseCode <= 299;
    // Tested first, because a stop in onBody reaches curl as a plain write error. A 404 takes the
    // last branch: succeed is false, but the body is still passed on in data.
    if (t->body.overCap || curlCode == CURLE_FILESIZE_EXCEEDED) {
        r.succeed = false;
        r.errorBuffer = "body larger than " + std::to_string(t->body.max) + " bytes";
    } else if (curlCode != CURLE_OK) {
        r.errorBuffer = t->error[0] ? t->error : curl_easy_strerror(CURLcode(curlCode));
    } else if (!r.succeed) {
        r.errorBuffer = "HTTP status " + std::to_string(r.responseCode);
    }
    if (!r.succeed) log("http: GET %s failed: %s", t->request.url.c_str(), r.errorBuffer.c_str());
    r.data = std::move(t->body.bytes);
    r.request = std::move(t->request);
    delete t;
    complete(std::move(r));
}

void HttpClient::complete(HttpResponse response) {
    Director::getInstance().getScheduler().performFunctionInMainThread(
        [this, r = std::move(response)]() mutable {
            // The response belongs to the queued function, so the pointer is valid only during the
            // callback.
            if (r.request.callback) r.request.callback(this, &r);
        });
    // Only now: a caller that sees no pending request finds its completion queued.
    --pending_;
}

} // namespace engine
