#include "scene/GameScene.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "actors/Actor.h"
#include "actors/ClEvent.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "images/PskFrameDownloader.h"
#include "core/Globals.h"
#include "images/SceneGray.h"
#include "messages/MsgProcessManager.h"
#include "net/ODClient.h"
#include "net/SendSocket.h"
#include "scene/DynamicTexture.h"
#include "scene/AutoPlay.h"
#include "scene/AutoWalk.h"
#include "scene/PlayerAction.h"
#include "scene/SceneGlobals.h"
#include "scene/SceneOptions.h"
#include "scene/SpellCast.h"
#include "ui/RichTextEx.h"
#include "ui/UIManagerEx.h"

int64_t g_RunTime = 0;

namespace {

// Removed actors live this long before they are deleted, so that pointers
// held by targets, effects and windows stay valid.
constexpr int64_t kFreeActorDelayMs = 60000;
int64_t g_LastFreeSweep = 0;

// The play layer's pointers to an actor that is about to be deleted.
void forgetDeleted(const TActor* actor) {
    if (g_MySelf == actor) g_MySelf = nullptr;
    if (g_TargetCret == actor) g_TargetCret = nullptr;
    if (g_FocusCret == actor) g_FocusCret = nullptr;
    if (g_MagicLockActor == actor) g_MagicLockActor = nullptr;
    if (g_MagicTarget == actor) g_MagicTarget = nullptr;
    if (g_ZIZHENCret == actor) g_ZIZHENCret = nullptr;
}

// The walk of a markup text's "@_move" link: on a walkable cell of the
// current map auto-battle stops and the own actor walks there. False leaves
// the link to the NPC as a dialogue choice.
bool WalkToLinkedCell(int x, int y) {
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    TMap* map = game ? game->GetMap() : nullptr;
    if (!map || !map->NewCanMove(x, y)) return false;
    if (MainUIExpProgress* bottom = game->m_pMainUILayer ? game->m_pMainUILayer->GetBottomPanel() : nullptr)
        bottom->StopAutoBattle();
    return game->StartFindMap(x, y);
}

} // namespace

GameScene::GameScene() {
    setName("GameScene");
    init();
}

GameScene::~GameScene() { delete m_pDynamicTexture; }

bool GameScene::init() {
    m_VisibleSize = engine::Director::getInstance().getVisibleSize();
    m_nHalfCellsX = 26;
    m_nHalfCellsY = 23;
    m_pContentLayer = engine::Layer::create();
    m_pContentLayer->setAnchorPoint({0.5f, 0.5f});
    m_pContentLayer->setGlobalZOrder(0);
    addChild(m_pContentLayer.get());
    SetGameLayerScale(g_ScaleValue);
    auto hud = MainUILayer::createLayer();
    m_pMainUILayer = hud.get();
    addChild(hud.get(), 1);
    InitJoySticks();
    RichTextEx::SetMoveHandler(WalkToLinkedCell);
    return true;
}

void GameScene::onEnter() {
    // The timed auto-play routines wait their interval from here.
    g_dwAutoPickupTick = engine::nowMs();
    SetGlobalSceneGray(false);
    engine::Layer::onEnter();
    PskFrameDownloader::GetInstance()->AddFrameReadyListener(this, [this](int mask) { OnFrameReady(mask); });
    scheduleUpdate();
}

void GameScene::onExit() {
    PskFrameDownloader::GetInstance()->RemoveFrameReadyListener(this);
    engine::Layer::onExit();
    unscheduleUpdate();
    SoundManager::GetInstance()->MyStopSound("gameover2.mp3");
}

void GameScene::update(float dt) {
    if (SceneManager::GetInstance()->getSceneType() != SCENE_GAME) return;
    PskFrameDownloader::GetInstance()->Update();
    ProcessNetWorkMessage();
    PlayScene_optimize(dt);
    MouseTimerTimer();
    AutoFindPathTimer();
    FreeActorList();
    RetryMapDownload();
    g_RunTime = engine::nowMs();
    // The HUD at most ten times a second.
    if (g_RunTime - m_nLastHudUpdate > 100) {
        m_nLastHudUpdate = g_RunTime;
        if (m_pMainUILayer) m_pMainUILayer->Update(dt);
    }
}

void GameScene::ProcessNetWorkMessage() {
    ODClient* client = ODClient::GetInstance();
    for (;;) {
        bool lastWords = false;
        std::string message = client->getAndPopLiveMessage(&lastWords);
        if (message.empty()) return;
        message.resize(strnlen(message.c_str(), message.size()));
        MsgProcessManager::GetInstance()->DecodeMessagePacket(std::move(message), lastWords);
    }
}

