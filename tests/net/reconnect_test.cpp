/*
 * Drops the client's game connection against scripted servers on the local machine and checks how
 * it finds its way back. An ending receive thread sets g_ReconnectNetwork and schedules a
 * callback; the main thread then shows the notice and starts a reconnect thread, which logs in
 * again until a game server's 658 clears the flag or the tries run out. Tests script the servers,
 * run them, enter the world and then either pump frames or wait without pumping, which leaves
 * messages queued. Attempts are paced by a clock that the tests move, while thread sleeps take
 * real time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "actors/Actor.h"
#include "core/CharsetConvert.h"
#include "core/Globals.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "frontend/LoginScene.h"
#include "hud/MainUILayer.h"
#include "messages/MapState.h"
#include "messages/MsgProcessManager.h"
#include "messages/PlayerMessages.h"
#include "messages/TClientMagic.h"
#include "scene/GameScene.h"
#include "scene/Logout.h"
#include "ui/PromptManager.h"
#include "scene/SceneGlobals.h"
#include "tests/net/NetFixture.h"
#include "support/WaitFor.h"

namespace {

using nettest::NetFixture;
using nettest::waitFor;
using testsupport::CapturedFrame;
using testsupport::ScriptedServer;

// Builds a check for one captured frame: it returns an empty string on a match and otherwise says
// what differed. headerAt is the number of characters ahead of the encoded header, 23 for the
// login server's requests and 0 for the character server's. The text begins 22 characters after
// that. The values are captured by copy because the check runs later, when the arguments are gone.
ScriptedServer::Check request(int msgCode, size_t headerAt, const std::string& body, int extra = 0) {
    return [=](const CapturedFrame& f) -> std::string {
        const TDefaultMessage h = f.header(headerAt);
        if (h.MsgCode != msgCode) return "code " + std::to_string(h.MsgCode);
        if (h.Extra != extra) return "Extra " + std::to_string(h.Extra);
        if (f.text(headerAt + 22) != body) return "body '" + f.text(headerAt + 22) + "'";
        return "";
    };
}

// Sets up what a reconnection needs from the client: the scenes, a HUD for the notice and the
// spinner, and the account, server and role that the login repeats without the player.
class Reconnection : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        SceneManager* sm = SceneManager::GetInstance();
        sm->initScene();
        hud_ = engine::make<MainUILayer>();
        auto texture = engine::Texture2D::create();
        // A blank 4 x 4 picture with 4 bytes a pixel, registered under the spinner's frame name so
        // that the HUD can build the spinner without the image file.
        const unsigned char pixels[4 * 4 * 4] = {};
        ASSERT_TRUE(texture->initWithData(pixels, 4, 4));
        engine::SpriteFrameCache::getInstance().addSpriteFrame(
            engine::SpriteFrame::createWithTexture(texture.get()).get(), "Server/loading.png");
        sm->getGameLayer()->addChild(hud_.get());
        sm->getGameLayer()->m_pMainUILayer = hud_.get();
        g_sAccount = "hero01";
        g_sPassword = "pw1234";
        g_sServerName = "S1";
        g_sRoleName = "Knight";
        // Starts at 0, so a 4321 found later must have come from the login server's redirect.
        Certification = 0;
        logSink_ = engine::setLogSink([this](const std::string& line) {
            // Network and reconnect threads log too, so lines can arrive from several threads at
            // once.
            std::lock_guard<std::mutex> lock(logMutex_);
            logLines_.push_back(line);
        });
    }
    void TearDown() override {
        NetFixture::TearDown();
        // The old sink goes back before the lines are read, because the loop below takes no lock.
        engine::setLogSink(logSink_);
        // Runs after every test of this fixture, so no login made in any of them may write the
        // password to the log.
        for (const std::string& line : logLines_)
            EXPECT_EQ(line.find(g_sPassword), std::string::npos) << "the password reached the log: " << line;
        GameScene* game = SceneManager::GetInstance()->getGameLayer();
        // The game layer keeps a plain pointer to the HUD, which must be cleared before the HUD
        // goes away.
        game->m_pMainUILayer = nullptr;
        hud_->removeFromParent();
        Certification = 0;
    }
    // A port that was free a moment ago: nobody listens there.
    static unsigned short refusingPort() {
        // The listener is closed when this local goes out of scope, which leaves its port number
        // free.
        ScriptedServer reserved;
        return reserved.port();
    }
    void pointLoginAt(unsigned short port) {
        // A reconnection begins at the address held by the login scene, so this decides where its
        // first connect goes.
        LoginScene* login = SceneManager::GetInstance()->getLoginLayer();
        login->m_strServerAddr = "127.0.0.1";
        login->m_strServerPort = std::to_string(port);
    }
    // In the world, connected to `server`, receiving.
    void enterWorld(ScriptedServer& server) {
        // The scene has to change first: a drop counts only in the game scene, and a scripted
        // server may close as soon as it has accepted. A failed ASSERT leaves this helper but not
        // the test that called it.
        SceneManager::GetInstance()->changeSceneEx(SCENE_GAME, 0);
        ASSERT_TRUE(connectTo(server));
        ASSERT_TRUE(client_->listen());
    }
    // The reconnecting notice lines in the HUD's centred queue.
    long ReconnectingLines() const {
        // One notice puts four equal lines into the queue, so 4 means one notice and 8 would mean
        // two.
        const std::string notice = CharsetConvert::u2a("<网络断开，正在与服务器重新连接.../F249>");
        const auto& lines = hud_->GetCenterPrompts();
        return long(std::count(lines.begin(), lines.end(), notice));
    }
    // One main-thread frame: queued callbacks, then every queued message,
    // drained as the play layer drains them.
    void pump() {
        frame(0);
        GameScene::ProcessNetWorkMessage();
    }
    // The login road that a reconnection walks: the login server, the
    // character server and a game server that ends it with 658.
    // With `closeAtOnce` the login and character servers close right after
    // their redirects, as many real ones do, instead of waiting for the client.
    void scriptTheRoad(ScriptedServer& login, ScriptedServer& select, ScriptedServer& game2, bool closeAtOnce = false) {
        // The value 4321 in the login server's redirect runs through the whole road: it returns in
        // the text of the character query, in the Extra of the selection, in the client info sent
        // to the game server and in the Extra of the last confirmation. The redirect 530 is sent
        // in two pieces, with '#' and the header in the first and the text and '!' in the second,
        // so the client must join them before it can act.
        login.accept()
            .expect("login", request(2001, 23, "hero01/pw1234"))
            .send(ScriptedServer::Message(529, 0, 0, 0, 1, 0, "S1/ok"))
            .expect("select server", request(104, 23, "S1"))
            .sendSplit({"#" + ODClient::EncodeMessage(ODClient::MakeDefaultMsg(530, 0, 0, 0, 0, 0)),
                        ODClient::EncodeString(("127.0.0.1/" + std::to_string(select.port()) + "/4321").c_str()) +
                            "!"});
        // The list names two characters; the client has to pick Knight, the name in g_sRoleName,
        // by itself.
        select.accept()
            .expect("query characters", request(100, 0, "hero01/4321"))
            .send(ScriptedServer::Message(520, 0, 0, 0, 0, 0, "*Knight/1/0/12/0/Other/2/0/3/1"))
            .expect("select character", request(103, 0, "hero01/Knight", 4321))
            .send(ScriptedServer::Message(525, 0, 0, 0, 0, 0, "127.0.0.1/" + std::to_string(game2.port())));
        // When they do not close at once, the servers wait for the client to hang up, which proves
        // that it leaves each connection before the road is done.
        for (ScriptedServer* s : {&login, &select}) {
            if (closeAtOnce) s->close();
            else s->expectPeerClose();
        }
        // The client info is compared as one text from the first character, as it has no header in
        // front. The 658 that follows ends the reconnection, and the client must confirm it.
        game2.accept()
            .expect("client info", [](const CapturedFrame& f) {
                return f.text(0) == "**hero01/Knight/4321/920080512/0" ? std::string() : "text '" + f.text(0) + "'";
            })
            .send(ScriptedServer::Message(658, 0, 0, 0, 0, 0))
            .expect("login notice confirmed", [](const CapturedFrame& f) {
                const TDefaultMessage h = f.header();
                return h.MsgCode == 1018 && h.P2 == 1000 && h.Extra == 4321 ? std::string() : "wrong header";
            })
            .silent(50);
    }
    // Pumps until the road is walked; failures name the servers' steps.
    void expectTheRoadWalked(ScriptedServer& login, ScriptedServer& select, ScriptedServer& game2) {
        // Both conditions are needed: the flag can clear on the 658 while the game server is still
        // waiting for the confirmation.
        const bool walked = pumpUntil([&] { return !g_ReconnectNetwork.load() && game2.done(); });
        // The servers' own failures are reported first, since they name the step at which the road
        // broke off.
        expectClean(login, "login");
        expectClean(select, "select");
        expectClean(game2, "game2");
        EXPECT_TRUE(walked) << "steps done: login " << login.stepsDone() << ", select " << select.stepsDone()
                            << ", game " << game2.stepsDone() << "; reconnecting " << g_ReconnectNetwork.load();
        EXPECT_EQ(client_->getServerPort(), game2.port());
        EXPECT_TRUE(client_->isConnected());
    }
    // Runs main-thread frames while it waits. The plain waitFor runs none, so tests use it when
    // callbacks and queued messages must stay where they are.
    bool pumpUntil(const std::function<bool()>& cond, int timeoutMs = testsupport::kRealTimeBoundMs) {
        return testsupport::waitFor(cond, [this] { pump(); }, timeoutMs);
    }
    // Looked up by tag on each call, and null until the HUD has made the spinner.
    engine::Node* spinner() const { return hud_->getChildByTag(MainUILayer::kSpinnerTag); }
    static void expectClean(ScriptedServer& server, const char* name) {
        for (const std::string& f : server.failures()) ADD_FAILURE() << name << ": " << f;
    }

    engine::RefPtr<MainUILayer> hud_;
    engine::RefPtr<engine::Node> spinner_;
    engine::LogSink logSink_;
    // Guards logLines_ while the sink is installed.
    std::mutex logMutex_;
    std::vector<std::string> logLines_;
};

// Follows one drop from the notice to the new game server. The game server closes right after
// accepting, so the receive thread ends at once.
TEST_F(Reconnection, ADropInTheWorldWalksTheWholeLoginRoadAgain) {
    ScriptedServer game, login, select, game2;
    pointLoginAt(login.port());
    game.accept().close();
    scriptTheRoad(login, select, game2);
    for (ScriptedServer* s : {&game, &login, &select, &game2}) s->run();
    enterWorld(game);

    // The drop schedules the notice; the main thread shows it and starts the thread.
    ASSERT_TRUE(waitFor([] { return g_ReconnectNetwork.load(); }));
    pump(); // the hand-over schedules the one-shot callback
    pump(); // which runs on the next frame
    ASSERT_EQ(ReconnectingLines(), 4);
    // Holds a reference, so the spinner can still be examined after the road is done.
    spinner_ = hud_->getChildByTag(MainUILayer::kSpinnerTag);
    ASSERT_TRUE(spinner_) << "the spinner is made from its frame";
    EXPECT_TRUE(spinner_->isVisible());
    EXPECT_EQ(spinner_->getLocalZOrder(), 9999);
    EXPECT_EQ(spinner_->getPosition().y, 400);
    // Moves the animation on by 1000 ms, enough for one full turn.
    frame(1000);
    EXPECT_NEAR(spinner_->getRotation(), 360.0f, 1.0f) << "one turn a second";

    expectTheRoadWalked(login, select, game2);
    expectClean(game, "game");
    // The checks below make sense only if the road was walked to its end.
    if (HasFailure()) return;
    EXPECT_FALSE(spinner_->isVisible()) << "the spinner is hidden after the road";
    EXPECT_EQ(Certification, 4321);
    // The old receive threads and the reconnect thread have to end by themselves, which may take a
    // moment.
    EXPECT_TRUE(waitFor([&] { return client_->getRunningThreads() == 1; })) << "only the game receive thread is left";
}

// Allows two tries and scripts a login server that takes both logins but never answers. The
// attempt time must stay put after 3000 ms and move at 3001.
TEST_F(Reconnection, GivesUpAfterItsTriesAndTellsThePlayer) {
    // The values are the thread's sleep in ms, the pause between attempts in ms and the number of
    // tries.
    client_->setReconnectTiming({1, 3000, 2});
    ScriptedServer game, login;
    pointLoginAt(login.port());
    game.accept().close();
    login.accept().expect("first login", request(2001, 23, "hero01/pw1234"))
        .accept().expect("second login", request(2001, 23, "hero01/pw1234"));
    game.run();
    login.run();
    enterWorld(game);
    // Accepting and receiving the login are one step each, so 2 means that the first login has
    // arrived.
    ASSERT_TRUE(pumpUntil([&] { return login.stepsDone() >= 2; }));
    // The next attempt waits for more than 3,000 ms of the wall clock.
    const int64_t first = client_->getLastReconnectTime();
    EXPECT_EQ(login.frames().size(), 1u);
    clock_.advance(3000);
    pump();
    EXPECT_EQ(client_->getLastReconnectTime(), first);
    clock_.advance(1);
    ASSERT_TRUE(login.waitDone(testsupport::kRealTimeBoundMs));
    expectClean(login, "login");
    EXPECT_EQ(client_->getLastReconnectTime(), first + 3001);

    // The queue begins with the reconnecting notice, so its last line differs from its first once
    // the final message has been added.
    ASSERT_TRUE(pumpUntil([&] { return !g_ReconnectNetwork.load() && !hud_->GetCenterPrompts().empty() &&
                                       hud_->GetCenterPrompts().back() != hud_->GetCenterPrompts().front(); }));
    ASSERT_TRUE(spinner());
    EXPECT_FALSE(spinner()->isVisible());
    EXPECT_EQ(hud_->GetCenterPrompts().back(), CharsetConvert::u2a("<无法重新连接服务器，请重新登录。/F249>"));
    EXPECT_TRUE(waitFor([&] { return client_->getRunningThreads() == 1; })) << "the reconnect thread ended";
}

// Only one try is allowed here, yet four refused connects in a row must not use it up. The first
// connect that succeeds does.
TEST_F(Reconnection, RefusedConnectsCostNoTries) {
    client_->setReconnectTiming({1, 3000, 1});
    const unsigned short port = refusingPort();
    pointLoginAt(port);
    ScriptedServer game;
    game.accept().close();
    game.run();
    enterWorld(game);
    // The time is 0 until the first attempt has begun.
    ASSERT_TRUE(pumpUntil([&] { return client_->getLastReconnectTime() != 0; }));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int64_t last = client_->getLastReconnectTime();
        clock_.advance(3001);
        // A new time shows that another attempt was made; it too finds nobody listening.
        ASSERT_TRUE(waitFor([&] { return client_->getLastReconnectTime() != last; }));
    }
    ASSERT_TRUE(g_ReconnectNetwork.load()) << "failed connects are retried without limit";

    // Opens a server on the very port that refused until now. Another program could have taken it
    // in the meantime, hence the check that it listens.
    ScriptedServer login(true, port);
    ASSERT_TRUE(login.listening());
    login.accept().expect("login", request(2001, 23, "hero01/pw1234"));
    login.run();
    clock_.advance(3001);
    ASSERT_TRUE(login.waitDone(testsupport::kRealTimeBoundMs));
    expectClean(login, "login");
    // The login gets no answer, so the single try is spent and the flag clears without a 658.
    EXPECT_TRUE(waitFor([] { return !g_ReconnectNetwork.load(); })) << "one counted try, then it gives up";
}

// Clears the flag while the reconnect thread sleeps and makes the next attempt due at the same
// time. On waking, the thread must look at the flag before it connects.
TEST_F(Reconnection, AnEndedReconnectionMakesNoFurtherAttempt) {
    client_->setReconnectTiming({300, 3000, 101});
    ScriptedServer game, login;
    pointLoginAt(login.port());
    // The last step of the script is meant to run out of time, so the limit is short, though still
    // well above the thread's sleep of 300 ms.
    login.setStepTimeoutMs(1500);
    game.accept().close();
    // A further attempt would close this connection and complete the third step. Two steps at the
    // end prove that there was none, which is why the server's failures are not checked here.
    login.accept().expect("login", request(2001, 23, "hero01/pw1234")).expectPeerClose();
    game.run();
    login.run();
    enterWorld(game);
    ASSERT_TRUE(pumpUntil([&] { return login.stepsDone() >= 2; }));
    // The road completes while the thread sleeps, just as the next attempt falls due.
    g_ReconnectNetwork = false;
    clock_.advance(3001);
    ASSERT_TRUE(login.waitDone(testsupport::kRealTimeBoundMs));
    EXPECT_EQ(login.stepsDone(), 2) << "the thread connected again after the reconnection had ended";
    EXPECT_TRUE(waitFor([&] { return client_->getRunningThreads() == 1; }));
    EXPECT_TRUE(client_->isConnected());
}

// Calls chckConnect directly, with no game server, so the only threads counted are reconnect
// threads. The flag goes off and on again while the first thread sleeps, so the flag alone cannot
// tell that thread that its reconnection is over.
TEST_F(Reconnection, ADropJustAfterAReconnectionEndedLeavesOneThread) {
    client_->setReconnectTiming({300, 3000, 101});
    const unsigned short port = refusingPort();
    pointLoginAt(port);
    SceneManager::GetInstance()->changeSceneEx(SCENE_GAME, 0);
    client_->chckConnect();
    ASSERT_TRUE(pumpUntil([&] { return client_->getLastReconnectTime() != 0; })) << "the first (refused) attempt";
    // The reconnection ends and the connection drops again before the thread wakes.
    g_ReconnectNetwork = false;
    client_->chckConnect();
    ASSERT_TRUE(g_ReconnectNetwork.load());
    // Pumping starts the second thread while the first is still in its sleep of 300 ms, so for a
    // moment both exist.
    ASSERT_TRUE(pumpUntil([&] { return client_->getRunningThreads() == 2; }));
    // One of the two has to end although the flag is set; otherwise both would go on making
    // attempts.
    EXPECT_TRUE(waitFor([&] { return client_->getRunningThreads() == 1; }, testsupport::kRealTimeBoundMs)) << "two reconnect threads";
}

// In the character selection a drop must change nothing. In the game the first call sets the flag
// and schedules one callback, and the second finds the flag set and adds nothing.
TEST_F(Reconnection, OnlyADropInTheWorldStartsOneReconnection) {
    auto& scheduler = director().getScheduler();
    SceneManager::GetInstance()->changeSceneEx(SCENE_CHRSEL, 0);
    client_->chckConnect();
    EXPECT_FALSE(g_ReconnectNetwork.load());
    EXPECT_EQ(scheduler.pendingMainThreadFunctions(), 0u);

    SceneManager::GetInstance()->changeSceneEx(SCENE_GAME, 0);
    client_->chckConnect();
    client_->chckConnect(); // a second ending receive thread
    EXPECT_TRUE(g_ReconnectNetwork.load());
    EXPECT_EQ(scheduler.pendingMainThreadFunctions(), 1u);
    g_ReconnectNetwork = false; // the thread the callback starts ends at once
    // The first frame hands the callback over and the second one runs it.
    pump();
    pump();
    EXPECT_EQ(ReconnectingLines(), 4) << "one notice";
}

TEST_F(Reconnection, TheDefaultPaceIsOneAttemptInMoreThanThreeSecondsAndAHundredAndOneTries) {
    // Uses the default values of ReconnectTiming instead of short ones made for a test.
    client_->setReconnectTiming(ReconnectTiming{});
    ScriptedServer game, login;
    pointLoginAt(login.port());
    game.accept().close();
    for (int i = 0; i < 101; ++i) login.accept().expect("login", request(2001, 23, "hero01/pw1234"));
    game.run();
    login.run();
    enterWorld(game);
    ASSERT_TRUE(pumpUntil([&] { return login.stepsDone() >= 2; }));
    // done is the number of logins the server has received, so each round brings in the next one.
    for (int done = 1; done < 101; ++done) {
        const int64_t last = client_->getLastReconnectTime();
        clock_.advance(3000); // not yet: more than 3,000 ms must pass
        pump();
        EXPECT_EQ(client_->getLastReconnectTime(), last) << done;
        clock_.advance(1);
        // Only the test moves the clock, so the attempt must carry exactly this time.
        ASSERT_TRUE(waitFor([&] { return client_->getLastReconnectTime() == last + 3001; })) << done;
        // With two steps for each login, the second has arrived at step 4. Waiting for it keeps
        // the clock from running ahead of the server.
        ASSERT_TRUE(waitFor([&] { return login.stepsDone() >= 2 * (done + 1); })) << done;
        // In the last round the 101st try has been made and the thread may already have cleared
        // the flag, so its value is not checked.
        if (done < 100) {
            EXPECT_TRUE(g_ReconnectNetwork.load()) << done;
        }
    }
    ASSERT_TRUE(login.waitDone(testsupport::kRealTimeBoundMs));
    expectClean(login, "login");
    EXPECT_TRUE(waitFor([] { return !g_ReconnectNetwork.load(); })) << "gives up after the 101st try";
}

// Both servers hang up right behind their redirect, so the client sees the end of a connection
// while the redirect may still be waiting in its queue. It has to follow the redirect all the
// same.
TEST_F(Reconnection, ALoginAndACharacterServerThatCloseRightAfterTheirRedirectsAreFollowed) {
    ScriptedServer game, login, select, game2;
    pointLoginAt(login.port());
    game.accept().close();
    scriptTheRoad(login, select, game2, true);
    for (ScriptedServer* s : {&game, &login, &select, &game2}) s->run();
    enterWorld(game);
    expectTheRoadWalked(login, select, game2);
    expectClean(game, "game");
}

// What a game server said just before it dropped the connection counts
// while no newer connection has replaced it, and steers nothing once one has.
// Whatever the last words of a dropped game server say (a notice 658, a
// redirect 525), the reconnection walks the whole road to the next one.
TEST_F(Reconnection, FramesLeftByTheDroppedConnectionDoNotSteerTheNextOne) {
    ScriptedServer game, login, select, game2;
    pointLoginAt(login.port());
    // The game server's last words, a notice 658 among them, are still
    // queued when its connection drops.
    game.accept()
        .send(ScriptedServer::Message(658, 0, 0, 0, 0, 0, "bye") + ScriptedServer::Message(525, 0, 0, 0, 0, 0, "127.0.0.1/1"))
        .close();
    scriptTheRoad(login, select, game2);
    for (ScriptedServer* s : {&game, &login, &select, &game2}) s->run();
    enterWorld(game);
    // Waits without pumping, so both messages are still in the queue for the count below.
    ASSERT_TRUE(waitFor([] { return g_ReconnectNetwork.load(); }));
    ASSERT_EQ(client_->getMessageCount(), 2u);
    expectTheRoadWalked(login, select, game2);
    expectClean(game, "game");
}

// Runs the same six messages twice. While no new connection exists they still change the game's
// state; once the login has gone out on a new connection they must change nothing. In neither case
// may the 658 end the reconnection or the 525 send the client to port 1.
TEST_F(Reconnection, TheLastWordsOfADroppedGameServerCountUntilANewConnectionReplacesIt) {
    TClientMagic magic;
    magic.MagicId = 7;
    // Each message in the middle leaves a trace to look for later: the chat line sets g_boDealEnd,
    // 210 adds the ability with MagicId 7, and 633 with 634 empties the map title.
    const std::string lastWords =
        ScriptedServer::Message(658, 0, 0, 0, 0, 0, "bye") +
        ScriptedServer::Message(100, 0, 0, 0, 0, 0, CharsetConvert::u2a("【提示】您已经确认交易了。")) +
        ScriptedServer::Frame(ODClient::EncodeMessage(ODClient::MakeDefaultMsg(210, 0, 0, 0, 0, 0)) +
                              ODClient::EncodeBuffer(&magic, sizeof magic)) +
        ScriptedServer::Message(633, 0, 0, 0, 0, 0) + ScriptedServer::Message(634, 0, 120, 130, 0, 0, "3") +
        ScriptedServer::Message(525, 0, 0, 0, 0, 0, "127.0.0.1/1");
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "still current");
        ScriptedServer game, login;
        // Still current: the login server refuses, so no connect succeeds.
        if (replaced) {
            pointLoginAt(login.port());
            login.accept().expect("login", request(2001, 23, "hero01/pw1234"));
            login.run();
        } else {
            pointLoginAt(refusingPort());
        }
        game.accept().send(lastWords).close();
        game.run();
        // Creates the player's own actor, as the assertion below confirms, before any message is
        // handled.
        SceneManager::GetInstance()->getGameLayer()->SendMsg(50, 1, 100, 100, 4, 0, 0, 0, "", 0);
        ASSERT_NE(g_MySelf, nullptr);
        g_boDealEnd = false;
        g_sMapTitle = "the old map";
        enterWorld(game);
        // No frames run here, so all six messages must still be queued when the connection is
        // gone.
        ASSERT_TRUE(waitFor([&] { return g_ReconnectNetwork.load() && !client_->isConnected(); }));
        ASSERT_EQ(client_->getMessageCount(), 6u);
        // The reconnection starts on the main thread; in the case of a
        // replacement the play layer does not take its frames before the new
        // connection is made.
        GameScene* world = SceneManager::GetInstance()->getGameLayer();
        // Without this, the frames that start the reconnect thread would also handle the queued
        // messages while the old connection was still the latest.
        if (replaced) world->unscheduleUpdate();
        // Two frames, one for the hand-over and one for the callback. pump() would not do, since
        // it also empties the message queue.
        frame(0);
        frame(0);
        if (replaced) {
            EXPECT_TRUE(waitFor([&] { return login.done(); })) << "the login went out on a new connection";
            world->scheduleUpdate();
        }
        pump();
        EXPECT_EQ(g_boDealEnd, !replaced) << "the chat line";
        EXPECT_EQ(std::count_if(g_MagicList.begin(), g_MagicList.end(), [](const TClientMagic* m) { return m->MagicId == 7; }),
                  replaced ? 0 : 1)
            << "the ability";
        EXPECT_EQ(g_sMapTitle.empty(), !replaced) << "the map change";
        EXPECT_TRUE(g_ReconnectNetwork.load()) << "a notice 658 from the world does not end the reconnection";
        EXPECT_NE(client_->getServerPort(), 1) << "nor does an old redirect steer it";
        expectClean(game, "game");
        expectClean(login, "login");
        // The next case starts from a world without a connection.
        SceneManager::GetInstance()->changeSceneEx(SCENE_LOADING, 0);
        g_ReconnectNetwork = false;
        client_->disConnect();
        // The queue is cleared only after the threads have ended, so none of them can add to it
        // afterwards.
        ASSERT_TRUE(waitFor([&] { return client_->getRunningThreads() == 0; }));
        client_->clearMessageQueue();
        client_->setLastReconnectTime(0);
        // The list owns these objects, which were created while the 210 was handled, so they are
        // deleted here.
        for (TClientMagic* m : g_MagicList) delete m;
        g_MagicList.clear();
        g_boDealEnd = false;
        SceneManager::GetInstance()->getGameLayer()->CleanAllObjects();
        // Actors left in the free list after the clean-up are deleted too, so the next round
        // starts with none.
        for (TActor* a : g_FreeActorList) delete a;
        g_FreeActorList.clear();
    }
}

// Logs out while the reconnect thread is stuck in a connect, and checks that the main thread
// neither waits for it nor loses the new connection to it.
TEST_F(Reconnection, ALogoutDuringAnAttemptOnAnUnreachableServerWaitsForNoConnect) {
    nettest::HungListener hung; // takes no more connections: an attempt there hangs
    ASSERT_TRUE(hung.ok());
    ScriptedServer game, select;
    pointLoginAt(hung.port());
    // The logout takes the character server's address from these globals, and its first request
    // carries the Certification set below.
    g_sSelChrAddr = "127.0.0.1";
    g_nSelChrPort = select.port();
    Certification = 4321;
    game.accept().close();
    select.accept().expect("query characters", request(100, 0, "hero01/4321"));
    game.run();
    select.run();
    // With 20 seconds here, frames that waited for the connect would clearly miss the limit of 2
    // seconds below.
    client_->GetSocket()->setConnectTimeoutMs(20000);
    enterWorld(game);
    ASSERT_TRUE(pumpUntil([&] { return client_->getLastReconnectTime() != 0; })) << "an attempt began";
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // well inside its connect

    // Back to the character layer, which connects to its server 0.3 s later.
    const auto start = std::chrono::steady_clock::now();
    AppLogoutCallback(PROMPT_BTN_CONFIRM);
    frame(16);
    // These 300 ms bring the delayed connect due; the short frames around it let the scene change
    // and the callback run.
    frame(300);
    frame(16);
    const auto took = std::chrono::steady_clock::now() - start;
    // Far below the connect time-out the frames would otherwise wait for.
    EXPECT_LT(took, std::chrono::seconds(2));
    ASSERT_TRUE(select.waitDone(5000));
    expectClean(select, "select");
    EXPECT_FALSE(g_ReconnectNetwork.load()) << "the reconnection ended with the game";
    EXPECT_EQ(client_->getServerPort(), select.port());
    // The stuck attempt must end as well, although nothing ever accepted its connection.
    EXPECT_TRUE(waitFor([&] { return client_->getRunningThreads() == 1; })) << "only the character server's receive thread";
    EXPECT_TRUE(client_->isConnected());
    expectClean(game, "game");
}

// The game server begins a map change with 633 and resets the connection before any 634, so
// nothing from that server will finish it. The client must leave the moving state by the time the
// road is walked.
TEST_F(Reconnection, ADropEndsTheMapChangeItInterrupted) {
    ScriptedServer game, login, select, game2;
    pointLoginAt(login.port());
    // Set by the test and read in the server's script, which runs beside it; the reset waits until
    // the client has started the map change.
    std::atomic<bool> moving{false};
    game.accept()
        .send(ScriptedServer::Message(633, 0, 0, 0, 0, 0))
        .call([&] { waitFor([&] { return moving.load(); }); })
        .reset();
    scriptTheRoad(login, select, game2);
    for (ScriptedServer* s : {&game, &login, &select, &game2}) s->run();
    SceneManager::GetInstance()->getGameLayer()->SendMsg(50, 1, 100, 100, 4, 0, 0, 0, "", 0);
    ASSERT_NE(g_MySelf, nullptr);
    enterWorld(game);
    ASSERT_TRUE(pumpUntil([] { return g_boMapMoving; })) << "the map change starts";
    moving = true;
    expectTheRoadWalked(login, select, game2);
    EXPECT_FALSE(g_boMapMoving);
    // Cleared even if the check above failed, so that the state does not reach the tests that
    // follow.
    g_boMapMoving = false;
    SceneManager::GetInstance()->getGameLayer()->CleanAllObjects();
}

TEST_F(Reconnection, ANoticeWhoseConnectionDroppedOnTheWayStartsTheReconnectionAgain) {
    ScriptedServer login;
    pointLoginAt(login.port());
    login.accept().expect("login", request(2001, 23, "hero01/pw1234"));
    login.run();
    SceneManager::GetInstance()->changeSceneEx(SCENE_GAME, 0);
    // The 658 was taken from the queue while its connection lived; the
    // connection dropped before it was handled, and its end found the
    // reconnection still running.
    g_ReconnectNetwork = true;
    // Hands the message straight to the decoder, past the queue, so it arrives without the '#' and
    // '!' marks.
    MsgProcessManager::GetInstance()->DecodeMessagePacket(
        ODClient::EncodeMessage(ODClient::MakeDefaultMsg(658, 0, 0, 0, 0, 0)));
    EXPECT_TRUE(g_ReconnectNetwork.load());
    // The flag alone would also stay set if nothing happened, so the login reaching the server is
    // the proof that a reconnection was started.
    ASSERT_TRUE(pumpUntil([&] { return login.done(); }));
    expectClean(login, "login");
}

} // namespace
