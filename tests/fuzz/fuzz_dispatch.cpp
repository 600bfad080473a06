// Feeds arbitrary server messages to the dispatch in the phase the input
// chooses: in play with an own actor, at login (no own actor yet), while the
// connection is being mended, and during a map change. Raw texts, and
// headers of any code with any fields and a body as it stands or encoded,
// so that every route and handler meets short, long and malformed input.
// Nothing leaves the machine: downloads point at a closed loopback port, the
// address opener is the program "true", and the servers a reply names are
// given up on after a few milliseconds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "actors/Actor.h"
#include "core/ServerList.h"
#include "engine/platform/UrlOpener.h"
#include "messages/MsgProcessManager.h"
#include "net/ODClient.h"
#include "net/ODSocket.h"
#include "scene/SceneGlobals.h"
#include "tests/support/HeadlessPlay.h"
#include "tests/support/ItemRecords.h"

namespace {

GameScene* setUp() {
    GameScene* game = testsupport::StartHeadlessPlay("halcyra-fuzz-dispatch-");
    WebUrl = "http://127.0.0.1:9/";
    engine::UrlOpener::setCommand("true");
    ODClient* client = ODClient::GetInstance();
    client->init();
    if (ODSocket* socket = client->GetSocket()) socket->setConnectTimeoutMs(5);
    return game;
}

// The phase of the dispatch an input plays in (bits 1 and 2 of its first byte).
enum class Phase { Play, Login, Reconnecting, MapChange };

uint16_t u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GameScene* game = setUp();
    if (size < 1) return 0;
    const auto phase = static_cast<Phase>((data[0] >> 1) & 3);
    // Each run but a login one starts in the world with the own actor and
    // two others.
    g_ReconnectNetwork = phase == Phase::Reconnecting;
    g_boMapMoving = phase == Phase::MapChange;
    if (phase != Phase::Login) {
        game->SendMsg(50, 1, 100, 100, 4, 0, 0, 0, "", 0);
        game->NewActor(7, 101, 100, 2, 60, 0, 0);
        game->NewActor(8, 99, 101, 2, 0, 0, 0);
    }

    MsgProcessManager* dispatch = MsgProcessManager::GetInstance();
    const bool structured = data[0] & 1;
    const bool encodeBody = data[0] & 8;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (!structured) {
        // Raw texts, one per line.
        size_t start = 0;
        while (start <= rest.size()) {
            const size_t end = rest.find('\n', start);
            dispatch->DecodeMessagePacket(rest.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    } else if (rest.size() >= 12) {
        // A header of the given fields, the object among the known actors
        // half of the time, then the body as it stands.
        const auto* p = reinterpret_cast<const uint8_t*>(rest.data());
        static const int kKnown[] = {1, 7, 8, 9};
        int object = static_cast<int32_t>(p[2] | p[3] << 8 | p[4] << 16 | static_cast<uint32_t>(p[5]) << 24);
        if (p[2] & 1) object = kKnown[p[3] & 3];
        const TDefaultMessage m = ODClient::MakeDefaultMsg(u16(p), object, u16(p + 6), u16(p + 8), u16(p + 10), p[4]);
        const std::string body = rest.substr(12);
        dispatch->DecodeMessagePacket(ODClient::EncodeMessage(m) +
                                      (encodeBody ? ODClient::EncodeBuffer(body.data(), int(body.size())) : body));
        game->RendActorMove(true);
    }
    // Whatever happened, the connection a reply opened is closed, the phase
    // ended, the world cleared, every removed actor freed and every item a
    // message brought handed back.
    ODClient::GetInstance()->disConnect();
    g_ReconnectNetwork = false;
    g_boMapMoving = false;
    testsupport::ResetItemState();
    testsupport::ClearTheWorld(game);
    testsupport::ClearWhatTheRunLeft();
    return 0;
}
