#pragma once
// HTTP client: GET requests run by one worker thread (libcurl multi), a
// bounded number at a time, with every completion handed to the main thread.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class HttpClient;
struct HttpResponse;

// Runs on the main thread; the response lives for the call only.
using HttpCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

struct HttpRequest {
    enum class Type { GET };
    Type type = Type::GET;
    std::string url;
    // The caller's name for the request, handed back with the response.
    std::string tag;
    // Extra header lines, each whole ("Range: bytes=0-79").
    std::vector<std::string> headers;
    HttpCallback callback;
};

struct HttpResponse {
    HttpRequest request;
    // The transfer completed and the status is 2xx.
    bool succeed = false;
    // The HTTP status; 0 when no reply arrived.
    long responseCode = 0;
    // The body bytes received (also for a failed request: what arrived).
    std::vector<uint8_t> data;
    // Why the request failed (empty on success).
    std::string errorBuffer;
};

class HttpClient {
public:
    static constexpr size_t kDefaultMaxBodyBytes = size_t(64) << 20;
    static constexpr int kDefaultMaxInFlight = 10;

    static HttpClient* getInstance();

    // Queues a request; never blocks; safe from any thread. The callback runs
    // on the main thread in a later frame, also when the request is refused at
    // once (an address that is not http or https). Requests beyond the
    // in-flight limit wait in order.
    void send(HttpRequest request);

    // Client-wide time-outs in seconds, taken by each request when it is sent
    // (0 = none). The read time-out ends a transfer that receives nothing for
    // that long.
    void setTimeoutForConnect(int seconds) { connectTimeout_ = seconds; }
    int getTimeoutForConnect() const { return connectTimeout_; }
    void setTimeoutForRead(int seconds) { readTimeout_ = seconds; }
    int getTimeoutForRead() const { return readTimeout_; }

    // Transfers running at once (at least 1).
    void setMaxInFlight(int n) { maxInFlight_ = n < 1 ? 1 : n; }
    int getMaxInFlight() const { return maxInFlight_; }
    // A body larger than this fails the request (the transfer is stopped).
    void setMaxBodyBytes(size_t n) { maxBodyBytes_ = n; }
    size_t getMaxBodyBytes() const { return maxBodyBytes_; }

    // Requests sent whose completion has not yet been handed to the main thread.
    int pendingRequests() const { return pending_.load(); }

    // Stops the worker: running and waiting requests are dropped without a
    // completion, and the thread is joined. A later send starts it again.
    void shutdown();

private:
    struct Transfer;

    HttpClient();
    ~HttpClient();
    void run();
    void startTransfers(void* multi, std::vector<Transfer*>& running);
    void finish(Transfer* t, int curlCode);
    void complete(HttpResponse response);

    std::atomic<int> connectTimeout_{30};
    std::atomic<int> readTimeout_{60};
    std::atomic<int> maxInFlight_{kDefaultMaxInFlight};
    std::atomic<size_t> maxBodyBytes_{kDefaultMaxBodyBytes};
    std::atomic<int> pending_{0};

    std::mutex mutex_;
    std::deque<Transfer*> waiting_;
    bool stopping_ = false;
    void* multi_ = nullptr; // owned by the worker; wakeups under mutex_
    std::thread worker_;
};

} // namespace engine
