#pragma once
// Writes ".map" files for tests: a header, then every cell column by column,
// each cell's bytes chosen by a function of its column and row.
#include <cstdint>
#include <functional>
#include <string>

#include "scene/TMap.h"

namespace testsupport {

struct MapFileLayout {
    int width = 0, height = 0;
    int cellSize = 12; // 12 or 14
    // The cell of (x, y); every cell zero when unset.
    std::function<TMapCell(int x, int y)> cell;
};

// The bytes of the file (`cut` bytes fewer at the end).
std::string MapFileBytes(const MapFileLayout& layout, size_t cut = 0);
// Writes the file of map `name` into the writable directory's "map" folder
// and returns its path.
std::string WriteMapFile(const std::string& name, const MapFileLayout& layout, size_t cut = 0);

} // namespace testsupport
