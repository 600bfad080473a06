#include "support/MainRoad.h"

#include <algorithm>

#include "actors/Actor.h"
#include "actors/FeatureWord.h"
#include "actors/HumActor.h"
#include "core/AppDelegate.h"
#include "core/CharsetConvert.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "frontend/LoadingScene.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "net/LoginRequests.h"
#include "scene/DynamicTexture.h"
#include "scene/GameScene.h"
#include "scene/SceneOptions.h"
#include "scene/SceneTexts.h"
#include "scene/TMap.h"
#include "images/AsyncLoader.h"
#include "images/ImageLibs.h"
#include "images/KXImages.h"
#include "images/PskFrameDownloader.h"
#include "messages/TClientMagic.h"
#include "support/ItemRecords.h"
#include "support/ResourcePaths.h"
#include "support/SoftScreen.h"
#include "world/WorldArt.h"
#include "tooltips/TipsManagerEx.h"
#include "ui/PromptManager.h"
#include "ui/UIManagerEx.h"
#include "tests/frontend/FrontendTestFixture.h"
#include "support/WaitFor.h"

namespace testsupport {

namespace road {

const char* const kAccount = "hero01";
const char* const kPassword = "pw1234";
const char* const kArea = "华东一区";
const char* const kServer = "晴空";
const char* const kCharacter = "勇士";
const char* const kNotice = "欢迎来到晴空之境";
const Neighbour kNeighbours[2] = {
    {kPlayerId, kCellX - 3, kCellY - 2, 0, "风清扬"},
    {kNpcId, kCellX + 3, kCellY - 3, 50, "药店老板"},
};

std::string Gbk(const std::string& utf8) { return CharsetConvert::u2a(utf8.c_str()); }
std::string Identity() { return ODClient::EncodeString(g_ClientIdentityText); }
std::string Header(int code, int object, int p1, int p2, int p3, int extra) {
    return ODClient::EncodeMessage(ODClient::MakeDefaultMsg(code, object, p1, p2, p3, extra));
}
std::string Text(const std::string& s) { return ODClient::EncodeString(s.c_str()); }
std::string RecordMessage(int code, int object, int p1, int p2, int p3, const void* record, size_t size) {
    return ScriptedServer::Frame(Header(code, object, p1, p2, p3, 0) + ODClient::EncodeBuffer(record, int(size)));
}

ScriptedServer::Check Exactly(std::string payload) {
    return [payload](const CapturedFrame& f) -> std::string {
        if (f.payload == payload) return "";
        const TDefaultMessage h = f.header();
        return "payload differs: got [" + f.payload + "] (code " + std::to_string(h.MsgCode) + "), want [" + payload + "]";
    };
}

} // namespace road

using namespace road;

namespace {

#pragma pack(push, 1)
// What message 10 carries before the name: feature, state, second feature,
// level and hit points.
struct NeighbourRecord {
    int32_t Feature = 0, State = 0, FeatureEx = 0, Level = 0, HP = 0, MaxHP = 0, Unused = 0;
};
#pragma pack(pop)

bool IsGround(const engine::Color4B& c) { return worldart::IsGroundColour(c.r, c.g, c.b); }

// The client's singletons live for the process and keep the times an
// earlier road stamped: each road's clock starts a minute after the last
// one ended, so that every such time lies in the past (the HUD tick, spell
// and action intervals), as it does in one run of the client.
int64_t& NextRoadStart() {
    static int64_t start = 10'000'000;
    return start;
}

// The libraries an earlier road fetched from its own server are forgotten.
void ForgetTheLastRoad() {
    PskFrameDownloader::GetInstance()->Reset();
    // The reset drops every listener: the window manager, which lives for
    // the process, listens again for the bag icons' frames.
    PskFrameDownloader::GetInstance()->AddFrameReadyListener(UIManagerEx::GetInstance(), [](int mask) {
        if (mask & PskFrameDownloader::FrameReadyItemLibs) UIManagerEx::GetInstance()->RefreshVisibleUIs();
    });
}

} // namespace

void MainRoad::SetUp() {
    clock_.set(NextRoadStart());
    EngineFixture::SetUp();
    static int roads = 0; // a repeated test enters a map of its own too
    map_ = "road" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + std::to_string(++roads) +
           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fronttest::ResetLoginRoadState();
    ForgetTheLastRoad();
    soft_ = engine::SoftwareRenderer::create(1280, 720);
    ASSERT_NE(soft_, nullptr);
    savedRenderer_ = director().getRenderer();
    director().setRenderer(soft_.get());
    client_ = ODClient::GetInstance();
    client_->init();
    client_->clearMessageQueue();
    ASSERT_TRUE(http_.start());
    // A server's first step waits for the client to get that far on the
    // road: the loading layer, the login and the door, each bounded on its own.
    for (ScriptedServer* s : {&login_, &chr_, &game_}) s->setStepTimeoutMs(3 * kRealTimeBoundMs);
}

void MainRoad::TearDown() {
    // The HUD and the windows live for the process: neither a notice (a
    // prompt line still rising, the reconnect spinner) nor an open window
    // stays over the next road's screen, nor does a function list slid in
    // keep the skill keypad's place.
    if (GameScene* play = SceneManager::GetInstance()->getGameLayer(); play && play->m_pMainUILayer) {
        play->m_pMainUILayer->ClearPromptLines();
        if (MainUIExpProgress* bottom = play->m_pMainUILayer->GetBottomPanel()) bottom->SetPanelMode(false, false);
    }
    UIManagerEx::GetInstance()->CloseAll();
    // Nor does a modal prompt or an item tooltip a server message opened
    // (the hostile road's garbage opens some) stand over the next road's
    // play layer.
    if (PromptManager::GetInstance()->IsPresence()) PromptManager::GetInstance()->Close();
    TipsManagerEx::GetInstance()->Close();
    SceneManager::GetInstance()->changeSceneEx(SCENE_LOADING, 0);
    // The play layer lives for the process: the next road starts without an own actor.
    if (GameScene* play = SceneManager::GetInstance()->getGameLayer()) play->CleanAllObjects();
    testsupport::ResetItemState();
    for (TClientMagic* m : g_MagicList) delete m;
    g_MagicList.clear();
    // Removed actors are freed a minute after they went.
    clock_.advance(61000);
    GameScene::FreeActorList();
    g_ReconnectNetwork = false;
    client_->disConnect();
    EXPECT_TRUE(waitFor([&] { return client_->getRunningThreads() == 0; }, {}));
    client_->clearMessageQueue();
    client_->setReconnectTiming(ReconnectTiming{});
    engine::HttpClient::getInstance()->shutdown();
    ForgetTheLastRoad();
    http_.stop();
    SERVER_URL_LIST.clear();
    NamelistURL.clear();
    Notice.clear();
    WebUrl.clear();
    fronttest::ResetLoginRoadState();
    director().setRenderer(savedRenderer_);
    soft_.reset();
    NextRoadStart() = clock_.nowMs() + 60000;
    // A frame still being decoded reads this road's clock, which goes with it.
    EXPECT_TRUE(AsyncLoader::GetInstance()->WaitIdle(testsupport::kRealTimeBoundMs)) << "a picture is still being decoded";
    EngineFixture::TearDown();
}

void MainRoad::ServeTheStart() {
    const std::string config = "ServerList=" + http_.url("/serverlist.txt") + "\r\nNameList=" +
                               http_.url("/namelist.txt") + "\r\nNotice=" + http_.url("/notice.txt") +
                               "\r\nWebUrl=" + http_.url("/res/") + "\r\n";
    ASSERT_TRUE(writeFileUnder(dataDir_, "res/config/ServerList.txt", config));
    http_.setFile("/serverlist.txt", Gbk(std::string(kArea) + "|" + kServer + "|127.0.0.1|") +
                                         std::to_string(login_.port()) + "|1\r\n");
    http_.setFile("/namelist.txt", Gbk("风清扬\r\n令狐冲\r\n"));
    http_.setFile("/notice.txt", Gbk("1|开服公告|欢迎来到晴空之境。\r\n"));
    // The libraries the play layer draws from, fetched frame by frame as
    // the client needs them.
    ServeTheWorldArt();
}

void MainRoad::ServeTheWorldArt() {
    for (const worldart::Library& lib : worldart::TestWorldLibraries())
        http_.setFile("/res/" + lib.file, std::string(lib.bytes.begin(), lib.bytes.end()));
}

void MainRoad::ScriptTheLoginRoad() {
    ScriptTheLoginServer();
    ScriptTheCharacterServer();
    game_.accept();
    ScriptTheGameServer(game_);
}

void MainRoad::ScriptTheLoginServer() {
    login_.accept()
        .expect("login", Exactly(Identity() + Header(2001, 0, 0, 0, 0, 0) + Text(std::string(kAccount) + "/" + kPassword)))
        .send(ScriptedServer::Message(529, 0, 0, 0, 1, 0, Gbk(kServer) + "/1"))
        .expect("server choice", Exactly(Identity() + Header(104, 0, 0, 0, 0, 0) + Text(Gbk(kServer))))
        .send(ScriptedServer::Message(530, 0, 0, 0, 0, 0,
                                      "127.0.0.1/" + std::to_string(chr_.port()) + "/" + std::to_string(kCertification)))
        .expectPeerClose();
}

void MainRoad::ScriptTheCharacterServer() {
    chr_.accept()
        .expect("character-list query",
                Exactly(Header(100, 0, 0, 0, 0, 0) + Text(std::string(kAccount) + "/" + std::to_string(kCertification))))
        .send(ScriptedServer::Message(520, 0, 0, 0, 0, 0, std::string("*").append(Gbk(kCharacter)) + "/0/0/15/0"))
        .expect("character choice",
                Exactly(Header(103, 0, 0, 0, 0, kCertification) + Text(std::string(kAccount) + "/" + Gbk(kCharacter))))
        .send(ScriptedServer::Message(525, 0, 0, 0, 0, 0, "127.0.0.1/" + std::to_string(game_.port())))
        .expectPeerClose();
}

void MainRoad::ScriptALogoutAndANewLogin() {
    game_.expect("logout", Exactly(Header(1009, 0, 0, 0, 0, kCertification))).expectPeerClose().accept();
    ScriptTheCharacterServer();
    ScriptTheGameServer(game_, false);
}

std::string MainRoad::ClientInformation() {
    return Text("**" + std::string(kAccount) + "/" + Gbk(kCharacter) + "/" + std::to_string(kCertification) + "/" +
                std::to_string(kClientVersion) + "/0");
}

void MainRoad::ScriptTheGameServer(ScriptedServer& game, bool miniMap) {
    game.expect("client information", Exactly(ClientInformation()))
        .send(ScriptedServer::Message(658, 0, 0, 0, 0, 0, Gbk(kNotice)))
        .expect("notice accepted", Exactly(Header(1018, 0, 0, 1000, 0, kCertification)))
        // The map and the logon in one burst, the own name and the
        // neighbours right behind them: nothing waits for the client.
        .send(ScriptedServer::Message(51, 0, kCellX, kCellY, 0, 0, map_))
        .send(Logon())
        .send(ScriptedServer::Message(42, kActorId, 255, 0, 0, 0, Gbk(kCharacter)));
    for (const Neighbour& n : kNeighbours) {
        NeighbourRecord record;
        record.Feature = n.race == 0 ? HumanFeature() : MakeMonsterFeature(uint8_t(n.race), 0, 0);
        record.Level = 12;
        record.HP = record.MaxHP = 40;
        game.send(ScriptedServer::Frame(Header(10, n.id, n.x, n.y, kDir, 0) + ODClient::EncodeBuffer(&record, sizeof record) +
                                        Text(Gbk(n.name) + "/255")));
    }
    if (miniMap) game.expect("mini map", Exactly(Header(1033, 0, 0, 0, 0, kCertification)));
    game.expect("logon done", Exactly(Header(81, 0, 0, 0, 0, kCertification)));
}

std::string MainRoad::Logon() {
    int32_t record[5] = {HumanFeature()}; // feature, state, second feature, group switch
    return RecordMessage(50, kActorId, kCellX, kCellY, kDir, record, sizeof record);
}

int MainRoad::HumanFeature() {
    using namespace worldart::look;
    return MakeHumanFeature(0, uint8_t(kDress), uint8_t(kWeapon), uint8_t(kHair));
}

MapFileLayout MainRoad::Map() const {
    MapFileLayout layout;
    layout.width = layout.height = mapSide_;
    layout.cell = [](int x, int y) { return WorldCell(x, y); };
    return layout;
}

TMapCell MainRoad::WorldCell(int x, int y) {
    using namespace worldart::look;
    TMapCell c;
    // Ground tiles on every other cell: a checker of grass and meadow, a
    // sand road along the own actor's row, a marked tile now and then.
    if (x % 2 == 0 && y % 2 == 0) {
        int tile = (x / 2 + y / 2) % 2 ? kMeadowTile : kGrassTile;
        if (y / 2 == kCellY / 2) tile = kSandTile;
        if (x % 12 == 0 && y % 12 == 0) tile = kMarkedTile;
        c.GroundTile = uint16_t(tile + 1);
    }
    // A wall in front of the other player (its head shows over it) and
    // trees round the road; neither can be walked through.
    const Neighbour& player = kNeighbours[0];
    int object = -1;
    if (y == player.y + 1 && x >= player.x - 2 && x <= player.x + 2) object = kWallObject;
    for (auto [tx, ty] : {std::pair{kCellX - 7, kCellY - 3}, {kCellX + 7, kCellY - 4}, {kCellX + 6, kCellY + 1},
                          {kCellX - 5, kCellY + 4}, {kCellX + 2, kCellY + 5}})
        if (x == tx && y == ty) object = kTreeObject;
    if (object >= 0) c.ObjectTile = uint16_t((object + 1) | 0x8000);
    return c;
}

void MainRoad::StartTheClient() {
    app_ = std::make_unique<AppDelegate>(useClientSearchPaths(dataDir_));
    ASSERT_TRUE(app_->applicationDidFinishLaunching());
    sm_ = SceneManager::GetInstance();
    // The layers live for the process: what an earlier test left goes.
    fronttest::ResetLayers(login(), chrSel());
    // The layers live for the process: labels an earlier test laid out
    // without real font metrics (no renderer then) are laid out again, so
    // that the pictures show their texts whatever ran before.
    for (engine::Node* layer : {static_cast<engine::Node*>(login()), static_cast<engine::Node*>(chrSel())})
        RelayoutLabels(layer);
    frame();
}

void MainRoad::StartOnTheRoadToPlay() {
    ServeTheStart();
    // The map is on the device before the client starts: a file that is not
    // there would only show later as a download the web server answers 404.
    const std::string mapFile = testsupport::WriteMapFile(map_, Map());
    EXPECT_TRUE(engine::FileUtils::exists(mapFile)) << "the road's map " << mapFile << " was not written";
    ScriptTheLoginRoad();
    login_.run();
    chr_.run();
    game_.run();
    StartTheClient();
}

LoginScene* MainRoad::login() { return sm_->getLoginLayer(); }
ChrSelScene* MainRoad::chrSel() { return sm_->getChrSelLayer(); }
engine::Node* MainRoad::loginNode(const std::string& path) { return fronttest::Find(login()->GetRoot(), path); }
engine::Node* MainRoad::chrSelNode(const std::string& path) { return fronttest::Find(chrSel()->GetRoot(), path); }

bool MainRoad::until(const std::function<bool()>& done, int timeoutMs) {
    return waitFor(done, [this] { frame(); }, timeoutMs);
}

void MainRoad::screenshot(const std::string& name) {
    frame();
    const std::string file = ScreensDir("screenshots") + name + ".png";
    EXPECT_TRUE(soft_->savePNG(file)) << file;
}

int MainRoad::drawnPixels(int yTop, int yBottom) const {
    int n = 0;
    for (int y = yTop; y < yBottom; y += 2)
        for (int x = 0; x < 1280; x += 4) {
            const engine::Color4B c = soft_->getPixel(x, y);
            n += (c.r + c.g + c.b) > 60;
        }
    return n;
}

int MainRoad::pixelsIn(const engine::Rect& world, const std::function<bool(const engine::Color4B&)>& pick) const {
    int n = 0;
    for (int y = int(world.getMinY()); y < int(world.getMaxY()); ++y)
        for (int x = int(world.getMinX()); x < int(world.getMaxX()); ++x) {
            if (x < 0 || y < 0 || x >= 1280 || y >= 720) continue;
            n += pick(soft_->getPixel(x, 720 - 1 - y));
        }
    return n;
}

std::string MainRoad::WhatOfTheWorldIsMissing() const {
    GameScene* play = SceneManager::GetInstance()->getGameLayer();
    if (!play || !g_MySelf) return "no own actor";
    std::string missing;
    // The ground: the tiles' colours over most of the middle of the view
    // (the HUD covers the edges).
    int tiled = 0, seen = 0;
    for (int y = 160; y < 520; y += 8)
        for (int x = 100; x < 1000; x += 8) {
            ++seen;
            tiled += IsGround(soft_->getPixel(x, y));
        }
    if (tiled < seen / 4) missing += "the ground (" + std::to_string(tiled) + " of " + std::to_string(seen) + " points); ";
    for (TActor* a : play->ActorList) {
        const std::string who = CharsetConvert::a2u(a->Name.c_str()) + " (" + std::to_string(a->ObjectId) + ")";
        // The body: pixels that are neither the ground nor black round the head point.
        const engine::Vec2 head =
            play->GetEffectLayer()->convertToWorldSpace(engine::Vec2(float(a->ScreenX), float(720 - a->ScreenY)));
        const int body = pixelsIn({head.x - 30, head.y - 50, 60, 100}, [&](const engine::Color4B& c) {
            return !IsGround(c) && c.r + c.g + c.b > 0;
        });
        if (body < 200) missing += "the body of " + who + "; ";
        // The name: white text where its label stands, smoothed over the
        // ground at its edges, so whitish pixels well above the ground's colour.
        engine::Label* label = play->m_StringList.Find(std::to_string(a->ObjectId));
        const bool named = label && label->isVisible() &&
                           pixelsIn(label->getWorldBoundingBox(), [](const engine::Color4B& c) {
                               return c.r > 140 && c.g > 170 && c.b > 200;
                           }) > 10;
        if (!named) {
            missing += "the name of " + who;
            if (!label) missing += " (no label)";
            else {
                const engine::Rect box = label->getWorldBoundingBox();
                missing += " (label \"" + label->getString() + "\" visible " + std::to_string(label->isVisible()) +
                           " parent " + std::to_string(label->getParent() != nullptr) + " box " +
                           std::to_string(int(box.getMinX())) + "," + std::to_string(int(box.getMinY())) + " " +
                           std::to_string(int(box.size.width)) + "x" + std::to_string(int(box.size.height)) +
                           " opacity " + std::to_string(int(label->getOpacity())) + " white " +
                           std::to_string(pixelsIn(box, [](const engine::Color4B& c) { return c.r > 140 && c.g > 170 && c.b > 200; })) +
                           " brighter than the ground " +
                           std::to_string(pixelsIn(box, [](const engine::Color4B& c) { return c.r > 60; })) + ")";
            }
            if (engine::Node* spinner = play->m_pMainUILayer ? play->m_pMainUILayer->getChildByTag(MainUILayer::kSpinnerTag) : nullptr;
                spinner && spinner->isVisible())
                missing += " (the reconnect spinner is shown)";
            missing += "; ";
        }
    }
    return missing;
}

engine::Vec2 MainRoad::TapAt(int x, int y) {
    return {float(640 + (x - g_MySelf->CellX) * 48), float(360 - (y - g_MySelf->CellY) * 32)};
}

engine::Vec2 MainRoad::CellCorner(int x, int y) {
    return {float(616 + 48 * (x - g_MySelf->CellX)), float(344 + 32 * (y - g_MySelf->CellY))};
}

int MainRoad::colouredPixels(int left, int top, int width, int height, worldart::Colour c, int tolerance) const {
    int n = 0;
    for (int y = std::max(0, top); y < std::min(720, top + height); ++y)
        for (int x = std::max(0, left); x < std::min(1280, left + width); ++x) {
            const engine::Color4B p = soft_->getPixel(x, y);
            n += std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
        }
    return n;
}

std::string MainRoad::WhatOfTheWorldIsOutOfPlace() const {
    GameScene* play = SceneManager::GetInstance()->getGameLayer();
    if (!play || !g_MySelf) return "no own actor";
    std::string off;
    // The ground round the own actor: left, right, below and above its cell.
    const engine::Vec2 own = CellCorner(g_MySelf->CellX, g_MySelf->CellY);
    const struct {
        const char* side;
        int x, y;
    } around[] = {{"left", -76, 6}, {"right", 64, 6}, {"below", -6, 40}, {"above", -6, -114}};
    for (const auto& a : around) {
        int ground = 0, seen = 0;
        for (int y = 0; y < 48; y += 2)
            for (int x = 0; x < 60; x += 2) {
                const engine::Color4B p = soft_->getPixel(int(own.x) + a.x + x, int(own.y) + a.y + y);
                ++seen;
                ground += IsGround(p);
            }
        if (ground < seen * 4 / 5)
            off += std::string("the ground ") + a.side + " of the own actor (" + std::to_string(ground) + " of " +
                   std::to_string(seen) + "); ";
    }
    // The own actor in the middle of the view: its face over its cell.
    const int face = colouredPixels(int(own.x), int(own.y) - 70, 48, 50, worldart::colour::kSkin);
    if (face < 15) off += "the own actor's face at the view's middle (" + std::to_string(face) + " pixels); ";
    // The NPC on its cell: its robe over the cell and the cell above.
    const Neighbour& npc = kNeighbours[1];
    const engine::Vec2 stall = CellCorner(npc.x, npc.y);
    const int robe = colouredPixels(int(stall.x), int(stall.y) - 60, 48, 90, worldart::colour::kNpcRobe);
    if (robe < 40) off += "the NPC on its cell (" + std::to_string(robe) + " pixels of its robe); ";
    return off;
}

std::string MainRoad::WhereIsTheOwnActorNotFacing(int dir) const {
    // The wedge at the rim of the shadow under the feet points the way the
    // figure faces; the opposite side of its shadow stays without it.
    const engine::Vec2 own = CellCorner(g_MySelf->CellX, g_MySelf->CellY);
    const engine::Vec2 feet{own.x + worldart::look::kFeetX, own.y + worldart::look::kFeetY};
    static const int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1}, kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    const auto wedge = [&](int sign) {
        const int x = int(feet.x) + sign * kDx[dir] * 15, y = int(feet.y) + sign * kDy[dir] * 5;
        return colouredPixels(x - 5, y - 5, 10, 10, worldart::colour::kPointer, 10);
    };
    const int ahead = wedge(1), behind = wedge(-1);
    if (ahead >= 8 && behind == 0) return "";
    return "the pointer at the own actor's feet: " + std::to_string(ahead) + " pixels toward direction " +
           std::to_string(dir) + ", " + std::to_string(behind) + " away from it";
}

