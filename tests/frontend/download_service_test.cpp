// Whole-file downloads of missing maps, libraries and sounds: one at a time,
// into the writable directory, with progress and failure texts.
#include <gtest/gtest.h>

#include "core/ServerList.h"
#include "engine/platform/Downloader.h"
#include "engine/platform/FileUtils.h"
#include "frontend/LoadingScene.h"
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

TEST_F(DownloadServiceTest, OneDownloadAtATimeIntoItsFolder) {
    server_.setFile("/map/0.map", "first map");
    server_.setFile("/wav/bell.mp3", "ring");
    EXPECT_TRUE(service_->downdaixiaz("0", 1));
    EXPECT_FALSE(service_->downdaixiaz("1", 1)); // refused, not queued
    ASSERT_TRUE(idle());
    EXPECT_EQ(engine::FileUtils::getInstance().getStringFromFile(dataDir_ + "map/0.map"), "first map");
    EXPECT_FALSE(engine::FileUtils::exists(dataDir_ + "map/1.map"));
    EXPECT_EQ(server_.requestCount(), 1u);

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

TEST_F(DownloadServiceTest, AnUnlistedCodeLeavesTheServiceBusy) {
    service_->DownloadBusy = true;
    service_->onError(2);
    service_->onError(5);
    EXPECT_TRUE(service_->DownloadBusy);
    service_->onError(engine::Downloader::kErrorCreateFile);
    EXPECT_FALSE(service_->DownloadBusy);
}

} // namespace
