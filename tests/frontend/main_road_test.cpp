// The main road, end to end (see support/MainRoad.h): from the loading
// layer to the play layer by touches and typed text alone, then each stage
// of the game on its own road.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FrontendTestFixture.h"
#include "actors/Actor.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/ui/Text.h"
#include "frontend/LoadingScene.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "messages/GroundItems.h"
#include "messages/TClientMagic.h"
#include "scene/GameScene.h"
#include "scene/ItemLists.h"
#include "world/WorldArt.h"
#include "scene/ItemUse.h"
#include "scene/SceneOptions.h"
#include "scene/TMap.h"
#include "support/ItemRecords.h"
#include "support/MainRoad.h"
#include "support/PskBuilder.h"
#include "support/WaitFor.h"
#include "ui/PromptManager.h"
#include "ui/RichTextEx.h"
#include "ui/UIManagerEx.h"
#include "windows/items/BackPackUI.h"
#include "windows/items/CharacterInfoUI.h"
#include "windows/settings/SetUpUI.h"
#include "SettingsRoad.h"
#include "windows/social/ChatUI.h"
#include "windows/social/TalkNpcUI.h"

namespace {

using testsupport::MainRoad;
using testsupport::Road;
using testsupport::ScriptedServer;
using namespace testsupport::road;

TEST_F(MainRoad, FromLoadingToThePlayLayerByTouchesAlone) {
    StartOnTheRoadToPlay();

    if (!Walk(TheRoadToPlay())) return;
    // The requests of the whole road, in order, and nothing else.
    EXPECT_EQ(RequestsTo(login_), 2u);
    EXPECT_EQ(RequestsTo(chr_), 2u);
    EXPECT_EQ(RequestsTo(game_), 4u);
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
    if (!Walk(TheRoadToPlay(false))) return;

    // The drop comes right after the logon; the reconnection may have ended by now.
    const bool mended = until([&] { return !g_ReconnectNetwork.load() && game_.done(); }, testsupport::kRealTimeBoundMs);
    expectNoFailures(login_, "login server");
    expectNoFailures(chr_, "character server");
    expectNoFailures(game_, "game server");
    ASSERT_TRUE(mended) << "steps done: login " << login_.stepsDone() << ", character " << chr_.stepsDone()
                        << ", game " << game_.stepsDone() << "; reconnecting " << g_ReconnectNetwork.load();
    EXPECT_EQ(sm_->getSceneType(), SCENE_GAME);
    EXPECT_TRUE(client_->isConnected());
    EXPECT_EQ(client_->getServerPort(), game_.port());
    EXPECT_FALSE(testsupport::TouchDriver::isShown(chrSelNode("Notice_BG")));
    EXPECT_EQ(RequestsTo(login_), 4u);
    EXPECT_EQ(RequestsTo(chr_), 4u);
    screenshot("07_reconnected");
}

// Neither the server list nor the notice can be had: the player sees the
// login layer with the server list's prompt instead of a black screen,
// whichever failure comes last, and the confirm asks for both again. Each
// order is run: the notice asked for first (by the loading layer) failing
// last, and the other way round.
class MainRoadUnreachable : public MainRoad, public ::testing::WithParamInterface<bool> {};

TEST_P(MainRoadUnreachable, TheLoginLayerSaysSoAndTheConfirmAsksAgain) {
    const bool noticeLast = GetParam();
    http_.setFile("/serverlist.txt", "");
    http_.setFile("/notice.txt", "");
    http_.setStatus("/serverlist.txt", 503);
    http_.setStatus("/notice.txt", 503);
    // Seconds after the other one: the loading layer and the door to the
    // login layer take well under that even on a slow machine.
    http_.setDelay(noticeLast ? "/notice.txt" : "/serverlist.txt", 5000);
    const std::string config =
        "ServerList=" + http_.url("/serverlist.txt") + "\r\nNotice=" + http_.url("/notice.txt") + "\r\n";
    ASSERT_TRUE(testsupport::writeFileUnder(dataDir_, "res/config/ServerList.txt", config));
    std::atomic<int> listFailures{0}, noticeFailures{0};
    const engine::LogSink before = engine::setLogSink([&](const std::string& line) {
        listFailures += line.find("server list request failed") != std::string::npos;
        noticeFailures += line.find("notice request failed") != std::string::npos;
    });
    struct Restore {
        engine::LogSink sink;
        ~Restore() { engine::setLogSink(sink); }
    } restore{before};
    const std::string listFailed = "提示：服务器列表获取失败，请检查网络后点击确定重新获取。";
    StartTheClient();
    ASSERT_TRUE(until([&] { return sm_->getSceneType() == SCENE_LOGIN; }));
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round == 1 ? "at the start" : "after the confirm");
        ASSERT_TRUE(until([&] { return listFailures == round && noticeFailures == round; }));
        ASSERT_TRUE(login()->GetPrompt().IsShown());
        EXPECT_EQ(login()->GetPrompt().GetText(), listFailed);
        if (round == 1) {
            screenshot(noticeLast ? "00_no_server_notice_last" : "00_no_server_list_last");
            EXPECT_GT(drawnPixels(0, 720), 1000);
            ASSERT_TRUE(touch_.tap(login()->GetPrompt().confirmButton));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, MainRoadUnreachable, ::testing::Bool());

} // namespace

