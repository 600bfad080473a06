#pragma once
// The frame's drawing of the play scene (GameScene::renderTileMap): the map
// window around the own actor, ground and small tiles from a tile cache,
// objects row by row with the actors standing in each row, markers and bars,
// ground events, effects and the walk-target marker, all handed out afresh
// every frame from the atlas pools in drawing order. Positions are worked out
// top-down in the scene layers; engine y is HIGHTASYS - y.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/DrawNode.h"

class TActor;

// One cached tile of the map window (GameScene::CacheTileMap).
struct TCachedTile {
    int32_t TileKey = 0;
    int32_t TileTexture = 0; // 0 ground-tile texture, 1 small-tile texture
    int32_t TileLayer = 0;   // 1 ground tile, 2 small tile, 3 object; the z-order
    float TileX = 0;         // lower-left corner
    float TileY = 0;         // top-down y of the lower edge
};

// The view of one frame, from the own actor's drawn cell and the half window.
struct SceneView {
    int HalfW = 0, HalfH = 0;   // half window in cells
    int L = 0, R = 0, T = 0, B = 0; // window columns and rows
    int TileBase = 0;           // visible height - 64 * HalfH
    int X0 = 0, Y0 = 0;         // where the own drawn cell is drawn
    int OffsetX = 0, OffsetY = 0; // layer offset
    int OwnDrawX = 0, OwnDrawY = 0;

    // Column offset CX(c) and row offset RY(r).
    int CX(int c) const { return 48 * (c - L) - 24; }
    int RY(int r) const { return 32 * (r - T) - 32; }
    // The screen point of a drawn cell.
    void ScreenPoint(int x, int y, int& sx, int& sy) const {
        sx = X0 + 48 * (x - OwnDrawX);
        sy = Y0 + 32 * (y - OwnDrawY);
    }
};

// The ground items are placed again at the next frame (set when the tile cache is rebuilt).
extern bool g_Droped;

// Rows drawn below the window (tall objects standing lower still reach into view).
constexpr int kRowsBelowWindow = 21;

// Per-frame scratch of the renderer, reused from frame to frame: the actors in
// view bucketed by their drawing row, in actor-list order within a row.
class ActorRows {
public:
    void Build(const std::vector<TActor*>& inView, int firstRow, int lastRow);
    // The actors of row r (between the two rows given to Build).
    const TActor* const* Begin(int r) const { return sorted_.data() + start_[size_t(r - first_)]; }
    const TActor* const* End(int r) const { return sorted_.data() + start_[size_t(r - first_) + 1]; }

private:
    int first_ = 0;
    std::vector<int> rowOf_;
    std::vector<size_t> start_, fill_;
    std::vector<const TActor*> sorted_;
};

// What the last build of the tile cache found in each cell of its window, so
// that the build after a step takes the cells both windows share from it and
// looks up only the cells that came into view (and the animated objects,
// whose frame follows the clock).
class TileWindow {
public:
    struct Cell {
        int32_t Ground = 0, Small = 0, Object = 0; // tile keys of the cell's records; 0 none
        bool Animated = false;
    };
    // A build of the window of columns c0.. and rows r0.. (w x h cells) of
    // the map window of that generation (TMap::WindowGeneration); `keepLast`:
    // the last build stays readable through Last when it was complete and saw
    // the same window size, map window generation and cell size.
    void Start(int c0, int r0, int w, int h, uint32_t generation, bool wide, bool keepLast);
    Cell& At(int c, int r) { return cells_[size_t(r - r0_) * size_t(w_) + size_t(c - c0_)]; }
    // The cell as the last build found it; null when it is not kept or the
    // cell was outside its window.
    const Cell* Last(int c, int r) {
        const int x = c - last_.c0, y = r - last_.r0;
        if (!lastKept_ || x < 0 || y < 0 || x >= last_.w || y >= last_.h) return nullptr;
        ++taken_;
        return &lastCells_[size_t(y) * size_t(last_.w) + size_t(x)];
    }
    // How often the latest build took a cell from the one before.
    size_t Taken() const { return taken_; }
    // The build is over; `complete`: every tile of the window was there, so
    // that the next build after a step may start from it.
    void Finish(bool complete, int ownX, int ownY);
    // The last build was complete and made for this own drawn cell.
    bool BuiltAt(int x, int y) const { return now_.complete && now_.ownX == x && now_.ownY == y; }

private:
    struct Frame {
        int c0 = 0, r0 = 0, w = 0, h = 0;
        uint32_t generation = 0;
        bool wide = false, complete = false;
        int ownX = 0, ownY = 0;
    };
    Frame now_, last_;
    int c0_ = 0, r0_ = 0, w_ = 0;
    bool lastKept_ = false;
    size_t taken_ = 0;
    std::vector<Cell> cells_, lastCells_;
};

// The frame of the UI library that shows an actor's HP bar: 305 + 30 - k
// (336 + 30 - k for the own actor), k the filled thirtieths, rounded; 5, 2
// and 4 for the races 12 and 24, 50 and 255 of other actors.
int HPBarFrame(const TActor& actor, bool own);

// The tile-library keys of the tile cache.
int GroundTileKey(int library, int n); // 0: 99999 + n, 1: 199999 + n
int SmallTileKey(int library, int n);  // 0: 299999 + n, 1: 399999 + n
int ObjectTileKey(int library, int n); // 500000 * library + 499999 + n
