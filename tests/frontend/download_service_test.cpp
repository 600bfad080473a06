// Whole-file downloads of missing maps, libraries and sounds: one at a time,
// into the writable directory, with progress and failure texts.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/ServerList.h"
#include "engine/platform/Downloader.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "frontend/LoadingScene.h"
#include "images/PskFrameDownloader.h"
#include "FrontendTestFixture.h"
#include "scene/GameScene.h"
#include "support/EngineFixture.h"
#include "support/HttpTestServer.h"
#include "support/WaitFor.h"

namespace {

class DownloadServiceTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(server_.start());
        WebUrl = server_.url("/");
        service_ = engine::make<LoadingScene>();
    }
    void TearDown() override {
        engine::Downloader::shutdown();
        server_.stop();
        WebUrl.clear();
        service_.reset();
        EngineFixture::TearDown();
    }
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
    EXPECT_TRUE(service_->downdaixiaz("0", 1));
    EXPECT_FALSE(service_->downdaixiaz("1", 1)); // waits for the first
    EXPECT_FALSE(service_->downdaixiaz("1", 1));
    EXPECT_FALSE(service_->downdaixiaz("0", 1)); // the running one
    EXPECT_EQ(service_->QueuedDownloads(), 1u);
    ASSERT_TRUE(idle());
    EXPECT_EQ(engine::FileUtils::getInstance().getStringFromFile(dataDir_ + "map/0.map"), "first map");
    EXPECT_EQ(engine::FileUtils::getInstance().getStringFromFile(dataDir_ + "map/1.map"), "second map");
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
    EXPECT_TRUE(service_->IsDownloadTextVisible());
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
    server_.setFile("/map/../escape.map", "x");
    ASSERT_TRUE(service_->downdaixiaz("../escape", 1));
    ASSERT_TRUE(idle());
    EXPECT_EQ(server_.requestCount(), 0u);
    EXPECT_FALSE(engine::FileUtils::exists(dataDir_ + "escape.map"));
}

TEST_F(DownloadServiceTest, ProgressSkipsTheFirstReportOfTheMarker) {
    service_->weiduan("0", 3); // only names the file; nothing is served
    service_->onProgress(100);
    EXPECT_FALSE(service_->IsDownloadTextVisible());
    service_->onProgress(1);
    EXPECT_FALSE(service_->IsDownloadTextVisible());
    service_->onProgress(50);
    EXPECT_TRUE(service_->IsDownloadTextVisible());
    EXPECT_EQ(service_->GetDownloadText(), "正在下载资源:0(50%)");
    service_->onProgress(101);
    EXPECT_EQ(service_->GetDownloadText(), "正在下载资源:0(50%)");

    // An arrival of another kind sets the marker back to 100.
    service_->onError(engine::Downloader::kArrivedOther);
    service_->onProgress(100);
    EXPECT_EQ(service_->GetDownloadText(), "正在下载资源:0(50%)");
    service_->onSuccess();
    EXPECT_FALSE(service_->IsDownloadTextVisible());
    EXPECT_EQ(service_->GetDownloadText(), "");
}

TEST_F(DownloadServiceTest, EveryOutcomeCodeFreesTheServiceAndStartsTheNext) {
    server_.setFile("/wav/next.mp3", "n");
    for (int code : {0, 1, 2, 3, 5, 6, 7}) {
        service_->DownloadBusy = true;
        service_->onError(code);
        EXPECT_FALSE(service_->DownloadBusy) << code;
    }
    service_->DownloadBusy = true;
    EXPECT_FALSE(service_->downdaixiaz("next", 2));
    service_->onSuccess(); // the arrival code still to come keeps it busy
    EXPECT_TRUE(service_->DownloadBusy);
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
    ASSERT_EQ(WebUrl.rfind(host, 0), 0u) << WebUrl;
    WebUrl = server_.url("") + WebUrl.substr(host.size());
    SERVER_URL_LIST.clear();
    NamelistURL.clear();
    Notice.clear();

    // Frame by frame: the library's header range.
    PskFrameDownloader* frames = PskFrameDownloader::GetInstance();
    frames->Reset();
    frames->EnsureIndex("data/hum.psk");
    ASSERT_TRUE(testsupport::waitFor([&] { return server_.requestCount() >= 1; }, [this] { frame(); }));
    // Whole: the same address.
    server_.setFile(server_.requests()[0].path, "library");
    ASSERT_TRUE(service_->downdaixiaz("hum", 0));
    ASSERT_TRUE(idle());
    const auto requests = server_.requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests.front().path, requests.back().path);
    EXPECT_EQ(requests.back().path, "/res/data/hum.psk");
    frames->Reset();
    engine::HttpClient::getInstance()->shutdown();
}

TEST_F(DownloadServiceTest, AnArrivedMapLibraryInvalidatesTheTileCacheOthersRefreshTheWindows) {
    SceneManager* sm = fronttest::FrontendLayers(dataDir_);
    GameScene* play = sm->getGameLayer();
    play->GameInitialize();
    play->SendMsg(50, 4242, 10, 10, 0, 0, 0, 0, "", 0); // an own actor
    ASSERT_NE(g_MySelf, nullptr);
    struct Case {
        const char* name;
        int32_t tileCacheAfter;
    } cases[] = {{"objects3", -1}, {"tiles", -1}, {"hum", 5}};
    for (const Case& c : cases) {
        play->TileCacheX = 5;
        service_->weiduan(c.name, 0); // names the file; nothing is served
        service_->onError(engine::Downloader::kArrivedPsk);
        EXPECT_EQ(play->TileCacheX.load(), c.tileCacheAfter) << c.name;
        EXPECT_FALSE(service_->DownloadBusy) << c.name;
    }
    play->CleanAllObjects();
    engine::Downloader::shutdown();
}

} // namespace
