#pragma once
// A connection test: the engine fixture, the connection object with its
// socket, and an orderly end (connection closed, every receive and
// reconnect thread gone, queue and flags cleared).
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
