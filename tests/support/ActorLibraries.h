#pragma once
// Image libraries for actor tests: every frame is a small picture whose draw
// offsets are its own frame number (x) and a tag of the library (y), so a
// drawn or loaded actor layer can be traced back to the frame it chose.
#include <cstdint>
#include <string>

namespace testsupport {

// Writes `name` ("data/hum.psk") into the writable directory `dataDir` with
// `frames` frames of w x h pixels; frame i has offsets (i, tag).
bool WriteTracedLibrary(const std::string& dataDir, const std::string& name, int frames, int16_t tag,
                        int w = 4, int h = 4);

// The frame number and library tag a traced frame carries.
struct TracedFrame {
    int frame = -1;
    int tag = -1;
};

} // namespace testsupport
