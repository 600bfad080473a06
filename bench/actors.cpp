// 500 actors (half players, half monsters) of the play layer's actor list
// stepped by its actor step (the movement tick every third frame of 10 ms:
// the queue, Move or Run, the hurry messages) and drawn: the body and its layers, the
// effect layers and the floating numbers, rendered through the null
// renderer. Frames come from traced image libraries. Reported as us per
// frame, us per actor and per actor as a ratio of the goal of 0.6 us
// ("x_goal"; at most 1 meets it), and the part of it spent in the actors'
// own code (the rest is the drawing routines' sprites and the engine's render).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "actors/Actor.h"
#include "actors/ActorFactory.h"
#include "actors/ActorOptions.h"
#include "core/Globals.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/NullRenderer.h"
#include "images/ImageLibs.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"
#include "support/ActorLibraries.h"
#include "support/TempDir.h"

namespace {

constexpr int kActors = 500;
constexpr double kGoalUsPerActor = 0.6;

struct Play {
    engine::ManualClock clock;
    engine::NullRenderer renderer;
    engine::RefPtr<engine::Layer> layer;
    std::vector<TActor*> actors; // owned by the play layer's actor list
    testsupport::TempDir dir{"halcyra-bench-actors-"};

    Play() {
        engine::setClock(&clock);
        auto& d = engine::Director::getInstance();
        d.reset();
        d.getOpenGLView().setFrameSize(1280, 720);
        d.getOpenGLView().setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::FIXED_HEIGHT);
        d.runWithScene(engine::Scene::create());
        d.setRenderer(&renderer);
        engine::FileUtils::getInstance().setWritablePath(dir.path());
        testsupport::WriteTracedLibrary(dir.path(), "data/hum.psk", 600, 1, 24, 32);
        testsupport::WriteTracedLibrary(dir.path(), "data/hair.psk", 2500, 2, 16, 16);
        testsupport::WriteTracedLibrary(dir.path(), "data/weapon.psk", 700, 3, 24, 24);
        testsupport::WriteTracedLibrary(dir.path(), "data/mon2.psk", 420, 4, 24, 24);
        LoadKXImagesLib();
        SceneManager::GetInstance()->initScene();
        SceneManager::GetInstance()->getGameLayer()->GameInitialize();
        HIGHTASYS = 720;
        g_boSound = false;
        g_AutoPut1 = true;
        g_boShowHPMPItem = true;
        layer = engine::Layer::create();
        d.getRunningScene()->addChild(layer.get());
        GameScene* game = SceneManager::GetInstance()->getGameLayer();
        for (int i = 0; i < kActors; ++i) {
            bool human = i % 2 == 0;
            // dress 0, hair 1, weapon 1 / a monster of race 14, appearance 10
            int feature = human ? 0x00010100 : 0x000A000E;
            TActor* a = game->NewActor(1000 + i, uint16_t(10 + i % 25), uint16_t(10 + i / 25), 0, feature, 0, 0);
            a->FeatureChanged();
            actors.push_back(a);
        }
        g_MySelf = actors.front();
    }
    ~Play() {
        engine::Director::getInstance().setRenderer(nullptr);
        // The loading layer is still in the scene: leaving it stops its
        // worker before the process ends.
        engine::Director::getInstance().reset();
        engine::setClock(nullptr);
    }

    // Keeps every actor busy: a walk back and forth or a hit, queued when idle.
    void Feed(int frame) {
        for (size_t i = 0; i < actors.size(); ++i) {
            TActor* a = actors[i];
            if (!a->IsIdle()) continue;
            int kind = int((i + size_t(frame)) % 3);
            if (kind == 0) a->SendMsg(11, a->CellX + (frame % 2 ? 1 : -1), a->CellY, frame % 2 ? 2 : 6, 0, 0, 0, "", 0);
            else if (kind == 1) a->SendMsg(14, a->CellX, a->CellY, int(i % 8), 0, 0, 0, "", 0);
            else a->SendMsg(10, a->CellX, a->CellY, int(i % 8), 0, 0, 0, "", 0);
        }
    }

    // Time spent in the actors' own code (step and draw calls), without the engine's render.
    double actorSeconds = 0;

    void Frame(int frame) {
        clock.advance(10);
        auto t0 = std::chrono::steady_clock::now();
        // The play layer's actor step, with the movement tick every third frame.
        SceneManager::GetInstance()->getGameLayer()->RendActorMove(frame % 3 == 0);
        // The frame's pictures are placed afresh, as the renderer's map pass does.
        layer->removeAllChildren();
        for (TActor* a : actors) {
            int x = (a->DrawCellX - 10) * 48, y = (a->DrawCellY - 10) * 32;
            a->ScreenX = x;
            a->ScreenY = y;
            a->DrawChr(layer.get(), x, y, false, true);
            a->DrawChrEff(layer.get(), x, y, false, 0, false);
            a->DrawEff(layer.get(), x, y);
            a->DrawMyShow(layer.get(), x, y);
            a->DrawAddBlood(layer.get(), x, y);
        }
        actorSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        engine::Director::getInstance().mainLoop();
    }
};

void BM_ActorsStepAndDraw(benchmark::State& state) {
    Play play;
    int frame = 0;
    for (int i = 0; i < 60; ++i) { // warm the atlases and the frame caches
        play.Feed(frame);
        play.Frame(frame++);
    }
    for (auto _ : state) {
        play.Feed(frame);
        play.Frame(frame++);
    }
    double usPerFrame = 0;
    if (state.iterations() > 0) {
        play.actorSeconds = 0;
        auto t0 = std::chrono::steady_clock::now();
        const int n = 200;
        for (int i = 0; i < n; ++i) {
            play.Feed(frame);
            play.Frame(frame++);
        }
        usPerFrame = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / n;
    }
    double actorUsPerFrame = play.actorSeconds * 1e6 / 200;
    state.counters["us_per_frame"] = usPerFrame;
    state.counters["actor_code_us_per_actor"] = actorUsPerFrame / kActors;
    state.counters["actor_code_share"] = usPerFrame > 0 ? actorUsPerFrame / usPerFrame : 0;
    state.counters["us_per_actor"] = usPerFrame / kActors;
    state.counters["x_goal"] = usPerFrame / kActors / kGoalUsPerActor;
}
BENCHMARK(BM_ActorsStepAndDraw)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