namespace {

// A map that is not on the device is fetched on the way into play: the game
// server sends the map message and the logon in one burst, and the map's
// file may arrive before the logon is handled, between the logon and the
// play layer's first frame with the own actor, or after the play layer has
// drawn the world without it (here: the first answer is an error, and the
// client asks again a second later). Whichever, the ground is drawn under
// the own actor and a tap on a walkable cell walks.
enum class MapArrival { BeforeTheLogon, BetweenTheLogonAndTheFirstFrame, AfterAFailedFirstTry };

class MainRoadMissingMap : public MainRoad, public ::testing::WithParamInterface<MapArrival> {
protected:
    void SetUp() override {
        MainRoad::SetUp();
        std::replace(map_.begin(), map_.end(), '/', '_'); // the case's number
        mapPath_ = "/res/map/" + map_ + ".map";
    }
    static bool Fetching() { return LoadingScene::GetInstance()->DownloadBusy; }
    // The notice's confirm, released without a frame after it: the frames
    // that take the game server's burst are the next step's, one at a time.
    void AcceptTheNotice() {
        engine::Node* sure = chrSelNode("Notice_BG/Btn_sure");
        ASSERT_TRUE(until([&] { return testsupport::TouchDriver::isShown(sure); }));
        touch_.press(touch_.centreOf(sure));
        director().handleTouchDesign(engine::TouchPhase::Ended, 0, touch_.centreOf(sure));
    }
    // A main loop that hands the finished download to the client before its
    // next frame: waits for the file, then runs what the download posted.
    void DeliverTheMapNow() {
        ASSERT_TRUE(testsupport::waitFor([&] { return engine::FileUtils::exists(dataDir_ + "map/" + map_ + ".map"); },
                                         {}, 15000));
        ASSERT_TRUE(testsupport::waitFor([] { return !Fetching(); },
                                         [] { engine::Director::getInstance().getScheduler().drainMainThreadQueue(); },
                                         5000));
    }
    // Frame by frame from the burst on; the download ends at the moment the case names.
    void LetTheMapArrive(MapArrival when) {
        ASSERT_TRUE(until([] { return Fetching(); })) << "the missing map was not asked for";
        ASSERT_EQ(g_MySelf, nullptr) << "the map message is handled before the logon";
        EXPECT_EQ(sm_->getSceneType(), SCENE_CHRSEL);
        if (when == MapArrival::BeforeTheLogon) {
            DeliverTheMapNow();
            EXPECT_EQ(g_MySelf, nullptr);
            return;
        }
        ASSERT_TRUE(until([] { return g_MySelf != nullptr; }));
        if (when == MapArrival::BetweenTheLogonAndTheFirstFrame) {
            // At the latest now, before the play layer's first frame.
            if (Fetching()) DeliverTheMapNow();
            return;
        }
        // The failure shows in the HUD while the play layer draws the world without its ground.
        const std::string failed = "资源" + map_ + ".map下载失败！！！";
        engine::Node* text = fronttest::Find(sm_->getGameLayer()->m_pMainUILayer->GetBottomPanel()->GetRoot(), "download");
        ASSERT_TRUE(until([&] {
            auto* label = dynamic_cast<engine::ui::Text*>(text);
            return label && label->getString() == failed && testsupport::TouchDriver::isShown(label);
        })) << "the HUD's download text: \"" << LoadingScene::GetInstance()->GetDownloadText() << "\"";
        for (int i = 0; i < 3; ++i) frame();
        EXPECT_NE(WhatOfTheWorldIsMissing().find("the ground"), std::string::npos) << "no ground without the map";
        screenshot("06_play_map_failed");
        // Asked again a second later, it arrives.
        ASSERT_TRUE(until([&] { return sm_->getGameLayer()->GetMap()->GridBuilt() && !Fetching(); }, testsupport::kRealTimeBoundMs));
    }
    // Ground pixels (the world's tile colours) in a box round the own actor,
    // out of the box's pixels.
    float GroundUnderTheOwnActor() {
        GameScene* play = sm_->getGameLayer();
        const engine::Vec2 head = play->GetEffectLayer()->convertToWorldSpace(
            engine::Vec2(float(g_MySelf->ScreenX), float(720 - g_MySelf->ScreenY)));
        const engine::Rect box{head.x - 120, head.y - 100, 240, 160};
        const int ground =
            pixelsIn(box, [](const engine::Color4B& c) { return worldart::IsGroundColour(c.r, c.g, c.b); });
        return float(ground) / (box.size.width * box.size.height);
    }
    std::string mapPath_;
};

TEST_P(MainRoadMissingMap, TheMapIsLoadedAndDrawnAndATapWalks) {
    const MapArrival when = GetParam();
    mapSide_ = 48; // not the size of a map an earlier road left loaded
    ServeTheStart();
    // No map file on the device: the server has it under the download address,
    // a little late, or at the second request, when the case wants it so.
    http_.setFile(mapPath_, testsupport::MapFileBytes(Map()));
    if (when == MapArrival::BetweenTheLogonAndTheFirstFrame) http_.setDelay(mapPath_, 200);
    if (when == MapArrival::AfterAFailedFirstTry) http_.setStatus(mapPath_, 503, 1);
    ScriptTheLoginRoad();
    TAbilityRecord ability;
    ability.HP = ability.MaxHP = 100;
    game_.send(RecordMessage(52, 0, 0, 0, 0, &ability, sizeof ability))
        .expect("one step right", Exactly(Header(3011, Cell(kCellX + 1, kCellY), 0, 2, 0, kCertification)))
        .send(ScriptedServer::Frame("+GOOD"));
    login_.run();
    chr_.run();
    game_.run();
    StartTheClient();
    Road road = TheRoadToPlay();
    road.pop_back();
    road.back() = {"game notice", [&] { AcceptTheNotice(); }};
    road.push_back({"the map arrives", [&] { LetTheMapArrive(when); }});
    road.push_back({"play layer", [&] { StandInThePlayLayer(); }});
    if (!Walk(road)) return;

    EXPECT_TRUE(engine::FileUtils::exists(dataDir_ + "map/" + map_ + ".map"));
    TMap* map = sm_->getGameLayer()->GetMap();
    EXPECT_TRUE(map->GridBuilt());
    EXPECT_GT(GroundUnderTheOwnActor(), 0.5f) << "the ground under the own actor";
    size_t mapRequests = 0;
    for (const auto& r : http_.requests()) mapRequests += r.path == mapPath_;
    EXPECT_EQ(mapRequests, when == MapArrival::AfterAFailedFirstTry ? 2u : 1u);
    EXPECT_EQ(LoadingScene::GetInstance()->GetDownloadText(), "");

    ASSERT_TRUE(until([&] { return game_.stepsDone() >= kGameStepsToPlay + 1 && g_MySelf->Ability.HP == 100; }));
    ASSERT_TRUE(map->NewCanMove(kCellX + 1, kCellY));
    touch_.tapAt(TapAt(kCellX + 1, kCellY));
    const bool walked = until([&] { return game_.done() && g_MySelf->CellX == kCellX + 1 && g_MySelf->IsIdle(); });
    expectNoFailures(game_, "game server");
    EXPECT_TRUE(walked) << "steps done: " << game_.stepsDone();
    screenshot(std::string("06_play_fetched_map_") + std::to_string(int(when)));
}

INSTANTIATE_TEST_SUITE_P(EveryOrder, MainRoadMissingMap,
                         ::testing::Values(MapArrival::BeforeTheLogon, MapArrival::BetweenTheLogonAndTheFirstFrame,
                                           MapArrival::AfterAFailedFirstTry));

} // namespace

