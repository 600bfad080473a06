/*
 * Builds the bytes of a test map in memory and can save them under the writable path. After a
 * zeroed header with little-endian width and height, cell (x, y) starts (x * height + y) *
 * cellSize bytes into the body. WriteMapFile creates the folder first, then saves what
 * MapFileBytes returns.
 */
#include "support/MapFileWriter.h"

#include <cstring>

#include "engine/platform/FileUtils.h"

namespace testsupport {

std::string MapFileBytes(const MapFileLayout& layout, size_t cut) {
    std::string bytes(TMap::kHeaderSize, '\0');
    bytes[0] = static_cast<char>(layout.width & 0xFF);
    bytes[1] = static_cast<char>((layout.width >> 8) & 0xFF);
    bytes[2] = static_cast<char>(layout.height & 0xFF);
    bytes[3] = static_cast<char>((layout.height >> 8) & 0xFF);
    bytes[28] = layout.cellSize == 14 ? 2 : 0;
    bytes.reserve(bytes.size() + static_cast<size_t>(layout.width) * layout.height * layout.cellSize);
    for (int x = 0; x < layout.width; ++x) {
        for (int y = 0; y < layout.height; ++y) {
            const TMapCell cell = layout.cell ? layout.cell(x, y) : TMapCell{};
            char raw[sizeof(TMapCell)];
            std::memcpy(raw, &cell, sizeof raw);
            // Must not exceed sizeof(TMapCell); a smaller cellSize keeps just the leading bytes.
            bytes.append(raw, static_cast<size_t>(layout.cellSize));
        }
    }
    // Capped, so a cut longer than the file gives an empty string.
    bytes.resize(bytes.size() - std::min(cut, bytes.size()));
    return bytes;
}

std::string WriteMapFile(const std::string& name, const MapFileLayout& layout, size_t cut) {
    const std::string dir = engine::FileUtils::getInstance().getWritablePath() + "map/";
    engine::FileUtils::createDirectory(dir);
    const std::string path = dir + name + ".map";
    engine::FileUtils::writeStringToFile(MapFileBytes(layout, cut), path);
    return path;
}

} // namespace testsupport
