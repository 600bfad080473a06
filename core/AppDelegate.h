#pragma once
// The application object: the host calls its lifecycle callbacks. The start
// chooses the design resolution from the frame size, sets the frame interval
// and the file search paths, creates the server connection and builds the
// scene with its four layers.
#include <string>

#include "engine/core/Application.h"

// The design size and fit policy for a frame of w x h pixels.
struct DesignResolution {
    int width = 1280;
    int height = 720;
    engine::ResolutionPolicy policy = engine::ResolutionPolicy::FIXED_WIDTH;
};
DesignResolution ChooseDesignResolution(float frameWidth, float frameHeight);

class AppDelegate : public engine::Application {
public:
    // `resourceDir` is the application's own "res" folder, searched last.
    explicit AppDelegate(std::string resourceDir = "res");
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // True when writable directory + name can be opened for reading.
    bool isFileExist(const char* name);
    // Copies the resource `name` (through the search path) to writable
    // directory + name; writes nothing when either side fails.
    void copyData(const char* name);
    // Asks the platform shell to show its storage-permission dialog when the
    // shell offers one. The desktop shell has no such dialog, so nothing
    // happens here.
    void requestStoragePermission();

private:
    std::string m_strResourceDir;
};
