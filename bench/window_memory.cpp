// Memory of the client's window beside the floor of the display driver,
// measured in the same run under the same display, e.g.
//   HALCYRA_RES_DIR=$PWD/res xvfb-run -a -s "-screen 0 1280x720x24" bench_window_memory
//  - BM_BareWindow runs a program of SDL2 alone (bench/floor) that opens
//    the window the client opens (same size, flags, hints and renderer)
//    and presents frames with nothing of ours in them;
//  - BM_DrawingWindow runs that program drawing one small picture a frame,
//    so that what any program drawing pictures pays the driver (its shader
//    compiler touched and its first shaders) is measured as well;
//  - BM_ClientLoginScreen runs the client itself in that window to its
//    login screen;
//  - BM_ClientInPlay runs the client's play layer in a window of the play
//    view's size (beside a bare window of that size) against a world of 60
//    actors that walk, speak and change, with effects, for half a minute,
//    with the frame's main-thread CPU time (median, 99th percentile), the
//    CPU time of all the process's threads (the display driver's drawing
//    threads too) and its wall time (means, presents included:
//    SDL_RENDER_VSYNC=0 lets them go as fast as the driver draws), and the
//    SDL draw calls of a frame (mean).
// Each runs in a process of its own, started afresh from its program (the
// client's cases from this one), so that what loading the program and its
// libraries costs counts as it does for a player; its peak resident set is the
// figure (peak_MB), and the client's figure minus the bare window's is ours
// (ours_MB, in the client's row; ours_beside_drawing_MB beside the drawing
// window), with what the client holds at its last
// frames: glyph pages and their renderer copies, the renderer's copies of
// all textures, decoded pictures and picture files in the texture cache,
// font files, and the heap in use.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/AppDelegate.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/DesktopHost.h"
#include "engine/render/Label.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"
#include "bench/PlayWorld.h"
#include "bench/WindowFigures.h"
#include "scene/DynamicTexture.h"
#include "support/TempDir.h"

