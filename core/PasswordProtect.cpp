/*
 * Turns a password into one line of storable text and back. ProtectPassword builds nonce and
 * sealed bytes in one buffer, encodes it and puts the mark in front; UnprotectPassword checks the
 * mark, decodes and splits the buffer at the same offset. Both take the key from the KeyStore and
 * wipe their copy after use. Mark, layout and base64 variant have to stay the same on both sides,
 * or values already stored no longer open.
 */
#include "core/PasswordProtect.h"

#include <sodium.h>

#include <vector>

#include "engine/platform/KeyStore.h"

namespace {
const std::string kMark = "sb1:";
constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL;
} // namespace

bool IsProtectedPassword(const std::string& stored) { return stored.compare(0, kMark.size(), kMark) == 0; }

std::string ProtectPassword(const std::string& plain) {
    engine::KeyStore::Key key;
    if (!engine::KeyStore::getInstance().getKey(key, true)) return "";
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
    unsigned char* nonce = box.data();
    // A fresh random nonce for each call: one key must not seal two texts with the same nonce.
    // Equal passwords therefore give different stored texts.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce, key.data());
    sodium_memzero(key.data(), key.size());
    // The length counts the terminator. An empty password makes 24 + 16 = 40 bytes, which is 56
    // characters and the zero, so 57.
    std::string out(sodium_base64_encoded_len(box.size(), kVariant), '\0');
    sodium_bin2base64(out.data(), out.size(), box.data(), box.size(), kVariant);
    out.resize(out.size() - 1); // the terminating zero
    return kMark + out;
}

std::string UnprotectPassword(const std::string& stored, bool* wasPlain) {
    // Set before any return, so the caller gets it also when opening fails.
    if (wasPlain) *wasPlain = !IsProtectedPassword(stored);
    if (!IsProtectedPassword(stored)) return stored;
    std::string b64 = stored.substr(kMark.size());
    if (b64.empty()) return "";
    // Decoded bytes are never more than the base64 characters, so this room is enough.
    std::vector<unsigned char> box(b64.size());
    size_t len = 0;
    if (sodium_init() < 0 ||
        sodium_base642bin(box.data(), box.size(), b64.data(), b64.size(), nullptr, &len, nullptr, kVariant) != 0)
        return "";
    // Keeps the two subtractions below from wrapping around; exactly 40 bytes is a sealed empty
    // password.
    if (len < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return "";
    engine::KeyStore::Key key;
    if (!engine::KeyStore::getInstance().getKey(key, false)) return "";
    size_t sealed = len - crypto_secretbox_NONCEBYTES;
    std::string plain(sealed - crypto_secretbox_MACBYTES, '\0');
    int r = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                       box.data() + crypto_secretbox_NONCEBYTES, sealed, box.data(), key.data());
    sodium_memzero(key.data(), key.size());
    // A failed check gives "", which the caller cannot tell from an empty password.
    return r == 0 ? plain : std::string();
}
