/*
 * Collects the frames in one builder, then writes them out in a single call whose result is
 * returned.
 */
#include "support/ActorLibraries.h"

#include "engine/platform/FileUtils.h"
#include "support/PskBuilder.h"

namespace testsupport {

bool WriteTracedLibrary(const std::string& dataDir, const std::string& name, int frames, int16_t tag, int w,
                        int h) {
    engine::FileUtils::createDirectory(dataDir + "data");
    PskBuilder b;
    // The cast keeps x offsets exact up to frame 32767.
    for (int i = 0; i < frames; ++i) b.Picture(w, h, int16_t(i), tag);
    return b.WriteTo(dataDir + name);
}

} // namespace testsupport
