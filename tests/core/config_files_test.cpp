// Configuration files: the XML readers and writers of xmlManager over small
// fixture files in a private writable directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/CharsetConvert.h"
#include "core/PasswordProtect.h"
#include "core/xmlManager.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyStore.h"
#include "support/EngineFixture.h"
#include "support/ResourcePaths.h"

namespace {

using engine::FileUtils;

// put() wraps its body between kHead and kTail, so a test passes only the records that belong
// inside the Config element.
const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n";
const std::string kTail = "</Config>\n";
// "战士" in GBK; the same name in UTF-8.
const std::string kChinaGbk = "\xD5\xBD\xCA\xBF";
const std::string kChinaUtf8 = "\xE6\x88\x98\xE5\xA3\xAB";

// xmlManager is reached through GetInstance(), so its maps outlive a single test. SetUp therefore
// empties all six of them, and a test sees only the records it adds or reads itself.
class ConfigFiles : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        testsupport::useClientSearchPaths(dataDir_);
        xm().FriendMap.clear();
        xm().ButtonMap.clear();
        xm().DisplayMap.clear();
        xm().SetUpMap.clear();
        xm().GoodsMap.clear();
        xm().AccountMap.clear();
        // The sink captures this and appends to log_, so it must not stay installed longer than
        // the fixture object lives. TearDown takes it out again.
        engine::setLogSink([this](const std::string& l) { log_ += l + "\n"; });
    }
    void TearDown() override {
        // Removed before the base TearDown, so anything logged while the engine is being taken
        // down no longer reaches this fixture.
        engine::setLogSink(nullptr);
        EngineFixture::TearDown();
    }
    xmlManager& xm() { return *xmlManager::GetInstance(); }
    // The ASSERT_TRUE here returns from put() only. A failed write marks the test as failed, but
    // the calling test body carries on.
    void put(const std::string& utf8Name, const std::string& body) {
        ASSERT_TRUE(testsupport::writeFileUnder(dataDir_, utf8Name, kHead + body + kTail));
    }
    // The name is appended directly to dataDir_, which must therefore end in a slash, and it is
    // not converted: callers pass the UTF-8 form even where the manager was given GBK.
    std::string file(const std::string& utf8Name) { return FileUtils::getInstance().getStringFromFile(dataDir_ + utf8Name); }
    std::string log_;
};

TEST_F(ConfigFiles, SettingsRecordsFollowTheReadRules) {
    struct Row {
        const char* element;
        int id;
        bool select;
        float progress, value;
    };
    // The two adjacent literals join into "herosetup.xml", the name read below.
    put("hero" "setup.xml",
        "<SetUp ID=\"180\" name=\"a\" select=\"1\" progress=\"1.5\" value=\"37.5\"/>\n"
        "<SetUp ID=\"180\" name=\"dup\" select=\"0\" value=\"99\"/>\n"      // duplicate key: first wins
        "<SetUp ID=\"120\" select=\"true\" progress=\"1e+06\" value=\"-2.7\"/>\n" // word spelling, %g exponent
        "<SetUp ID=\"119\"/>\n"                                              // attributes missing
        "<Other ID=\"300\" select=\"2\" progress=\"nan\" value=\"1e99\"/>\n");  // other element name still a record
    ASSERT_TRUE(xm().ReadSetUpConfig("herosetup.xml"));
    // Numbers lose their fraction towards zero: 1.5 becomes 1, 37.5 becomes 37 and -2.7 becomes
    // -2. "nan" and missing attributes give 0, while 1e99 stops at the largest 32-bit integer. For
    // select, "1" and "2" count as true but the word "true" does not.
    const Row rows[] = {{"SetUp", 180, true, 1, 37}, {"SetUp", 120, false, 1000000, -2},
                        {"SetUp", 119, false, 0, 0}, {"Other", 300, true, 0, 2147483647.0f}};
    // Five records give four entries, because ID 180 occurs twice.
    ASSERT_EQ(xm().SetUpMap.size(), 4u);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        // at() throws for a missing ID, whereas operator[] would insert a default entry and hide
        // the gap.
        const SetUp_Config& s = xm().SetUpMap.at(r.id);
        EXPECT_EQ(s.select, r.select);
        EXPECT_EQ(s.progress, r.progress);
        EXPECT_EQ(s.value, r.value);
    }
    EXPECT_EQ(xm().SetUpMap.at(180).name, "a");
}

