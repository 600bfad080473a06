// The frame downloader against the test HTTP server.
#include <gtest/gtest.h>

#include "ImagesFixture.h"
#include "engine/platform/Downloader.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "frontend/LoadingScene.h"
#include "images/PskFormat.h"
#include "images/ZipArchive.h"
#include "support/HttpTestServer.h"
#include "support/WaitFor.h"
#include "support/ZipBuilder.h"

using testsupport::PskBuilder;
using LibState = PskFrameDownloader::LibState;

namespace {

std::string Str(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

std::vector<uint8_t> ReadAll(const std::string& path) {
    return engine::FileUtils::getInstance().getDataFromFile(path);
}

} // namespace

class Downloader : public ImagesFixture {
protected:
    void SetUp() override {
        ImagesFixture::SetUp();
        ASSERT_TRUE(server_.start());
        WebUrl = server_.url("");
    }
    void TearDown() override {
        engine::HttpClient::getInstance()->shutdown();
        server_.stop();
        ImagesFixture::TearDown();
    }

    PskFrameDownloader* D() { return PskFrameDownloader::GetInstance(); }

    // Serves a library and returns its bytes.
    std::vector<uint8_t> Serve(const std::string& name, PskBuilder& b) {
        std::vector<uint8_t> bytes = b.Build();
        server_.setFile("/" + name, Str(bytes));
        return bytes;
    }
    bool Until(const std::function<bool()>& done) {
        return testsupport::waitFor(done, [this] { frame(); });
    }
    // Runs frames until no request is outstanding.
    bool Settle() {
        return Until([this] {
            return D()->InFlightCount() == 0 && engine::HttpClient::getInstance()->pendingRequests() == 0 &&
                   D()->WaitForWrites(0);
        });
    }
    // Serves the library, asks the reader for frame 0's library, and waits
    // until the header and index have arrived and the sparse file stands.
    TKXBaseImages* Fetched(const std::string& name, PskBuilder& b) {
        Serve(name, b);
        TKXBaseImages* lib = Lib(name);
        EXPECT_EQ(lib->GetCachedImage(0, nullptr, nullptr), nullptr);
        EXPECT_TRUE(Until([&] { return D()->IsIndexReady(name); }));
        EXPECT_TRUE(Settle());
        D()->Update();
        return lib;
    }
    std::string RangeOf(size_t request) {
        auto reqs = server_.requests();
        return request < reqs.size() ? reqs[request].header("Range") : std::string("<none>");
    }
    static std::string Range(int64_t first, int64_t last) {
        return "bytes=" + std::to_string(first) + "-" + std::to_string(last);
    }

    testsupport::HttpTestServer server_;
};

TEST_F(Downloader, FetchesHeaderThenIndexThenARunOfFrames) {
    PskBuilder b;
    for (int i = 0; i < 13; ++i) {
        if (i == 11) b.Empty();
        else b.Picture(8 + i, 8, int16_t(i), int16_t(-i));
    }
    std::vector<uint8_t> bytes = Serve("data/hum.psk", b);
    const auto& offs = b.Offsets();
    TKXBaseImages* lib = Lib("data/hum.psk");
    engine::HttpClient::getInstance()->setTimeoutForConnect(0);
    engine::HttpClient::getInstance()->setTimeoutForRead(0);

    EXPECT_EQ(lib->GetCachedImage(10, nullptr, nullptr), nullptr);
    ASSERT_TRUE(Until([&] { return D()->IsIndexReady("data/hum.psk"); }));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(server_.requestCount(), 2u);
    EXPECT_EQ(server_.requests()[0].path, "/data/hum.psk");
    EXPECT_EQ(RangeOf(0), "bytes=0-79");
    EXPECT_EQ(RangeOf(1), Range(b.IndexOffset(), b.IndexOffset() + 4 * 13 - 1));
    // Every send sets the shared client's time-outs.
    EXPECT_EQ(engine::HttpClient::getInstance()->getTimeoutForConnect(), 30);
    EXPECT_EQ(engine::HttpClient::getInstance()->getTimeoutForRead(), 180);

    // The sparse copy: the header and the index at their places, a hole between.
    std::vector<uint8_t> local = ReadAll(PathOf("data/hum.psk"));
    ASSERT_EQ(local.size(), bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 80, local.begin()));
    EXPECT_TRUE(std::equal(bytes.begin() + b.IndexOffset(), bytes.end(), local.begin() + b.IndexOffset()));
    EXPECT_EQ(local[size_t(offs[3])], 0);
    EXPECT_EQ(ReadAll(PathOf("data/hum.psk.parts")), std::vector<uint8_t>(2, 0));
    EXPECT_EQ(D()->GetWriteGeneration("data/hum.psk"), 1);

