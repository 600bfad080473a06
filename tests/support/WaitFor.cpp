/*
 * Polls on the steady clock, with the step before the check and the check before the deadline, so
 * even a timeout of 0 gives one of each.
 */
#include "support/WaitFor.h"

#include <chrono>
#include <thread>

namespace testsupport {

bool waitFor(const std::function<bool()>& done, const std::function<void()>& step, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (step) step();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace testsupport
