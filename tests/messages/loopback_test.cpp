// The play layer against a scripted game server through a real loopback
// connection: logon at a map, actors appear, walk, turn, die and leave; the
// free list gives them up after 60 s of the clock; the keep-alive goes out
// after 30 s of play at any frame rate; a reconnection ends with message 658;
// a message whose handling runs out of memory is dropped and play goes on.
#include <gtest/gtest.h>

#include <mutex>

#include "actors/Actor.h"
#include "messages/FailingAllocations.h"
#include "messages/MessagesFixture.h"
#include "support/MapFileWriter.h"
#include "tests/net/NetFixture.h"
#include "support/WaitFor.h"
#include "support/HeadlessPlay.h"

namespace {

using messagestest::ActorRecord;
using testsupport::CapturedFrame;
using testsupport::ScriptedServer;

// The frame of a header message with a binary body.
template <class T>
std::string RecordFrame(int code, int object, int p1, int p2, int p3, const T& record) {
    return ScriptedServer::Frame(ODClient::EncodeMessage(ODClient::MakeDefaultMsg(code, object, p1, p2, p3, 0)) +
                                 ODClient::EncodeBuffer(&record, sizeof record));
}

class Loopback : public nettest::NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        game_ = testsupport::ScenesForPlay();
        game_->CleanAllObjects();
        // The layer lives for the whole process: its clocks start afresh here.
        game_->m_nKeepAliveTicks = 0;
        game_->m_fAnimAccum = game_->m_fStepAccum = 0;
        SceneManager::GetInstance()->changeSceneEx(SCENE_GAME, 0);
        // The map is already on disk, so no download starts.
        testsupport::WriteMapFile("town", {200, 200, 12, nullptr});
    }
    void TearDown() override {
        game_->CleanAllObjects();
        for (TActor* a : g_FreeActorList) delete a;
        g_FreeActorList.clear();
        NetFixture::TearDown();
    }
    // Frames until `cond` holds (bounded by the wall clock).
    bool RunUntil(const std::function<bool()>& cond, int frameMs = 16) {
        return testsupport::waitFor(cond, [&] { frame(frameMs); }, testsupport::kRealTimeBoundMs);
    }
    static std::vector<int> Codes(const TActor* a) {
        std::vector<int> codes;
        for (const TChrMsg& m : a->MsgQueue) codes.push_back(m.MsgCode);
        return codes;
    }
    GameScene* game_ = nullptr;
};

TEST_F(Loopback, ActorsAppearActLeaveAndAreFreedAMinuteLater) {
    ActorRecord monster;
    monster.Feature = 60; // race 60
    ScriptedServer server;
    server.accept()
        .send(ScriptedServer::Frame(ODClient::EncodeMessage(ODClient::MakeDefaultMsg(51, 0, 100, 100, 4, 0)) +
                                    ODClient::EncodeString("town")))
        .send(RecordFrame(50, 1, 100, 100, 4, ActorRecord{}))
        .send(RecordFrame(11, 7, 102, 100, 6, monster))   // appears walking
        .send(RecordFrame(13, 8, 103, 101, 6, monster))   // another, running
        .sendSplit({std::string("#").append(ODClient::EncodeMessage(ODClient::MakeDefaultMsg(4, 7, 102, 100, 2, 0)).substr(0, 9)),
                    ODClient::EncodeMessage(ODClient::MakeDefaultMsg(4, 7, 102, 100, 2, 0)).substr(9) + "!"})
        .silent(300);
    server.run();
    ASSERT_TRUE(connectTo(server));
    ASSERT_TRUE(client_->listen());

    ASSERT_TRUE(RunUntil([&] { return game_->FindActor(7) && game_->FindActor(8) && !game_->FindActor(7)->MsgQueue.empty() &&
                                      Codes(game_->FindActor(7)).back() == 4; }));
    ASSERT_NE(g_MySelf, nullptr);
    EXPECT_EQ(g_MySelf->ObjectId, 1);
    ASSERT_NE(game_->GetMap(), nullptr);
    EXPECT_EQ(game_->GetMap()->MapName(), "town");
    TActor* wolf = game_->FindActor(7);
    EXPECT_EQ(wolf->Race, 60);
    EXPECT_EQ(wolf->CellX, 102);

    // Death and departure, injected as the server would send them.
    const std::string die = RecordFrame(34, 7, 102, 100, 6, monster);
    const std::string leave = ScriptedServer::Message(29, 8, 103, 101, 0, 0);
    ASSERT_TRUE(client_->onRecvdata(die.data(), static_cast<int>(die.size())));
    ASSERT_TRUE(client_->onRecvdata(leave.data(), static_cast<int>(leave.size())));
    frame(16);
    EXPECT_EQ(Codes(wolf).back(), 34);
    EXPECT_EQ(game_->FindActor(8), nullptr);
    ASSERT_EQ(g_FreeActorList.size(), 1u);

    // Still there after 59 s, gone within the next two sweeps.
    advance(59000, 100);
    EXPECT_EQ(g_FreeActorList.size(), 1u);
    advance(62000, 100);
    EXPECT_TRUE(g_FreeActorList.empty());
    EXPECT_TRUE(server.waitDone(testsupport::kRealTimeBoundMs));
    for (const std::string& f : server.failures()) ADD_FAILURE() << f;
}

