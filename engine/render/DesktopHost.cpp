/*
 * Reads the options, runs the application's frame loop and shuts the engine down afterwards.
 * runApplication picks the window loop or the headless one, and falls back to headless when
 * runDesktop cannot open a window. In the window loop each frame first passes the waiting SDL
 * events to HostEvents, which turns them into touches, text and life-cycle calls, and then runs
 * Director::mainLoop. runApplication does not call prepareFiles, so setting up the file paths
 * beforehand is the caller's part.
 */
#include "engine/render/DesktopHost.h"

#include <SDL.h>
#include <SDL_image.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/TextInput.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/HostEvents.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

const char* HostOptions::usage() {
    return "usage: halcyra [options]\n"
           "  --headless         run without a window (no display is needed)\n"
           "  --frames N         quit after N frames\n"
           "  --size WxH         window or view size in pixels (default 1280x720)\n"
           "  --res DIR          resource folder (default: res next to the program)\n"
           "  --data DIR         writable directory (default ~/.local/share/halcyra/)\n"
           "  --screenshot FILE  save the last frame as a PNG (with --frames)\n"
           "  --help, -h         print this text\n"
           "environment:\n"
           "  HALCYRA_HEADLESS=1   run headless, as without a display\n"
           "  HALCYRA_AUDIO=null   silence sound\n"
           "  HALCYRA_RES_DIR=DIR  resource folder when --res is not given\n"
           "  HALCYRA_DATA_DIR=DIR writable directory when --data is not given\n"
           "  HALCYRA_CJK_FONT=FILE the TrueType font for Chinese text\n";
}

// False means a bad command line, already reported on stderr together with the usage text. --help
// returns true at once and leaves later arguments unread, so the caller must test help before it
// runs anything.
bool HostOptions::parse(int argc, char** argv) {
    auto refuse = [](const char* fmt, const char* what) {
        std::fprintf(stderr, fmt, what);
        std::fputs(usage(), stderr);
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument as the option's value and moves i past it, so the loop does
        // not read the value as an option of its own.
        auto next = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                refuse("missing value after %s\n", what);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            help = true;
            return true;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--frames") {
            const char* v = next("--frames");
            if (!v) return false;
            char* end = nullptr;
            frames = std::strtoull(v, &end, 10);
            // The test of the first character also refuses an empty value and leading blanks, and
            // *end refuses trailing text such as "10x". A value of 0 is accepted and means no
            // frame limit in runDesktop.
            if (*v < '0' || *v > '9' || !end || *end) { // strtoull would take "-5" as a huge count
                return refuse("%s wants a number\n", "--frames");
            }
        } else if (a == "--size") {
            const char* v = next("--size");
            if (!v || std::sscanf(v, "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0 || width > 8192 ||
                height > 8192) {
                return refuse("%s wants WIDTHxHEIGHT\n", "--size");
            }
        } else if (a == "--res" || a == "--data" || a == "--screenshot") {
            const char* v = next(a.c_str());
            if (!v) return false;
            (a == "--res" ? resourceDir : a == "--data" ? dataDir : screenshot) = v;
        } else {
            return refuse("unknown argument %s\n", a.c_str());
        }
    }
    return true;
}

// This can only switch headless on, so a --headless from the command line stands. HALCYRA_HEADLESS
// has no effect when it is empty or "0", but with neither display variable set the run is headless
// anyway.
void HostOptions::applyEnvironment() {
    if (const char* h = std::getenv("HALCYRA_HEADLESS"); h && *h && std::strcmp(h, "0") != 0) headless = true;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    if (!(x && *x) && !(w && *w)) headless = true;
}

