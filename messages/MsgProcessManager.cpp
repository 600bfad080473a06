#include "messages/MsgProcessManager.h"

#include <atomic>

#include "core/Globals.h"
#include "core/TextSplit.h"
#include "hud/MainUILayer.h"
#include "net/LoginRequests.h"
#include "net/ODClient.h"
#include "scene/SceneGlobals.h"

int g_nSelChrPort = 0;
std::string g_sRunServerAddr;
int g_nRunServerPort = 0;

namespace {

constexpr int kHeaderChars = 22;

bool reconnecting() {
    return g_ReconnectNetwork.load();
}

} // namespace

MsgProcessManager* MsgProcessManager::GetInstance() {
    static MsgProcessManager* instance = new MsgProcessManager();
    return instance;
}

void MsgProcessManager::DecodeMessagePacket(std::string frame) {
    const size_t zero = frame.find('\0');
    if (zero != std::string::npos) frame.resize(zero);
    if (frame.size() < kHeaderChars) return;

    const TDefaultMessage msg = ODClient::DecodeMessage(frame.substr(0, kHeaderChars).c_str());
    const std::string body = frame.substr(kHeaderChars);

    if (reconnecting() || !g_MySelf) {
        bool dropped = false;
        if (DecodeLoginPhase(msg, body, dropped) || dropped) return;
    }
    DecodeGamePhase(msg, body);
}

bool MsgProcessManager::DecodeLoginPhase(const TDefaultMessage& msg, const std::string& body, bool& dropped) {
    switch (msg.MsgCode) {
    case 503:
        if (msg.Object == -3 && reconnecting()) SendLogin(g_sAccount, g_sPassword);
        return true;
    case 520:
        ClientGetReceiveChrs(body);
        return true;
    case 525:
        ClientGetStartPlay(body);
        return true;
    case 529:
        if (reconnecting()) SendSelectServer(g_sServerName);
        return true;
    case 530:
        ClientGetPasswdSuccess(body);
        return true;
    case 504: case 505: case 506: case 507: case 521: case 522: case 523: case 524:
    case 526: case 527: case 536: case 1106:
        return true;
    case 50: case 51: case 52: case 528: case 531: case 532: case 533: case 534: case 535:
    case 537: case 538: case 658: case 802: case 60005:
        return false;
    default:
        dropped = true;
        return false;
    }
}

void MsgProcessManager::DecodeGamePhase(const TDefaultMessage& msg, const std::string& /*body*/) {
    switch (msg.MsgCode) {
    case 658:
        if (reconnecting()) {
            // The silent login replay has reached the game server.
            SendLoginNoticeOK();
            g_ReconnectNetwork = false;
            if (MainUILayer* hud = CurrentMainUILayer()) hud->SetPromptUp(MainUILayer::kPromptReconnected, 1, "");
        }
        break;
    default:
        break;
    }
}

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
