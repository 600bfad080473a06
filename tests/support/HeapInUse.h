#pragma once
// The bytes of heap the process holds in live blocks: the address
// sanitizer's count (its quarantine keeps freed blocks resident, so the
// resident set would follow it), else the allocator's.
#include <malloc.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace testsupport {

inline size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks + mallinfo2().hblkhd;
#endif
}

} // namespace testsupport
