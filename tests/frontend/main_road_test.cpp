// The main road, end to end: the real start-up (application object, scene
// manager, the four layers) headless on the software renderer with the
// manual clock, against the test HTTP server (server-list configuration,
// server-list text, notices, random names) and three scripted servers on
// 127.0.0.1 playing the login server, the character server and the game
// server. The client is driven only by touches and typed text; every
// request is checked byte for byte; each layer is saved as a PNG under
// the build folder ("screenshots/" beside the test program).
//
// The road is a list of steps (see MainRoad::Road): a later stage of the
// game adds its steps after the last one and its frames to the scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrontendTestFixture.h"
#include "core/AppDelegate.h"
#include "core/CharsetConvert.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "frontend/LoadingScene.h"
#include "net/LoginRequests.h"
#include "scene/GameScene.h"
#include "scene/TMap.h"
#include "actors/Actor.h"
#include "support/MapFileWriter.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CapturedFrame;
using testsupport::ScriptedServer;

fs::path ScreenshotDir() {
    std::error_code ec;
    fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path() / "screenshots";
    fs::create_directories(dir, ec);
    return dir;
}

std::string gbk(const std::string& utf8) { return CharsetConvert::u2a(utf8.c_str()); }

// The layers live for the process: labels an earlier test laid out without
// real font metrics (no renderer then) are laid out again, so that the
// pictures show their texts whatever ran before.
void RelayoutLabels(engine::Node* node) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) {
        const std::string text = label->getString();
        label->setString("");
        label->setString(text);
    }
    for (const auto& child : node->getChildren()) RelayoutLabels(child.get());
}

// The payloads the client must send, built from the codec.
std::string identity() { return ODClient::EncodeString(g_ClientIdentityText); }
std::string header(int code, int object, int p1, int p2, int p3, int extra) {
    return ODClient::EncodeMessage(ODClient::MakeDefaultMsg(code, object, p1, p2, p3, extra));
}
std::string text(const std::string& s) { return ODClient::EncodeString(s.c_str()); }

// A check that the request is exactly `payload`.
ScriptedServer::Check Exactly(std::string payload) {
    return [payload](const CapturedFrame& f) -> std::string {
        if (f.payload == payload) return "";
        const TDefaultMessage h = f.header();
        return "payload differs: got [" + f.payload + "] (code " + std::to_string(h.MsgCode) + "), want [" + payload + "]";
    };
}

const char* const kAccount = "hero01";
const char* const kPassword = "pw1234";
const char* const kArea = "华东一区";
const char* const kServer = "晴空";
const char* const kCharacter = "勇士";
const char* const kNotice = "欢迎来到晴空之境";
constexpr int kCellX = 24, kCellY = 31, kDir = 4;
constexpr int kActorId = 777;
// Steps of the game server's script up to the logon-done request.
constexpr int kGameStepsToPlay = 8;
constexpr int kCertification = 4321;
constexpr int kClientVersion = 920080512;

// The road's steps in order; a walk stops at the first fatal failure.
using Road = std::vector<std::pair<const char*, std::function<void()>>>;