namespace {

// The play steps of the road: a tap on the next free cell walks one step
// that the game server confirms with "+GOOD"; a tap that the server refuses
// with "+FAIL" puts the player back on the cell it left; a tap four cells
// away plans a path and walks it as two runs, each confirmed.
class MainRoadPlay : public MainRoad {
protected:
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
    // On the way the figure runs (action 13) facing right, in the view's middle.
    ASSERT_TRUE(until([&] { return g_MySelf->CurAction == 13 && g_MySelf->CurFrame > g_MySelf->StartFrame; }));
    screenshot("07_play_running");
    EXPECT_EQ(g_MySelf->Dir, 2);
    const bool walked = StepsDone(kGameStepsToPlay + 9);
    expectNoFailures(game_, "game server");
    ASSERT_TRUE(walked);
    ASSERT_TRUE(until([&] { return g_MySelf->CellX == kCellX + 5 && g_MySelf->IsIdle(); }));
    advance(200);
    // The standing picture of that direction arrives from the library server.
    until([&] { return WhereIsTheOwnActorNotFacing(2).empty(); });
    screenshot("07_play_walked");
    EXPECT_EQ(g_MySelf->Dir, 2);
    EXPECT_EQ(WhereIsTheOwnActorNotFacing(2), "") << "the own actor faces the way it walked";
    expectNoFailures(game_, "game server");
    EXPECT_EQ(RequestsTo(game_), 4u + 4u);
}

} // namespace

