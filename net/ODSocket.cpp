/*
 * Wraps one TCP descriptor that several threads use: one may connect or send while another
 * receives or closes. m_mutex guards the installed descriptor and is released during waits, so a
 * close does not have to sit out a time-out. Two counters settle the races: m_connectAttempt lets
 * a close cancel a connect under way, and m_generation, raised on each successful connect, ties
 * reads and sends to the connection they were meant for. A few small text and sleep helpers follow
 * at the end.
 */
#include "net/ODSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// One value per thread, so getError reports the last outcome on the calling thread, undisturbed by
// the others.
thread_local int t_lastError = 0;

void printDisconnect() {
    std::printf("ODSocket: socket disconnect\n");
    std::fflush(stdout);
}

// Deadlines use the steady clock, which does not jump when the system time is set.
int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

ODSocket::~ODSocket() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_socket.load() >= 0) {
        m_connected = false;
        ::close(m_socket.exchange(-1));
    }
}

// The caller holds m_mutex. The exchange makes sure a descriptor is closed once; a second close
// could hit an unrelated file that has since been given the same number.
void ODSocket::closeLocked() {
    m_connected = false;
    const int fd = m_socket.exchange(-1);
    if (fd >= 0) {
        ::close(fd);
        printDisconnect();
    }
}

// Closes the installed descriptor and returns a new one without installing it; the caller owns it
// and must store or close it. Negative on failure.
int ODSocket::closeAndOpen() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_socket.load() >= 0) closeLocked();
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        t_lastError = errno;
        std::printf("socket socket error!\n");
        std::fflush(stdout);
    }
    return fd;
}

// Returns 0 on success and 1 on failure. The stored socket is not connected yet, so Send on it
// gives kNotConnected.
int ODSocket::initSocket() {
    const int fd = closeAndOpen();
    if (fd < 0) return 1;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_socket = fd;
    return 0;
}

bool ODSocket::Connect(const char* address, unsigned short port, uint64_t* generation) {
    // This attempt is the current one until a close or a later connect.
    const uint64_t attempt = ++m_connectAttempt;
    // The descriptor stays this thread's own until it is connected: a close
    // on another thread meanwhile ends the attempt instead of waiting for it.
    const int fd = closeAndOpen();
    if (fd < 0) return false;
    auto current = [&] { return m_connectAttempt.load() == attempt; };

    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    // Only a numeric IPv4 address is accepted; a host name fails, as no lookup is made. The former
    // connection is already closed by then.
    bool ok = address && ::inet_pton(AF_INET, address, &addr.sin_addr) == 1;

    // Non-blocking from the start: the connect itself is bounded by the
    // time-out instead of by the operating system.
    if (ok) {
        const int flags = ::fcntl(fd, F_GETFL, 0);
        ok = flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
    }
    if (ok) {
        int r = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        if (r != 0 && errno == EINPROGRESS) {
            const int64_t deadline = steadyMs() + m_connectTimeoutMs.load();
            pollfd p{fd, POLLOUT, 0};
            // From here on the attempt counts as failed until SO_ERROR reads 0.
            ok = false;
            errno = ETIMEDOUT;
            for (;;) {
                const int64_t left = deadline - steadyMs();
                if (left <= 0) {
                    errno = ETIMEDOUT;
                    break;
                }
                if (!current()) {
                    errno = ECANCELED;
                    break;
                }
                // Short waits, so that a cancelled attempt ends soon.
                const int ready = ::poll(&p, 1, static_cast<int>(left < kConnectSliceMs ? left : kConnectSliceMs));
                // A refused connect makes the descriptor ready as well, so SO_ERROR has to tell
                // success from failure.
                if (ready > 0) {
                    int err = 0;
                    socklen_t len = sizeof err;
                    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
                    errno = err;
                    ok = err == 0;
                    break;
                }
                if (ready < 0 && errno != EINTR) break;
            }
        } else {
            ok = r == 0;
        }
    }
    // Saved before the lock and the close below, which may change errno.
    t_lastError = ok ? 0 : errno;

    std::lock_guard<std::mutex> lock(m_mutex);
    // Checked again under the mutex. A disconnect that raised the counter before this point makes
    // the attempt close its own descriptor; one that comes later waits for the mutex and then
    // closes the installed socket.
    if (!ok || !current()) {
        ::close(fd);
        return false;
    }
    if (m_socket.load() >= 0) closeLocked();
    m_socket = fd;
    // Raised only on success, so a failed attempt leaves the last connection's number, and with it
    // the frames stamped with that number, current.
    const uint64_t made = ++m_generation;
    if (generation) *generation = made;
    m_connected = true;
    return true;
}

bool ODSocket::ReConnect(const char* address, unsigned short port) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_socket.load() >= 0) closeLocked();
    }
    return Connect(address, port);
}

