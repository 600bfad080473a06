// Desktop entry point of the Halcyra client.
//   halcyra [--headless] [--frames N] [--size WxH] [--res DIR] [--data DIR]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

// Until the game's start-up lands, the client shows an empty scene.
class EmptyApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        auto& director = engine::Director::getInstance();
        director.getOpenGLView().setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::FIXED_HEIGHT);
        director.runWithScene(engine::Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override { engine::Director::getInstance().stopAnimation(); }
    void applicationWillEnterForeground() override { engine::Director::getInstance().startAnimation(); }
};

struct Options {
    bool headless = false;
    unsigned long long frames = 0;
    int width = 1280, height = 720;
    std::string res, data;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "missing value after %s\n", what);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            const char* v = next("--frames");
            if (!v) return false;
            o.frames = std::strtoull(v, nullptr, 10);
        } else if (a == "--size") {
            const char* v = next("--size");
            if (!v || std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0) {
                std::fprintf(stderr, "--size wants WIDTHxHEIGHT\n");
                return false;
            }
        } else if (a == "--res") {
            const char* v = next("--res");
            if (!v) return false;
            o.res = v;
        } else if (a == "--data") {
            const char* v = next("--data");
            if (!v) return false;
            o.data = v;
        } else {
            std::fprintf(stderr, "unknown argument %s\n", a.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!parse(argc, argv, opt)) return 2;
    if (const char* h = std::getenv("HALCYRA_HEADLESS"); h && *h && std::strcmp(h, "0") != 0) opt.headless = true;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) opt.headless = true;

    auto& files = engine::FileUtils::getInstance();
    if (!opt.data.empty()) files.setWritablePath(opt.data);
    files.createDirectory(files.getWritablePath());
    if (!opt.res.empty()) files.addSearchPath(opt.res, false);

    EmptyApplication app;
    engine::log("halcyra starting (%s, %dx%d)", opt.headless ? "headless" : "window", opt.width, opt.height);
    return engine::runHeadless(app, {float(opt.width), float(opt.height)}, opt.frames);
}
