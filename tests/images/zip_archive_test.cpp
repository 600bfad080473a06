// Zip extraction into the writable directory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/platform/FileUtils.h"
#include "images/ZipArchive.h"
#include "support/EngineFixture.h"
#include "support/WaitFor.h"
#include "support/ZipBuilder.h"

namespace {

using engine::FileUtils;
using testsupport::ZipEntry;

// Records every progress value the extractor reports.
class RecordingZip : public ZipArchive {
public:
    // Holds the values in the order they came. Nothing clears it between runs, so the test that
    // compares the whole list makes a new object for each run, and nothing locks it, so read it
    // only once the run has ended.
    std::vector<int> seen;

protected:
    void setProgress(int p) override {
        seen.push_back(p);
        ZipArchive::setProgress(p);
    }
};

class ZipExtraction : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        srcDir_ = testsupport::makeTempDir("halcyra-zipsrc-");
        // Archives are named relative to srcDir_, while unpacked files are read back from
        // dataDir_, which keeps the source apart from the output.
        FileUtils::getInstance().setSearchPaths({srcDir_});
    }
    void TearDown() override {
        testsupport::removeTree(srcDir_);
        EngineFixture::TearDown();
    }
    std::string archive(const std::vector<ZipEntry>& entries, const std::string& name = "res/res.zip") {
        FileUtils::createDirectory(srcDir_ + "res");
        EXPECT_TRUE(testsupport::writeZip(srcDir_ + name, entries));
        return name;
    }
    // Starts the extractor and waits (bounded) for its thread to end.
    static void runToEnd(ZipArchive& zip, const std::string& path) {
        zip.startDecompression(path);
        testsupport::waitFor([&] { return !zip.isRunning(); }, {}, testsupport::kRealTimeBoundMs);
        // waitFor can also return because its time ran out, so the state is checked again to tell
        // a finished run from a stuck one.
        ASSERT_FALSE(zip.isRunning());
    }
    std::string read(const std::string& rel) { return FileUtils::getInstance().getStringFromFile(dataDir_ + rel); }
    std::string srcDir_;
};

TEST_F(ZipExtraction, EntriesUnpackWithProgressPerEntry) {
    std::string big(70000, 'x'); // more than one copy chunk
    const struct {
        std::vector<ZipEntry> entries;
        // One percentage per entry, folder entries included. With five entries the second gives 2
        // * 100 / 5 = 40, and the size of an entry makes no difference.
        std::vector<int> progress;
    } rows[] = {
        {{{"data/", ""}, {"data/a.psk", big}, {"data/b.txt", "b"}, {"top.txt", "t"}}, {25, 50, 75, 100}},
        {{{"w.txt", "1"}, {"x.txt", "2"}, {"y.txt", "3"}, {"z.txt", "4"}}, {25, 50, 75, 100}},
        {{{"data/", ""}, {"data/a.psk", big}, {"data/b.txt", "b"}, {"c.txt", "c"}, {"d.txt", "d"}},
         {20, 40, 60, 80, 100}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.entries.size());
        // The rows share one data folder, so the marker of the row before has to go, or the check
        // for zipOver below would pass without this run writing it.
        FileUtils::removeFile(dataDir_ + "zipOver");
        RecordingZip zip;
        runToEnd(zip, archive(r.entries));
        EXPECT_FALSE(zip.hasFailed());
        EXPECT_EQ(zip.seen, r.progress);
        EXPECT_EQ(zip.getCurProgress(), 100);
        for (const ZipEntry& e : r.entries) {
            if (e.name.back() == '/')
                EXPECT_TRUE(FileUtils::isDirectoryExist(dataDir_ + e.name.substr(0, e.name.size() - 1)));
            else
                EXPECT_EQ(read(e.name), e.data) << e.name;
        }
        EXPECT_TRUE(FileUtils::exists(dataDir_ + "zipOver"));
    }
}

TEST_F(ZipExtraction, FileEntryCreatesItsFolder) {
    ZipArchive zip;
    runToEnd(zip, archive({{"deep/er/f.txt", "x"}}));
    EXPECT_EQ(read("deep/er/f.txt"), "x");
}

