// 5,000 sprites from one atlas drawn per frame, through the null and the
// software backends. Each result also reports its frame time as a multiple
// of a memcpy of one frame's pixels (1280x720x4 bytes), measured in the
// same run: "x_memcpy".
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

constexpr int W = 1280, H = 720, SPRITES = 5000;

// The copy is timed once, on the first call, and the static keeps the mean for the rest of the
// process, so the scene benchmarks share one baseline. One copy is 1280 * 720 * 4 = 3,686,400
// bytes.
double memcpyFrameNs() {
    static double ns = [] {
        std::vector<uint8_t> a(size_t(W) * H * 4, 1), b(a.size());
        const int reps = 50;
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < reps; ++i) {
            // A source byte changes before each copy, and the two calls after it make the compiler
            // treat the result as used; otherwise it could drop or merge the repeated copies.
            a[size_t(i)] = uint8_t(i);
            std::memcpy(b.data(), a.data(), a.size());
            benchmark::DoNotOptimize(b.data());
            benchmark::ClobberMemory();
        }
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / reps;
    }();
    return ns;
}

// A scene of SPRITES sprites cut from one 1024x1024 atlas, spread over the frame.
RefPtr<Scene> makeScene(Texture2D* atlas) {
    auto scene = Scene::create();
    // The fixed seed makes a run repeat the same number sequence, so that both renderers get the
    // same scene. The shift in rnd drops the low bits, which in a generator of this kind repeat
    // after short periods.
    uint32_t seed = 12345;
    auto rnd = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int i = 0; i < SPRITES; ++i) {
        // The atlas is a grid of 32 x 32 cells of 32 pixels each, reused after 1024 sprites.
        // Sprite 1061 takes cell 37, which is column 5 of row 1, so its rectangle starts at (160,
        // 32).
        float cell = float(i % 1024);
        Rect r((cell - float(int(cell / 32) * 32)) * 32, float(int(cell / 32)) * 32, 32, 32);
        auto s = Sprite::createWithTexture(atlas, r);
        s->setPosition(float(rnd(W)), float(rnd(H)));
        // The divisors share no factor, so tint, opacity and blend occur alone and in each
        // combination; the pattern repeats after 7 * 11 * 13 = 1001 sprites, and sprite 0 has all
        // three.
        if (i % 7 == 0) s->setColor({255, 200, 200});
        if (i % 11 == 0) s->setOpacity(160);
        if (i % 13 == 0) s->setBlendFunc(BlendFunc::SCREEN);
        // A random z order from 0 to 9 makes the drawing order differ from the order of insertion.
        scene->addChild(s.get(), int(rnd(10)));
    }
    return scene;
}

RefPtr<Texture2D> makeAtlas() {
    std::vector<uint8_t> px(size_t(1024) * 1024 * 4);
    // i counts bytes, so i >> 2 is the pixel's index, i >> 4 a quarter of it and i >> 12 its row.
    // Pixel (8, 3) has i = 12320: red is 770 cut to 8 bits, 2, green is 3, and as index 3080
    // divides by 5 its alpha is 0.
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = uint8_t(i >> 4);
        px[i + 1] = uint8_t(i >> 12);
        px[i + 2] = 128;
        px[i + 3] = (i >> 2) % 5 == 0 ? 0 : 255;
    }
    auto t = Texture2D::create();
    t->initWithData(px.data(), 1024, 1024);
    return t;
}

void runFrames(benchmark::State& state, Renderer& renderer) {
    auto atlas = makeAtlas();
    Director& d = Director::getInstance();
    d.reset();
    d.getOpenGLView().setFrameSize(W, H);
    d.getOpenGLView().setDesignResolutionSize(W, H, ResolutionPolicy::FIXED_HEIGHT);
    auto scene = makeScene(atlas.get());
    d.runWithScene(scene.get());
    d.setRenderer(&renderer);
    d.stepFrame(1.0f / 60); // uploads the atlas once
    // Taken before the clock starts, because the first call runs the 50 copies itself.
    double baseline = memcpyFrameNs();
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) d.stepFrame(1.0f / 60);
    double perFrame =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / double(state.iterations());
    state.counters["x_memcpy"] = perFrame / baseline;
    state.counters["sprites"] = SPRITES;
    // The renderer belongs to the calling benchmark and is destroyed soon after this returns, so
    // the director must let go of the pointer first.
    d.setRenderer(nullptr);
    d.reset();
}

void BM_MemcpyFrame(benchmark::State& state) {
    std::vector<uint8_t> a(size_t(W) * H * 4, 1), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.counters["x_memcpy"] = 1;
}

void BM_SpritesNullRenderer(benchmark::State& state) {
    NullRenderer r;
    runFrames(state, r);
}

// Without a renderer the benchmark is marked as failed and returns before the timing loop is
// entered.
void BM_SpritesSoftwareRenderer(benchmark::State& state) {
    auto r = SoftwareRenderer::create(W, H);
    if (!r) {
        state.SkipWithError("no software renderer");
        return;
    }
    runFrames(state, *r);
}

} // namespace

BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritesNullRenderer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesSoftwareRenderer)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
