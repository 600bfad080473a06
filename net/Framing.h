#pragma once
// Cutting the server's byte stream into frames: each frame is the text
// between a '#' and the next '!'.
#include <cstddef>
#include <deque>
#include <string>

// The receive buffer never holds more than this: a peer that sends this much
// without ending a frame is dropped.
constexpr size_t kMaxReceiveBuffer = 1u << 20;

// Appends `count` bytes to `buffer` and moves every complete frame into
// `frames`. Bytes before a '#' are dropped with their frame, a '!' ahead of
// every '#' drops what precedes it, "#!" yields nothing, and an unfinished
// frame waits in `buffer`. Returns false when the unfinished rest exceeds
// kMaxReceiveBuffer (the buffer is then emptied).
bool CutFrames(std::string& buffer, const char* bytes, size_t count, std::deque<std::string>& frames);