    // Frames 10..12 in one run (11 is empty), as soon as one of them is asked for.
    D()->Update();
    EXPECT_EQ(lib->GetCachedImage(10, nullptr, nullptr), nullptr);
    EXPECT_EQ(lib->GetCachedImage(12, nullptr, nullptr), nullptr); // already in flight
    EXPECT_EQ(lib->GetCachedImage(11, nullptr, nullptr), nullptr); // empty: bad
    ASSERT_TRUE(Settle());
    ASSERT_EQ(server_.requestCount(), 3u);
    EXPECT_EQ(RangeOf(2), Range(offs[10], b.IndexOffset() - 1));
    EXPECT_EQ(ReadAll(PathOf("data/hum.psk.parts")), (std::vector<uint8_t>{0x00, 0x14}));
    EXPECT_EQ(D()->GetWriteGeneration("data/hum.psk"), 2);

    D()->Update();
    int x = 0, y = 0;
    TDXTextureSurface* s = lib->GetCachedImage(12, &x, &y);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isLoaded());
    EXPECT_EQ(s->Width, 20);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, -12);
    EXPECT_EQ(lib->SeenGeneration, 2);
    EXPECT_TRUE(lib->GetCachedImage(10, nullptr, nullptr)->isLoaded());
    EXPECT_EQ(lib->GetCachedImage(11, nullptr, nullptr), nullptr);
    EXPECT_EQ(server_.requestCount(), 3u);
    EXPECT_FALSE(D()->IsCompleteFile("data/hum.psk"));
}

TEST_F(Downloader, RunsStopAt32FramesAndHalfAMegabyte) {
    PskBuilder b;
    for (int i = 0; i < 40; ++i) b.Record(8, 8, 0, 0, 10, std::vector<uint8_t>(10, uint8_t(i)));
    const size_t big = 200'000;
    for (int i = 0; i < 3; ++i) b.Record(8, 8, 0, 0, int32_t(big), std::vector<uint8_t>(big, 7));
    b.Record(8, 8, 0, 0, 600'000, std::vector<uint8_t>(600'000, 9));
    b.Record(8, 8, 0, 0, 10, std::vector<uint8_t>(10, 1));
    Fetched("data/tiles.psk", b);
    const auto& offs = b.Offsets();

    D()->RequestFrame("data/tiles.psk", 0);
    D()->RequestFrame("data/tiles.psk", 40);
    D()->RequestFrame("data/tiles.psk", 43);
    ASSERT_TRUE(Settle());
    std::set<std::string> ranges;
    for (size_t i = 2; i < server_.requestCount(); ++i) ranges.insert(RangeOf(i));
    EXPECT_EQ(ranges, (std::set<std::string>{
                          Range(offs[0], offs[32] - 1),  // 32 frames
                          Range(offs[40], offs[42] - 1), // two frames of 200,016 bytes; a third would pass 524,288
                          Range(offs[43], offs[44] - 1), // one frame of 600,016 bytes, alone
                      }));
    // The frames after the first run are asked for only when somebody wants them.
    EXPECT_FALSE(D()->IsFrameReady("data/tiles.psk", 32));
    EXPECT_TRUE(D()->IsFrameReady("data/tiles.psk", 31));
}

TEST_F(Downloader, AtMostTenRequestsAreOutstanding) {
    PskBuilder b;
    for (int i = 0; i < 14; ++i) b.Record(8, 8, 0, 0, 300'000, std::vector<uint8_t>(300'000, uint8_t(i)));
    Fetched("data/tiles.psk", b);
    server_.setDelay("/data/tiles.psk", 200);
    for (int f = 0; f < 14; ++f) D()->RequestFrame("data/tiles.psk", f);
    EXPECT_EQ(D()->InFlightCount(), 10);
    EXPECT_EQ(D()->Find("data/tiles.psk")->Queued.size(), 4u);
    ASSERT_TRUE(Settle());
    EXPECT_LE(server_.maxConcurrent(), 10);
    EXPECT_EQ(server_.requestCount(), 2u + 14u);
    for (int f = 0; f < 14; ++f) EXPECT_TRUE(D()->IsFrameReady("data/tiles.psk", f)) << f;
    EXPECT_TRUE(D()->IsCompleteFile("data/tiles.psk"));
}

TEST_F(Downloader, AServerThatIgnoresRangeSendsTheWholeLibrary) {
    struct Case {
        const char* what;
        int pictures;
        size_t requests; // a library under 641 bytes is first taken as a header
    } cases[] = {{"large", 12, 1}, {"small", 2, 2}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        D()->Reset();
        std::string name = std::string("data/hum_") + c.what + ".psk";
        PskBuilder b;
        for (int i = 0; i < c.pictures; ++i) b.Picture(8, 8, int16_t(i), 0);
        std::vector<uint8_t> bytes = Serve(name, b);
        server_.setIgnoreRange(true);
        size_t before = server_.requestCount();
        TKXBaseImages* lib = Lib(name);
        lib->GetCachedImage(1, nullptr, nullptr);
        ASSERT_TRUE(Until([&] { return D()->IsIndexReady(name); }));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(server_.requestCount() - before, c.requests);
        EXPECT_EQ(ReadAll(PathOf(name)), bytes);
        EXPECT_FALSE(engine::FileUtils::exists(PathOf(name + ".parts")));
        EXPECT_TRUE(D()->IsCompleteFile(name));
        D()->Update();
        int x = -1, y = -1;
        TDXTextureSurface* s = lib->GetCachedImage(1, &x, &y);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->isLoaded());
        EXPECT_EQ(x, 1);
    }
}