class MainRoad : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fronttest::ResetLoginRoadState();
        soft_ = engine::SoftwareRenderer::create(1280, 720);
        ASSERT_NE(soft_, nullptr);
        savedRenderer_ = director().getRenderer();
        director().setRenderer(soft_.get());
        client_ = ODClient::GetInstance();
        client_->init();
        client_->clearMessageQueue();
        ASSERT_TRUE(http_.start());
        // A server's first step waits for the client to get that far on the
        // road, which under load can take longer than a single step's default.
        for (ScriptedServer* s : {&login_, &chr_, &game_}) s->setStepTimeoutMs(30000);
    }
    void TearDown() override {
        SceneManager::GetInstance()->changeSceneEx(SCENE_LOADING, 0);
        // The play layer lives for the process: the next road starts without an own actor.
        if (GameScene* play = SceneManager::GetInstance()->getGameLayer()) play->CleanAllObjects();
        g_ReconnectNetwork = false;
        client_->disConnect();
        EXPECT_TRUE(testsupport::waitFor([&] { return client_->getRunningThreads() == 0; }, {}));
        client_->clearMessageQueue();
        client_->setReconnectTiming(ReconnectTiming{});
        engine::HttpClient::getInstance()->shutdown();
        http_.stop();
        SERVER_URL_LIST.clear();
        NamelistURL.clear();
        Notice.clear();
        WebUrl.clear();
        fronttest::ResetLoginRoadState();
        director().setRenderer(savedRenderer_);
        soft_.reset();
        EngineFixture::TearDown();
    }

    // ---- the world outside the client
    void ServeTheStart() {
        const std::string config = "ServerList=" + http_.url("/serverlist.txt") + "\r\nNameList=" +
                                   http_.url("/namelist.txt") + "\r\nNotice=" + http_.url("/notice.txt") +
                                   "\r\nWebUrl=" + http_.url("/res/") + "\r\n";
        ASSERT_TRUE(testsupport::writeFileUnder(dataDir_, "res/config/ServerList.txt", config));
        http_.setFile("/serverlist.txt", gbk(std::string(kArea) + "|" + kServer + "|127.0.0.1|") +
                                             std::to_string(login_.port()) + "|1\r\n");
        http_.setFile("/namelist.txt", gbk("风清扬\r\n令狐冲\r\n"));
        http_.setFile("/notice.txt", gbk("1|开服公告|欢迎来到晴空之境。\r\n"));
    }
    void ScriptTheLoginRoad() {
        ScriptTheLoginServer();
        ScriptTheCharacterServer();
        game_.accept();
        ScriptTheGameServer(game_);
    }
    void ScriptTheLoginServer() {
        login_.accept()
            .expect("login", Exactly(identity() + header(2001, 0, 0, 0, 0, 0) +
                                     text(std::string(kAccount) + "/" + kPassword)))
            .send(ScriptedServer::Message(529, 0, 0, 0, 1, 0, gbk(kServer) + "/1"))
            .expect("server choice", Exactly(identity() + header(104, 0, 0, 0, 0, 0) + text(gbk(kServer))))
            .send(ScriptedServer::Message(530, 0, 0, 0, 0, 0,
                                          "127.0.0.1/" + std::to_string(chr_.port()) + "/" +
                                              std::to_string(kCertification)))
            .expectPeerClose();
    }
    void ScriptTheCharacterServer() {
        chr_.accept()
            .expect("character-list query",
                    Exactly(header(100, 0, 0, 0, 0, 0) + text(std::string(kAccount) + "/" + std::to_string(kCertification))))
            .send(ScriptedServer::Message(520, 0, 0, 0, 0, 0, "*" + gbk(kCharacter) + "/0/0/15/0"))
            .expect("character choice", Exactly(header(103, 0, 0, 0, 0, kCertification) +
                                                text(std::string(kAccount) + "/" + gbk(kCharacter))))
            .send(ScriptedServer::Message(525, 0, 0, 0, 0, 0, "127.0.0.1/" + std::to_string(game_.port())))
            .expectPeerClose();
    }
    // The game server's part of the road, from the greeting to the own actor
    // standing on its cell.
    void ScriptTheGameServer(ScriptedServer& game) {
        game.expect("client information",
                    Exactly(text("**" + std::string(kAccount) + "/" + gbk(kCharacter) + "/" +
                                 std::to_string(kCertification) + "/" + std::to_string(kClientVersion) + "/0")))
            .send(ScriptedServer::Message(658, 0, 0, 0, 0, 0, gbk(kNotice)))
            .expect("notice accepted", Exactly(header(1018, 0, 0, 1000, 0, kCertification)))
            .send(ScriptedServer::Message(51, 0, kCellX, kCellY, 0, 0, map_))
            .send(Logon())
            .expect("mini map", Exactly(header(1033, 0, 0, 0, 0, kCertification)))
            .expect("logon done", Exactly(header(81, 0, 0, 0, 0, kCertification)));
    }
    // The logon message: the own actor's id, cell and direction, and its record.
    static std::string Logon() {
        unsigned char record[20] = {}; // feature, state, second feature, group switch
        return ScriptedServer::Frame(ODClient::EncodeMessage(ODClient::MakeDefaultMsg(50, kActorId, kCellX, kCellY, kDir, 0)) +
                                     ODClient::EncodeBuffer(record, sizeof record));
    }
    testsupport::MapFileLayout Map() const {
        testsupport::MapFileLayout layout;
        layout.width = layout.height = mapSide_;
        return layout;
    }

    // ---- the client
    void StartTheClient() {
        app_ = std::make_unique<AppDelegate>(testsupport::useClientSearchPaths(dataDir_));
        ASSERT_TRUE(app_->applicationDidFinishLaunching());
        sm_ = SceneManager::GetInstance();
        // The layers live for the process: what an earlier test left goes.
        fronttest::ResetLayers(login(), chrSel());
        for (engine::Node* layer : {static_cast<engine::Node*>(login()), static_cast<engine::Node*>(chrSel())})
            RelayoutLabels(layer);
        frame();
    }
    LoginScene* login() { return sm_->getLoginLayer(); }
    ChrSelScene* chrSel() { return sm_->getChrSelLayer(); }
    engine::Node* loginNode(const std::string& path) { return fronttest::Find(login()->GetRoot(), path); }
    engine::Node* chrSelNode(const std::string& path) { return fronttest::Find(chrSel()->GetRoot(), path); }
    bool until(const std::function<bool()>& done, int timeoutMs = 8000) {
        return testsupport::waitFor(done, [this] { frame(); }, timeoutMs);
    }
    void screenshot(const std::string& name) {
        frame();
        const fs::path file = ScreenshotDir() / (name + ".png");
        EXPECT_TRUE(soft_->savePNG(file.string())) << file;
    }
    // Bright, non-black pixels in a band of rows (a sign that something is drawn there).
    int drawnPixels(int yTop, int yBottom) const {
        int n = 0;
        for (int y = yTop; y < yBottom; y += 2)
            for (int x = 0; x < 1280; x += 4) {
                const engine::Color4B c = soft_->getPixel(x, y);
                n += (c.r + c.g + c.b) > 60;
            }
        return n;
    }
    static void expectNoFailures(ScriptedServer& server, const char* which) {
        for (const std::string& f : server.failures()) ADD_FAILURE() << which << ": " << f;
    }

    // ---- the road's steps, each bounded, in order
    void ReachTheLoginLayer() {
        LoadingScene* loading = sm_->getLoadingLayer();
        ASSERT_EQ(sm_->getSceneType(), SCENE_LOADING);
        ASSERT_TRUE(until([&] { return !loading->GetStatusLabel()->getString().empty() || sm_->getSceneType() != SCENE_LOADING; }));
        screenshot("01_loading");
        ASSERT_TRUE(until([&] { return sm_->getSceneType() == SCENE_LOGIN; }));
        ASSERT_TRUE(until([&] { return !g_GaoggList.empty() && !g_NameList.empty(); }));
    }
    void ChooseTheServer() {
        auto* rows = dynamic_cast<engine::ui::ListView*>(loginNode("ServerList_BG/serverlist"));
        ASSERT_NE(rows, nullptr);
        ASSERT_TRUE(until([&] { return rows->getItemCount() == 1; }));
        ASSERT_TRUE(testsupport::TouchDriver::isShown(rows));
        screenshot("02_server_list");
        ASSERT_TRUE(touch_.tap(rows->getItem(0)));
        ASSERT_TRUE(until([&] { return testsupport::TouchDriver::isShown(loginNode("LoginUI_3")); }));
        EXPECT_EQ(login()->m_strServerAddr, "127.0.0.1");
        EXPECT_EQ(login()->m_strServerPort, std::to_string(int16_t(login_.port())));
    }
    void LogIn() {
        ASSERT_TRUE(touch_.typeInto(loginNode("LoginUI_3/Account_input"), kAccount));
        ASSERT_TRUE(touch_.typeInto(loginNode("LoginUI_3/Password_input"), kPassword));
        screenshot("03_login");
        ASSERT_TRUE(touch_.tap(loginNode("LoginUI_3/Setup_Btn")));
        // 529 chooses the server, 530 names the character server: the door opens.
        ASSERT_TRUE(until([&] { return sm_->getSceneType() == SCENE_CHRSEL; }));
        EXPECT_EQ(Certification, kCertification);
        expectNoFailures(login_, "login server");
    }
    void ChooseTheCharacter() {
        auto* name = dynamic_cast<engine::ui::Text*>(chrSelNode("BackGround/Name1"));
        ASSERT_NE(name, nullptr);
        ASSERT_TRUE(until([&] { return name->getString() == kCharacter && chrSel()->AreButtonsActive(); }));
        EXPECT_EQ(dynamic_cast<engine::ui::Text*>(chrSelNode("BackGround/SeverName"))->getString(), kServer);
        ASSERT_NE(chrSel()->GetModel(0), nullptr);
        screenshot("04_characters");
        ASSERT_TRUE(touch_.tap(chrSelNode("BackGround/Enter_Btn")));
    }
    void AcceptTheGameNotice() {
        engine::Node* notice = chrSelNode("Notice_BG");
        ASSERT_TRUE(until([&] { return testsupport::TouchDriver::isShown(notice); }));
        EXPECT_EQ(g_sRoleName, gbk(kCharacter));
        EXPECT_EQ(g_nRunServerPort, game_.port());
        EXPECT_FALSE(chrSel()->AreButtonsActive());
        EXPECT_EQ(dynamic_cast<engine::ui::Text*>(chrSelNode("Notice_BG/Notice"))->getString(), std::string(kNotice) + "\n");
        screenshot("05_game_notice");
        ASSERT_TRUE(touch_.tap(chrSelNode("Notice_BG/Btn_sure")));
        expectNoFailures(chr_, "character server");
    }
    void StandInThePlayLayer() {
        ASSERT_TRUE(until([&] { return sm_->getSceneType() == SCENE_GAME && g_MySelf != nullptr; }));
        ASSERT_TRUE(until([&] { return game_.stepsDone() >= kGameStepsToPlay; }));
        expectNoFailures(game_, "game server");
        EXPECT_EQ(g_MySelf->CellX, kCellX);
        EXPECT_EQ(g_MySelf->CellY, kCellY);
        GameScene* play = sm_->getGameLayer();
        ASSERT_NE(play->GetMap(), nullptr);
        EXPECT_EQ(play->GetMap()->m_sLoadedMapName, map_);
        EXPECT_EQ(play->GetMap()->MapWidth(), mapSide_);
        advance(500);
        screenshot("06_play");
    }

    Road TheRoadToPlay() {
        return {
            {"loading", [&] { ReachTheLoginLayer(); }},
            {"server list", [&] { ChooseTheServer(); }},
            {"login", [&] { LogIn(); }},
            {"character selection", [&] { ChooseTheCharacter(); }},
            {"game notice", [&] { AcceptTheGameNotice(); }},
            {"play layer", [&] { StandInThePlayLayer(); }},
        };
    }
    // Walks the steps; false after the first one that failed fatally.
    bool Walk(const Road& road) {
        for (const auto& [name, step] : road) {
            SCOPED_TRACE(name);
            step();
            if (HasFatalFailure()) return false;
        }
        return true;
    }

    // Each test enters a map of its own: the play layer keeps the last one for the process.
    int mapSide_ = 60;
    std::string map_ = "road" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::unique_ptr<engine::SoftwareRenderer> soft_;
    engine::Renderer* savedRenderer_ = nullptr;
    ODClient* client_ = nullptr;
    SceneManager* sm_ = nullptr;
    std::unique_ptr<AppDelegate> app_;
    testsupport::HttpTestServer http_;
    ScriptedServer login_, chr_, game_;
    testsupport::TouchDriver touch_{[this](int64_t ms) { frame(ms); }};
};

