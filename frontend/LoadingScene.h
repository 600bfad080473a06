#pragma once
// The loading layer: the first layer shown at start-up. The same class also
// serves as the on-demand download service through a separate, never-shown
// instance (GetInstance).
#include "engine/core/Scene.h"

class LoadingScene : public engine::Layer {
public:
    LoadingScene();
    ~LoadingScene() override;

    // The process-wide download-service instance, created on first use.
    static LoadingScene* GetInstance();

    virtual bool init();

    // Set while a whole-file download runs; no other whole-file download is
    // asked for meanwhile.
    bool DownloadBusy = false;

    // The worker's state: 0 waiting for the server-list address, 4 asking
    // for the notices, 3 done.
    int m_nWorkState = 0;
};
