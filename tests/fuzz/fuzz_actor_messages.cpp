// Feeds actor messages (actions, records, names, health, struck, deaths)
// about the own actor and a neighbour, with header fields and record words
// taken from the input or from the ends of their range, then lets the
// actors take their queues and the ground events run, so that hit points,
// levels and their differences at the ends of the 32-bit range pass through
// every sum the client makes of them. The UI library is there, so that hit
// markers and damage numbers are placed and drawn as in play.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "actors/Actor.h"
#include "actors/ActorOptions.h"
#include "actors/ClEvent.h"
#include "engine/platform/FileUtils.h"
#include "images/AsyncLoader.h"
#include "images/ImageLibs.h"
#include "messages/MsgProcessManager.h"
#include "net/ODClient.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"
#include "tests/support/ActorLibraries.h"
#include "tests/support/HeadlessPlay.h"

namespace {

// The actor messages of the game phase, and the own ability record.
const int kCodes[] = {4,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,    21,    22,   23,
                      24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 41, 42, 52, 53, 57,    58,    59,   60,
                      70, 71, 72, 73, 85, 91, 93, 94, 95, 96, 97, 98, 803, 20018, 20064, 20110};
// Values at and near the ends of the ranges.
const int32_t kEnds[] = {INT32_MIN, INT32_MIN + 1, -65536, -1, 0, 1, 2, 39, 40, 41, 65535, INT32_MAX - 1, INT32_MAX};

int32_t Word(const uint8_t* d) {
    // Either an end of the range or the four bytes themselves.
    if (d[0] & 1) return kEnds[d[1] % (sizeof kEnds / sizeof kEnds[0])];
    int32_t v;
    std::memcpy(&v, d, sizeof v);
    return v;
}

// The play layer with its drawing layers and the UI library of the hit
// marker (45) and the damage digits (63), decoded before the first input.
GameScene* StartPlay() {
    GameScene* game = testsupport::StartHeadlessPlay("halcyra-fuzz-actor-messages-");
    const std::string dir = engine::FileUtils::getInstance().getWritablePath();
    testsupport::WriteTracedLibrary(dir, "data/ui_android.psk", 64, 1, 8, 8);
    LoadKXImagesLib();
    game->GameInitialize();
    if (g_WUCPrguseImages)
        for (int frame : {45, 63}) g_WUCPrguseImages->GetCachedImage(frame, nullptr, nullptr);
    AsyncLoader::GetInstance()->WaitIdle(10000);
    return game;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GameScene* game = StartPlay();
    if (size < 12) return 0;
    g_boMapMoving = false;
    g_ReconnectNetwork = false;
    g_boShowHPMPItem = data[0] & 1;
    game->SendMsg(50, 1, 100, 100, 4, 0, 0, 0, "", 0);
    game->NewActor(2, 101, 100, 4, 0, 0, 0);
    // The actors' level and hit points start at the ends too.
    for (TActor* a : {game->FindActor(1), game->FindActor(2)}) {
        if (!a) continue;
        a->Ability.CharLevel = Word(data + 1);
        a->Ability.HP = Word(data + 5);
    }

    // Then messages: code, actor, three words for the header, the number
    // of record words that follow, and whether a "/" and a second record
    // (the struck message's health) follow too.
    size_t at = 9;
    while (at + 6 <= size) {
        const int code = kCodes[data[at] % (sizeof kCodes / sizeof kCodes[0])];
        const int object = (data[at + 1] & 1) ? 1 : (data[at + 1] & 2) ? 2 : int(int8_t(data[at + 1]));
        const int p1 = 100 + data[at + 2] % 3, p2 = 100 + data[at + 3] % 3;
        const int p3 = data[at + 4];
        const size_t words = data[at + 5] % 12;
        const bool second = data[at + 5] & 0x80;
        at += 6;
        std::string record, health;
        for (size_t w = 0; w < words && at + 2 <= size; ++w, at += std::min<size_t>(4, size - at)) {
            uint8_t four[4] = {};
            std::memcpy(four, data + at, std::min<size_t>(4, size - at));
            const int32_t v = Word(four);
            record.append(reinterpret_cast<const char*>(&v), sizeof v);
        }
        for (size_t w = 0; second && w < 3 && at + 2 <= size; ++w, at += std::min<size_t>(4, size - at)) {
            uint8_t four[4] = {};
            std::memcpy(four, data + at, std::min<size_t>(4, size - at));
            const int32_t v = Word(four);
            health.append(reinterpret_cast<const char*>(&v), sizeof v);
        }
        std::string body = ODClient::EncodeBuffer(record.data(), int(record.size()));
        if (second) body += "/" + ODClient::EncodeBuffer(health.data(), int(health.size()));
        MsgProcessManager::GetInstance()->DecodeMessagePacket(
            ODClient::EncodeMessage(ODClient::MakeDefaultMsg(code, object, p1, p2, p3, (data[at - 1] & 4) ? 888 : 0)) +
            body);
        // The actors take what was queued; the ground events run.
        game->PlayScene_optimize(0.05f);
        EventMan.Execute();
    }
    EventMan.ClearEvents();
    EventMan.EffectList.clear();
    g_FocusCret = nullptr;
    g_TargetCret = nullptr;
    g_MagicTarget = nullptr;
    testsupport::ClearTheWorld(game);
    return 0;
}