namespace {

// The server's HUD buttons: a group with the bag, the logout and the
// character window (that one clear of where the bag opens), the auto-battle
// row, a function list and the auto-put places.
const char* const kServerButtons = "vemoUI/btn#100,100,1,fold_open,fold_close,0,0,0\nbag,60,0,@backp,1\n"
                                   "exit,124,0,@qhrw,1\nrole,760,0,@juese,1\n"
                                   "#10001,200,40,switch,arrow,0,0,1\n10002,260,40,autoput1,autoput2,1\n"
                                   "10003,330,40,auto1,auto2,1\n10004,400,40,rest1,rest2,1\n10005,470,40,nearby,1\n"
                                   "#300,200,100,50,3,1\nfun_trade,@jycz,x\n#x#18,20";

// The HUD and the bag on the road: the server lays out its buttons (60001),
// the HP and MP bars follow the ability and hit-point messages, the bag
// button opens the bag with the icons of the bag list, a drag moves a potion
// into a quick slot, a double tap uses another, a drag onto the character
// window puts a sword on, a drag out of every window drops a coat onto the
// ground, a quick-slot tap uses the first potion and a keypad tap casts the
// bound skill.
class MainRoadHud : public MainRoad {
protected:
    MainUIExpProgress* panel() { return sm_->getGameLayer()->m_pMainUILayer->GetBottomPanel(); }
    engine::Node* hudNode(const std::string& path) { return fronttest::Find(panel()->GetRoot(), path); }
    // The share of a bar's middle row drawn in its colour.
    float filled(const char* bar, const std::function<bool(const engine::Color4B&)>& colour) {
        const engine::Rect box = hudNode(bar)->getWorldBoundingBox();
        const int y = int(box.getMidY());
        return float(pixelsIn({box.getMinX(), float(y), box.size.width, 1}, colour)) / box.size.width;
    }
    static bool Red(const engine::Color4B& c) { return c.r > 140 && c.g < 100 && c.b < 100; }
    static bool Blue(const engine::Color4B& c) { return c.b > 140 && c.r < 100; }
    static bool Gold(const engine::Color4B& c) { return c.r > 150 && c.g > 120 && c.b < 110; }
    static TClientItem Potion(const char* utf8, int id) {
        TClientItem item = testsupport::MakeItem(Gbk(utf8), id, 0);
        item.s.IconIndex = 3;
        item.Durability = item.MaxDurability = 1;
        return item;
    }
    static TClientItem Wearable(const char* utf8, int id, uint8_t kind, uint16_t icon) {
        TClientItem item = testsupport::MakeItem(Gbk(utf8), id, kind);
        item.s.IconIndex = icon;
        item.Durability = item.MaxDurability = 5000;
        return item;
    }
    static int SlotOf(int itemId) {
        for (int s = 0; s < kBagSlots; ++s)
            if (g_ItemArr[s] && g_ItemArr[s]->ItemId == itemId) return s;
        return -1;
    }
    static const TDropItem* OnTheGround(int itemId) {
        for (const TDropItem* item : g_DropedItemList)
            if (item && item->Id == itemId) return item;
        return nullptr;
    }
    static std::string Use(const char* utf8, int id) {
        return Header(1006, id, 0, 0, 0, kCertification) + Text(Gbk(utf8));
    }
    static std::string TakeOn(int place, const char* utf8, int id) {
        return Header(1003, id, place, 0, 0, kCertification) + Text(Gbk(utf8));
    }
    static std::string Drop(const char* utf8, int id) {
        return Header(1000, id, 0, 0, 0, kCertification) + Text(Gbk(utf8));
    }
    static bool Lit(const engine::Color4B& c) { return c.g > 120 || c.b > 120; }
    // Beside the start's libraries: the worn items' pictures, drawn on the
    // character window's figure from their top-left draw offset (here held
    // down from the figure's right hand).
    void ServeTheWornPictures() {
        testsupport::PskBuilder worn;
        for (int i = 0; i < 20; ++i) worn.NoisePicture(16, 96, 38, 36);
        const std::vector<uint8_t> bytes = worn.Build();
        http_.setFile("/res/data/stateitem.psk", std::string(bytes.begin(), bytes.end()));
    }
};

TEST_F(MainRoadHud, BarsFollowTheServerAndTheBagQuickSlotsAndKeypadAct) {
    ServeTheStart();
    ServeTheWornPictures();
    testsupport::WriteMapFile(map_, Map());
    ScriptTheLoginRoad();
    TAbilityRecord ability;
    ability.CharLevel = 30;
    ability.HP = 300;
    ability.MaxHP = 400;
    ability.MP = 50;
    ability.MaxMP = 200;
    ability.Experience = 10;
    ability.ExpToLevel = 40;
    // Two potions, a sword (worn in place 1) and a coat (worn in place 0).
    std::string bag;
    for (const TClientItem& item : {Potion("金创药", 501), Potion("魔法药", 502), Wearable("木剑", 503, 5, 7),
                                    Wearable("布衣", 504, 10, 8)})
        bag += testsupport::ItemBody(item) + "/";
    TClientMagic skill;
    skill.MagicId = 13;
    skill.Key = 3;
    skill.Level = 1;
    struct {
        int32_t hp, mp, maxHp;
    } health{100, 50, 400};
    game_.send(ScriptedServer::Message(60001, 0, 0, 0, 0, 0, kServerButtons))
        .send(RecordMessage(52, 0, 0, 0, 0, &ability, sizeof ability))
        .send(ScriptedServer::Frame(Header(201, 0, 0, 0, 0, 0) + bag))
        .send(RecordMessage(211, 0, 0, 0, 0, &skill, sizeof skill))
        .expect("double tap in the bag", Exactly(Use("魔法药", 502)))
        .send(ScriptedServer::Message(635, 0, 0, 0, 0, 0))
        .expect("drag onto the character window", Exactly(TakeOn(1, "木剑", 503)))
        // Put on, the own actor's look as the logon gave it.
        .send(ScriptedServer::Message(615, 0, 0, 0, 0, 0))
        .expect("drag out of every window", Exactly(Drop("布衣", 504)))
        .send(ScriptedServer::Message(600, 504, 0, 0, 0, 0, Gbk("布衣")))
        // The coat lies on the next cell, ground picture 5; a potion lies
        // just below the NPC's cell, its name under the NPC's feet.
        .send(ScriptedServer::Message(610, 504, kCellX + 1, kCellY, 5, 0, Gbk("布衣")))
        .send(ScriptedServer::Message(610, 505, kNeighbours[1].x, kNeighbours[1].y + 1, 3, 0, Gbk("金创药")))
        .expect("quick-slot tap", Exactly(Use("金创药", 501)))
        .send(ScriptedServer::Message(635, 0, 0, 0, 0, 0))
        .expect("keypad cast",
                [](const testsupport::CapturedFrame& f) -> std::string {
                    // Skill 13 at a cell next to the own one (no focus, no target).
                    const TDefaultMessage h = f.header();
                    const int x = h.Object & 0xFFFF, y = (h.Object >> 16) & 0xFFFF;
                    const bool near = std::abs(x - kCellX) <= 1 && std::abs(y - kCellY) <= 1;
                    if (near && f.payload == Header(3017, h.Object, 0, 13, 0, kCertification)) return "";
                    return "not the cast of skill 13 beside the player: code " + std::to_string(h.MsgCode) + " at (" +
                           std::to_string(x) + ", " + std::to_string(y) + "), [" + f.payload + "]";
                })
        .send(RecordMessage(53, kActorId, 0, 0, 0, &health, sizeof health));
    login_.run();
    chr_.run();
    game_.run();
    StartTheClient();
    if (!Walk(TheRoadToPlay())) return;

    // The server's buttons and the bars.
    ASSERT_TRUE(until([&] { return g_MySelf->Ability.MaxHP == 400 && hudNode("Nodelist2")->getChildrenCount() == 5u; }));
    advance(300);
    screenshot("08_hud");
    EXPECT_NEAR(filled("hpmpditu/LoadingBar_hp", Red), 0.75f, 0.06f);
    EXPECT_NEAR(filled("hpmpditu/LoadingBar_mp", Blue), 0.25f, 0.06f);
    EXPECT_NEAR(filled("Bg/LoadingBar", Gold), 0.25f, 0.03f) << "the experience bar";

    // The bag button opens the bag with its icons.
    engine::Node* bagButton = hudNode("@backp");
    ASSERT_TRUE(touch_.tap(bagButton));
    auto* bagWindow = dynamic_cast<BackPackUI*>(UIManagerEx::GetInstance()->GetUI(UI_BACKPACK));
    ASSERT_TRUE(bagWindow && testsupport::TouchDriver::isShown(bagWindow));
    const int red = SlotOf(501), blue = SlotOf(502), sword = SlotOf(503), coat = SlotOf(504);
    for (int s : {red, blue, sword, coat}) ASSERT_GE(s, 6);
    ASSERT_TRUE(until([&] {
        for (int s : {red, blue, sword, coat})
            if (!bagWindow->GetIcon(s)->isVisible()) return false;
        return true;
    }));
    screenshot("09_bag");
    for (int s : {red, blue, sword, coat})
        EXPECT_GT(pixelsIn(bagWindow->GetIcon(s)->getWorldBoundingBox(), Lit), 400)
            << "the icon of bag slot " << s << " is not drawn";

    // A drag moves the first potion into quick slot 0; a double tap uses the second.
    touch_.drag(touch_.centreOf(bagWindow->GetCell(red)), touch_.centreOf(bagWindow->GetCell(0)), 4);
    ASSERT_TRUE(g_ItemArr[0] && g_ItemArr[0]->ItemId == 501);
    EXPECT_EQ(g_ItemArr[red], nullptr);
    touch_.tapAt(touch_.centreOf(bagWindow->GetCell(blue)));
    touch_.tapAt(touch_.centreOf(bagWindow->GetCell(blue)));
    ASSERT_TRUE(until([&] { return game_.stepsDone() >= kGameStepsToPlay + 6 && !g_EatingItem; }));

    // The HUD's character button opens the character window beside the bag;
    // the sword dragged onto it is put on: it leaves the bag with the
    // request and shows on the figure when the server accepts.
    ASSERT_TRUE(touch_.tap(hudNode("@juese")));
    auto* character = dynamic_cast<CharacterInfoUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHARACTERINFO));
    ASSERT_TRUE(character && testsupport::TouchDriver::isShown(character));
    ASSERT_EQ(character->GetPanelType(), PANEL_EQUIP);
    EXPECT_FALSE(bagWindow->getBoundingBox().intersectsRect(character->getBoundingBox())) << "the window beside the bag";
    touch_.drag(touch_.centreOf(bagWindow->GetCell(sword)), touch_.centreOf(character->GetPanel(PANEL_EQUIP)), 6);
    EXPECT_EQ(g_ItemArr[sword], nullptr) << "the sword leaves the bag with the request";
    EXPECT_FALSE(bagWindow->GetIcon(sword)->isVisible());
    engine::Sprite* worn = character->GetSlotIcon(1);
    const bool putOn = until([&] { return g_UseItems[1].ItemId == 503 && testsupport::TouchDriver::isShown(worn); });
    if (!putOn) expectNoFailures(game_, "game server");
    ASSERT_TRUE(putOn) << "steps done: " << game_.stepsDone();
    EXPECT_FALSE(HasWaitingUseItem());
    EXPECT_EQ(ItemName(g_UseItems[1]), Gbk("木剑"));
    screenshot("09b_worn");
    EXPECT_GT(pixelsIn(worn->getWorldBoundingBox(), Lit), 600) << "the sword is not drawn beside the figure";

    // The coat dragged out of every window is dropped: it leaves the bag
    // with the request, the server's answer ends its record and the ground
    // shows it where the server puts it.
    const engine::Vec2 outside{1210, 330};
    for (UIBase* w : {static_cast<UIBase*>(bagWindow), static_cast<UIBase*>(character)})
        ASSERT_FALSE(w->getBoundingBox().containsPoint(outside));
    touch_.drag(touch_.centreOf(bagWindow->GetCell(coat)), outside, 6);
    EXPECT_EQ(g_ItemArr[coat], nullptr) << "the coat leaves the bag with the request";
    EXPECT_FALSE(bagWindow->GetIcon(coat)->isVisible());
    const bool dropped = until([&] {
        const TDropItem* ground = OnTheGround(504);
        const TDropItem* potion = OnTheGround(505);
        return game_.stepsDone() >= kGameStepsToPlay + 12 && !g_EatingItem && ground && ground->Drawn && potion &&
               potion->Drawn;
    });
    if (!dropped) expectNoFailures(game_, "game server");
    ASSERT_TRUE(dropped) << "steps done: " << game_.stepsDone() << ", drop awaiting its answer "
                         << (g_EatingItem != nullptr) << ", on the ground " << (OnTheGround(504) != nullptr)
                         << ", drawn " << (OnTheGround(504) && OnTheGround(504)->Drawn);
    EXPECT_EQ(SlotOf(504), -1);
    const TDropItem* ground = OnTheGround(504);
    EXPECT_EQ(ground->X, kCellX + 1);
    EXPECT_EQ(ground->Y, kCellY);
    EXPECT_EQ(ground->Name, Gbk("布衣"));
    ASSERT_TRUE(touch_.tap(character->GetCloseButton()));
    ASSERT_FALSE(testsupport::TouchDriver::isShown(character));

    // The bag closes; the HUD's quick slot and keypad act.
    ASSERT_TRUE(touch_.tap(bagWindow->GetButton(BackPackUI::kCloseTag)));
    ASSERT_FALSE(testsupport::TouchDriver::isShown(bagWindow));
    frame();
    EXPECT_EQ(WhatOfTheGroundItemIsMissing(504, kCellX + 1, kCellY, worldart::colour::kCoat), "") << "the coat on the ground";
    EXPECT_EQ(WhatTextStandsOnAFigure(), "") << "the names of the coat and the potion beside the figures";
    engine::Node* slot = hudNode("ImageCkey/iocn0");
    ASSERT_TRUE(until([&] { return testsupport::TouchDriver::isShown(slot); }));
    advance(400);
    ASSERT_TRUE(touch_.tap(slot));
    ASSERT_TRUE(until([&] { return game_.stepsDone() >= kGameStepsToPlay + 14 && !g_EatingItem; }));
    engine::Node* key = panel()->GetKeypad()->getChildByName("2");
    ASSERT_TRUE(until([&] { return testsupport::TouchDriver::isShown(key); }));
    ASSERT_TRUE(touch_.tap(key));
    const bool cast = until([&] { return game_.done(); });
    expectNoFailures(game_, "game server");
    ASSERT_TRUE(cast);
    ASSERT_TRUE(until([&] { return g_MySelf->Ability.HP == 100; }));
    advance(300);
    screenshot("10_hud_after");
    EXPECT_NEAR(filled("hpmpditu/LoadingBar_hp", Red), 0.25f, 0.06f);
}

