// The dispatch and the play step with a crowd: 10,000 mixed actor messages
// through DecodeMessagePacket (ns per message, and as a ratio to decoding
// the same headers and bodies alone), and one play step with 300 actors
// (as a share of a 60 fps frame).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "actors/Actor.h"
#include "bench/BenchTiming.h"
#include "messages/MsgProcessManager.h"
#include "net/ODClient.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"
#include "support/HeadlessPlay.h"

namespace {

constexpr int kActors = 300;
constexpr int kMessages = 10000;
constexpr double kFrameSeconds = 1.0 / 60;

#pragma pack(push, 1)
// Seven packed int32 fields, 28 bytes, encoded raw as a message body: their order, width and
// packing are part of the message, so a moved field changes what the dispatch reads.
struct ActorRecord {
    int32_t Feature = 60, State = 0, FeatureEx = 0, Level = 12, HP = 80, MaxHP = 100, Unused = 0;
};
struct Health {
    int32_t HP = 70, MP = 5, MaxHP = 100;
};
struct Struck {
    int32_t Feature = 60, State = 0, FeatureEx = 0, Extra = 0, X = 0;
};
#pragma pack(pop)

// Built on the first call and kept for the process, so both benchmarks share one crowd and the
// later one starts from the state the earlier one left.
GameScene* world() {
    static GameScene* game = [] {
        GameScene* g = testsupport::StartHeadlessPlay("halcyra-bench-dispatch-");
        g->SendMsg(50, 1, 500, 500, 4, 0, 0, 0, "", 0);
        // Ids run from 1000 to 1299 in rows of 40 cells: i = 299 stands at x 499, y 487.
        // messages() takes its ids from the same range.
        for (int i = 0; i < kActors; ++i)
            g->NewActor(1000 + i, static_cast<uint16_t>(480 + i % 40), static_cast<uint16_t>(480 + i / 40), 4, 60, 0,
                        0);
        return g;
    }();
    return game;
}

// `body` must be encoded already, since it is appended to the encoded header as it stands; an
// empty one leaves the header alone.
std::string frame(int code, int object, int p1, int p2, int p3, int extra, const std::string& body) {
    return ODClient::EncodeMessage(ODClient::MakeDefaultMsg(code, object, p1, p2, p3, extra)) + body;
}

// Walks, runs, actions, hits, health, names and targets about the crowd.
const std::vector<std::string>& messages() {
    static const std::vector<std::string> list = [] {
        const ActorRecord actor;
        const Health hp;
        const Struck hit;
        const std::string record = ODClient::EncodeBuffer(&actor, sizeof actor);
        const std::string health = ODClient::EncodeBuffer(&hp, sizeof hp);
        // The two records are encoded apart and the slash between them is left unencoded.
        const std::string struck = ODClient::EncodeBuffer(&hit, sizeof hit) + "/" + health;
        const std::string named = record + ODClient::EncodeString("Wolf\\Lv.12/180");
        std::vector<std::string> out;
        for (int i = 0; i < kMessages; ++i) {
            // 7919 % 300 is 119, which shares no factor with 300, so any 300 messages in a row
            // reach each actor once: ids 1000, 1119, 1238, 1057 and so on.
            const int id = 1000 + (i * 7919) % kActors;
            const int x = 480 + i % 40, y = 480 + i % 13;
            switch (i % 8) {
            case 0: out.push_back(frame(11, id, x, y, 2, 0, record)); break;
            case 1: out.push_back(frame(13, id, x, y, 3, 0, record)); break;
            case 2: out.push_back(frame(4, id, x, y, 2, 0, "")); break;
            case 3: out.push_back(frame(14, id, x, y, 6, 0, "")); break;
            case 4: out.push_back(frame(31, id, 0, 4, 0, 0, struck)); break;
            case 5: out.push_back(frame(53, id, 0, 0, 0, 0, health)); break;
            case 6: out.push_back(frame(10, id, x, y, 2, 0, named)); break;
            default: out.push_back(frame(10, id, x, y, 1, 0, record)); break;
            }
        }
        return out;
    }();
    return list;
}

// No play step runs between dispatch passes, so messages left in the queues would pile up from one
// pass to the next.
void clearQueues(GameScene* g) {
    for (TActor* a : g->ActorList) a->MsgQueue.clear();
}

void BM_DispatchActorMessages(benchmark::State& state) {
    GameScene* g = world();
    const auto& list = messages();
    MsgProcessManager* dispatch = MsgProcessManager::GetInstance();
    const auto run = [&] {
        for (const std::string& m : list) dispatch->DecodeMessagePacket(m);
        clearQueues(g);
    };
    for (auto _ : state) run();
    // One call is already 10,000 messages, so the clock is read after each one. The clearing of
    // the queues is inside the timed call.
    const double seconds = benchtiming::secondsPerCall(run, 300, 1);
    // The baseline: the same headers and bodies decoded, nothing applied.
    const double decodeOnly = benchtiming::secondsPerCall(
        [&] {
            unsigned char body[64];
            for (const std::string& m : list) {
                TDefaultMessage h = ODClient::DecodeMessage(m);
                benchmark::DoNotOptimize(h);
                // The header takes the first 22 characters. Codes 4 and 14 have no body, and
                // substr(22) then gives an empty string. The copy it makes counts towards the
                // baseline.
                ODClient::DecodeBuffer(m.substr(22), body, sizeof body);
                benchmark::DoNotOptimize(body);
            }
        },
        300, 1);
    state.counters["ns_per_message"] = seconds / kMessages * 1e9;
    state.counters["ratio_to_decode"] = seconds / decodeOnly;
    state.counters["share_of_frame"] = seconds / kFrameSeconds;
}

void BM_PlayStep300Actors(benchmark::State& state) {
    GameScene* g = world();
    // Every actor walks to and fro, so each step has moves to make.
    const auto step = [&] {
        // An even x steps to x + 1 and an odd one to x - 1, so an actor goes 480, 481, 480 and
        // never drifts away. Busy actors get no second walk.
        for (TActor* a : g->ActorList)
            if (a->IsIdle() && a != g_MySelf)
                a->SendMsg(11, a->CellX + 1 - (a->CellX & 1) * 2, a->CellY, 2, 60, 0, 0, "", 0);
        testsupport::HeadlessClock().advance(16);
        g->PlayScene_optimize(0.034f);
    };
    for (auto _ : state) step();
    const double seconds = benchtiming::secondsPerCall(step, 300, 1);
    state.counters["us_per_step"] = seconds * 1e6;
    state.counters["share_of_frame"] = seconds / kFrameSeconds;
}

BENCHMARK(BM_DispatchActorMessages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayStep300Actors)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
