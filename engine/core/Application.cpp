/*
 * Keeps track of the current application object and runs the director's frame loop without a
 * window, sleeping off whatever is left of each frame's time.
 */
#include "engine/core/Application.h"

#include <chrono>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
Application* g_app = nullptr;
}

Application::Application() { g_app = this; }
Application::~Application() {
    // Destroying an older application must not unregister a newer one.
    if (g_app == this) g_app = nullptr;
}
Application* Application::getInstance() { return g_app; }

int runHeadless(Application& app, Size frameSize, uint64_t maxFrames) {
    Director& director = Director::getInstance();
    director.getOpenGLView().setFrameSize(frameSize.width, frameSize.height);
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching()) {
        log("application failed to start");
        return 1;
    }
    uint64_t frames = 0;
    while (!director.isEndRequested() && (maxFrames == 0 || frames < maxFrames)) {
        int64_t start = nowMs();
        director.mainLoop();
        ++frames;
        int64_t spent = nowMs() - start;
        // Cut to whole milliseconds: an interval of 1/60 s gives 16. A frame that takes longer is
        // followed by the next without sleeping.
        int64_t budget = int64_t(director.getAnimationInterval() * 1000);
        if (spent < budget) std::this_thread::sleep_for(std::chrono::milliseconds(budget - spent));
    }
    return 0;
}

} // namespace engine
