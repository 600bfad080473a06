#pragma once
// The play world of the scene benchmarks: a full map, generated image
// libraries, 200 ground items with their names, actors (a third players,
// the rest monsters, all named) walking back and forth with say lines and
// HP changes, and magic effects, on the play layer of the client, drawn by
// whichever renderer the program gives it.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "actors/Actor.h"
#include "actors/ActorOptions.h"
#include "core/Globals.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "images/AsyncLoader.h"
#include "images/ImageLibs.h"
#include "images/PskFrameDownloader.h"
#include "messages/GroundItems.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"
#include "scene/SceneOptions.h"
#include "support/ActorLibraries.h"
#include "support/MapFileWriter.h"
#include "support/PskBuilder.h"
#include "support/ResourcePaths.h"
#include "support/HeadlessPlay.h"
#include "support/TempDir.h"

namespace benchplay {

// The thread's own CPU time, ms: on a shared machine a frame's cost without
// the time the thread waits for a core.
inline double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * p))];
}

constexpr int kViewW = 1560, kViewH = 720, kGroundItems = 200, kEffects = 60;
constexpr int kOwnX = 200, kOwnY = 200, kOwnId = 1;
constexpr int64_t kFrameMs = 16;

inline uint32_t g_seed = 2024;
inline int Rnd(int n) {
    g_seed = g_seed * 1664525u + 1013904223u;
    return int((g_seed >> 8) % uint32_t(n));
}

class Play {
public:
    // `software`: a software renderer made for the run as well (see below).
    explicit Play(bool software = true) {
        engine::setClock(&clock_);
        clock_.set(1000000);
        // The play may live for the process: its directory goes when the
        // process ends.
        dir_ = testsupport::makeProcessTempDir("halcyra-bench-scene-");
        engine::FileUtils::createDirectory(dir_ + "data");
        engine::FileUtils::createDirectory(dir_ + "map");
        engine::FileUtils::getInstance().setWritablePath(dir_);
        testsupport::useClientSearchPaths(dir_);
        HIGHTASYS = kViewH;
        WIDTHASYS = kViewW;
        g_boSound = false;

        testsupport::PskBuilder tiles, small, objects, ui, ground, magic;
        for (int i = 0; i < 20; ++i) tiles.Picture(96, 64);
        for (int i = 0; i < 20; ++i) small.Picture(48, 32);
        for (int i = 0; i < 40; ++i) objects.Picture(40 + i % 8 * 4, 60 + i * 3);
        for (int i = 0; i < 10; ++i) objects.Picture(48, 32);
        for (int i = 0; i < 400; ++i) ui.Picture(32, 5);
        for (int i = 0; i < 10; ++i) ground.Picture(32, 24);
        for (int i = 0; i < 200; ++i) magic.Picture(64, 64);
        tiles.WriteTo(dir_ + "data/tiles.psk");
        small.WriteTo(dir_ + "data/smtiles.psk");
        objects.WriteTo(dir_ + "data/objects.psk");
        ui.WriteTo(dir_ + "data/ui_android.psk");
        ground.WriteTo(dir_ + "data/dnitems.psk");
        magic.WriteTo(dir_ + "data/magic.psk");
        testsupport::WriteTracedLibrary(dir_, "data/hum.psk", 600, 1, 40, 70);
        testsupport::WriteTracedLibrary(dir_, "data/hair.psk", 2500, 2, 24, 24);
        testsupport::WriteTracedLibrary(dir_, "data/weapon.psk", 700, 3, 36, 40);
        testsupport::WriteTracedLibrary(dir_, "data/mon2.psk", 420, 4, 40, 50);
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
        // The software renderer lives for the run, so every label is laid out
        // with the real font in both renderers.
        if (software) software_ = engine::SoftwareRenderer::create(kViewW, kViewH);
        d.setRenderer(&null_);

        PskFrameDownloader::GetInstance()->Reset();
        LoadKXImagesLib();
        SceneManager* scenes = SceneManager::GetInstance();
        scenes->initScene();
        game_ = scenes->getGameLayer();
        game_->GameInitialize();
        g_AutoPut1 = true;
        game_->SetGameLayerScale(1);
        game_->EnterMap(50, kOwnX, kOwnY, "bench");
        own_ = game_->NewActor(kOwnId, kOwnX, kOwnY, 4, 0x00010100, 0, 0);
        Dress(own_, 0);
        g_MySelf = own_;
        scenes->changeSceneEx(SCENE_GAME, 0);

        g_boShowAllItem = true;
        for (int i = 0; i < kGroundItems; ++i)
            ClientGetShowItem(50000 + i, kOwnX - g_ScaleW + Rnd(2 * g_ScaleW + 1), kOwnY - g_ScaleH + Rnd(2 * g_ScaleH + 1),
                              i % 10, "ground item " + std::to_string(i) + "@250@0,0,0,0@1:111@1");
    }
    ~Play() {
        engine::Director::getInstance().setRenderer(nullptr);
        SetActors(0);
        g_MySelf = nullptr;
        for (TDropItem* item : g_DropedItemList) delete item;
        g_DropedItemList.clear();
    }

