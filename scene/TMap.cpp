#include "scene/TMap.h"

#include <algorithm>
#include <cctype>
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

// Opens a map file and checks that its header describes a map that its
// length holds; a refused file is logged.
FileState openMap(const std::string& path, File& file, MapLayout& layout) {
    file.reset(std::fopen(path.c_str(), "rb"));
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
    const int64_t needed = TMap::kHeaderSize + int64_t(layout.cellSize) * layout.width * layout.height;
    if (length < needed) {
        engine::log("map file %s refused: %d x %d cells need %lld bytes, the file has %lld", path.c_str(),
                    layout.width, layout.height, static_cast<long long>(needed), static_cast<long long>(length));
        return FileState::Refused;
    }
    return FileState::Good;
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
    {
        File file;
        MapLayout layout;
        if (openMap(path, file, layout) == FileState::Refused) return false;
    }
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

void TMap::LoadMapArr(int bx, int by) {
    File file;
    MapLayout layout;
    const std::string path = MapFilePath(m_sMapName);
    const FileState state = path.empty() ? FileState::Missing : openMap(path, file, layout);
    if (state == FileState::Refused) return; // keeps the window it has
    ClearMapData();
    if (state == FileState::Missing) return;
    m_nWidth = layout.width;
    m_nHeight = layout.height;
    m_nCellSize = layout.cellSize;

    const int c0 = windowStart(bx), cEnd = std::min(kBlock * bx + 80, m_nWidth);
    const int r0 = windowStart(by), r1 = std::min(kBlock * by + 80, m_nHeight);
    if (r1 <= r0) return;
    std::vector<unsigned char> column(static_cast<size_t>(r1 - r0) * m_nCellSize);
    for (int c = c0; c < cEnd; ++c) {
        const long offset = kHeaderSize + long(m_nCellSize) * (long(c) * m_nHeight + r0);
        if (std::fseek(file.get(), offset, SEEK_SET) != 0) break;
        const size_t cells = std::fread(column.data(), m_nCellSize, static_cast<size_t>(r1 - r0), file.get());
        TMapCell* out = &m_Window[static_cast<size_t>(c - c0) * kWindow];
        for (size_t r = 0; r < cells; ++r) unpackCell(&column[r * m_nCellSize], m_nCellSize, out[r]);
        if (cells < static_cast<size_t>(r1 - r0)) break;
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
    File file;
    MapLayout layout;
    const std::string path = MapFilePath(m_sMapName);
    if (!path.empty() && openMap(path, file, layout) == FileState::Good &&
        std::fseek(file.get(), kHeaderSize, SEEK_SET) == 0) {
        m_Grid.assign(static_cast<size_t>(layout.width) * layout.height, 0);
        std::vector<unsigned char> column(static_cast<size_t>(layout.height) * layout.cellSize);
        size_t index = 0;
        for (int c = 0; c < layout.width; ++c) {
            const size_t cells = std::fread(column.data(), layout.cellSize, static_cast<size_t>(layout.height), file.get());
            for (size_t r = 0; r < cells; ++r, ++index) {
                const unsigned char* p = &column[r * layout.cellSize];
                uint8_t v = 0;
                if (le16(p) & 0x8000) v = 1;
                if (le16(p + 4) & 0x8000) v = 2;
                m_Grid[index] = v;
            }
            if (cells < static_cast<size_t>(layout.height)) break;
        }
        m_nWidth = layout.width;
        m_nHeight = layout.height;
        m_nCellSize = layout.cellSize;
        m_bGridBuilt = true;
    }
    CalcValidPoint();
    m_bBuilding = false;
}

void TMap::CalcValidPoint() {
    m_ValidPoints.clear();
    for (size_t i = 0; i < m_Grid.size(); ++i)
        if (m_Grid[i] == 0) m_ValidPoints.push_back(static_cast<uint32_t>(i));
}

void TMap::ClearMapData() {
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

bool TMap::NewCanMove(int x, int y) const {
    return GetMapCellInfo(x, y) == 0;
}

bool TMap::IsValidPoint(int x, int y) const {
    if (m_ValidPoints.size() < 2 || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return false;
    const uint32_t want = static_cast<uint32_t>(x) * m_nHeight + y;
    // Every entry but the last.
    return std::binary_search(m_ValidPoints.begin(), m_ValidPoints.end() - 1, want);
}

void TMap::pickValidPoint(int x, int y, int range, int firstRange, int& ox, int& oy) const {
    ox = oy = 0;
    const int count = static_cast<int>(m_ValidPoints.size());
    if (count == 0) return;
    int lo = 0, hi = count - 1;
    if (m_sMapName.empty() || !std::isdigit(static_cast<unsigned char>(m_sMapName[0]))) {
        if (firstRange >= 0) hi = std::min(firstRange, count - 1);
    } else if (x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight && count >= 2) {
        const uint32_t want = static_cast<uint32_t>(x) * m_nHeight + y;
        const auto end = m_ValidPoints.end() - 1;
        const auto at = std::lower_bound(m_ValidPoints.begin(), end, want);
        if (at != end && *at == want) {
            const int k = static_cast<int>(at - m_ValidPoints.begin());
            if (k + 100 >= count - 1) {
                lo = std::max(k - range, 0);
                hi = k;
            } else {
                lo = k;
                hi = std::min(k + range, count - 1);
            }
        }
    }
    const uint32_t cell = m_ValidPoints[static_cast<size_t>(engine::randomInt(lo, hi))];
    ox = static_cast<int>(cell / m_nHeight);
    oy = static_cast<int>(cell % m_nHeight);
}

void TMap::GetValidPoint(int x, int y, bool, int& ox, int& oy) const {
    pickValidPoint(x, y, 300, -1, ox, oy);
}

void TMap::GetValidPointEX(int x, int y, int range, bool, int& ox, int& oy) const {
    pickValidPoint(x, y, range, GuaJiFanWei, ox, oy);
}
