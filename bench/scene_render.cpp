// One play-scene frame (view 1560 x 720, a full map, 300 actors, 800 scene
// texts, 200 ground items with their names) built and submitted to the null renderer: the map window, tile
// cache, objects and actors row by row, bars, texts, then the draw list.
// Reports the mean and the 99th percentile of the frame time, the frame as a
// multiple of drawing the same number of sprites straight through the
// renderer in the same run ("x_direct_sprites"), and the peak resident
// memory after 600 frames ("peak_rss_MB").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "actors/Actor.h"
#include "actors/ActorOptions.h"
#include "actors/ClEvent.h"
#include "core/Globals.h"
#include "core/SceneManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Sprite.h"
#include "images/AsyncLoader.h"
#include "images/DrawRoutines.h"
#include "images/ImageLibs.h"
#include "images/PskFrameDownloader.h"
#include "messages/GroundItems.h"
#include "scene/DynamicTexture.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"
#include "scene/SceneOptions.h"
#include "support/DecodedFrame.h"
#include "support/MapFileWriter.h"
#include "support/PskBuilder.h"
#include "support/ResourcePaths.h"

namespace {

constexpr int kViewW = 1560, kViewH = 720, kActors = 300, kSayLines = 200, kFrames = 600, kGroundItems = 200;
constexpr int kEffects = 100; // magic effects bursting on cells in view
constexpr int kOwnX = 200, kOwnY = 200;

// An actor whose body is one of a few decoded pictures.
class BenchActor : public TActor {
public:
    explicit BenchActor(TDXTextureSurface* body) : body_(body) {}
    void DrawChr(engine::Node* node, int x, int y, bool shade, bool) override {
        DrawBlend(node, x, y - 60, body_, shade ? 0 : 1, nullptr, 0);
    }
    void DrawEff(engine::Node*, int, int) override {}
    void DrawChrEff(engine::Node*, int, int, bool, int, bool) override {}

private:
    TDXTextureSurface* body_;
};

uint32_t g_seed = 2024;
int Rnd(int n) {
    g_seed = g_seed * 1664525u + 1013904223u;
    return int((g_seed >> 8) % uint32_t(n));
}

double PeakRssMb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double mb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %lf kB", &mb) == 1) {
            mb /= 1024;
            break;
        }
    std::fclose(f);
    return mb;
}

class PlayScene {
public:
    PlayScene() {
        engine::setClock(&clock_);
        dir_ = "/tmp/halcyra-bench-scene-" + std::to_string(::getpid()) + "/";
        engine::FileUtils::createDirectory(dir_);
        engine::FileUtils::createDirectory(dir_ + "data");
        engine::FileUtils::createDirectory(dir_ + "map");
        engine::FileUtils::getInstance().setWritablePath(dir_);
        testsupport::useClientSearchPaths(dir_);
        HIGHTASYS = kViewH;
        WIDTHASYS = kViewW;

        testsupport::PskBuilder tiles, small, objects, ui, ground;
        for (int i = 0; i < 20; ++i) tiles.Picture(96, 64);
        for (int i = 0; i < 20; ++i) small.Picture(48, 32);
        for (int i = 0; i < 40; ++i) objects.Picture(40 + i % 8 * 4, 60 + i * 3);
        for (int i = 0; i < 10; ++i) objects.Picture(48, 32);
        for (int i = 0; i < 400; ++i) ui.Picture(32, 5);
        tiles.WriteTo(dir_ + "data/tiles.psk");
        small.WriteTo(dir_ + "data/smtiles.psk");
        objects.WriteTo(dir_ + "data/objects.psk");
        ui.WriteTo(dir_ + "data/ui_android.psk");
        for (int i = 0; i < 10; ++i) ground.Picture(32, 24);
        ground.WriteTo(dir_ + "data/dnitems.psk");
        testsupport::PskBuilder magic;
        for (int i = 0; i < 200; ++i) magic.Picture(64, 64);
        magic.WriteTo(dir_ + "data/magic.psk");
        testsupport::WriteMapFile("bench", {400, 400, 12, [](int x, int y) {
                                                TMapCell c;
                                                c.GroundTile = uint16_t(1 + (x * 3 + y) % 20);
                                                if ((x + y) % 3 == 0) c.MiddleTile = uint16_t(1 + (x + y * 5) % 20);
                                                const int k = (x * 7 + y * 13) % 10;
                                                if (k < 3) c.ObjectTile = uint16_t(1 + (x * 11 + y) % 40);
                                                else if (k == 3) c.ObjectTile = uint16_t(41 + (x + y) % 10);
                                                return c;
                                            }});

        engine::Director& d = engine::Director::getInstance();
        d.reset();
        d.setAnimationInterval(1.0 / 60);
        d.getOpenGLView().setFrameSize(kViewW, kViewH);
        d.getOpenGLView().setDesignResolutionSize(kViewW, kViewH, engine::ResolutionPolicy::FIXED_HEIGHT);
        scene_ = engine::Scene::create();
        d.runWithScene(scene_.get());
        d.setRenderer(&renderer_);
        d.mainLoop();

        PskFrameDownloader::GetInstance()->Reset();
        LoadKXImagesLib();
        SceneManager::GetInstance()->initScene();
        game_ = SceneManager::GetInstance()->getGameLayer();
        game_->GameInitialize();
        scene_->addChild(game_);
        g_AutoPut1 = true;
        g_ScaleW = int(kViewW / 48 * 0.5 - 1);
        g_ScaleH = int(kViewH / 32 * 0.5 - 1);
        game_->EnterMap(50, kOwnX, kOwnY, "bench");

        for (int i = 0; i < 6; ++i) bodies_.push_back(std::make_unique<testsupport::DecodedFrame>(30 + i * 6, 70, 990000 + i));
        for (int i = 0; i < kActors; ++i) {
            auto a = std::make_unique<BenchActor>(&bodies_[size_t(i) % bodies_.size()]->slot);
            a->ObjectId = 1000 + i;
            a->Race = uint8_t(i % 3 == 0 ? 10 : 0);
            const int x = i == 0 ? kOwnX : kOwnX - g_ScaleW + Rnd(2 * g_ScaleW + 1);
            const int y = i == 0 ? kOwnY : kOwnY - g_ScaleH + Rnd(2 * g_ScaleH + 1);
            a->CellX = a->DrawCellX = x;
            a->CellY = a->DrawCellY = y;
            a->Name = "actor" + std::to_string(i);
            a->NameColor = 255;
            a->Ability.CharLevel = 10;
            a->Ability.HP = 40;
            a->Ability.MaxHP = 100;
            if (i < kSayLines) a->Say("say " + std::to_string(i));
            game_->ActorList.push_back(a.get());
            actors_.push_back(std::move(a));
        }
        g_MySelf = actors_[0].get();
        // Magic effects in place on cells in view (ambient, so none is refused as a repeat).
        for (int i = 0; i < kEffects; ++i) {
            const int x = kOwnX - g_ScaleW + Rnd(2 * g_ScaleW + 1), y = kOwnY - g_ScaleH + Rnd(2 * g_ScaleH + 1);
            bool flying = false;
            game_->NewMagic(g_MySelf, 111, -(i % 20), x, y, x, y, 0, 2, false, 0, flying);
        }
        // Ground items in view, as the server announces them, names shown.
        g_boShowAllItem = true;
        for (int i = 0; i < kGroundItems; ++i)
            ClientGetShowItem(50000 + i, kOwnX - g_ScaleW + Rnd(2 * g_ScaleW + 1), kOwnY - g_ScaleH + Rnd(2 * g_ScaleH + 1),
                              i % 10, "ground item " + std::to_string(i) + "@250@0,0,0,0@1:111@1");
        // Every frame the map asks for is decoded before timing.
        for (int i = 0; i < 8; ++i) {
            Frame();
            AsyncLoader::GetInstance()->WaitIdle(10000);
            g_Droped = true; // the ground items are placed again once their pictures are in
        }
        Frame();
    }
    ~PlayScene() {
        engine::Director::getInstance().setRenderer(nullptr);
        game_->ActorList.clear();
        g_MySelf = nullptr;
        for (TDropItem* item : g_DropedItemList) delete item;
        g_DropedItemList.clear();
        std::string cmd = "rm -rf '" + dir_ + "'";
        if (dir_.rfind("/tmp/halcyra-bench-scene-", 0) == 0) (void)std::system(cmd.c_str());
    }