    // `n` actors besides the own one, made afresh, spread over the view.
    void SetActors(int n) {
        for (TActor* a : others_) {
            game_->DelActor(a);
            g_FreeActorList.erase(std::remove(g_FreeActorList.begin(), g_FreeActorList.end(), a),
                                  g_FreeActorList.end());
            delete a;
        }
        others_.clear();
        for (int i = 0; i < n; ++i) {
            const bool human = i % 3 == 0;
            const int x = kOwnX - g_ScaleW + Rnd(2 * g_ScaleW + 1), y = kOwnY - g_ScaleH + Rnd(2 * g_ScaleH + 1);
            TActor* a = game_->NewActor(1000 + i, uint16_t(x), uint16_t(y), uint16_t(i % 8),
                                        human ? 0x00010100 : 0x000A000E, 0, i % 4);
            Dress(a, i);
            others_.push_back(a);
        }
    }

    void SetEffects(bool on) {
        g_AutoPut1 = !on;
        if (!on) game_->CleanMagci();
    }
    void UseRenderer(engine::Renderer* r) { engine::Director::getInstance().setRenderer(r); }
    void UseRenderer(bool software) {
        engine::Director::getInstance().setRenderer(software ? static_cast<engine::Renderer*>(software_.get()) : &null_);
    }

    // Queues this frame's server-side life: walks of idle actors (the own one
    // walks two cells east and back), a say line, a hurt actor, effects kept
    // in view. Not timed.
    void Feed() {
        ++frame_;
        for (size_t i = 0; i <= others_.size(); ++i) {
            TActor* a = i == 0 ? own_ : others_[i - 1];
            if (!a->IsIdle()) continue;
            const bool east = (frame_ / 40 + i) % 2 == 0;
            a->SendMsg(11, a->CellX + (east ? 1 : -1), a->CellY, east ? 2 : 6, 0, 0, 0, "", 0);
        }
        if (!others_.empty() && frame_ % 4 == 0) {
            TActor* a = others_[size_t(frame_ / 4) % others_.size()];
            a->Say("say " + std::to_string(frame_));
        }
        if (!others_.empty()) {
            TActor* a = others_[size_t(frame_ * 7) % others_.size()];
            a->Ability.HP = 20 + frame_ % 80;
        }
        if (!g_AutoPut1)
            for (int i = int(game_->MagicEffList.size()); i < kEffects; ++i) {
                const int x = own_->CellX - g_ScaleW + Rnd(2 * g_ScaleW + 1);
                const int y = own_->CellY - g_ScaleH + Rnd(2 * g_ScaleH + 1);
                bool flying = false;
                game_->NewMagic(own_, 111, -(i % 20), x, y, x, y, 0, 2, false, 0, flying);
            }
    }

    // One frame: the clock moves on and the director runs it. Returns ms.
    double Frame() {
        Feed();
        clock_.advance(kFrameMs);
        const double t0 = CpuMs();
        engine::Director::getInstance().mainLoop();
        return CpuMs() - t0;
    }

    // Frames until every picture asked for is decoded and the scene is steady.
    void Settle() {
        for (int i = 0; i < 8; ++i) {
            Frame();
            AsyncLoader::GetInstance()->WaitIdle(10000);
            g_Droped = true; // the ground items are placed again once their pictures are in
        }
        for (int i = 0; i < 60; ++i) Frame();
    }

