#pragma once
// Search paths as the client sets them at start: the writable directory and
// its "res" folder first, then the application root and its "res" folder
// (the repository's res/, from $HALCYRA_RES_DIR).
#include <string>

namespace testsupport {

// Sets the search path for the writable directory `dataDir`; returns the res folder.
std::string useClientSearchPaths(const std::string& dataDir);

// Writes `data` to dataDir + relative name, creating folders. False on failure.
bool writeFileUnder(const std::string& dataDir, const std::string& relative, const std::string& data);

// The folder `folder` beside the running test program (made when missing),
// with a closing slash, where screenshot tests save their pictures.
std::string ScreensDir(const std::string& folder = "screens");

} // namespace testsupport