TEST_F(MainRoad, FromLoadingToThePlayLayerByTouchesAlone) {
    ServeTheStart();
    testsupport::WriteMapFile(map_, Map());
    ScriptTheLoginRoad();
    login_.run();
    chr_.run();
    game_.run();
    StartTheClient();

    if (!Walk(TheRoadToPlay())) return;
    // The requests of the whole road, in order, and nothing else.
    EXPECT_EQ(login_.frames().size(), 2u);
    EXPECT_EQ(chr_.frames().size(), 2u);
    EXPECT_EQ(game_.frames().size(), 4u);
}

TEST_F(MainRoad, ADropInPlayIsMendedByTheSilentLoginRoad) {
    ServeTheStart();
    testsupport::WriteMapFile(map_, Map());
    ScriptTheLoginRoad();
    game_.reset(); // the connection drops in play
    // The reconnection walks the road again on its own: the same requests.
    ScriptTheLoginServer();
    ScriptTheCharacterServer();
    game_.accept()
        .expect("client information again",
                Exactly(text("**" + std::string(kAccount) + "/" + gbk(kCharacter) + "/" +
                             std::to_string(kCertification) + "/" + std::to_string(kClientVersion) + "/0")))
        .send(ScriptedServer::Message(658, 0, 0, 0, 0, 0, gbk(kNotice)))
        .expect("notice accepted again", Exactly(header(1018, 0, 0, 1000, 0, kCertification)));
    // Attempts 3 s apart on the manual clock: the whole road fits between two of them.
    client_->setReconnectTiming({1, 3000, 101});
    login_.run();
    chr_.run();
    game_.run();
    StartTheClient();
    if (!Walk(TheRoadToPlay())) return;

    // The drop comes right after the logon; the reconnection may have ended by now.
    const bool mended = until([&] { return !g_ReconnectNetwork.load() && game_.done(); }, 15000);
    expectNoFailures(login_, "login server");
    expectNoFailures(chr_, "character server");
    expectNoFailures(game_, "game server");
    ASSERT_TRUE(mended) << "steps done: login " << login_.stepsDone() << ", character " << chr_.stepsDone()
                        << ", game " << game_.stepsDone() << "; reconnecting " << g_ReconnectNetwork.load();
    EXPECT_EQ(sm_->getSceneType(), SCENE_GAME);
    EXPECT_TRUE(client_->isConnected());
    EXPECT_EQ(client_->getServerPort(), game_.port());
    EXPECT_FALSE(testsupport::TouchDriver::isShown(chrSelNode("Notice_BG")));
    EXPECT_EQ(login_.frames().size(), 4u);
    EXPECT_EQ(chr_.frames().size(), 4u);
    screenshot("07_reconnected");
}

