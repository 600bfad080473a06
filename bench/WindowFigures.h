#pragma once
// What the window benchmark measures of a process, shared by the benchmark
// and its floor program (which links SDL2 alone): the window the client
// opens, the resident set whole and by kind, the heap in use, and figures
// handed from a child process to its parent as "name value" lines.
#include <SDL.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace windowfigures {

using Figures = std::map<std::string, double>;
constexpr double kMB = 1024.0 * 1024.0;
// Frames the login screen and the floors run (the client reaches its login
// screen well within them); each samples itself 10 frames before the end.
constexpr int kFrames = 300;

inline double residentMB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / kMB;
}

// The resident set split into anonymous memory (heaps, stacks, the driver's
// and its compiler's mappings) and pages of files (libraries, fonts).
inline void residentKinds(Figures& f) {
    double rss = 0, anon = 0;
    if (FILE* in = std::fopen("/proc/self/smaps_rollup", "r")) {
        char line[256];
        double kb;
        while (std::fgets(line, sizeof line, in)) {
            if (std::sscanf(line, "Rss: %lf kB", &kb) == 1) rss = kb;
            else if (std::sscanf(line, "Anonymous: %lf kB", &kb) == 1) anon = kb;
        }
        std::fclose(in);
    }
    f["anonymous_MB"] = anon / 1024;
    f["file_pages_MB"] = (rss - anon) / 1024;
}

// Of the resident set, the pages of this program's own file.
inline double programPagesMB() {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return 0;
    const std::string path(self, size_t(n));
    double kb = 0;
    bool ours = false;
    if (FILE* in = std::fopen("/proc/self/smaps", "r")) {
        char line[4352];
        while (std::fgets(line, sizeof line, in)) {
            std::string l(line);
            if (!l.empty() && l.back() == '\n') l.pop_back();
            unsigned long from = 0, to = 0;
            if (std::sscanf(line, "%lx-%lx ", &from, &to) == 2 && l.find(' ') != std::string::npos) {
                ours = l.size() >= path.size() && l.compare(l.size() - path.size(), path.size(), path) == 0;
                continue;
            }
            double v = 0;
            if (ours && std::sscanf(line, "Rss: %lf kB", &v) == 1) kb += v;
        }
        std::fclose(in);
    }
    return kb / 1024;
}

// The heap in use and the resident set, whole and by kind.
inline void sampleProcess(Figures& f) {
    f["resident_MB"] = residentMB();
    residentKinds(f);
    const struct mallinfo2 heap = mallinfo2();
    f["heap_MB"] = double(heap.uordblks + heap.hblkhd) / kMB;
}

// The window and renderer of engine::runDesktop; exits the process when
// there is none.
inline SDL_Renderer* openWindow(int width, int height) {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) _exit(3);
    SDL_Window* win =
        SDL_CreateWindow("Halcyra", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN);
    if (!win) _exit(3);
    SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    if (!r) _exit(3);
    return r;
}

inline void pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
}

// Writes the figures to descriptor `fd`; false when it cannot.
inline bool writeFigures(int fd, const Figures& figures) {
    std::string text;
    for (const auto& [name, value] : figures) text += name + " " + std::to_string(value) + "\n";
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Adds the figures of writeFigures' text to `out`.
inline void readFigures(const std::string& text, Figures& out) {
    char name[64];
    double value;
    for (const char* p = text.c_str(); std::sscanf(p, "%63s %lf", name, &value) == 2;) {
        out[name] = value;
        p = std::strchr(p, '\n');
        if (!p) break;
        ++p;
    }
}

} // namespace windowfigures
