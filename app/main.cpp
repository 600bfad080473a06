// Desktop entry point of the Halcyra client.
//   halcyra [--headless] [--frames N] [--size WxH] [--res DIR] [--data DIR] [--screenshot FILE] [--help]
#include <cstdio>
#include <memory>

#include "core/AppDelegate.h"
#include "engine/core/Log.h"
#include "engine/render/DesktopHost.h"

namespace {
// The one application object, kept for the life of the process.
std::unique_ptr<AppDelegate> g_app;
} // namespace

int main(int argc, char** argv) {
    engine::HostOptions opt;
    if (!opt.parse(argc, argv)) return 2;
    if (opt.help) {
        std::fputs(engine::HostOptions::usage(), stdout);
        return 0;
    }
    opt.applyEnvironment();
    std::string res = opt.prepareFiles();
    engine::log("main: halcyra starting (%s, %dx%d)", opt.headless ? "headless" : "window", opt.width, opt.height);
    g_app = std::make_unique<AppDelegate>(res);
    return engine::runApplication(*g_app, opt);
}
