// Image frames arriving while a scene draws: main-thread time per rendered
// frame while the 1,000 frames of a library come from the test HTTP server.
// Each frame drains the HTTP completions (the replies write the local
// library), drops the reader's copies of the frames that arrived and looks
// up all 1,000 frames as a drawing scene does; frames are paced at 60 per
// second and the run ends when every frame is decoded.
//   BM_ArrivalsDecodedOnTheThread   a library decoded on the decoding thread
//     mean_ms, worst_ms             main-thread time per frame, wall clock
//                                   (goal: worst at most 1 ms)
//     cpu_mean_ms, cpu_worst_ms     the same in the main thread's own CPU
//                                   time (without the time it waited to run
//                                   on a busy machine)
//     inline_mean_ms, inline_worst_ms  the same run with a library that
//                                   decodes on the main thread
//     ratio_inline_to_thread_worst  inline worst / thread worst
//     ratio_worst_to_budget         worst / 1 ms
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <time.h>

#include "core/ServerList.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "images/AsyncLoader.h"
#include "images/KXImages.h"
#include "images/PskFrameDownloader.h"
#include "support/HttpTestServer.h"
#include "support/PskBuilder.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

constexpr int kFrames = 1000;
constexpr auto kFramePeriod = std::chrono::microseconds(16667);
constexpr auto kRunLimit = std::chrono::seconds(60);

struct RunResult {
    double meanMs = 0, worstMs = 0, cpuMeanMs = 0, cpuWorstMs = 0;
    int frames = 0;
    bool complete = false;
};

const std::string& DataDir() {
    static const std::string dir = [] {
        std::string d = testsupport::makeProcessTempDir("halcyra-bench-arrivals-");
        engine::FileUtils::getInstance().setWritablePath(d);
        engine::FileUtils::createDirectory(d + "data");
        return d;
    }();
    return dir;
}

const std::string& LibraryBytes() {
    static const std::string bytes = [] {
        testsupport::PskBuilder b;
        for (int i = 0; i < kFrames; ++i) b.NoisePicture(64, 48, int16_t(i % 7), int16_t(-(i % 5)));
        std::vector<uint8_t> v = b.Build();
        return std::string(v.begin(), v.end());
    }();
    return bytes;
}

// Fetches `name` from nothing while a scene draws it; times each frame's main-thread work.
RunResult Run(testsupport::HttpTestServer& server, const std::string& name) {
    PskFrameDownloader* d = PskFrameDownloader::GetInstance();
    d->Reset();
    engine::FileUtils::removeFile(DataDir() + name);
    engine::FileUtils::removeFile(DataDir() + name + ".parts");
    server.setFile("/" + name, LibraryBytes());
    auto lib = std::unique_ptr<TKXBaseImages>(CreateImages(name));
    engine::Scheduler& sched = engine::Director::getInstance().getScheduler();

    RunResult r;
    double total = 0, cpuTotal = 0;
    const auto start = Clock::now();
    auto next = start;
    while (Clock::now() - start < kRunLimit) {
        const auto t0 = Clock::now();
        const double c0 = threadCpuMs();
        sched.drainMainThreadQueue();
        d->Update();
        int loaded = 0, x = 0, y = 0;
        for (int i = 0; i < kFrames; ++i) {
            TDXTextureSurface* s = lib->GetCachedImage(i, &x, &y);
            loaded += s && s->isLoaded();
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        const double cpu = threadCpuMs() - c0;
        total += ms;
        cpuTotal += cpu;
        r.worstMs = std::max(r.worstMs, ms);
        r.cpuWorstMs = std::max(r.cpuWorstMs, cpu);
        ++r.frames;
        if (loaded == kFrames) {
            r.complete = true;
            break;
        }
        next += kFramePeriod;
        std::this_thread::sleep_until(next);
    }
    r.meanMs = r.frames ? total / r.frames : 0;
    r.cpuMeanMs = r.frames ? cpuTotal / r.frames : 0;
    AsyncLoader::GetInstance()->WaitIdle(10000);
    lib.reset();
    d->Reset();
    return r;
}

void BM_ArrivalsDecodedOnTheThread(benchmark::State& state) {
    DataDir();
    engine::setLogSink([](const std::string&) {});
    testsupport::HttpTestServer server;
    if (!server.start()) {
        state.SkipWithError("test HTTP server did not start");
        return;
    }
    WebUrl = server.url("");
    RunResult thread, inlined;
    for (auto _ : state) {
        thread = Run(server, "data/tiles.psk"); // decoded on the decoding thread
        inlined = Run(server, "data/hum.psk");  // decoded in the lookups
    }
    engine::HttpClient::getInstance()->shutdown();
    server.stop();
    engine::setLogSink(nullptr);
    if (!thread.complete || !inlined.complete) state.SkipWithError("not every frame arrived in time");
    state.counters["mean_ms"] = thread.meanMs;
    state.counters["worst_ms"] = thread.worstMs;
    state.counters["cpu_mean_ms"] = thread.cpuMeanMs;
    state.counters["cpu_worst_ms"] = thread.cpuWorstMs;
    state.counters["frames"] = thread.frames;
    state.counters["inline_mean_ms"] = inlined.meanMs;
    state.counters["inline_worst_ms"] = inlined.worstMs;
    state.counters["ratio_inline_to_thread_worst"] = thread.worstMs > 0 ? inlined.worstMs / thread.worstMs : 0;
    state.counters["ratio_worst_to_budget"] = thread.worstMs / 1.0;
}

BENCHMARK(BM_ArrivalsDecodedOnTheThread)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
