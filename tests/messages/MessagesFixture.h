#pragma once
// The dispatch on a clean play layer: the scene manager's layers exist, no
// own actor, no map change or reconnection under way, empty lists; helpers
// build server messages and hand them to the dispatch.
#include <string>

#include "actors/Actor.h"
#include "core/SceneManager.h"
#include "engine/core/Log.h"
#include "messages/MsgProcessManager.h"
#include "net/ODClient.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"
#include "support/EngineFixture.h"

namespace messagestest {

class MessagesFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A header message: 22 codec characters and `body` as it stands.
    static std::string Message(int code, int object = 0, int p1 = 0, int p2 = 0, int p3 = 0, int extra = 0,
                               const std::string& body = "");
    // The codec form of a record.
    template <class T>
    static std::string Record(const T& record) {
        return ODClient::EncodeBuffer(&record, sizeof record);
    }
    static std::string Text(const std::string& gbk) { return ODClient::EncodeString(gbk.c_str()); }
    void Deliver(const std::string& frame) { MsgProcessManager::GetInstance()->DecodeMessagePacket(frame); }

    GameScene* game() const { return SceneManager::GetInstance()->getGameLayer(); }
    // An actor of the list made as the receiver makes it.
    TActor* AddActor(int id, int x, int y, int race = 0);
    // The own actor, logged on at (x, y).
    TActor* LogOn(int id, int x, int y);
    // Removes every actor and deletes the free list at once.
    void ClearWorld();

    std::vector<std::string> logLines_;
    engine::LogSink savedSink_;
};

// The 28-byte actor record.
#pragma pack(push, 1)
struct ActorRecord {
    int32_t Feature = 0, State = 0, FeatureEx = 0, Level = 0, HP = 0, MaxHP = 0, Unused = 0;
};
#pragma pack(pop)

} // namespace messagestest
