#pragma once
// Cuts the bytes a client sent into its frames and checks their shape: "#",
// one digit 1-9, codec characters, "!" and a zero byte; or the keep-alive
// "*" and a zero byte. Decodes header fields and bodies for the tests.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "net/TDefaultMessage.h"

namespace testsupport {

struct CapturedFrame {
    bool keepAlive = false;
    int digit = 0;       // 1-9
    std::string payload; // between the digit and the "!"
    int64_t at = 0;      // when its last byte arrived, on the reader's clock

    // The header that starts `offset` characters into the payload.
    TDefaultMessage header(size_t offset = 0) const;
    // The decoded text of the payload from `offset` on.
    std::string text(size_t offset) const;
};

class RequestCapture {
public:
    // `codecOnly`: payload characters must be codec characters ("<" to "{").
    explicit RequestCapture(bool codecOnly = true) : codecOnly_(codecOnly) {}

    // `at` stamps the frames that the bytes complete.
    void feed(const char* bytes, size_t count, int64_t at = 0);
    void feed(const std::string& bytes) { feed(bytes.data(), bytes.size()); }
    // Takes the oldest complete frame.
    bool next(CapturedFrame& frame);
    size_t pending() const { return frames_.size(); }
    const std::vector<std::string>& errors() const { return errors_; }

private:
    enum class State { Start, Digit, Payload, Zero };
    void fail(const std::string& what);

    bool codecOnly_;
    State state_ = State::Start;
    CapturedFrame current_;
    std::deque<CapturedFrame> frames_;
    std::vector<std::string> errors_;
    size_t offset_ = 0;
};

} // namespace testsupport
