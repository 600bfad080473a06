/*
 * Runs a small state machine over the received bytes and queues each complete frame. The state and
 * the half-built frame outlive a call to feed, so a frame may arrive in pieces of any size. A byte
 * that does not fit adds an error and drops the current frame; next hands out the good ones,
 * oldest first.
 */
#include "support/RequestCapture.h"

#include "net/ODClient.h"

namespace testsupport {

TDefaultMessage CapturedFrame::header(size_t offset) const {
    if (offset >= payload.size()) return TDefaultMessage{};
    // Near the end of the payload substr gives fewer than 22 characters.
    return ODClient::DecodeMessage(payload.substr(offset, 22).c_str());
}

std::string CapturedFrame::text(size_t offset) const {
    if (offset >= payload.size()) return "";
    return ODClient::DecodeString(payload.c_str() + offset);
}

void RequestCapture::fail(const std::string& what) {
    // offset_ runs over all feeds and still points at the bad byte here, counted from 0.
    errors_.push_back(what + " at byte " + std::to_string(offset_));
    // The bad byte is used up, so a '#' inside a payload does not open a new frame.
    state_ = State::Start;
    current_ = CapturedFrame{};
}

void RequestCapture::feed(const char* bytes, size_t count, int64_t at) {
    for (size_t i = 0; i < count; ++i, ++offset_) {
        const char c = bytes[i];
        switch (state_) {
        case State::Start:
            if (c == '#') {
                state_ = State::Digit;
            } else if (c == '*') {
                current_.keepAlive = true;
                state_ = State::Zero;
            } else {
                fail("frame does not start with '#' or '*'");
            }
            break;
        case State::Digit:
            if (c >= '1' && c <= '9') {
                current_.digit = c - '0';
                state_ = State::Payload;
            } else {
                fail("no sequence digit after '#'");
            }
            break;
        case State::Payload:
            if (c == '!') {
                // "#1ab!" and a zero byte give digit 1 and payload "ab".
                state_ = State::Zero;
            } else if (c == 0 || c == '#' || (codecOnly_ && (c < '<' || c > '{'))) {
                fail("byte " + std::to_string(static_cast<unsigned char>(c)) + " inside a frame");
            } else {
                current_.payload.push_back(c);
            }
            break;
        case State::Zero:
            if (c == 0) {
                current_.at = at;
                frames_.push_back(std::move(current_));
                // Back to the defaults, or keepAlive would leak into the next frame.
                current_ = CapturedFrame{};
                state_ = State::Start;
            } else {
                fail("no zero byte after the frame");
            }
            break;
        }
    }
}

bool RequestCapture::next(CapturedFrame& frame) {
    if (frames_.empty()) return false;
    frame = std::move(frames_.front());
    frames_.pop_front();
    return true;
}

} // namespace testsupport
