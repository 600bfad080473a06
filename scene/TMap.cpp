#include "scene/TMap.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/FileUtils.h"

int GuaJiFanWei = 30;

namespace {

constexpr int kNameCapacity = 127;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The header values of a map file that fits its length.
struct MapLayout {
    int width = 0, height = 0, cellSize = 12;
};

enum class FileState { Missing, Refused, Good };

uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Reads a map file whole after checking that its header describes a map of
// a size that can be; a refused file is logged. `bytes` gets the header
// and the cells.
FileState readMap(const std::string& path, std::vector<unsigned char>& bytes, MapLayout& layout) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) return FileState::Missing;
    unsigned char header[TMap::kHeaderSize];
    const int64_t length = engine::FileUtils::getFileSize(path);
    if (length < TMap::kHeaderSize || std::fread(header, 1, sizeof header, file.get()) != sizeof header) {
        engine::log("map file %s refused: shorter than its header", path.c_str());
        return FileState::Refused;
    }
    layout.width = le16(header);
    layout.height = le16(header + 2);
    layout.cellSize = header[28] == 2 ? 14 : 12;
    if (layout.width < 1 || layout.height < 1 || layout.width > TMap::kMaxSide || layout.height > TMap::kMaxSide) {
        engine::log("map file %s refused: %d x %d cells", path.c_str(), layout.width, layout.height);
        return FileState::Refused;
    }
    const int64_t area = int64_t(layout.width) * layout.height;
    const int64_t needed = TMap::kHeaderSize + int64_t(layout.cellSize) * area;
    // A file shorter than its header says gives the cells it holds; the
    // cells past its end are empty (zero) and take no bytes here. The grid
    // and the free cells still follow the header's size, so a short file may
    // claim no more than a map of kMaxShortCells: a few bytes must not cost
    // the memory of the largest map.
    if (length < needed) {
        if (area > TMap::kMaxShortCells) {
            engine::log("map file %s refused: %d x %d cells need %lld bytes, the file has only %lld",
                        path.c_str(), layout.width, layout.height, static_cast<long long>(needed),
                        static_cast<long long>(length));
            return FileState::Refused;
        }
        engine::log("map file %s is short: %d x %d cells need %lld bytes, the file has %lld; the rest is empty",
                    path.c_str(), layout.width, layout.height, static_cast<long long>(needed),
                    static_cast<long long>(length));
    }
    std::vector<unsigned char> data(static_cast<size_t>(std::min(needed, length)));
    std::memcpy(data.data(), header, sizeof header);
    const size_t cells = data.size() - sizeof header;
    if (std::fread(data.data() + sizeof header, 1, cells, file.get()) != cells) {
        engine::log("map file %s refused: it could not be read", path.c_str());
        return FileState::Refused;
    }
    bytes = std::move(data);
    return FileState::Good;
}

// The bytes of the cell at `offset` of a map file's bytes; a cell the file
// ends in or before is read as zero past the end, through `scratch`.
const unsigned char* cellBytes(const std::vector<unsigned char>& file, size_t offset, int cellSize,
                               unsigned char (&scratch)[14]) {
    if (offset + size_t(cellSize) <= file.size()) return &file[offset];
    std::memset(scratch, 0, sizeof scratch);
    if (offset < file.size()) std::memcpy(scratch, &file[offset], file.size() - offset);
    return scratch;
}

void unpackCell(const unsigned char* p, int cellSize, TMapCell& cell) {
    std::memcpy(static_cast<void*>(&cell), p, 12);
    cell.GroundLib = cellSize == 14 ? p[12] : 0;
    cell.MiddleLib = cellSize == 14 ? p[13] : 0;
}

bool isBareName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\") == std::string::npos;
}

int windowStart(int block) {
    return std::max(TMap::kBlock * block - TMap::kBlock, 0);
}

} // namespace

TMap::TMap() : m_Window(static_cast<size_t>(kWindow) * kWindow) {}

std::string TMap::MapFilePath(const std::string& name) {
    if (!isBareName(name)) return "";
    return engine::FileUtils::getInstance().writablePathFor("map/" + name + ".map");
}

