// The main road, end to end (see support/MainRoad.h): from the loading
// layer to the play layer by touches and typed text alone, then each stage
// of the game on its own road.
#include <gtest/gtest.h>

#include <string>

#include "actors/Actor.h"
#include "core/SceneManager.h"
#include "engine/platform/FileUtils.h"
#include "FrontendTestFixture.h"
#include "frontend/LoadingScene.h"
#include "scene/GameScene.h"
#include "scene/TMap.h"
#include "support/MainRoad.h"

namespace {

using testsupport::MainRoad;
using testsupport::Road;
using testsupport::ScriptedServer;
using namespace testsupport::road;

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
                Exactly(ClientInformation()))
        .send(ScriptedServer::Message(658, 0, 0, 0, 0, 0, Gbk(kNotice)))
        .expect("notice accepted again", Exactly(Header(1018, 0, 0, 1000, 0, kCertification)));
    // Attempts 3 s apart on the manual clock: the whole road fits between two of them.
    client_->setReconnectTiming({1, 3000, 101});
    login_.run();
    chr_.run();
    game_.run();
    StartTheClient();
    // The drop may come before the neighbours stand in the world.
    Road road = TheRoadToPlay();
    road.back() = {"play layer", [&] { StandInThePlayLayer(false); }};
    if (!Walk(road)) return;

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
    http_.setDelay(std::string("/res/map/") + map_ + ".map", 2000);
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
        .expect("one step right", Exactly(Header(3011, Cell(kCellX + 1, kCellY), 0, 2, 0, kCertification)))
        .send(ScriptedServer::Frame("+GOOD"))
        .expect("one step down", Exactly(Header(3011, Cell(kCellX + 1, kCellY + 1), 0, 4, 0, kCertification)))
        .send(ScriptedServer::Frame("+FAIL"))
        .expect("the first run", Exactly(Header(3013, Cell(kCellX + 3, kCellY), 0, 2, 0, kCertification)))
        .send(ScriptedServer::Frame("+GOOD"))
        .expect("the second run", Exactly(Header(3013, Cell(kCellX + 5, kCellY), 0, 2, 0, kCertification)))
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