    void Frame() {
        game_->renderTileMap();
        if (game_->TilePlacementPending) game_->renderTiles();
        game_->renderText();
        // The clock stands still: every frame draws the same scene, say lines included.
        engine::Director::getInstance().mainLoop();
    }
    size_t Records() const { return renderer_.records().size(); }
    size_t Effects() const { return game_->MagicEffList.size(); }
    size_t GroundItemsDrawn() const {
        size_t n = 0;
        for (const TDropItem* item : g_DropedItemList) n += item->Drawn;
        return n;
    }
    size_t Labels() const { return game_->m_StringList.LabelCount() - game_->m_StringList.FreeCount(); }

    // The same number of sprites, one per record, drawn straight through the renderer.
    double DirectSpritesSeconds(size_t sprites) {
        auto direct = engine::Scene::create();
        auto tex = engine::Texture2D::create();
        tex->initWithData(nullptr, 1024, 1024);
        for (size_t i = 0; i < sprites; ++i) {
            auto s = engine::Sprite::createWithTexture(tex.get(), engine::Rect(float(i % 32 * 32), 0, 32, 32));
            s->setPosition(float(Rnd(kViewW)), float(Rnd(kViewH)));
            direct->addChild(s.get());
        }
        engine::Director& d = engine::Director::getInstance();
        d.runWithScene(direct.get());
        d.mainLoop();
        const auto t0 = std::chrono::steady_clock::now();
        const int reps = 200;
        for (int i = 0; i < reps; ++i) d.mainLoop();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps;
        d.runWithScene(scene_.get());
        d.mainLoop();
        return s;
    }

private:
    engine::ManualClock clock_;
    std::string dir_;
    engine::NullRenderer renderer_;
    engine::RefPtr<engine::Scene> scene_;
    GameScene* game_ = nullptr;
    std::vector<std::unique_ptr<testsupport::DecodedFrame>> bodies_;
    std::vector<std::unique_ptr<BenchActor>> actors_;
};

void BM_PlaySceneFrame(benchmark::State& state) {
    static PlayScene* scene = new PlayScene(); // the play layer lives for the process
    std::vector<double> ms;
    ms.reserve(100000);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        scene->Frame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    while (ms.size() < size_t(kFrames)) scene->Frame(), ms.push_back(0); // memory after at least 600 frames
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double v : ms) sum += v;
    const double mean = sum / double(ms.size());
    const double p99 = sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * 0.99))];
    const size_t records = scene->Records();
    const double direct = scene->DirectSpritesSeconds(records) * 1000;
    state.counters["mean_ms"] = mean;
    state.counters["p99_ms"] = p99;
    state.counters["draw_records"] = double(records);
    state.counters["labels"] = double(scene->Labels());
    state.counters["ground_items_drawn"] = double(scene->GroundItemsDrawn());
    state.counters["effects"] = double(scene->Effects());
    state.counters["x_direct_sprites"] = direct > 0 ? mean / direct : 0;
    state.counters["peak_rss_MB"] = PeakRssMb();
}
BENCHMARK(BM_PlaySceneFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
