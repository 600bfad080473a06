// Feeds arbitrary bytes to the map reader as a ".map" file (the first bytes
// choose the player's cell): loading the window, following the player,
// building the grid and every query stay inside their buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "scene/TMap.h"
#include "tests/support/TempDir.h"

namespace {

std::string setUpDir() {
    std::string dir = testsupport::makeProcessTempDir("halcyra-fuzz-map-");
    if (dir.empty()) dir = "/tmp/";
    engine::FileUtils::getInstance().setWritablePath(dir);
    engine::FileUtils::createDirectory(dir + "map");
    engine::setLogSink([](const std::string&) {});
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = setUpDir();
    if (size < 4) return 0;
    const int x = data[0] | (data[1] << 8);
    const int y = data[2] | (data[3] << 8);
    // A map whose name begins with a digit picks free cells near the asking
    // cell, any other from the start of the list: an odd length gives the first.
    const char* name = size % 2 ? "7f" : "f";
    engine::FileUtils::writeDataToFile(data + 4, size - 4, dir + "map/" + name + ".map");

    static TMap map;
    map.m_sLoadedMapName.clear();
    if (map.LoadMap(name, x, y)) map.LoadAllMap();
    map.UpdateMapPos(x + 45, y + 90);
    int sum = 0;
    for (int d = -2; d <= 2; ++d) {
        sum += map.CanMove(x + d, y) + map.CanFly(x, y + d) + map.GetDoor(x + d, y + d) + map.IsDoorOpen(x, y);
        sum += map.NewCanMove(x + d, y - d) + map.GetMapCellInfo(x - d, y + d);
    }
    map.OpenDoor(x, y);
    map.CloseDoor(x + 1, y + 1);
    map.MarkCanWalk(x, y, sum & 1);
    // Every pick is a free cell of the grid while there is one; a negative
    // range too.
    int ox = 0, oy = 0;
    const bool anyFree = map.ValidPointCount() > 0;
    map.GetValidPoint(x, y, false, ox, oy);
    if (anyFree && !map.NewCanMove(ox, oy)) std::abort();
    for (int range : {50, -3}) {
        map.GetValidPointEX(x, y, range, false, ox, oy);
        if (anyFree && !map.NewCanMove(ox, oy)) std::abort();
    }
    if (map.IsValidPoint(ox, oy) && !map.NewCanMove(ox, oy)) std::abort();
    return 0;
}