TEST_F(MainRoad, AMissingMapIsFetchedWholeAndThePlayLayerReloadsIt) {
    mapSide_ = 48; // not the size of a map an earlier road left loaded
    ServeTheStart();
    // No map file on the device: the server has it under the download address.
    http_.setFile(std::string("/res/map/") + map_ + ".map", testsupport::MapFileBytes(Map()));
    http_.setDelay(std::string("/res/map/") + map_ + ".map", 200);
    ScriptTheLoginRoad();
    login_.run();
    chr_.run();
    game_.run();
    StartTheClient();
    Road road = TheRoadToPlay();
    road.back() = {"play layer without its map", [&] {
                       ASSERT_TRUE(until([&] { return sm_->getSceneType() == SCENE_GAME && g_MySelf; }));
                       EXPECT_FALSE(engine::FileUtils::exists(dataDir_ + "map/" + map_ + ".map"));
                   }};
    if (!Walk(road)) return;
    LoadingScene* downloads = LoadingScene::GetInstance();
    ASSERT_TRUE(until([&] {
        TMap* map = sm_->getGameLayer()->GetMap();
        return map->m_sLoadedMapName == map_ && map->MapWidth() == mapSide_ && !LoadingScene::GetInstance()->DownloadBusy;
    }));
    EXPECT_FALSE(downloads->DownloadBusy);
    EXPECT_TRUE(engine::FileUtils::exists(dataDir_ + "map/" + map_ + ".map"));
    EXPECT_EQ(g_MySelf->CellX, kCellX);
    size_t mapRequests = 0;
    for (const auto& r : http_.requests()) mapRequests += r.path == std::string("/res/map/") + map_ + ".map";
    EXPECT_EQ(mapRequests, 1u);
    ASSERT_TRUE(until([&] { return game_.done(); }));
    expectNoFailures(game_, "game server");
}

