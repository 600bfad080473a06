// Desktop entry point of the Halcyra client.
//   halcyra [--headless] [--frames N] [--size WxH] [--res DIR] [--data DIR]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/AppDelegate.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

// The one application object, kept for the life of the process.
std::unique_ptr<AppDelegate> g_app;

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

// The application's own resources: --res, else $HALCYRA_RES_DIR, else the
// "res" folder next to the binary.
std::string resourceDir(const Options& o) {
    if (!o.res.empty()) return o.res;
    if (const char* r = std::getenv("HALCYRA_RES_DIR"); r && *r) return r;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("res") : (exe.parent_path() / "res").string();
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
    // The resource folder's parent is the default search path, so that names
    // beginning with "res/" resolve; the folder itself is searched last.
    std::string res = resourceDir(opt);
    std::filesystem::path folder = std::filesystem::path(res).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();
    std::filesystem::path root = folder.parent_path();
    files.setSearchPaths({root.empty() ? std::string("./") : root.string()});

    engine::log("main: halcyra starting (%s, %dx%d)", opt.headless ? "headless" : "window", opt.width, opt.height);
    g_app = std::make_unique<AppDelegate>(res);
    return engine::runHeadless(*g_app, {float(opt.width), float(opt.height)}, opt.frames);
}