TEST_F(Downloader, FailedHeaderRepliesGiveUpAfterThreeAndStartOverAtTheNextLookup) {
    PskBuilder b;
    for (int i = 0; i < 12; ++i) b.Picture(8, 8);
    Serve("data/hum404.psk", b);
    server_.setStatus("/data/hum404.psk", 404);
    Serve("data/hum500.psk", b);
    server_.setStatus("/data/hum500.psk", 500);
    Serve("data/humcut.psk", b);
    server_.setCutShort("/data/humcut.psk", 10);
    for (const char* name : {"data/hum404.psk", "data/hum500.psk", "data/humcut.psk", "data/humnone.psk"}) {
        SCOPED_TRACE(name);
        size_t before = server_.requestCount();
        TKXBaseImages* lib = Lib(name);
        // Drawn every frame: the lookups send the retries once their waits
        // are over. While nothing is on the wire the clock goes straight to
        // the end of the wait (seconds that double with every failure).
        auto failed = [&] {
            lib->GetCachedImage(0, nullptr, nullptr);
            return D()->Find(name)->Status == PskFrameDownloader::LibFailed;
        };
        auto untilFailed = [&] {
            return testsupport::waitFor(failed, [&] {
                const LibState* state = D()->Find(name);
                const int64_t retry = state ? state->HeaderRetry.At : 0;
                const bool idle = D()->InFlightCount() == 0 && engine::HttpClient::getInstance()->pendingRequests() == 0;
                frame(idle && retry > engine::nowMs() ? retry - engine::nowMs() : 16);
            });
        };
        ASSERT_TRUE(untilFailed());
        ASSERT_TRUE(Settle());
        EXPECT_EQ(server_.requestCount() - before, 3u);
        EXPECT_EQ(D()->Find(name)->FailCount, 3);
        EXPECT_FALSE(engine::FileUtils::exists(PathOf(name)));
        // A lookup during the back-off sends nothing; the first one after it
        // starts the library over.
        lib->GetCachedImage(0, nullptr, nullptr);
        EXPECT_EQ(D()->Find(name)->Status, PskFrameDownloader::LibFailed);
        clock_.advance(D()->Find(name)->HeaderRetry.At - engine::nowMs());
        lib->GetCachedImage(0, nullptr, nullptr);
        EXPECT_EQ(D()->Find(name)->Status, PskFrameDownloader::LibFetchHeader);
        EXPECT_EQ(D()->Find(name)->FailCount, 0);
        ASSERT_TRUE(untilFailed());
        ASSERT_TRUE(Settle());
    }
}

TEST_F(Downloader, EachStartOverOfAFailedLibraryBacksOffAfresh) {
    const std::string name = "data/hum404.psk";
    server_.setStatus("/" + name, 404);
    TKXBaseImages* lib = Lib(name);
    // The wait after each failed reply, over three rounds of three.
    std::vector<int64_t> delays;
    // Requests are counted from the start: each goes out at the lookup
    // before its wait, and may reach the server before the wait begins.
    size_t asked = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        lib->GetCachedImage(0, nullptr, nullptr); // the round starts (again) at a lookup
        for (int reply = 0; reply < 3; ++reply) {
            ++asked;
            ASSERT_TRUE(Until([&] { return server_.requestCount() >= asked; }));
            ASSERT_TRUE(Settle());
            const LibState* state = D()->Find(name);
            delays.push_back(state->HeaderRetry.Delay);
            EXPECT_EQ(state->Status == PskFrameDownloader::LibFailed, reply == 2);
            // Past the wait; the next lookup sends the retry or starts over.
            clock_.advance(std::max<int64_t>(state->HeaderRetry.At - engine::nowMs(), 0));
            lib->GetCachedImage(0, nullptr, nullptr);
        }
    }
    const int64_t f = PskFrameDownloader::kRetryFirstMs;
    EXPECT_EQ(delays, (std::vector<int64_t>{f, 2 * f, 4 * f, f, 2 * f, 4 * f, f, 2 * f, 4 * f}));
    // One request for each reply, and the last lookup's start of a fourth round.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server_.requestCount(), asked + 1);
}

// Replies handed in directly, without running frames, so that the real
// completions of the requests the downloader sends are never processed.
class DownloaderReplies : public Downloader {
protected:
    void TearDown() override {
        engine::HttpClient::getInstance()->shutdown();
        engine::Director::getInstance().getScheduler().clear();
        Downloader::TearDown();
    }
    void Reply(const std::string& tag, int status, std::vector<uint8_t> body, bool ok = true) {
        PskFrameDownloader::Reply r{tag, ok, status, std::move(body)};
        D()->HandleReply(&r);
        ASSERT_TRUE(D()->WaitForWrites(testsupport::kRealTimeBoundMs)); // frame bytes are written by the writer thread
    }
    // A library whose header and index arrived: a sparse local copy, no frames.
    LibState& Ready(const std::string& name, PskBuilder& b) {
        std::vector<uint8_t> bytes = b.Build();
        server_.setFile("/" + name, Str(bytes));
        D()->EnsureIndex(name);
        Reply("pskframe|" + name + "|header", 206, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 80));
        Reply("pskframe|" + name + "|index", 206,
              std::vector<uint8_t>(bytes.begin() + b.IndexOffset(), bytes.end()));
        EXPECT_TRUE(D()->IsIndexReady(name));
        return *D()->Find(name);
    }
    std::vector<uint8_t> Slice(const std::vector<uint8_t>& v, int64_t from, int64_t to) {
        return std::vector<uint8_t>(v.begin() + from, v.begin() + to);
    }
};

