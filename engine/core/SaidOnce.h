#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>

namespace engine {

// The names a log line has been given, so that each is said once however
// often it is asked for. Bounded, since names can come from what a server
// sends: when full it forgets them all and starts again, so that a name may
// be said once more, but memory stays put.
class SaidOnce {
public:
    static constexpr size_t kCap = 4096;
    explicit SaidOnce(size_t cap = kCap) : cap_(cap) {}

    // True the first time the name is asked for since it was last forgotten.
    bool first(const std::string& name) {
        if (names_.count(name)) return false;
        if (names_.size() >= cap_) names_.clear();
        names_.insert(name);
        return true;
    }
    void forget(const std::string& name) { names_.erase(name); }
    void clear() { names_.clear(); }
    size_t size() const { return names_.size(); }

private:
    size_t cap_;
    std::unordered_set<std::string> names_;
};

} // namespace engine
