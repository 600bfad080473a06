/*
 * Carries the login from the accepted password to the entry into the game. Bodies are decoded and
 * split at "/" first, and an answer naming the next server is checked before the old connection is
 * dropped and the new one opened on the same ODClient. The normal path runs ClientGetPasswordOK,
 * ClientGetPasswdSuccess, ClientGetReceiveChrs, ClientGetStartPlay, with the player choosing in
 * between. While g_ReconnectNetwork is set, the same handlers walk that path with the stored
 * account, server and role names and skip the choosing screens.
 */
#include "messages/LoginReplies.h"

#include <cerrno>
#include <cstdlib>

#include "core/Globals.h"
#include "core/SceneManager.h"
#include "core/TextSplit.h"
#include "engine/core/Log.h"
#include "frontend/ChrSelScene.h"
#include "frontend/FrontendUi.h"
#include "frontend/LoginScene.h"
#include "messages/MsgProcessManager.h"
#include "net/LoginRequests.h"
#include "net/ODClient.h"

int g_nHaveRole = 0;

namespace {

constexpr size_t kMaxServerPairs = 6;

bool reconnecting() { return g_ReconnectNetwork.load(); }

LoginScene* loginLayer() { return SceneManager::GetInstance()->getLoginLayer(); }
ChrSelScene* chrSelLayer() { return SceneManager::GetInstance()->getChrSelLayer(); }

void loginPrompt(const char* text, int kind = 0) {
    if (LoginScene* login = loginLayer()) login->ShowTiShiUI(text, kind);
}

void chrSelPrompt(const char* text, int kind = 0) {
    if (ChrSelScene* chrSel = chrSelLayer()) chrSel->ShowTiShiUI(text, kind);
}

std::vector<std::string> bodyPieces(const std::string& body) {
    return SplitString(ODClient::DecodeString(body.c_str()), "/");
}

// A whole decimal number in [lo, hi]; false for anything else.
bool wholeNumber(const std::string& text, long lo, long hi, long& out) {
    // Eleven characters are just enough for -2147483648; anything longer is refused before
    // conversion.
    if (text.empty() || text.size() > 11) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    // Only digits may follow the optional minus, which shuts out the blanks and the plus sign
    // strtol would accept.
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return false;
    // strtol sets errno on overflow but does not reset it on success, so an old value must be
    // cleared first.
    errno = 0;
    long v = std::strtol(text.c_str(), nullptr, 10);
    if (errno != 0 || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Address and port of a server named by a reply; false (after a log line)
// when a piece is missing or malformed.
bool serverAddress(const std::vector<std::string>& pieces, int code, std::string& address, int& port) {
    long p = 0;
    // address and port are written only on success, and the range lets callers narrow the port to
    // unsigned short without loss.
    if (pieces.size() < 2 || pieces[0].empty() || !wholeNumber(pieces[1], 1, 65535, p)) {
        engine::log("server message %d: no valid address and port in its body; dropped", code);
        return false;
    }
    address = pieces[0];
    port = int(p);
    return true;
}

// The login road cannot go on: back to the server list with the prompt of a
// failed connect (a running reconnection tries again by itself).
void backToServerList() {
    if (reconnecting()) return;
    SceneManager* sm = SceneManager::GetInstance();
    if (sm->getSceneType() != SCENE_LOGIN) sm->changeSceneEx(SCENE_LOGIN, 0);
    if (LoginScene* login = loginLayer()) login->ConnectFailed();
}

void roadConnectFailed(const char* server) {
    engine::log("login road: cannot connect to the %s server", server);
    backToServerList();
}

} // namespace

void MsgProcessManager::ClientGetLoginFail(const TDefaultMessage& msg) {
    switch (msg.Object) {
    case -5: loginPrompt("这个帐号被锁定。"); break;
    case -4: loginPrompt("这个帐号访问失败。"); break;
    case -3:
        // A reconnection answers -3 by sending the stored account again, so it keeps asking until
        // the server gives another answer.
        if (reconnecting()) SendLogin(g_sAccount, g_sPassword);
        else loginPrompt("此帐号已经登录或被异常锁定，请稍候再登录。");
        break;
    case -2: loginPrompt("密码输入错误超过3次，此帐号被暂时锁定，请稍候再登录。"); break;
    case -1: loginPrompt("密码输入错误。"); break;
    default: loginPrompt("帐号不存在，请检查你的帐号。"); break;
    }
}

void MsgProcessManager::ClientGetNewIdSuccess() {
    if (LoginScene* login = loginLayer()) login->RegisterOKSetAccount();
    loginPrompt("您的帐号创建成功。", LoginScene::kPromptRegistered);
}

void MsgProcessManager::ClientGetNewIdFail(const TDefaultMessage& msg) {
    switch (msg.Object) {
    case -5: loginPrompt("账号和密码不允许相同。"); break;
    case -2: loginPrompt("此帐号名被禁止使用。"); break;
    case 0: loginPrompt("这个帐号已被注册。"); break;
    default: loginPrompt("帐号无法创建，请不要用空格及非法字符注册。"); break;
    }
}

void MsgProcessManager::ClientGetChgPasswdSuccess() {
    loginPrompt("密码已修改成功！", LoginScene::kPromptPasswordChanged);
}

void MsgProcessManager::ClientGetChgPasswdFail(const TDefaultMessage& msg) {
    switch (msg.Object) {
    case -2: loginPrompt("此帐号被服务器锁定！"); break;
    case -1: loginPrompt("输入的原始密码不正确！"); break;
    default: loginPrompt("输入的新密码长度小于四位！"); break;
    }
}

void MsgProcessManager::ClientGetCharacterList(const std::string& body) {
    // What the receive thread queued behind the list belongs to the list
    // before it; the list itself has already left the queue.
    ODClient::GetInstance()->discardQueuedMessages();
    // The discard has to come first: during a reconnection this call sends a request, and its
    // answer could otherwise be thrown away with the old messages.
    ClientGetReceiveChrs(body);
}

void MsgProcessManager::ClientGetQueryChrAgain() { SendQueryChr(g_sAccount); }

void MsgProcessManager::ClientGetNewChrFail(const TDefaultMessage& msg) {
    const uint32_t object = static_cast<uint32_t>(msg.Object);
    switch (object) {
    case 0: chrSelPrompt("[错误] 输入的名称包含非法字符！"); break;
    case 2: chrSelPrompt("[错误] 创建的名称服务器已经存在！"); break;
    case 3: chrSelPrompt("[错误] 服务器只能创建两个游戏人物！"); break;
    case 4: chrSelPrompt("[错误] 创建游戏人物时出现错误！"); break;
    case 5: chrSelPrompt("[错误] 本服务器禁止创建此职业！"); return; // no new query
    default: chrSelPrompt("[错误] 创建游戏人物时出现未知错误！"); break;
    }
    // Each refusal except 5 asks for the character list again, and its answer rebuilds the
    // selection screen.
    SendQueryChr(g_sAccount);
}

void MsgProcessManager::ClientGetDelChrFail() { chrSelPrompt("[错误] 删除游戏人物时出现错误！"); }

void MsgProcessManager::ClientGetStartFail() { chrSelPrompt("[错误] 进入游戏失败！请联系客服！"); }

void MsgProcessManager::ClientGetChrDataFail() {
    chrSelPrompt("返回角色信息到客户端失败。", ChrSelScene::kPromptBackToLogin);
}

void MsgProcessManager::ClientGetVersionFail() {
    chrSelPrompt("[错误] 游戏程序版本不正确！请下载最新版本游戏程序！");
}

void MsgProcessManager::ClientGetPasswordOK(const TDefaultMessage& msg, const std::string& body) {
    if (reconnecting()) {
        SendSelectServer(g_sServerName);
        return;
    }
    const std::vector<std::string> pieces = bodyPieces(body);
    std::vector<TServerStatus> status;
    // The count the server claims in P3 is limited by kMaxServerPairs and by the pieces present:
    // with P3 = 3 and five pieces, i = 2 would need piece 5, so two pairs are stored.
    const size_t n = std::min<size_t>(msg.P3, kMaxServerPairs);
    for (size_t i = 0; i < n && 2 * i + 1 < pieces.size(); ++i) status.emplace_back(pieces[2 * i], pieces[2 * i + 1]);
    m_ServerStatus = status;
    if (m_ServerStatus.empty()) {
        engine::log("server message 529: the accepted login names no server");
        backToServerList();
        return;
    }
    if (LoginScene* login = loginLayer()) login->ChooseServer();
}

void MsgProcessManager::ClientGetPasswdSuccess(const std::string& body) {
    const std::vector<std::string> pieces = bodyPieces(body);
    std::string address;
    int port = 0;
    long certification = 0;
    // Address, port and certification are all checked before a global is written, so a bad body
    // never overwrites the stored address.
    if (!serverAddress(pieces, 530, address, port)) {
        backToServerList();
        return;
    }
    if (pieces.size() < 3 || !wholeNumber(pieces[2], INT32_MIN, INT32_MAX, certification)) {
        engine::log("server message 530: no valid certification in its body; dropped");
        backToServerList();
        return;
    }
    g_sSelChrAddr = address;
    g_nSelChrPort = port;
    Certification = static_cast<int32_t>(certification);
    ODClient* client = ODClient::GetInstance();
    // One ODClient serves each stage, so the login connection is closed before connecting to the
    // character server.
    client->disConnect();
    if (!client->connect(g_sSelChrAddr.c_str(), static_cast<unsigned short>(g_nSelChrPort))) {
        roadConnectFailed("character");
        return;
    }
    SendQueryChr(g_sAccount);
    client->listen();
    if (!reconnecting())
        if (LoginScene* login = loginLayer()) login->OpenDoor();
}

void MsgProcessManager::ClientGetReceiveChrs(const std::string& body) {
    if (reconnecting()) {
        // Enter the game again with the character played before.
        SendSelectChr(g_sAccount, g_sRoleName);
        return;
    }
    const std::vector<std::string> pieces = bodyPieces(body);
    // Five pieces make one character and a remainder is ignored: 12 pieces give 2. The full count
    // is stored, though at most kSlots characters are shown.
    g_nHaveRole = int(pieces.size() / 5);
    ChrSelScene* chrSel = chrSelLayer();
    if (!chrSel) return;
    chrSel->ResetChrSelUI();
    // Slot 0 is highlighted unless a name is marked; -1 means there is no character to highlight.
    int highlighted = g_nHaveRole > 0 ? 0 : -1;
    for (int g = 0; g < g_nHaveRole && g < ChrSelScene::kSlots; ++g) {
        std::string name = pieces[size_t(5 * g)];
        // A leading star marks the character to highlight and is not part of the name; with
        // several marked, the last one shown wins. An empty name reads as a zero character here
        // and is simply unmarked.
        if (name[0] == '*') {
            name.erase(0, 1);
            highlighted = g;
        }
        chrSel->AddChr(g, name, pieces[size_t(5 * g + 3)], pieces[size_t(5 * g + 4)], pieces[size_t(5 * g + 1)]);
        chrSel->ShowRole(g);
    }
    if (highlighted >= 0) chrSel->HighlightShow(highlighted);
    chrSel->ActivationButton();
}

void MsgProcessManager::ClientGetStartPlay(const std::string& body) {
    std::string address;
    int port = 0;
    const std::vector<std::string> pieces = bodyPieces(body);
    if (!serverAddress(pieces, 525, address, port)) {
        // The character server is still connected: the player may enter
        // again (a running reconnection asks again by itself).
        if (!reconnecting()) chrSelPrompt(frontend::kConnectFailedText);
        return;
    }
    g_sRunServerAddr = address;
    g_nRunServerPort = port;
    ODClient* client = ODClient::GetInstance();
    // From here the character server is gone, so outside a reconnection a failed connect returns
    // to the server list instead of the selection screen.
    client->disConnect();
    if (!client->connect(g_sRunServerAddr.c_str(), static_cast<unsigned short>(g_nRunServerPort))) {
        roadConnectFailed("game");
        return;
    }
    client->listen();
    if (!reconnecting())
        if (ChrSelScene* chrSel = chrSelLayer()) chrSel->DeactivateButtons();
    // The first message to the game server names the account and role; unlike the query in
    // ClientGetPasswdSuccess it is sent after listen().
    SendClientInfo(g_sAccount, g_sRoleName);
}
