#pragma once
// Timing for baselines measured beside a benchmark in the same run.
#include <chrono>

namespace benchtiming {

// Seconds per call of `fn`, over at least `minMs` of calls made in batches
// of `batch` between clock reads.
template <class Fn>
double secondsPerCall(Fn&& fn, int minMs = 100, int batch = 64) {
    using clock = std::chrono::steady_clock;
    long calls = 0;
    const auto start = clock::now();
    auto now = start;
    while (now - start < std::chrono::milliseconds(minMs)) {
        for (int i = 0; i < batch; ++i) fn();
        calls += batch;
        now = clock::now();
    }
    return std::chrono::duration<double>(now - start).count() / double(calls);
}

} // namespace benchtiming