TEST_F(ConfigFiles, SecondCharacterDoesNotKeepTheFirstCharactersRecords) {
    // Setting 108 exists only in the first character's file, so it shows whether a read replaces
    // the map or merges into it. 107 is in both files with different values, which shows that the
    // later file's value counts.
    put("asetup.xml", "<SetUp ID=\"107\" select=\"1\"/><SetUp ID=\"108\" select=\"1\"/>");
    put("bsetup.xml", "<SetUp ID=\"107\" select=\"0\"/>");
    put("agoods.xml", "<Goods name=\"x\" select=\"1\"/>");
    put("bgoods.xml", "<Goods name=\"y\"/>");
    put("aFriends.xml", "<AP name=\"f1\" job=\"1\"/>");
    put("bFriends.xml", "<AP name=\"f2\"/>");
    ASSERT_TRUE(xm().ReadSetUpConfig("asetup.xml") && xm().ReadGoodsConfig("agoods.xml") &&
                xm().Read_haoyou("aFriends.xml"));
    ASSERT_TRUE(xm().ReadSetUpConfig("bsetup.xml") && xm().ReadGoodsConfig("bgoods.xml") &&
                xm().Read_haoyou("bFriends.xml"));
    // Merging would leave two entries here, 107 and 108.
    ASSERT_EQ(xm().SetUpMap.size(), 1u);
    EXPECT_FALSE(xm().SetUpMap.at(107).select);
    ASSERT_EQ(xm().GoodsMap.size(), 1u);
    EXPECT_TRUE(xm().FindGoods("y"));
    ASSERT_EQ(xm().FriendMap.size(), 1u);
    EXPECT_TRUE(xm().FriendMap.count("f2"));
}

TEST_F(ConfigFiles, UnparsableOrMissingTextReportsFailureAndKeepsTheMap) {
    xm().Save_haoyou("kept", "1", "2", "3");
    // In order: a closing tag that does not match, plain text, a declaration without a root
    // element, and an empty file.
    const std::string bad[] = {"<Config><AP name=\"x\"></Config>", "not xml at all", "<?xml version=\"1.0\"?>", ""};
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        // Written without put(), whose head and tail would change what is being tested, for
        // example by giving the empty text a root element.
        ASSERT_TRUE(testsupport::writeFileUnder(dataDir_, "zFriends.xml", text));
        EXPECT_FALSE(xm().Read_haoyou("zFriends.xml"));
        ASSERT_EQ(xm().FriendMap.size(), 1u);
        EXPECT_TRUE(xm().FriendMap.count("kept"));
    }
    EXPECT_FALSE(xm().ReadDisplayConfig("config/missing.xml"));
    EXPECT_NE(log_.find("load xml file failed"), std::string::npos);
}

TEST_F(ConfigFiles, DefaultsComeFromTheResourcesWhenTheCharacterHasNoFile) {
    // This reports whether the character has a file of its own. It is false here, and yet the read
    // on the next line succeeds from the defaults.
    EXPECT_FALSE(xm().IsButtonConfig("newbie.xml"));
    ASSERT_TRUE(xm().ReadButtonConfig("newbie.xml"));
    ASSERT_TRUE(xm().ReadSetUpConfig("newbiesetup.xml"));
    ASSERT_TRUE(xm().ReadGoodsConfig("newbiegoods.xml"));
    ASSERT_TRUE(xm().Read_haoyou("newbieFriends.xml"));
    ASSERT_TRUE(xm().ReadAccountPassword("accountpassword.xml"));
    ASSERT_TRUE(xm().ReadDisplayConfig("config/uiDisplayConfig.xml"));
    EXPECT_FALSE(xm().ButtonMap.empty());
    EXPECT_FALSE(xm().DisplayMap.empty());
    for (int id : {107, 117, 119, 120, 123, 160, 167, 172, 180, 192, 200}) EXPECT_TRUE(xm().SetUpMap.count(id)) << id;
    // These two values come from the default settings in the resources, so a change to those
    // defaults has to be matched here.
    EXPECT_EQ(xm().SetUpMap.at(180).value, 30);
    EXPECT_EQ(xm().SetUpMap.at(120).progress, 100);
    // Nothing is copied: the character's own files appear at the first write.
    EXPECT_FALSE(FileUtils::exists(dataDir_ + "newbiesetup.xml"));
    // The write saves what the map holds, so the defaults must have been read before this point.
    // It also has to follow the check that no file exists yet.
    ASSERT_TRUE(xm().WriteSetUpConfig("newbiesetup.xml"));
    ASSERT_TRUE(xm().WriteGoodsConfig("newbiegoods.xml"));
    // Despite its name, the check works for settings and goods files as well as button files.
    EXPECT_TRUE(xm().IsButtonConfig("newbiesetup.xml"));
    EXPECT_TRUE(xm().IsButtonConfig("newbiegoods.xml"));
}