// The function list across a logout: the arrow of the server's layout
// slides the list in over the skill keypad and the list's logout entry logs
// out through its prompt. The HUD lives for the process, so after the new
// login, whose layout has no arrow, the list still stands in the keypad's
// place; the first tap on the world brings the keypad back home (and walks
// its step).
TEST_F(MainRoadHud, AfterALogoutFromTheFunctionListATapOnTheWorldBringsTheKeypadBack) {
    ServeTheStart();
    testsupport::WriteMapFile(map_, Map());
    ScriptTheLoginRoad();
    const std::string group = "vemoUI/btn#100,100,1,fold_open,fold_close,0,0,0\nbag,60,0,@backp,1\n";
    // The list slides in on the right, clear of the top panel's tracker.
    const std::string list = "#1250,400,100,50,3,1\nfun_trade,@jycz,x\nrole,@qhrw,x\n#x#18,20";
    const std::string fixed = "10002,260,40,autoput1,autoput2,1\n10003,330,40,auto1,auto2,1\n"
                              "10004,400,40,rest1,rest2,1\n10005,470,40,nearby,1\n";
    // The second layout's first fixed line is not the switch's: it is skipped.
    const std::string withArrow = group + "#10001,200,40,switch,arrow,0,0,1\n" + fixed + list;
    const std::string withoutArrow = group + "#none\n" + fixed + list;
    TAbilityRecord ability; // strong enough to walk
    ability.HP = ability.MaxHP = 100;
    game_.send(ScriptedServer::Message(60001, 0, 0, 0, 0, 0, withArrow));
    ScriptALogoutAndANewLogin();
    game_.send(ScriptedServer::Message(60001, 0, 0, 0, 0, 0, withoutArrow))
        .send(RecordMessage(52, 0, 0, 0, 0, &ability, sizeof ability))
        .expect("the step of the tap", Exactly(Header(3011, Cell(kCellX + 1, kCellY), 0, 2, 0, kCertification)))
        .send(ScriptedServer::Frame("+GOOD"));
    login_.run();
    chr_.run();
    game_.run();
    StartTheClient();
    if (!Walk(TheRoadToPlay(false))) return;

    engine::Node* keypad = hudNode("MagaciBnt");
    engine::Node* functions = hudNode("NodeFunlist");
    ASSERT_TRUE(keypad && functions);
    auto settled = [&] { return keypad->getNumberOfRunningActions() == 0 && functions->getNumberOfRunningActions() == 0; };
    ASSERT_TRUE(until([&] { return hudNode("Nodelist2")->getChildrenCount() == 5u && settled(); }));
    ASSERT_TRUE(testsupport::TouchDriver::isShown(keypad));
    const engine::Vec2 home = keypad->getPosition();

    // The arrow slides the list in; its logout entry and the prompt log out.
    engine::Node* arrow = nullptr;
    for (const auto& n : panel()->GetTouchList())
        if (n && n->getTag() == MainUIExpProgress::TagPanelSwitch) arrow = n.get();
    ASSERT_TRUE(touch_.tap(arrow));
    ASSERT_TRUE(until([&] { return settled() && testsupport::TouchDriver::isShown(hudNode("@qhrw")); }));
    EXPECT_FALSE(testsupport::TouchDriver::isShown(keypad));
    LogOutThrough(hudNode("@qhrw"));
    if (HasFatalFailure() || !Walk(TheRoadBackToPlay())) return;
    // The new layout has every fixed button but the switch.
    const bool laidOut = until([&] {
        return hudNode("Nodelist2")->getChildrenCount() == 4u && g_MySelf->Ability.HP == 100 && settled();
    });
    expectNoFailures(chr_, "character server");
    expectNoFailures(game_, "game server");
    ASSERT_TRUE(laidOut) << "steps done: game " << game_.stepsDone();
    for (const auto& n : panel()->GetTouchList())
        ASSERT_NE(n->getTag(), MainUIExpProgress::TagPanelSwitch) << "the new layout has no arrow";
    EXPECT_TRUE(testsupport::TouchDriver::isShown(hudNode("@qhrw"))) << "the HUD kept its list";
    EXPECT_FALSE(testsupport::TouchDriver::isShown(keypad));
    screenshot("15_function_list_again");

    // A tap on the world, beside the own actor.
    touch_.tapAt(TapAt(kCellX + 1, kCellY));
    ASSERT_TRUE(until([&] { return settled() && testsupport::TouchDriver::isShown(keypad); }));
    EXPECT_FALSE(testsupport::TouchDriver::isShown(functions));
    EXPECT_FALSE(panel()->GetPanelMode());
    EXPECT_EQ(keypad->getPosition(), home);
    const bool walked = until([&] { return game_.done() && g_MySelf->CellX == kCellX + 1 && g_MySelf->IsIdle(); });
    expectNoFailures(game_, "game server");
    EXPECT_TRUE(walked) << "steps done: game " << game_.stepsDone();
    screenshot("16_keypad_back");
}

} // namespace

