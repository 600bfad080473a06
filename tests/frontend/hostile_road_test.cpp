// The hostile road: the main road to the play layer, then a game server that
// sends seeded rounds of random and mutated frames and drops the connection
// at random moments (plainly, during a map change, with frames still queued,
// in the middle of a frame), again and again. The client must stay alive,
// come back after every drop, answer a logon promptly after every recovery
// (within 2 s of an idle machine's time), send its keep-alive every 30 s of
// its clock and keep its memory bounded.
//
// HALCYRA_HOSTILE_SEEDS="7,1234" runs other seeds; HALCYRA_HOSTILE_SECONDS
// makes each seed's road about that long, HALCYRA_HOSTILE_CONNECTIONS makes
// it that many game connections. A failure names its seed. Apart from these,
// one seed walks 30 connections to check that memory levels off.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// From the address or thread sanitizer's runtime.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#define HALCYRA_HEAP_IN_USE 1
#endif

#include "actors/Actor.h"
#include "core/SceneManager.h"
#include "messages/GroupMessages.h"
#include "messages/MerchantReplies.h"
#include "messages/ReplyRecords.h"
#include "net/ODClient.h"
#include "scene/GameScene.h"
#include "scene/ItemLists.h"
#include "scene/SceneGlobals.h"
#include "support/MainRoad.h"
#include "support/WaitFor.h"

namespace {

using testsupport::MainRoad;
using testsupport::Road;
using testsupport::ScriptedServer;
using namespace testsupport::road;

std::vector<uint32_t> HostileSeeds() {
    std::vector<uint32_t> seeds;
    if (const char* e = std::getenv("HALCYRA_HOSTILE_SEEDS"); e && *e) {
        std::stringstream in(e);
        std::string piece;
        while (std::getline(in, piece, ','))
            if (!piece.empty()) seeds.push_back(uint32_t(std::strtoul(piece.c_str(), nullptr, 10)));
    }
    if (seeds.empty()) seeds = {1, 2, 3};
    return seeds;
}

// One road: its seed and its game connections, each a stretch of hostile
// rounds ended by a drop (the last one by a probe instead). A long road's
// stretches are longer.
struct HostileCase {
    uint32_t seed;
    int connections;
    bool longStretches;
};
// Also the end of the test's name in ctest, whose record of the tests'
// times breaks at a space.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << "seed" << c.seed << "_" << c.connections << "connections" << (c.longStretches ? "_long" : "");
}

std::vector<HostileCase> HostileCases() {
    const char* seconds = std::getenv("HALCYRA_HOSTILE_SECONDS");
    const bool longStretches = seconds && *seconds;
    int connections = longStretches ? std::max(4, std::atoi(seconds) / 5) : 5;
    if (const char* e = std::getenv("HALCYRA_HOSTILE_CONNECTIONS"); e && *e) connections = std::max(1, std::atoi(e));
    std::vector<HostileCase> cases;
    for (uint32_t seed : HostileSeeds()) cases.push_back({seed, connections, longStretches});
    return cases;
}

// Memory the client holds: the heap in use under the address or thread
// sanitizer (whose runtimes keep freed blocks and their own shadow of the
// heap resident), else the resident set.
int64_t MemoryInUse() {
#ifdef HALCYRA_HEAP_IN_USE
    return int64_t(__sanitizer_get_current_allocated_bytes());
#else
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return int64_t(resident) * sysconf(_SC_PAGESIZE);
#endif
}

