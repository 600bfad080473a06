#pragma once
// A connection test: the engine fixture, the connection object with its
// socket, and an orderly end (connection closed, every receive and
// reconnect thread gone, queue and flags cleared).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

#include "core/SceneManager.h"
#include "net/ODClient.h"
#include "net/ODSocket.h"
#include "net/SendSocket.h"
#include "support/EngineFixture.h"
#include "support/ScriptedServer.h"
#include "support/WaitFor.h"

namespace nettest {

// Waits (bounded) until `cond` holds.
inline bool waitFor(const std::function<bool()>& cond, int timeoutMs = testsupport::kRealTimeBoundMs) {
    return testsupport::waitFor(cond, {}, timeoutMs);
}

// A plain listening socket on 127.0.0.1 at an ephemeral port (its address
// in `addr`), for tests that need a peer the scripted server cannot play;
// -1 on failure.
inline int loopbackListener(int backlog, sockaddr_in& addr) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    addr = sockaddr_in{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A listener whose accept queue is full: a further connect to it stays
// pending until its time-out.
class HungListener {
public:
    HungListener() {
        fd_ = loopbackListener(0, addr_);
        for (int& f : fillers_) {
            f = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(f, reinterpret_cast<sockaddr*>(&addr_), sizeof addr_);
            pollfd p{f, POLLOUT, 0};
            ::poll(&p, 1, 200); // let the handshake finish before the next one
        }
    }
    ~HungListener() {
        for (int f : fillers_) ::close(f);
        if (fd_ >= 0) ::close(fd_);
    }
    HungListener(const HungListener&) = delete;
    HungListener& operator=(const HungListener&) = delete;
    bool ok() const { return fd_ >= 0; }
    unsigned short port() const { return ntohs(addr_.sin_port); }

private:
    int fd_ = -1;
    sockaddr_in addr_{};
    int fillers_[4] = {-1, -1, -1, -1};
};

class NetFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        client_ = ODClient::GetInstance();
        client_->init();
        reset();
    }
    void TearDown() override {
        // Leave the play layer first so that the closing connection starts no reconnection.
        SceneManager::GetInstance()->changeSceneEx(SCENE_LOADING, 0);
        g_ReconnectNetwork = false;
        client_->disConnect();
        EXPECT_TRUE(waitFor([&] { return client_->getRunningThreads() == 0; })) << "a connection thread kept running";
        reset();
        EngineFixture::TearDown();
    }
    void reset() {
        client_->clearMessageQueue();
        client_->setReconnectTiming(ReconnectTiming{});
        client_->setLastReconnectTime(0);
        client_->GetSocket()->setConnectTimeoutMs(ODSocket::kDefaultConnectTimeoutMs);
        client_->GetSocket()->setSendTimeoutMs(ODSocket::kDefaultSendTimeoutMs);
        SceneManager::GetInstance()->changeSceneEx(SCENE_LOADING, 0);
        g_ReconnectNetwork = false;
        code = 1;
    }
    bool connectTo(testsupport::ScriptedServer& server) {
        return client_->connect("127.0.0.1", server.port());
    }
    // Waits until `n` frames are queued.
    bool waitForMessages(size_t n, int timeoutMs = testsupport::kRealTimeBoundMs) {
        return waitFor([&] { return client_->getMessageCount() >= n; }, timeoutMs);
    }

    ODClient* client_ = nullptr;
};

} // namespace nettest
