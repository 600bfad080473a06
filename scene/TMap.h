#pragma once
// The play scene's map: a window of 151 x 151 cells around the player read
// from the ".map" file (for drawing and the walk, fly and door tests), one
// byte per cell of the whole map for path finding, and a count of its free
// cells by runs that finds the k-th of them.
//
// The file, little-endian: a 52-byte header (width uint16 at 0, height
// uint16 at 2, format byte at 28: 2 for 14-byte cells, else 12), then the
// cells column by column (cell of column x, row y at 52 + size * (x * height + y)).
#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 1)
// One map cell. A 12-byte file has no GroundLib and MiddleLib (read as 0).
struct TMapCell {
    uint16_t GroundTile = 0; // bits 0-14 ground tile + 1; bit 15 not walkable
    uint16_t MiddleTile = 0; // bits 0-14 small tile + 1
    uint16_t ObjectTile = 0; // bits 0-14 object image + 1; bit 15 neither walkable nor flyable
    uint8_t DoorFlags = 0;   // bit 7 a door part; bits 0-6 door number
    uint8_t DoorState = 0;   // bit 7 open; bits 0-6 image offset while open
    uint8_t AnimFrames = 0;  // bit 7 blended; bits 0-6 frame count
    uint8_t AnimTicks = 0;   // ticks per frame, minus one
    uint8_t ObjectLib = 0;
    uint8_t LightLevel = 0;
    uint8_t GroundLib = 0;   // 14-byte cells only
    uint8_t MiddleLib = 0;   // 14-byte cells only
};
#pragma pack(pop)
static_assert(sizeof(TMapCell) == 14, "a map cell holds the 14-byte layout");

class TMap {
public:
    static constexpr int kWindow = 151;       // window side in cells
    static constexpr int kBlock = 40;         // the window follows the player in blocks
    static constexpr int kHeaderSize = 52;
    static constexpr int kMaxSide = 10000;    // larger maps are refused
    static constexpr int kMaxShortCells = 1 << 20; // the most cells a file cut short may claim

    TMap();

    // Loads the window of map `name` around cell (x, y). False, with the
    // previous map kept whole, for a name that is not a bare file name or a
    // file that is not a map; a missing file gives an empty window.
    bool LoadMap(const char* name, int x, int y);
    // Reads the window for block (bx, by) from the current map's file.
    void LoadMapArr(int bx, int by);
    // Follows the player; reads the window again when the block changes.
    void UpdateMapPos(int x, int y);
    void UpdateMapSquare(int bx, int by);
    // Builds the whole-map grid and its free-cell counts (once per map).
    void LoadAllMap();
    void CalcValidPoint();
    void ClearMapData();

    // Window tests (map cells); a cell outside the window answers false (0).
    bool CanMove(int x, int y) const;
    bool CanFly(int x, int y) const;
    int GetDoor(int x, int y) const;
    bool IsDoorOpen(int x, int y) const;
    void OpenDoor(int x, int y);
    void CloseDoor(int x, int y);
    void MarkCanWalk(int x, int y, bool free);
    void Unmark(int bx, int by, int x, int y);

    // Whole-map grid: 0 free, 1 blocked by the ground, 2 by an object.
    bool NewCanMove(int x, int y) const;
    int GetMapCellInfo(int x, int y) const;
    // NewCanMove for the cells [left, left + width) x [top, top + height):
    // free[row * width + column] = 1 or 0.
    void FillCanMove(int left, int top, int width, int height, uint8_t* free) const;

    // The free cells are taken in grid order, column by column: "the list"
    // below. A cell is valid when it is free and not the last free cell (so
    // a map with fewer than two has none).
    bool IsValidPoint(int x, int y) const;
    // A free cell near (x, y) in the list (0, 0 for an empty list).
    void GetValidPoint(int x, int y, bool unused, int& ox, int& oy) const;
    void GetValidPointEX(int x, int y, int range, bool unused, int& ox, int& oy) const;

    // The window cell of a map cell; null outside the window.
    const TMapCell* WindowCell(int x, int y) const;
    // The file of a map name inside the writable directory; "" for a name
    // that is not a bare file name.
    static std::string MapFilePath(const std::string& name);

    const std::string& MapName() const { return m_sMapName; }
    // The map whose window and grid were last loaded; emptied to force a reload.
    std::string m_sLoadedMapName;
    // The map the whole-map grid was built from.
    std::string m_sGridMapName;

    int CellSize() const { return m_nCellSize; }
    int MapWidth() const { return m_nWidth; }
    int MapHeight() const { return m_nHeight; }
    int OriginX() const { return m_nOriginX; }
    int OriginY() const { return m_nOriginY; }
    // The renderer's copy of the origin.
    int DrawOriginX = 0, DrawOriginY = 0;
    int BlockX() const { return m_nBlockX; }
    int BlockY() const { return m_nBlockY; }
    bool GridBuilt() const { return m_bGridBuilt; }
    bool WindowLoaded() const { return m_bLoaded; }
    // Counts the changes of the window's cells that show (a load, a clear, a
    // door): what was drawn from them before stands as long as it is unchanged.
    uint32_t WindowGeneration() const { return m_nWindowGeneration; }
    size_t ValidPointCount() const { return m_FreeBefore.empty() ? 0 : m_FreeBefore.back(); }

private:
    TMapCell* cellAt(int x, int y);
    void setDoors(int x, int y, bool open);
    void NewWindowGeneration();
    void pickValidPoint(int x, int y, int range, int firstRange, int& ox, int& oy) const;
    // The place of (x, y) in the list when it is a valid point, else -1.
    int validPointRank(int x, int y) const;
    // The free cells before grid index `index` (< the grid's size).
    uint32_t freeBefore(size_t index) const;
    // The grid index of free cell `k` (< ValidPointCount()).
    size_t freeCell(uint32_t k) const;

    // The current map's file as read when the map was entered (empty when it
    // was missing); true when there is one, read now if it has come since.
    bool haveFile();

    std::string m_sMapName;
    std::vector<unsigned char> m_File;
    int m_nCellSize = 12;
    int m_nWidth = 0, m_nHeight = 0;
    int m_nOriginX = 0, m_nOriginY = 0;
    int m_nBlockX = -1, m_nBlockY = -1;
    std::vector<TMapCell> m_Window; // kWindow * kWindow, column by column
    uint32_t m_nWindowGeneration = 0; // 0: never loaded
    std::vector<uint8_t> m_Grid;    // width * height, column by column
    // The free cells of the grid before each run of kFreeRun cells, then
    // all of them: the list of free cells, found in the grid. Made with the
    // grid, which nothing changes afterwards (doors and marks change the
    // window only).
    static constexpr size_t kFreeRun = 256;
    std::vector<uint32_t> m_FreeBefore;
    bool m_bGridBuilt = false, m_bLoading = false, m_bLoaded = false, m_bBuilding = false;
};

// Random range for GetValidPointEX on maps whose name does not begin with a digit.
extern int GuaJiFanWei;