std::string MainRoad::WhatOfTheGroundItemIsMissing(int itemId, int x, int y, worldart::Colour look) const {
    GameScene* play = SceneManager::GetInstance()->getGameLayer();
    if (!play || !g_MySelf) return "no own actor";
    std::string missing;
    const engine::Vec2 cell = CellCorner(x, y);
    const int drawn = colouredPixels(int(cell.x), int(cell.y) - 4, 48, 40, look, 8);
    if (drawn < 60) missing += "its picture on its cell (" + std::to_string(drawn) + " pixels); ";
    // Its name over it: a whitish label centred over the cell.
    engine::Label* label = play->m_StringList.Find(GroundItemTextKey(itemId));
    if (!label || !label->isVisible()) return missing + "its name";
    const engine::Rect box = label->getWorldBoundingBox();
    const int lit = pixelsIn(box, [](const engine::Color4B& c) { return c.r > 170 && c.g > 170 && c.b > 170; });
    if (lit < 10 || std::abs(box.getMidX() - (cell.x + 24)) > 8 || box.getMinY() > 720 - cell.y + 40)
        missing += "its name over it (" + std::to_string(lit) + " pixels at " + std::to_string(int(box.getMidX())) +
                   "," + std::to_string(int(box.getMinY())) + ")";
    return missing;
}

