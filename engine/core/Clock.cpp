/*
 * Reads the wall clock in milliseconds and holds the installed clock in an atomic pointer, so it
 * can be swapped while other threads fetch it.
 */
#include "engine/core/Clock.h"

#include <sys/time.h>

namespace engine {

int64_t SystemClock::nowMs() const {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return int64_t(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
}

namespace {
SystemClock g_systemClock;
std::atomic<Clock*> g_clock{&g_systemClock};
} // namespace

Clock& clock() { return *g_clock.load(); }
void setClock(Clock* c) { g_clock.store(c ? c : &g_systemClock); }

} // namespace engine