TEST_F(ConfigFiles, ButtonsRoundTripWithIntegerBooleansAndDisplayUsesWords) {
    Button_Config b;
    b.name = kChinaGbk;
    b.type = 2;
    b.mapOrder = 7;
    b.buttonType = 111;
    b.magicID = -1;
    b.iconPath = "icon/a.png";
    b.x = -5;
    b.y = 9;
    b.background = true;
    b.index = 3;
    b.isHide = false;
    // The key equals mapOrder. After the file is read back, the entry is looked up under 7 again,
    // and that key comes from the mapOrder attribute.
    xm().ButtonMap[7] = b;
    // The manager takes names in GBK and converts them itself, which is why the file is opened
    // below under the UTF-8 name.
    std::string name = kChinaGbk + ".xml";
    ASSERT_TRUE(xm().WriteButtonConfig(name));
    std::string text = file(kChinaUtf8 + ".xml"); // the file name is UTF-8
    EXPECT_NE(text.find("background=\"1\""), std::string::npos);
    EXPECT_NE(text.find("isHide=\"0\""), std::string::npos);
    EXPECT_NE(text.find("name=\"" + kChinaUtf8 + "\""), std::string::npos);
    // The spelling and the two spaces are part of the logged text, so the search has to match them
    // exactly.
    EXPECT_NE(log_.find("sevePath:  " + dataDir_ + kChinaUtf8 + ".xml"), std::string::npos);
    // Emptied first, so the values checked below can only have come from the file.
    xm().ClearButton();
    ASSERT_TRUE(xm().ReadButtonConfig(name));
    const Button_Config& r = xm().ButtonMap.at(7);
    EXPECT_EQ(r.name, kChinaGbk);
    EXPECT_EQ(r.x, -5);
    EXPECT_EQ(r.magicID, -1);
    EXPECT_TRUE(r.background);
    EXPECT_FALSE(r.isHide);

    put("b2.xml", "<Button mapOrder=\"1\" background=\"true\" isHide=\"2\"/><Button background=\"1\"/><Button/>");
    ASSERT_TRUE(xm().ReadButtonConfig("b2.xml"));
    EXPECT_FALSE(xm().ButtonMap.at(1).background); // words are not the button file's spelling
    EXPECT_TRUE(xm().ButtonMap.at(1).isHide);
    // A missing mapOrder reads as 0. The second record takes key 0 with background set, and the
    // bare third one, also 0, does not replace it.
    EXPECT_TRUE(xm().ButtonMap.at(0).background);  // a second record without mapOrder is dropped
    EXPECT_EQ(xm().ButtonMap.size(), 2u);

    // Display files accept only the lower-case word among the spellings tried here: "1" and "TRUE"
    // both read as false, the reverse of "1" in a button file.
    put("res/config/disp.xml",
        "<Interface name=\"" + kChinaUtf8 + "\" isHide=\"1\" isDrag=\"true\" initVisible=\"TRUE\" x=\"4\"/>");
    ASSERT_TRUE(xm().ReadDisplayConfig("config/disp.xml"));
    const uiDisplay_Config& d = xm().DisplayMap.at(kChinaGbk);
    EXPECT_FALSE(d.isHide);
    EXPECT_TRUE(d.isDrag);
    EXPECT_FALSE(d.initVisible);
    EXPECT_EQ(d.x, 4);
}

