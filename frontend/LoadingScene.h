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
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Scene.h"

namespace engine {
class Label;
}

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

    int GetWorkState() const { return m_nWorkState.load(); }
    // The pause between two passes of the worker (100 ms).
    void SetWorkerStepMs(int ms) { m_nWorkerStepMs = ms; }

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

    engine::RefPtr<engine::Label> m_pStatusLabel;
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