bool TMap::LoadMap(const char* name, int x, int y) {
    std::string mapName = name ? std::string(name, strnlen(name, kNameCapacity)) : std::string();
    const std::string path = MapFilePath(mapName);
    if (path.empty()) {
        engine::log("map name \"%s\" refused: not a bare file name", mapName.c_str());
        return false;
    }
    // The file is read once here; the window's blocks and the grid are cut
    // from these bytes while the player stays on the map.
    std::vector<unsigned char> bytes;
    MapLayout layout;
    if (readMap(path, bytes, layout) == FileState::Refused) return false;
    m_File = std::move(bytes);
    m_bLoading = true;
    m_bLoaded = false;
    // The whole-map build runs on this thread too, so it has ended here.
    m_nBlockX = m_nBlockY = -1;
    m_sMapName = std::move(mapName);
    const int bx = x / kBlock, by = y / kBlock;
    m_nOriginX = windowStart(bx);
    m_nOriginY = windowStart(by);
    LoadMapArr(bx, by);
    m_nBlockX = bx;
    m_nBlockY = by;
    DrawOriginX = m_nOriginX;
    DrawOriginY = m_nOriginY;
    m_bGridBuilt = false;
    m_bLoading = false;
    m_bLoaded = true;
    return true;
}

bool TMap::haveFile() {
    if (!m_File.empty()) return true;
    // The file was missing when the map was entered: it may have come since.
    MapLayout layout;
    const std::string path = MapFilePath(m_sMapName);
    return !path.empty() && readMap(path, m_File, layout) == FileState::Good;
}

void TMap::LoadMapArr(int bx, int by) {
    if (!haveFile()) {
        // A file that has come but is refused keeps the window it has.
        const std::string path = MapFilePath(m_sMapName);
        if (!path.empty() && engine::FileUtils::exists(path)) return;
        ClearMapData();
        return;
    }
    ClearMapData();
    const unsigned char* header = m_File.data();
    m_nWidth = le16(header);
    m_nHeight = le16(header + 2);
    m_nCellSize = header[28] == 2 ? 14 : 12;

    const int c0 = windowStart(bx), cEnd = std::min(kBlock * bx + 80, m_nWidth);
    const int r0 = windowStart(by), r1 = std::min(kBlock * by + 80, m_nHeight);
    unsigned char scratch[14];
    for (int c = c0; c < cEnd; ++c) {
        size_t offset = kHeaderSize + size_t(m_nCellSize) * (size_t(c) * m_nHeight + r0);
        TMapCell* out = &m_Window[static_cast<size_t>(c - c0) * kWindow];
        for (int r = r0; r < r1; ++r, offset += m_nCellSize)
            unpackCell(cellBytes(m_File, offset, m_nCellSize, scratch), m_nCellSize, *out++);
    }
}

void TMap::UpdateMapPos(int x, int y) {
    const int bx = x / kBlock, by = y / kBlock;
    UpdateMapSquare(bx, by);
    m_nOriginX = windowStart(bx);
    m_nOriginY = windowStart(by);
    DrawOriginX = m_nOriginX;
    DrawOriginY = m_nOriginY;
}

void TMap::UpdateMapSquare(int bx, int by) {
    if (bx == m_nBlockX && by == m_nBlockY) return;
    LoadMapArr(bx, by);
    m_nBlockX = bx;
    m_nBlockY = by;
}

void TMap::LoadAllMap() {
    if (!m_sLoadedMapName.empty() || m_bGridBuilt || m_bLoading || !m_bLoaded) return;
    m_bBuilding = true;
    m_sLoadedMapName = m_sMapName;
    m_sGridMapName = m_sMapName;
    if (haveFile()) {
        const unsigned char* header = m_File.data();
        const int width = le16(header), height = le16(header + 2), cellSize = header[28] == 2 ? 14 : 12;
        m_Grid.assign(static_cast<size_t>(width) * height, 0);
        unsigned char scratch[14];
        size_t offset = kHeaderSize;
        for (size_t index = 0; index < m_Grid.size(); ++index, offset += cellSize) {
            const unsigned char* p = cellBytes(m_File, offset, cellSize, scratch);
            uint8_t v = 0;
            if (le16(p) & 0x8000) v = 1;
            if (le16(p + 4) & 0x8000) v = 2;
            m_Grid[index] = v;
        }
        m_nWidth = width;
        m_nHeight = height;
        m_nCellSize = cellSize;
        m_bGridBuilt = true;
    }
    CalcValidPoint();
    m_bBuilding = false;
}

