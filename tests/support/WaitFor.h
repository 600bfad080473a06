#pragma once
// Bounded waiting for work done by another thread or a real socket: runs
// `step` (usually one engine frame) and sleeps a little between checks, until
// `done` holds or the real-time deadline passes.
#include <functional>

namespace testsupport {

bool waitFor(const std::function<bool()>& done, const std::function<void()>& step, int timeoutMs = 5000);

} // namespace testsupport
