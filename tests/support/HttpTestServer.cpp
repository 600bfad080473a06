/*
 * Runs a loopback web server in which one thread accepts connections and hands each one it keeps
 * to a thread of its own for a single request. That thread reads the head, logs the request, waits
 * out a delay if a rule sets one, then builds the whole reply in memory and sends all or part of
 * it. Files, rules, the log and the thread list share mutex_, while the stop flag and the counters
 * are atomic. Waits are sliced or time-limited because stop() has to join the threads.
 */
#include "support/HttpTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testsupport {

namespace {

constexpr size_t kMaxRequestHead = 16 * 1024;
constexpr int kReadDeadlineMs = 3000;
// Limits the connections since start(), not the open ones: finished threads stay in connections_
// until stop() joins them.
constexpr int kMaxConnections = 256;

std::string lower(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

const char* reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// "bytes=a-b" or "bytes=a-" against a file of `size` bytes; false when unusable.
bool parseRange(const std::string& value, size_t size, size_t& first, size_t& last) {
    // For a file of 10 bytes, "bytes=2-5" gives 2 and 5, "bytes=8-" gives 8 and 9, and
    // "bytes=8-99" is clamped to 8 and 9. The suffix form "bytes=-5" and a list of ranges are
    // refused.
    if (value.rfind("bytes=", 0) != 0) return false;
    std::string span = value.substr(6);
    size_t dash = span.find('-');
    if (dash == std::string::npos || dash == 0) return false;
    char* end = nullptr;
    unsigned long long a = std::strtoull(span.c_str(), &end, 10);
    if (end != span.c_str() + dash) return false;
    unsigned long long b = size ? size - 1 : 0;
    if (dash + 1 < span.size()) {
        const char* bs = span.c_str() + dash + 1;
        b = std::strtoull(bs, &end, 10);
        if (*end != '\0') return false;
    }
    // An empty file fails here for every a, so size - 1 below cannot wrap.
    if (b < a || a >= size) return false;
    first = size_t(a);
    last = size_t(std::min<unsigned long long>(b, size - 1));
    return true;
}

bool sendAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE, which would end the test process. One call may take only part of the bytes,
        // hence the loop.
        ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

} // namespace

std::string testBytes(size_t n) {
    std::string s(n, '\0');
    // i * 7 alone would repeat every 256 bytes, so i / 251 shifts the later stretches: byte 0 is
    // 0, but byte 256 is (1792 + 1) & 0xff = 1.
    for (size_t i = 0; i < n; ++i) s[i] = char((i * 7 + i / 251) & 0xff);
    return s;
}

std::string HttpTestServer::Request::header(const std::string& name) const {
    std::string want = lower(name) + ":";
    for (const auto& line : headers) {
        if (lower(line.substr(0, want.size())) != want) continue;
        size_t v = want.size();
        while (v < line.size() && line[v] == ' ') ++v;
        return line.substr(v);
    }
    return "";
}

bool HttpTestServer::start() {
    if (listenFd_ >= 0) return true;
    // Non-blocking, so that accept4() cannot hang when a client leaves between the poll and the
    // accept.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return false;
    }
    listenFd_ = fd;
    port_ = ntohs(addr.sin_port);
    // Cleared before the thread starts: after an earlier stop() the flag is still set, and
    // acceptLoop() would return at once.
    stopping_ = false;
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return true;
}

void HttpTestServer::stop() {
    if (listenFd_ < 0) return;
    stopping_ = true;
    // The accept thread ends first, so that it cannot poll a closed descriptor or add a connection
    // after the list is taken.
    if (acceptThread_.joinable()) acceptThread_.join();
    ::close(listenFd_);
    listenFd_ = -1;
    std::vector<std::thread> conns;
    {
        // The threads are taken out under the lock but joined without it, because serve() and
        // respond() lock mutex_ themselves and would deadlock with a join that holds it.
        std::lock_guard<std::mutex> lock(mutex_);
        conns.swap(connections_);
    }
    for (auto& t : conns)
        if (t.joinable()) t.join();
}

std::string HttpTestServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpTestServer::setFile(const std::string& path, std::string bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_[path] = std::move(bytes);
}

void HttpTestServer::setStatus(const std::string& path, int status, int times) {
    std::lock_guard<std::mutex> lock(mutex_);
    rules_[path].status = status;
    rules_[path].statusTimes = times;
}

// Zero is a real limit, which sends the head and no body; only a negative cutAfter means no cut.
void HttpTestServer::setCutShort(const std::string& path, size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    rules_[path].cutAfter = long(bytes);
}

void HttpTestServer::setDelay(const std::string& path, int ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    rules_[path].delayMs = ms;
}

std::vector<HttpTestServer::Request> HttpTestServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

size_t HttpTestServer::requestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

bool HttpTestServer::sleepUnlessStopped(int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        if (stopping_) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !stopping_;
}