std::string MainRoad::WhatTextStandsOnAFigure() const {
    GameScene* play = SceneManager::GetInstance()->getGameLayer();
    if (!play || !g_MySelf || !play->m_StringList.Layer()) return "no own actor";
    engine::Node* layer = play->GetEffectLayer();
    // A rectangle of the drawing layer (top-down, as the play layer places
    // pictures) on the screen.
    const auto onScreen = [&](float x, float y, float w, float h) {
        const engine::Vec2 a = layer->convertToWorldSpace({x, float(HIGHTASYS) - y - h});
        const engine::Vec2 b = layer->convertToWorldSpace({x + w, float(HIGHTASYS) - y});
        return engine::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
    };
    struct Cover {
        std::string what;
        engine::Rect box;
    };
    std::vector<Cover> covers;
    for (const auto& child : play->m_StringList.Layer()->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child.get()); label && label->isVisible() && !label->getString().empty())
            covers.push_back({"the text \"" + label->getString() + "\"", label->getWorldBoundingBox()});
    TDXTextureSurface* bar = g_WUCPrguseImages ? g_WUCPrguseImages->GetCachedImage(305, nullptr, nullptr) : nullptr;
    for (TActor* a : play->ActorList)
        if (g_boShowRedHPLable && bar && bar->isLoaded() && a->Visible && !a->Dead && a->Race != 95)
            covers.push_back({"the HP bar of " + CharsetConvert::a2u(a->Name.c_str()),
                              onScreen(float(a->ScreenX - 16), float(a->ScreenY - 16), bar->Width, bar->Height)});
    std::string found;
    for (TActor* a : play->ActorList) {
        if (!a->Visible) continue;
        struct Layer {
            TDXTextureSurface* picture;
            int x, y;
        };
        std::vector<Layer> layers{{a->BodySurface, a->BodyX, a->BodyY}};
        if (auto* human = dynamic_cast<THumActor*>(a)) {
            layers.push_back({human->HairSurface, a->HairX, a->HairY});
            if (a->Weapon > 1) layers.push_back({human->WeaponSurface, a->WeaponX, a->WeaponY});
        }
        // The actor's drawn point: its head point less (24, -40).
        const int x0 = a->ScreenX - 24, y0 = a->ScreenY + 40;
        std::vector<int> covered(covers.size(), 0);
        for (const Layer& l : layers) {
            const engine::Image* img = l.picture && l.picture->isLoaded() ? l.picture->Image.get() : nullptr;
            if (!img || img->isEmpty()) continue;
            for (int py = 0; py < img->getHeight(); ++py)
                for (int px = 0; px < img->getWidth(); ++px) {
                    if (img->getData()[(size_t(py) * size_t(img->getWidth()) + size_t(px)) * 4 + 3] < 128) continue;
                    const engine::Rect dot = onScreen(float(x0 + l.x + px), float(y0 + l.y + py), 1, 1);
                    const engine::Vec2 mid{dot.getMidX(), dot.getMidY()};
                    for (size_t c = 0; c < covers.size(); ++c) covered[c] += covers[c].box.containsPoint(mid);
                }
        }
        for (size_t c = 0; c < covers.size(); ++c)
            if (covered[c] > 0)
                found += covers[c].what + " on " + std::to_string(covered[c]) + " pixels of " +
                         CharsetConvert::a2u(a->Name.c_str()) + "; ";
    }
    return found;
}

