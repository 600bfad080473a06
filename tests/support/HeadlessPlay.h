#pragma once
// A play layer for programs without GoogleTest (fuzz targets, benchmarks):
// a silent log, a manual clock, a private writable directory under /tmp, a
// 1280x720 view and the scene manager's layers. Header-only, so a program
// that links only the game gets it.
#include <string>

#include "actors/Actor.h"
#include "core/SceneManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/Downloader.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/UserDefault.h"
#include "frontend/LoadingScene.h"
#include "hud/MainUILayer.h"
#include "scene/GameScene.h"
#include "scene/Logout.h"
#include "scene/SceneGlobals.h"
#include "tests/support/TempDir.h"
#include "ui/DollyTextManager.h"
#include "ui/UIManagerEx.h"
#include "windows/social/ChatUI.h"

namespace testsupport {

// The clock the program then advances; lives for the whole process.
inline engine::ManualClock& HeadlessClock() {
    static engine::ManualClock clock;
    return clock;
}

// The scene manager's layers, the play layer to be used alone: the loading
// layer it starts with leaves the scene at once, so that its road (steps of
// real time, then the change to the login layer) does not run beside a test
// and take the play layer out of the scene in the middle of a slow one.
inline GameScene* ScenesForPlay() {
    SceneManager* sm = SceneManager::GetInstance();
    sm->initScene();
    if (LoadingScene* loading = sm->getLoadingLayer()) loading->removeFromParentAndCleanup(true);
    return sm->getGameLayer();
}

// Sets the engine up once and returns the play layer. `prefix` names the
// temporary directory ("/tmp/" + prefix + random letters), removed when the
// process ends.
inline GameScene* StartHeadlessPlay(const std::string& prefix) {
    engine::setLogSink([](const std::string&) {});
    engine::setClock(&HeadlessClock());
    const std::string dir = makeProcessTempDir(prefix);
    engine::FileUtils::getInstance().setWritablePath(dir.empty() ? std::string("/tmp/") : dir);
    engine::UserDefault::getInstance().setStorePath("");
    auto& director = engine::Director::getInstance();
    director.getOpenGLView().setFrameSize(1280, 720);
    director.getOpenGLView().setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::FIXED_HEIGHT);
    director.runWithScene(engine::Scene::create());
    SceneManager::GetInstance()->initScene();
    return SceneManager::GetInstance()->getGameLayer();
}

// Empties the world: every actor leaves the play layer and is freed at
// once, not a minute later (the end of a run or a test).
inline void ClearTheWorld(GameScene* game) {
    game->CleanAllObjects();
    for (TActor* a : g_FreeActorList) delete a;
    g_FreeActorList.clear();
}

// Empties what a run left beyond the world: every transfer it started
// (downloads and web requests, whose threads would go on allocating in the
// next run) with the completions they posted for the main thread, the magic
// effects, the rising texts and floating prompts still waiting for their
// turn, the chat records and lines of the play layer's chat window and HUD
// strip (they keep their last lines, which differ from run to run) and the
// skills a message taught. A
// fuzz target calls it after each input, so that no input hands state on to
// the next and libFuzzer keeps its leak check.
inline void ClearWhatTheRunLeft() {
    engine::Downloader::shutdown();
    engine::HttpClient::getInstance()->shutdown();
    engine::Director::getInstance().getScheduler().drainMainThreadQueue();
    DollyTextManager::GetInstance()->Clear();
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    // Effects run and end with the frames, which a fuzz target may not draw.
    if (game) game->CleanMagci();
    if (auto* chat = dynamic_cast<ChatUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHAT))) {
        chat->ClearRecords();
        ClearChatWindowLines(chat);
    }
    if (game && game->m_pMainUILayer) {
        game->m_pMainUILayer->ClearPromptLines();
        ClearChatStrip(game->m_pMainUILayer->GetBottomPanel());
    }
    ClearSkills(game && game->m_pMainUILayer ? game->m_pMainUILayer->GetBottomPanel() : nullptr);
}

} // namespace testsupport
