// The world art's figures: the human (body, hair and weapon drawn from one
// pose so that the layers fit), the NPC and the monster.
#include <cmath>

#include "world/Drawing.h"

namespace worldart::draw {

namespace {

constexpr float kPi = 3.14159265f;

// The human canvas: 80 x 96, feet at (40, 86); drawn with offsets that put
// the feet just below the middle of the cell (the cell's screen point is its
// top-left corner, 48 x 32).
constexpr int kHumanW = 80, kHumanH = 96;
constexpr int kHumanOffsetX = 24 - kHumanW / 2, kHumanOffsetY = 18 - 86;

struct Pose {
    P feet{40, 86};
    P hip, neck, head;
    P up;              // from the hip toward the head
    P footA, footB;    // the two feet
    P hand, hand2;     // the weapon hand and the other
    P blade;           // the weapon's tip
    float fx = 1;      // the side the figure faces (-1 left, 1 right)
};

Pose MakePose(Action a, int d, int i, int n) {
    Pose p;
    const float dx = float(kDx[d]), dy = float(kDy[d]);
    p.fx = dx != 0 ? dx : 1;
    const float phase = n > 0 ? float(i) / float(n) : 0;
    const float s = dx != 0 ? -dx : 1; // a fall goes backwards
    float tilt = 0;
    if (a == Action::Die) tilt = (kPi / 2) * (n > 1 ? float(i) / float(n - 1) : 1.0f);
    if (a == Action::Struck) tilt = 0.18f + 0.08f * float(i);
    const float st = std::sin(tilt), ct = std::cos(tilt);
    p.up = {s * st, -ct};
    const P perp{ct, s * st};
    float bob = 0, swing = 0;
    if (a == Action::Walk || a == Action::Run) {
        bob = (a == Action::Run ? 3.0f : 2.0f) * std::fabs(std::sin(phase * 2 * kPi));
        swing = (a == Action::Run ? 9.0f : 6.0f) * std::sin(phase * 2 * kPi);
    }
    p.hip = {40 - s * 12 * st, 60 + 18 * st - bob};
    p.neck = p.hip + p.up * 22;
    p.head = p.neck + p.up * 11;
    const P down = p.up * -26;
    p.footA = p.hip + down + perp * (-4 + swing) + P{0, bob};
    p.footB = p.hip + down + perp * (4 - swing) + P{0, bob};
    if (a == Action::Run) p.footA = p.footA + P{dx * 3, 0};
    // Arms and the weapon.
    p.hand = p.neck + P{p.fx * 9, 14 + dy * 3} + P{0, -swing * 0.6f};
    p.hand2 = p.neck + P{-p.fx * 8, 14} + P{0, swing * 0.6f};
    P along{p.fx * 0.35f, 0.95f};
    switch (a) {
    case Action::Hit: {
        // The sword swings from over the shoulder down to the front.
        const float angle = -2.1f + 2.6f * (n > 1 ? float(i) / float(n - 1) : 1.0f);
        const P arm{p.fx * std::cos(angle), std::sin(angle)};
        p.hand = p.neck + arm * 15 + P{0, dy * 3};
        along = arm;
        break;
    }
    case Action::Stance:
        p.hand = p.neck + P{p.fx * 13, 6};
        along = Unit({p.fx, -0.6f});
        break;
    case Action::Spell: {
        const float lift = 8 + 4 * std::sin(phase * kPi);
        p.hand = p.neck + P{p.fx * 10, -lift};
        p.hand2 = p.neck + P{-p.fx * 10, -lift};
        along = {0, -1};
        break;
    }
    case Action::Struck:
        p.hand = p.neck + P{-p.fx * 4, 10} + p.up * -2;
        p.hand2 = p.neck + P{-p.fx * 12, 4};
        along = Unit({-p.fx, 0.6f});
        break;
    case Action::Die:
        p.hand = p.neck + p.up * -10 + perp * 8;
        p.hand2 = p.neck + p.up * -10 + perp * -8;
        along = perp;
        break;
    default: break;
    }
    p.blade = p.hand + Unit(along) * 26;
    return p;
}

Rgba TunicOf(Action a) {
    switch (a) {
    case Action::Stand: return {60, 100, 200, 255};
    case Action::Stance: return {40, 70, 160, 255};
    case Action::Walk: return {50, 150, 70, 255};
    case Action::Run: return {20, 150, 150, 255};
    case Action::Hit: return {200, 50, 40, 255};
    case Action::Spell: return {150, 60, 200, 255};
    case Action::Struck: return {235, 140, 30, 255};
    case Action::Die: return {130, 130, 130, 255};
    }
    return {};
}

constexpr Rgba kSkin = Of(colour::kSkin);
constexpr Rgba kLegs{62, 50, 42, 255};
constexpr Rgba kHairColour{96, 52, 22, 255};

// The face: eyes and a nose on the side the figure looks to; from behind
// (looking up the screen) only the back of the head shows.
void Face(Canvas& c, P head, int d) {
    const float dx = float(kDx[d]), dy = float(kDy[d]);
    const Rgba eye{20, 20, 30, 255};
    if (dy < 0 && dx == 0) return;
    if (dx == 0) {
        c.disc(I(head.x - 4), I(head.y + 1), 2, eye);
        c.disc(I(head.x + 4), I(head.y + 1), 2, eye);
        c.rect(I(head.x - 2), I(head.y + 5), 5, 2, {170, 60, 50, 255});
        return;
    }
    const float eyeY = head.y + (dy > 0 ? 1.0f : dy < 0 ? -2.0f : 0.0f);
    c.disc(I(head.x + dx * 4), I(eyeY), 2, eye);
    if (dy > 0) c.disc(I(head.x - dx * 2), I(eyeY), 2, eye);
    c.disc(I(head.x + dx * 9), I(head.y + 2), 2, {200, 150, 110, 255});
}

void Body(Canvas& c, const Pose& p, Action a, int d, Rgba tunic, bool robe) {
    GroundPointer(c, p.feet, d, 20, 7);
    Stroke(c, p.hip, p.footA, 6, kLegs);
    Stroke(c, p.hip, p.footB, 6, kLegs);
    if (robe) {
        const P down = p.up * -24;
        c.triangle(I(p.neck.x), I(p.neck.y), I(p.hip.x + down.x - 14), I(p.hip.y + down.y),
                   I(p.hip.x + down.x + 14), I(p.hip.y + down.y), kOutline);
        c.triangle(I(p.neck.x), I(p.neck.y + 2), I(p.hip.x + down.x - 12), I(p.hip.y + down.y - 1),
                   I(p.hip.x + down.x + 12), I(p.hip.y + down.y - 1), tunic);
    }
    Stroke(c, p.hand2, p.neck, 5, Shade(tunic, 0.8f));
    Stroke(c, p.hip, p.neck, 16, tunic);
    c.rect(I(p.hip.x - 7), I(p.hip.y - 2), 14, 3, {90, 60, 30, 255}); // the belt
    Stroke(c, p.neck, p.hand, 5, Shade(tunic, 0.9f));
    Blob(c, p.hand, 3, kSkin);
    Blob(c, p.head, 9, kSkin);
    Face(c, p.head, d);
    if (a == Action::Spell) {
        // A light gathers over the head between the raised hands.
        const P glow = p.head + p.up * 14;
        c.disc(I(glow.x), I(glow.y), 4, {200, 120, 255, 220});
        c.ring(I(glow.x), I(glow.y), 7, 2, {240, 200, 255, 220});
    }
    if (a == Action::Struck) {
        const P hit = p.neck + P{p.fx * 8, 8};
        c.line(I(hit.x - 6), I(hit.y - 6), I(hit.x + 6), I(hit.y + 6), 3, {255, 40, 30, 255});
        c.line(I(hit.x - 6), I(hit.y + 6), I(hit.x + 6), I(hit.y - 6), 3, {255, 40, 30, 255});
    }
}

void Hair(Canvas& c, const Pose& p, int d) {
    const float dx = float(kDx[d]), dy = float(kDy[d]);
    if (dy < 0 && dx == 0) { // from behind the hair covers the head
        Blob(c, p.head, 9, kHairColour);
        return;
    }
    const P top = p.head + p.up * 5 + P{-dx * 2, 0};
    c.disc(I(top.x), I(top.y), 8, kHairColour);
    const P tail = p.head + P{-dx * 9, -dy * 3 + 2};
    c.disc(I(tail.x), I(tail.y), 4, kHairColour);
}

void Weapon(Canvas& c, const Pose& p) {
    Stroke(c, p.hand, p.blade, 3, {222, 226, 236, 255});
    const P across = Unit({-(p.blade.y - p.hand.y), p.blade.x - p.hand.x}) * 5;
    Stroke(c, p.hand + across, p.hand - across, 3, {214, 170, 48, 255});
}

} // namespace

Frame HumanFrame(Layer layer, Action a, int d, int i, int n) {
    Canvas c(kHumanW, kHumanH);
    const Pose p = MakePose(a, d, i, n);
    switch (layer) {
    case Layer::Body:
        Body(c, p, a, d, TunicOf(a), false);
        Compass(c, {40, 8}, d);
        Pips(c, i);
        break;
    case Layer::Npc: // a merchant in a long gold robe and a green hat
        Body(c, p, a, d, Of(colour::kNpcRobe), true);
        c.rect(I(p.head.x - 10), I(p.head.y - 9), 21, 4, {40, 120, 60, 255});
        c.rect(I(p.head.x - 6), I(p.head.y - 15), 13, 7, {40, 120, 60, 255});
        Compass(c, {40, 8}, d);
        Pips(c, i);
        break;
    case Layer::Hair: Hair(c, p, d); break;
    case Layer::Weapon: Weapon(c, p); break;
    }
    return Pack(c, kHumanOffsetX, kHumanOffsetY);
}

// The monster: a deer on four legs, 96 x 80, feet at y 70.
Frame MonsterFrame(Action a, int d, int i, int n, bool deathEnd) {
    constexpr int kW = 96, kH = 80;
    Canvas c(kW, kH);
    const float dx = float(kDx[d]), dy = float(kDy[d]);
    const float phase = n > 0 ? float(i) / float(n) : 0;
    const float fall = a == Action::Die ? (n > 1 ? float(i) / float(n - 1) : 1.0f) : deathEnd ? 1.0f : 0.0f;
    Rgba hide = Of(colour::kMonster);
    if (a == Action::Walk) hide = {170, 112, 60, 255};
    if (a == Action::Hit) hide = {176, 80, 50, 255};
    if (a == Action::Struck) hide = {230, 150, 60, 255};
    if (a == Action::Die || deathEnd) hide = {128, 110, 96, uint8_t(deathEnd ? 255 - 18 * i : 255)};
    const P ground{48, 70};
    GroundPointer(c, ground, d, 28, 8);
    const P centre{48, 46 + 16 * fall};
    const P half{dx * 16, dy * 6};
    const P rear = centre - half, front = centre + half;
    const float swing = a == Action::Walk ? 6 * std::sin(phase * 2 * kPi) : 0;
    // Legs: straight down standing, stretched sideways lying.
    for (int k = 0; k < 4; ++k) {
        const P top = (k < 2 ? rear : front) + P{float(k % 2 ? 4 : -4), 4};
        const float sw = (k % 2 ? swing : -swing);
        const P foot = fall > 0.5f ? top + P{-12.0f + 6.0f * float(k), -8} : P{top.x + sw, ground.y};
        Stroke(c, top, foot, 4, Shade(hide, 0.75f));
    }
    Stroke(c, rear, front, 18, hide);
    c.disc(I(rear.x - dx * 8), I(rear.y - 6), 3, {240, 230, 210, 255}); // the tail
    // Neck and head: lowered for the attack, down on the ground when dead.
    const float lower = a == Action::Hit ? 10 * std::sin(phase * kPi) : 0;
    const P head = front + P{dx * 10, -16 + dy * 4 + lower + 14 * fall};
    Stroke(c, front, head, 7, hide);
    Blob(c, head, 8, Shade(hide, 1.1f));
    c.disc(I(head.x + dx * 7), I(head.y + 2 + dy * 2), 4, Shade(hide, 0.6f)); // the muzzle
    if (!(dy < 0 && dx == 0)) c.disc(I(head.x + dx * 3), I(head.y - 2), 2, {20, 16, 12, 255});
    // Antlers.
    const Rgba horn{236, 222, 190, 255};
    for (int side : {-1, 1}) {
        const P base = head + P{float(side) * 4, -6};
        const P tip = base + P{float(side) * 6 + dx * (a == Action::Hit ? 8 : 0), -12};
        Stroke(c, base, tip, 2, horn);
        Stroke(c, base + (tip - base) * 0.5f, base + (tip - base) * 0.5f + P{float(side) * 6, -2}, 2, horn);
    }
    if (a == Action::Struck) c.ring(I(centre.x), I(centre.y), 14 + 3 * i, 2, {255, 60, 40, 255});
    if (!deathEnd) Compass(c, {48, 8}, d);
    Pips(c, i);
    return Pack(c, 24 - kW / 2, 18 - 70);
}

} // namespace worldart::draw
