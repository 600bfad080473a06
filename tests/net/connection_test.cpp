/*
 * Tests the client connection against a scripted peer on the loopback address. The usual order is
 * to write the script, run the server, connect and then listen, which starts the receive thread;
 * that thread cuts the stream into frames and queues them for the test to take. Because the thread
 * works on its own clock, results are awaited with a time limit before they are checked.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "net/Framing.h"
#include "tests/net/NetFixture.h"
#include "support/WaitFor.h"

namespace {

using nettest::NetFixture;
using nettest::waitFor;
using testsupport::ScriptedServer;

class Connection : public NetFixture {};

TEST_F(Connection, QueuesFramesSplitAcrossReadsInOrder) {
    ScriptedServer server;
    // A frame runs from '#' to '!', so the pieces yield "abc", "x" and "y"; the junk before the
    // first '#' is skipped. The empty "#!" isn't queued: if it were, popMessage() below would
    // remove it and "y" would come back instead of "".
    server.accept().sendSplit({"junk#ab", "c!#x", "!#!#y"}).send("!").silent(50);
    server.run();
    ASSERT_TRUE(connectTo(server));
    ASSERT_TRUE(client_->listen());
    EXPECT_FALSE(client_->listen()) << "a second receive thread";
    ASSERT_TRUE(waitForMessages(3));
    // getNewMessage2() reads the front without removing it, so the next call returns "abc" again.
    EXPECT_EQ(client_->getNewMessage2(), "abc");
    EXPECT_EQ(client_->getAndPopMessage(), "abc");
    EXPECT_EQ(client_->getAndPopMessage(), "x");
    client_->popMessage();
    EXPECT_EQ(client_->getAndPopMessage(), "");
    EXPECT_EQ(client_->getNewMessage2(), "");
    EXPECT_EQ(client_->getRunningThreads(), 1);
    EXPECT_TRUE(server.waitDone(testsupport::kRealTimeBoundMs));
}

TEST_F(Connection, ConnectWhileConnectedStaysOnTheOldServer) {
    ScriptedServer first, second;
    first.accept().silent(20);
    first.run();
    ASSERT_TRUE(connectTo(first));
    // Returns true because a connection exists, not because the second server was reached; the
    // port check tells the two apart.
    EXPECT_TRUE(client_->connect("127.0.0.1", second.port()));
    EXPECT_EQ(client_->getServerPort(), first.port());
}

TEST_F(Connection, ConnectFailsOnRefusalAndOnTextThatIsNotDottedIPv4) {
    int port = 0;
    {
        ScriptedServer gone; // bound, then closed again: nobody listens there
        port = gone.port();
    }
    EXPECT_FALSE(client_->connect("127.0.0.1", static_cast<unsigned short>(port)));
    // A host name isn't resolved, so the call fails even if something listens on that port.
    EXPECT_FALSE(client_->connect("localhost", 80));
    EXPECT_FALSE(client_->isConnected());
    EXPECT_FALSE(client_->listen());
}

TEST_F(Connection, ConnectGivesUpAfterItsTimeOut) {
    // The results live outside the block, so the listener and its filler sockets are closed before
    // the outcome is judged.
    bool ok = false;
    std::chrono::steady_clock::duration took{};
    {
        nettest::HungListener hung;
        ASSERT_TRUE(hung.ok());
        client_->GetSocket()->setConnectTimeoutMs(300);
        const auto start = std::chrono::steady_clock::now();
        ok = client_->connect("127.0.0.1", hung.port());
        took = std::chrono::steady_clock::now() - start;
    }
    if (ok) GTEST_SKIP() << "the system accepted the connection anyway";
    // The lower bound sits a little under the 300 ms set, to allow for timer rounding; the upper
    // one shows that this setting, and not the much longer system time-out, ended the attempt.
    EXPECT_GE(took, std::chrono::milliseconds(250));
    EXPECT_LT(took, std::chrono::seconds(3));
}

TEST_F(Connection, ServerCloseEndsTheReceiveThreadAndClearsTheFlags) {
    ScriptedServer server;
    server.accept().send("#bye!").close();
    server.run();
    ASSERT_TRUE(connectTo(server));
    ASSERT_TRUE(client_->listen());
    // The flags are read once the thread has gone, since it is the thread that notices the close.
    ASSERT_TRUE(waitFor([&] { return client_->getRunningThreads() == 0; }));
    EXPECT_FALSE(client_->isConnected());
    EXPECT_FALSE(client_->isReceiving());
    EXPECT_EQ(client_->getAndPopMessage(), "bye") << "frames survive the disconnect";
    EXPECT_FALSE(client_->listen()) << "listening again needs a connect first";
    EXPECT_FALSE(g_ReconnectNetwork.load()) << "outside the play layer a drop starts nothing";
    EXPECT_EQ(director().getScheduler().pendingMainThreadFunctions(), 0u);
}

TEST_F(Connection, AReceiveErrorIsAClosedConnection) {
    ScriptedServer server;
    server.accept().expect("a request").reset();
    server.run();
    ASSERT_TRUE(connectTo(server));
    ASSERT_TRUE(client_->listen());
    // The script waits for a request before it resets, so this message is what triggers the error,
    // after listen() has succeeded.
    SendClientMessage(1009, 0, 0, 0, 0);
    EXPECT_TRUE(waitFor([&] { return client_->getRunningThreads() == 0; }));
    EXPECT_FALSE(client_->isConnected());
}

TEST_F(Connection, APeerThatNeverEndsAFrameIsDropped) {
    ScriptedServer server;
    // The '#' opens a frame that never gets its '!', and the data runs 4096 bytes over the buffer
    // limit. The client must close by itself, which the script's last step waits for.
    server.accept().send("#" + std::string(kMaxReceiveBuffer + 4096, 'A')).expectPeerClose();
    server.setStepTimeoutMs(10000);
    server.run();
    ASSERT_TRUE(connectTo(server));
    ASSERT_TRUE(client_->listen());
    EXPECT_TRUE(server.waitDone(testsupport::kRealTimeBoundMs));
    // The streamed text is evaluated only when the check fails, so front() isn't called on an
    // empty list.
    EXPECT_TRUE(server.failures().empty()) << server.failures().front();
    EXPECT_TRUE(waitFor([&] { return client_->getRunningThreads() == 0; }));
    EXPECT_FALSE(client_->isConnected());
    EXPECT_EQ(client_->getMessageCount(), 0u);
}

TEST_F(Connection, TheScriptedServerGivesUpAWriteTheClientNeverReads) {
    ScriptedServer server;
    server.setStepTimeoutMs(200);
    // 64 MiB is far more than the socket buffers take while nobody reads, so the write blocks
    // until the 200 ms step limit ends it.
    server.accept().send(std::string(64 * 1024 * 1024, 'A'));
    server.run();
    ASSERT_TRUE(connectTo(server)); // and never listen
    ASSERT_TRUE(server.waitDone(testsupport::kRealTimeBoundMs)) << "the script is stuck in its write";
    ASSERT_EQ(server.failures().size(), 1u);
    EXPECT_NE(server.failures()[0].find("timed out at step 'send'"), std::string::npos) << server.failures()[0];
}

TEST_F(Connection, AThreadOfAnEarlierConnectionNeverServesALaterOne) {
    ScriptedServer first, second;
    // The first server stays silent and open, so its receive thread has to end through
    // disConnect() and not through a close by the peer.
    first.accept().silent(2000);
    second.accept().send("#second!").silent(2000);
    first.run();
    second.run();
    ASSERT_TRUE(connectTo(first));
    ASSERT_TRUE(client_->listen());
    // A server switch as the dispatch does it, without a pause in between.
    client_->disConnect();
    ASSERT_TRUE(connectTo(second));
    ASSERT_TRUE(client_->listen());
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(client_->getAndPopMessage(), "second");
    // The old thread may still be winding down next to the new one. The flags are checked after
    // the count has fallen to 1, when its exit could already have done harm.
    EXPECT_TRUE(waitFor([&] { return client_->getRunningThreads() == 1; }));
    EXPECT_TRUE(client_->isConnected()) << "the earlier thread must not close the later connection";
    EXPECT_TRUE(client_->isReceiving());
}

} // namespace
