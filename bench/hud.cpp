// The HUD tick with a full HUD: the bottom panel with the server-defined
// buttons, nine bound skills, a focused monster, the nearby list shown and
// 200 actors around the player, so that the keypad step, the minimap with
// its markers, the target panel and the nearby list all work. The clock
// moves 100 ms per tick, as the play layer calls it, so the throttled
// steps run at their own rates. Reported as µs per tick and as a ratio to
// a baseline measured in the same run: one pass over the 200 actors that
// reads their cells and ability values (ratio_to_actor_pass).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actors/Actor.h"
#include "bench/BenchTiming.h"
#include "core/Globals.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/NullRenderer.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "messages/TClientMagic.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"
#include "support/HeadlessPlay.h"
#include "support/TempDir.h"

namespace {

constexpr int kActors = 200;

struct Hud {
    engine::ManualClock clock;
    engine::NullRenderer renderer;
    engine::RefPtr<MainUILayer> layer;
    std::unique_ptr<TActor> me;
    testsupport::TempDir dir{"halcyra-bench-hud-"};

    Hud() {
        engine::setClock(&clock);
        clock.set(1000000);
        auto& d = engine::Director::getInstance();
        d.reset();
        d.getOpenGLView().setFrameSize(1280, 720);
        d.getOpenGLView().setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::FIXED_HEIGHT);
        d.runWithScene(engine::Scene::create());
        d.setRenderer(&renderer);
        engine::FileUtils::getInstance().setWritablePath(dir.path());
        // The client's search path: writable folder first, then the resources.
        const char* env = std::getenv("HALCYRA_RES_DIR");
        std::string res = env && *env ? std::string(env) : std::string("res");
        if (res.back() != '/') res += '/';
        std::string root = std::filesystem::absolute(res.substr(0, res.size() - 1)).parent_path().string() + "/";
        engine::FileUtils::getInstance().setSearchPaths({dir.path(), dir.path() + "res/", root, res});
        engine::UserDefault::getInstance().setStorePath("");
        WIDTHASYS = 1280;
        HIGHTASYS = 720;
        g_boSound = false;
        SceneManager::GetInstance()->initScene();
        SceneManager::GetInstance()->changeSceneEx(SCENE_GAME, 0);
        GameScene* game = SceneManager::GetInstance()->getGameLayer();
        layer = MainUILayer::createLayer();
        d.getRunningScene()->addChild(layer.get(), 1);
        MainUIExpProgress* panel = layer->GetBottomPanel();
        panel->ResetBtn("vemoUI/btn#100,100,1,fold_open,fold_close,0,0,1\nbag,60,0,@backp,1\nrole,120,0,@juese,1\n"
                        "#10001,200,40,switch,arrow,0,0,1\n10002,260,40,autoput1,autoput2,1\n"
                        "10003,330,40,auto1,auto2,1\n10004,400,40,rest1,rest2,1\n10005,470,40,nearby,1\n"
                        "#300,200,100,50,3,1\nfun_trade,@jycz,x\nfun_stall,@baitan,x\n#x#18,20");
        for (int k = 1; k <= 9; ++k) {
            auto* m = new TClientMagic();
            m->MagicId = uint16_t(10 + k);
            m->Key = uint8_t(k);
            g_MagicList.push_back(m);
        }
        panel->SetMagciList();
        me = std::make_unique<TActor>();
        me->ObjectId = 1;
        me->CellX = me->CellY = 300;
        g_MySelf = me.get();
        for (int i = 0; i < kActors; ++i) {
            TActor* a = game->NewActor(1000 + i, uint16_t(292 + i % 17), uint16_t(292 + i / 17 % 17), 0, 0, 0, 0);
            a->Race = i % 3 == 0 ? 0 : 14;
            a->Name = "actor";
            a->Ability.HP = 50;
            a->Ability.MaxHP = 100;
        }
        g_MySelf = me.get();
        g_FocusCret = game->ActorList.empty() ? nullptr : game->ActorList.back();
        if (engine::Node* nearby = panel->GetRoot()->getChildByName("NodeBOSS")) {
            nearby->setVisible(true);
            nearby->setTag(2);
        }
    }
    ~Hud() {
        g_FocusCret = nullptr;
        testsupport::ClearTheWorld(SceneManager::GetInstance()->getGameLayer());
        g_MySelf = nullptr;
        for (TClientMagic* m : g_MagicList) delete m;
        g_MagicList.clear();
        layer->removeFromParent();
        engine::Director::getInstance().setRenderer(nullptr);
        engine::setClock(nullptr);
    }
    void Tick() {
        clock.advance(100);
        layer->Update(0.1f);
    }
};

// One pass over the actors that touches what the HUD reads of each.
int64_t ActorPass() {
    int64_t sum = 0;
    for (TActor* a : SceneManager::GetInstance()->getGameLayer()->ActorList)
        sum += std::abs(a->CellX - 300) + std::abs(a->CellY - 300) + a->Ability.HP + a->Race;
    return sum;
}

void BM_HudTick(benchmark::State& state) {
    Hud hud;
    for (int i = 0; i < 20; ++i) hud.Tick(); // the list fills, the markers exist
    const double baseline = benchtiming::secondsPerCall([] { benchmark::DoNotOptimize(ActorPass()); });
    for (auto _ : state) hud.Tick();
    const double perTick = benchtiming::secondsPerCall([&] { hud.Tick(); }, 100, 8);
    state.counters["us_per_tick"] = perTick * 1e6;
    state.counters["ratio_to_actor_pass"] = perTick / baseline;
}
BENCHMARK(BM_HudTick)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