// The codes a game server sends in play, less those that start or end a map
// change or the logon (the road sends those itself) and those that the
// client answers with the logon's own request.
const std::vector<int>& PlayCodes() {
    static const std::vector<int> codes = [] {
        std::vector<int> c = {4, 41, 42, 53, 57, 58, 59, 60, 70, 71, 72, 73, 85, 91, 93, 803, 40, 44, 45, 46, 52, 54, 55,
                              12345, 20002, 20018, 20024, 20040, 20064, 20092, 20094, 20096, 20110, 20113, 20114,
                              20129, 20133, 20141, 20142, 20143, 20166, 22001, 22003, 24114, 24120, 50001, 50010,
                              60001, 60002, 60004, 60005, 60100, 62222, 65037, 2500, 3030, 5001, 5065, 9001, 9004,
                              9005, 9051, 9054, 9056, 9058, 9059, 9060, 9064, 9067, 9069, 9100, 9111, 9600, 9602,
                              9701, 9703, 9713, 9714, 9800, 9802, 9804, 9820, 9822, 9829, 9830, 9835, 9900, 9912,
                              9916, 9918, 9921, 9990, 9999, 10000, 118, 600, 601, 713, 714, 716, 780, 782, 800, 801,
                              804, 805, 806, 807, 812, 813};
        for (int k = 6; k <= 34; ++k) c.push_back(k);
        for (int k = 94; k <= 104; ++k) c.push_back(k);
        for (int k : {200, 201, 202, 203, 210, 211, 212, 610, 611, 612, 614, 615, 616, 619, 620, 621, 622}) c.push_back(k);
        for (int k = 635; k <= 657; ++k)
            if (k != 641) c.push_back(k);
        for (int k = 659; k <= 688; ++k)
            if (k != 679 && k != 680) c.push_back(k);
        for (int k = 701; k <= 711; ++k) c.push_back(k);
        for (int k = 750; k <= 771; ++k)
            if (k != 755 && k != 764 && k != 765) c.push_back(k);
        for (int k = 1100; k <= 1104; ++k) c.push_back(k);
        return c;
    }();
    return codes;
}

bool IsPlayCode(int code) {
    for (int steered : {50, 51, 528, 633, 634, 658, 24111, 24123})
        if (code == steered) return false;
    return true;
}

// Seeded frames of the kinds a broken or hostile server sends.
class Garbage {
public:
    explicit Garbage(uint32_t seed) : rng_(seed) {}

    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    template <class T>
    const T& Pick(const std::vector<T>& v) { return v[size_t(Between(0, int(v.size()) - 1))]; }

    std::string Codec(size_t n) {
        std::string s(n, '<');
        for (char& c : s) c = char('<' + Between(0, 63));
        return s;
    }
    std::string Bytes(size_t n) {
        std::string s(n, 0);
        for (char& c : s) c = char(Between(0, 255));
        return s;
    }
    std::string Header(int code) {
        return ODClient::EncodeMessage(ODClient::MakeDefaultMsg(code, Between(-5, 2000), Between(0, 65535),
                                                                Between(0, 65535), Between(0, 65535), Between(-1, 1 << 30)));
    }
    // One frame (or a run of bytes that is not one).
    std::string Frame(bool bigOnes) {
        const int code = Pick(PlayCodes());
        switch (Between(0, bigOnes ? 9 : 8)) {
        case 0: return ScriptedServer::Frame(Header(code) + Codec(size_t(Between(0, 200))));
        case 1: return ScriptedServer::Frame(Header(code) + Codec(size_t(Between(1, 10))));
        case 2: {
            static const std::vector<int> records = {12, 20, 28, 84, 145, 156, 4 * 156};
            const int size = Pick(records);
            return ScriptedServer::Frame(Header(code) + ODClient::EncodeBuffer(Bytes(size_t(size)).data(), size));
        }
        case 3: return ScriptedServer::Frame(Header(code) + Codec(size_t(Between(4096, 65536))));
        case 4: {
            // A random header, unless it happens to be one the road sends itself.
            std::string header = Codec(22);
            while (!IsPlayCode(ODClient::DecodeMessage(header).MsgCode)) header = Codec(22);
            return ScriptedServer::Frame(header + Codec(size_t(Between(0, 300))));
        }
        case 5: {
            static const std::vector<std::string> flags = {"GOOD", "FAIL", "RGOOD", "RFAIL", "LNG", "ULNG", "WID",
                                                           "FIR", "4FIR", "CID", "DAILY", "TWN", "QTWN", "PWR",
                                                           "GOODX", "", "=DIG"};
            return ScriptedServer::Frame("+" + Pick(flags) + (Between(0, 1) ? "/" + Codec(5) : ""));
        }
        case 6: return "#" + Header(code) + Codec(size_t(Between(0, 40))); // never ended: it swallows the next
        case 7: return Bytes(size_t(Between(1, 400)));
        case 8: {
            // A known message with a text body that is a GBK text, valid or not.
            std::string text;
            for (int i = Between(1, 300); i > 0; --i) text += Between(0, 3) ? "\xCA\xD0" : Bytes(1);
            return ScriptedServer::Frame(Header(code) + ODClient::EncodeString(text.c_str()));
        }
        default: return ScriptedServer::Frame(Header(code) + Codec(size_t(Between(64 << 10, 512 << 10))));
        }
    }

private:
    std::mt19937 rng_;
};

