#pragma once
// The desktop host: runs an application in an SDL2 window, or headless.
//
// Headless when asked (--headless, HALCYRA_HEADLESS set to anything but
// "0"), when there is no display (neither DISPLAY nor WAYLAND_DISPLAY), or
// when the window cannot be made. In the window: SDL_Renderer with
// batching and vsync; the left mouse button is touch id 0 (frame pixels);
// typed text, backspace and return go to the focused text field
// (engine/core/TextInput.h); minimise and restore are the application's
// background and foreground; the close button ends the loop.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Application.h"

namespace engine {

struct HostOptions {
    bool headless = false;
    uint64_t frames = 0; // 0: until the director is asked to end
    int width = 1280, height = 720;
    std::string title = "Halcyra";
    std::string resourceDir, dataDir;
    std::string screenshot; // PNG of the last frame (needs `frames`)
    bool help = false;      // --help or -h: print usage() and stop

    // Reads "[--headless] [--frames N] [--size WxH] [--res DIR] [--data DIR]
    // [--screenshot FILE] [--help]". False on a bad argument, with a message
    // and the usage on standard error.
    bool parse(int argc, char** argv);
    // The flags and the environment variables the host and the engine read.
    static const char* usage();
    // Applies the environment rules above to `headless`.
    void applyEnvironment();
    // Sets the writable directory (--data) and the search path, and returns
    // the resource folder: --res, else $HALCYRA_RES_DIR, else "res" next to
    // the binary. The folder's parent is the search path, so that names
    // beginning with "res/" resolve.
    std::string prepareFiles() const;
};

// Runs the application in a window or headless (after prepareFiles).
// Returns the process exit code.
int runApplication(Application& app, HostOptions options);
// The window loop alone; returns -1 when no window can be made.
int runDesktop(Application& app, const HostOptions& options);
// Blocks of LARGE_BLOCK bytes or more (decoded pictures, texture copies,
// glyph pages, the driver's buffers) get pages of their own, handed back
// to the system when freed, so that a picture let go lowers the resident
// set instead of leaving a hole in the heap (runApplication does this).
constexpr size_t LARGE_BLOCK = 256 * 1024;
void giveLargeBlocksPagesOfTheirOwn();

} // namespace engine
