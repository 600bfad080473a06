// Image libraries: a frame-cache hit, frame decoding and the downloader's
// queue pump, each with a baseline measured in the same run.
//   BM_CachedImageHit      ns per GetCachedImage of a decoded frame, 10,000
//                          lookups a frame; ratio_to_array_read = the time of
//                          reading the same slots from a plain array / ours.
//   BM_DecodeFrames        96 x 64 PNG frames decoded through the library
//                          (read, check, decode); ratio_to_sdl_image = a bare
//                          SDL2_image decode of the same bytes / ours.
//   BM_PumpWith10000Queued one request slot freed and refilled by the pump
//                          while 10,000 frames wait; ratio_to_set_pop = taking
//                          the smallest of 10,000 numbers from a std::set / ours.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "core/ServerList.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "images/KXImages.h"
#include "images/PskFormat.h"
#include "images/PskFrameDownloader.h"
#include "support/PskBuilder.h"
#include "support/TempDir.h"

namespace {

constexpr int kLookupsPerFrame = 10000;
constexpr int kFrames = 64;

// Single calls between clock reads: one call here is a whole frame or decode.
template <class Fn>
double secondsPerCall(Fn&& fn) {
    return benchtiming::secondsPerCall(fn, 200, 1);
}

const std::string& DataDir() {
    static const std::string dir = [] {
        std::string d = testsupport::makeProcessTempDir("halcyra-bench-images-");
        engine::FileUtils::getInstance().setWritablePath(d);
        engine::FileUtils::createDirectory(d + "data");
        return d;
    }();
    return dir;
}

// A library of 64 tile-sized noise pictures, decoded inline ("hum").
testsupport::PskBuilder& Library() {
    static testsupport::PskBuilder* b = [] {
        auto* p = new testsupport::PskBuilder;
        for (int i = 0; i < kFrames; ++i) p->NoisePicture(96, 64, int16_t(i), int16_t(-i));
        p->WriteTo(DataDir() + "data/hum.psk");
        return p;
    }();
    return *b;
}

void BM_CachedImageHit(benchmark::State& state) {
    Library();
    auto lib = std::unique_ptr<TKXBaseImages>(CreateImages("data/hum.psk"));
    for (int i = 0; i < kFrames; ++i) lib->GetCachedImage(i, nullptr, nullptr);
    auto frame = [&] {
        int x = 0, y = 0;
        for (int i = 0; i < kLookupsPerFrame; ++i) {
            TDXTextureSurface* s = lib->GetCachedImage(i & (kFrames - 1), &x, &y);
            benchmark::DoNotOptimize(s);
        }
        benchmark::DoNotOptimize(x);
    };
    for (auto _ : state) frame();
    TDXTextureSurface* slots = lib->Frames.get();
    auto baseline = [&] {
        int x = 0, y = 0;
        for (int i = 0; i < kLookupsPerFrame; ++i) {
            TDXTextureSurface* s = &slots[i & (kFrames - 1)];
            if (s->isLoaded()) {
                x = s->OffsetX;
                y = s->OffsetY;
            }
            benchmark::DoNotOptimize(s);
        }
        benchmark::DoNotOptimize(x + y);
    };
    const double ours = secondsPerCall(frame), plain = secondsPerCall(baseline);
    state.counters["ns_per_lookup"] = ours / kLookupsPerFrame * 1e9;
    state.counters["ratio_to_array_read"] = plain / ours;
}

void BM_DecodeFrames(benchmark::State& state) {
    testsupport::PskBuilder& b = Library();
    auto lib = std::unique_ptr<TKXBaseImages>(CreateImages("data/hum.psk"));
    lib->GetCachedImage(0, nullptr, nullptr);
    auto decodeAll = [&] {
        lib->InvalidateFrame(-1);
        for (int i = 0; i < kFrames; ++i) benchmark::DoNotOptimize(lib->GetCachedImage(i, nullptr, nullptr));
    };
    for (auto _ : state) decodeAll();
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);

    // The same picture bytes, decoded straight by SDL2_image.
    std::vector<uint8_t> file = b.Build();
    std::vector<std::vector<uint8_t>> pictures;
    for (int i = 0; i < kFrames; ++i) {
        const uint8_t* rec = file.data() + b.Offsets()[size_t(i)];
        int32_t len = psk::ReadI32(rec + 12);
        pictures.emplace_back(rec + 16, rec + 16 + len);
    }
    auto bare = [&] {
        for (auto& p : pictures) {
            SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(p.data(), int(p.size())), 1);
            benchmark::DoNotOptimize(s);
            SDL_FreeSurface(s);
        }
    };
    const double ours = secondsPerCall(decodeAll), sdl = secondsPerCall(bare);
    state.counters["frames_per_s"] = kFrames / ours;
    state.counters["ratio_to_sdl_image"] = sdl / ours;
}

// A ready library of 20,000 one-frame runs (every other frame already
// present), 10 requests out and 10,000 frames queued.
struct QueuedDownload {
    PskFrameDownloader* d = PskFrameDownloader::GetInstance();
    const std::string name = "data/tiles.psk";
    QueuedDownload() {
        DataDir();
        engine::setLogSink([](const std::string&) {}); // the refused requests would fill the output
        WebUrl = "http://127.0.0.1:1"; // requests go nowhere; replies are handed in
        testsupport::PskBuilder b;
        for (int i = 0; i < 20000; ++i) b.Record(8, 8, 0, 0, 4, {1, 2, 3, 4});
        std::vector<uint8_t> bytes = b.Build();
        d->Reset();
        d->EnsureIndex(name);
        Reply("header", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 80));
        Reply("index", std::vector<uint8_t>(bytes.begin() + b.IndexOffset(), bytes.end()));
        PskFrameDownloader::LibState* lib = d->Find(name);
        for (int f = 1; f < 20000; f += 2) psk::SetPartsBit(lib->ReadyBits, f);
        for (int f = 0; f < 20000 && lib->Queued.size() < 10000; f += 2) d->RequestFrame(name, f);
    }
    ~QueuedDownload() {
        engine::HttpClient::getInstance()->shutdown();
        engine::setLogSink(nullptr);
    }
    void Reply(const std::string& kind, std::vector<uint8_t> body) {
        PskFrameDownloader::Reply r{"pskframe|" + name + "|" + kind, true, 206, std::move(body)};
        d->HandleReply(&r);
    }
};

void BM_PumpWith10000Queued(benchmark::State& state) {
    QueuedDownload q;
    for (auto _ : state) q.d->HandleReply(nullptr); // a slot frees, the pump sends the next run
    state.counters["queued_left"] = double(q.d->Find(q.name)->Queued.size());

    std::set<int> plain;
    for (int f = 0; f < 20000; f += 2) plain.insert(f);
    int next = 20000;
    auto pop = [&] {
        plain.erase(plain.begin());
        plain.insert(next += 2);
    };
    using clock = std::chrono::steady_clock;
    QueuedDownload again;
    constexpr int kPumps = 3000; // of the 10,000 queued
    auto t0 = clock::now();
    for (int i = 0; i < kPumps; ++i) again.d->HandleReply(nullptr);
    const double ours = std::chrono::duration<double>(clock::now() - t0).count() / kPumps;
    const double set = secondsPerCall(pop);
    state.counters["ns_per_pump"] = ours * 1e9;
    state.counters["ratio_to_set_pop"] = set / ours;
}

BENCHMARK(BM_CachedImageHit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PumpWith10000Queued)->Iterations(4000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