enum class Drop { Reset, Close, DuringAMapChange, WithFramesQueued, MidFrame };
const char* Name(Drop d) {
    switch (d) {
    case Drop::Reset: return "reset";
    case Drop::Close: return "close";
    case Drop::DuringAMapChange: return "during a map change";
    case Drop::WithFramesQueued: return "with frames still queued";
    case Drop::MidFrame: return "in the middle of a frame";
    }
    return "";
}

class HostileRoad : public MainRoad, public ::testing::WithParamInterface<HostileCase> {
protected:
    void TearDown() override {
        MainRoad::TearDown();
        // What the garbage filled the lists with goes, so that the leak
        // check at the end of the program sees only what was lost.
        ClearReplyLists();
        FreeShopEntries(g_MyshopItem);
        FreeShopEntries(g_hamshopItem);
        ClearSaveItemList();
        FreeRecords(MenuList);
        for (TClientItem* item : g_MenuItemList) FreeItemRecord(item);
        g_MenuItemList.clear();
        FreeRecords(g_GroupMembers);
    }
    // A valid logon that a live client answers with its logon request, in
    // real time: 2 s on an idle machine, five times that on a busy one.
    static constexpr int kProbeAnswerMs = 5 * 2000;
    void Probe(ScriptedServer& game) {
        // The "!" ends whatever unfinished frame the garbage left open.
        game.send("!" + Logon()).awaitRequest("answer to the logon probe", Exactly(Header(81, 0, 0, 0, 0, kCertification)),
                                              kProbeAnswerMs);
    }
    void WalkTheHostileRoad(const HostileCase& road);
    // The client's clock, read on the server threads.
    int64_t ClientNow() const { return clock_.nowMs(); }
    void Mark(std::vector<int64_t>& at) {
        std::lock_guard<std::mutex> lock(marks_);
        at.push_back(ClientNow());
    }

    std::mutex marks_;
    std::vector<int64_t> playStart_, playEnd_;
    std::atomic<bool> looping_{false};
    std::vector<std::string> drops_;
};

// A death test's child reports no test events: its failures go to its
// error output, which the death test shows when the child fails.
void PrintFailures() {
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int i = 0; i < result->total_part_count(); ++i) {
        const ::testing::TestPartResult& part = result->GetTestPartResult(i);
        if (part.failed())
            std::fprintf(stderr, "%s:%d: Failure\n%s\n", part.file_name() ? part.file_name() : "?", part.line_number(),
                         part.message());
    }
}

// The garbage changes much that the client keeps for the whole process
// (options, lists, the look of the world), so each seed's road runs in a
// process of its own and leaves the tests after it a clean client.
TEST_P(HostileRoad, TheClientOutlivesGarbageAndDropsAndAlwaysComesBack) {
    SCOPED_TRACE("seed " + std::to_string(GetParam().seed));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            WalkTheHostileRoad(GetParam());
            PrintFailures();
            std::fflush(nullptr);
            const int code = ::testing::Test::HasFailure() ? 1 : 0;
            // The child ends here, without its TearDown: the writable
            // directory its SetUp made goes with it.
            testsupport::removeTree(dataDir_);
            std::_Exit(code);
        },
        ::testing::ExitedWithCode(0), "");
}

