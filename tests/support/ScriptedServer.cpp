/*
 * Plays a scripted conversation over a loopback TCP socket, with one client connected at a time.
 * Calls such as accept, expect and send just append to steps_; run then starts a thread that plays
 * them in order until one fails or stop_ is set. The script must be complete before run, as the
 * thread walks steps_ without a lock. Received bytes go through capture_, and the frames taken
 * from it are kept in frames_. mutex_ guards capture_, frames_ and failures_ while the thread
 * runs, and done_ tells waitDone that the results are final.
 */
#include "support/ScriptedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "net/ODClient.h"

namespace testsupport {

namespace {

// A steady clock, so a change of the system time cannot stretch or cut a deadline.
int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

ScriptedServer::ScriptedServer(bool codecOnly, unsigned short port) : capture_(codecOnly) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return;
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    socklen_t len = sizeof addr;
    // With port 0 the system picks a free port at bind, and getsockname writes the real number
    // into addr.
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 8) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listenFd_);
        // Makes run report the failure, and keeps the destructor from closing the descriptor
        // again.
        listenFd_ = -1;
        return;
    }
    port_ = ntohs(addr.sin_port);
}

ScriptedServer::~ScriptedServer() {
    // The order matters: the thread sees stop_ in its waiting loops and ends, and the sockets are
    // closed after the join because it uses them until then.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (clientFd_ >= 0) ::close(clientFd_);
    if (listenFd_ >= 0) ::close(listenFd_);
}

std::string ScriptedServer::Message(int msgCode, int object, int p1, int p2, int p3, int extra,
                                    const std::string& body) {
    return Frame(ODClient::EncodeMessage(ODClient::MakeDefaultMsg(msgCode, object, p1, p2, p3, extra)) +
                 ODClient::EncodeString(body.c_str()));
}

ScriptedServer& ScriptedServer::accept() {
    // The values fill kind, what, check, pieces, ms, fn and make, in that order.
    steps_.push_back({Step::Accept, "accept", {}, {}, 0, {}, {}});
    return *this;
}
ScriptedServer& ScriptedServer::expect(const std::string& what, Check check) {
    steps_.push_back({Step::Expect, what, std::move(check), {}, 0, {}, {}});
    return *this;
}
ScriptedServer& ScriptedServer::expectKeepAlive() {
    steps_.push_back({Step::ExpectKeepAlive, "keep-alive", {}, {}, 0, {}, {}});
    return *this;
}
ScriptedServer& ScriptedServer::send(const std::string& bytes) {
    steps_.push_back({Step::Send, "send", {}, {bytes}, 0, {}, {}});
    return *this;
}
ScriptedServer& ScriptedServer::sendSplit(const std::vector<std::string>& pieces) {
    steps_.push_back({Step::Send, "send split", {}, pieces, 0, {}, {}});
    return *this;
}
// make runs when the step is played, on the script's thread, so the bytes can depend on what
// happened before.
ScriptedServer& ScriptedServer::sendMade(std::function<std::vector<std::string>()> make) {
    Step step{Step::Send, "send made", {}, {}, 0, {}, {}};
    step.make = std::move(make);
    steps_.push_back(std::move(step));
    return *this;
}
ScriptedServer& ScriptedServer::close() {
    steps_.push_back({Step::Close, "close", {}, {}, 0, {}, {}});
    return *this;
}
ScriptedServer& ScriptedServer::reset() {
    steps_.push_back({Step::Reset, "reset", {}, {}, 0, {}, {}});
    return *this;
}
ScriptedServer& ScriptedServer::silent(int ms) {
    steps_.push_back({Step::Silent, "silent", {}, {}, ms, {}, {}});
    return *this;
}
ScriptedServer& ScriptedServer::record(int ms) {
    steps_.push_back({Step::Record, "record", {}, {}, ms, {}, {}});
    return *this;
}
ScriptedServer& ScriptedServer::awaitRequest(const std::string& what, Check check, int ms) {
    steps_.push_back({Step::Await, what, std::move(check), {}, ms, {}, {}});
    return *this;
}
ScriptedServer& ScriptedServer::expectPeerClose() {
    steps_.push_back({Step::PeerClose, "peer close", {}, {}, 0, {}, {}});
    return *this;
}
// fn also runs on the script's thread; data it shares with the test needs its own protection.
ScriptedServer& ScriptedServer::call(std::function<void()> fn) {
    steps_.push_back({Step::Call, "call", {}, {}, 0, std::move(fn), {}});
    return *this;
}

