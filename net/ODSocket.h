#pragma once
// A TCP socket to one game server: dotted IPv4 only, non-blocking once
// connected. The descriptor and the connected flag are atomic because the
// main, receive and reconnect threads share them. Every successful connect
// starts a new generation, so a thread that was started for one connection
// can tell that the socket now serves another and stays off it.
#include <atomic>
#include <cstdint>
#include <mutex>

class ODSocket {
public:
    static constexpr int kNotConnected = -917;
    static constexpr int kDefaultConnectTimeoutMs = 5000;
    static constexpr int kDefaultSendTimeoutMs = 3000;
    // How often a connect under way looks whether it was called off.
    static constexpr int kConnectSliceMs = 10;

    ODSocket() = default;
    virtual ~ODSocket();
    ODSocket(const ODSocket&) = delete;
    ODSocket& operator=(const ODSocket&) = delete;

    // 0 when a new socket was made, 1 on failure.
    int initSocket();
    // Connects within the connect time-out; false on any failure, and when
    // a close or another connect (on any thread) came meanwhile. The new
    // connection's generation goes to `generation` when given.
    bool Connect(const char* address, unsigned short port, uint64_t* generation = nullptr);
    bool ReConnect(const char* address, unsigned short port);
    // Both also end a connect under way on another thread.
    void disconnect();
    void clearSocket();
    // Closes the socket only while it still serves `generation`.
    void disconnectIf(uint64_t generation);

    bool getIsConnect() const { return m_connected.load(); }
    // The last system error number seen by the calling thread.
    int getError() const;
    uint64_t getGeneration() const { return m_generation.load(); }

    // One system call; kNotConnected when closed.
    int Send(const char* data, int length, int flags);
    int Recv(char* buffer, int size, int flags);
    // Receives only while the socket still serves `generation`; `error` gets
    // the system error number of a failed call.
    int Recv(char* buffer, int size, int flags, uint64_t generation, int* error);
    // Writes all `length` bytes, waiting at most the send time-out for room
    // each time the socket buffer is full;
    // `length` on success, kNotConnected when closed, -1 when the write failed
    // or timed out (the connection is then closed: a frame cut short would
    // corrupt every frame after it).
    int SendAll(const char* data, int length);

    void setConnectTimeoutMs(int ms) { m_connectTimeoutMs = ms; }
    void setSendTimeoutMs(int ms) { m_sendTimeoutMs = ms; }

private:
    void closeLocked(); // m_mutex held
    // Closes the socket and opens a new descriptor (not yet published); -1 on failure.
    int closeAndOpen();

    std::atomic<int> m_socket{-1};
    std::atomic<bool> m_connected{false};
    std::atomic<uint64_t> m_generation{0};
    // Raised by every connect and close: a connect whose number is no longer
    // the current one was called off.
    std::atomic<uint64_t> m_connectAttempt{0};
    // Held for each system call on the descriptor and while it is closed, so
    // that no call ever lands on a descriptor number reused by a later socket.
    std::mutex m_mutex;
    std::atomic<int> m_connectTimeoutMs{kDefaultConnectTimeoutMs};
    std::atomic<int> m_sendTimeoutMs{kDefaultSendTimeoutMs};
};

// Kept with the connection.
void sleepcp(int ms);
int my_atoi(const char* text);
void delstr(char* text, const char* part);
