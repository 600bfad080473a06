/*
 * Ties the socket to the main thread: a detached receive thread reads bytes, cuts them into frames
 * and queues them, and the main thread takes them out. The calls go in the order init, connect,
 * listen; a lost connection ends the receive thread, which then calls chckConnect. Changes of the
 * connection are made under m_changeMutex, the queue and the receive buffer are guarded by
 * m_queueMutex. Generation numbers tell a thread or a frame of a replaced connection from the
 * current one.
 */
#include "net/ODClient.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "net/Framing.h"
#include "net/ODSocket.h"

std::atomic<bool> g_ReconnectNetwork{false};

// The instance is never deleted, since detached threads keep using it through their captured this
// pointer.
ODClient* ODClient::GetInstance() {
    static ODClient* instance = new ODClient();
    return instance;
}

bool ODClient::init() {
    std::lock_guard<std::recursive_mutex> lock(m_changeMutex);
    if (!m_pSocket) m_pSocket = new ODSocket();
    return true;
}

bool ODClient::connect(const char* address, unsigned short port) {
    std::lock_guard<std::recursive_mutex> lock(m_changeMutex);
    // An existing connection counts as success even if another address is asked for; to change
    // servers, disConnect has to come first.
    if (m_connected.load()) return true;
    if (!m_pSocket) return false;
    m_serverAddr = address ? address : "";
    m_serverPort = port;
    m_connected = m_pSocket->Connect(address, port);
    return m_connected.load();
}

bool ODClient::listen() {
    std::lock_guard<std::recursive_mutex> lock(m_changeMutex);
    return listenLocked();
}

// The caller holds m_changeMutex. It refuses while m_receiving is set, so a second listen on a
// running connection starts no second thread.
bool ODClient::listenLocked() {
    if (!m_connected.load() || m_receiving.load() || !m_pSocket) return false;
    m_receiving = true;
    // Raising the number retires a thread of an earlier listen: its serving() turns false and it
    // leaves without touching the flags.
    const uint64_t listenGeneration = ++m_listenGeneration;
    const uint64_t socketGeneration = m_pSocket->getGeneration();
    // Counted before the thread exists, so getRunningThreads cannot miss one that is just
    // starting.
    ++m_runningThreads;
    std::thread([this, listenGeneration, socketGeneration] { listenBackFunc(listenGeneration, socketGeneration); })
        .detach();
    return true;
}

void ODClient::clean() {
    std::lock_guard<std::recursive_mutex> lock(m_changeMutex);
    if (m_pSocket) m_pSocket->clearSocket();
    m_connected = false;
    m_receiving = false;
}

void ODClient::disConnect() {
    std::lock_guard<std::recursive_mutex> lock(m_changeMutex);
    if (m_pSocket) m_pSocket->disconnect();
    m_connected = false;
    m_receiving = false;
}