TEST_F(DownloaderReplies, AFailingLibraryIsAskedAgainAfterWaitsThatDoubleWithinEachRoundUntilAWholeFileArrives) {
    const std::string name = "data/hum.psk";
    const int64_t start = engine::nowMs();
    std::vector<int64_t> sent; // seconds after the first request
    D()->EnsureIndex(name);
    // A lookup every 100 ms; every header request is answered 404 at once.
    for (int step = 0; step <= 300; ++step) {
        if (step) clock_.advance(100);
        D()->EnsureIndex(name);
        if (D()->Find(name)->HeaderInFlight) {
            sent.push_back((engine::nowMs() - start) / 1000);
            Reply("pskframe|" + name + "|header", 404, {}, false);
        }
    }
    // Three tries of 1 s and 2 s apart, the round given up for 4 s, then the
    // next round as the first.
    std::vector<int64_t> want = {0, 1, 3, 7, 8, 10, 14, 15, 17, 21, 22, 24, 28, 29};
    EXPECT_EQ(sent, want);

    // A server that sends the whole file ends the back-off at once.
    PskBuilder b;
    for (int i = 0; i < 40; ++i) b.Picture(8, 8);
    clock_.advance(D()->Find(name)->HeaderRetry.At - engine::nowMs());
    D()->EnsureIndex(name);
    ASSERT_TRUE(D()->Find(name)->HeaderInFlight);
    Reply("pskframe|" + name + "|header", 200, b.Build());
    LibState& lib = *D()->Find(name);
    EXPECT_EQ(lib.Status, PskFrameDownloader::LibReady);
    EXPECT_EQ(lib.HeaderRetry.Delay, 0);
    EXPECT_FALSE(lib.HeaderRetry.Waiting(engine::nowMs()));
}

TEST_F(DownloaderReplies, AFailedFrameRunWaitsBeforeItIsAskedAgain) {
    PskBuilder b;
    for (int i = 0; i < 4; ++i) b.Picture(8, 8);
    LibState& lib = Ready("data/hum.psk", b);
    std::vector<uint8_t> bytes = b.Build();
    const auto& offs = b.Offsets();
    // What a lookup of a missing frame asks of the downloader.
    auto lookup = [this](int f) {
        D()->EnsureIndex("data/hum.psk");
        D()->RequestFrame("data/hum.psk", f);
    };
    lookup(1);
    ASSERT_EQ(lib.InFlightFrames.count(1), 1u);
    Reply("pskframe|data/hum.psk|frame|1|3", 500, {}, false);
    EXPECT_EQ(lib.InFlightFrames.count(1), 0u);
    // Asked for at every lookup, sent again only after the wait.
    for (int64_t wait : {1000, 2000, 4000}) {
        clock_.advance(wait - 100);
        lookup(1);
        EXPECT_EQ(lib.InFlightFrames.count(1), 0u) << wait;
        clock_.advance(100);
        lookup(1);
        ASSERT_EQ(lib.InFlightFrames.count(1), 1u) << wait;
        Reply("pskframe|data/hum.psk|frame|1|3", 500, {}, false);
    }
    // Other frames are not held back by frame 1's failures.
    lookup(0);
    EXPECT_EQ(lib.InFlightFrames.count(0), 1u);
    Reply("pskframe|data/hum.psk|frame|0|0", 206, Slice(bytes, offs[0], offs[1]));
    EXPECT_TRUE(D()->IsFrameReady("data/hum.psk", 0));
    // After the wait the right bytes are taken and the back-off is over.
    clock_.advance(8000);
    lookup(1);
    ASSERT_EQ(lib.InFlightFrames.count(1), 1u);
    Reply("pskframe|data/hum.psk|frame|1|3", 206, Slice(bytes, offs[1], b.IndexOffset()));
    EXPECT_TRUE(D()->IsFrameReady("data/hum.psk", 1));
    EXPECT_TRUE(D()->IsFrameReady("data/hum.psk", 3));
    EXPECT_TRUE(lib.FrameRetry.empty());
}

