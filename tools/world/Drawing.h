#pragma once
// Drawing shared by the world art's figures and things (internal).
#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>

#include "PictureKit.h"
#include "world/WorldArt.h"

namespace worldart::draw {

using pictures::Canvas;
using pictures::Rgba;

// Direction d (0 up, then clockwise to 7 up-left) as a step on the screen.
constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

struct P {
    float x = 0, y = 0;
};
inline P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
inline P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
inline P operator*(P a, float k) { return {a.x * k, a.y * k}; }
inline P Unit(P a) {
    const float l = std::sqrt(a.x * a.x + a.y * a.y);
    return l > 0 ? P{a.x / l, a.y / l} : P{0, 0};
}
inline int I(float v) { return int(std::lround(v)); }

inline Rgba Shade(Rgba c, float f) {
    auto ch = [f](uint8_t v) { return uint8_t(std::fmin(255.0f, v * f)); };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}
inline constexpr Rgba Of(Colour c) { return {c.r, c.g, c.b, 255}; }
inline constexpr Rgba kOutline{28, 22, 18, 255};
inline constexpr Rgba kPointer = Of(colour::kPointer);

// A limb or a blade with a dark outline.
void Stroke(Canvas& c, P a, P b, int thickness, Rgba fill);
// A disc with a dark outline.
void Blob(Canvas& c, P at, int r, Rgba fill);
// A wedge on the ground at the rim of the figure's shadow toward direction d.
void GroundPointer(Canvas& c, P feet, int d, float rx, float ry);
// Pips in the lower left corner, in rows of six: `i` + 1 of them (at most
// twelve) for frame i of a run.
void Pips(Canvas& c, int i);

Frame Pack(const Canvas& c, int offsetX, int offsetY);

// The figures (Figures.cpp): frame i of n of an action facing d.
enum class Action { Stand, Stance, Walk, Run, Hit, Spell, Struck, Die };
enum class Layer { Body, Hair, Weapon, Npc };
Frame HumanFrame(Layer layer, Action action, int d, int i, int n);
Frame MonsterFrame(Action action, int d, int i, int n, bool deathEnd);

// The things (Things.cpp).
Frame GroundTile(int kind);
bool GroundColour(uint8_t r, uint8_t g, uint8_t b);
Frame MapObject(int kind);
Frame ItemPicture(int design, int side, bool backdrop);
Frame SpellGlow(int i, int n);
Frame Projectile(int d, int i);
Frame HealthBar(int empty, Rgba fill);
Frame FocusRing(int i);
Frame WalkMarker(int i);
Frame ItemHighlight();

} // namespace worldart::draw