bool GameScene::AdvanceClocks(float dt) {
    // The 0.1 s ticks follow the time that passed, not the frames: a slow
    // frame counts every tick it spanned, so the keep-alive still goes out
    // about every 30 s. A frame longer than a keep-alive period counts one
    // period's worth of ticks; the rest is not made up.
    m_fAnimAccum += dt;
    if (m_fAnimAccum > 0.1f) {
        int ticks = 0;
        while (m_fAnimAccum > 0.1f && ticks < kMaxTicksPerFrame) {
            m_fAnimAccum -= 0.1f;
            ++ticks;
        }
        if (m_fAnimAccum > 0.1f) m_fAnimAccum = 0;
        m_nAnimTick = int((m_nAnimTick + int64_t(ticks)) % 100001);
        bool keepAlive = false;
        for (int i = 0; i < ticks; ++i) {
            // The keep-alive goes out on every 301st tick.
            const int64_t before = m_nKeepAliveTicks++;
            if (before >= 300) {
                keepAlive = true;
                m_nKeepAliveTicks = 0;
            }
        }
        if (keepAlive) SendKeepAlive();
    }
    m_fStepAccum += dt;
    if (m_fStepAccum < 0.03f) return false;
    m_fStepAccum -= 0.03f;
    if (m_fStepAccum > 0.03f) m_fStepAccum = dt;
    return true;
}

void GameScene::PlayScene_optimize(float dt) {
    if (!g_MySelf) return;
    UpdateRockerPos();
    RendActorMove(AdvanceClocks(dt));
    ProcessActionMessages();
    updateMagicEffect();
    EventMan.DelFarEvents(g_MySelf->CellX, g_MySelf->CellY, 15);
    ClearDropItem(false);
    if (!m_pMap) return; // nothing is drawn before the first map
    renderTileMap();
    if (TilePlacementPending) renderTiles();
    renderText();
}

void GameScene::FreeActorList() {
    if (g_FreeActorList.empty()) return;
    const int64_t now = engine::nowMs();
    if (now - g_LastFreeSweep <= kFreeActorDelayMs) return;
    g_LastFreeSweep = now;
    std::vector<TActor*> kept;
    for (TActor* a : g_FreeActorList) {
        if (now - a->RemovedTick > kFreeActorDelayMs) {
            forgetDeleted(a);
            delete a;
        } else {
            kept.push_back(a);
        }
    }
    g_FreeActorList.swap(kept);
}

void GameScene::RefreshMap() {
    if (!m_pMap) m_pMap = std::make_unique<TMap>();
    // The map may arrive before the logon has made the own actor.
    const int x = g_MySelf ? g_MySelf->CellX : m_nMapCellX, y = g_MySelf ? g_MySelf->CellY : m_nMapCellY;
    if (!m_pMap->MapName().empty()) LoadMapAround(m_pMap->MapName(), x, y);
    TileCacheX.store(-1, std::memory_order_release);
    TileCacheY.store(-1, std::memory_order_release);
}

void GameScene::RefreshMainUI() {
    if (m_pMainUILayer) m_pMainUILayer->RefreshMainUI();
}

void GameScene::SetGameLayerScale(float s) {
    m_pContentLayer->setScale(s);
    const int w = WIDTHASYS, h = HIGHTASYS;
    m_pContentLayer->setPosition({float(int(w / 2 - s * w * 0.5f)), float(int(h / 2 - s * h * 0.5f) - 32)});
    const int cellW = std::max(int(s * 48), 1), cellH = std::max(int(s * 32), 1);
    g_ScaleW = int(m_VisibleSize.width / cellW * 0.5 - 1);
    g_ScaleH = int(m_VisibleSize.height / cellH * 0.5 - 1);
}

void GameScene::OnFrameReady(int mask) {
    if (mask & PskFrameDownloader::FrameReadyMapLibs) {
        TileCacheX.store(-1, std::memory_order_release);
        TilePlacementPending = true;
    }
    // Actors whose frames were missing pick them up.
    for (TActor* a : ActorList) a->LoadSurface();
}

void GameScene::GameInitialize() {
    if (m_pDynamicTexture) return;
    m_pDynamicTexture = new DynamicTexture(m_pContentLayer.get());
    m_pNodeLocks = engine::Layer::create();
    m_pNodeLocks->setName("m_pNodeLocks");
    m_pNodeLocks->setAnchorPoint({0, 0});
    m_pEffectLayer = engine::Layer::create();
    m_pEffectLayer->setName("mEffectLayer");
    m_pEffectLayer->setAnchorPoint({0, 0});
    m_pContentLayer->addChild(m_pNodeLocks.get());
    m_pContentLayer->addChild(m_pEffectLayer.get());
    InitSceneDrawing();
    const engine::Size win = engine::Director::getInstance().getWinSize();
    if (m_pMainUILayer)
        m_pMainUILayer->SetPromptUp(249, 1, std::string("<").append(std::to_string(int(win.width))) + "-" +
                                                std::to_string(int(win.height)) + "/F251>");
}

void GameScene::M_maps(int what) {
    if (what == 0 && g_MySelf) {
        TileCacheX.store(-1, std::memory_order_release);
        TileCacheY.store(-1, std::memory_order_release);
    }
    // An image library arrived: icons that were blank fill in.
    if (what == 1)
        for (UINAME window : {UI_CHARACTERINFO, UI_BACKPACK})
            if (UIBase* ui = UIManagerEx::GetInstance()->GetUI(window)) ui->RefreshData();
}

void GameScene::SetSceneGray(bool on) { SetGlobalSceneGray(on); }
