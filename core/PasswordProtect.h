#pragma once
// Saved-login passwords on disk: sealed with the installation's key
// (XSalsa20-Poly1305), written as a marked base64 text.
#include <string>

// The stored form of a password: "sb1:" + base64(nonce | sealed bytes).
// "" when there is no key to seal with (nothing is ever stored in the clear).
std::string ProtectPassword(const std::string& plain);

// The password of a stored value. A value without the mark is an old plain
// password and comes back as it stands (`wasPlain` set); a marked value that
// does not open (other device, damaged) gives "".
std::string UnprotectPassword(const std::string& stored, bool* wasPlain = nullptr);

// True when a stored value has the protected form's mark.
bool IsProtectedPassword(const std::string& stored);
