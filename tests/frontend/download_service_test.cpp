// Whole-file downloads of missing maps, libraries and sounds: one at a time,
// into the writable directory, with progress and failure texts.
#include <gtest/gtest.h>

#include <cstdlib>

#include "actors/Actor.h"
#include "core/ServerList.h"
#include "engine/platform/Downloader.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "frontend/LoadingScene.h"
#include "images/PskFrameDownloader.h"
#include "FrontendTestFixture.h"
#include "engine/ui/Text.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"
#include "scene/TMap.h"
#include "support/MapFileWriter.h"
#include "ui/UIManagerEx.h"
#include "windows/items/BackPackUI.h"
#include "support/EngineFixture.h"
#include "support/HeadlessPlay.h"
#include "support/HttpTestServer.h"
#include "support/WaitFor.h"

namespace {

// Each test here has its own HTTP server and its own LoadingScene. WebUrl is pointed at the
// server, so a file's path on the server follows from its kind and name, and the downloaded copy
// lands at the same relative path under dataDir_. Downloads finish while idle() draws frames; the
// tests that call onProgress, onSuccess or onError themselves play the downloader's part by hand.
class DownloadServiceTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(server_.start());
        WebUrl = server_.url("/");
        service_ = engine::make<LoadingScene>();
    }
    // The Downloader goes first, while the server it fetches from and the service it reports to
    // still exist.
    void TearDown() override {
        engine::Downloader::shutdown();
        server_.stop();
        WebUrl.clear();
        service_.reset();
        EngineFixture::TearDown();
    }
    // DownloadBusy stays set while one download hands over to the next waiting one, so a single
    // idle() covers the whole queue, not just the running file.
    bool idle() {
        return testsupport::waitFor([&] { return !service_->DownloadBusy; }, [this] { frame(); });
    }
    testsupport::HttpTestServer server_;
    engine::RefPtr<LoadingScene> service_;
};

TEST_F(DownloadServiceTest, OneDownloadAtATimeTheOthersWaitOnceEach) {
    server_.setFile("/map/0.map", "first map");
    server_.setFile("/map/1.map", "second map");
    server_.setFile("/wav/bell.mp3", "ring");
    // The second argument picks folder and ending: 0 is data/ with .psk, 1 is map/ with .map, 2 is
    // wav/ with .mp3. True means the service took the file up now, false that it was busy.
    EXPECT_TRUE(service_->downdaixiaz("0", 1));
    EXPECT_FALSE(service_->downdaixiaz("1", 1)); // waits for the first
    EXPECT_FALSE(service_->downdaixiaz("1", 1));
    EXPECT_FALSE(service_->downdaixiaz("0", 1)); // the running one
    // Of the three refused calls only the first "1" adds to the queue: the second "1" is waiting
    // already and "0" is running.
    EXPECT_EQ(service_->QueuedDownloads(), 1u);
    ASSERT_TRUE(idle());
    EXPECT_EQ(engine::FileUtils::getInstance().getStringFromFile(dataDir_ + "map/0.map"), "first map");
    EXPECT_EQ(engine::FileUtils::getInstance().getStringFromFile(dataDir_ + "map/1.map"), "second map");
    // Four calls, two requests: neither repeated name reached the server a second time.
    ASSERT_EQ(server_.requestCount(), 2u);
    EXPECT_EQ(server_.requests()[0].path, "/map/0.map");
    EXPECT_EQ(server_.requests()[1].path, "/map/1.map");
    EXPECT_EQ(service_->QueuedDownloads(), 0u);

    EXPECT_TRUE(service_->downdaixiaz("bell", 2));
    ASSERT_TRUE(idle());
    EXPECT_EQ(engine::FileUtils::getInstance().getStringFromFile(dataDir_ + "wav/bell.mp3"), "ring");
    EXPECT_EQ(service_->GetDownloadText(), "");
}