TEST_F(DownloaderReplies, HeaderRepliesThatCannotBeUsed) {
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        int status;
        int wantStatus;
        int wantFails;
    };
    std::vector<uint8_t> good(80, 0), zeroCount(80, 0), noIndex(80, 0);
    psk::WriteI32(good.data() + 44, 3);
    psk::WriteI32(good.data() + 48, 500);
    psk::WriteI32(noIndex.data() + 44, 3);
    std::vector<Case> cases = {
        {"51 bytes", std::vector<uint8_t>(51, 1), 206, PskFrameDownloader::LibFailed, 0},
        {"no frames", zeroCount, 206, PskFrameDownloader::LibFailed, 0},
        {"no index offset", noIndex, 206, PskFrameDownloader::LibFailed, 0},
        {"usable", good, 206, PskFrameDownloader::LibFetchIndex, 0},
        {"usable, status 200 under 641 bytes", good, 200, PskFrameDownloader::LibFetchIndex, 0},
        // A whole file that is not a library replaces nothing and counts as a failure.
        {"status 200, 2000 bytes, not a library", std::vector<uint8_t>(2000, 0), 200,
         PskFrameDownloader::LibFetchHeader, 1},
        {"empty body", {}, 206, PskFrameDownloader::LibFetchHeader, 1},
        {"status 304", good, 304, PskFrameDownloader::LibFetchHeader, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        D()->Reset();
        D()->EnsureIndex("data/hum.psk");
        Reply("pskframe|data/hum.psk|header", c.status, c.body);
        EXPECT_EQ(D()->Find("data/hum.psk")->Status, c.wantStatus);
        EXPECT_EQ(D()->Find("data/hum.psk")->FailCount, c.wantFails);
        EXPECT_FALSE(engine::FileUtils::exists(PathOf("data/hum.psk")));
    }
}

TEST_F(DownloaderReplies, RepliesWithoutAUsableTagOnlyFreeTheirSlot) {
    D()->EnsureIndex("data/hum.psk");
    int before = D()->InFlightCount();
    for (const char* tag : {"", "other|data/hum.psk|header", "pskframe|data/hum.psk", "pskframe|data/x.psk|header",
                            "pskframe|data/hum.psk|frame|-4|2", "pskframe|data/hum.psk|what"}) {
        Reply(tag, 206, std::vector<uint8_t>(80, 0));
        EXPECT_EQ(D()->Find("data/hum.psk")->Status, PskFrameDownloader::LibFetchHeader) << tag;
    }
    D()->HandleReply(nullptr);
    EXPECT_LT(D()->InFlightCount(), before + 1);
    EXPECT_GE(D()->InFlightCount(), 0);
}

TEST_F(DownloaderReplies, FrameRepliesOfTheWrongLengthCountAsFailures) {
    PskBuilder b;
    for (int i = 0; i < 4; ++i) b.Picture(8, 8);
    LibState& lib = Ready("data/hum.psk", b);
    std::vector<uint8_t> bytes = b.Build();
    const auto& offs = b.Offsets();
    const std::string tag = "pskframe|data/hum.psk|frame|1|2";
    for (int round = 1; round <= 13; ++round) {
        lib.Queued.clear();
        Reply(tag, 206, Slice(bytes, offs[1], offs[3] - 1)); // one byte short
        EXPECT_EQ(lib.FailCount, round);
        // Asked for again while failures are few, afterwards only when the reader asks.
        EXPECT_EQ(lib.Queued.count(1) + lib.InFlightFrames.count(1) > 0, round <= 11) << round;
        lib.InFlightFrames.clear();
    }
    EXPECT_FALSE(D()->IsFrameReady("data/hum.psk", 1));
    EXPECT_EQ(lib.WriteGeneration, 1);
    // The right bytes are taken.
    Reply(tag, 206, Slice(bytes, offs[1], offs[3]));
    EXPECT_TRUE(D()->IsFrameReady("data/hum.psk", 1));
    EXPECT_TRUE(D()->IsFrameReady("data/hum.psk", 2));
    EXPECT_EQ(lib.WriteGeneration, 2);
    std::vector<uint8_t> local = ReadAll(PathOf("data/hum.psk"));
    EXPECT_TRUE(std::equal(bytes.begin() + offs[1], bytes.begin() + offs[3], local.begin() + offs[1]));
    // A reply for frames outside the index changes nothing.
    Reply("pskframe|data/hum.psk|frame|3|9", 206, Slice(bytes, offs[3], b.IndexOffset()));
    EXPECT_FALSE(D()->IsFrameReady("data/hum.psk", 3));
}

TEST_F(DownloaderReplies, ABadWholeFileReplyNeverCostsThePartialDownload) {
    PskBuilder b;
    for (int i = 0; i < 4; ++i) b.Picture(8, 8);
    LibState& lib = Ready("data/hum.psk", b);
    std::vector<uint8_t> bytes = b.Build();
    const auto& offs = b.Offsets();
    Reply("pskframe|data/hum.psk|frame|0|0", 206, Slice(bytes, offs[0], offs[1]));
    std::vector<uint8_t> localBefore = ReadAll(PathOf("data/hum.psk"));
    std::vector<uint8_t> partsBefore = ReadAll(PathOf("data/hum.psk.parts"));
    ASSERT_EQ(partsBefore, std::vector<uint8_t>{0x01});

    // "200 with more than twice the run" is taken as the whole file, but
    // this body is no library.
    Reply("pskframe|data/hum.psk|frame|1|1", 200, std::vector<uint8_t>(5000, 0xAB));
    EXPECT_EQ(ReadAll(PathOf("data/hum.psk")), localBefore);
    EXPECT_EQ(ReadAll(PathOf("data/hum.psk.parts")), partsBefore);
    EXPECT_EQ(lib.Status, PskFrameDownloader::LibReady);
    EXPECT_TRUE(D()->IsFrameReady("data/hum.psk", 0));
    EXPECT_EQ(lib.FailCount, 1);

    // A good whole file replaces the copy; only then does ".parts" go.
    Reply("pskframe|data/hum.psk|frame|1|1", 200, bytes);
    EXPECT_EQ(ReadAll(PathOf("data/hum.psk")), bytes);
    EXPECT_FALSE(engine::FileUtils::exists(PathOf("data/hum.psk.parts")));
    EXPECT_TRUE(D()->IsCompleteFile("data/hum.psk"));
    EXPECT_TRUE(lib.Queued.empty());
}

