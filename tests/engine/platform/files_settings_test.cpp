/*
 * Checks file lookup, whole-file writes, name checks and the float settings store against real
 * files under the fixture's data directory. FileUtils and UserDefault are singletons, so what one
 * test sets would reach the next: the fixture puts the search paths back, and the settings test
 * ends by leaving its store. That test proves its values were saved by switching the store away,
 * which drops them from memory, and then back to the same path.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "support/EngineFixture.h"

using namespace engine;

class FilesTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        saved_ = FileUtils::getInstance().getSearchPaths();
    }
    void TearDown() override {
        FileUtils::getInstance().setSearchPaths(saved_);
        EngineFixture::TearDown();
    }
    // The directory is made first because an ofstream does not create one, and the temporary
    // stream closes at the end of its statement, so the text is in the file when put returns. The
    // path needs a '/': without one the whole name would be taken for the directory.
    void put(const std::string& path, const std::string& text) {
        FileUtils::createDirectory(path.substr(0, path.rfind('/')));
        std::ofstream(path) << text;
    }
    std::vector<std::string> saved_;
};

TEST_F(FilesTest, SearchPathOrderDecidesWhichCopyIsRead) {
    auto& fu = FileUtils::getInstance();
    std::string front = dataDir_ + "front", back = dataDir_ + "back";
    put(front + "/config/a.txt", "front");
    put(back + "/config/a.txt", "back");
    put(back + "/config/b.txt", "only back");
    fu.setSearchPaths({back});
    fu.addSearchPath(front, true);
    fu.addSearchPath(front, true); // no duplicates
    ASSERT_EQ(fu.getSearchPaths().size(), 2u);
    EXPECT_EQ(fu.getSearchPaths()[0], front + "/");
    EXPECT_EQ(fu.getStringFromFile("config/a.txt"), "front");
    EXPECT_EQ(fu.getStringFromFile("config/b.txt"), "only back");
    // A missing file reads like an empty one; isFileExist tells them apart.
    EXPECT_EQ(fu.getStringFromFile("config/none.txt"), "");
    EXPECT_FALSE(fu.isFileExist("config/none.txt"));
    EXPECT_EQ(fu.fullPathForFilename(back + "/config/b.txt"), back + "/config/b.txt");
}

TEST_F(FilesTest, WholeFileWritesReplaceAtomicallyAndReportFailure) {
    std::string p = dataDir_ + "x/y/file.bin";
    ASSERT_TRUE(FileUtils::createDirectory(dataDir_ + "x/y"));
    ASSERT_TRUE(FileUtils::writeStringToFile("hello", p));
    EXPECT_EQ(FileUtils::getInstance().getStringFromFile(p), "hello");
    EXPECT_FALSE(FileUtils::exists(p + ".tmp"));
    EXPECT_FALSE(FileUtils::writeStringToFile("x", dataDir_ + "missing/dir/file"));
    // Root passes over permission bits, so the refusal cannot be provoked there. Mode 0500 bars
    // new entries in the directory, not writes into the existing file, so a write in place would
    // succeed here and fail the test.
    if (geteuid() != 0) {
        chmod((dataDir_ + "x/y").c_str(), 0500);
        EXPECT_FALSE(FileUtils::writeStringToFile("new", p));
        EXPECT_EQ(FileUtils::getInstance().getStringFromFile(p), "hello");
        // removeFile below needs the directory writable again.
        chmod((dataDir_ + "x/y").c_str(), 0700);
    }
    ASSERT_TRUE(FileUtils::setFileLength(p, 1 << 20));
    EXPECT_EQ(FileUtils::getFileSize(p), 1 << 20);
    EXPECT_EQ(FileUtils::listFiles(dataDir_ + "x/y"), (std::vector<std::string>{"file.bin"}));
    EXPECT_TRUE(FileUtils::removeFile(p));
    EXPECT_EQ(FileUtils::getFileSize(p), -1);
    auto limited = FileUtils::getInstance().readFile(p, 10);
    EXPECT_FALSE(limited.has_value());
}

TEST_F(FilesTest, UnsafeRelativeNamesAreRefused) {
    struct Case {
        const char* name;
        bool safe;
    };
    // Names are judged part by part: ".." as a whole part fails, while the dots inside "a..b" do
    // not matter.
    const Case cases[] = {{"data/hum.psk", true}, {"wav/雷.wav", true}, {"", false}, {"/etc/passwd", false},
                          {"../x", false},        {"a/../../x", false}, {"a\\b", false}, {"a/./b", false},
                          {"a\nb", false},        {"..", false},        {"a..b", true}};
    for (auto& c : cases) EXPECT_EQ(FileUtils::isSafeRelativePath(c.name), c.safe) << c.name;
    EXPECT_EQ(FileUtils::getInstance().writablePathFor("../x"), "");
    EXPECT_EQ(FileUtils::getInstance().writablePathFor("map/a.map"), dataDir_ + "map/a.map");
}

TEST_F(FilesTest, SettingsStoreRoundTripsFloatsAndMissingKeysReadZero) {
    auto& ud = UserDefault::getInstance();
    std::string path = dataDir_ + "settings.txt";
    ud.setStorePath(path);
    EXPECT_EQ(ud.getFloatForKey("R_Restx"), 0.0f);
    ud.setFloatForKey("R_Restx", 123.5f);
    ud.setFloatForKey("skill 1_Resty", -7.25f);
    ud.setFloatForKey("MagicKeypadMode", 1);
    ASSERT_TRUE(ud.flush());
    ud.setStorePath("");
    EXPECT_EQ(ud.getFloatForKey("R_Restx"), 0.0f);
    ud.setStorePath(path);
    EXPECT_FLOAT_EQ(ud.getFloatForKey("R_Restx"), 123.5f);
    EXPECT_FLOAT_EQ(ud.getFloatForKey("skill 1_Resty"), -7.25f);
    EXPECT_FLOAT_EQ(ud.getFloatForKey("MagicKeypadMode"), 1);
    // A flush without a change since the last read or write leaves the file alone.
    ud.setFloatForKey("MagicKeypadMode", 1);
    // With the file gone, a flush that wrote anything would bring it back; setting 1 over 1 is no
    // change.
    ASSERT_TRUE(FileUtils::removeFile(path));
    ASSERT_TRUE(ud.flush());
    EXPECT_FALSE(FileUtils::getInstance().isFileExist(path));
    ud.setFloatForKey("MagicKeypadMode", 2);
    ASSERT_TRUE(ud.flush());
    ud.setStorePath(path);
    EXPECT_FLOAT_EQ(ud.getFloatForKey("MagicKeypadMode"), 2);
    // R_Restx was not set again, yet it is back: the flush wrote the whole store, not just the
    // changed key.
    EXPECT_FLOAT_EQ(ud.getFloatForKey("R_Restx"), 123.5f);
    ud.setStorePath("");
}
