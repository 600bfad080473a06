#include <gtest/gtest.h>

#include <string>

#include "net/ODClient.h"
#include "net/SendSocket.h"
#include "tests/net/NetFixture.h"

namespace {

using nettest::NetFixture;
using nettest::waitFor;
using testsupport::CapturedFrame;
using testsupport::ScriptedServer;

class Sending : public NetFixture {
protected:
    static ScriptedServer::Check digit(int d) {
        return [d](const CapturedFrame& f) {
            return f.digit == d ? std::string() : "digit " + std::to_string(f.digit) + ", wanted " + std::to_string(d);
        };
    }
    void expectClean(ScriptedServer& server) {
        ASSERT_TRUE(server.waitDone(5000));
        for (const std::string& f : server.failures()) ADD_FAILURE() << f;
    }
};

TEST_F(Sending, TheDigitRunsOneToNineAndStartsAgain) {
    ScriptedServer server;
    server.accept();
    for (int i = 0; i < 10; ++i) server.expect("frame " + std::to_string(i), digit(i % 9 + 1));
    server.run();
    ASSERT_TRUE(connectTo(server));
    for (int i = 0; i < 10; ++i) SendClientMessage(1010, i, 0, 0, 1);
    expectClean(server);
    const auto frames = server.frames();
    ASSERT_EQ(frames.size(), 10u);
    EXPECT_EQ(frames[3].header().Object, 3);
    EXPECT_EQ(frames[3].header().MsgCode, 1010);
    EXPECT_EQ(frames[3].header().P3, 1);
}

TEST_F(Sending, AHeaderOnlyRequestIs26BytesAndTheKeepAliveLeavesTheDigit) {
    code = 4;
    ScriptedServer server;
    server.accept().expect("first", digit(4)).expectKeepAlive().expect("second", digit(5));
    server.run();
    ASSERT_TRUE(connectTo(server));
    SendClientMessage(1009, 0, 0, 0, 0);
    SendKeepAlive();
    SendClientMessage(1009, 0, 0, 0, 0);
    expectClean(server);
    const auto frames = server.frames();
    ASSERT_EQ(frames.size(), 3u);
    // "#", digit, 22 codec characters, "!", zero byte (the capture checks the marks).
    EXPECT_EQ(frames[0].payload.size() + 4, 26u);
    EXPECT_TRUE(frames[1].keepAlive);
}

TEST_F(Sending, ARequestWithoutAConnectionIsLostButMovesTheDigit) {
    SendClientMessage(1009, 0, 0, 0, 0);
    EXPECT_EQ(code, 2);
    ScriptedServer server;
    server.accept().expect("after reconnect", digit(2));
    server.run();
    ASSERT_TRUE(connectTo(server));
    SendClientMessage(1009, 0, 0, 0, 0);
    expectClean(server);
}

TEST_F(Sending, AFrameLargerThanTheSocketBufferArrivesWhole) {
    const std::string payload(6 * 1024 * 1024, 'A');
    ScriptedServer server;
    server.setStepTimeoutMs(20000);
    server.accept().expect("big frame", [&](const CapturedFrame& f) {
        return f.payload == payload ? std::string() : "payload of " + std::to_string(f.payload.size()) + " bytes";
    }).expect("next frame", digit(2));
    server.run();
    ASSERT_TRUE(connectTo(server));
    SendSocket(payload);
    SendClientMessage(1009, 0, 0, 0, 0);
    ASSERT_TRUE(server.waitDone(20000));
    for (const std::string& f : server.failures()) ADD_FAILURE() << f;
    EXPECT_TRUE(client_->GetSocket()->getIsConnect());
}

TEST_F(Sending, AWriteThatCannotFinishDropsTheConnection) {
    ScriptedServer server; // accepts and never reads
    server.accept();
    server.run();
    ASSERT_TRUE(connectTo(server));
    ASSERT_TRUE(server.waitDone(5000));
    ASSERT_TRUE(client_->listen());
    client_->GetSocket()->setSendTimeoutMs(200);
    const std::string payload(32 * 1024 * 1024, 'A');
    const std::string frame = "#1" + payload + "!";
    EXPECT_EQ(client_->send(frame.c_str(), 0), -1);
    EXPECT_FALSE(client_->GetSocket()->getIsConnect());
    EXPECT_TRUE(waitFor([&] { return client_->getRunningThreads() == 0; }));
    EXPECT_FALSE(client_->isConnected());
}

} // namespace