TEST_F(ZipExtraction, HostileEntriesAreRefusedAndNothingEscapes) {
    // The data folder sits in a private folder of its own, so whatever an
    // escape would write lands there, is seen, and goes with the folder.
    const std::string box = testsupport::makeTempDir("halcyra-zipbox-");
    const std::string data = box + "data/";
    ASSERT_TRUE(FileUtils::createDirectory(data));
    FileUtils::getInstance().setWritablePath(data);
    const std::vector<ZipEntry> hostile[] = {
        {{"../escape.txt", "x"}},
        {{box + "abs.txt", "x"}},
        {{"a\\..\\..\\win.txt", "x"}},
        {{"ok.txt", "fine"}, {"sub/../../up.txt", "x"}},
        {{"link", "/etc/passwd", S_IFLNK | 0777}},
        {{"./dot.txt", "x"}},
        {{"dev", "", S_IFCHR | 0600}},
    };
    for (const auto& entries : hostile) {
        // The refused entry stands last in each row, so its name labels the row. The row that
        // starts with ok.txt shows that a good entry ahead of it does not save the run.
        SCOPED_TRACE(entries.back().name);
        RecordingZip zip;
        runToEnd(zip, archive(entries));
        EXPECT_TRUE(zip.hasFailed());
        EXPECT_LT(zip.getCurProgress(), 100);
        EXPECT_FALSE(FileUtils::exists(data + "zipOver"));
    }
    EXPECT_EQ(FileUtils::listFiles(box), std::vector<std::string>{"data"}); // nothing beside the data folder
    struct stat st{};
    // lstat looks at the link itself. A check that follows links would miss one whose target is
    // absent.
    EXPECT_NE(lstat((data + "link").c_str(), &st), 0);
    // Put back before the box is deleted, so the shared FileUtils does not go on pointing at a
    // removed folder.
    FileUtils::getInstance().setWritablePath(dataDir_);
    testsupport::removeTree(box);
}

TEST_F(ZipExtraction, FailuresAreReportedAndTheExtractorRunsAgain) {
    RecordingZip zip;
    runToEnd(zip, "nopath.zip"); // no folder in the path
    EXPECT_TRUE(zip.hasFailed());
    EXPECT_EQ(zip.getCurProgress(), 0);

    runToEnd(zip, "res/missing.zip");
    EXPECT_TRUE(zip.hasFailed());
    EXPECT_NE(zip.getCurProgress(), 100);

    FileUtils::createDirectory(srcDir_ + "res");
    // The first four bytes are the signature of a zip's local file header, so matching those alone
    // must not be enough.
    FileUtils::writeStringToFile("PK\x03\x04 not really a zip", srcDir_ + "res/bad.zip");
    runToEnd(zip, "res/bad.zip");
    EXPECT_TRUE(zip.hasFailed());

    // Over the size cap.
    zip.setMaxUnpackedBytes(1000);
    // The first 600 bytes fit under the cap of 1000 and the second take the total to 1200, so one
    // entry of two is done and progress stays at 50.
    runToEnd(zip, archive({{"a.bin", std::string(600, 'a')}, {"b.bin", std::string(600, 'b')}}));
    EXPECT_TRUE(zip.hasFailed());
    EXPECT_EQ(zip.getCurProgress(), 50);
    EXPECT_FALSE(FileUtils::exists(dataDir_ + "b.bin"));

    // The same extractor then succeeds.
    zip.setMaxUnpackedBytes(ZipArchive::DEFAULT_MAX_UNPACKED_BYTES);
    // This is the archive the capped run was given, still in place, so only the limit has changed.
    runToEnd(zip, "res/res.zip");
    EXPECT_FALSE(zip.hasFailed());
    EXPECT_EQ(zip.getCurProgress(), 100);
    EXPECT_EQ(read("b.bin"), std::string(600, 'b'));

    // A later run that fails does not show the finished run's 100.
    runToEnd(zip, "res/missing.zip");
    EXPECT_TRUE(zip.hasFailed());
    EXPECT_EQ(zip.getCurProgress(), 0);
}

TEST(ZipArchiveBasename, GivesTheFolderPart) {
    EXPECT_EQ(ZipArchive::basename("a/b/c.txt"), "a/b");
    EXPECT_EQ(ZipArchive::basename("a\\b"), "a");
    // With no separator the whole name comes back, not an empty string.
    EXPECT_EQ(ZipArchive::basename("plain"), "plain");
    EXPECT_EQ(ZipArchive::basename("/w/data/"), "/w/data");
}

} // namespace
