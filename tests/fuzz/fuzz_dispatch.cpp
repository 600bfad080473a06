// Feeds arbitrary server messages to the dispatch with an own actor in the
// world: raw texts, and headers of any code with any fields and body, so
// that every route and handler meets short, long and malformed input.
// Nothing leaves the machine: downloads point at a closed loopback port and
// the address opener is the program "true".
#include <cstddef>
#include <cstdint>
#include <string>

#include "actors/Actor.h"
#include "core/ServerList.h"
#include "engine/platform/UrlOpener.h"
#include "messages/MsgProcessManager.h"
#include "net/ODClient.h"
#include "scene/SceneGlobals.h"
#include "tests/support/HeadlessPlay.h"

namespace {

GameScene* setUp() {
    GameScene* game = testsupport::StartHeadlessPlay("halcyra-fuzz-dispatch-");
    WebUrl = "http://127.0.0.1:9/";
    engine::UrlOpener::setCommand("true");
    return game;
}

uint16_t u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GameScene* game = setUp();
    if (size < 1) return 0;
    // Each run starts in the world with the own actor and two others.
    g_ReconnectNetwork = false;
    g_boMapMoving = false;
    game->SendMsg(50, 1, 100, 100, 4, 0, 0, 0, "", 0);
    game->NewActor(7, 101, 100, 2, 60, 0, 0);
    game->NewActor(8, 99, 101, 2, 0, 0, 0);

    MsgProcessManager* dispatch = MsgProcessManager::GetInstance();
    const bool structured = data[0] & 1;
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
        dispatch->DecodeMessagePacket(ODClient::EncodeMessage(m) + rest.substr(12));
        game->RendActorMove(true);
    }
    // Whatever happened, the world is cleared and every removed actor freed.
    game->CleanAllObjects();
    for (TActor* a : g_FreeActorList) delete a;
    g_FreeActorList.clear();
    return 0;
}