TEST_F(DownloadServiceTest, AFailedLibraryDownloadSaysSoAndFreesTheService) {
    server_.setStatus("/data/hum.psk", 404);
    ASSERT_TRUE(service_->downdaixiaz("hum", 0));
    ASSERT_TRUE(idle());
    EXPECT_EQ(service_->GetDownloadText(), "资源hum.psk下载失败！！！");
    // The failure text stays up although the service is idle again; the next download that
    // succeeds clears it.
    EXPECT_TRUE(service_->IsDownloadTextVisible());
    // The answer to a failed request must not be left under the library's name, where it would
    // pass for the real file.
    EXPECT_FALSE(engine::FileUtils::exists(dataDir_ + "data/hum.psk"));

    // A failed file may be asked for again, and arrives once it is there.
    server_.setStatus("/data/hum.psk", 0);
    server_.setFile("/data/hum.psk", "library");
    ASSERT_TRUE(service_->downdaixiaz("hum", 0));
    ASSERT_TRUE(idle());
    EXPECT_EQ(engine::FileUtils::getInstance().getStringFromFile(dataDir_ + "data/hum.psk"), "library");
    EXPECT_EQ(service_->GetDownloadText(), "");
}

TEST_F(DownloadServiceTest, ANameLeavingTheWritableDirectoryFetchesNothing) {
    // The server would answer this path, so a request count of 0 shows that the name was refused
    // before anything was sent.
    server_.setFile("/map/../escape.map", "x");
    // True says only that the service accepted the call, not that a request went out. The refusal
    // must still leave the service free, which idle() checks.
    ASSERT_TRUE(service_->downdaixiaz("../escape", 1));
    ASSERT_TRUE(idle());
    EXPECT_EQ(server_.requestCount(), 0u);
    EXPECT_FALSE(engine::FileUtils::exists(dataDir_ + "escape.map"));
}

TEST_F(DownloadServiceTest, ProgressSkipsTheFirstReportOfTheMarker) {
    // weiduan records the name that the progress text shows, so the callbacks can be driven by
    // hand without a download running.
    service_->weiduan("0", 3); // only names the file; nothing is served
    service_->onProgress(100);
    EXPECT_FALSE(service_->IsDownloadTextVisible());
    service_->onProgress(1);
    EXPECT_FALSE(service_->IsDownloadTextVisible());
    service_->onProgress(50);
    EXPECT_TRUE(service_->IsDownloadTextVisible());
    EXPECT_EQ(service_->GetDownloadText(), "正在下载资源:0(50%)");
    // A report above 100 is no percentage: the text keeps the last good value, 50.
    service_->onProgress(101);
    EXPECT_EQ(service_->GetDownloadText(), "正在下载资源:0(50%)");

    // An arrival of another kind sets the marker back to 100.
    service_->onError(engine::Downloader::kArrivedOther);
    // With the marker back at 100 this report is swallowed like the very first one, so the text
    // still says 50% and not 100%.
    service_->onProgress(100);
    EXPECT_EQ(service_->GetDownloadText(), "正在下载资源:0(50%)");
    service_->onSuccess();
    EXPECT_FALSE(service_->IsDownloadTextVisible());
    EXPECT_EQ(service_->GetDownloadText(), "");
}

TEST_F(DownloadServiceTest, EveryOutcomeCodeFreesTheServiceAndStartsTheNext) {
    server_.setFile("/wav/next.mp3", "n");
    // The flag is set by hand before each code, so each code has to clear it by itself. The queue
    // is empty here; with a file waiting, the flag would be set again at once.
    for (int code : {0, 1, 2, 3, 5, 6, 7}) {
        service_->DownloadBusy = true;
        service_->onError(code);
        EXPECT_FALSE(service_->DownloadBusy) << code;
    }
    service_->DownloadBusy = true;
    // No real download is running, only the flag set above, so "next" stays queued until an
    // outcome code arrives.
    EXPECT_FALSE(service_->downdaixiaz("next", 2));
    service_->onSuccess(); // the arrival code still to come keeps it busy
    EXPECT_TRUE(service_->DownloadBusy);
    // The handover happens inside this call: no frame is drawn before the flag is checked again.
    service_->onError(engine::Downloader::kArrivedOther);
    EXPECT_TRUE(service_->DownloadBusy); // the waiting one has started
    ASSERT_TRUE(idle());
    EXPECT_EQ(engine::FileUtils::getInstance().getStringFromFile(dataDir_ + "wav/next.mp3"), "n");
}

