#pragma once
// The main road, end to end: the real start-up (application object, scene
// manager, the four layers) headless on the software renderer with the
// manual clock, against the test HTTP server (server-list configuration,
// server-list text, notices, random names, the image libraries) and three
// scripted servers on 127.0.0.1 playing the login server, the character
// server and the game server. The client is driven only by touches and
// typed text; every request is checked byte for byte; each layer is saved
// as a PNG under the build folder ("screenshots/" beside the test program).
//
// The road is a list of steps (Road): a later stage of the game adds its
// steps after the last one and its frames to the scripts.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/AppDelegate.h"
#include "engine/core/Geometry.h"
#include "engine/core/Node.h"
#include "engine/render/SdlRenderer.h"
#include "support/EngineFixture.h"
#include "support/HttpTestServer.h"
#include "support/MapFileWriter.h"
#include "support/ScriptedServer.h"
#include "support/TouchDriver.h"
#include "support/WaitFor.h"
#include "world/WorldArt.h"

class ChrSelScene;
class LoginScene;
class ODClient;
class SceneManager;
class TActor;

namespace testsupport {

namespace road {

// UTF-8 text in the client's GBK form.
std::string Gbk(const std::string& utf8);
// The payloads the client must send, built from the codec.
std::string Identity();
std::string Header(int code, int object, int p1, int p2, int p3, int extra);
std::string Text(const std::string& s);
// A header message frame from the server with a record body.
std::string RecordMessage(int code, int object, int p1, int p2, int p3, const void* record, size_t size);
// A check that the request is exactly `payload`.
ScriptedServer::Check Exactly(std::string payload);

extern const char* const kAccount;
extern const char* const kPassword;
extern const char* const kArea;
extern const char* const kServer;
extern const char* const kCharacter;
extern const char* const kNotice;
constexpr int kCellX = 24, kCellY = 31, kDir = 4;
constexpr int kActorId = 777;
constexpr int kCertification = 4321;
constexpr int kClientVersion = 920080512;

// The others standing in the world when the road reaches the play layer.
struct Neighbour {
    int id, x, y;
    int race;
    const char* name; // UTF-8
};
constexpr int kPlayerId = 801, kNpcId = 802;
extern const Neighbour kNeighbours[2];

} // namespace road

// The road's steps in order; a walk stops at the first fatal failure.
using Road = std::vector<std::pair<const char*, std::function<void()>>>;

class MainRoad : public EngineFixture {
protected:
    // Steps of the game server's script up to the logon done and the world
    // standing round the own actor.
    static constexpr int kGameStepsToPlay = 11;

    void SetUp() override;
    void TearDown() override;

    // ---- the world outside the client
    // The start configuration, the server list, the names, the notice and
    // the image libraries of the map, the bodies and the bag items.
    void ServeTheStart();
    void ScriptTheLoginRoad();
    void ScriptTheLoginServer();
    void ScriptTheCharacterServer();
    // The game server's part of the road, from the greeting to the own actor
    // standing on its cell with its name and its neighbours round it. A
    // client that has the map loaded already (a new login to the same map)
    // does not ask for the mini map.
    void ScriptTheGameServer(ScriptedServer& game, bool miniMap = true);
    // The game server's steps from the logout request on: the client leaves,
    // the character server lists the character again and the game server
    // greets it once more on the same map (whose mini map it knows).
    void ScriptALogoutAndANewLogin();
    // The client's greeting to the game server.
    static std::string ClientInformation();
    // The logon message: the own actor's id, cell and direction, and its record.
    static std::string Logon();
    // The look of the own actor and the other player: the world art's human.
    static int HumanFeature();
    // The world's map: ground tiles on every other cell, a wall and trees.
    MapFileLayout Map() const;
    static TMapCell WorldCell(int x, int y);
    // The test world's image libraries under the library address.
    void ServeTheWorldArt();

