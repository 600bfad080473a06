/*
 * Exercises the sending side of the client connection: the digit that numbers frames, the frame
 * size, and writes too large to go out at once. Small requests go to a scripted server that checks
 * each frame as it comes. The slow-reader test uses a bare listener and its own thread instead, to
 * control how fast bytes are taken. The last test has a peer that takes nothing, so the write
 * times out and the connection is dropped.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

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
        // A check reports success as an empty string; other text is the failure message.
        return [d](const CapturedFrame& f) {
            return f.digit == d ? std::string() : "digit " + std::to_string(f.digit) + ", wanted " + std::to_string(d);
        };
    }
    void expectClean(ScriptedServer& server) {
        // A failed ASSERT leaves only this helper, not the calling test, so callers still check
        // the frame count before indexing.
        ASSERT_TRUE(server.waitDone(5000));
        for (const std::string& f : server.failures()) ADD_FAILURE() << f;
    }
};

TEST_F(Sending, TheDigitRunsOneToNineAndStartsAgain) {
    ScriptedServer server;
    server.accept();
    // i % 9 + 1 gives 9 for i = 8 and 1 again for i = 9, so ten frames are the fewest that show
    // the wrap.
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
    // The global code holds the digit the next frame will carry, so the first request goes out as
    // 4.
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
    // The lost request used up digit 1. It is not sent again later either, as the first frame the
    // server sees must carry 2.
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
    // The check holds payload by reference, so payload is declared before the server and outlives
    // it. On a mismatch only the size is reported, not megabytes of text.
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

TEST_F(Sending, APeerThatTakesABigFrameSlowlyGetsItWhole) {
    // A listener that reads 64 KB about every 10 ms: the whole frame takes
    // far longer than the send time-out, yet no wait for room lasts long.
    sockaddr_in addr{};
    const int listener = nettest::loopbackListener(1, addr);
    ASSERT_GE(listener, 0);
    // Passed straight to the client's send, so the marks and the digit are written by hand here.
    const std::string frame = "#1" + std::string(8 * 1024 * 1024, 'A') + "!";
    std::atomic<size_t> received{0};
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        const int peer = ::accept(listener, nullptr, nullptr);
        if (peer < 0) return;
        std::string chunk(64 * 1024, 0);
        // Up to the zero byte that ends the frame, or until the client closes.
        while (!stop.load() && received.load() < frame.size() + 1) {
            // At most 64 KB a turn makes at least 128 turns for 8 MB, about 1.28 seconds of pauses
            // against a time-out of 300 ms.
            const ssize_t r = ::recv(peer, chunk.data(), chunk.size(), 0);
            if (r <= 0) break;
            received += size_t(r);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::close(peer);
    });
    ASSERT_TRUE(client_->connect("127.0.0.1", ntohs(addr.sin_port)));
    client_->GetSocket()->setSendTimeoutMs(300);
    const auto start = std::chrono::steady_clock::now();
    const int sent = client_->send(frame.c_str(), 0);
    const auto took = std::chrono::steady_clock::now() - start;
    // After a failed send the full count will never arrive, so the reader is told to stop before
    // it is joined.
    stop = sent < 0;
    reader.join();
    ::close(listener);
    // The result counts the zero byte that ends the frame as well.
    EXPECT_EQ(sent, int(frame.size()) + 1);
    EXPECT_EQ(received.load(), frame.size() + 1);
    EXPECT_TRUE(client_->GetSocket()->getIsConnect());
    // Otherwise the test shows nothing: the write outlasted the time-out.
    EXPECT_GT(took, std::chrono::milliseconds(300));
}

TEST_F(Sending, AWriteThatCannotFinishDropsTheConnection) {
    ScriptedServer server; // accepts and never reads
    server.accept();
    server.run();
    ASSERT_TRUE(connectTo(server));
    ASSERT_TRUE(server.waitDone(5000));
    // Started before the send, so that the wait below can see the running threads end with the
    // connection.
    ASSERT_TRUE(client_->listen());
    client_->GetSocket()->setSendTimeoutMs(200);
    const std::string payload(32 * 1024 * 1024, 'A');
    const std::string frame = "#1" + payload + "!";
    EXPECT_EQ(client_->send(frame.c_str(), 0), -1);
    EXPECT_FALSE(client_->GetSocket()->getIsConnect());
    // The threads end in their own time after the failed send, so their count is polled rather
    // than read once.
    EXPECT_TRUE(waitFor([&] { return client_->getRunningThreads() == 0; }));
    EXPECT_FALSE(client_->isConnected());
}

} // namespace
