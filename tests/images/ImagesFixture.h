#pragma once
// A clean engine, an empty downloader and a "data/" folder in the private
// writable directory for every image-library test.
#include <memory>
#include <string>

#include "core/ServerList.h"
#include "images/AsyncLoader.h"
#include "images/KXImages.h"
#include "images/PskFrameDownloader.h"
#include "support/EngineFixture.h"
#include "support/PskBuilder.h"

class ImagesFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a library into the writable directory under `name` ("data/x.psk").
    void WriteLibrary(const std::string& name, testsupport::PskBuilder& b);
    std::string PathOf(const std::string& name) const { return dataDir_ + name; }
    // A library object owned by the test (registered like the game's).
    TKXBaseImages* Lib(const std::string& name);
    // Waits (bounded) until the decoding thread has nothing left to do.
    void DrainDecoder();

    std::vector<std::unique_ptr<TKXBaseImages>> libs_;
};
