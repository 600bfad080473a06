#include "frontend/LoadingScene.h"

#include <chrono>

#include "core/CharsetConvert.h"
#include "core/Globals.h"
#include "core/SceneManager.h"
#include "core/ServerList.h"
#include "core/SoundManager.h"
#include "core/xmlManager.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/Downloader.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Scale9Sprite.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "images/HttpReq.h"
#include "images/ImageLibs.h"
#include "images/ZipArchive.h"
#include "scene/GameScene.h"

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
    const engine::Vec2 barPlace(float(WIDTHASYS / 2), 50);
    if (engine::RefPtr<engine::ui::Scale9Sprite> bg = engine::ui::Scale9Sprite::create("res/jindutiao/bg.jpg")) {
        // Whole-texel slices: a third of the picture would cut between texels.
        const engine::Size own = bg->getContentSize();
        if (own.width > 8 && own.height > 8) bg->setCapInsets(engine::Rect(4, 4, own.width - 8, own.height - 8));
        bg->setContentSize({float(WIDTHASYS), float(HIGHTASYS)});
        bg->setAnchorPoint({0, 0});
        bg->setPosition(0, 0);
        addChild(bg.get(), 1);
        m_pBackground = bg;
    }
    m_pBarFrame = engine::Sprite::create("res/jindutiao/1.png");
    if (!m_pBarFrame) m_pBarFrame = engine::Sprite::create();
    m_pBarFrame->setPosition(barPlace);
    m_pBarFrame->setVisible(false);
    addChild(m_pBarFrame.get(), 2);
    m_pProgress = engine::ui::LoadingBar::create("res/jindutiao/2.png", 0);
    m_pProgress->setPosition(barPlace);
    m_pProgress->setVisible(false);
    addChild(m_pProgress.get(), 3);

    m_pStatusLabel = engine::Label::createWithTTF("正在加载游戏资源文件...", "msyh.ttf", 18, engine::Size(),
                                                  engine::TextHAlignment::CENTER);
    m_pStatusLabel->setTextColor({255, 255, 255, 255});
    m_pStatusLabel->enableOutline({0, 0, 0, 255}, 2);
    m_pStatusLabel->setPosition(barPlace);
    addChild(m_pStatusLabel.get(), 4);
    return true;
}

engine::Node* LoadingScene::GetBarFrame() const { return m_pBarFrame.get(); }

void LoadingScene::onEnter() {
    engine::Layer::onEnter();
    m_pProgress->setPercent(0);
    m_pProgress->setVisible(false);
    m_pBarFrame->setVisible(false);
    m_pStatusLabel->setString("");
    scheduleOnce([this](float dt) { complete(dt); }, 0.1f, "complete");
}

