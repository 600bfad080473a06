#pragma once
// The application object: the host (desktop window or headless loop) calls
// its lifecycle callbacks.
#include "engine/core/Director.h"

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    static void setGLContextAttrs(const GLContextAttrs& a) { attrs_ = a; }
    static const GLContextAttrs& getGLContextAttrs() { return attrs_; }

private:
    static inline GLContextAttrs attrs_{};
};

// Runs the application without a window: start, then frames paced by the
// animation interval until the director is asked to end or `maxFrames`
// frames have run (0 = no limit). Returns the process exit code.
int runHeadless(Application& app, Size frameSize, uint64_t maxFrames);

} // namespace engine