TEST_F(DownloadServiceTest, TheShippedDownloadAddressReachesOneLibraryBothWays) {
    // The shipped configuration's download address, moved onto the test server.
    const char* res = std::getenv("HALCYRA_RES_DIR");
    const std::string shipped =
        engine::FileUtils::getInstance().getStringFromFile(std::string(res ? res : "res") + "/config/ServerList.txt");
    ASSERT_TRUE(ApplyServerListText(shipped));
    const std::string host = "http://127.0.0.1:8080";
    // rfind with position 0 matches only at the start, so this tests for a prefix. The substr
    // below relies on it: it cuts off exactly the host and keeps the path.
    ASSERT_EQ(WebUrl.rfind(host, 0), 0u) << WebUrl;
    WebUrl = server_.url("") + WebUrl.substr(host.size());
    // These globals outlive the test, so whatever the shipped configuration put there is emptied
    // for the tests that follow.
    SERVER_URL_LIST.clear();
    NamelistURL.clear();
    Notice.clear();

    // Frame by frame: the library's header range.
    PskFrameDownloader* frames = PskFrameDownloader::GetInstance();
    // The frame downloader is one shared instance: an index kept from earlier would make
    // EnsureIndex ask for nothing. It is reset again at the end for the same reason.
    frames->Reset();
    frames->EnsureIndex("data/hum.psk");
    ASSERT_TRUE(testsupport::waitFor([&] { return server_.requestCount() >= 1; }, [this] { frame(); }));
    // Whole: the same address.
    server_.setFile(server_.requests()[0].path, "library");
    ASSERT_TRUE(service_->downdaixiaz("hum", 0));
    ASSERT_TRUE(idle());
    const auto requests = server_.requests();
    // The first request comes from the frame downloader and the last from the whole-file download.
    // The count is a lower bound because the frame downloader may ask more than once.
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests.front().path, requests.back().path);
    EXPECT_EQ(requests.back().path, "/res/data/hum.psk");
    frames->Reset();
    engine::HttpClient::getInstance()->shutdown();
}

TEST_F(DownloadServiceTest, AnArrivedMapLibraryInvalidatesTheTileCacheOthersRefreshTheWindows) {
    SceneManager* sm = fronttest::FrontendLayers(dataDir_, false);
    GameScene* play = sm->getGameLayer();
    play->GameInitialize();
    play->SendMsg(50, 4242, 10, 10, 0, 0, 0, 0, "", 0); // an own actor
    ASSERT_NE(g_MySelf, nullptr);
    auto* bag = dynamic_cast<BackPackUI*>(UIManagerEx::GetInstance()->Open(UI_BACKPACK));
    ASSERT_TRUE(bag && bag->GetGoldText());
    // An arrived library has one of two effects: a map library sets TileCacheX to -1 and leaves
    // the windows alone, any other leaves the planted 5 and refreshes the windows.
    struct Case {
        const char* name;
        int32_t tileCacheAfter;
        bool windowsRefreshed;
    } cases[] = {{"objects3", -1, false}, {"tiles", -1, false}, {"hum", 5, true}};
    for (const Case& c : cases) {
        // Known values are planted before each case. The gold text is emptied and the amount set
        // to 321, so only a refresh of the window can produce "金币: 321".
        play->TileCacheX = 5;
        bag->GetGoldText()->setString("");
        g_MySelf->GoldCoins = 321;
        service_->weiduan(c.name, 0); // names the file; nothing is served
        service_->onError(engine::Downloader::kArrivedPsk);
        EXPECT_EQ(play->TileCacheX.load(), c.tileCacheAfter) << c.name;
        EXPECT_EQ(bag->GetGoldText()->getString() == "金币: 321", c.windowsRefreshed) << c.name;
        EXPECT_FALSE(service_->DownloadBusy) << c.name;
    }
    UIManagerEx::GetInstance()->CloseAll();
    play->CleanAllObjects();
    engine::Downloader::shutdown();
}