namespace {

// Chat and the NPC on the road: a line typed on the nearby channel goes out
// byte for byte; a heard line shows on its channel and a system text in the
// chat window and the HUD strip; a tap on the NPC asks for its page, the page
// shows its choices and a tap on one sends it.
class MainRoadChat : public MainRoad {
protected:
    // Whether a label under `root` holds `utf8` (and is shown, with `shown`).
    static bool Shows(const engine::Node* root, const std::string& utf8, bool shown = true) {
        if (!root) return false;
        if (auto* label = dynamic_cast<const engine::Label*>(root); label &&
            label->getString().find(utf8) != std::string::npos && (!shown || testsupport::TouchDriver::isShown(label)))
            return true;
        for (const auto& child : root->getChildren())
            if (Shows(child.get(), utf8, shown)) return true;
        return false;
    }
    static engine::Node* Tagged(const std::vector<engine::Node*>& nodes, int tag) {
        for (engine::Node* n : nodes)
            if (n->getTag() == tag) return n;
        return nullptr;
    }
};

TEST_F(MainRoadChat, ALineGoesOutServerLinesShowAndAnNpcPageAnswersItsChoice) {
    ServeTheStart();
    testsupport::WriteMapFile(map_, Map());
    ScriptTheLoginRoad();
    const char* const kSaid = "大家好";
    const char* const kHeard = "风清扬: 今天天气不错";
    const char* const kSystem = "服务器将于今晚维护";
    const char* const kPage = "药店老板/要买点药吗？\\<购买/@buy> <离开/@exit>";
    game_.expect("the nearby line", Exactly(Header(3030, 0, 0, 0, 0, kCertification) + Text(Gbk(kSaid))))
        .send(ScriptedServer::Message(40, kPlayerId, 255 | (249 << 8), 0, 0, 0, Gbk(kHeard)))
        .send(ScriptedServer::Message(100, 0, 255 | (56 << 8), 0, 0, 0, Gbk(kSystem)))
        .expect("the NPC's page asked", Exactly(Header(1010, kNpcId, 0, 0, 1, kCertification)))
        .send(ScriptedServer::Message(643, kNpcId, 0, 0, 0, 0, Gbk(kPage)))
        .expect("the choice", Exactly(Header(1011, kNpcId, 0, 0, 0, kCertification) + Text("@buy")));
    login_.run();
    chr_.run();
    game_.run();
    StartTheClient();
    if (!Walk(TheRoadToPlay())) return;

    // The HUD strip opens the chat window; the nearby channel sends what is typed.
    MainUIExpProgress* panel = sm_->getGameLayer()->m_pMainUILayer->GetBottomPanel();
    engine::Node* strip = fronttest::Find(panel->GetRoot(), "ChatListView");
    ASSERT_TRUE(touch_.tap(strip));
    auto* chat = dynamic_cast<ChatUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHAT));
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(until([&] { return testsupport::TouchDriver::isShown(chat) && chat->getNumberOfRunningActions() == 0; }));
    ASSERT_TRUE(touch_.tap(chat->GetChannelButton(1)));
    ASSERT_TRUE(touch_.typeInto(chat->GetInput(), kSaid));
    ASSERT_TRUE(touch_.tap(Tagged(chat->GetTouchNodes(), ChatUI::kSendTag)));

    // The server's lines: the heard one on the nearby channel, the system
    // text on the system channel and in the HUD strip.
    until([&] {
        return Shows(chat->GetChannelList(1), "今天天气不错") && Shows(chat->GetChannelList(0), kSystem, false) &&
               Shows(strip, kSystem);
    });
    EXPECT_TRUE(Shows(chat->GetChannelList(1), "今天天气不错")) << "the heard line on the nearby channel";
    EXPECT_TRUE(Shows(chat->GetChannelList(0), kSystem, false)) << "the system text on the system channel's tab";
    EXPECT_TRUE(Shows(strip, kSystem)) << "the system text in the HUD strip";
    screenshot("11_chat");

    // The chat window closes; a tap on the NPC asks for its page.
    ASSERT_TRUE(touch_.tap(Tagged(chat->GetTouchNodes(), ChatUI::kCloseTag)));
    ASSERT_TRUE(until([&] { return !testsupport::TouchDriver::isShown(chat); }));
    const Neighbour& npc = kNeighbours[1];
    touch_.tapAt(TapAt(npc.x, npc.y));
    auto* page = dynamic_cast<TalkNpcUI*>(UIManagerEx::GetInstance()->GetUI(UI_TALKNPC));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(until([&] { return testsupport::TouchDriver::isShown(page) && page->GetRichText(); }))
        << "steps done: " << game_.stepsDone();
    ASSERT_EQ(page->GetRichText()->GetLinkLabels().size(), 2u);
    advance(200);
    screenshot("12_npc_page");
    ASSERT_TRUE(touch_.tap(page->GetRichText()->GetLinkLabels()[0].get()));
    const bool answered = until([&] { return game_.done(); });
    expectNoFailures(game_, "game server");
    EXPECT_TRUE(answered);
}

} // namespace

