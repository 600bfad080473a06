#pragma once
// Decodes image-library frames away from the main thread: one worker takes
// the requests in the order they were posted.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

class TKXBaseImages;
struct TDXTextureSurface;

struct AsyncLoadRequest {
    TKXBaseImages* Library = nullptr;
    int32_t FrameIndex = 0;
    int32_t FileOffset = 0;
    TDXTextureSurface* Slot = nullptr;
};

class AsyncLoader {
public:
    static AsyncLoader* GetInstance();

    void PostLoadDxImage(TKXBaseImages* library, int index, int offset, TDXTextureSurface* slot);
    void Update() {}

    // Waits until the queue is empty and no decode runs, at most timeoutMs.
    // True when idle.
    bool WaitIdle(int timeoutMs);
    // Drops the queued requests of a library that is going away and waits
    // (bounded) for its decode in progress to end. Safe before the loader exists.
    static void Forget(TKXBaseImages* library);

private:
    AsyncLoader() = default;
    void loader();

    std::mutex QueueLock;
    std::condition_variable Wake;   // a request was posted
    std::condition_variable Idle;   // a request was finished
    std::deque<AsyncLoadRequest> Queue;
    TKXBaseImages* Current = nullptr; // library being decoded, or null
};
