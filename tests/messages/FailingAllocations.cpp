/*
 * Replaces the program's operator new and delete with versions over malloc, posix_memalign and
 * free, so that a thread can make its own larger requests fail. A FailingAllocations object sets a
 * thread-local threshold, and the new forms go through take or takeAligned, which ask refused
 * before touching the heap. A null result becomes std::bad_alloc in the throwing forms and is
 * returned as it is by the nothrow ones.
 */
#include "messages/FailingAllocations.h"

#include <cstdlib>
#include <new>

namespace {

// Plain thread-locals: reading them allocates nothing.
thread_local size_t tFailFrom = 0;
thread_local size_t tFailed = 0;

bool refused(size_t n) {
    // Zero means no limit. With a threshold of 64, a request for 63 bytes passes and one for 64 is
    // refused and counted.
    if (tFailFrom == 0 || n < tFailFrom) return false;
    ++tFailed;
    return true;
}

void* take(size_t n) {
    if (refused(n)) return nullptr;
    // malloc(0) may return null, which would read as a failure here, so an empty request takes one
    // byte.
    return std::malloc(n ? n : 1);
}

void* takeAligned(size_t n, std::align_val_t a) {
    if (refused(n)) return nullptr;
    void* p = nullptr;
    // posix_memalign rejects alignments below the size of a pointer; with 8-byte pointers, 4 is
    // raised to 8.
    const size_t align = static_cast<size_t>(a) < sizeof(void*) ? sizeof(void*) : static_cast<size_t>(a);
    return posix_memalign(&p, align, n ? n : 1) == 0 ? p : nullptr;
}

} // namespace

namespace messagestest {

FailingAllocations::FailingAllocations(size_t bytes) {
    // Zero would switch refusal off, so it becomes 1.
    tFailFrom = bytes ? bytes : 1;
    tFailed = 0;
}

FailingAllocations::~FailingAllocations() { tFailFrom = 0; }

size_t FailingAllocations::failed() const { return tFailed; }

} // namespace messagestest

void* operator new(size_t n) {
    if (void* p = take(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) {
    if (void* p = take(n)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t n, const std::nothrow_t&) noexcept { return take(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return take(n); }
void* operator new(size_t n, std::align_val_t a) {
    if (void* p = takeAligned(n, a)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n, std::align_val_t a) {
    if (void* p = takeAligned(n, a)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return takeAligned(n, a); }
void* operator new[](size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return takeAligned(n, a); }

// free accepts null and blocks from either allocator, so the delete forms need no distinction.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
