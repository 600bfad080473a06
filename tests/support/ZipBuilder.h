#pragma once
// Builds small zip archives for tests, entry by entry.
#include <string>
#include <vector>

namespace testsupport {

struct ZipEntry {
    std::string name;
    std::string data;
    unsigned unixMode = 0; // file type and permissions as stored by a Unix zip tool; 0 for none
};

// Writes the archive to `path`. False on failure.
bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries);

} // namespace testsupport