namespace {

using testsupport::MainRoadSettings;

// The settings on the road: the names switch is tapped and the volume
// slider dragged in the settings window; closing it stores the character's
// settings file. After a logout by the HUD's button and a new login of the
// character, the file brings both back.
TEST_F(MainRoadSettings, ASwitchAndASliderComeBackAfterLogoutAndANewLogin) {
    ServeTheStart();
    testsupport::WriteMapFile(map_, Map());
    ScriptTheLoginRoad();
    // A button of the server's layout logs out; the character server lists
    // the character again and the game server greets it once more.
    game_.send(ScriptedServer::Message(60001, 0, 0, 0, 0, 0, kServerButtons));
    ScriptALogoutAndANewLogin();
    login_.run();
    chr_.run();
    game_.run();
    StartTheClient();
    if (!Walk(TheRoadToPlay())) return;

    // The names switch on the basic panel, tapped; the play layer's names follow.
    ASSERT_TRUE(OpenTheSettings());
    const bool names = g_boShowName;
    EXPECT_EQ(Marked("ShowCharacterName"), names);
    ASSERT_TRUE(touch_.tap(settings()->GetWidget("ShowCharacterName")));
    EXPECT_EQ(g_boShowName, !names);
    EXPECT_EQ(Marked("ShowCharacterName"), !names);
    // The volume slider on the system panel, dragged from its ball to 80 %.
    ASSERT_TRUE(touch_.tap(settings()->GetWidget("Xitong")));
    engine::ui::Slider* volume = Volume();
    ASSERT_TRUE(volume && testsupport::TouchDriver::isShown(volume));
    const float loud = g_nAutoshengyinTime;
    touch_.drag(Along(volume, volume->getPercent()), Along(volume, 80), 6);
    EXPECT_NEAR(volume->getPercent(), 80, 2);
    const float dragged = g_nAutoshengyinTime;
    EXPECT_NEAR(dragged, volume->getPercent() / 100.0f, 0.001f);
    EXPECT_NE(dragged, loud);
    screenshot("13_settings");
    engine::Node* close = nullptr;
    for (engine::Node* n : settings()->GetTouchList())
        if (n->getTag() == SetUpUI::kCloseTag) close = n;
    ASSERT_TRUE(touch_.tap(close));
    ASSERT_TRUE(until([&] { return !testsupport::TouchDriver::isShown(settings()); }));
    EXPECT_TRUE(Stored("setup.xml"));

    // The logout by the HUD's button and its prompt.
    MainUIExpProgress* panel = sm_->getGameLayer()->m_pMainUILayer->GetBottomPanel();
    LogOutThrough(fronttest::Find(panel->GetRoot(), "@qhrw"));
    if (HasFatalFailure()) return;

    // As a new start of the client has them, then the new login.
    g_boShowName = names;
    g_nAutoshengyinTime = loud;
    if (!Walk(TheRoadBackToPlay())) return;
    const bool done = until([&] { return game_.done(); });
    expectNoFailures(chr_, "character server");
    expectNoFailures(game_, "game server");
    ASSERT_TRUE(done) << "steps done: game " << game_.stepsDone();
    // The players' names follow the stored switch; the NPC keeps its own.
    GameScene* play = sm_->getGameLayer();
    ASSERT_TRUE(until([&] { return play->FindActor(kPlayerId) && play->FindActor(kNpcId); }));
    auto named = [&](int id) {
        engine::Label* label = play->m_StringList.Find(std::to_string(id));
        return label && label->isVisible() && !label->getString().empty();
    };
    EXPECT_TRUE(until([&] { return named(kPlayerId) == !names && named(kActorId) == !names && named(kNpcId); }))
        << "player " << named(kPlayerId) << ", own " << named(kActorId) << ", NPC " << named(kNpcId);
    EXPECT_EQ(g_boShowName, !names) << "the stored switch";
    EXPECT_FLOAT_EQ(g_nAutoshengyinTime, dragged) << "the stored volume";
    ASSERT_TRUE(OpenTheSettings());
    EXPECT_EQ(Marked("ShowCharacterName"), !names);
    ASSERT_TRUE(touch_.tap(settings()->GetWidget("Xitong")));
    EXPECT_EQ(Volume()->getPercent(), int(dragged * 100 + 0.5f));
    screenshot("14_settings_again");
}

} // namespace