namespace {

constexpr int kPlayActors = 60, kPlayFrames = 1800; // half a minute at 60 frames a second

using windowfigures::Figures;
using windowfigures::kFrames;
using windowfigures::kMB;
using windowfigures::openWindow;
using windowfigures::pollEvents;
using windowfigures::residentMB;
using windowfigures::sampleProcess;

// Runs `argv` (a program and its arguments, where "@FD" stands for the
// descriptor the child writes its figures to) in a new process; its
// figures and its peak resident set as "peak_MB".
bool inChild(std::vector<std::string> argv, Figures& out) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    for (std::string& a : argv)
        if (a == "@FD") a = std::to_string(fds[1]);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(fds[1]);
    std::string text;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    windowfigures::readFigures(text, out);
    out["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    return true;
}

// This program, and the floor program beside it.
std::string selfPath() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, size_t(n)) : std::string();
}
std::string floorPath() {
    const std::string self = selfPath();
    const size_t slash = self.find_last_of('/');
    return (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/bench_window_floor";
}

// CPU time of every thread of the process (the driver's too), user and system.
double processCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

bool haveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// What the client's stores hold (sampled while the renderer draws).
void sampleClient(Figures& f) {
    sampleProcess(f);
    f["program_pages_MB"] = windowfigures::programPagesMB();
    f["glyph_pages_MB"] = double(engine::Label::glyphPagePixelBytes()) / kMB;
    f["font_files_MB"] = double(engine::Label::fontFileBytes()) / kMB;
    const auto cache = engine::TextureCache::getInstance().getMemory();
    f["cache_pixels_MB"] = double(cache.pixelBytes) / kMB;
    f["cache_files_MB"] = double(cache.encodedBytes) / kMB;
    if (auto* r = dynamic_cast<engine::SdlRenderer*>(engine::Director::getInstance().getRenderer()))
        f["renderer_copies_MB"] = double(r->getBackendMemory().bytes) / kMB;
}

// The client's renderer for a window of the program's own.
class WindowRenderer : public engine::SdlRenderer {
public:
    using SdlRenderer::SdlRenderer;

protected:
    void present() override { SDL_RenderPresent(getSdlRenderer()); }
};

// The play layer in a window of the play view's size, against a world of
// kPlayActors actors that walk, speak and change their HP, with effects.
Figures clientInPlay() {
    engine::setLogSink([](const std::string&) {});
    engine::giveLargeBlocksPagesOfTheirOwn(); // as engine::runApplication does
    auto window = std::make_unique<WindowRenderer>(openWindow(benchplay::kViewW, benchplay::kViewH));
    // Never destroyed: the play layer lives for the (child) process.
    auto* play = new benchplay::Play(false);
    play->SetActors(kPlayActors);
    play->SetEffects(true);
    play->UseRenderer(window.get());
    play->Settle();
    Figures f;
    std::vector<double> cpu;
    double draws = 0;
    const Uint64 start = SDL_GetPerformanceCounter();
    const double cpuStart = processCpuMs();
    for (int i = 0; i < kPlayFrames; ++i) {
        pollEvents();
        cpu.push_back(play->Frame());
        draws += double(window->getLastDrawCount());
        if (i == kPlayFrames / 2) f["resident_half_MB"] = residentMB();
        if (i == kPlayFrames - 10) {
            sampleClient(f);
            // The play layer's atlases: the pixels written into them, which
            // the renderer's copies hold as well.
            size_t written = 0;
            const GameScene* game = SceneManager::GetInstance()->getGameLayer();
            if (const DynamicTexture* atlases = game->m_pDynamicTexture) {
                for (int a = 0; a < DynamicTexture::kAtlasCount; ++a)
                    if (const engine::Texture2D* t = atlases->GetAtlasTexture(a)) written += t->getWrittenBytes();
                for (int t = 0; t < DynamicTexture::kTileTextureCount; ++t)
                    if (const engine::Texture2D* x = atlases->GetTileTexture(t)) written += x->getWrittenBytes();
                if (const engine::Texture2D* l = atlases->GetLookTexture()) written += l->getWrittenBytes();
            }
            if (const engine::Texture2D* ui = game->UiTexture()) written += ui->getWrittenBytes();
            f["atlas_pixels_MB"] = double(written) / kMB;
        }
    }
    f["frame_wall_mean_ms"] =
        double(SDL_GetPerformanceCounter() - start) * 1e3 / double(SDL_GetPerformanceFrequency()) / kPlayFrames;
    f["frame_process_cpu_ms"] = (processCpuMs() - cpuStart) / kPlayFrames;
    f["frame_cpu_median_ms"] = benchplay::Percentile(cpu, 0.5);
    f["frame_cpu_p99_ms"] = benchplay::Percentile(cpu, 0.99);
    f["draw_calls"] = draws / kPlayFrames;
    window.release(); // goes with the process, after the play layer that draws with it
    return f;
}

// The client as app/main.cpp starts it, with a writable directory of its own.
Figures clientLoginScreen() {
    engine::setLogSink([](const std::string&) {});
    const std::string data = testsupport::makeProcessTempDir("halcyra-window-memory-");
    engine::HostOptions opt;
    opt.frames = kFrames;
    if (const char* r = std::getenv("HALCYRA_RES_DIR")) opt.resourceDir = r;
    opt.dataDir = data;
    opt.applyEnvironment();
    const std::string res = opt.prepareFiles();
    AppDelegate app(res);
    Figures f;
    int frame = 0;
    static const int target = 0;
    engine::Director::getInstance().getScheduler().scheduleUpdate(
        [&](float) {
            if (++frame == kFrames - 10) {
                sampleClient(f);
                if (auto* r = dynamic_cast<engine::SdlRenderer*>(engine::Director::getInstance().getRenderer()))
                    f["draw_calls"] = double(r->getLastDrawCount());
            }
        },
        &target, 0, false);
    engine::runApplication(app, opt);
    return f;
}

// The client's cases, by the name a child process is started with.
const std::map<std::string, Figures (*)()> kCases = {{"login", clientLoginScreen}, {"play", clientInPlay}};

std::map<int, Figures> g_bare, g_drawing; // by window width

void report(benchmark::State& state, const Figures& f) {
    for (const auto& [name, value] : f) state.counters[name] = value;
}

bool canRun(benchmark::State& state) {
    if (!haveDisplay()) state.SkipWithError("no display (run under xvfb-run)");
    else if (!std::getenv("HALCYRA_RES_DIR")) state.SkipWithError("HALCYRA_RES_DIR names no resource folder");
    else return true;
    return false;
}

// A floor program in a window of the benchmark's size (args: width, height),
// its figures kept by width for the client's rows.
void runFloor(benchmark::State& state, const char* kind, std::map<int, Figures>& byWidth) {
    if (!canRun(state)) return;
    const int w = int(state.range(0)), h = int(state.range(1));
    Figures& f = byWidth[w];
    for (auto _ : state)
        if (!inChild({floorPath(), kind, std::to_string(w), std::to_string(h), "@FD"}, f))
            state.SkipWithError("the floor program did not run");
    report(state, f);
}

void BM_BareWindow(benchmark::State& state) { runFloor(state, "bare", g_bare); }
void BM_DrawingWindow(benchmark::State& state) { runFloor(state, "drawing", g_drawing); }

// The client's peak beside the bare window's of the same size (ours_MB) and
// beside the window that draws one picture (ours_beside_drawing_MB).
// HALCYRA_BENCH_IN_PROCESS=1 runs the client in this process instead, so
// that a heap profiler started on the benchmark sees it (the peak is then
// the whole program's).
void runClient(benchmark::State& state, const char* name, int width) {
    if (!canRun(state)) return;
    Figures (*work)() = kCases.at(name);
    Figures f;
    const char* inProcess = std::getenv("HALCYRA_BENCH_IN_PROCESS");
    for (auto _ : state) {
        if (inProcess && *inProcess == '1') {
            f = work();
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            f["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
        } else if (!inChild({selfPath(), std::string("--case=") + name, "@FD"}, f)) {
            state.SkipWithError("the client did not run");
        }
    }
    if (g_bare[width].count("peak_MB")) f["ours_MB"] = f["peak_MB"] - g_bare[width]["peak_MB"];
    if (g_drawing[width].count("peak_MB")) {
        f["ours_beside_drawing_MB"] = f["peak_MB"] - g_drawing[width]["peak_MB"];
        // Pages of files beyond the drawing window's that are not the
        // program's own: those of the libraries the client loads and starts.
        f["library_pages_MB"] = f["file_pages_MB"] - g_drawing[width]["file_pages_MB"] - f["program_pages_MB"];
    }
    report(state, f);
}

void BM_ClientLoginScreen(benchmark::State& state) { runClient(state, "login", 1280); }
void BM_ClientInPlay(benchmark::State& state) { runClient(state, "play", benchplay::kViewW); }

BENCHMARK(BM_BareWindow)->Args({1280, 720})->Args({benchplay::kViewW, benchplay::kViewH})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawingWindow)->Args({1280, 720})->Args({benchplay::kViewW, benchplay::kViewH})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientLoginScreen)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientInPlay)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

// "--case=NAME FD" runs one of the client's cases and writes its figures
// to FD; anything else runs the benchmarks.
int main(int argc, char** argv) {
    if (argc == 3 && std::strncmp(argv[1], "--case=", 7) == 0) {
        const auto it = kCases.find(argv[1] + 7);
        if (it == kCases.end()) return 2;
        return windowfigures::writeFigures(std::atoi(argv[2]), it->second()) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
