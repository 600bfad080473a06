#include "messages/LoginReplies.h"

#include "core/Globals.h"
#include "core/TextSplit.h"
#include "messages/MsgProcessManager.h"
#include "net/LoginRequests.h"
#include "net/ODClient.h"

namespace {

bool reconnecting() {
    return g_ReconnectNetwork.load();
}

} // namespace

void MsgProcessManager::ClientGetLoginFail(const TDefaultMessage& msg) {
    if (msg.Object == -3 && reconnecting()) SendLogin(g_sAccount, g_sPassword);
}

void MsgProcessManager::ClientGetNewIdSuccess() {}

void MsgProcessManager::ClientGetNewIdFail(const TDefaultMessage&) {}

void MsgProcessManager::ClientGetChgPasswdSuccess() {}

void MsgProcessManager::ClientGetChgPasswdFail(const TDefaultMessage&) {}

void MsgProcessManager::ClientGetCharacterList(const std::string& body) {
    ClientGetReceiveChrs(body);
}

void MsgProcessManager::ClientGetQueryChrAgain() {}

void MsgProcessManager::ClientGetNewChrFail(const TDefaultMessage&) {}

void MsgProcessManager::ClientGetDelChrFail() {}

void MsgProcessManager::ClientGetStartFail() {}

void MsgProcessManager::ClientGetChrDataFail() {}

void MsgProcessManager::ClientGetPasswordOK(const TDefaultMessage&, const std::string&) {
    if (reconnecting()) SendSelectServer(g_sServerName);
}

void MsgProcessManager::ClientGetVersionFail() {}

void MsgProcessManager::ClientGetPasswdSuccess(const std::string& body) {
    const std::vector<std::string> pieces = SplitString(ODClient::DecodeString(body.c_str()), "/");
    g_sSelChrAddr = pieces.size() > 0 ? pieces[0] : std::string();
    g_nSelChrPort = pieces.size() > 1 ? LeadingInt(pieces[1]) : 0;
    Certification = pieces.size() > 2 ? LeadingInt(pieces[2]) : 0;
    ODClient* client = ODClient::GetInstance();
    client->disConnect();
    if (!client->connect(g_sSelChrAddr.c_str(), static_cast<unsigned short>(g_nSelChrPort))) return;
    SendQueryChr(g_sAccount);
    client->listen();
}

void MsgProcessManager::ClientGetReceiveChrs(const std::string& /*body*/) {
    if (reconnecting()) {
        // Enter the game again with the character played before.
        SendSelectChr(g_sAccount, g_sRoleName);
        return;
    }
}

void MsgProcessManager::ClientGetStartPlay(const std::string& body) {
    const std::vector<std::string> pieces = SplitString(ODClient::DecodeString(body.c_str()), "/");
    g_sRunServerAddr = pieces.size() > 0 ? pieces[0] : std::string();
    g_nRunServerPort = pieces.size() > 1 ? LeadingInt(pieces[1]) : 0;
    ODClient* client = ODClient::GetInstance();
    client->disConnect();
    if (!client->connect(g_sRunServerAddr.c_str(), static_cast<unsigned short>(g_nRunServerPort))) return;
    client->listen();
    SendClientInfo(g_sAccount, g_sRoleName);
}