void HostileRoad::WalkTheHostileRoad(const HostileCase& road) {
    const uint32_t seed = road.seed;
    const int connections = road.connections;
    const bool longRun = road.longStretches;
    SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(connections) + " connections (HALCYRA_HOSTILE_SEEDS=" +
                 std::to_string(seed) + " HALCYRA_HOSTILE_CONNECTIONS=" + std::to_string(connections) +
                 (longRun ? " with the same HALCYRA_HOSTILE_SECONDS" : "") + " repeats it)");
    Garbage g(seed);
    // The bursts' own generator, used on the game server's thread only.
    auto bursts = std::make_shared<Garbage>(seed * 7919u + 1u);

    // The parameter's "/" in the test's name is no part of a map name.
    map_ = "hostile" + std::to_string(seed) + "_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed());
    ServeTheStart();
    testsupport::WriteMapFile(map_, Map());
    ScriptTheLoginServer();
    ScriptTheCharacterServer();
    game_.setClock([this] { return ClientNow(); });
    for (int c = 0; c < connections; ++c) {
        const bool last = c == connections - 1;
        if (c > 0) {
            // The reconnection walks the road again.
            ScriptTheLoginServer();
            ScriptTheCharacterServer();
            game_.accept()
                .expect("client information again", Exactly(ClientInformation()))
                .send(ScriptedServer::Message(658, 0, 0, 0, 0, 0, Gbk(kNotice)))
                .expect("notice accepted again", Exactly(Header(1018, 0, 0, 1000, 0, kCertification)));
        } else {
            game_.accept();
            ScriptTheGameServer(game_);
        }
        if (c == 0) {
            // The road's own steps (its pictures saved) come first: the
            // probes start once the test draws frame after frame.
            game_.call([this] { testsupport::waitFor([this] { return looping_.load(); }, {}, 30000); });
        }
        game_.call([this] { Mark(playStart_); });
        Probe(game_);
        const int batches = longRun ? g.Between(40, 80) : g.Between(25, 45);
        for (int b = 0; b < batches; ++b) {
            // Made when it is sent, whole or cut across writes at random places.
            const bool big = b % 7 == 3;
            game_.sendMade([bursts, big] {
                     std::vector<std::string> pieces;
                     std::string burst;
                     for (int f = bursts->Between(1, 20); f > 0; --f) burst += bursts->Frame(big);
                     while (!burst.empty()) {
                         const size_t n = std::min(burst.size(), size_t(bursts->Between(1, 3) == 1 ? bursts->Between(1, 64) : 1 << 20));
                         pieces.push_back(burst.substr(0, n));
                         burst.erase(0, n);
                     }
                     return pieces;
                 })
                .record(g.Between(10, 80));
            if (b % 10 == 9) Probe(game_);
        }
        Probe(game_);
        game_.call([this] { Mark(playEnd_); });
        if (last) break;
        const Drop drop = Drop(g.Between(0, 4));
        drops_.push_back(Name(drop));
        switch (drop) {
        case Drop::Reset: game_.reset(); break;
        case Drop::Close: game_.close(); break;
        case Drop::DuringAMapChange:
            game_.send(ScriptedServer::Message(633, 0, 0, 0, 0, 0)).record(g.Between(0, 100)).close();
            break;
        case Drop::WithFramesQueued: {
            // The last words include messages that would steer a login road.
            std::string words = ScriptedServer::Message(658, 0, 0, 0, 0, 0, "bye") +
                                ScriptedServer::Message(525, 0, 0, 0, 0, 0, "127.0.0.1/1") +
                                ScriptedServer::Message(634, 0, kCellX, kCellY, 0, 0, "nowhere");
            for (int f = 0; f < 30; ++f) words += g.Frame(false);
            game_.send(words).reset();
            break;
        }
        case Drop::MidFrame: game_.send("#" + g.Header(g.Pick(PlayCodes())).substr(0, 11)).reset(); break;
        }
    }
    std::string plan;
    for (const std::string& d : drops_) plan += (plan.empty() ? "" : ", ") + d;
    SCOPED_TRACE("drops: " + plan);
    // Attempts 3 s apart on the client's clock; the road back fits between two.
    client_->setReconnectTiming({1, 3000, 101});
    login_.run();
    chr_.run();
    game_.run();
    StartTheClient();
    if (!Walk(TheRoadToPlay(false))) return;

    // Frames of 16 to 250 ms in play; while the road back is walked, short
    // frames and a breath of real time, so that it fits between two attempts.
    const auto start = std::chrono::steady_clock::now();
    const auto budget = std::chrono::seconds(longRun ? 24 * 3600 : std::max(400, 16 * connections));
    int64_t baseline = 0, peak = 0;
    size_t recovered = 0;
    std::vector<int64_t> atConnection; // memory as each connection's play starts
    looping_ = true;
    while (!game_.done() && std::chrono::steady_clock::now() - start < budget) {
        if (g_ReconnectNetwork.load()) {
            frame(16);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } else {
            frame(g.Between(16, 250));
        }
        ASSERT_EQ(sm_->getSceneType(), SCENE_GAME) << "the client left the play layer";
        size_t starts;
        {
            std::lock_guard<std::mutex> lock(marks_);
            starts = playStart_.size();
        }
        if (starts != recovered) {
            recovered = starts;
            // Counted from the third stretch of play on: by then the
            // client has drawn every kind of thing and its caches are warm.
            // Its glyph pages fill their budget with the garbage's texts
            // for some ten short stretches more: a road long enough to level
            // off counts from the tenth.
            if (recovered == (connections >= 30 ? 10u : 3u)) baseline = MemoryInUse();
            atConnection.push_back(MemoryInUse());
        }
        if (baseline) peak = std::max(peak, MemoryInUse());
    }
    expectNoFailures(login_, "login server");
    expectNoFailures(chr_, "character server");
    expectNoFailures(game_, "game server");
    ASSERT_TRUE(game_.done()) << "the road did not end in time: game server at step " << game_.stepsDone();
    EXPECT_FALSE(g_ReconnectNetwork.load());
    EXPECT_TRUE(client_->isConnected());
    ASSERT_NE(g_MySelf, nullptr);

    // The keep-alive: never more than 30.1 s (and what the server's reading
    // adds) of the client's clock apart while the client is in play.
    std::vector<int64_t> keepAlives;
    for (const auto& f : game_.frames())
        if (f.keepAlive) keepAlives.push_back(f.at);
    std::lock_guard<std::mutex> lock(marks_);
    ASSERT_EQ(playStart_.size(), size_t(connections));
    ASSERT_EQ(playEnd_.size(), size_t(connections));
    constexpr int64_t kLatest = 30100 + 3000;
    for (int c = 0; c < connections; ++c) {
        int64_t last = playStart_[c];
        for (int64_t at : keepAlives) {
            if (at < playStart_[c] || at > playEnd_[c]) continue;
            EXPECT_LE(at - last, kLatest) << "connection " << c << ": a keep-alive came late";
            last = at;
        }
        EXPECT_LE(playEnd_[c] - last, kLatest) << "connection " << c << ": no keep-alive in the last stretch";
    }
    // Memory: within a quarter of what the client held once its caches were
    // warm (and a little for the allocator's own pages).
    if (baseline) {
        EXPECT_LE(peak, baseline + baseline / 4 + (8 << 20))
            << "memory grew from " << (baseline >> 20) << " MB to " << (peak >> 20) << " MB";
        std::printf("hostile road, seed %u: %d connections, memory %lld MB once warm, peak %lld MB\n", seed, connections,
                    static_cast<long long>(baseline >> 20), static_cast<long long>(peak >> 20));
    }
    // A road of 30 connections or more: memory has levelled off, at most 5 %
    // more at the 30th connection's start than at the 10th's.
    if (atConnection.size() >= 30) {
        std::string series;
        for (int64_t m : atConnection) series += " " + std::to_string(m >> 10);
        std::printf("hostile road, seed %u: memory %.1f MB at the 10th connection, %.1f MB at the 30th "
                    "(KiB at each connection's start:%s)\n",
                    seed, double(atConnection[9]) / (1 << 20), double(atConnection[29]) / (1 << 20), series.c_str());
        EXPECT_LE(atConnection[29], atConnection[9] + atConnection[9] / 20)
            << "memory grew from " << (atConnection[9] >> 20) << " MB at the 10th connection to "
            << (atConnection[29] >> 20) << " MB at the 30th";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, HostileRoad, ::testing::ValuesIn(HostileCases()));
// 30 connections of short stretches: enough for the level-off check.
INSTANTIATE_TEST_SUITE_P(LevelOff, HostileRoad, ::testing::Values(HostileCase{4, 30, false}));

} // namespace
