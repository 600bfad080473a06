/*
 * Runs HttpClient against a test server it starts itself and checks delivered bytes, status codes,
 * limits, time-outs and shutdown. A test calls get, whose callback fills an Outcome; callbacks run
 * on the main thread during frame(), so waitAll keeps drawing frames while it polls. The client is
 * a singleton, so TearDown stops it and puts its limits back for the next test. Outcomes are
 * filled by reference and must stay in place until their callback has run or the client is shut
 * down.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "support/EngineFixture.h"
#include "support/HttpTestServer.h"
#include "support/WaitFor.h"

using namespace engine;

namespace {

struct Outcome {
    bool called = false;
    bool succeed = false;
    // -1 means no callback yet; 0 is a real result, reported for an address that was refused.
    long code = -1;
    std::string body;
    std::string tag;
    bool onMainThread = false;
};

} // namespace

class HttpClientTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(server_.start());
        file_ = testsupport::testBytes(5000);
        server_.setFile("/data/hum.psk", file_);
        oldSink_ = setLogSink([this](const std::string& l) { logs_.push_back(l); });
    }
    // The client stops first, so no transfer is running when the server goes. The log sink
    // captures this fixture and has to be replaced before the fixture is destroyed.
    void TearDown() override {
        auto* c = HttpClient::getInstance();
        c->shutdown();
        c->setMaxInFlight(HttpClient::kDefaultMaxInFlight);
        c->setMaxBodyBytes(HttpClient::kDefaultMaxBodyBytes);
        c->setTimeoutForConnect(30);
        c->setTimeoutForRead(60);
        server_.stop();
        setLogSink(oldSink_);
        EngineFixture::TearDown();
    }

    // Sends one GET whose completion fills `out`.
    void get(const std::string& url, Outcome& out, std::vector<std::string> headers = {},
             const std::string& tag = "type get") {
        HttpRequest r;
        r.url = url;
        r.tag = tag;
        r.headers = std::move(headers);
        auto mainId = std::this_thread::get_id();
        // Copies what the tests look at out of the response, so an Outcome stays readable after
        // the callback returns. The calling thread's id is captured by value for comparison with
        // the thread the callback runs on.
        r.callback = [&out, mainId](HttpClient*, HttpResponse* resp) {
            out.called = true;
            out.succeed = resp->succeed;
            out.code = resp->responseCode;
            out.body.assign(resp->data.begin(), resp->data.end());
            out.tag = resp->request.tag;
            out.onMainThread = std::this_thread::get_id() == mainId;
        };
        HttpClient::getInstance()->send(std::move(r));
    }
    // Returns false when the time runs out first. The flags need no lock, because the callbacks
    // that set them run inside the frame() called here.
    bool waitAll(const std::vector<Outcome*>& outs, int timeoutMs = 5000) {
        return testsupport::waitFor(
            [&] {
                for (auto* o : outs)
                    if (!o->called) return false;
                return true;
            },
            [this] { frame(); }, timeoutMs);
    }

    testsupport::HttpTestServer server_;
    std::string file_;
    std::vector<std::string> logs_;
    LogSink oldSink_;
};

TEST_F(HttpClientTest, RangeRequestDeliversExactBytesWithItsTagOnTheMainThreadInAFrame) {
    Outcome out;
    get(server_.url("/data/hum.psk"), out, {"Range: bytes=100-1099"}, "pskframe|data/hum.psk|frame|3|7");
    // Without frames the completion waits in the main-thread queue.
    ASSERT_TRUE(testsupport::waitFor(
        [] { return HttpClient::getInstance()->pendingRequests() == 0; }, nullptr));
    // No request is pending any more, but the callback has to wait for a frame.
    EXPECT_FALSE(out.called);
    frame();
    ASSERT_TRUE(out.called);
    EXPECT_TRUE(out.onMainThread);
    EXPECT_TRUE(out.succeed);
    EXPECT_EQ(out.code, 206);
    // Both ends of a byte range are included: 100-1099 is 1000 bytes.
    EXPECT_EQ(out.body, file_.substr(100, 1000));
    EXPECT_EQ(out.tag, "pskframe|data/hum.psk|frame|3|7");
    auto reqs = server_.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "GET");
    EXPECT_EQ(reqs[0].path, "/data/hum.psk");
    // Counts the raw header lines, since a lookup by name would not show that the client had sent
    // the header twice.
    int rangeLines = 0;
    for (auto& h : reqs[0].headers) rangeLines += h.rfind("Range:", 0) == 0;
    EXPECT_EQ(rangeLines, 1);
    EXPECT_EQ(reqs[0].header("Range"), "bytes=100-1099");
}

TEST_F(HttpClientTest, OutcomesOfWholeFilesErrorsCutBodiesAndRefusedAddresses) {
    server_.setFile("/ignored.psk", file_);
    server_.setStatus("/broken", 500);
    server_.setFile("/cut.map", file_);
    server_.setCutShort("/cut.map", 1000);
    // The limit itself is still allowed: 4096 bytes pass and 4097 fail. A failed transfer keeps
    // the status it had already received, so /big reports 200 without succeeding.
    HttpClient::getInstance()->setMaxBodyBytes(4096);
    server_.setFile("/big", testsupport::testBytes(4097));
    server_.setFile("/fits", testsupport::testBytes(4096));
    struct Case {
        std::string url;
        std::vector<std::string> headers;
        bool succeed;
        long code;
        std::string body; // checked when the request succeeds
    } cases[] = {
        {server_.url("/fits"), {}, true, 200, testsupport::testBytes(4096)},
        {server_.url("/nothing-here"), {}, false, 404, ""},
        {server_.url("/broken"), {}, false, 500, ""},
        {server_.url("/cut.map"), {}, false, 200, ""},
        {server_.url("/big"), {}, false, 200, ""},
        {"ftp://127.0.0.1/data/hum.psk", {}, false, 0, ""},
        {"file:///etc/passwd", {}, false, 0, ""},
        {"http://", {}, false, 0, ""},
    };
    // Sized once, before the first request: the callbacks hold references to the elements, which
    // growing the vector would leave dangling.
    std::vector<Outcome> outs(std::size(cases));
    std::vector<Outcome*> ptrs;
    for (size_t i = 0; i < outs.size(); ++i) {
        get(cases[i].url, outs[i], cases[i].headers);
        ptrs.push_back(&outs[i]);
    }
    ASSERT_TRUE(waitAll(ptrs));
    for (size_t i = 0; i < outs.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        EXPECT_TRUE(outs[i].onMainThread);
        EXPECT_EQ(outs[i].succeed, cases[i].succeed);
        EXPECT_EQ(outs[i].code, cases[i].code);
        if (cases[i].succeed) {
            EXPECT_EQ(outs[i].body, cases[i].body);
        }
    }
    // Refused addresses never reach the network and say why in the log.
    EXPECT_EQ(server_.requestCount(), 5u);
    int refused = 0;
    for (auto& l : logs_) refused += l.find("refused GET") != std::string::npos;
    EXPECT_EQ(refused, 3);
}

TEST_F(HttpClientTest, ServerIgnoringRangeAnswers200WithTheWholeFile) {
    server_.setIgnoreRange(true);
    Outcome out;
    get(server_.url("/data/hum.psk"), out, {"Range: bytes=0-79"}, "pskframe|data/hum.psk|header");
    ASSERT_TRUE(waitAll({&out}));
    EXPECT_TRUE(out.succeed);
    // The status is how a caller tells the cases apart: 206 would mean the 80 bytes asked for, 200
    // means the body starts at byte 0 and holds all 5000.
    EXPECT_EQ(out.code, 200);
    EXPECT_EQ(out.body, file_);
    EXPECT_EQ(out.tag, "pskframe|data/hum.psk|header");
}

TEST_F(HttpClientTest, TransfersBeyondTheLimitWaitForAFreeSlot) {
    auto* c = HttpClient::getInstance();
    c->setMaxInFlight(3);
    // The delay keeps answers open long enough to overlap. Eight requests through three slots take
    // three rounds, about 450 ms, far below the wait of 10 seconds.
    server_.setDelay("", 150);
    std::vector<Outcome> outs(8);
    std::vector<Outcome*> ptrs;
    for (size_t i = 0; i < outs.size(); ++i) {
        get(server_.url("/data/hum.psk"), outs[i], {"Range: bytes=" + std::to_string(i) + "-" + std::to_string(i + 9)});
        ptrs.push_back(&outs[i]);
    }
    ASSERT_TRUE(waitAll(ptrs, 10000));
    // A higher count would break the limit, a lower one would leave slots unused.
    EXPECT_EQ(server_.maxConcurrent(), 3);
    for (size_t i = 0; i < outs.size(); ++i) {
        EXPECT_TRUE(outs[i].succeed);
        // Neighbouring ranges start one byte apart, so an answer given to the wrong request shows
        // up: request 2 asks for 2-11 and expects the ten bytes from offset 2.
        EXPECT_EQ(outs[i].body, file_.substr(i, 10));
    }
}

TEST_F(HttpClientTest, SilentServerFailsAfterTheReadTimeOut) {
    auto* c = HttpClient::getInstance();
    c->setTimeoutForRead(1);
    // The server answers after 4000 ms and the test waits 3500 at most, so a completion in that
    // time comes from the one-second time-out and not from the late answer.
    server_.setDelay("/slow", 4000);
    server_.setFile("/slow", "late");
    Outcome out;
    auto start = std::chrono::steady_clock::now();
    get(server_.url("/slow"), out);
    ASSERT_TRUE(waitAll({&out}, 3500));
    EXPECT_FALSE(out.succeed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3500));
}

TEST_F(HttpClientTest, ShutdownWithTransfersRunningAndWaitingReturnsPromptlyAndDropsThem) {
    auto* c = HttpClient::getInstance();
    // With one slot, one request runs and the other waits in the queue, so shutdown meets both
    // kinds.
    c->setMaxInFlight(1);
    server_.setDelay("", 3000);
    Outcome a, b;
    get(server_.url("/data/hum.psk"), a);
    get(server_.url("/data/hum.psk"), b);
    // Waits until the first request has reached the server, without frames, so that shutdown
    // interrupts a transfer under way.
    ASSERT_TRUE(testsupport::waitFor([this] { return server_.requestCount() == 1; }, nullptr));
    auto start = std::chrono::steady_clock::now();
    c->shutdown();
    // Well under the server's 3000 ms delay: shutdown does not wait for the answer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_EQ(c->pendingRequests(), 0);
    // Gives a completion left in the queue the chance to run, which would set one of the flags.
    advance(100);
    EXPECT_FALSE(a.called);
    EXPECT_FALSE(b.called);
    // The client starts again on the next request.
    server_.setDelay("", 0);
    Outcome again;
    get(server_.url("/data/hum.psk"), again);
    ASSERT_TRUE(waitAll({&again}));
    EXPECT_TRUE(again.succeed);
}
