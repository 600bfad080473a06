// The world art's things: ground tiles, map objects, item pictures, the
// spell glow and the projectile, and the drawing helpers the figures share.
#include <algorithm>
#include <cmath>

#include "world/Drawing.h"

namespace worldart::draw {

namespace {

constexpr float kPi = 3.14159265f;

// The ground's colours: three fills and the line between cells.
constexpr Rgba kGroundFill[3] = {{92, 150, 70, 255}, {70, 122, 58, 255}, {178, 156, 104, 255}};
constexpr Rgba kCellLine{52, 80, 44, 255};

} // namespace

void Stroke(Canvas& c, P a, P b, int thickness, Rgba fill) {
    c.line(I(a.x), I(a.y), I(b.x), I(b.y), thickness + 2, kOutline);
    c.line(I(a.x), I(a.y), I(b.x), I(b.y), thickness, fill);
}

void Blob(Canvas& c, P at, int r, Rgba fill) {
    c.disc(I(at.x), I(at.y), r + 1, kOutline);
    c.disc(I(at.x), I(at.y), r, fill);
}

void GroundPointer(Canvas& c, P feet, int d, float rx, float ry) {
    // The shadow, then a wedge at its rim toward the direction.
    for (int y = -int(ry); y <= int(ry); ++y)
        for (int x = -int(rx); x <= int(rx); ++x)
            if (float(x * x) / (rx * rx) + float(y * y) / (ry * ry) <= 1.0f)
                c.blend(I(feet.x) + x, I(feet.y) + y, {0, 0, 0, 90});
    const P v = Unit({float(kDx[d]), float(kDy[d])});
    const P rim = feet + P{v.x * rx, v.y * ry};
    const P tip = feet + P{v.x * (rx + 9), v.y * (ry + 5)};
    const P side{-v.y * 5, v.x * 3};
    c.triangle(I(tip.x), I(tip.y), I(rim.x + side.x), I(rim.y + side.y), I(rim.x - side.x), I(rim.y - side.y),
               kPointer);
}

void Pips(Canvas& c, int i) {
    const int n = std::min(i + 1, 12);
    for (int k = 0; k < n; ++k) {
        const int x = 4 * (k % 6), y = c.height() - 4 - 4 * (k / 6);
        c.rect(x, y, 3, 3, kOutline);
        c.set(x + 1, y + 1, {255, 255, 255, 255});
    }
}

Frame Pack(const Canvas& c, int offsetX, int offsetY) {
    Frame f;
    f.png = c.pngBytes();
    f.offsetX = int16_t(offsetX);
    f.offsetY = int16_t(offsetY);
    f.width = c.width();
    f.height = c.height();
    return f;
}

// A ground tile covers 2 x 2 cells; thin lines show the cells.
Frame GroundTile(int kind) {
    Canvas c(96, 64, kGroundFill[kind == look::kMarkedTile ? 0 : kind]);
    for (int x : {0, 48}) c.rect(x, 0, 1, 64, kCellLine);
    for (int y : {0, 32}) c.rect(0, y, 96, 1, kCellLine);
    if (kind == look::kMarkedTile) { // a red cross in a white ring on the upper-left cell
        c.ring(24, 16, 12, 2, {250, 250, 250, 255});
        c.line(16, 10, 32, 22, 3, {220, 40, 40, 255});
        c.line(16, 22, 32, 10, 3, {220, 40, 40, 255});
    }
    return Pack(c, 0, 0);
}

bool GroundColour(uint8_t r, uint8_t g, uint8_t b) {
    auto same = [&](Rgba c) { return c.r == r && c.g == g && c.b == b; };
    for (const Rgba& c : kGroundFill)
        if (same(c)) return true;
    return same(kCellLine);
}

// Map objects stand on the cell's lower edge and are as wide as a cell.
Frame MapObject(int kind) {
    if (kind == look::kTreeObject) {
        Canvas c(48, 120);
        c.rect(19, 70, 10, 50, kOutline);
        c.rect(20, 70, 8, 50, {110, 72, 38, 255});
        const Rgba leaf{38, 104, 40, 255}, light{70, 146, 60, 255};
        for (auto [x, y, r] : {std::tuple{24, 56, 20}, {14, 40, 14}, {34, 40, 14}, {24, 22, 16}}) {
            c.disc(x, y, r + 1, kOutline);
            c.disc(x, y, r, leaf);
            c.disc(x - r / 3, y - r / 3, r / 3, light);
        }
        return Pack(c, 0, 0);
    }
    // A piece of wall: the top lighter, the front in courses of bricks;
    // pieces side by side make one wall.
    Canvas c(48, 88, {150, 74, 54, 255});
    c.rect(0, 0, 48, 14, {206, 176, 140, 255});
    c.rect(0, 14, 48, 2, kOutline);
    for (int row = 0; row * 12 + 16 < 88; ++row) {
        const int y = 16 + row * 12;
        c.rect(0, y + 11, 48, 1, {90, 60, 50, 255});
        for (int x = (row % 2) * 12; x < 48; x += 24) c.rect(x, y, 1, 11, {90, 60, 50, 255});
    }
    c.rect(0, 86, 48, 2, kOutline);
    return Pack(c, 0, 0);
}

// Item designs by number: a scroll, coins, a ring, a red and a blue potion,
// a coat, a helmet, a sword, a coat, a necklace. Bag icons sit on a pale
// plate; ground looks lie on the ground with a shadow.
Frame ItemPicture(int design, int side, bool backdrop) {
    Canvas c(side, side);
    const float k = float(side) / 34.0f;
    auto S = [k](float v) { return I(v * k); };
    if (backdrop) {
        c.roundRect(1, 1, side - 2, side - 2, S(5), {120, 130, 140, 255});
        c.roundRect(2, 2, side - 4, side - 4, S(4), {206, 214, 222, 255});
    } else {
        for (int y = -S(4); y <= S(4); ++y)
            for (int x = -S(13); x <= S(13); ++x)
                if (x * x * S(4) * S(4) + y * y * S(13) * S(13) <= S(13) * S(13) * S(4) * S(4))
                    c.blend(side / 2 + x, S(28) + y, {0, 0, 0, 80});
    }
    const Rgba gold = Of(colour::kCoins);
    switch (design) {
    case 0: // scroll
        c.rect(S(8), S(9), S(18), S(16), {236, 220, 170, 255});
        c.rect(S(6), S(7), S(22), S(4), {170, 120, 60, 255});
        c.rect(S(6), S(23), S(22), S(4), {170, 120, 60, 255});
        break;
    case 1: // coins
        for (auto [x, y] : {std::pair{12, 22}, {22, 22}, {17, 15}}) Blob(c, {x * k, y * k}, S(6), gold);
        break;
    case 2: // ring
        c.ring(side / 2, S(19), S(8), S(3), gold);
        Blob(c, {17 * k, 9 * k}, S(4), {60, 120, 230, 255});
        break;
    case 3: case 4: { // potion
        const Rgba liquid = design == 3 ? Rgba{214, 40, 48, 255} : Rgba{40, 90, 220, 255};
        Blob(c, {17 * k, 21 * k}, S(9), liquid);
        c.rect(S(14), S(6), S(7), S(8), {180, 200, 210, 255});
        c.rect(S(13), S(4), S(9), S(3), {130, 90, 50, 255});
        c.disc(S(14), S(18), S(3), {255, 255, 255, 200});
        break;
    }
    case 5: case 8: { // coat
        const Rgba cloth = Of(colour::kCoat);
        c.triangle(S(17), S(5), S(5), S(29), S(29), S(29), kOutline);
        c.triangle(S(17), S(7), S(7), S(28), S(27), S(28), cloth);
        Stroke(c, {12 * k, 9 * k}, {5 * k, 20 * k}, S(4), cloth);
        Stroke(c, {22 * k, 9 * k}, {29 * k, 20 * k}, S(4), cloth);
        c.rect(S(16), S(8), S(2), S(20), {60, 90, 60, 255});
        break;
    }
    case 6: // helmet
        Blob(c, {17 * k, 20 * k}, S(10), {160, 164, 176, 255});
        c.rect(S(6), S(20), S(23), S(8), {0, 0, 0, 0});
        c.rect(S(6), S(19), S(23), S(3), kOutline);
        break;
    case 7: // sword
        Stroke(c, {8 * k, 27 * k}, {27 * k, 6 * k}, S(3), {222, 226, 236, 255});
        Stroke(c, {7 * k, 20 * k}, {14 * k, 27 * k}, S(3), gold);
        break;
    default: // necklace
        for (int b = 0; b < 10; ++b) {
            const float a = kPi * 0.1f + kPi * 0.8f * float(b) / 9.0f;
            c.disc(I(17 * k + std::cos(a) * 10 * k), I(12 * k + std::sin(a) * 12 * k), S(2), gold);
        }
        Blob(c, {17 * k, 25 * k}, S(3), {220, 40, 60, 255});
        break;
    }
    return Pack(c, 0, 0);
}

// The spell's glow round the caster's hands: a ring that grows frame by frame.
Frame SpellGlow(int i, int n) {
    Canvas c(64, 64);
    const float t = n > 1 ? float(i) / float(n - 1) : 1.0f;
    c.disc(32, 32, 6 + I(8 * t), {190, 110, 255, 170});
    c.ring(32, 32, 12 + I(14 * t), 3, {240, 210, 255, 230});
    Pips(c, i);
    return Pack(c, -8, -72);
}

// The projectile: a bolt pointing along heading d (16 headings, 0 up,
// clockwise), flickering over its frames.
Frame Projectile(int d, int i) {
    Canvas c(40, 40);
    const float a = float(d) * kPi / 8.0f;
    const P v{std::sin(a), -std::cos(a)};
    const P centre{20, 20};
    Stroke(c, centre - v * 12, centre + v * 6, 4, {255, 170, 40, 255});
    Blob(c, centre + v * 8, 5 + i % 2, {255, 240, 150, 255});
    return Pack(c, -20, -20);
}

// The play layer's own marks, drawn from the UI picture library.
Frame HealthBar(int empty, Rgba fill) {
    Canvas c(32, 5, kOutline);
    c.rect(1, 1, 30, 3, {60, 20, 20, 255});
    c.rect(1, 1, 30 - empty, 3, fill);
    return Pack(c, 0, 0);
}

// The ring round the focused actor's feet with a light running round it
// over the frames. The play layer puts the picture's corner 42 pixels left
// of and 20 over the actor's cell corner, just under the feet: only the
// ring's front half shows, in the picture's top rows.
Frame FocusRing(int i) {
    Canvas c(132, 76);
    const P feet{float(look::kFeetX + 42), float(look::kFeetY + 20)};
    for (int k = 0; k < 360; ++k) {
        const float a = float(k) * kPi / 180;
        c.blend(I(feet.x + std::cos(a) * 30), I(feet.y + std::sin(a) * 13), {255, 70, 50, 230});
        c.blend(I(feet.x + std::cos(a) * 31), I(feet.y + std::sin(a) * 14), {255, 70, 50, 160});
    }
    // The light runs along the front half.
    const float a = kPi * (0.1f + 0.8f * float(i) / 11.0f);
    c.disc(I(feet.x + std::cos(a) * 30), I(feet.y + std::sin(a) * 13), 3, {255, 220, 120, 255});
    return Pack(c, 0, 0);
}

// The mark of the cell a tap walks to: a ring that pulses on the cell's
// middle, which the marker's place puts at (49, 151).
Frame WalkMarker(int i) {
    Canvas c(98, 170);
    c.ring(49, 151, 8 + i, 2, {255, 230, 60, 230});
    Stroke(c, {49, 120}, {49, 138}, 3, kPointer);
    c.triangle(42, 136, 56, 136, 49, 145, kPointer);
    return Pack(c, 0, 0);
}

// The light round a ground item.
Frame ItemHighlight() {
    Canvas c(40, 40);
    c.ring(20, 20, 18, 2, {255, 240, 170, 150});
    return Pack(c, 0, 0);
}

} // namespace worldart::draw

bool worldart::IsGroundColour(uint8_t r, uint8_t g, uint8_t b) { return draw::GroundColour(r, g, b); }
