#pragma once
// Requests of the login road: login, server choice, character list,
// creation, deletion and choice, the greeting of the game server, account
// registration and password change. Texts are GBK.
#include <string>

// The client-identity text the login server expects in front of four requests.
extern const char g_ClientIdentityText[];

// Registration records: every field is a length byte, the text, then zero
// bytes up to the field's capacity.
#pragma pack(push, 1)
struct TUserEntry {
    char sAccount[1 + 10] = {};
    char sPassword[1 + 10] = {};
    char sUserName[1 + 20] = {};
    char sSSNo[1 + 14] = {};
    char sPhone[1 + 14] = {};
    char sQuiz[1 + 20] = {};
    char sAnswer[1 + 12] = {};
    char sEMail[1 + 40] = {};
};
struct TUserEntryAdd {
    char sQuiz2[1 + 20] = {};
    char sAnswer2[1 + 12] = {};
    char sBirthDay[1 + 10] = {};
    char sMobilePhone[1 + 13] = {};
    char sMemo[1 + 20] = {};
    char sMemo2[1 + 20] = {};
};
#pragma pack(pop)
static_assert(sizeof(TUserEntry) == 148, "TUserEntry is 148 bytes on the wire");
static_assert(sizeof(TUserEntryAdd) == 101, "TUserEntryAdd is 101 bytes on the wire");

// Stores `text` in a length-prefixed field of `size` bytes (capacity size - 1),
// cut to the capacity; the rest of the field is zeroed.
void SetShortString(char* field, int size, const std::string& text);
// Fills both records the way the registration form sends them: the typed
// account, password and security text, the fixed texts around them.
void FillUserEntry(const std::string& account, const std::string& password, const std::string& securityText,
                   TUserEntry& entry, TUserEntryAdd& entryAdd);

void SendLogin(const std::string& account, const std::string& password);
void SendSelectServer(const std::string& serverName);
void SendQueryChr(const std::string& account);
void SendNewChr(const std::string& account, const std::string& name, const std::string& a, const std::string& b,
                const std::string& c);
void SendDelChr(const std::string& name);
void SendSelectChr(const std::string& account, const std::string& name);
void SendClientInfo(const std::string& account, const std::string& name);
void SendLoginNoticeOK();
void SendNewAccount(const TUserEntry& entry, const TUserEntryAdd& entryAdd);
void SendGaiMiMa(const std::string& account, const std::string& oldPassword, const std::string& newPassword,
                 const std::string& code);