// Missing maps fetched for the play layer: loaded whenever they arrive, asked
// for again after a failure, the progress and failure in the HUD.
class MissingMapTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(server_.start());
        WebUrl = server_.url("/");
        sm_ = fronttest::FrontendLayers(dataDir_, false);
        play_ = sm_->getGameLayer();
        play_->GameInitialize();
        play_->CleanAllObjects();
    }
    // EXPECT rather than ASSERT, so that the cleanup below still runs when a download hangs.
    // Settling comes first so that no map arrives while the world is being cleared.
    void TearDown() override {
        EXPECT_TRUE(settle()) << "a download still runs";
        testsupport::ClearTheWorld(play_);
        sm_->changeSceneEx(SCENE_LOADING, 0);
        engine::Downloader::shutdown();
        server_.stop();
        WebUrl.clear();
        EngineFixture::TearDown();
    }
    // Frames without time passing until the download service is idle.
    bool settle() {
        // The pauses between retries run on the test's clock. With frame(0) it stands still, so
        // waiting here cannot itself bring on the next retry.
        return testsupport::waitFor([] { return !LoadingScene::GetInstance()->DownloadBusy; }, [this] { frame(0); });
    }
    size_t asked(const std::string& name) const {
        size_t n = 0;
        for (const auto& r : server_.requests()) n += r.path == "/map/" + name + ".map";
        return n;
    }
    // A map the test's random seed names, so that no earlier run has it.
    static std::string Unique(const std::string& stem) {
        // The seed tells runs apart, the rand() part the names within one run.
        return stem + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + std::to_string(std::rand());
    }
    // 40 x 40 cells, ground tile 1 everywhere, the column x = 12 blocked.
    static std::string MapBytes() {
        return testsupport::MapFileBytes({40, 40, 12, [](int x, int) {
                                              TMapCell c;
                                              // The top bit marks the cell as blocked, the rest is
                                              // the tile: column 12 holds 0x8001, the others
                                              // 0x0001.
                                              c.GroundTile = static_cast<uint16_t>(1 | (x == 12 ? 0x8000 : 0));
                                              return c;
                                          }});
    }
    // Null when the HUD, its bottom panel or the text is not there, so callers check it once
    // before use.
    engine::ui::Text* hudText() {
        MainUIExpProgress* bottom = play_->m_pMainUILayer ? play_->m_pMainUILayer->GetBottomPanel() : nullptr;
        return bottom ? dynamic_cast<engine::ui::Text*>(fronttest::Find(bottom->GetRoot(), "download")) : nullptr;
    }
    // Checks the map's content as well as its name: column 11 is free, column 12 blocked. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    void expectLoaded(const std::string& name) {
        TMap* map = play_->GetMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->m_sLoadedMapName, name);
        EXPECT_TRUE(map->GridBuilt());
        EXPECT_TRUE(map->NewCanMove(11, 10));
        EXPECT_FALSE(map->NewCanMove(12, 10));
        ASSERT_NE(map->WindowCell(11, 10), nullptr);
        EXPECT_EQ(map->WindowCell(11, 10)->GroundTile, 1);
    }
    testsupport::HttpTestServer server_;
    SceneManager* sm_ = nullptr;
    GameScene* play_ = nullptr;
};