void HttpTestServer::acceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        if (connections_.size() >= kMaxConnections) {
            ::close(fd);
            continue;
        }
        // Counted here and not in serve(), so that a connection counts from its accept on, even
        // before its thread runs.
        int now = ++active_;
        int seen = maxActive_.load();
        while (now > seen && !maxActive_.compare_exchange_weak(seen, now)) {
        }
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

bool HttpTestServer::readRequest(int fd, Request& out) {
    std::string head;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadDeadlineMs);
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (stopping_ || head.size() > kMaxRequestHead || std::chrono::steady_clock::now() > deadline) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        char buf[2048];
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        head.append(buf, size_t(n));
    }
    head.resize(head.find("\r\n\r\n"));
    size_t pos = 0;
    bool first = true;
    while (pos <= head.size()) {
        size_t eol = head.find("\r\n", pos);
        // The last line has no CR LF left after the resize, so it runs to the end of head; pos
        // then lands past size() and ends the loop.
        if (eol == std::string::npos) eol = head.size();
        std::string line = head.substr(pos, eol - pos);
        if (first) {
            // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from
            // 4. A query stays part of it and of the key looked up later.
            size_t sp1 = line.find(' '), sp2 = line.find(' ', sp1 + 1);
            if (sp1 == std::string::npos || sp2 == std::string::npos) return false;
            out.method = line.substr(0, sp1);
            out.path = line.substr(sp1 + 1, sp2 - sp1 - 1);
            first = false;
        } else if (!line.empty()) {
            out.headers.push_back(line);
        }
        pos = eol + 2;
    }
    return true;
}

std::string HttpTestServer::respond(const Request& req, size_t& sendBytes) {
    Rule rule;
    std::string file;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = rules_.find(req.path); it != rules_.end()) {
            // Copied before the countdown, so that the request using the last turn still gets the
            // status. With times = 1 this request answers with it, the count falls to 0 and clears
            // the status, and the next one is served as usual; -1 is not counted down.
            rule = it->second;
            if (it->second.status && it->second.statusTimes > 0 && --it->second.statusTimes == 0) it->second.status = 0;
        }
        if (auto it = files_.find(req.path); it != files_.end()) {
            file = it->second;
            found = true;
        }
    }
    int status = 200;
    std::string body, extra;
    size_t first = 0, last = 0;
    if (rule.status) {
        status = rule.status;
        body = "error " + std::to_string(status);
    } else if (!found) {
        status = 404;
        body = "not found";
    } else if (std::string range = req.header("Range"); !range.empty() && !ignoreRange_) {
        if (parseRange(range, file.size(), first, last)) {
            status = 206;
            body = file.substr(first, last - first + 1);
            extra = "Content-Range: bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" +
                    std::to_string(file.size()) + "\r\n";
        } else {
            status = 416;
            extra = "Content-Range: bytes */" + std::to_string(file.size()) + "\r\n";
        }
    } else {
        body = std::move(file);
    }
    std::string out = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\n" +
                      "Content-Length: " + std::to_string(body.size()) + "\r\n" + extra +
                      "Content-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
    size_t headLen = out.size();
    out += body;
    sendBytes = out.size();
    // Content-Length keeps the full size, so the client can tell that the body is short: of 100
    // bytes with a cut at 40, it gets the head and 40 bytes. A cut at or past the body's size
    // changes nothing.
    if (rule.cutAfter >= 0 && size_t(rule.cutAfter) < body.size()) sendBytes = headLen + size_t(rule.cutAfter);
    return out;
}

void HttpTestServer::serve(int fd) {
    Request req;
    bool ok = readRequest(fd, req);
    if (ok) {
        int delay = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Logged before the delay, so that a test can already see a request whose reply is
            // still held back.
            requests_.push_back(req);
            if (auto it = rules_.find(req.path); it != rules_.end() && it->second.delayMs) delay = it->second.delayMs;
            else if (auto all = rules_.find(""); all != rules_.end()) delay = all->second.delayMs;
        }
        ok = delay <= 0 || sleepUnlessStopped(delay);
    }
    size_t sendBytes = 0;
    // Called only when a reply will be attempted, since respond() uses up a turn of setStatus().
    std::string out = ok ? respond(req, sendBytes) : std::string();
    // Counted as answered before the reply goes out: the client cannot see the
    // end of a reply (and start its next request) before this point.
    --active_;
    if (ok) {
        // A client that stops reading makes send() fail after 2 seconds, so this thread cannot
        // hold up stop() for good.
        timeval tv{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        sendAll(fd, out.data(), sendBytes);
        ::shutdown(fd, SHUT_WR);
        // Let the client read to the end before the socket goes.
        char buf[512];
        for (int i = 0; i < 50 && !stopping_; ++i) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0 && ::recv(fd, buf, sizeof buf, 0) <= 0) break;
        }
    }
    ::close(fd);
}

} // namespace testsupport
