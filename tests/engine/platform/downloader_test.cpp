/*
 * Tests downloads against a local HTTP server, from the checks before a transfer to the callbacks
 * and files left after it. make() builds a downloader whose callbacks fill a Record, start()
 * queues it, and wait() runs frames until the records are done. Callbacks must arrive on the main
 * thread, so a Record needs no lock, but it has to outlive its download. The downloader's queue
 * and size limit are static, so TearDown() shuts the queue down and restores the limit for the
 * next test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <thread>

#include "engine/platform/Downloader.h"
#include "engine/platform/FileUtils.h"
#include "support/EngineFixture.h"
#include "support/HttpTestServer.h"
#include "support/WaitFor.h"

using namespace engine;

namespace {

// Every callback of one download, in the order they ran.
struct Record {
    std::vector<std::string> events;
    // Progress values are kept apart from events, since how many arrive is not fixed.
    std::vector<int> percents;
    int64_t lastReceived = -1, lastExpected = -1;
    bool offMainThread = false;
    // Set by success or by a code below 3, the codes that stand for failure here. Codes from 3 up
    // follow a success and do not end the wait.
    bool done = false;
};

} // namespace

class DownloaderTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(server_.start());
    }
    void TearDown() override {
        // Stops the downloads before the server and the engine they use go away.
        Downloader::shutdown();
        Downloader::setMaxFileBytes(Downloader::kDefaultMaxFileBytes);
        server_.stop();
        EngineFixture::TearDown();
    }

    RefPtr<Downloader> make(const std::string& url, const std::string& path, Record& rec) {
        auto d = Downloader::create(url, "", path);
        // Remembers the thread that calls make(), so make() must be called on the main thread.
        auto main = std::this_thread::get_id();
        auto onMain = [&rec, main] {
            if (std::this_thread::get_id() != main) rec.offMainThread = true;
        };
        d->setProgressCallback([&rec, onMain](int p) {
            onMain();
            rec.percents.push_back(p);
        });
        d->setSizeCallback([&rec, onMain](int64_t got, int64_t total) {
            onMain();
            rec.lastReceived = got;
            rec.lastExpected = total;
        });
        d->setSuccessCallback([&rec, onMain] {
            onMain();
            rec.events.push_back("success");
            rec.done = true;
        });
        d->setErrorCallback([&rec, onMain](int code) {
            // Not just for failures: a finished file also reports a code for its kind here, right
            // after the success callback.
            onMain();
            rec.events.push_back("code " + std::to_string(code));
            if (code < 3) rec.done = true;
        });
        return d;
    }
    bool wait(const std::vector<Record*>& recs) {
        return testsupport::waitFor(
            [&] {
                for (auto* r : recs)
                    if (!r->done) return false;
                return true;
            },
            [this] { frame(); }, 8000);
    }
    static std::string read(const std::string& path) {
        // Reads at most 1 << 24 bytes, 16 MiB, well above the bodies used here. A missing file
        // gives a marker text, so a comparison fails with a readable message.
        auto d = FileUtils::getInstance().readFile(path, 1 << 24);
        return d ? std::string(d->begin(), d->end()) : std::string("<missing>");
    }

    testsupport::HttpTestServer server_;
};

TEST_F(DownloaderTest, CompleteFileIsRenamedIntoPlaceWithProgressAndTheCodeOfItsKind) {
    struct Case {
        std::string name;
        // The code depends on the kind of file: 6, 4 and 3 for these three.
        int code;
    } cases[] = {{"map/n0.map", 6}, {"data/items.psk", 4}, {"wav/go.mp3", 3}};
    std::string body = testsupport::testBytes(300000);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.setFile("/" + c.name, body);
        Record rec;
        std::string path = dataDir_ + c.name;
        auto d = make(server_.url("/" + c.name), path, rec);
        ASSERT_TRUE(d->check());
        ASSERT_TRUE(d->start());
        d.reset(); // the queue keeps it alive
        ASSERT_TRUE(wait({&rec}));
        // wait() may return as soon as success has run; these extra frames let the code that
        // follows it arrive, and would expose a surplus callback.
        advance(50);
        EXPECT_FALSE(rec.offMainThread);
        EXPECT_EQ(rec.events, (std::vector<std::string>{"success", "code " + std::to_string(c.code)}));
        EXPECT_EQ(read(path), body);
        // The transfer writes to a temporary name and renames it at the end, so nothing may remain
        // under that name.
        EXPECT_FALSE(FileUtils::exists(path + ".download"));
        ASSERT_FALSE(rec.percents.empty());
        EXPECT_EQ(rec.percents.back(), 100);
        // Progress may repeat a value but must not go back.
        EXPECT_TRUE(std::is_sorted(rec.percents.begin(), rec.percents.end()));
        EXPECT_EQ(rec.lastReceived, int64_t(body.size()));
        EXPECT_EQ(rec.lastExpected, int64_t(body.size()));
    }
}

TEST_F(DownloaderTest, TheFinishedDownloaderIsReleasedOnTheMainThread) {
    server_.setFile("/wav/a.mp3", "abc");
    // Held only by a callback: it goes when the downloader goes.
    std::thread::id releasedOn;
    bool released = false;
    // The deleter notes the thread on which the last reference goes. The two variables it writes
    // are declared before held, so they outlive it.
    std::shared_ptr<int> held(new int(0), [&](int* p) {
        releasedOn = std::this_thread::get_id();
        released = true;
        delete p;
    });
    Record rec;
    auto d = make(server_.url("/wav/a.mp3"), dataDir_ + "wav/a.mp3", rec);
    // Replaces the callback from make(), so this test checks rec.done and not the events.
    d->setSuccessCallback([&rec, held] { rec.done = true; });
    // Leaves the copy inside the callback as the last one, so the deleter runs when the downloader
    // lets go of its callbacks.
    held.reset();
    ASSERT_TRUE(d->start());
    d.reset();
    ASSERT_TRUE(wait({&rec}));
    // done is set inside the callback, while the downloader still exists, so its release needs a
    // little more time.
    advance(50);
    ASSERT_TRUE(released);
    EXPECT_EQ(releasedOn, std::this_thread::get_id());
}

TEST_F(DownloaderTest, FailedTransferLeavesNoPartialFileAndKeepsTheOlderCopy) {
    std::string body = testsupport::testBytes(200000);
    server_.setFile("/map/cut.map", body);
    server_.setCutShort("/map/cut.map", 150000);
    server_.setStatus("/map/gone.map", 404);
    server_.setStatus("/map/err.map", 500);
    server_.setFile("/map/huge.map", body);
    // Half the size of huge.map, whose body has 200000 bytes.
    Downloader::setMaxFileBytes(100000);
    // Counts the older copies written so far. The files share one folder, so the listing must show
    // 1, 2, 3 and then 4 names; a temporary file left over would make it one too many.
    size_t kept = 0;
    for (std::string name : {"cut.map", "gone.map", "err.map", "huge.map"}) {
        SCOPED_TRACE(name);
        std::string path = dataDir_ + "map/" + name;
        ASSERT_TRUE(FileUtils::createDirectory(dataDir_ + "map"));
        ASSERT_TRUE(FileUtils::writeStringToFile("older copy", path));
        Record rec;
        auto d = make(server_.url("/map/" + name), path, rec);
        ASSERT_TRUE(d->start());
        ASSERT_TRUE(wait({&rec}));
        // The four kinds of failure give the same single code, with no success before it.
        EXPECT_EQ(rec.events, (std::vector<std::string>{"code 1"}));
        EXPECT_EQ(read(path), "older copy");
        // Only the older copies are there: no temporary file survives.
        EXPECT_EQ(FileUtils::listFiles(dataDir_ + "map").size(), ++kept);
    }
}

TEST_F(DownloaderTest, TargetsOutsideTheWritableDirectoryAndOtherSchemesAreRefused) {
    // A folder outside whose path is longer than the data folder's, a sibling
    // whose name starts with the data folder's, and a link inside pointing out.
    const std::string outside = testsupport::makeTempDir("halcyra-download-outside-" + std::string(40, 'o'));
    // Without the slash, adding "2/" gives a neighbour: for a data folder /tmp/x/ the sibling is
    // /tmp/x2/. A plain comparison with "/tmp/x" would take it for a path inside.
    const std::string data = dataDir_.substr(0, dataDir_.size() - 1); // without the slash
    const std::string sibling = data + "2/";
    ASSERT_TRUE(FileUtils::createDirectory(sibling));
    ASSERT_EQ(::symlink(outside.c_str(), (dataDir_ + "out").c_str()), 0);
    // Holds the set-up to its purpose: the outside path has to be the longer one.
    ASSERT_GT(outside.size(), dataDir_.size());
    struct Case {
        std::string url, path;
        // 0 means that the target path was refused, 1 that the URL's scheme was.
        int code;
    } cases[] = {
        {server_.url("/x.map"), dataDir_ + "../escape.map", 0},
        {server_.url("/x.map"), "/tmp/elsewhere.map", 0},
        {server_.url("/x.map"), outside + "x.map", 0},
        {server_.url("/x.map"), sibling + "x.map", 0},
        {server_.url("/x.map"), dataDir_ + "out/x.map", 0},
        {server_.url("/x.map"), dataDir_ + "out/deeper/x.map", 0},
        {server_.url("/x.map"), dataDir_, 0},
        {"file:///etc/passwd", dataDir_ + "map/x.map", 1},
        {"ftp://127.0.0.1/x.map", dataDir_ + "map/x.map", 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.url + " -> " + c.path);
        Record rec;
        auto d = make(c.url, c.path, rec);
        // check() refuses and reports the code by itself; start() is not called in this test.
        EXPECT_FALSE(d->check());
        ASSERT_TRUE(wait({&rec}));
        EXPECT_EQ(rec.events, (std::vector<std::string>{"code " + std::to_string(c.code)}));
    }
    // The refusals must come before any request goes out.
    EXPECT_EQ(server_.requestCount(), 0u);
    EXPECT_FALSE(FileUtils::exists(dataDir_ + "../escape.map"));
    EXPECT_TRUE(FileUtils::listFiles(outside).empty());
    EXPECT_TRUE(FileUtils::listFiles(sibling).empty());
    // Both folders lie outside the data folder, so the test removes them itself.
    testsupport::removeTree(sibling);
    testsupport::removeTree(outside);
}

TEST_F(DownloaderTest, DownloadsRunOneAtATimeInOrder) {
    // Holds back the answers, so that downloads running side by side would overlap and raise
    // maxConcurrent() above 1.
    server_.setDelay("", 100);
    // Sized at once, because the callbacks and ptrs keep addresses of the elements and a growing
    // vector would move them.
    std::vector<Record> recs(3);
    std::vector<Record*> ptrs;
    for (int i = 0; i < 3; ++i) {
        std::string name = "/wav/s" + std::to_string(i) + ".mp3";
        // Bodies of 1000, 1001 and 1002 bytes, so that contents saved under the wrong name would
        // show.
        server_.setFile(name, testsupport::testBytes(1000 + i));
        // The temporary reference ends with this statement; the queue keeps the downloader alive.
        ASSERT_TRUE(make(server_.url(name), dataDir_ + name.substr(1), recs[i])->start());
        ptrs.push_back(&recs[i]);
    }
    ASSERT_TRUE(wait(ptrs));
    EXPECT_EQ(server_.maxConcurrent(), 1);
    auto reqs = server_.requests();
    ASSERT_EQ(reqs.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(reqs[i].path, "/wav/s" + std::to_string(i) + ".mp3");
        EXPECT_EQ(read(dataDir_ + "wav/s" + std::to_string(i) + ".mp3"), testsupport::testBytes(1000 + i));
    }
}

TEST_F(DownloaderTest, ShutdownAbandonsTheRunningDownloadWithoutAFileOrCallback) {
    server_.setDelay("", 5000);
    server_.setFile("/map/slow.map", "x");
    Record rec;
    auto d = make(server_.url("/map/slow.map"), dataDir_ + "map/slow.map", rec);
    ASSERT_TRUE(d->start());
    // Waits until the server has seen the request, so that shutdown() meets a transfer under way
    // and not one still queued.
    ASSERT_TRUE(testsupport::waitFor([this] { return server_.requestCount() == 1; }, nullptr));
    auto t0 = std::chrono::steady_clock::now();
    Downloader::shutdown();
    // The answer is held back for 5000 ms, so returning within 2500 ms shows that shutdown()
    // breaks the transfer off and does not wait for it.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(2500));
    // Runs frames after the shutdown, so that a callback still queued for the main thread would
    // show up in rec.
    advance(100);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_TRUE(FileUtils::listFiles(dataDir_ + "map").empty());
}