TEST_F(MissingMapTest, AMapArrivingBeforeOrAfterTheLogonIsLoaded) {
    for (bool logonFirst : {false, true}) {
        SCOPED_TRACE(logonFirst ? "the logon first" : "the map first");
        const std::string name = Unique("far");
        server_.setFile("/map/" + name + ".map", MapBytes());
        play_->SendMsg(51, 0, 10, 10, 0, 0, 0, 0, name, 0);
        ASSERT_TRUE(LoadingScene::GetInstance()->DownloadBusy);
        // MapName() is the map the server named, m_sLoadedMapName the one whose file was read.
        // They differ for as long as the file is missing.
        EXPECT_EQ(play_->GetMap()->MapName(), name);
        EXPECT_EQ(play_->GetMap()->m_sLoadedMapName, "") << "not taken for loaded without its file";
        if (logonFirst) play_->SendMsg(50, 77, 10, 10, 4, 0, 0, 0, "", 0);
        play_->TileCacheX = 5;
        ASSERT_TRUE(settle());
        expectLoaded(name);
        EXPECT_EQ(play_->TileCacheX.load(), -1);
        // A logon on a map already loaded must not fetch it again, so the count stays at 1.
        play_->SendMsg(50, 77, 10, 10, 4, 0, 0, 0, "", 0);
        EXPECT_EQ(asked(name), 1u);
        // An arrived file is not remembered as asked: gone again, it is fetched again.
        ASSERT_TRUE(engine::FileUtils::removeFile(dataDir_ + "map/" + name + ".map"));
        // A detour to a name that is never fetched makes the next message a new visit to the map,
        // whose file is now gone.
        play_->SendMsg(51, 0, 10, 10, 0, 0, 0, 0, "../" + name, 0);
        play_->SendMsg(51, 0, 10, 10, 0, 0, 0, 0, name, 0);
        ASSERT_TRUE(settle());
        EXPECT_EQ(asked(name), 2u);
        expectLoaded(name);
        play_->CleanAllObjects();
    }
}

TEST_F(MissingMapTest, AFailedMapIsAskedAgainWithGrowingPausesAndAtOnceOnTheNextVisit) {
    sm_->changeSceneEx(SCENE_GAME, 0);
    const std::string name = Unique("lost"), other = Unique("near");
    // This map is written to disk beforehand, so a visit to it needs no download.
    testsupport::WriteMapFile(other, {20, 20, 12, {}});
    server_.setStatus("/map/" + name + ".map", 404);
    play_->SendMsg(50, 77, 10, 10, 4, 0, 0, 0, "", 0);
    play_->SendMsg(51, 0, 10, 10, 0, 0, 0, 0, name, 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(asked(name), 1u);
    ASSERT_NE(hudText(), nullptr);
    EXPECT_TRUE(hudText()->isVisible());
    EXPECT_EQ(hudText()->getString(), "资源" + name + ".map下载失败！！！");
    EXPECT_EQ(play_->GetMap()->m_sLoadedMapName, "");

    // While the player stands on the map: 1 s, then pauses that double up to a minute.
    size_t n = 1;
    // Doubling 32000 would give 64000, which the limit cuts to 60000; the second 60000 shows that
    // the pause stays there.
    for (int64_t pause : {1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000}) {
        SCOPED_TRACE(pause);
        // Counted at the server: a refusal from 127.0.0.1 can come back and
        // be handled within the frame that asked.
        clock_.advance(pause - 1);
        // One millisecond short of the pause nothing may be asked, and the last millisecond brings
        // the request: for 1000, none at 999 and one at 1000. The clock stands still while
        // settling, so the next pause is measured from this same moment.
        frame(0);
        ASSERT_TRUE(settle());
        EXPECT_EQ(asked(name), n) << "asked too early";
        clock_.advance(1);
        frame(0);
        ASSERT_TRUE(settle());
        EXPECT_EQ(asked(name), ++n) << "not asked again";
    }
    // Elsewhere nothing is asked; back on the map it is asked at once, and arrives.
    play_->SendMsg(51, 0, 10, 10, 0, 0, 0, 0, other, 0);
    play_->SendMsg(50, 77, 10, 10, 4, 0, 0, 0, "", 0);
    // Two minutes in steps of one second, twice the longest pause: a retry still pending for the
    // map left behind would show up.
    advance(120000, 1000);
    EXPECT_EQ(asked(name), n);
    server_.setStatus("/map/" + name + ".map", 0);
    server_.setFile("/map/" + name + ".map", MapBytes());
    play_->SendMsg(51, 0, 10, 10, 0, 0, 0, 0, name, 0);
    // Neither a frame nor a clock step lies between the message and this check, so the request
    // comes from the visit itself and not from a retry that fell due.
    EXPECT_TRUE(LoadingScene::GetInstance()->DownloadBusy);
    play_->SendMsg(50, 77, 10, 10, 4, 0, 0, 0, "", 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(asked(name), n + 1);
    expectLoaded(name);
    EXPECT_EQ(hudText()->getString(), "");
    EXPECT_FALSE(hudText()->isVisible());
}

} // namespace