TEST_F(ConfigFiles, SettingsAndFiltersRoundTripInPercentForm) {
    // The braces fill the members in declaration order, so reordering SetUp_Config would shift
    // these values without necessarily failing to compile.
    xm().SetUpMap[180] = SetUp_Config{180, kChinaGbk, 1, true, 0.5f, 1000000.0f, "s"};
    xm().SetUpMap[999] = SetUp_Config{999, "", 0, false, 150, 2, ""};
    ASSERT_TRUE(xm().WriteSetUpConfig("rsetup.xml"));
    std::string text = file("rsetup.xml");
    // The %g form keeps six significant digits and drops trailing zeros, so 1000000 is written as
    // 1e+06. The reader has to accept that exponent.
    EXPECT_NE(text.find("progress=\"0.5\" value=\"1e+06\""), std::string::npos) << text;
    xm().SetUpMap.clear();
    ASSERT_TRUE(xm().ReadSetUpConfig("rsetup.xml"));
    EXPECT_EQ(xm().SetUpMap.at(180).value, 1000000);
    // The file holds 0.5, but reading cuts the fraction, so only whole numbers survive a round
    // trip unchanged.
    EXPECT_EQ(xm().SetUpMap.at(180).progress, 0);
    EXPECT_EQ(xm().SetUpMap.at(180).name, kChinaGbk);
    EXPECT_EQ(xm().SetUpMap.at(999).progress, 150);

    // Asking for an unknown name creates its entry, with type 5, select and shownameselect on and
    // highlight off.
    Goods_Config* g = xm().GetGoods(kChinaGbk);
    EXPECT_EQ(g->type, 5);
    EXPECT_TRUE(g->select && g->shownameselect && !g->highlight);
    // The given flags and type replace the defaults for a new entry: highlight is on, select is
    // off and the type is 2. The ID is 1 because one entry was made before it.
    Goods_Config* h = xm().GetGoodsMax("h", true, false, false, 2);
    EXPECT_EQ(h->ID, 1);
    EXPECT_EQ(xm().GetGoodsMax(kChinaGbk, true, false, false, 1), g); // existing entry unchanged
    EXPECT_EQ(g->type, 5);
    ASSERT_TRUE(xm().WriteGoodsConfig("rgoods.xml"));
    xm().GoodsMap.clear();
    ASSERT_TRUE(xm().ReadGoodsConfig("rgoods.xml"));
    EXPECT_TRUE(xm().GoodsMap.at("h").highlight);
    EXPECT_FALSE(xm().GoodsMap.at("h").select);
    EXPECT_EQ(xm().GoodsMap.at("h").type, 2);
}

TEST_F(ConfigFiles, GoodsCategoriesFromKind) {
    // The categories do not follow simple ranges: 22 and 26 give 4, but 25 between them gives 6.
    // Kinds 5 and 255 fall into 6 as well.
    const std::pair<int, int> rows[] = {{0, 0}, {4, 1}, {99, 2}, {10, 3}, {88, 3}, {22, 4}, {26, 4},
                                        {25, 6}, {46, 5}, {47, 5}, {5, 6}, {255, 6}};
    for (auto [kind, cat] : rows) EXPECT_EQ(GoodsCategory(kind), cat) << kind;
    TStdItem item;
    item.NameLen = 2;
    item.Name[0] = 'a';
    item.Name[1] = 'b';
    item.Kind = 22;
    // With no entry for "ab", the call returns false. Once GetGoods has made one with type 5, the
    // same item changes it to 4, the category of kind 22.
    EXPECT_FALSE(xm().SetGoodsType(item));
    xm().GetGoods("ab");
    EXPECT_TRUE(xm().SetGoodsType(item));
    EXPECT_EQ(xm().GoodsMap.at("ab").type, 4);
}

TEST_F(ConfigFiles, FriendsKeepTheFirstDetails) {
    xm().Save_haoyou(kChinaGbk, "1", "g", "10");
    // Saving the same name again changes nothing, so the level read back at the end is "10" and
    // not "20".
    xm().Save_haoyou(kChinaGbk, "2", "h", "20");
    xm().Save_haoyou("b", "3", "i", "30");
    xm().Save_delete("b");
    // Deleting a name that is not in the map has no effect.
    xm().Save_delete("absent");
    ASSERT_TRUE(xm().Write_haoyou("meFriends.xml"));
    EXPECT_NE(log_.find("savePath:  "), std::string::npos);
    xm().FriendMap.clear();
    ASSERT_TRUE(xm().Read_haoyou("meFriends.xml"));
    ASSERT_EQ(xm().FriendMap.size(), 1u);
    EXPECT_EQ(xm().FriendMap.at(kChinaGbk).level, "10");
}

