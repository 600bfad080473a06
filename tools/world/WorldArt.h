#pragma once
// The test world's own image libraries, drawn in code and packed in the
// client's ".psk" layout: ground tiles, map objects (a tree, a wall), a
// human figure in three layers (body, hair, weapon) for every action and
// direction it plays, an NPC, a monster, bag and ground item pictures, a
// spell's glow and a projectile. Only the frames the test world shows are
// drawn; every other index entry is empty, so the libraries stay small.
//
// Every figure frame shows its direction plainly (a face and a wedge on the
// ground) and its place in the action's run (pips in the lower left
// corner), and carries the draw offsets that stand the figure between the
// bar and the name the play layer puts over its cell.
#include <cstdint>
#include <string>
#include <vector>

namespace worldart {

// What the world's pieces are, as a map and the server's announcements name them.
namespace look {
// Ground tiles (frames of data/tiles.psk, 96 x 64): three colours in a
// checker and a marked tile.
constexpr int kGrassTile = 0, kMeadowTile = 1, kSandTile = 2, kMarkedTile = 3;
// Map objects (frames of data/objects.psk): a tree and a piece of wall,
// both tall enough to hide what stands behind them.
constexpr int kTreeObject = 0, kWallObject = 1;
// The human figure's feature bytes: dress, weapon and hair.
constexpr int kDress = 0, kWeapon = 1, kHair = 2;
// The NPC (race 50) and the monster, a deer: the appearance that the
// target panel's portrait table gives the deer's picture.
constexpr int kNpcAppearance = 0;
constexpr int kMonsterRace = 11, kMonsterAppearance = 1;
// Where the figures stand, in pixels from the top-left corner of their cell
// (the point the play layer draws an actor from, y down). The play layer
// puts an actor's HP bar from 56 to 51 pixels over that corner, its HP
// number over the bar and the top of its name 18 pixels over the corner
// (a ground item's name too, over its own cell): every pixel of a figure
// lies in the rows from kFigureTop to kFigureBottom, between the bar and
// the name, and its feet are at (kFeetX, kFeetY).
constexpr int kFigureTop = -50, kFigureBottom = -20;
constexpr int kFeetX = 24, kFeetY = -25;
// Bag icons (data/items.psk) and ground looks (data/dnitems.psk) share one
// set of designs by number.
constexpr int kCoins = 1, kRedPotion = 3, kBluePotion = 4, kCoat = 5, kSword = 7, kCoat2 = 8;
// The spell glow and the projectile: effect 1 (data/magic.psk from 0).
constexpr int kSpellEffect = 1;
} // namespace look

// Colours a test can look for on the screen.
struct Colour {
    uint8_t r, g, b;
};
namespace colour {
constexpr Colour kSkin{236, 196, 150};     // the faces and hands of the human and the NPC
constexpr Colour kNpcRobe{214, 170, 44};   // the NPC's robe
constexpr Colour kCoat{96, 140, 90};       // the coat's cloth, in the bag and on the ground
constexpr Colour kCoins{230, 186, 40};     // gold
constexpr Colour kMonster{150, 96, 52};    // the monster standing
constexpr Colour kPointer{250, 216, 40};   // the arrows that show a figure's direction
} // namespace colour

// One frame: the PNG and its draw offsets; no PNG means an empty entry.
struct Frame {
    std::vector<uint8_t> png;
    int16_t offsetX = 0, offsetY = 0;
    int width = 0, height = 0;
};

// The bytes of a library holding `frames` in their order.
std::vector<uint8_t> PskBytes(const std::vector<Frame>& frames);

struct Library {
    std::string file; // "data/hum.psk"
    std::vector<uint8_t> bytes;
};
// Every library of the test world (drawn once per process).
const std::vector<Library>& TestWorldLibraries();

// Whether a pixel's colour is one the ground tiles are painted in (fills and
// cell lines, not the marks).
bool IsGroundColour(uint8_t r, uint8_t g, uint8_t b);

} // namespace worldart