void TMap::CalcValidPoint() {
    const size_t runs = (m_Grid.size() + kFreeRun - 1) / kFreeRun;
    m_FreeBefore.assign(runs + 1, 0);
    m_FreeBefore.shrink_to_fit();
    uint32_t counted = 0;
    for (size_t r = 0; r < runs; ++r) {
        m_FreeBefore[r] = counted;
        const auto first = m_Grid.begin() + static_cast<std::ptrdiff_t>(r * kFreeRun);
        const auto last = m_Grid.begin() + static_cast<std::ptrdiff_t>(std::min((r + 1) * kFreeRun, m_Grid.size()));
        counted += static_cast<uint32_t>(std::count(first, last, uint8_t(0)));
    }
    m_FreeBefore[runs] = counted;
}

uint32_t TMap::freeBefore(size_t index) const {
    const size_t run = index / kFreeRun;
    const auto first = m_Grid.begin() + static_cast<std::ptrdiff_t>(run * kFreeRun);
    return m_FreeBefore[run] +
           static_cast<uint32_t>(std::count(first, m_Grid.begin() + static_cast<std::ptrdiff_t>(index), uint8_t(0)));
}

size_t TMap::freeCell(uint32_t k) const {
    // The last run that starts at or before free cell k holds it.
    const auto next = std::upper_bound(m_FreeBefore.begin(), m_FreeBefore.end(), k);
    const size_t run = static_cast<size_t>(next - m_FreeBefore.begin()) - 1;
    // Counts down to it over the run's cells, without a branch on the cells
    // themselves: a random grid would mispredict every other one.
    uint32_t left = k - m_FreeBefore[run] + 1;
    size_t i = run * kFreeRun;
    while ((left -= m_Grid[i] == 0) != 0) ++i;
    return i;
}

void TMap::NewWindowGeneration() {
    // Counted across maps, so that no two windows ever share one.
    static uint32_t generations = 0;
    m_nWindowGeneration = ++generations;
}

void TMap::ClearMapData() {
    NewWindowGeneration();
    std::fill(m_Window.begin(), m_Window.end(), TMapCell{});
}

const TMapCell* TMap::WindowCell(int x, int y) const {
    const int lx = x - m_nOriginX, ly = y - m_nOriginY;
    if (lx < 0 || ly < 0 || lx >= kWindow || ly >= kWindow) return nullptr;
    return &m_Window[static_cast<size_t>(lx) * kWindow + ly];
}

TMapCell* TMap::cellAt(int x, int y) {
    return const_cast<TMapCell*>(WindowCell(x, y));
}

bool TMap::CanMove(int x, int y) const {
    const TMapCell* c = WindowCell(x, y);
    if (!c || (c->GroundTile & 0x8000) || (c->ObjectTile & 0x8000)) return false;
    if (c->DoorFlags & 0x80) return (c->DoorState & 0x80) != 0;
    return true;
}

bool TMap::CanFly(int x, int y) const {
    const TMapCell* c = WindowCell(x, y);
    if (!c || (c->ObjectTile & 0x8000)) return false;
    if (c->DoorFlags & 0x80) return (c->DoorState & 0x80) != 0;
    return true;
}

int TMap::GetDoor(int x, int y) const {
    const TMapCell* c = WindowCell(x, y);
    return c && (c->DoorFlags & 0x80) ? c->DoorFlags & 0x7F : 0;
}

bool TMap::IsDoorOpen(int x, int y) const {
    const TMapCell* c = WindowCell(x, y);
    return c && (c->DoorFlags & 0x80) && (c->DoorState & 0x80);
}

void TMap::setDoors(int x, int y, bool open) {
    const TMapCell* touched = WindowCell(x, y);
    if (!touched || !(touched->DoorFlags & 0x80)) return;
    const int door = touched->DoorFlags & 0x7F;
    const int lx = x - m_nOriginX, ly = y - m_nOriginY;
    // Opening looks one cell further left and up than closing does.
    const int reach = open ? 10 : 8;
    NewWindowGeneration();
    for (int cx = std::max(lx - reach, 0); cx <= std::min(lx + 9, kWindow - 1); ++cx) {
        for (int cy = std::max(ly - reach, 0); cy <= std::min(ly + 9, kWindow - 1); ++cy) {
            TMapCell& c = m_Window[static_cast<size_t>(cx) * kWindow + cy];
            if ((c.DoorFlags & 0x7F) != door) continue;
            c.DoorState = open ? (c.DoorState | 0x80) : (c.DoorState & 0x7F);
        }
    }
}