void ScriptedServer::run() {
    if (listenFd_ < 0) {
        fail("no listening socket");
        // Lets waitDone return at once instead of using up its timeout.
        done_ = true;
        return;
    }
    thread_ = std::thread([this] { play(); });
}

bool ScriptedServer::waitDone(int timeoutMs) {
    const int64_t deadline = steadyMs() + timeoutMs;
    while (!done_.load() && steadyMs() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Read again, so a script that ends right at the deadline counts as done.
    return done_.load();
}

std::vector<std::string> ScriptedServer::failures() {
    std::lock_guard<std::mutex> lock(mutex_);
    return failures_;
}

std::vector<CapturedFrame> ScriptedServer::frames() {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
}

// Takes mutex_ itself. Code that already holds the lock must push to failures_ directly, or it
// would deadlock.
void ScriptedServer::fail(const std::string& what) {
    std::lock_guard<std::mutex> lock(mutex_);
    failures_.push_back(what);
}

void ScriptedServer::play() {
    for (Step& step : steps_) {
        // A failed step ends the script, and stepsDone_ counts just the steps that passed.
        if (stop_.load() || !playStep(step)) break;
        ++stepsDone_;
    }
    // Keeps frames that no step took. It locks mutex_ itself, so it has to come before the lock
    // below.
    keepRead();
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::string& e : capture_.errors()) failures_.push_back("malformed request: " + e);
    // Set after the errors are added, so whoever sees done_ finds the full list of failures.
    done_ = true;
}

// Waits up to ms for bytes and feeds one chunk to capture_. True means the connection is still
// usable, even if nothing came; false means no client, a closed connection or an error.
bool ScriptedServer::readSome(int ms) {
    if (clientFd_ < 0) return false;
    pollfd p{clientFd_, POLLIN, 0};
    const int r = ::poll(&p, 1, ms);
    if (r <= 0) return r == 0 || errno == EINTR;
    char buf[4096];
    const ssize_t n = ::recv(clientFd_, buf, sizeof buf, 0);
    if (n <= 0) return false;
    // Frames completed by the same chunk share this time.
    const int64_t at = clock_ ? clock_() : steadyMs();
    // Locked after poll and recv, so failures() and frames() do not wait for the network.
    std::lock_guard<std::mutex> lock(mutex_);
    capture_.feed(buf, static_cast<size_t>(n), at);
    return true;
}

void ScriptedServer::keepRead() {
    std::lock_guard<std::mutex> lock(mutex_);
    CapturedFrame frame;
    while (capture_.next(frame)) frames_.push_back(frame);
}

