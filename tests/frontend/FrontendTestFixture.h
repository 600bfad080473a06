#pragma once
// The front-end layers as the client builds them (the scene manager's four
// layers over the repository's layouts), a manual clock, the touch driver,
// reply injection into the dispatch and an orderly end of the connection.
#include <gtest/gtest.h>

#include <string>

#include "core/Globals.h"
#include "core/SceneManager.h"
#include "core/ServerList.h"
#include "core/xmlManager.h"
#include "engine/core/Director.h"
#include "engine/platform/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"
#include "frontend/ChrSelScene.h"
#include "frontend/LoginScene.h"
#include "images/HttpReq.h"
#include "messages/LoginReplies.h"
#include "messages/MsgProcessManager.h"
#include "net/ODClient.h"
#include "net/ODSocket.h"
#include "net/SendSocket.h"
#include "scene/SceneGlobals.h"
#include "support/EngineFixture.h"
#include "support/HttpTestServer.h"
#include "support/ResourcePaths.h"
#include "support/ScriptedServer.h"
#include "support/TouchDriver.h"
#include "support/WaitFor.h"
#include "support/HeadlessPlay.h"

namespace fronttest {

// Clears what the login road leaves in the process-wide state.
inline void ResetLoginRoadState() {
    g_sAccount.clear();
    g_sPassword.clear();
    g_sRoleName.clear();
    g_sServerName.clear();
    g_sSelChrAddr.clear();
    g_nSelChrPort = 0;
    g_sRunServerAddr.clear();
    g_nRunServerPort = 0;
    Certification = 0;
    g_nHaveRole = 0;
    g_boAppLogout = false;
    g_ReconnectNetwork = false;
    g_NameList.clear();
    g_GaoggList.clear();
    MsgProcessManager::GetInstance()->m_ServerStatus.clear();
    xmlManager::GetInstance()->AccountMap.clear();
    code = 1;
}

// "Panel/child" or a bare name found anywhere below the root.
inline engine::Node* Find(engine::Node* root, const std::string& path) {
    if (!root) return nullptr;
    engine::Node* n = root;
    size_t start = 0;
    while (n && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        n = n->getName() == part ? n : n->findDescendantByName(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return n;
}

inline void ClearFields(engine::Node* root, const std::string& name) {
    if (!root) return;
    for (const auto& child : root->getChildren()) {
        if (auto* f = dynamic_cast<engine::ui::TextField*>(child.get()); f && f->getName() == name) f->setString("");
        ClearFields(child.get(), name);
    }
}

// The login and character layers as a fresh start leaves them: every panel
// closed, no rows, no remembered server, empty fields and slots.
inline void ResetLayers(LoginScene* login, ChrSelScene* chrSel) {
    login->SetServerListData(""); // no rows left from an earlier test
    for (const char* panel : {"LoginUI_3", "ServerList_BG", "ServerBtn10", "Gongg", "TiShiUI", "ChangePasswordUI", "RegUI"})
        if (engine::Node* n = Find(login->GetRoot(), panel)) n->setVisible(false);
    for (const char* field : {"Account_input", "Password_input", "Passmibao", "account", "password", "newPassword"})
        ClearFields(login->GetRoot(), field);
    for (const char* button : {"gonggao", "xiufu"})
        if (engine::Node* n = Find(login->GetRoot(), button)) n->setVisible(true);
    login->m_strServerName.clear();
    login->m_strServerAddr.clear();
    login->m_strServerPort.clear();
    login->m_nReturnFromChrSel = 0;
    chrSel->ResetChrSelUI();
    chrSel->DeactivateButtons();
    for (const char* panel : {"Notice_BG", "CrateRole", "TiShiUI"})
        if (engine::Node* n = Find(chrSel->GetRoot(), panel)) n->setVisible(false);
}

// The scene manager's layers, built once for the process with the client's
// search paths so that they find the repository's layouts.
// Without `loadingRoad` the loading layer leaves the scene at once, for a
// test of the play layer alone (see testsupport::ScenesForPlay).
inline SceneManager* FrontendLayers(const std::string& dataDir, bool loadingRoad = true) {
    testsupport::useClientSearchPaths(dataDir);
    WIDTHASYS = 1280;
    HIGHTASYS = 720;
    SceneManager* sm = SceneManager::GetInstance();
    if (loadingRoad) sm->initScene();
    else testsupport::ScenesForPlay();
    return sm;
}

class FrontendFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        client_ = ODClient::GetInstance();
        client_->init();
        client_->clearMessageQueue();
        ResetLoginRoadState();
        SERVER_URL_LIST.clear();
        sm_ = FrontendLayers(dataDir_);
        login_ = sm_->getLoginLayer();
        chrSel_ = sm_->getChrSelLayer();
        ResetLayers();
    }
    void TearDown() override {
        sm_->changeSceneEx(SCENE_LOADING, 0);
        g_ReconnectNetwork = false;
        client_->disConnect();
        EXPECT_TRUE(testsupport::waitFor([&] { return client_->getRunningThreads() == 0; }, {}))
            << "a connection thread kept running";
        client_->clearMessageQueue();
        engine::HttpClient::getInstance()->shutdown();
        http_.stop();
        ResetLoginRoadState();
        SERVER_URL_LIST.clear();
        EngineFixture::TearDown();
    }
    void ResetLayers() { fronttest::ResetLayers(login_, chrSel_); }
    engine::Node* loginNode(const std::string& path) const { return Find(login_->GetRoot(), path); }
    engine::Node* chrSelNode(const std::string& path) const { return Find(chrSel_->GetRoot(), path); }
    bool shown(const std::string& loginPath) const { return testsupport::TouchDriver::isShown(loginNode(loginPath)); }
    std::string fieldText(engine::Node* n) const {
        auto* f = dynamic_cast<engine::ui::TextField*>(n);
        return f ? f->getString() : std::string();
    }

    // Hands a server message to the dispatch as the layers' frame would.
    void inject(int msgCode, int object, int p1, int p2, int p3, const std::string& body = "") {
        std::string frame = testsupport::ScriptedServer::Message(msgCode, object, p1, p2, p3, 0, body);
        MsgProcessManager::GetInstance()->DecodeMessagePacket(frame.substr(1, frame.size() - 2));
    }
    // Runs frames until `done` or the bounded wait ends.
    bool until(const std::function<bool()>& done, int timeoutMs = testsupport::kRealTimeBoundMs) {
        return testsupport::waitFor(done, [this] { frame(); }, timeoutMs);
    }
    // Shows the login layer with a server list served over HTTP and waits
    // until its server buttons are built.
    bool showLoginLayer(const std::string& listText) {
        if (http_.port() == 0 && !http_.start()) return false;
        http_.setFile("/list.txt", listText);
        SERVER_URL_LIST = http_.url("/list.txt");
        sm_->changeSceneEx(SCENE_LOGIN, 0);
        return until([&] { return login_->GetServerListData() == listText; });
    }
    bool connectTo(testsupport::ScriptedServer& server) { return client_->connect("127.0.0.1", server.port()); }
    // What the server captured once its script is done (its failures reported).
    static std::vector<testsupport::CapturedFrame> framesOf(testsupport::ScriptedServer& server) {
        EXPECT_TRUE(server.waitDone(testsupport::kRealTimeBoundMs));
        expectNoFailures(server);
        return server.frames();
    }
    // Every failure the scripted server noted.
    static void expectNoFailures(testsupport::ScriptedServer& server) {
        for (const std::string& f : server.failures()) ADD_FAILURE() << f;
    }

    testsupport::HttpTestServer http_;
    testsupport::TouchDriver touch_{[this](int64_t ms) { frame(ms); }};
    ODClient* client_ = nullptr;
    SceneManager* sm_ = nullptr;
    LoginScene* login_ = nullptr;
    ChrSelScene* chrSel_ = nullptr;
};

} // namespace fronttest
