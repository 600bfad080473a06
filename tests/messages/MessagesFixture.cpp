/*
 * Puts the global scene, actor and log state into a known condition around each test, and builds
 * the frames and actors that tests work with. The engine fixture is set up first and torn down
 * last, so the scene work in between runs inside its lifetime.
 */
#include "messages/MessagesFixture.h"

#include "net/ODClient.h"
#include "scene/PlayerAction.h"

namespace messagestest {

void MessagesFixture::SetUp() {
    EngineFixture::SetUp();
    SceneManager::GetInstance()->initScene();
    ClearWorld();
    g_ReconnectNetwork = false;
    g_boMapMoving = false;
    ActionLock = false;
    logLines_.clear();
    // The sink captures this fixture, so TearDown must put the saved one back before the object
    // goes away.
    savedSink_ = engine::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
}

void MessagesFixture::TearDown() {
    engine::setLogSink(savedSink_);
    ClearWorld();
    g_ReconnectNetwork = false;
    g_boMapMoving = false;
    SceneManager::GetInstance()->changeSceneEx(SCENE_LOADING, 0);
    ODClient::GetInstance()->clearMessageQueue();
    EngineFixture::TearDown();
}

std::string MessagesFixture::Message(int code, int object, int p1, int p2, int p3, int extra, const std::string& body) {
    return ODClient::EncodeMessage(ODClient::MakeDefaultMsg(code, object, p1, p2, p3, extra)) + body;
}

TActor* MessagesFixture::AddActor(int id, int x, int y, int race) {
    return game()->NewActor(id, static_cast<uint16_t>(x), static_cast<uint16_t>(y), 4, race, 0, 0);
}

TActor* MessagesFixture::LogOn(int id, int x, int y) {
    game()->SendMsg(50, id, x, y, 4, 0, 0, 0, "", 0);
    return g_MySelf;
}

void MessagesFixture::ClearWorld() {
    game()->CleanAllObjects();
    for (TActor* a : g_FreeActorList) delete a;
    g_FreeActorList.clear();
    // Cleared last, so that it cannot point at an actor deleted above.
    g_MySelf = nullptr;
}

} // namespace messagestest
