/*
 * Formats messages into one line each and hands them, one at a time under a mutex, to the
 * installed sink or to standard error.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex g_logMutex;
LogSink g_sink;
} // namespace

void logLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::string one = line;
    for (char& ch : one)
        if (ch == '\n' || ch == '\r') ch = ' ';
    if (g_sink) {
        // Runs with g_logMutex held, so a sink must not log or call setLogSink itself.
        g_sink(one);
    } else {
        std::fprintf(stderr, "%s\n", one.c_str());
    }
}

void log(const char* fmt, ...) {
    char buf[2048];
    va_list ap;
    va_start(ap, fmt);
    // Text beyond 2047 characters is cut off.
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    logLine(buf);
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    LogSink old = std::move(g_sink);
    g_sink = std::move(sink);
    return old;
}

} // namespace engine