void MainRoad::expectNoFailures(ScriptedServer& server, const char* which) {
    for (const std::string& f : server.failures()) ADD_FAILURE() << which << ": " << f;
}

size_t MainRoad::RequestsTo(ScriptedServer& server) {
    const std::vector<CapturedFrame> frames = server.frames();
    return size_t(std::count_if(frames.begin(), frames.end(), [](const CapturedFrame& f) { return !f.keepAlive; }));
}

void MainRoad::ReachTheLoginLayer() {
    LoadingScene* loading = sm_->getLoadingLayer();
    ASSERT_EQ(sm_->getSceneType(), SCENE_LOADING);
    ASSERT_TRUE(until([&] { return !loading->GetStatusLabel()->getString().empty() || sm_->getSceneType() != SCENE_LOADING; }));
    screenshot("01_loading");
    ASSERT_TRUE(until([&] { return sm_->getSceneType() == SCENE_LOGIN; }));
    ASSERT_TRUE(until([&] { return !g_GaoggList.empty() && !g_NameList.empty(); }));
}

void MainRoad::ChooseTheServer() {
    auto* rows = dynamic_cast<engine::ui::ListView*>(loginNode("ServerList_BG/serverlist"));
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(until([&] { return rows->getItemCount() == 1; }));
    ASSERT_TRUE(TouchDriver::isShown(rows));
    screenshot("02_server_list");
    ASSERT_TRUE(touch_.tap(rows->getItem(0)));
    ASSERT_TRUE(until([&] { return TouchDriver::isShown(loginNode("LoginUI_3")); }));
    EXPECT_EQ(login()->m_strServerAddr, "127.0.0.1");
    EXPECT_EQ(login()->m_strServerPort, std::to_string(login_.port()));
}

