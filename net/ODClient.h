#pragma once
// The one connection to a game server: the socket, the receive thread that
// cuts incoming bytes into frames and queues them for the main thread, the
// reconnection after a drop in the play layer, and the 6-bit codec.
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "net/TDefaultMessage.h"

class ODSocket;
void ChckConnectCallback(float dt);

// A reconnection is running (set by chckConnect, cleared by the dispatch when
// the game server has taken the client back, or when the reconnection gives up).
extern std::atomic<bool> g_ReconnectNetwork;

// The pace of the reconnect thread.
struct ReconnectTiming {
    int wakeMs = 10;            // the thread wakes this often
    int64_t attemptGapMs = 3000; // attempts are more than this apart (wall clock)
    int maxTries = 101;         // tries that connected and sent the login
};

class ODClient {
public:
    static ODClient* GetInstance();

    bool init();
    bool connect(const char* address, unsigned short port);
    bool listen();
    void clean();
    void disConnect();

    std::string getNewMessage2();
    void popMessage();
    std::string getAndPopMessage();
    // The oldest frame of the current connection; frames of a connection
    // that a newer one has replaced are dropped on the way, so that a dead
    // connection never steers the one after it. A connection that closed
    // stays current until the next connect succeeds, so a server that sends
    // and closes at once is still heard.
    // `lastWords` (when given) tells whether the frame came on the
    // connection whose drop started the running reconnection: what the game
    // server sent before it closed, to be taken as the world's.
    std::string getAndPopLiveMessage(bool* lastWords = nullptr);
    void clearMessageQueue();
    // Drops the frames waiting in the queue; the bytes of a frame still
    // arriving stay in the receive buffer and complete it later.
    void discardQueuedMessages();
    size_t getMessageCount();

    // Writes the text and its terminating zero byte; `length` is not used.
    // Bytes written, -1 when the write failed (the connection is then
    // dropped), -917 when not connected, 0 without a socket.
    int send(const char* text, int length);

    void chckConnect();
    void listenBackFuncXE();

    bool hasNewMessage();
    bool getOffLine();
    void setODSocket(void* socket);
    void setID(int id) { m_id = id; }
    int getID() const { return m_id; }
    bool createSocket(int, int, int) { return true; }

    ODSocket* GetSocket() const { return m_pSocket; }
    bool isConnected() const { return m_connected.load(); }
    bool isReceiving() const { return m_receiving.load(); }
    const std::string& getServerAddr() const { return m_serverAddr; }
    unsigned short getServerPort() const { return m_serverPort; }

    void setReconnectTiming(const ReconnectTiming& timing);
    ReconnectTiming getReconnectTiming();
    int64_t getLastReconnectTime() const { return m_lastReconnectTime.load(); }
    void setLastReconnectTime(int64_t ms) { m_lastReconnectTime = ms; }
    // Receive and reconnect threads still running (for orderly shutdown and tests).
    int getRunningThreads() const { return m_runningThreads.load(); }

    // Framing of received bytes, under the queue mutex. False when the peer
    // overran the receive buffer without ending a frame. Bytes handed in
    // here belong to no connection and count as live.
    bool onRecvdata(const char* bytes, int count);
    // The same for bytes of the connection `connection` (the socket's
    // generation): an unfinished frame of another connection is dropped
    // first, and the frames are stamped with it.
    bool onRecvdata(const char* bytes, int count, uint64_t connection);
    // False once the connection a frame came on has been replaced by a newer one.
    bool isLiveConnection(uint64_t connection) const;

    // ---- the 6-bit codec and the message header
    static TDefaultMessage MakeDefaultMsg(int msgCode, int object, int p1, int p2, int p3, int extra);
    static std::string EncodeMessage(TDefaultMessage msg);
    static std::string EncodeString(const char* text);
    static std::string EncodeBuffer(const void* data, int size);
    static std::string DecodeString(const char* text);
    static std::string DecodeString(const std::string& text);
    static void DecodeBuffer(const char* text, void* record, int size);
    static void DecodeBuffer(const std::string& text, void* record, int size);
    static TDefaultMessage DecodeMessage(const char* text);
    // The header of a frame: its first 22 characters (fewer decode in part).
    static TDefaultMessage DecodeMessage(const std::string& frame);
    static int Encode6BitBuf(const char* src, char* dst, int srcLen, int dstSize);
    static int Decode6BitBuf(const char* src, char* dst, int srcLen, int dstSize);
    static std::string StrPas(const char* text);
    static int GetCodeMsgSize(double x);

private:
    friend void ChckConnectCallback(float dt);
    ODClient() = default;
    void listenBackFunc(uint64_t listenGeneration, uint64_t socketGeneration);
    bool listenLocked();

    ODSocket* m_pSocket = nullptr;
    std::mutex m_queueMutex;
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_receiving{false};
    // A queued frame and the connection it came on (0: none).
    struct QueuedFrame {
        std::string text;
        uint64_t connection = 0;
    };
    std::string m_recvBuffer;
    // The connection whose bytes the receive buffer holds.
    uint64_t m_recvConnection = 0;
    std::deque<QueuedFrame> m_messageQueue;
    int m_id = 0;
    std::atomic<int64_t> m_lastReconnectTime{0};
    std::string m_serverAddr;
    unsigned short m_serverPort = 0;

    // Serialises every change of the connection (connect, close, listen)
    // between the main thread and the reconnect thread.
    std::recursive_mutex m_changeMutex;
    // Which receive thread serves the connection: a thread started by an
    // earlier listen leaves without touching the connection or the flags.
    std::atomic<uint64_t> m_listenGeneration{0};
    std::atomic<int> m_runningThreads{0};
    // The reconnect thread started last; an earlier one that has not yet
    // seen the flag clear (a drop within its wake interval after the end of
    // a reconnection) leaves instead of running beside it.
    std::atomic<uint64_t> m_reconnectGeneration{0};
    // The connection whose drop started the running reconnection.
    std::atomic<uint64_t> m_droppedConnection{0};
    std::mutex m_timingMutex;
    ReconnectTiming m_timing;
};

// The one-shot main-thread callback that shows the reconnecting notice and
// starts the reconnect thread.
void ChckConnectCallback(float dt);