namespace {

// Draws to the window and can save a single frame: a path put in capturePath makes the next
// present() write that frame as a PNG.
class WindowRenderer : public SdlRenderer {
public:
    explicit WindowRenderer(SDL_Renderer* r) : SdlRenderer(r) {}
    std::string capturePath;

protected:
    void present() override {
        // The pixels are read before SDL_RenderPresent because the back buffer's content is
        // undefined after it. Clearing the path keeps later frames from overwriting the file.
        if (!capturePath.empty()) {
            capture(capturePath);
            capturePath.clear();
        }
        SDL_RenderPresent(getSdlRenderer());
    }

private:
    void capture(const std::string& path) {
        int w = getOutputWidth(), h = getOutputHeight();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) return;
        if (SDL_RenderReadPixels(getSdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0 &&
            IMG_SavePNG(s, path.c_str()) == 0)
            log("screenshot written to %s", path.c_str());
        else
            log("screenshot failed: %s", SDL_GetError());
        SDL_FreeSurface(s);
    }
};

// A software renderer is made only when a screenshot is wanted. If it cannot be created, the
// application still runs, but no picture is saved.
int runHeadlessHost(Application& app, const HostOptions& o) {
    std::unique_ptr<SoftwareRenderer> soft;
    Director& director = Director::getInstance();
    if (!o.screenshot.empty()) {
        soft = SoftwareRenderer::create(o.width, o.height);
        if (soft) director.setRenderer(soft.get());
    }
    int rc = runHeadless(app, {float(o.width), float(o.height)}, o.frames);
    if (soft) {
        if (soft->savePNG(o.screenshot)) log("screenshot written to %s", o.screenshot.c_str());
        // soft is destroyed on return, so the Director has to let go of the pointer first.
        director.setRenderer(nullptr);
    }
    return rc;
}

} // namespace

// The left mouse button plays the part of touch 0. mouseDown_ keeps the phases in order: Moved and
// Ended are sent only after a Began, and motion with the button up is dropped. minimised_ pairs
// the background and foreground calls in the same way, so the SHOWN event of a new window does not
// count as a return to the foreground.
void HostEvents::handle(const SDL_Event& e) {
    Director& director = Director::getInstance();
    switch (e.type) {
    case SDL_QUIT: director.end(); break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
            minimised_ = true;
            app_.applicationDidEnterBackground();
        } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                   minimised_) {
            minimised_ = false;
            app_.applicationWillEnterForeground();
        } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            director.end();
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
            mouseDown_ = true;
            director.handleTouch(TouchPhase::Began, 0, toFrame(e.button.x, e.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (mouseDown_) director.handleTouch(TouchPhase::Moved, 0, toFrame(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
            mouseDown_ = false;
            director.handleTouch(TouchPhase::Ended, 0, toFrame(e.button.x, e.button.y));
        }
        break;
    case SDL_TEXTINPUT: deliverTextInput(e.text.text); break;
    case SDL_KEYDOWN:
        // SDL sends no text event for these keys, so they are picked up as key presses.
        if (e.key.keysym.sym == SDLK_BACKSPACE) deliverDeleteBackward();
        else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) deliverSubmit();
        break;
    default: break;
    }
}