void MainRoad::LogIn() {
    ASSERT_TRUE(touch_.typeInto(loginNode("LoginUI_3/Account_input"), kAccount));
    ASSERT_TRUE(touch_.typeInto(loginNode("LoginUI_3/Password_input"), kPassword));
    screenshot("03_login");
    ASSERT_TRUE(touch_.tap(loginNode("LoginUI_3/Setup_Btn")));
    // 529 chooses the server, 530 names the character server: the door opens.
    ASSERT_TRUE(until([&] { return sm_->getSceneType() == SCENE_CHRSEL; }));
    EXPECT_EQ(Certification, kCertification);
    expectNoFailures(login_, "login server");
}

void MainRoad::ChooseTheCharacter() {
    auto* name = dynamic_cast<engine::ui::Text*>(chrSelNode("BackGround/Name1"));
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(until([&] { return name->getString() == kCharacter && chrSel()->AreButtonsActive(); }));
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(chrSelNode("BackGround/SeverName"))->getString(), kServer);
    ASSERT_NE(chrSel()->GetModel(0), nullptr);
    screenshot("04_characters");
    ASSERT_TRUE(touch_.tap(chrSelNode("BackGround/Enter_Btn")));
}

void MainRoad::AcceptTheGameNotice() {
    engine::Node* notice = chrSelNode("Notice_BG");
    ASSERT_TRUE(until([&] { return TouchDriver::isShown(notice); }));
    EXPECT_EQ(g_sRoleName, Gbk(kCharacter));
    EXPECT_EQ(g_nRunServerPort, game_.port());
    EXPECT_FALSE(chrSel()->AreButtonsActive());
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(chrSelNode("Notice_BG/Notice"))->getString(), std::string(kNotice) + "\n");
    screenshot("05_game_notice");
    ASSERT_TRUE(touch_.tap(chrSelNode("Notice_BG/Btn_sure")));
    expectNoFailures(chr_, "character server");
}

