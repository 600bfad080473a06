/*
 * Gives each test a reset downloader, an empty server address and a data folder, and clears up
 * again before the engine is torn down.
 */
#include "ImagesFixture.h"

#include "engine/platform/FileUtils.h"
#include "support/WaitFor.h"

void ImagesFixture::SetUp() {
    EngineFixture::SetUp();
    PskFrameDownloader::GetInstance()->Reset();
    WebUrl.clear();
    engine::FileUtils::createDirectory(dataDir_ + "data");
}

void ImagesFixture::TearDown() {
    // Decoding may still be running for a library, so it must finish before the libraries are
    // freed.
    DrainDecoder();
    libs_.clear();
    PskFrameDownloader::GetInstance()->Reset();
    WebUrl.clear();
    EngineFixture::TearDown();
}

void ImagesFixture::WriteLibrary(const std::string& name, testsupport::PskBuilder& b) {
    ASSERT_TRUE(b.WriteTo(PathOf(name))) << name;
}

TKXBaseImages* ImagesFixture::Lib(const std::string& name) {
    libs_.emplace_back(CreateImages(name));
    return libs_.back().get();
}

void ImagesFixture::DrainDecoder() { ASSERT_TRUE(AsyncLoader::GetInstance()->WaitIdle(testsupport::kRealTimeBoundMs)); }