TEST_F(DownloaderReplies, FramesWithoutBytesAreMarkedReadyWithoutARequest) {
    PskBuilder b;
    b.Picture(8, 8).Empty().Picture(8, 8);
    LibState& lib = Ready("data/hum.psk", b);
    // The reader never asks for empty frames; indexes outside the library are refused.
    EXPECT_TRUE(D()->IsEmptyFrame("data/hum.psk", 1));
    EXPECT_TRUE(D()->IsEmptyFrame("data/hum.psk", 3));
    EXPECT_TRUE(D()->IsEmptyFrame("data/hum.psk", -1));
    EXPECT_FALSE(D()->IsEmptyFrame("data/hum.psk", 2));
    int before = D()->InFlightCount();
    D()->RequestFrame("data/hum.psk", 1);
    D()->RequestFrame("data/hum.psk", 100000);
    EXPECT_EQ(D()->InFlightCount(), before);
    EXPECT_TRUE(lib.Queued.empty());
}

TEST_F(Downloader, APartlyFetchedLibraryIsAdoptedAfterARestart) {
    PskBuilder b;
    for (int i = 0; i < 40; ++i) b.Picture(8, 8, int16_t(i), 0);
    TKXBaseImages* lib = Fetched("data/hum.psk", b);
    D()->RequestFrame("data/hum.psk", 35);
    ASSERT_TRUE(Settle());
    size_t before = server_.requestCount();
    std::vector<uint8_t> parts = ReadAll(PathOf("data/hum.psk.parts"));
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts[4], 0xF8); // frames 35..39

    // A new process: nothing in memory, the files on disk.
    D()->Reset();
    libs_.clear();
    lib = Lib("data/hum.psk");
    int x = -1, y = -1;
    TDXTextureSurface* s = lib->GetCachedImage(36, &x, &y);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isLoaded());
    EXPECT_EQ(x, 36);
    EXPECT_EQ(server_.requestCount(), before); // no header, no index, no frame
    EXPECT_EQ(D()->Find("data/hum.psk")->Status, PskFrameDownloader::LibReady);
    // A missing frame is fetched.
    EXPECT_EQ(lib->GetCachedImage(3, nullptr, nullptr), nullptr);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server_.requestCount(), before + 1);
    EXPECT_EQ(RangeOf(before), Range(b.Offsets()[3], b.Offsets()[35] - 1)); // up to the frames present
}

TEST_F(Downloader, ALibraryAdoptedBeforeTheServerAddressIsKnownFetchesFromItLater) {
    PskBuilder b;
    for (int i = 0; i < 40; ++i) b.Picture(8, 8, int16_t(i), 0);
    Fetched("data/hum.psk", b);
    D()->RequestFrame("data/hum.psk", 35);
    ASSERT_TRUE(Settle());
    const size_t before = server_.requestCount();

    // A new process that draws before the server list has given the address.
    const std::string address = WebUrl;
    WebUrl.clear();
    D()->Reset();
    libs_.clear();
    TKXBaseImages* lib = Lib("data/hum.psk");
    TDXTextureSurface* present = lib->GetCachedImage(36, nullptr, nullptr);
    ASSERT_NE(present, nullptr);
    EXPECT_TRUE(present->isLoaded());
    EXPECT_EQ(lib->GetCachedImage(3, nullptr, nullptr), nullptr);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server_.requestCount(), before);

    WebUrl = address;
    EXPECT_EQ(lib->GetCachedImage(3, nullptr, nullptr), nullptr);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(server_.requestCount(), before + 1);
    EXPECT_EQ(RangeOf(before), Range(b.Offsets()[3], b.Offsets()[35] - 1));
    D()->Update();
    TDXTextureSurface* fetched = lib->GetCachedImage(3, nullptr, nullptr);
    ASSERT_NE(fetched, nullptr);
    EXPECT_TRUE(fetched->isLoaded());
}

