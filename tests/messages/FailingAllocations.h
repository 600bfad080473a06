#pragma once
// Memory running out, as a test wants it: while one of these lives, every
// allocation through operator new of at least `bytes` that the thread which
// made it asks for fails with std::bad_alloc (nullptr for the non-throwing
// forms). Other threads allocate as always. The replacement operators live
// in this test program only.
#include <cstddef>

namespace messagestest {

class FailingAllocations {
public:
    explicit FailingAllocations(size_t bytes);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;

    // The allocations refused so far.
    size_t failed() const;
};

} // namespace messagestest
