// Codec throughput beside memcpy of the same buffer: encode and decode in
// MB/s of raw bytes, and each as a ratio of the memcpy rate measured in the
// same run (ratio_to_memcpy = the codec's rate / memcpy's rate).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "net/ODClient.h"

namespace {

constexpr int kBytes = 12000; // the most one call encodes (16,000 characters)

std::vector<char> input() {
    std::vector<char> data(kBytes);
    for (int i = 0; i < kBytes; ++i) data[static_cast<size_t>(i)] = static_cast<char>(i * 131 + 7);
    return data;
}

using benchtiming::secondsPerCall;

double memcpySecondsPerCall() {
    static const double seconds = [] {
        std::vector<char> src = input(), dst(kBytes);
        return secondsPerCall([&] {
            std::memcpy(dst.data(), src.data(), kBytes);
            benchmark::DoNotOptimize(dst.data());
            benchmark::ClobberMemory();
        });
    }();
    return seconds;
}

void report(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<char> src = input(), dst(kBytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), kBytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    report(state);
    state.counters["ratio_to_memcpy"] = 1.0;
}

void BM_Encode(benchmark::State& state) {
    const std::vector<char> src = input();
    for (auto _ : state) {
        std::string out = ODClient::EncodeBuffer(src.data(), kBytes);
        benchmark::DoNotOptimize(out.data());
    }
    report(state);
    const double codec = secondsPerCall([&] {
        std::string out = ODClient::EncodeBuffer(src.data(), kBytes);
        benchmark::DoNotOptimize(out.data());
    });
    state.counters["MB_per_s"] = kBytes / codec / 1e6;
    state.counters["ratio_to_memcpy"] = memcpySecondsPerCall() / codec;
}

// A body whose length the caller knows (the dispatch's case).
void BM_Decode(benchmark::State& state) {
    const std::vector<char> src = input();
    const std::string text = ODClient::EncodeBuffer(src.data(), kBytes);
    std::vector<char> dst(kBytes);
    const auto decode = [&] {
        ODClient::DecodeBuffer(text, dst.data(), kBytes);
        benchmark::DoNotOptimize(dst.data());
    };
    for (auto _ : state) decode();
    report(state);
    const double codec = secondsPerCall(decode);
    state.counters["MB_per_s"] = kBytes / codec / 1e6;
    state.counters["ratio_to_memcpy"] = memcpySecondsPerCall() / codec;
}

// A zero-terminated text of unknown length (the paths that take a const char*).
void BM_DecodeText(benchmark::State& state) {
    const std::vector<char> src = input();
    const std::string text = ODClient::EncodeBuffer(src.data(), kBytes);
    std::vector<char> dst(kBytes);
    const auto decode = [&] {
        ODClient::DecodeBuffer(text.c_str(), dst.data(), kBytes);
        benchmark::DoNotOptimize(dst.data());
    };
    for (auto _ : state) decode();
    report(state);
    const double codec = secondsPerCall(decode);
    state.counters["MB_per_s"] = kBytes / codec / 1e6;
    state.counters["ratio_to_memcpy"] = memcpySecondsPerCall() / codec;
}

// One 22-character message header, as the dispatch decodes every message.
void BM_DecodeHeader(benchmark::State& state) {
    const std::string frame =
        ODClient::EncodeMessage(ODClient::MakeDefaultMsg(11, 123456, 300, 400, 0x0304, 7)) + "body";
    const auto decode = [&] {
        TDefaultMessage msg = ODClient::DecodeMessage(frame);
        benchmark::DoNotOptimize(msg);
    };
    for (auto _ : state) decode();
    state.counters["ns_per_header"] = secondsPerCall(decode) * 1e9;
}

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_Encode);
BENCHMARK(BM_Decode);
BENCHMARK(BM_DecodeText);
BENCHMARK(BM_DecodeHeader);

} // namespace

BENCHMARK_MAIN();
