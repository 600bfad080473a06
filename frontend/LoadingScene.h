#pragma once
// The loading layer: the first layer shown at start-up. It reads the
// start-up configuration, the sound list and the image-library list, then a
// worker thread waits in steps of 100 ms for the server-list address, asks
// for the notices and moves on to the login layer.
//
// The same class also serves as the on-demand download service through a
// separate, never-shown instance (GetInstance).
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "engine/core/Scene.h"

namespace engine {
class Downloader;
class Label;
class Sprite;
namespace ui {
class LoadingBar;
}
} // namespace engine
class ZipArchive;

class LoadingScene : public engine::Layer {
public:
    // The worker's states.
    static constexpr int kWaitServerList = 0;
    static constexpr int kDone = 3;
    static constexpr int kAskNotices = 4;

    LoadingScene();
    ~LoadingScene() override;

    // The process-wide download-service instance, created on first use.
    static LoadingScene* GetInstance();

    virtual bool init();
    void onEnter() override;
    void onExit() override;

    // Main thread, 0.1 s after the layer is shown: reads the configuration,
    // the sound list and the image libraries, then starts the worker.
    void complete(float dt);
    // The worker thread's body.
    void Func();

    // Shows a status text (UTF-8) under the bar.
    virtual void ShowStatusText(const std::string& utf8);
    engine::Label* GetStatusLabel() const { return m_pStatusLabel.get(); }
    engine::Node* GetBackground() const { return m_pBackground.get(); }
    engine::Node* GetBarFrame() const;
    engine::ui::LoadingBar* GetProgressBar() const { return m_pProgress.get(); }

    int GetWorkState() const { return m_nWorkState.load(); }
    // The pause between two passes of the worker (100 ms).
    void SetWorkerStepMs(int ms) { m_nWorkerStepMs = ms; }

    // ---- on-demand downloads (the GetInstance service), main thread
    // Fetches a missing file whole from WebUrl into the writable directory:
    // type 0 the image library "data/" + name + ".psk", 1 the map "map/" +
    // name + ".map", 2 the sound "wav/" + name + ".mp3", any other the name
    // as given. While a download runs the request waits in a queue (once per
    // name) and is fetched after the running one; false then.
    bool downdaixiaz(const std::string& name, int type, const std::string& text = "");
    void weiduan(const std::string& name, int type);
    void onProgress(int percent);
    void onSuccess();
    // The downloader's outcome: 0 file not created, 1 failed, 3 other file,
    // 4 image library, 6 map arrived. Every code ends the download.
    void onError(int code);
    // Requests waiting for the running download.
    size_t QueuedDownloads() const { return m_DownloadQueue.size(); }

    // ---- unpacking "res/res.zip" into the writable directory (not part of
    // the start-up sequence)
    void LoadingResources();
    void updateProgress(float dt);
    // True when the marker file "zipOver" says the archive was unpacked.
    bool CheckZipComplete();

    // The progress and failure text (UTF-8) for the HUD's "download" text.
    const std::string& GetDownloadText() const { return m_strDownloadText; }
    bool IsDownloadTextVisible() const { return m_bDownloadTextVisible; }

    // Set while a whole-file download runs; no other whole-file download is
    // asked for meanwhile.
    bool DownloadBusy = false;

private:
    // Runs `fn` on the main thread at its next frame, unless this layer is
    // gone by then.
    void PostToMainThread(std::function<void(LoadingScene*)> fn);
    void StopWorker();
    // Sleeps one worker step; false when the worker is told to stop.
    bool WaitStep();

    // Shows the text in the HUD's "download" text as well.
    void SetDownloadText(const std::string& utf8, bool visible);
    // A map whose download failed may be asked for again.
    void MapNotFetched();
    // Ends the running download and starts the next queued one.
    void DownloadFinished();

    engine::RefPtr<engine::Label> m_pStatusLabel;
    engine::RefPtr<engine::Node> m_pBackground;
    engine::RefPtr<engine::Sprite> m_pBarFrame;
    engine::RefPtr<engine::ui::LoadingBar> m_pProgress;
    std::deque<std::pair<std::string, int>> m_DownloadQueue;
    std::unique_ptr<ZipArchive> m_pZip;

    std::string m_strDownName;   // name of the file being fetched
    std::string m_strDownEnding; // ".psk", ".map", ".mp3" or empty
    std::string m_strDownPath;   // where it goes
    int m_nDownType = -1;        // type of the running download
    int m_nProgressMark = 100;
    engine::RefPtr<engine::Downloader> m_pDownloader;
    std::string m_strDownloadText;
    bool m_bDownloadTextVisible = false;
    std::atomic<int> m_nWorkState{kWaitServerList};
    int m_nWorkerStepMs = 100;

    std::thread m_Worker;
    std::mutex m_WorkerMutex;
    std::condition_variable m_WorkerWake;
    bool m_bStopWorker = false;

    // Lets work queued for the main thread find out whether the layer is still there.
    struct Handle {
        LoadingScene* layer;
    };
    std::shared_ptr<Handle> m_pHandle;
};