void ODClient::listenBackFunc(uint64_t listenGeneration, uint64_t socketGeneration) {
    char buffer[8192];
    // The thread serves the connection it was started for until another
    // listen or another connect replaces it.
    auto serving = [&] {
        return m_listenGeneration.load() == listenGeneration && m_pSocket->getGeneration() == socketGeneration;
    };
    while (m_receiving.load() && serving()) {
        int error = 0;
        // One byte less than the buffer holds, leaving room for the zero byte written at
        // buffer[r].
        const int r = m_pSocket->Recv(buffer, 8191, MSG_NOSIGNAL, socketGeneration, &error);
        if (r > 0) {
            buffer[r] = 0;
            if (onRecvdata(buffer, r, socketGeneration)) continue;
            std::printf("ODSocket: receive buffer overflow\n");
            std::fflush(stdout);
        } else if (r == -1 && (error == EAGAIN || error == EWOULDBLOCK || error == EINTR)) {
            // The socket is non-blocking, so an idle connection ends up here; the short sleep
            // keeps the loop from spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        // Closed by the server, closed by another thread, a receive error or
        // an overrun: this connection is over.
        std::lock_guard<std::recursive_mutex> lock(m_changeMutex);
        // Closing does not change the socket's generation. After a plain drop serving() is
        // therefore still true and the flags are cleared; if a newer connection has taken over,
        // both it and its flags are left alone.
        m_pSocket->disconnectIf(socketGeneration);
        if (serving()) {
            m_connected = false;
            m_receiving = false;
        }
        break;
    }
    // A thread that no longer serves the connection has no say about it.
    if (serving()) chckConnect();
    // Counted down last, after chckConnect, so a count of zero means no receive thread is still
    // using this object.
    --m_runningThreads;
}

bool ODClient::onRecvdata(const char* bytes, int count) { return onRecvdata(bytes, count, 0); }

bool ODClient::onRecvdata(const char* bytes, int count, uint64_t connection) {
    // Nothing received is no overrun, hence true.
    if (!bytes || count <= 0) return true;
    std::lock_guard<std::mutex> lock(m_queueMutex);
    // The start of a frame that the last connection never finished is no
    // part of the first frame of this one.
    if (connection != 0 && connection != m_recvConnection) {
        m_recvBuffer.clear();
        m_recvConnection = connection;
    }
    std::deque<std::string> frames;
    const bool ok = CutFrames(m_recvBuffer, bytes, static_cast<size_t>(count), frames);
    // Frames completed before an overrun are queued too, even though the result is false.
    for (std::string& f : frames) m_messageQueue.push_back({std::move(f), connection});
    return ok;
}

// Takes no lock of its own: getAndPopLiveMessage calls it with m_queueMutex held, which is not
// recursive. A frame of generation 3 stays live after that socket closes and goes stale when
// generation 4 is made.
bool ODClient::isLiveConnection(uint64_t connection) const {
    if (connection == 0) return true;
    // A connection that closed is still the current one until another
    // connect succeeds: what its server sent before closing still counts.
    return m_pSocket && m_pSocket->getGeneration() == connection;
}

// Returns a copy and leaves the frame queued until popMessage; an empty string stands for an empty
// queue.
std::string ODClient::getNewMessage2() {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_messageQueue.empty() ? std::string() : m_messageQueue.front().text;
}

void ODClient::popMessage() {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (!m_messageQueue.empty()) m_messageQueue.pop_front();
}

std::string ODClient::getAndPopMessage() {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_messageQueue.empty()) return std::string();
    std::string frame = std::move(m_messageQueue.front().text);
    m_messageQueue.pop_front();
    return frame;
}

std::string ODClient::getAndPopLiveMessage(bool* lastWords) {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    while (!m_messageQueue.empty()) {
        QueuedFrame frame = std::move(m_messageQueue.front());
        m_messageQueue.pop_front();
        if (!isLiveConnection(frame.connection)) continue;
        // The test against 0 is needed because m_droppedConnection starts at 0: a frame without a
        // connection would otherwise match it.
        if (lastWords)
            *lastWords = g_ReconnectNetwork.load() && frame.connection != 0 &&
                         frame.connection == m_droppedConnection.load();
        return std::move(frame.text);
    }
    if (lastWords) *lastWords = false;
    return std::string();
}

// Unlike discardQueuedMessages, this also forgets the unfinished frame, so the next bytes are read
// as the start of a new one.
void ODClient::clearMessageQueue() {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_messageQueue.clear();
    m_recvBuffer.clear();
}

void ODClient::discardQueuedMessages() {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_messageQueue.clear();
}

size_t ODClient::getMessageCount() {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_messageQueue.size();
}

int ODClient::send(const char* text, int /*length*/) {
    if (!m_pSocket) return 0;
    if (!text) return -1;
    const int n = static_cast<int>(std::strlen(text)) + 1;
    return m_pSocket->SendAll(text, n);
}

bool ODClient::hasNewMessage() {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    // m_id serves as a threshold: with m_id = 2 the answer is true from the third waiting frame
    // on; negative values count as 0.
    return m_messageQueue.size() > static_cast<size_t>(m_id < 0 ? 0 : m_id);
}

bool ODClient::getOffLine() {
    // Passes on the socket's own connected state, not its opposite; without a socket the answer is
    // false.
    return m_pSocket ? m_pSocket->getIsConnect() : false;
}

void ODClient::setODSocket(void* socket) {
    std::lock_guard<std::recursive_mutex> lock(m_changeMutex);
    // The cast is unchecked, so the pointer must be an ODSocket. The connection is marked as up
    // without a test, which lets listen start on it.
    m_pSocket = static_cast<ODSocket*>(socket);
    m_connected = true;
}

void ODClient::setReconnectTiming(const ReconnectTiming& timing) {
    std::lock_guard<std::mutex> lock(m_timingMutex);
    m_timing = timing;
}

ReconnectTiming ODClient::getReconnectTiming() {
    std::lock_guard<std::mutex> lock(m_timingMutex);
    // A copy made under the lock, so a reader never sees values of two different settings mixed.
    return m_timing;
}
