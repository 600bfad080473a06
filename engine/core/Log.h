#pragma once
// The engine log: one line per message on standard error. Tests may install
// a sink to capture lines.
#include <functional>
#include <string>

namespace engine {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line);

using LogSink = std::function<void(const std::string&)>;
// Replaces the output (nullptr restores standard error). Returns the old sink.
LogSink setLogSink(LogSink sink);

} // namespace engine