TEST_F(Downloader, ALocalFileWithoutPartsIsCompleteAndNeedsNoServer) {
    WebUrl.clear();
    PskBuilder b;
    b.Picture(8, 8).Picture(8, 8);
    WriteLibrary("data/hum.psk", b);
    EXPECT_TRUE(D()->IsIndexReady("data/hum.psk"));
    EXPECT_TRUE(D()->IsFrameReady("data/hum.psk", 1));
    EXPECT_TRUE(D()->IsCompleteFile("data/hum.psk"));
    // Unknown libraries: present exactly when no ".parts" file is there.
    EXPECT_TRUE(D()->IsFrameReady("data/other.psk", 0));
    ASSERT_TRUE(engine::FileUtils::writeStringToFile("\x01", PathOf("data/other.psk.parts")));
    EXPECT_FALSE(D()->IsFrameReady("data/other.psk", 0));
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(Downloader, AReplacedLocalFileIsReadAfresh) {
    // A damaged local copy: its header promises more index than the file holds.
    PskBuilder damaged;
    damaged.Picture(8, 8).StoredFrameCount(400);
    WriteLibrary("data/hum.psk", damaged);
    PskBuilder b;
    for (int i = 0; i < 6; ++i) b.Picture(10 + i, 8, int16_t(i), 0);
    Serve("data/hum.psk", b);
    TKXBaseImages* lib = Lib("data/hum.psk");
    EXPECT_EQ(lib->GetCachedImage(5, nullptr, nullptr), nullptr);
    EXPECT_TRUE(lib->Opened);
    EXPECT_EQ(lib->FrameCount, 400); // what the damaged file said
    ASSERT_TRUE(Until([&] { return D()->IsIndexReady("data/hum.psk"); }));
    ASSERT_TRUE(Settle());
    D()->Update();
    EXPECT_EQ(lib->GetCachedImage(5, nullptr, nullptr), nullptr); // reread, then requested
    EXPECT_EQ(lib->FrameCount, 6);
    ASSERT_TRUE(Settle());
    D()->Update();
    TDXTextureSurface* s = lib->GetCachedImage(5, nullptr, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isLoaded());
    EXPECT_EQ(s->Width, 15);
}

TEST_F(Downloader, AddressesAndPathsOfLibraryNames) {
    WebUrl = "http://host/base";
    D()->EnsureIndex("data/tiles.psk");
    EXPECT_EQ(D()->Find("data/tiles.psk")->RemoteUrl, "http://host/base/data/tiles.psk");
    EXPECT_EQ(D()->Find("data/tiles.psk")->LocalPath, PathOf("data/tiles.psk"));
    EXPECT_EQ(D()->Find("data/tiles.psk")->PartsPath, PathOf("data/tiles.psk.parts"));
    D()->Reset();
    WebUrl = "http://host/base/";
    D()->EnsureIndex("data/tiles.psk");
    D()->EnsureIndex("data/a b#?.psk");
    EXPECT_EQ(D()->Find("data/tiles.psk")->RemoteUrl, "http://host/base/data/tiles.psk");
    EXPECT_EQ(D()->Find("data/a b#?.psk")->RemoteUrl, "http://host/base/data/a%20b%23%3F.psk");
    // Names that would leave the writable directory are never fetched or written.
    for (const char* bad : {"../x.psk", "/etc/x.psk", "data/../../x.psk"}) {
        D()->EnsureIndex(bad);
        ASSERT_NE(D()->Find(bad), nullptr) << bad;
        EXPECT_EQ(D()->Find(bad)->Status, PskFrameDownloader::LibFailed) << bad;
        EXPECT_TRUE(D()->Find(bad)->LocalPath.empty()) << bad;
    }
    engine::HttpClient::getInstance()->shutdown();
    engine::Director::getInstance().getScheduler().clear();
}

TEST_F(ImagesFixture, ListenersHearOnceAnUpdateWithTheMaskOfTheLibrariesThatChanged) {
    struct Case {
        std::vector<std::pair<const char*, int>> events;
        int mask;
    } cases[] = {
        {{{"data/tiles.psk", 5}, {"data/items.psk", 7}}, 3},
        {{{"data/hum.psk", 1}}, 0},
        {{{"data/smtiles2.psk", 1}, {"data/objects7.psk", 2}}, 1},
        {{{"data/stateitem.psk", -1}}, 2},
        {{{"data/items2.psk", 3}, {"data/stateitem1.psk", 3}}, 0},
    };
    auto* d = PskFrameDownloader::GetInstance();
    std::vector<int> heard, second;
    int owner1 = 0, owner2 = 0;
    d->AddFrameReadyListener(&owner1, [&](int m) { heard.push_back(m); });
    d->AddFrameReadyListener(&owner2, [&](int m) {
        second.push_back(m);
        d->RemoveFrameReadyListener(&owner2); // callbacks run with no lock held
    });
    d->AddFrameReadyListener(nullptr, [](int) { FAIL(); });
    d->AddFrameReadyListener(&owner1, nullptr); // ignored: the first callback stays
    d->Update();                                 // no events: nobody is called
    EXPECT_TRUE(heard.empty());
    for (auto& c : cases) {
        for (auto& [name, frame] : c.events) d->NotifyIndexOrFrameReady(name, frame);
        d->Update();
    }
    EXPECT_EQ(heard, (std::vector<int>{3, 0, 1, 2, 0}));
    EXPECT_EQ(second, (std::vector<int>{3}));
    d->RemoveFrameReadyListener(&owner1);
    d->RemoveFrameReadyListener(nullptr);
    d->NotifyIndexOrFrameReady("data/tiles.psk", 1);
    d->Update();
    EXPECT_EQ(heard.size(), 5u);
}

TEST_F(ImagesFixture, AReadyEventDropsTheReadersDecodedFrames) {
    PskBuilder b;
    b.Picture(8, 8).Picture(8, 8);
    WriteLibrary("data/hum.psk", b);
    TKXBaseImages* lib = Lib("data/hum.psk");
    TDXTextureSurface* s0 = lib->GetCachedImage(0, nullptr, nullptr);
    TDXTextureSurface* s1 = lib->GetCachedImage(1, nullptr, nullptr);
    ASSERT_TRUE(s0 && s1 && s0->isLoaded() && s1->isLoaded());
    auto* d = PskFrameDownloader::GetInstance();
    d->NotifyIndexOrFrameReady("data/hum.psk", 1);
    d->Update();
    EXPECT_TRUE(s0->isLoaded());
    EXPECT_FALSE(s1->isLoaded());
    d->NotifyIndexOrFrameReady("data/hum.psk", -1);
    d->Update();
    EXPECT_FALSE(s0->isLoaded());
}

TEST_F(Downloader, LibrariesWithoutThePskEndingAreFetchedWholeByTheLoadingLayer) {
    PskBuilder b;
    b.Picture(8, 8);
    Serve("data/foo.psk", b);
    WebUrl = server_.url("/");
    LoadingScene* loader = LoadingScene::GetInstance();
    ASSERT_FALSE(loader->DownloadBusy);
    TKXBaseImages* lib = Lib("data/foo.bin");
    EXPECT_EQ(lib->GetCachedImage(0, nullptr, nullptr), nullptr);
    EXPECT_TRUE(loader->DownloadBusy);
    EXPECT_EQ(lib->GetCachedImage(0, nullptr, nullptr), nullptr); // busy: not asked again
    ASSERT_TRUE(Until([&] { return !loader->DownloadBusy; }));
    EXPECT_EQ(server_.requestCount(), 1u);
    EXPECT_EQ(server_.requests()[0].path, "/data/foo.psk");
    EXPECT_TRUE(engine::FileUtils::exists(PathOf("data/foo.psk")));
    engine::Downloader::shutdown();
}

TEST_F(Downloader, AMissingLibraryIsFoundAtTheNextLookupOnceAnArchiveOrAWholeFileDownloadBringsIt) {
    PskBuilder b;
    b.Picture(8, 8);
    const std::string bytes = Str(b.Build());
    const std::string web = server_.url("/");
    const struct {
        const char* library;
        std::function<void()> bring;
    } cases[] = {
        {"data/unpacked.psk",
         [&] {
             const std::string archive = dataDir_ + "libs.zip";
             ASSERT_TRUE(testsupport::writeZip(archive, {{"data/unpacked.psk", bytes}}));
             ZipArchive zip;
             zip.startDecompression(archive);
             ASSERT_TRUE(testsupport::waitFor([&] { return !zip.isRunning(); }, {}, 10000));
             ASSERT_FALSE(zip.hasFailed());
         }},
        {"data/whole.psk",
         [&] {
             server_.setFile("/data/whole.psk", bytes);
             LoadingScene* loader = LoadingScene::GetInstance();
             ASSERT_TRUE(loader->downdaixiaz("whole", 0, ""));
             ASSERT_TRUE(Until([&] { return !loader->DownloadBusy; }));
             engine::Downloader::shutdown();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        // Without a library server no frame download stands in for the file.
        WebUrl.clear();
        TKXBaseImages* lib = Lib(c.library);
        EXPECT_EQ(lib->GetCachedImage(0, nullptr, nullptr), nullptr);
        EXPECT_FALSE(lib->Opened);
        WebUrl = web;
        c.bring();
        ASSERT_TRUE(engine::FileUtils::exists(PathOf(c.library)));
        WebUrl.clear();
        lib->GetCachedImage(0, nullptr, nullptr);
        EXPECT_TRUE(lib->Opened) << "looked for again and found";
        DrainDecoder();
        TDXTextureSurface* s = lib->GetCachedImage(0, nullptr, nullptr);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->isLoaded());
    }
}

TEST_F(DownloaderReplies, ARunStopsAtAFrameAlreadyInFlight) {
    PskBuilder b;
    for (int i = 0; i < 14; ++i) b.Picture(8, 8);
    LibState& lib = Ready("data/hum.psk", b);
    lib.InFlightFrames.insert(11); // as if another run had it
    D()->RequestFrame("data/hum.psk", 10);
    EXPECT_EQ(lib.InFlightFrames, (std::set<int>{10, 11}));
    // The header and index requests made on the way reach the server too.
    const std::string indexRange = Range(b.IndexOffset(), b.IndexOffset() + 4 * 14 - 1);
    ASSERT_TRUE(testsupport::waitFor([&] { return server_.requestCount() == 3; }, nullptr));
    std::vector<std::string> ranges;
    for (auto& r : server_.requests())
        if (r.header("Range") != "bytes=0-79" && r.header("Range") != indexRange) ranges.push_back(r.header("Range"));
    EXPECT_EQ(ranges, std::vector<std::string>{Range(b.Offsets()[10], b.Offsets()[11] - 1)});
}