void LoadingScene::onExit() {
    // The worker has no business once the layer is gone (it has normally
    // finished by then: its last step is the change of layer).
    StopWorker();
    // The layer's pictures are not drawn again until it comes back, if ever
    // (they are decoded again then).
    if (auto* bg = dynamic_cast<engine::ui::Scale9Sprite*>(m_pBackground.get()))
        if (bg->getTexture()) bg->getTexture()->releaseCopies();
    if (m_pBarFrame && m_pBarFrame->getTexture()) m_pBarFrame->getTexture()->releaseCopies();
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

bool LoadingScene::downdaixiaz(const std::string& name, int type, const std::string& /*text*/) {
    if (DownloadBusy) {
        // Fetched after the running download; a name already waiting waits once.
        const bool running = name == m_strDownName && type == m_nDownType;
        bool waiting = false;
        for (const auto& q : m_DownloadQueue) waiting = waiting || (q.first == name && q.second == type);
        if (!running && !waiting) m_DownloadQueue.emplace_back(name, type);
        return false;
    }
    DownloadBusy = true;
    weiduan(name, type);
    return true;
}

void LoadingScene::DownloadFinished() {
    DownloadBusy = false;
    NoteLibraryFileChanged(); // a library looked for in vain may have come

    m_nDownType = -1;
    if (m_DownloadQueue.empty()) return;
    auto [name, type] = m_DownloadQueue.front();
    m_DownloadQueue.pop_front();
    downdaixiaz(name, type);
}

void LoadingScene::weiduan(const std::string& name, int type) {
    const char* folder = "";
    const char* ending = "";
    switch (type) {
    case 0: folder = "data/", ending = ".psk"; break;
    case 1: folder = "map/", ending = ".map"; break;
    case 2: folder = "wav/", ending = ".mp3"; break;
    default: break;
    }
    m_strDownName = name;
    m_nDownType = type;
    m_strDownEnding = ending;
    std::string relative = std::string(folder) + name + ending;
    // A name that would leave the writable directory gets no path; the
    // downloader then reports that the file cannot be created.
    m_strDownPath = engine::FileUtils::getInstance().writablePathFor(relative);
    if (m_strDownPath.empty()) engine::log("download: refused file name %s", relative.c_str());
    else engine::FileUtils::createDirectory(m_strDownPath.substr(0, m_strDownPath.rfind('/')));

    m_pDownloader = engine::Downloader::create(WebUrl + relative, "", m_strDownPath);
    std::shared_ptr<Handle> handle = m_pHandle;
    m_pDownloader->setProgressCallback([handle](int percent) {
        if (handle->layer) handle->layer->onProgress(percent);
    });
    m_pDownloader->setSuccessCallback([handle] {
        if (handle->layer) handle->layer->onSuccess();
    });
    m_pDownloader->setErrorCallback([handle](int code) {
        if (handle->layer) handle->layer->onError(code);
    });
    m_pDownloader->setSizeCallback([](int64_t, int64_t) {});
    if (m_pDownloader->check()) m_pDownloader->start();
}

void LoadingScene::onProgress(int percent) {
    if (percent == m_nProgressMark) {
        m_nProgressMark = 1;
        return;
    }
    if (percent > 100) return;
    SetDownloadText("正在下载资源:" + CharsetConvert::a2u(m_strDownName.c_str()) + "(" + std::to_string(percent) +
                        "%)",
                    true);
}

void LoadingScene::onSuccess() {
    // The arrival code follows and ends the download: the next one must not
    // start before it, or the code would be taken for the next file.
    SetDownloadText("", false);
}

void LoadingScene::onError(int code) {
    switch (code) {
    case engine::Downloader::kErrorCreateFile:
        SetDownloadText("", m_bDownloadTextVisible);
        MapNotFetched();
        break;
    case engine::Downloader::kErrorNetwork:
        SetDownloadText("资源" + CharsetConvert::a2u((m_strDownName + m_strDownEnding).c_str()) + "下载失败！！！", true);
        m_strDownEnding.clear();
        MapNotFetched();
        break;
    case engine::Downloader::kArrivedOther:
        m_nProgressMark = 100;
        break;
    case engine::Downloader::kArrivedPsk: {
        LoadKXImagesLibMax(m_strDownName);
        SetDownloadText("", m_bDownloadTextVisible);
        GameScene* game = SceneManager::GetInstance()->getGameLayer();
        if (game) {
            bool mapLibrary = m_strDownName.find("objects") != std::string::npos ||
                              m_strDownName.find("tiles") != std::string::npos;
            game->M_maps(mapLibrary ? 0 : 1);
        }
        break;
    }
    case engine::Downloader::kArrivedMap:
        SetDownloadText("", m_bDownloadTextVisible);
        if (GameScene* game = SceneManager::GetInstance()->getGameLayer()) game->MapFileArrived(m_strDownName);
        break;
    default:
        // Any other code also ends the download, so that the next one can start.
        break;
    }
    DownloadFinished();
}

void LoadingScene::MapNotFetched() {
    if (m_nDownType != 1) return;
    if (GameScene* game = SceneManager::GetInstance()->getGameLayer()) game->MapDownloadFailed(m_strDownName);
}

void LoadingScene::SetDownloadText(const std::string& utf8, bool visible) {
    m_strDownloadText = utf8;
    m_bDownloadTextVisible = visible;
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    MainUIExpProgress* bottom = game && game->m_pMainUILayer ? game->m_pMainUILayer->GetBottomPanel() : nullptr;
    if (bottom) bottom->ShowDownloadText(utf8, visible);
}

// ---- unpacking the resource archive

namespace {

const char* const kZipMarker = "zipOver";

} // namespace

bool LoadingScene::CheckZipComplete() {
    return engine::FileUtils::exists(engine::FileUtils::getInstance().getWritablePath() + kZipMarker);
}

void LoadingScene::LoadingResources() {
    if (CheckZipComplete() || (m_pZip && m_pZip->isRunning())) return;
    const std::string archive = engine::FileUtils::getInstance().fullPathForFilename("res/res.zip");
    if (archive.empty()) return;
    m_pZip = std::make_unique<ZipArchive>();
    m_pBarFrame->setVisible(true);
    m_pProgress->setVisible(true);
    m_pProgress->setPercent(0);
    m_pZip->startDecompression(archive);
    schedule([this](float dt) { updateProgress(dt); }, 0.1f, "updateProgress");
}

void LoadingScene::updateProgress(float /*dt*/) {
    if (!m_pZip) return;
    // Whether the run goes on is read before its progress: a run that has
    // ended has set its last progress, so the last step shows the end and
    // not a share read just before the run finished.
    const bool running = m_pZip->isRunning();
    const int percent = m_pZip->getCurProgress();
    m_pProgress->setPercent(float(percent));
    ShowStatusText("正在释放压缩包资源文件(" + std::to_string(percent) + "%)");
    if (!running) unschedule("updateProgress");
}
