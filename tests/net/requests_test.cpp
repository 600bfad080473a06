/*
 * Checks what the login requests put on the wire by calling them against a scripted server and
 * decoding the frames it captured. The networked tests share the global Certification, which some
 * requests carry in the header's Extra and others in their text. They keep one order: script the
 * server, run it, connect, send, wait until the script is done, and only then read the frames. The
 * last two tests need no connection and check the bytes of the registration fields directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "net/LoginRequests.h"
#include "net/ODClient.h"
#include "tests/net/NetFixture.h"
#include "support/WaitFor.h"

namespace {

using nettest::NetFixture;
using testsupport::CapturedFrame;
using testsupport::ScriptedServer;

// Three bytes become four characters, rounded up, so the 17 identity characters take 17 * 8 / 6 =
// 22.67, hence 23.
constexpr size_t kIdentity = 23; // the encoded client-identity text

struct RequestCase {
    const char* name;
    std::function<void()> send;
    size_t headerAt;   // where the header starts in the payload (npos: no header)
    int msgCode;
    int p2;
    int extra;
    std::string body;  // decoded text after the header
};

class LoginRoad : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        Certification = 12345;
    }
    void TearDown() override {
        // The value is global, so it goes back to 0 before another test can inherit it.
        Certification = 0;
        NetFixture::TearDown();
    }
};

TEST_F(LoginRoad, EveryRequestCarriesItsHeaderAndBody) {
    // Row order matters, because sends, server expectations and captured frames are matched by
    // index. SendQueryChr carries Certification in its body and leaves Extra at 0, and the fourth
    // argument of SendGaiMiMa must not show up in its body.
    const RequestCase cases[] = {
        {"SendLogin", [] { SendLogin("hero01", "pw1234"); }, kIdentity, 2001, 0, 0, "hero01/pw1234"},
        {"SendSelectServer", [] { SendSelectServer("S1"); }, kIdentity, 104, 0, 0, "S1"},
        {"SendQueryChr", [] { SendQueryChr("hero01"); }, 0, 100, 0, 0, "hero01/12345"},
        {"SendNewChr", [] { SendNewChr("hero01", "Knight", "1", "2", "0"); }, 0, 101, 0, 12345,
         "hero01/Knight/1/2/0"},
        {"SendDelChr", [] { SendDelChr("Knight"); }, 0, 102, 0, 12345, "Knight"},
        {"SendSelectChr", [] { SendSelectChr("hero01", "Knight"); }, 0, 103, 0, 12345, "hero01/Knight"},
        {"SendLoginNoticeOK", [] { SendLoginNoticeOK(); }, 0, 1018, 1000, 12345, ""},
        {"SendGaiMiMa", [] { SendGaiMiMa("hero01", "old123", "new456", "x"); }, kIdentity, 2003, 0, 12345,
         "hero01\told123\tnew456"},
    };
    ScriptedServer server;
    server.accept();
    for (const RequestCase& c : cases) server.expect(c.name);
    server.run();
    ASSERT_TRUE(connectTo(server));
    for (const RequestCase& c : cases) {
        // If the empty name did produce a frame, it would land where the "Knight" frame is
        // expected and fail that row.
        if (std::strcmp(c.name, "SendDelChr") == 0) SendDelChr(""); // sends nothing
        c.send();
    }
    ASSERT_TRUE(server.waitDone(testsupport::kRealTimeBoundMs));
    for (const std::string& f : server.failures()) ADD_FAILURE() << f;
    const auto frames = server.frames();
    // A wrong count has to end the test here, since the loop uses the frame number as an index
    // into cases.
    ASSERT_EQ(frames.size(), std::size(cases));
    for (size_t i = 0; i < frames.size(); ++i) {
        const RequestCase& c = cases[i];
        const CapturedFrame& f = frames[i];
        // Text decoded from position 0 can run past the identity, so only its first 17 characters
        // are compared.
        if (c.headerAt == kIdentity) {
            EXPECT_EQ(f.text(0).substr(0, 17), g_ClientIdentityText) << c.name;
        }
        const TDefaultMessage h = f.header(c.headerAt);
        EXPECT_EQ(h.MsgCode, c.msgCode) << c.name;
        EXPECT_EQ(h.Object, 0) << c.name;
        EXPECT_EQ(h.P1, 0) << c.name;
        EXPECT_EQ(h.P2, c.p2) << c.name;
        EXPECT_EQ(h.P3, 0) << c.name;
        EXPECT_EQ(h.Extra, c.extra) << c.name;
        // The header takes 22 characters, so the body starts at 22, or at 45 when an identity
        // comes first.
        EXPECT_EQ(f.text(c.headerAt + 22), c.body) << c.name;
    }
    // Six-character account and password: 23 + 22 + 18 characters after the digit.
    EXPECT_EQ(frames[0].payload.size(), 23u + 22u + 18u);
}

TEST_F(LoginRoad, ClientInfoIsOneEncodedTextWithoutHeader) {
    // Has to be set before the send, because it becomes the third part of the text, a/b/7.
    Certification = 7;
    ScriptedServer server;
    server.accept().expect("SendClientInfo");
    server.run();
    ASSERT_TRUE(connectTo(server));
    SendClientInfo("a", "b");
    ASSERT_TRUE(server.waitDone(testsupport::kRealTimeBoundMs));
    ASSERT_EQ(server.frames().size(), 1u);
    const CapturedFrame f = server.frames()[0];
    EXPECT_EQ(f.text(0), "**a/b/7/920080512/0");
    // Comparing the raw payload too shows that the frame holds this one encoded text and nothing
    // after it.
    EXPECT_EQ(f.payload, ODClient::EncodeString("**a/b/7/920080512/0"));
}

TEST_F(LoginRoad, RegistrationSendsBothRecords) {
    TUserEntry entry;
    TUserEntryAdd entryAdd;
    FillUserEntry("hero01", "pw1234", "secret9", entry, entryAdd);
    // Byte 0 of a field is the text length, so the text itself is read from index 1 with an
    // explicit count.
    EXPECT_EQ(entry.sAccount[0], 6);
    EXPECT_EQ(std::string(entry.sAccount + 1, 6), "hero01");
    EXPECT_EQ(std::string(entry.sUserName + 1, 4), "2022");
    EXPECT_EQ(entry.sSSNo[0], 14);
    EXPECT_EQ(std::string(entryAdd.sBirthDay + 1, 10), "1980/10/10");
    EXPECT_EQ(std::string(entryAdd.sMobilePhone + 1, 7), "secret9");
    EXPECT_EQ(reinterpret_cast<const char*>(&entryAdd) + 45, entryAdd.sMobilePhone);

    ScriptedServer server;
    server.accept().expect("SendNewAccount");
    server.run();
    ASSERT_TRUE(connectTo(server));
    SendNewAccount(entry, entryAdd);
    ASSERT_TRUE(server.waitDone(testsupport::kRealTimeBoundMs));
    ASSERT_EQ(server.frames().size(), 1u);
    const CapturedFrame f = server.frames()[0];
    // Identity, header, then two records encoded separately: 148 bytes give 198 characters and 101
    // bytes give 135. The first record therefore starts at 23 + 22 = 45 and the second at 45 + 198
    // = 243, which are the cuts used for decoding below.
    ASSERT_EQ(f.payload.size(), 23u + 22u + 198u + 135u);
    EXPECT_EQ(f.header(23).MsgCode, 2002);
    EXPECT_EQ(f.header(23).Extra, 12345);
    TUserEntry gotEntry;
    TUserEntryAdd gotAdd;
    ODClient::DecodeBuffer(f.payload.substr(45, 198).c_str(), &gotEntry, sizeof gotEntry);
    ODClient::DecodeBuffer(f.payload.substr(243).c_str(), &gotAdd, sizeof gotAdd);
    EXPECT_EQ(0, std::memcmp(&gotEntry, &entry, sizeof entry));
    EXPECT_EQ(0, std::memcmp(&gotAdd, &entryAdd, sizeof entryAdd));
}

// One expected field. The offset is that of its length byte and the capacity counts text bytes
// only, so a field occupies capacity + 1 bytes.
struct FieldCase {
    size_t offset;
    size_t capacity;
    std::string text;
};

// Every byte of a record: each field its length byte, its text, then zeros.
void expectFields(const void* record, size_t size, const std::vector<FieldCase>& fields, const char* name) {
    const auto* bytes = static_cast<const unsigned char*>(record);
    size_t covered = 0;
    for (const FieldCase& f : fields) {
        EXPECT_EQ(f.offset, covered) << name << ": fields are contiguous";
        EXPECT_EQ(bytes[f.offset], f.text.size()) << name << " at " << f.offset;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes) + f.offset + 1, f.text.size()), f.text)
            << name << " at " << f.offset;
        // "hero01" in a capacity of 10 at offset 0 leaves bytes 7 to 10 to be zero; a text that
        // fills its field leaves none to check.
        for (size_t i = f.text.size(); i < f.capacity; ++i)
            EXPECT_EQ(bytes[f.offset + 1 + i], 0) << name << " at " << f.offset << " + " << i;
        // The password field at 11 gives 11 + 1 + 10 = 22, where the next field has to start.
        covered = f.offset + 1 + f.capacity;
    }
    // Fails when the record has bytes beyond its last listed field.
    EXPECT_EQ(covered, size) << name;
}

TEST(LoginRecords, RegistrationRecordsHoldEachFieldAtItsOffset) {
    TUserEntry entry;
    TUserEntryAdd entryAdd;
    // The non-zero fill exposes every byte that FillUserEntry leaves unwritten, which would
    // otherwise pass as zero by chance.
    std::memset(static_cast<void*>(&entry), 0x55, sizeof entry);
    std::memset(static_cast<void*>(&entryAdd), 0x55, sizeof entryAdd);
    FillUserEntry("hero01", "pw1234", "secret9", entry, entryAdd);
    expectFields(&entry, sizeof entry,
                 {{0, 10, "hero01"},
                  {11, 10, "pw1234"},
                  {22, 20, "2022"},
                  {43, 14, "100000-1000000"},
                  {58, 14, ""},
                  {73, 20, "1"},
                  {94, 12, "1"},
                  {107, 40, ""}},
                 "TUserEntry");
    expectFields(&entryAdd, sizeof entryAdd,
                 {{0, 20, "1"}, {21, 12, "1"}, {34, 10, "1980/10/10"}, {45, 13, "secret9"}, {59, 20, "1"},
                  {80, 20, "1"}},
                 "TUserEntryAdd");
}

TEST(LoginRecords, ShortStringsAreCutToTheirCapacity) {
    char field[1 + 10];
    std::memset(field, 0x55, sizeof field);
    // The size passed includes the length byte, so 11 leaves room for 10 of the 16 letters.
    SetShortString(field, sizeof field, "abcdefghijklmnop");
    EXPECT_EQ(field[0], 10);
    EXPECT_EQ(std::string(field + 1, 10), "abcdefghij");
    SetShortString(field, sizeof field, "ab");
    EXPECT_EQ(field[0], 2);
    // The shorter text must also wipe what the first call left in bytes 3 to 10.
    for (size_t i = 3; i < sizeof field; ++i) EXPECT_EQ(field[i], 0);
}

} // namespace