    const engine::NullRenderer& Null() const { return null_; }
    // The own actor's drawn cell, to count the cells it crossed.
    int OwnCell() const { return own_->DrawCellX * 10000 + own_->DrawCellY; }
    size_t MagicEffects() const { return game_->MagicEffList.size(); }
    size_t Labels() const { return game_->m_StringList.LabelCount() - game_->m_StringList.FreeCount(); }

    // The frame's pictures as sprites of their own, drawn by the current
    // renderer: one sprite per quad (each letter of a text is a sprite, as
    // each picture of an actor is), with the quad's texels, bounds, blend,
    // colour and opacity; or, for comparison with earlier figures, one per
    // draw record (a text then draws as one sprite of its first letter's
    // texels stretched over its bounds).
    struct Direct {
        engine::RefPtr<engine::Scene> scene;
        engine::RefPtr<engine::Texture2D> plain;
        size_t sprites = 0;
    };
    Direct DirectScene(bool perQuad) const {
        Direct d;
        d.scene = engine::Scene::create();
        d.plain = engine::Texture2D::create();
        d.plain->initWithData(nullptr, 32, 32);
        auto add = [&](const engine::DrawRecord& r, engine::Rect src, const engine::Rect& bounds, engine::Color4B c) {
            engine::Texture2D* tex = r.texture ? r.texture.get() : d.plain.get();
            if (src.size.width <= 0 || src.size.height <= 0) src = engine::Rect(0, 0, 32, 32);
            auto s = engine::Sprite::createWithTexture(tex, src);
            if (!s) return;
            s->setAnchorPoint({0, 0});
            s->setPosition(bounds.origin);
            s->setScale(bounds.size.width / src.size.width, bounds.size.height / src.size.height);
            s->setBlendFunc(r.blend);
            s->setColor({c.r, c.g, c.b});
            s->setOpacity(c.a);
            s->setGlobalZOrder(r.globalZ);
            d.scene->addChild(s.get());
            ++d.sprites;
        };
        for (const engine::DrawRecord& r : null_.records()) {
            if (r.kind != engine::DrawRecord::Kind::Quads) continue;
            if (!perQuad) {
                add(r, r.sourceRect, null_.frame().boundsOf(r), {r.color.r, r.color.g, r.color.b, r.opacity});
                continue;
            }
            const engine::Quad* q = null_.quadsOf(r);
            const float tw = r.texture ? float(r.texture->getPixelsWide()) : 32;
            const float th = r.texture ? float(r.texture->getPixelsHigh()) : 32;
            for (size_t i = 0; i < r.count; ++i) {
                const engine::Quad& k = q[i];
                const float u0 = std::min(k.tl.uv.x, k.br.uv.x), u1 = std::max(k.tl.uv.x, k.br.uv.x);
                const float v0 = std::min(k.tl.uv.y, k.br.uv.y), v1 = std::max(k.tl.uv.y, k.br.uv.y);
                const float x0 = std::min({k.bl.pos.x, k.br.pos.x, k.tl.pos.x, k.tr.pos.x});
                const float x1 = std::max({k.bl.pos.x, k.br.pos.x, k.tl.pos.x, k.tr.pos.x});
                const float y0 = std::min({k.bl.pos.y, k.br.pos.y, k.tl.pos.y, k.tr.pos.y});
                const float y1 = std::max({k.bl.pos.y, k.br.pos.y, k.tl.pos.y, k.tr.pos.y});
                add(r, engine::Rect(u0 * tw, v0 * th, (u1 - u0) * tw, (v1 - v0) * th),
                    engine::Rect(x0, y0, x1 - x0, y1 - y0), k.bl.color);
            }
        }
        return d;
    }

private:
    static void Dress(TActor* a, int i) {
        a->Name = "actor" + std::to_string(i);
        if (a->Race == 0 && i % 2 == 0) a->GuildName = "guild" + std::to_string(i % 7);
        a->NameColor = 255;
        a->Ability.CharLevel = uint16_t(10 + i % 60);
        a->Ability.HP = 40;
        a->Ability.MaxHP = 100;
        a->FeatureChanged();
    }

    engine::ManualClock clock_;
    std::string dir_;
    engine::NullRenderer null_;
    std::unique_ptr<engine::SoftwareRenderer> software_;
    GameScene* game_ = nullptr;
    TActor* own_ = nullptr;
    std::vector<TActor*> others_; // owned by the play layer's actor list
    int frame_ = 0;
};

} // namespace benchplay