TEST_F(MainRoad, WithNoServerReachableTheLoginLayerSaysSo) {
    // The server list's address answers nothing: the player sees the login
    // layer with a prompt instead of a black screen, and the confirm asks again.
    const std::string config = "ServerList=http://127.0.0.1:1/serverlist.txt\r\n";
    ASSERT_TRUE(testsupport::writeFileUnder(dataDir_, "res/config/ServerList.txt", config));
    StartTheClient();
    ASSERT_TRUE(until([&] { return sm_->getSceneType() == SCENE_LOGIN; }));
    ASSERT_TRUE(until([&] { return login()->GetPrompt().IsShown(); }));
    EXPECT_EQ(login()->GetPrompt().GetText(), "提示：服务器列表获取失败，请检查网络后点击确定重新获取。");
    screenshot("00_no_server");
    EXPECT_GT(drawnPixels(0, 720), 1000);
}

} // namespace

namespace {

// The play steps of the road: a tap on the next free cell walks one step
// that the game server confirms with "+GOOD"; a tap that the server refuses
// with "+FAIL" puts the player back on the cell it left; a tap four cells
// away plans a path and walks it as two runs, each confirmed.
class MainRoadPlay : public MainRoad {
protected:
    static int Cell(int x, int y) { return (x & 0xFFFF) | (y << 16); }
    // The design point that tap-to-walk turns into cell (x, y).
    static engine::Vec2 TapAt(int x, int y) {
        return {float(640 + (x - g_MySelf->CellX) * 48), float(360 - (y - g_MySelf->CellY) * 32)};
    }
    bool StepsDone(int n) { return until([&] { return game_.stepsDone() >= n; }); }
};

TEST_F(MainRoadPlay, TapsWalkAreConfirmedRefusedAndFarTapsWalkAPath) {
    ServeTheStart();
    testsupport::WriteMapFile(map_, Map());
    ScriptTheLoginRoad();
    TAbilityRecord ability; // strong enough to run
    ability.HP = ability.MaxHP = 100;
    game_.send(ScriptedServer::Frame(ODClient::EncodeMessage(ODClient::MakeDefaultMsg(52, 0, 0, 0, 0, 0)) +
                                     ODClient::EncodeBuffer(&ability, sizeof ability)))
        .expect("one step right", Exactly(header(3011, Cell(kCellX + 1, kCellY), 0, 2, 0, kCertification)))
        .send(ScriptedServer::Frame("+GOOD"))
        .expect("one step down", Exactly(header(3011, Cell(kCellX + 1, kCellY + 1), 0, 4, 0, kCertification)))
        .send(ScriptedServer::Frame("+FAIL"))
        .expect("the first run", Exactly(header(3013, Cell(kCellX + 3, kCellY), 0, 2, 0, kCertification)))
        .send(ScriptedServer::Frame("+GOOD"))
        .expect("the second run", Exactly(header(3013, Cell(kCellX + 5, kCellY), 0, 2, 0, kCertification)))
        .send(ScriptedServer::Frame("+GOOD"));
    login_.run();
    chr_.run();
    game_.run();
    StartTheClient();
    if (!Walk(TheRoadToPlay())) return;

    ASSERT_TRUE(StepsDone(kGameStepsToPlay + 1));
    ASSERT_TRUE(until([&] { return g_MySelf->Ability.HP == 100; }));
    touch_.tapAt(TapAt(kCellX + 1, kCellY));
    ASSERT_TRUE(StepsDone(kGameStepsToPlay + 3));
    ASSERT_TRUE(until([&] { return g_MySelf->CellX == kCellX + 1 && g_MySelf->IsIdle(); }));

    touch_.tapAt(TapAt(kCellX + 1, kCellY + 1));
    ASSERT_TRUE(StepsDone(kGameStepsToPlay + 5));
    ASSERT_TRUE(until([&] { return g_MySelf->CellY == kCellY && g_MySelf->IsIdle(); })) << "back on the cell it left";
    EXPECT_EQ(g_MySelf->CellX, kCellX + 1);

    // A new tap replaces the refused walk; its first step waits out the
    // second that a refusal holds new steps.
    touch_.tapAt(TapAt(kCellX + 5, kCellY));
    const bool walked = StepsDone(kGameStepsToPlay + 9);
    expectNoFailures(game_, "game server");
    ASSERT_TRUE(walked);
    ASSERT_TRUE(until([&] { return g_MySelf->CellX == kCellX + 5 && g_MySelf->IsIdle(); }));
    advance(200);
    screenshot("07_play_walked");
    expectNoFailures(game_, "game server");
    EXPECT_EQ(game_.frames().size(), 4u + 4u);
}

} // namespace