void MainRoad::StandInThePlayLayer(bool seeTheWorld) {
    ASSERT_TRUE(until([&] { return sm_->getSceneType() == SCENE_GAME && g_MySelf != nullptr; }));
    ASSERT_TRUE(until([&] { return game_.stepsDone() >= kGameStepsToPlay; }));
    expectNoFailures(game_, "game server");
    EXPECT_EQ(g_MySelf->CellX, kCellX);
    EXPECT_EQ(g_MySelf->CellY, kCellY);
    GameScene* play = sm_->getGameLayer();
    ASSERT_NE(play->GetMap(), nullptr);
    EXPECT_EQ(play->GetMap()->m_sLoadedMapName, map_);
    EXPECT_EQ(play->GetMap()->MapWidth(), mapSide_);
    if (!seeTheWorld) {
        advance(500);
        screenshot("06_play");
        return;
    }
    ASSERT_TRUE(until([&] { return play->FindActor(kPlayerId) && play->FindActor(kNpcId); }));
    // The pictures arrive from the library server frame by frame.
    const bool whole = until([&] { return WhatOfTheWorldIsMissing().empty() && WhatOfTheWorldIsOutOfPlace().empty(); }, testsupport::kRealTimeBoundMs);
    screenshot("06_play");
    if (!whole) {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_'); // a case's number
        screenshot("06_play_missing_" + test);
    }
    EXPECT_TRUE(whole) << "missing from the play layer: " << WhatOfTheWorldIsMissing();
    EXPECT_EQ(WhatOfTheWorldIsOutOfPlace(), "");
    EXPECT_EQ(WhatTextStandsOnAFigure(), "") << "names and bars stand clear of the figures";
}

