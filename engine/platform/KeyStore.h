#pragma once
// The installation's secret key: 32 random bytes kept in a file that only the
// user may read (mode 0600) in the writable directory.
#include <array>
#include <cstdint>
#include <string>

namespace engine {

class KeyStore {
public:
    static constexpr size_t KEY_BYTES = 32;
    using Key = std::array<uint8_t, KEY_BYTES>;

    static KeyStore& getInstance();

    // The key. With `create`, a missing (or unusable) key file is made anew
    // with a fresh random key. False when there is no key.
    bool getKey(Key& key, bool create);

    // Full path of the key file.
    std::string keyPath() const;

private:
    KeyStore() = default;
};

} // namespace engine
