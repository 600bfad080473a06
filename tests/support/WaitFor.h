#pragma once
// Bounded waiting for work done by another thread or a real socket: runs
// `step` (usually one engine frame) and sleeps a little between checks, until
// `done` holds or the real-time deadline passes.
#include <functional>

namespace testsupport {

// The bound of a wait on real sockets and threads: what a machine five
// times slower than ours, shared by several builds, still meets. A wait
// ends as soon as its thing happens, so a passing test never pays for it.
constexpr int kRealTimeBoundMs = 60000;

bool waitFor(const std::function<bool()>& done, const std::function<void()>& step, int timeoutMs = kRealTimeBoundMs);

} // namespace testsupport
