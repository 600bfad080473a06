/*
 * Checks that UrlOpener hands a web address to an external program as a single argument, and that
 * it refuses other addresses with one log line. The fixture installs a small shell script as the
 * opener and collects the log. The script runs as its own process, so the tests poll the file it
 * writes. The command and the log sink outlive a test, so TearDown puts both back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UrlOpener.h"
#include "support/EngineFixture.h"
#include "support/WaitFor.h"

using namespace engine;

// The opener is pointed at a script that appends, per run, its argument
// count and each argument in brackets to a file next to it.
class UrlOpenerTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        script_ = dataDir_ + "opener.sh";
        record_ = dataDir_ + "opened.txt";
        ASSERT_TRUE(FileUtils::writeStringToFile("#!/bin/sh\n"
                                                 "out=\"$(dirname \"$0\")/opened.txt\"\n"
                                                 "{ echo \"argc=$#\"; for a in \"$@\"; do echo \"[$a]\"; done; } >> \"$out\"\n",
                                                 script_));
        ASSERT_EQ(::chmod(script_.c_str(), 0755), 0);
        saved_ = UrlOpener::getCommand();
        UrlOpener::setCommand(script_);
        oldSink_ = setLogSink([this](const std::string& l) { logs_.push_back(l); });
    }
    void TearDown() override {
        UrlOpener::setCommand(saved_);
        setLogSink(oldSink_);
        EngineFixture::TearDown();
    }
    std::string recorded() { return FileUtils::getInstance().getStringFromFile(record_); }
    // Compares the whole record, so a second argument or a second run never matches, and a
    // half-written record is simply read again.
    bool waitRecorded(const std::string& want) {
        return testsupport::waitFor([&] { return recorded() == want; }, nullptr, testsupport::kRealTimeBoundMs);
    }

    std::string script_, record_, saved_;
    std::vector<std::string> logs_;
    LogSink oldSink_;
};

TEST_F(UrlOpenerTest, WebAddressReachesTheOpenerAsOneUntouchedArgument) {
    // A shell would split this at the blank, run the touch and act on the semicolon, quotes and
    // pipe; argc=1 shows that none of it was interpreted.
    std::string url = "https://example.com/pay?a=1&b=2 $(touch pwned);x='y'|z";
    EXPECT_TRUE(UrlOpener::openURL(url));
    EXPECT_TRUE(waitRecorded("argc=1\n[" + url + "]\n")) << recorded();
    EXPECT_FALSE(FileUtils::exists(dataDir_ + "pwned"));
    EXPECT_FALSE(FileUtils::exists("pwned"));
}

TEST_F(UrlOpenerTest, OtherSchemesAndBadAddressesAreRefusedAndLogged) {
    for (std::string bad : {"file:///etc/passwd", "javascript:alert(1)", "", "https://", "mailto:a@b.c",
                            "-https://x", "https://x\n--help", "ftp://host/file"}) {
        SCOPED_TRACE(bad);
        // Cleared for each address, so the count below belongs to this one alone.
        logs_.clear();
        EXPECT_FALSE(UrlOpener::openURL(bad));
        ASSERT_EQ(logs_.size(), 1u);
        EXPECT_NE(logs_[0].find("refused"), std::string::npos);
        // The address with a line break must not spread its log entry over two lines.
        EXPECT_EQ(logs_[0].find('\n'), std::string::npos);
    }
    // Only the accepted address ever runs the opener.
    EXPECT_TRUE(UrlOpener::openURL("HTTP://example.com/"));
    // The script appends, so a run for one of the refused addresses would stand in the record too.
    // The scheme is matched without regard to case, and the address is passed on as written.
    EXPECT_TRUE(waitRecorded("argc=1\n[HTTP://example.com/]\n")) << recorded();
}

TEST_F(UrlOpenerTest, MissingOpenerProgramFailsWithALogLine) {
    UrlOpener::setCommand(dataDir_ + "no-such-opener");
    EXPECT_FALSE(UrlOpener::openURL("https://example.com/"));
    // A bare name is looked up in PATH, unlike the full path above; either way the failure to
    // start reaches the caller.
    UrlOpener::setCommand("halcyra-no-such-opener-in-path");
    EXPECT_FALSE(UrlOpener::openURL("https://example.com/"));
    EXPECT_EQ(logs_.size(), 2u);
}
