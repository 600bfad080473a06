/*
 * Connects the application's life cycle to the engine. At launch it derives a design size from the
 * window's shape, publishes it in WIDTHASYS and HIGHTASYS, registers the search paths and only
 * then initialises the network client and the scenes, so that these start with the final size and
 * paths. The background and foreground handlers stop and resume animation and sound as a pair. The
 * file helpers at the end work on the writable folder.
 */
#include "core/AppDelegate.h"

#include <cstdio>

#include "core/Globals.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "engine/core/Director.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "net/ODClient.h"

// The base is 1280 x 720, and the side that grows follows the frame's ratio. A 1440 x 720 frame
// has ratio 2 and gives 1440 x 720 with FIXED_HEIGHT; 960 x 640 has 1.5 and gives 1080 x 720 with
// FIXED_WIDTH; 640 x 1280 has 0.5 and gives 1280 x 2560. A square frame keeps the base.
DesignResolution ChooseDesignResolution(float frameWidth, float frameHeight) {
    float r = frameWidth / frameHeight;
    float w = 1280.0f, h = 720.0f;
    if (r > 1.0f) {
        w = 720.0f * r;
    } else if (r < 1.0f) {
        h = 1280.0f / r;
    }
    DesignResolution d;
    d.width = int(w);
    d.height = int(h);
    // The limit lies just above 16:9, about 1.78, so such a screen still gets FIXED_WIDTH.
    d.policy = double(r) > 1.8 ? engine::ResolutionPolicy::FIXED_HEIGHT : engine::ResolutionPolicy::FIXED_WIDTH;
    return d;
}

AppDelegate::AppDelegate(std::string resourceDir) : m_strResourceDir(std::move(resourceDir)) {}

AppDelegate::~AppDelegate() { engine::AudioEngine::end(); }

void AppDelegate::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.red = attrs.green = attrs.blue = attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    auto& director = engine::Director::getInstance();
    auto& view = director.getOpenGLView();

    engine::Size frame = view.getFrameSize();
    DesignResolution design = ChooseDesignResolution(frame.width, frame.height);
    WIDTHASYS = design.width;
    HIGHTASYS = design.height;
    view.setDesignResolutionSize(float(WIDTHASYS), float(HIGHTASYS), design.policy);

    director.setProjection2D();
    director.setDepthTest(false);
    director.setAnimationInterval(1.0 / 60);

    // Files downloaded into the writable directory shadow the application's own.
    auto& files = engine::FileUtils::getInstance();
    std::string writable = files.getWritablePath();
    files.addSearchPath(writable, true);
    files.addSearchPath(writable + "res", true);
    files.addSearchPath(m_strResourceDir, false);
    // The sounds play from the writable folder: ours go where the player has none.
    LayOwnSounds(m_strResourceDir);

    ODClient::GetInstance()->init();
    SceneManager::GetInstance()->initScene();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance().stopAnimation();
    engine::AudioEngine::pauseAll();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance().startAnimation();
    engine::AudioEngine::resumeAll();
}

void AppDelegate::requestStoragePermission() {
    // The desktop shell keeps the data in the user's own directory and has no
    // permission dialog to call.
}

// Looks in the writable folder alone, not along the search paths, so a file that exists only among
// the application's resources gives false. A file that can't be opened for reading counts as
// absent, as does a null name.
bool AppDelegate::isFileExist(const char* name) {
    if (!name) return false;
    std::string path = engine::FileUtils::getInstance().writablePathFor(name);
    if (path.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// Copies a file found along the search paths to the same name in the writable folder, replacing
// what is there. A null name, an unresolved path or a failed read ends it silently with the target
// untouched.
void AppDelegate::copyData(const char* name) {
    if (!name) return;
    auto& files = engine::FileUtils::getInstance();
    std::string target = files.writablePathFor(name);
    if (target.empty()) return;
    std::string source = files.fullPathForFilename(name);
    if (source.empty()) return;
    // The content is read whole before the target is written. The writable folder is itself a
    // search path, so source and target can be the same file.
    auto data = files.readFile(source, size_t(1) << 30);
    if (!data) return;
    engine::FileUtils::writeDataToFile(data->data(), data->size(), target);
}