// Five frames a second, as a slow machine draws: the keep-alive still goes
// out after 30 s of play, not after 301 frames.
TEST_F(Loopback, KeepAliveAfterThirtySecondsAtAnyFrameRateAndReconnectionEndedBy658) {
    ScriptedServer server;
    server.accept()
        .send(RecordFrame(50, 1, 100, 100, 4, ActorRecord{}))
        .expect("logon answered", [](const CapturedFrame& f) {
            return f.header().MsgCode == 81 ? std::string() : "code " + std::to_string(f.header().MsgCode);
        })
        .expectKeepAlive()
        .call([] { g_ReconnectNetwork = true; })
        .send(ScriptedServer::Message(658, 0, 0, 0, 0, 0))
        .expect("login notice confirmed", [](const CapturedFrame& f) {
            return f.header().MsgCode == 1018 ? std::string() : "code " + std::to_string(f.header().MsgCode);
        });
    server.run();
    ASSERT_TRUE(connectTo(server));
    ASSERT_TRUE(client_->listen());
    ASSERT_TRUE(RunUntil([] { return g_MySelf != nullptr; }, 0));
    // The server has taken the logon answer: what it takes next is the keep-alive.
    ASSERT_TRUE(nettest::waitFor([&] { return server.stepsDone() >= 3; }));
    game_->m_nKeepAliveTicks = 0;
    game_->m_fAnimAccum = 0;

    // 29.8 s of frames send nothing.
    for (int i = 0; i < 149; ++i) frame(200);
    EXPECT_FALSE(nettest::waitFor([&] { return server.stepsDone() >= 4; }, 200)) << "a keep-alive before 30 s";
    // By 30.4 s the "*" is out.
    for (int i = 0; i < 3; ++i) frame(200);
    EXPECT_TRUE(nettest::waitFor([&] { return server.stepsDone() >= 4; }, testsupport::kRealTimeBoundMs)) << "no keep-alive after 30.4 s";
    ASSERT_TRUE(RunUntil([&] { return server.done(); }));
    for (const std::string& f : server.failures()) ADD_FAILURE() << f;
    EXPECT_FALSE(g_ReconnectNetwork.load());
    ASSERT_GE(server.frames().size(), 3u);
    EXPECT_TRUE(server.frames()[1].keepAlive);
}

// The map a logon names is read whole into memory; when that memory cannot
// be had, that message is dropped with a log line, the frames behind it in
// the same burst are handled, and the next visit to the map loads it.
TEST_F(Loopback, AMessageWhoseHandlingRunsOutOfMemoryIsDroppedAndPlayGoesOn) {
    std::mutex linesLock;
    std::vector<std::string> lines;
    struct SinkBack {
        engine::LogSink saved;
        ~SinkBack() { engine::setLogSink(saved); }
    } sinkBack{engine::setLogSink([&](const std::string& l) {
        std::lock_guard<std::mutex> g(linesLock);
        lines.push_back(l);
    })};
    auto logged = [&](const std::string& needle) {
        std::lock_guard<std::mutex> g(linesLock);
        for (const std::string& l : lines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    };
    testsupport::WriteMapFile("harbour", {200, 200, 12, nullptr}); // 480 kB of cells
    const std::string toHarbour = ScriptedServer::Frame(
        ODClient::EncodeMessage(ODClient::MakeDefaultMsg(51, 0, 100, 100, 4, 0)) + ODClient::EncodeString("harbour"));
    ActorRecord monster;
    monster.Feature = 60;
    ScriptedServer server;
    server.accept()
        .send(toHarbour)
        .send(RecordFrame(50, 1, 100, 100, 4, ActorRecord{}))
        .send(RecordFrame(11, 7, 102, 100, 6, monster))
        .silent(300);
    server.run();
    ASSERT_TRUE(connectTo(server));
    ASSERT_TRUE(client_->listen());
    {
        messagestest::FailingAllocations outOfMemory(256 * 1024);
        ASSERT_TRUE(RunUntil([&] { return game_->FindActor(7) != nullptr; }));
        EXPECT_GE(outOfMemory.failed(), 1u);
    }
    EXPECT_TRUE(logged("server message 51 dropped: out of memory"));
    ASSERT_NE(g_MySelf, nullptr);
    EXPECT_EQ(g_MySelf->ObjectId, 1);
    EXPECT_TRUE(game_->GetMap() == nullptr || game_->GetMap()->MapName() != "harbour");

    ASSERT_TRUE(client_->onRecvdata(toHarbour.data(), static_cast<int>(toHarbour.size())));
    ASSERT_TRUE(RunUntil([&] { return game_->GetMap() && game_->GetMap()->MapName() == "harbour"; }));
    EXPECT_TRUE(server.waitDone(5000));
    for (const std::string& f : server.failures()) ADD_FAILURE() << f;
}

} // namespace