TEST_F(ConfigFiles, SavedLoginsMoveTheLastMarkAndNeverStoreThePasswordInTheClear) {
    xm().SaveAccountPassWord("alice", "secret1", kChinaGbk, "10.0.0.1", "7000");
    xm().SaveAccountPassWord("bob", "secret2", "s2", "10.0.0.2", "7100");
    EXPECT_EQ(xm().GetLastAccountPassword()[0], "bob");
    xm().SaveAccountPassWord("alice", "secret3", "s3", "10.0.0.3", "7200");
    std::vector<std::string> last = xm().GetLastAccountPassword();
    // The five strings come back in the order SaveAccountPassWord takes them, with the values of
    // the latest save for that account.
    EXPECT_EQ(last, (std::vector<std::string>{"alice", "secret3", "s3", "10.0.0.3", "7200"}));
    EXPECT_FALSE(xm().AccountMap.at("bob").bLast);

    // No write is called in this test: SaveAccountPassWord stores the file itself.
    std::string text = file("accountpassword.xml");
    // All three passwords begin with "secret", so one search covers them, in the file and then in
    // the log.
    EXPECT_EQ(text.find("secret"), std::string::npos);
    EXPECT_EQ(log_.find("secret"), std::string::npos);
    struct stat st{};
    ASSERT_EQ(stat(engine::KeyStore::getInstance().keyPath().c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    xm().AccountMap.clear();
    ASSERT_TRUE(xm().ReadAccountPassword("accountpassword.xml"));
    EXPECT_EQ(xm().AccountMap.at("alice").Password, "secret3");
    EXPECT_EQ(xm().AccountMap.at("bob").Password, "secret2");
    EXPECT_EQ(xm().AccountMap.at("alice").ServerName, "s3");
}

TEST_F(ConfigFiles, StoredPasswordForms) {
    std::string sealed = ProtectPassword("pw");
    std::string tampered = sealed;
    // Swapping to B when the character is already A guarantees that the text really changes.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
    struct Row {
        std::string stored;
        std::string password;
    } rows[] = {
        {"plainpw", "plainpw"},                 // written by an earlier client
        {kChinaUtf8, kChinaGbk},                // plain text is UTF-8 in the file
        {sealed, "pw"},
        {tampered, ""},                         // does not open: empty, record kept
        {"sb1:!!notbase64", ""},
        {"sb1:", ""},
        {"", ""},
    };
    std::string body;
    // The accounts are named a0 to a6 after their rows, and only row 3, the tampered one, carries
    // the last-login mark.
    for (size_t i = 0; i < std::size(rows); ++i)
        body += "<AP Account=\"a" + std::to_string(i) + "\" Password=\"" + rows[i].stored + "\" bLast=\"" +
                (i == 3 ? "1" : "0") + "\"/>\n";
    body += "<AP Account=\"\" Password=\"x\"/>\n";
    put("accountpassword.xml", body);
    ASSERT_TRUE(xm().ReadAccountPassword("accountpassword.xml"));
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(xm().AccountMap.at("a" + std::to_string(i)).Password, rows[i].password) << i;
    // The mark is kept even though this record's password could not be opened.
    EXPECT_EQ(xm().GetLastAccountPassword()[0], "a3");
    // The record with the empty account name is still in the map after reading. It is the write
    // below that leaves it out.
    EXPECT_TRUE(xm().CheckAccount(""));

    // The next write stores the old plain values protected and drops the empty account.
    ASSERT_TRUE(xm().WriteAccountPassword("accountpassword.xml"));
    std::string text = file("accountpassword.xml");
    EXPECT_EQ(text.find("plainpw"), std::string::npos);
    EXPECT_EQ(text.find("Account=\"\""), std::string::npos);
    xm().AccountMap.clear();
    ASSERT_TRUE(xm().ReadAccountPassword("accountpassword.xml"));
    EXPECT_EQ(xm().AccountMap.at("a0").Password, "plainpw");
    EXPECT_EQ(xm().AccountMap.at("a1").Password, kChinaGbk);

    // Another device's key: the values no longer open.
    FileUtils::removeFile(engine::KeyStore::getInstance().keyPath());
    xm().AccountMap.clear();
    ASSERT_TRUE(xm().ReadAccountPassword("accountpassword.xml"));
    // a0 began as plain text, but the write above sealed it with the key that is now gone. The
    // read still succeeds, and only the password comes back empty.
    EXPECT_EQ(xm().AccountMap.at("a0").Password, "");
}

TEST_F(ConfigFiles, FailedSaveIsReportedAndLeavesTheOldFile) {
    put("keepsetup.xml", "<SetUp ID=\"1\"/>");
    std::string before = file("keepsetup.xml");
    // The temporary file cannot be made: a folder stands in its place.
    ASSERT_TRUE(FileUtils::createDirectory(dataDir_ + "keepsetup.xml.tmp"));
    xm().SetUpMap[2] = SetUp_Config{};
    EXPECT_FALSE(xm().WriteSetUpConfig("keepsetup.xml"));
    EXPECT_EQ(file("keepsetup.xml"), before);
    // A read-only folder (root writes anyway, so only checked for other users).
    if (geteuid() != 0) {
        FileUtils::createDirectory(dataDir_ + "ro");
        // Mode 0500 lets the owner list and enter the folder but not create files in it. 0700 is
        // restored below so that the folder can be cleaned up.
        chmod((dataDir_ + "ro").c_str(), 0500);
        FileUtils::getInstance().setWritablePath(dataDir_ + "ro/");
        EXPECT_FALSE(xm().WriteSetUpConfig("keepsetup.xml"));
        chmod((dataDir_ + "ro").c_str(), 0700);
    }
    // No writable directory at all.
    FileUtils::getInstance().setWritablePath(dataDir_ + "gone/");
    // A save does not create the missing folder; it reports failure.
    EXPECT_FALSE(xm().WriteGoodsConfig("xgoods.xml"));
    EXPECT_FALSE(FileUtils::exists(dataDir_ + "gone/xgoods.xml"));
}

TEST_F(ConfigFiles, EveryNameKeepsAFileOfItsOwnInsideTheWritableDirectory) {
    const struct {
        std::string name; // as the client passes it (GBK; ASCII here)
        std::string file; // the file it lands in
    } cases[] = {
        {"herosetup.xml", "herosetup.xml"},   // accepted names keep the file they always had
        {"50%setup.xml", "50%setup.xml"},
        {"a:bsetup.xml", "a%3Absetup.xml"},   // refused bytes are spelled out, "%" with them
        {"a\\bsetup.xml", "a%5Cbsetup.xml"},
        {"a/bsetup.xml", "a%2Fbsetup.xml"},
        {"../upsetup.xml", "..%2Fupsetup.xml"},
        {"..", "%2E%2E"},
        {"bad\x01name.xml", "bad%01name.xml"},
        {"5%:x.xml", "5%25%3Ax.xml"},
    };
    // Each case writes a different ID, so reading it back shows that the file holds this case's
    // write and not one left by an earlier case.
    int id = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A "%" is escaped only when the name also holds something refused. "50%setup.xml" stays
        // as it is, while the colon in "5%:x.xml" becomes %3A and turns the "%" before it into
        // %25.
        EXPECT_EQ(xm().WritablePathOf(c.name), dataDir_ + c.file);
        xm().SetUpMap.clear();
        xm().SetUpMap[id].ID = id;
        ASSERT_TRUE(xm().WriteSetUpConfig(c.name));
        EXPECT_TRUE(FileUtils::exists(dataDir_ + c.file));
        EXPECT_TRUE(xm().IsButtonConfig(c.name));
        // Read back under the same name: each name has its own file.
        ASSERT_TRUE(xm().ReadSetUpConfig(c.name));
        ASSERT_EQ(xm().SetUpMap.size(), 1u);
        EXPECT_EQ(xm().SetUpMap.begin()->first, id);
        ++id;
    }
    // With the slash spelled out, neither name can reach a parent or a subfolder.
    EXPECT_FALSE(FileUtils::exists(dataDir_ + "../upsetup.xml"));
    EXPECT_FALSE(FileUtils::exists(dataDir_ + "a/bsetup.xml"));
    // An empty name is no file at all.
    EXPECT_EQ(xm().WritablePathOf(""), "");
    EXPECT_FALSE(xm().WriteSetUpConfig(""));
    EXPECT_FALSE(xm().IsButtonConfig(""));
}

} // namespace