// Returns -1 when no window or renderer can be made, which sends runApplication to the headless
// host. An application that refuses to start gives 1 instead, and that does not fall back.
int runDesktop(Application& app, const HostOptions& o) {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("window: %s", SDL_GetError());
        return -1;
    }
    // The application asks for its context attributes before the window and
    // its GL context exist.
    app.initGLContextAttrs();
    const GLContextAttrs& attrs = Application::getGLContextAttrs();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencil);
    SDL_Window* win = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                       o.height, SDL_WINDOW_SHOWN);
    if (!win) {
        log("window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return -1;
    }
    SDL_Renderer* sdl = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl) sdl = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl) {
        log("window renderer: %s", SDL_GetError());
        SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return -1;
    }
    SDL_RendererInfo info;
    bool vsync = false;
    if (SDL_GetRendererInfo(sdl, &info) == 0) {
        // The flag tells what the renderer really got, which may differ from what was asked for.
        // Without it the loop below paces itself.
        vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        log("window renderer: %s%s", info.name, vsync ? ", vsync" : "");
    }
    auto renderer = std::make_unique<WindowRenderer>(sdl);

    Director& director = Director::getInstance();
    director.getOpenGLView().setFrameSize(float(o.width), float(o.height));
    director.setRenderer(renderer.get());
    int rc = 0;
    if (!app.applicationDidFinishLaunching()) {
        log("application failed to start");
        rc = 1;
    }
    // Text input stays on for the whole run. SDL turns key presses into text
    // only while it is on, and it turns every press waiting in the window's
    // queue at the first poll of a frame: switched on only once a field had
    // the focus, the keys typed right after the click that gave it (the
    // same slow frame) reached no field. Text with no field focused is
    // dropped by the delivery.
    SDL_StartTextInput();
    HostEvents events(app);
    uint64_t frames = 0;
    // A frame count of 0 runs until the Director is asked to end. After a failed start rc is 1, so
    // the loop is skipped but the cleanup below still runs.
    while (rc == 0 && !director.isEndRequested() && (o.frames == 0 || frames < o.frames)) {
        int64_t start = nowMs();
        int ww = 1, wh = 1;
        SDL_GetWindowSize(win, &ww, &wh);
        Size frameSize = director.getOpenGLView().getFrameSize();
        // The scale is frame units per window unit: a frame 1280 wide in a window 640 wide gives
        // 2. The window size is read anew each frame, and the lower bound of 1 prevents a division
        // by zero.
        events.setScale(frameSize.width / float(std::max(ww, 1)), frameSize.height / float(std::max(wh, 1)));
        SDL_Event e;
        while (SDL_PollEvent(&e)) events.handle(e);

        // The path is set just before the last frame is drawn: with --frames 10 that is when
        // frames is 9. Without a frame limit there is no known last frame, and nothing is saved.
        if (!o.screenshot.empty() && o.frames && frames + 1 == o.frames) renderer->capturePath = o.screenshot;
        director.mainLoop();
        ++frames;
        if (!director.isAnimating()) {
            // With a null pointer the event stays in the queue, so the poll loop of the next pass
            // handles it.
            SDL_WaitEventTimeout(nullptr, 100); // in the background: wait for the window to come back
            continue;
        }
        int64_t spent = nowMs() - start;
        int64_t budget = int64_t(director.getAnimationInterval() * 1000);
        // With vsync, presenting already waits. Otherwise the rest of the interval is slept away:
        // at 1/60 s the budget is 16 ms, and a frame that took 5 ms sleeps 11.
        if (!vsync && spent < budget) SDL_Delay(Uint32(budget - spent));
    }
    // The order matters: the Director drops the renderer before it is destroyed, and the renderer
    // goes before the window it draws to.
    director.setRenderer(nullptr);
    renderer.reset();
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return rc;
}

// Returns the resource folder, while the search path is set to that folder's parent. --res comes
// before HALCYRA_RES_DIR, and the folder next to the program is the last choice.
std::string HostOptions::prepareFiles() const {
    auto& files = FileUtils::getInstance();
    if (!dataDir.empty()) files.setWritablePath(dataDir);
    files.createDirectory(files.getWritablePath());
    std::string res = resourceDir;
    if (res.empty())
        if (const char* r = std::getenv("HALCYRA_RES_DIR"); r && *r) res = r;
    if (res.empty()) {
        std::error_code ec;
        // The link names the running program, so the result does not depend on the working
        // directory. If it cannot be read, "res" is taken relative to that directory.
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        res = ec ? std::string("res") : (exe.parent_path() / "res").string();
    }
    std::filesystem::path folder = std::filesystem::path(res).lexically_normal();
    // A trailing slash leaves an empty file name: "/opt/game/res/" becomes "/opt/game/res" here,
    // and its parent "/opt/game" is the search path. Without this step the search path would be
    // the resource folder itself.
    if (!folder.has_filename()) folder = folder.parent_path();
    std::filesystem::path root = folder.parent_path();
    files.setSearchPaths({root.empty() ? std::string("./") : root.string()});
    return res;
}

// Blocks from LARGE_BLOCK bytes up are mapped separately, so freeing one gives its memory back to
// the system instead of leaving a hole in the heap.
void giveLargeBlocksPagesOfTheirOwn() {
    // A fixed threshold also keeps the allocator from raising it after
    // each large block it frees.
    if (mallopt(M_MMAP_THRESHOLD, int(LARGE_BLOCK)) != 1) log("memory: large blocks stay in the heap");
}

// The options are taken by value, so what applyEnvironment changes does not reach the caller's
// copy. The allocator is set up first, before the application allocates anything here.
int runApplication(Application& app, HostOptions o) {
    giveLargeBlocksPagesOfTheirOwn();
    o.applyEnvironment();
    int rc = -1;
    if (!o.headless) {
        rc = runDesktop(app, o);
        if (rc < 0) log("no window; running headless");
    }
    if (rc < 0) rc = runHeadlessHost(app, o);
    // What the application stored in the settings store survives its end.
    UserDefault::getInstance().flush();
    AudioEngine::end();
    Director::getInstance().reset();
    return rc;
}

} // namespace engine
