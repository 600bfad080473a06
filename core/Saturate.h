#pragma once
// Numbers from the server fill whole 32-bit fields: a sum, difference or
// product of two of them is taken in 64 bits and held to the 32-bit range
// where it is shown, stored or sent.
#include <algorithm>
#include <cstdint>
#include <limits>

inline int32_t SaturateInt32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The size of a server number, which for the lowest one is the highest.
inline int32_t SaturatedAbs(int64_t v) { return SaturateInt32(v < 0 ? -v : v); }
