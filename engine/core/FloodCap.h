#pragma once

#include <cstddef>

#include "engine/core/Log.h"

namespace engine {

// The cap of a list that a flood of messages could grow: `full` says whether
// the list must let its oldest entry go to take one more, and logs it once
// per flood (again once the list has fallen to half its cap).
class FloodCap {
public:
    // `what` names the list and `where` the moment it is counted in the log
    // line: "<what>: more than <cap> <where>; the oldest make way for new ones".
    constexpr FloodCap(size_t cap, const char* what, const char* where = "at once")
        : cap_(cap), what_(what), where_(where) {}

    bool full(size_t size) {
        if (size <= cap_ / 2) told_ = false;
        if (size < cap_) return false;
        if (!told_) log("%s: more than %zu %s; the oldest make way for new ones", what_, cap_, where_);
        told_ = true;
        return true;
    }

private:
    size_t cap_;
    const char* what_;
    const char* where_;
    bool told_ = false;
};

} // namespace engine