Road MainRoad::TheRoadToPlay(bool seeTheWorld) {
    return {
        {"loading", [&] { ReachTheLoginLayer(); }},
        {"server list", [&] { ChooseTheServer(); }},
        {"login", [&] { LogIn(); }},
        {"character selection", [&] { ChooseTheCharacter(); }},
        {"game notice", [&] { AcceptTheGameNotice(); }},
        {"play layer", [this, seeTheWorld] { StandInThePlayLayer(seeTheWorld); }},
    };
}

void MainRoad::LogOutThrough(engine::Node* button) {
    ASSERT_TRUE(until([&] { return TouchDriver::isShown(button); }));
    ASSERT_TRUE(touch_.tap(button));
    PromptManager* prompt = PromptManager::GetInstance();
    ASSERT_TRUE(until([&] { return TouchDriver::isShown(prompt->GetButton(PROMPT_BTN_CONFIRM)); }));
    EXPECT_EQ(prompt->GetText()->getString(), "您是否确定退到人物选择界面？");
    ASSERT_TRUE(touch_.tap(prompt->GetButton(PROMPT_BTN_CONFIRM)));
    ASSERT_TRUE(until([&] { return sm_->getSceneType() == SCENE_CHRSEL; }));
    EXPECT_EQ(g_MySelf, nullptr);
}

Road MainRoad::TheRoadBackToPlay() {
    return {
        {"character selection again", [&] { ChooseTheCharacter(); }},
        {"game notice again", [&] { AcceptTheGameNotice(); }},
        {"play layer again", [&] { StandInThePlayLayer(false); }},
    };
}

bool MainRoad::Walk(const Road& road) {
    for (const auto& [name, step] : road) {
        SCOPED_TRACE(name);
        step();
        if (HasFatalFailure()) return false;
    }
    return true;
}

} // namespace testsupport