bool ScriptedServer::playStep(Step& step) {
    const int64_t deadline = steadyMs() + stepTimeoutMs_;
    // Also true once stop_ is set. It records the failure itself, so callers just return false.
    auto timedOut = [&] {
        if (steadyMs() < deadline && !stop_.load()) return false;
        fail("timed out at step '" + step.what + "'");
        return true;
    };
    switch (step.kind) {
    case Step::Accept: {
        // A second accept step drops the earlier client.
        if (clientFd_ >= 0) {
            ::close(clientFd_);
            clientFd_ = -1;
        }
        while (!timedOut()) {
            pollfd p{listenFd_, POLLIN, 0};
            // Waits in slices of 10 ms so that stop_ and the deadline are noticed soon.
            if (::poll(&p, 1, 10) > 0) {
                clientFd_ = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
                if (clientFd_ >= 0) {
                    // Without TCP_NODELAY the small pieces of a split send could be held back and
                    // joined.
                    int one = 1;
                    ::setsockopt(clientFd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    return true;
                }
            }
        }
        return false;
    }
    case Step::Expect:
    case Step::ExpectKeepAlive:
        for (;;) {
            {
                // The inner block frees the lock before timedOut and readSome, which lock mutex_
                // themselves. Frames already captured are tried before reading, since one chunk
                // can hold several.
                std::lock_guard<std::mutex> lock(mutex_);
                CapturedFrame frame;
                while (capture_.next(frame)) {
                    // Stored before it is judged, so frames() also shows the frame that failed.
                    frames_.push_back(frame);
                    if (step.kind == Step::ExpectKeepAlive) {
                        if (frame.keepAlive) return true;
                        failures_.push_back("expected a keep-alive, got a frame");
                        return false;
                    }
                    if (frame.keepAlive) continue;
                    // An empty answer accepts the frame, as does a missing check. The check runs
                    // under mutex_, so it must not call failures() or frames().
                    const std::string wrong = step.check ? step.check(frame) : std::string();
                    if (wrong.empty()) return true;
                    failures_.push_back(step.what + ": " + wrong);
                    return false;
                }
            }
            if (timedOut()) return false;
            if (!readSome(10)) {
                fail("connection closed while waiting for '" + step.what + "'");
                return false;
            }
        }
    // Unlike Expect, a frame that does not match is passed over, and the limit is the step's own
    // ms.
    case Step::Await: {
        const int64_t end = steadyMs() + step.ms;
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                CapturedFrame frame;
                while (capture_.next(frame)) {
                    frames_.push_back(frame);
                    if (!frame.keepAlive && (!step.check || step.check(frame).empty())) return true;
                }
            }
            // Tested after the captured frames, so a limit of 0 can still match one that is
            // already there.
            if (steadyMs() >= end || stop_.load()) {
                fail("no '" + step.what + "' within " + std::to_string(step.ms) + " ms");
                return false;
            }
            if (!readSome(10)) {
                fail("connection closed while waiting for '" + step.what + "'");
                return false;
            }
        }
    }
    case Step::Send:
        if (step.make) step.pieces = step.make();
        for (const std::string& piece : step.pieces) {
            size_t done = 0;
            while (done < piece.size()) {
                // A client that stops reading must not hold the script (and
                // the destructor that joins it) for ever.
                const ssize_t n = ::send(clientFd_, piece.data() + done, piece.size() - done,
                                         MSG_NOSIGNAL | MSG_DONTWAIT);
                // send may take part of a piece: if 4 of 10 bytes go out, the next round starts at
                // byte 4.
                if (n > 0) {
                    done += static_cast<size_t>(n);
                    continue;
                }
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                    if (timedOut()) return false;
                    // What the client sends meanwhile arrives on time.
                    readSome(0);
                    pollfd p{clientFd_, POLLOUT, 0};
                    ::poll(&p, 1, 10);
                    continue;
                }
                // MSG_NOSIGNAL turns a write to a closed connection into an error that ends up
                // here, where SIGPIPE would by default end the process.
                fail("write failed at step '" + step.what + "'");
                return false;
            }
        }
        if (step.make) step.pieces.clear();
        return true;
    case Step::Close:
        if (clientFd_ >= 0) ::close(clientFd_);
        clientFd_ = -1;
        return true;
    case Step::Reset:
        if (clientFd_ >= 0) {
            // Lingering switched on with 0 seconds makes close send a reset instead of the normal
            // end of stream.
            linger off{1, 0};
            ::setsockopt(clientFd_, SOL_SOCKET, SO_LINGER, &off, sizeof off);
            ::close(clientFd_);
        }
        clientFd_ = -1;
        return true;
    // Bytes are still read, but their frames stay in capture_ for a later step. A closed
    // connection ends the silence early without a failure.
    case Step::Silent: {
        const int64_t end = steadyMs() + step.ms;
        while (steadyMs() < end && !stop_.load())
            if (!readSome(10)) break;
        return true;
    }
    case Step::Record: {
        const int64_t end = steadyMs() + step.ms;
        for (;;) {
            // Moves the frames to frames_, so a later expect cannot match them. Coming before the
            // exit test, it also takes what the last read brought.
            keepRead();
            if (steadyMs() >= end || stop_.load() || !readSome(10)) break;
        }
        return true;
    }
    case Step::PeerClose:
        while (!timedOut()) {
            // Data that arrives before the close is read and captured. With no client connected
            // the step passes at once.
            if (!readSome(10)) return true;
        }
        return false;
    case Step::Call:
        if (step.fn) step.fn();
        return true;
    }
    return false;
}

} // namespace testsupport
