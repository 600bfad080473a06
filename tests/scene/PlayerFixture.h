#pragma once
// The play layer with an own human actor, connected to a scripted game
// server that only listens, so every request the player's actions send is
// captured and decoded. The manual clock drives every lock and interval.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "actors/Actor.h"
#include "scene/GameScene.h"
#include "support/ScriptedServer.h"
#include "tests/net/NetFixture.h"

class PlayerFixture : public nettest::NetFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads a 200 x 200 map whose listed cells are walls and whose listed
    // cells are closed doors (door number 1), and logs the own actor on at
    // (x, y) facing 4, as the server's map and logon messages do.
    void EnterMap(const std::set<std::pair<int, int>>& walls, const std::set<std::pair<int, int>>& doors = {},
                  int x = 100, int y = 100);
    // Waits (bounded) until `n` requests have arrived since the set-up and answers them all.
    std::vector<testsupport::CapturedFrame> Requests(size_t n);
    // Every request the client has sent so far, all of them arrived: the
    // server has read a marker written after them on the same connection.
    std::vector<testsupport::CapturedFrame> RequestsSoFar();
    // A server frame handed to the dispatch as the play layer would.
    void Inject(const std::string& frame);
    // One frame of the own actor and the pipeline: start the queued action
    // (ReadyAction), then the pipeline step.
    void Step();
    // The own actor's queued client actions, as codes.
    std::vector<int> QueuedCodes() const;
    // Writes a marker on the client's connection and waits (bounded) until
    // the server has read it, so everything the client sent before it has
    // arrived; the number of frames the server holds up to the marker.
    size_t Settle();

    GameScene* game_ = nullptr;
    TActor* me_ = nullptr;
    testsupport::ScriptedServer server_;
    size_t sentBefore_ = 0; // requests of the set-up (the map's own)
    int mapCount_ = 0;
    int markers_ = 0;
};