void TMap::OpenDoor(int x, int y) {
    setDoors(x, y, true);
}

void TMap::CloseDoor(int x, int y) {
    setDoors(x, y, false);
}

void TMap::MarkCanWalk(int x, int y, bool free) {
    if (TMapCell* c = cellAt(x, y)) c->ObjectTile = free ? (c->ObjectTile & 0x7FFF) : (c->ObjectTile | 0x8000);
}

void TMap::Unmark(int bx, int by, int x, int y) {
    if (x / kBlock != bx || y / kBlock != by) return;
    if (TMapCell* c = cellAt(x, y)) {
        c->GroundTile &= 0x7FFF;
        c->ObjectTile &= 0x7FFF;
    }
}

int TMap::GetMapCellInfo(int x, int y) const {
    if (m_Grid.empty() || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return -1;
    const size_t i = static_cast<size_t>(x) * m_nHeight + y;
    return i < m_Grid.size() ? m_Grid[i] : -1;
}

void TMap::FillCanMove(int left, int top, int width, int height, uint8_t* free) const {
    // The rows of the map inside the rectangle; the rest is not walkable.
    const int y0 = std::clamp(-top, 0, height), y1 = std::clamp(m_nHeight - top, y0, height);
    for (int x = 0; x < width; ++x) {
        const int mx = left + x;
        uint8_t* out = free + x;
        const size_t first = static_cast<size_t>(mx) * m_nHeight + static_cast<size_t>(top + y0);
        const bool column = mx >= 0 && mx < m_nWidth && first + static_cast<size_t>(y1 - y0) <= m_Grid.size();
        const uint8_t* in = column ? &m_Grid[first] : nullptr;
        for (int y = 0; y < height; ++y) {
            const bool inside = in && y >= y0 && y < y1;
            out[static_cast<size_t>(y) * width] = inside && in[y - y0] == 0 ? 1 : 0;
        }
    }
}

bool TMap::NewCanMove(int x, int y) const {
    return GetMapCellInfo(x, y) == 0;
}

int TMap::validPointRank(int x, int y) const {
    const size_t count = ValidPointCount();
    if (count < 2 || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return -1;
    const size_t want = static_cast<size_t>(x) * m_nHeight + y;
    if (want >= m_Grid.size() || m_Grid[want] != 0) return -1;
    const uint32_t k = freeBefore(want);
    // Every free cell but the last.
    return k < count - 1 ? static_cast<int>(k) : -1;
}

bool TMap::IsValidPoint(int x, int y) const {
    return validPointRank(x, y) >= 0;
}

void TMap::pickValidPoint(int x, int y, int range, int firstRange, int& ox, int& oy) const {
    ox = oy = 0;
    const int count = static_cast<int>(ValidPointCount());
    if (count == 0) return;
    int lo = 0, hi = count - 1;
    if (m_sMapName.empty() || !std::isdigit(static_cast<unsigned char>(m_sMapName[0]))) {
        if (firstRange >= 0) hi = std::min(firstRange, count - 1);
    } else if (const int k = validPointRank(x, y); k >= 0) {
        if (k + 100 >= count - 1) {
            lo = std::max(k - range, 0);
            hi = k;
        } else {
            lo = k;
            hi = std::min(k + range, count - 1);
        }
    }
    // A negative range near the end of the list draws past it: its last cell.
    const int pick = std::min(engine::randomInt(lo, hi), count - 1);
    const size_t cell = freeCell(static_cast<uint32_t>(pick));
    ox = static_cast<int>(cell / m_nHeight);
    oy = static_cast<int>(cell % m_nHeight);
}

void TMap::GetValidPoint(int x, int y, bool, int& ox, int& oy) const {
    pickValidPoint(x, y, 300, -1, ox, oy);
}

void TMap::GetValidPointEX(int x, int y, int range, bool, int& ox, int& oy) const {
    pickValidPoint(x, y, range, GuaJiFanWei, ox, oy);
}
