/*
 * Builds login, registration and character requests as text and hands the finished text to
 * SendSocket. A request is joined in a fixed order from encoded parts: the identity text where it
 * is needed, the header, then the body. The helpers in the anonymous namespace make these parts,
 * and the fields inside a body are parted by slashes or tabs. No state is kept between calls;
 * Certification is read at the moment of sending.
 */
#include "net/LoginRequests.h"

#include <cstdio>
#include <cstring>

#include "core/Globals.h"
#include "engine/core/Log.h"
#include "net/ODClient.h"
#include "net/SendSocket.h"

// The extern declaration in the header gives this array external linkage; a const at namespace
// scope would otherwise be visible in this source file only.
const char g_ClientIdentityText[] = "HalcyraClient2026";
static_assert(sizeof(g_ClientIdentityText) == 18, "the identity text is 17 characters");

namespace {

constexpr int kClientVersion = 920080512;

// Object, p1 and p3 of the message are always 0 here; callers choose the code, p2 and the extra
// value.
std::string header(int msgCode, int p2, int extra) {
    return ODClient::EncodeMessage(ODClient::MakeDefaultMsg(msgCode, 0, 0, p2, 0, extra));
}

std::string identity() {
    return ODClient::EncodeString(g_ClientIdentityText);
}

std::string encoded(const std::string& text) {
    return ODClient::EncodeString(text.c_str());
}

} // namespace

void SetShortString(char* field, int size, const std::string& text) {
    if (!field || size <= 0) return;
    std::memset(field, 0, static_cast<size_t>(size));
    // The count is in bytes and goes into a single length byte, hence the second limit of 255. A
    // 13-byte text in an 11-byte field gives n = 10: field[0] holds 10 and ten bytes follow.
    size_t n = text.size();
    if (n > static_cast<size_t>(size - 1)) n = static_cast<size_t>(size - 1);
    if (n > 255) n = 255;
    field[0] = static_cast<char>(n);
    std::memcpy(field + 1, text.data(), n);
}

void FillUserEntry(const std::string& account, const std::string& password, const std::string& securityText,
                   TUserEntry& entry, TUserEntryAdd& entryAdd) {
    // Resetting both records first clears what an earlier use left; sPhone and sEMail get no text
    // below and go out as zero bytes.
    entry = TUserEntry{};
    entryAdd = TUserEntryAdd{};
    SetShortString(entry.sAccount, sizeof entry.sAccount, account);
    SetShortString(entry.sPassword, sizeof entry.sPassword, password);
    SetShortString(entry.sUserName, sizeof entry.sUserName, "2022");
    SetShortString(entry.sSSNo, sizeof entry.sSSNo, "100000-1000000");
    SetShortString(entry.sQuiz, sizeof entry.sQuiz, "1");
    SetShortString(entry.sAnswer, sizeof entry.sAnswer, "1");
    SetShortString(entryAdd.sQuiz2, sizeof entryAdd.sQuiz2, "1");
    SetShortString(entryAdd.sAnswer2, sizeof entryAdd.sAnswer2, "1");
    SetShortString(entryAdd.sBirthDay, sizeof entryAdd.sBirthDay, "1980/10/10");
    SetShortString(entryAdd.sMobilePhone, sizeof entryAdd.sMobilePhone, securityText);
    SetShortString(entryAdd.sMemo, sizeof entryAdd.sMemo, "1");
    SetShortString(entryAdd.sMemo2, sizeof entryAdd.sMemo2, "1");
}

void SendLogin(const std::string& account, const std::string& password) {
    SendSocket(identity() + header(2001, 0, 0) + encoded(account + "/" + password));
}

void SendSelectServer(const std::string& serverName) {
    SendSocket(identity() + header(104, 0, 0) + encoded(serverName));
}

// Certification travels in the body here, behind the account, while the extra value of the header
// stays 0.
void SendQueryChr(const std::string& account) {
    SendSocket(header(100, 0, 0) + encoded(account + "/" + std::to_string(Certification)));
}

void SendNewChr(const std::string& account, const std::string& name, const std::string& a, const std::string& b,
                const std::string& c) {
    SendSocket(header(101, 0, Certification) + encoded(account + "/" + name + "/" + a + "/" + b + "/" + c));
}

void SendDelChr(const std::string& name) {
    if (name.empty()) return;
    SendSocket(header(102, 0, Certification) + encoded(name));
}

void SendSelectChr(const std::string& account, const std::string& name) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%s/%s", account.c_str(), name.c_str());
    // snprintf returns the length the full text would have had, so 64 or more means it was cut. A
    // cut name could denote another character, so nothing is sent.
    if (n < 0 || n >= static_cast<int>(sizeof text)) {
        engine::log("SendSelectChr: account and character name too long, nothing sent");
        return;
    }
    SendSocket(header(103, 0, Certification) + ODClient::EncodeString(text));
}

// The greeting has no header: the encoded text, beginning with two asterisks, is the whole
// request.
void SendClientInfo(const std::string& account, const std::string& name) {
    char text[256];
    const int n = std::snprintf(text, sizeof text, "**%s/%s/%d/%d/%d", account.c_str(), name.c_str(),
                                static_cast<int>(Certification), kClientVersion, 0);
    if (n < 0 || n >= static_cast<int>(sizeof text)) {
        engine::log("SendClientInfo: account and character name too long, nothing sent");
        return;
    }
    SendSocket(ODClient::EncodeString(text));
}

void SendLoginNoticeOK() {
    SendSocket(header(1018, 1000, Certification));
}

void SendNewAccount(const TUserEntry& entry, const TUserEntryAdd& entryAdd) {
    // Each record is encoded by a call of its own, so the 6-bit grouping starts anew at the second
    // one; 148 bytes are 1184 bits, which 6 does not divide.
    SendSocket(identity() + header(2002, 0, Certification) +
               ODClient::EncodeBuffer(&entry, sizeof entry) + ODClient::EncodeBuffer(&entryAdd, sizeof entryAdd));
}

void SendGaiMiMa(const std::string& account, const std::string& oldPassword, const std::string& newPassword,
                 const std::string& /*code*/) {
    SendSocket(identity() + header(2003, 0, Certification) +
               encoded(account + "\t" + oldPassword + "\t" + newPassword));
}