void ODSocket::disconnect() {
    ++m_connectAttempt; // a connect under way on another thread gives up
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_socket.load() >= 0) closeLocked();
}

void ODSocket::clearSocket() {
    ++m_connectAttempt;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connected = false;
    if (m_socket.load() >= 0) closeLocked();
}

// Leaves m_connectAttempt alone, unlike disconnect: cleaning up after an old connection must not
// cancel a connect under way on another thread.
void ODSocket::disconnectIf(uint64_t generation) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_generation.load() == generation && m_socket.load() >= 0) closeLocked();
}

int ODSocket::getError() const {
    return t_lastError;
}

// A single send that may take only part of the data; the result is the count taken, -1 on an error
// or kNotConnected.
int ODSocket::Send(const char* data, int length, int flags) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_socket.load() < 0 || !m_connected.load()) return kNotConnected;
    const ssize_t r = ::send(m_socket.load(), data, static_cast<size_t>(length), flags);
    t_lastError = r < 0 ? errno : 0;
    return static_cast<int>(r);
}

int ODSocket::Recv(char* buffer, int size, int flags) {
    int err = 0;
    return Recv(buffer, size, flags, m_generation.load(), &err);
}

// The mutex is held during recv, so the socket has to be non-blocking, as Connect makes it; a
// blocking read would hold up senders and closers. The result is 0 when the peer has closed.
int ODSocket::Recv(char* buffer, int size, int flags, uint64_t generation, int* error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_socket.load() < 0 || !m_connected.load() || m_generation.load() != generation) return kNotConnected;
    const ssize_t r = ::recv(m_socket.load(), buffer, static_cast<size_t>(size), flags);
    t_lastError = r < 0 ? errno : 0;
    if (error) *error = t_lastError;
    return static_cast<int>(r);
}

int ODSocket::SendAll(const char* data, int length) {
    // Fixed for the whole frame: if the connection is replaced midway, the rest is not sent into
    // the new one.
    const uint64_t generation = m_generation.load();
    // The time-out bounds a wait without progress: a peer that keeps taking
    // bytes, however slowly, gets the whole frame.
    int64_t deadline = steadyMs() + m_sendTimeoutMs.load();
    int done = 0;
    while (done < length) {
        int fd = -1;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            fd = m_socket.load();
            if (fd < 0 || !m_connected.load() || m_generation.load() != generation) return kNotConnected;
            const ssize_t r = ::send(fd, data + done, static_cast<size_t>(length - done), MSG_NOSIGNAL);
            if (r > 0) {
                done += static_cast<int>(r);
                // Progress restarts the time-out. If 1000 of 3000 bytes are taken, done becomes
                // 1000 and the remaining 2000 get the full wait again.
                deadline = steadyMs() + m_sendTimeoutMs.load();
                continue;
            }
            t_lastError = r < 0 ? errno : EPIPE;
            if (r < 0 && errno == EINTR) continue;
            if (r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                // closeLocked rather than disconnect, because m_mutex is already held and is not
                // recursive. Part of the frame may be out, so the connection cannot be used
                // further.
                closeLocked();
                return -1;
            }
        }
        // The socket buffer is full: wait for room, but not for ever.
        const int64_t left = deadline - steadyMs();
        if (left <= 0) {
            // The mutex is free again here, so the call that takes it is the right one; the
            // generation keeps a newer connection untouched.
            disconnectIf(generation);
            return -1;
        }
        // The wait runs without the lock, letting Recv and a close through. It lasts at most 50
        // ms, then the loop checks the connection again; with 20 ms left it waits 20.
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(left < 50 ? left : 50));
    }
    return done;
}

void sleepcp(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Leading blanks are not skipped and reading stops at the first other character: "-12abc" gives
// -12, " 5" gives 0. With 32-bit ints, "4294967297" wraps to 1.
int my_atoi(const char* text) {
    if (!text) return 0;
    int sign = 1;
    if (*text == '-' || *text == '+') {
        if (*text == '-') sign = -1;
        ++text;
    }
    // Unsigned arithmetic: a number too long for an int wraps instead of
    // overflowing a signed value.
    unsigned value = 0;
    while (*text >= '0' && *text <= '9') value = value * 10u + static_cast<unsigned>(*text++ - '0');
    return static_cast<int>(sign < 0 ? 0u - value : value);
}

// Each search starts again at the beginning, so a match formed by a removal goes too: taking "ab"
// out of "aabb" leaves "ab", then nothing.
void delstr(char* text, const char* part) {
    // An empty part would match for ever, as strstr finds it at once in every text.
    if (!text || !part || !*part) return;
    const size_t n = std::strlen(part);
    char* hit;
    while ((hit = std::strstr(text, part)) != nullptr) std::memmove(hit, hit + n, std::strlen(hit + n) + 1);
}