    // ---- the client
    void StartTheClient();
    // The start served, the map on the device, the three servers scripted
    // for the road to the play layer and running, and the client started.
    void StartOnTheRoadToPlay();
    LoginScene* login();
    ChrSelScene* chrSel();
    engine::Node* loginNode(const std::string& path);
    engine::Node* chrSelNode(const std::string& path);
    bool until(const std::function<bool()>& done, int timeoutMs = kRealTimeBoundMs);
    void screenshot(const std::string& name);
    // Bright, non-black pixels in a band of rows (a sign that something is drawn there).
    int drawnPixels(int yTop, int yBottom) const;
    // Pixels of a world rectangle (y up) for which `pick` holds.
    int pixelsIn(const engine::Rect& world, const std::function<bool(const engine::Color4B&)>& pick) const;
    // "" when the last frame shows the ground, every actor's body and every
    // actor's name; else what is missing.
    std::string WhatOfTheWorldIsMissing() const;
    // The world art where it stands (each "" when in place, else what is off):
    // the ground round the own actor, the own actor in the view's middle and
    // the NPC on its cell; the wedge at the own actor's feet toward `dir`;
    // ground item `itemId` of colour `look` lying on cell (x, y) with its name over it.
    std::string WhatOfTheWorldIsOutOfPlace() const;
    std::string WhereIsTheOwnActorNotFacing(int dir) const;
    std::string WhatOfTheGroundItemIsMissing(int itemId, int x, int y, worldart::Colour look) const;
    // "" when no text over the world (names, HP numbers, ground-item names)
    // and no HP bar covers an opaque pixel of any figure (the body, hair and
    // weapon pictures each actor was last drawn with); else which covers whom.
    std::string WhatTextStandsOnAFigure() const;
    // The top-left corner (screen pixels from the top) of cell (x, y) while
    // the own actor stands still in the view's middle.
    static engine::Vec2 CellCorner(int x, int y);
    // The design point that a tap on the play layer turns into cell (x, y).
    static engine::Vec2 TapAt(int x, int y);
    // Cell (x, y) as the one int of a request's Object.
    static int Cell(int x, int y) { return (x & 0xFFFF) | (y << 16); }
    // Pixels of a screen box (from the top) within `tolerance` of colour `c`.
    int colouredPixels(int left, int top, int width, int height, worldart::Colour c, int tolerance = 16) const;
    static void expectNoFailures(ScriptedServer& server, const char* which);
    // The requests `server` received, keep-alives left out: the play layer
    // sends those on its own tick, which runs on across the roads of a process.
    static size_t RequestsTo(ScriptedServer& server);

    // ---- the road's steps, each bounded, in order
    void ReachTheLoginLayer();
    void ChooseTheServer();
    void LogIn();
    void ChooseTheCharacter();
    void AcceptTheGameNotice();
    // With `seeTheWorld`, waits until the pictures of the ground, the
    // bodies and the names have arrived and checks them in the screenshot.
    void StandInThePlayLayer(bool seeTheWorld = true);
    // From the start to the play layer; without `seeTheWorld` the last step
    // does not wait for the world's pictures.
    Road TheRoadToPlay(bool seeTheWorld = true);
    // Taps `button` (one that asks to return to character selection) and
    // confirms the prompt: the client is at character selection.
    void LogOutThrough(engine::Node* button);
    // From character selection, after a logout, back to the play layer.
    Road TheRoadBackToPlay();
    // Walks the steps; false after the first one that failed fatally.
    bool Walk(const Road& road);

    // Each test enters a map of its own: the play layer keeps the last one for the process.
    int mapSide_ = 60;
    std::string map_;
    std::unique_ptr<engine::SoftwareRenderer> soft_;
    engine::Renderer* savedRenderer_ = nullptr;
    ODClient* client_ = nullptr;
    SceneManager* sm_ = nullptr;
    std::unique_ptr<AppDelegate> app_;
    HttpTestServer http_;
    ScriptedServer login_, chr_, game_;
    TouchDriver touch_{[this](int64_t ms) { frame(ms); }};
};

} // namespace testsupport
