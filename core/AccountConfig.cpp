// The device's saved logins. Passwords are stored sealed (see PasswordProtect).
#include <tinyxml2.h>

#include "core/CharsetConvert.h"
#include "core/PasswordProtect.h"
#include "core/xmlManager.h"
#include "engine/core/Log.h"

using namespace xmlattr;
using tinyxml2::XMLElement;

// The callback turns one AP record into an entry of AccountMap, with the password unsealed in
// memory. It adds to what the map already holds and clears nothing.
bool xmlManager::ReadAccountPassword(const std::string& name) {
    return ReadRecords(ObtainText(name, "config/accountpassword.xml"), "AP", nullptr, [this](const XMLElement* e) {
        AccountPassword a;
        a.Account = Gbk(e, "Account");
        // The sealed form is the GBK password; an old plain value is UTF-8 text.
        std::string stored = Raw(e, "Password");
        // Both branches leave GBK text, so the rest of the class needs no knowledge of how the
        // password was stored. An old plain value is replaced by a sealed one the next time the
        // file is written.
        a.Password = IsProtectedPassword(stored) ? UnprotectPassword(stored) : CharsetConvert::u2a(stored.c_str());
        a.ServerName = Gbk(e, "ServerName");
        a.ServerIP = Gbk(e, "ServerIP");
        a.ServerPort = Gbk(e, "ServerPort");
        a.bLast = Positive(e, "bLast");
        AccountMap.emplace(a.Account, std::move(a));
    });
}

// Builds the whole document anew from AccountMap, so a record that was not read into the map is
// not carried over. Entries without an account name are left out.
bool xmlManager::WriteAccountPassword(const std::string& name) {
    tinyxml2::XMLDocument doc;
    XMLElement* root = NewConfigRoot(doc);
    for (auto& [key, a] : AccountMap) {
        if (a.Account.empty()) continue;
        XMLElement* e = doc.NewElement("AP");
        SetGbk(e, "Account", a.Account);
        // An empty password skips sealing. If sealing a real one yields nothing, the record is
        // still written, with an empty password and a log line, and never with the plain text; the
        // password in memory stays.
        std::string sealed = a.Password.empty() ? std::string() : ProtectPassword(a.Password);
        if (sealed.empty() && !a.Password.empty()) engine::log("saved password not stored: no key");
        e->SetAttribute("Password", sealed.c_str());
        SetGbk(e, "ServerName", a.ServerName);
        SetGbk(e, "ServerIP", a.ServerIP);
        SetGbk(e, "ServerPort", a.ServerPort);
        SetBool(e, "bLast", a.bLast);
        root->InsertEndChild(e);
    }
    return SaveDocument(doc, name, "savePath:  %s");
}

// Always returns five strings, in the order account, password, server name, IP, port, so a caller
// can index 0 to 4 without checking the size; with no entry flagged all five are empty.
std::vector<std::string> xmlManager::GetLastAccountPassword() const {
    for (auto& [key, a] : AccountMap)
        if (a.bLast) return {a.Account, a.Password, a.ServerName, a.ServerIP, a.ServerPort};
    return std::vector<std::string>(5);
}

bool xmlManager::CheckAccount(const std::string& account) const { return AccountMap.count(account) != 0; }

void xmlManager::SaveAccountPassWord(const std::string& account, const std::string& password,
                                     const std::string& serverName, const std::string& serverIP,
                                     const std::string& serverPort) {
    // Visits every entry, not just the matching one, because the flag must be cleared on the
    // previous login: if A was last and B is saved, A loses the flag here.
    for (auto& [key, a] : AccountMap) {
        a.bLast = key == account;
        if (a.bLast) {
            a.Password = password;
            a.ServerName = serverName;
            a.ServerIP = serverIP;
            a.ServerPort = serverPort;
        }
    }
    // An account new to the map matched nothing in the loop, so it is added with the flag set
    // after all others have lost theirs.
    if (!CheckAccount(account)) AccountMap.emplace(account, AccountPassword{account, password, serverName, serverIP, serverPort, true});
    WriteAccountPassword("accountpassword.xml");
}
