#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: serves in-memory files by
// path, honours "Range: bytes=a-b" with 206, and can be told to ignore Range,
// answer an error status, cut a body short or delay a reply. One request per
// connection ("Connection: close"). Every wait is bounded; stop() (or the
// destructor) joins every thread.
#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// `n` bytes of a fixed pattern that does not repeat at short periods, for
// file bodies whose ranges must come back exactly.
std::string testBytes(size_t n);

class HttpTestServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::vector<std::string> headers; // each line as received, without CR LF
        // The value of the first header of that name (any case), "" when none.
        std::string header(const std::string& name) const;
    };

    HttpTestServer() = default;
    ~HttpTestServer() { stop(); }
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    // Listens on 127.0.0.1 with a port chosen by the system.
    bool start();
    void stop();
    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + path.
    std::string url(const std::string& path) const;

    void setFile(const std::string& path, std::string bytes);
    // Answer every Range request with 200 and the whole file.
    void setIgnoreRange(bool ignore) { ignoreRange_ = ignore; }
    // Answer this path with the status (404, 500, ...) and a short body;
    // with `times`, only its next `times` requests (the later ones as usual).
    void setStatus(const std::string& path, int status, int times = -1);
    // Announce the full length but send only `bytes` of the body, then close.
    void setCutShort(const std::string& path, size_t bytes);
    // Wait this long after reading the request before answering ("" = every path).
    void setDelay(const std::string& path, int ms);

    std::vector<Request> requests() const;
    size_t requestCount() const;
    // Requests accepted and not yet answered: now, and the most seen at once.
    int concurrent() const { return active_.load(); }
    int maxConcurrent() const { return maxActive_.load(); }

private:
    struct Rule {
        int status = 0;
        int statusTimes = -1; // answers left with the status; -1 every one
        long cutAfter = -1;
        int delayMs = 0;
    };
    void acceptLoop();
    void serve(int fd);
    bool readRequest(int fd, Request& out);
    std::string respond(const Request& req, size_t& sendBytes);
    bool sleepUnlessStopped(int ms);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> ignoreRange_{false};
    std::atomic<int> active_{0};
    std::atomic<int> maxActive_{0};
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::map<std::string, Rule> rules_;
    std::vector<Request> requests_;
    std::vector<std::thread> connections_;
};

} // namespace testsupport
