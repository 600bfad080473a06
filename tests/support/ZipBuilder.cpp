/*
 * Writes each entry deflated through minizip; after a failure the remaining entry calls are
 * skipped, but the archive is still closed.
 */
#include "support/ZipBuilder.h"

#include <minizip/zip.h>

namespace testsupport {

bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zf) return false;
    bool ok = true;
    for (const ZipEntry& e : entries) {
        zip_fileinfo info{};
        // A Unix mode goes in the upper 16 bits of the attributes, and host 3 in the high byte of
        // madeBy marks it as one; mode 0 leaves that byte 0.
        info.external_fa = static_cast<uLong>(e.unixMode) << 16;
        uLong madeBy = e.unixMode ? (3u << 8) | 20u : 20u;
        ok = ok && zipOpenNewFileInZip4_64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                           Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                           nullptr, 0, madeBy, 0, 0) == ZIP_OK;
        ok = ok && (e.data.empty() ||
                    zipWriteInFileInZip(zf, e.data.data(), static_cast<unsigned>(e.data.size())) == ZIP_OK);
        ok = ok && zipCloseFileInZip(zf) == ZIP_OK;
    }
    return zipClose(zf, nullptr) == ZIP_OK && ok;
}

} // namespace testsupport
