#include "frontend/LoadingScene.h"

#include <chrono>

#include "core/Globals.h"
#include "core/SceneManager.h"
#include "core/ServerList.h"
#include "core/SoundManager.h"
#include "core/xmlManager.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "images/HttpReq.h"
#include "images/ImageLibs.h"

LoadingScene::LoadingScene() : m_pHandle(std::make_shared<Handle>(Handle{this})) {
    setName("LoadingScene");
    init();
}

LoadingScene::~LoadingScene() {
    StopWorker();
    m_pHandle->layer = nullptr;
}

LoadingScene* LoadingScene::GetInstance() {
    static LoadingScene* instance = [] {
        auto* l = new LoadingScene();
        l->retain(); // never released
        return l;
    }();
    return instance;
}

bool LoadingScene::init() {
    m_pStatusLabel = engine::Label::createWithTTF("正在加载游戏资源文件...", "msyh.ttf", 18, engine::Size(),
                                                  engine::TextHAlignment::CENTER);
    m_pStatusLabel->setTextColor({255, 255, 255, 255});
    m_pStatusLabel->enableOutline({0, 0, 0, 255}, 2);
    m_pStatusLabel->setPosition(float(WIDTHASYS / 2), 50);
    addChild(m_pStatusLabel.get(), 4);
    return true;
}

void LoadingScene::onEnter() {
    engine::Layer::onEnter();
    m_pStatusLabel->setString("");
    scheduleOnce([this](float dt) { complete(dt); }, 0.1f, "complete");
}

void LoadingScene::onExit() {
    // The worker has no business once the layer is gone (it has normally
    // finished by then: its last step is the change of layer).
    StopWorker();
    engine::Layer::onExit();
}

void LoadingScene::complete(float /*dt*/) {
    m_nWorkState = kWaitServerList;
    xmlManager::GetInstance()->ReadServerList();
    xmlManager::GetInstance()->ReadText();
    SoundManager::GetInstance()->LoadSoundList("wav/sound.lst");
    static bool librariesCreated = false;
    if (!librariesCreated) {
        LoadKXImagesLib();
        librariesCreated = true;
    }
    StopWorker();
    {
        std::lock_guard<std::mutex> lock(m_WorkerMutex);
        m_bStopWorker = false;
    }
    m_Worker = std::thread([this] { Func(); });
}

void LoadingScene::Func() {
    for (;;) {
        int state = m_nWorkState.load();
        if (state == kWaitServerList) {
            if (SERVER_URL_LIST.empty()) {
                xmlManager::GetInstance()->ReadServerList();
                PostToMainThread([](LoadingScene* l) { l->ShowStatusText("服务器列表配置信息加载中..."); });
            } else if (SERVER_URL_LIST == SERVER_LIST_LINK_ERROR) {
                // Nothing to connect to: the player stays here with the error.
                PostToMainThread([](LoadingScene* l) { l->ShowStatusText(SERVER_LIST_LINK_ERROR); });
            } else {
                PostToMainThread([](LoadingScene* l) { l->ShowStatusText("服务器列表配置信息加载完成..."); });
                m_nWorkState = kAskNotices;
            }
        } else if (state == kAskNotices) {
            std::string notice = Notice;
            if (!notice.empty()) {
                PostToMainThread([notice](LoadingScene* l) {
                    HttpReq::GetInstance()->HttpGetRequest3(notice);
                    l->ShowStatusText("加载游戏公告信息...");
                });
            }
            m_nWorkState = kDone;
        } else {
            PostToMainThread([](LoadingScene* l) {
                l->ShowStatusText("正在进入游戏...");
                SceneManager::GetInstance()->changeSceneEx(SCENE_LOGIN, 0);
            });
            return;
        }
        if (!WaitStep()) return;
    }
}

void LoadingScene::ShowStatusText(const std::string& utf8) { m_pStatusLabel->setString(utf8); }

void LoadingScene::PostToMainThread(std::function<void(LoadingScene*)> fn) {
    std::shared_ptr<Handle> handle = m_pHandle;
    engine::Director::getInstance().getScheduler().performFunctionInMainThread(
        [handle, fn = std::move(fn)] {
            if (handle->layer) fn(handle->layer);
        });
}

bool LoadingScene::WaitStep() {
    std::unique_lock<std::mutex> lock(m_WorkerMutex);
    return !m_WorkerWake.wait_for(lock, std::chrono::milliseconds(m_nWorkerStepMs), [this] { return m_bStopWorker; });
}

void LoadingScene::StopWorker() {
    {
        std::lock_guard<std::mutex> lock(m_WorkerMutex);
        m_bStopWorker = true;
    }
    m_WorkerWake.notify_all();
    if (m_Worker.joinable()) m_Worker.join();
}
