/*
 * Runs image decoding on one worker thread fed by a queue. PostLoadDxImage adds a request, and
 * loader takes it out, decodes it without holding the lock and then reports that it is done. Queue
 * and Current are shared and change only under QueueLock.
 */
#include "images/AsyncLoader.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "images/KXImages.h"

namespace {
std::atomic<AsyncLoader*> g_Instance{nullptr};
}

AsyncLoader* AsyncLoader::GetInstance() {
    // The first call creates the loader and its thread, and neither is ever ended.
    static AsyncLoader* instance = [] {
        auto* l = new AsyncLoader;
        g_Instance.store(l, std::memory_order_release);
        std::thread([l] { l->loader(); }).detach();
        return l;
    }();
    return instance;
}

void AsyncLoader::PostLoadDxImage(TKXBaseImages* library, int index, int offset, TDXTextureSurface* slot) {
    {
        std::lock_guard<std::mutex> g(QueueLock);
        Queue.push_back({library, index, offset, slot});
    }
    Wake.notify_one();
}

void AsyncLoader::loader() {
    for (;;) {
        AsyncLoadRequest req;
        {
            std::unique_lock<std::mutex> g(QueueLock);
            if (Queue.empty()) {
                // Idle: look again every 10 ms, or as soon as a request comes.
                Wake.wait_for(g, std::chrono::milliseconds(10));
                continue;
            }
            req = Queue.front();
            Queue.pop_front();
            // Set under the same lock as the removal; otherwise WaitIdle could see an empty queue
            // and report idle before the decode starts.
            Current = req.Library;
        }
        if (req.Library && req.Slot) req.Library->LoadImageData(req.FrameIndex, req.FileOffset, req.Slot);
        {
            std::lock_guard<std::mutex> g(QueueLock);
            Current = nullptr;
        }
        Idle.notify_all();
    }
}

bool AsyncLoader::WaitIdle(int timeoutMs) {
    std::unique_lock<std::mutex> g(QueueLock);
    return Idle.wait_for(g, std::chrono::milliseconds(timeoutMs),
                         [this] { return Queue.empty() && Current == nullptr; });
}

void AsyncLoader::Forget(TKXBaseImages* library) {
    AsyncLoader* l = g_Instance.load(std::memory_order_acquire);
    if (!l || !library) return;
    std::unique_lock<std::mutex> g(l->QueueLock);
    for (auto it = l->Queue.begin(); it != l->Queue.end();)
        it = it->Library == library ? l->Queue.erase(it) : it + 1;
    // Waiting releases the lock, so the worker can clear Current.
    l->Idle.wait_for(g, std::chrono::seconds(10), [&] { return l->Current != library; });
}
