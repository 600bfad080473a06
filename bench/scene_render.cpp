// The play frame as the client runs it: the play layer is current, the clock
// advances 16 ms a frame and the director's frame runs the play layer's own
// update (message drain, joystick, actor step with every actor walking back
// and forth, the own actor included so that the tile cache is rebuilt as it
// crosses cells, action pipeline, effects, the map, the texts, the HUD tick)
// and then draws the whole scene: tiles, objects, actors with their bars,
// ground items, effects, texts, HUD and joysticks.
//
// A view of 1560 x 720 over a full map, 30, 300 or 3000 actors (a third
// players, the rest monsters, all named, most with HP numbers, a steady
// stream of say lines), 200 ground items with their names, magic effects on
// or off, drawn into the null renderer (the draw list only) or the software
// renderer (pixels). Reported: the median and the 99th percentile of the
// frame (the main thread's CPU time, so that a loaded machine's waits for a
// core stay out of it), and the same for drawing the frame's pictures
// directly in the same run, each quad of the frame as a sprite of its own
// (a text's letters are sprites as an actor's pictures are) with its
// texels, bounds, blend, colour and opacity, in a scene of its own
// ("direct_*"), with their quotient ("x_direct"); "x_direct_records" is the
// quotient over one sprite per draw record instead (a text as one sprite).
// Also the records and quads of the frame, its labels and effects, and the
// cells the own actor crossed with the median of those frames (the tile
// cache is built again in them). HALCYRA_BENCH_FRAMES sets the frames timed
// per case (300), e.g. for a profile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/PlayWorld.h"

namespace {

using namespace benchplay;


Play& TheScene() {
    static Play* play = [] {
        auto* p = new Play(); // the play layer lives for the process
        // Its world goes before the lists that hold it, so that nothing of it
        // is left unreachable when the process ends.
        std::atexit([] {
            for (TDropItem* item : g_DropedItemList) delete item;
            g_DropedItemList.clear();
            testsupport::ClearTheWorld(SceneManager::GetInstance()->getGameLayer());
        });
        return p;
    }();
    return *play;
}

// Args: actors, renderer (0 null, 1 software), effects (0 off, 1 on).
void BM_PlayFrame(benchmark::State& state) {
    Play& play = TheScene();
    const int actors = int(state.range(0));
    const bool software = state.range(1) != 0, effects = state.range(2) != 0;
    play.UseRenderer(false);
    play.SetActors(actors);
    play.SetEffects(effects);
    play.Settle();
    play.UseRenderer(software);
    for (int i = 0; i < 10; ++i) play.Frame();

    std::vector<double> ms, crossing; // every frame; those in which the own actor crossed a cell
    for (auto _ : state) {
        const int cell = play.OwnCell();
        ms.push_back(play.Frame());
        if (play.OwnCell() != cell) crossing.push_back(ms.back());
    }

    // The last frame's draws, recorded once more through the null renderer.
    play.UseRenderer(false);
    play.Frame();
    const size_t records = play.Null().records().size();
    const Play::Direct direct = play.DirectScene(true), directRecords = play.DirectScene(false);
    play.UseRenderer(software);
    engine::Renderer& renderer = *engine::Director::getInstance().getRenderer();
    auto timeDirect = [&](const Play::Direct& d) {
        std::vector<double> out;
        for (size_t i = 0; i < std::max<size_t>(ms.size(), 100); ++i) {
            const double t0 = CpuMs();
            renderer.beginFrame(engine::Color4B(0, 0, 0, 255));
            d.scene->visit(renderer, engine::Affine::identity());
            renderer.endFrame();
            out.push_back(CpuMs() - t0);
        }
        return out;
    };
    std::vector<double> directMs = timeDirect(direct), directRecordsMs = timeDirect(directRecords);

    const double median = Percentile(ms, 0.5), p99 = Percentile(ms, 0.99);
    const double directMedian = Percentile(directMs, 0.5), directP99 = Percentile(directMs, 0.99);
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["direct_median_ms"] = directMedian;
    state.counters["direct_p99_ms"] = directP99;
    state.counters["x_direct"] = directMedian > 0 ? median / directMedian : 0;
    const double perRecord = Percentile(directRecordsMs, 0.5);
    state.counters["x_direct_records"] = perRecord > 0 ? median / perRecord : 0;
    state.counters["records"] = double(records);
    state.counters["quads"] = double(direct.sprites);
    state.counters["labels"] = double(play.Labels());
    state.counters["effects"] = double(play.MagicEffects());
    state.counters["own_cells_crossed"] = double(crossing.size());
    state.counters["crossing_median_ms"] = Percentile(crossing, 0.5);
}
BENCHMARK(BM_PlayFrame)
    ->ArgNames({"actors", "software", "effects"})
    ->ArgsProduct({{30, 300, 3000}, {0, 1}, {0, 1}})
    ->Iterations(std::getenv("HALCYRA_BENCH_FRAMES") ? std::atoi(std::getenv("HALCYRA_BENCH_FRAMES")) : 300)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
