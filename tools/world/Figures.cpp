// The world art's figures: the human (body, hair and weapon drawn from one
// pose so that the layers fit), the NPC and the monster.
#include <cmath>

#include "world/Drawing.h"

namespace worldart::draw {

namespace {

constexpr float kPi = 3.14159265f;

// Every figure's canvas covers the rows a figure may take over its cell and
// is drawn with offsets that put its feet at the feet point (WorldArt.h).
constexpr int kFigureH = look::kFigureBottom - look::kFigureTop + 1;
constexpr float kFeetRow = float(look::kFeetY - look::kFigureTop);

// The human canvas: 80 wide, feet in the middle.
constexpr int kHumanW = 80;
constexpr int kHumanOffsetX = look::kFeetX - kHumanW / 2, kHumanOffsetY = look::kFigureTop;

struct Pose {
    P feet{40, kFeetRow};
    P hip, neck, head;
    P up;              // from the hip toward the head
    P footA, footB;    // the two feet
    P hand, hand2;     // the weapon hand and the other
    P blade;           // the weapon's tip
    float fx = 1;      // the side the figure faces (-1 left, 1 right)
};

// A short, big-headed figure: head, body and legs fit the 31 rows.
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
        bob = (a == Action::Run ? 1.5f : 1.0f) * std::fabs(std::sin(phase * 2 * kPi));
        swing = (a == Action::Run ? 4.0f : 3.0f) * std::sin(phase * 2 * kPi);
    }
    p.hip = {40 - s * 6 * st, p.feet.y - 5 + 3 * st - bob};
    p.neck = p.hip + p.up * 7;
    p.head = p.neck + p.up * 6;
    const P down = p.up * -5;
    p.footA = p.hip + down + perp * (-2 + swing) + P{0, bob};
    p.footB = p.hip + down + perp * (2 - swing) + P{0, bob};
    if (a == Action::Run) p.footA = p.footA + P{dx * 1.5f, 0};
    // Arms and the weapon.
    p.hand = p.neck + P{p.fx * 5, 5 + dy} + P{0, -swing * 0.4f};
    p.hand2 = p.neck + P{-p.fx * 5, 5} + P{0, swing * 0.4f};
    P along{p.fx * 0.35f, 0.95f};
    float blade = 10;
    switch (a) {
    case Action::Hit: {
        // The sword swings from over the shoulder down to the front.
        const float angle = -1.9f + 2.4f * (n > 1 ? float(i) / float(n - 1) : 1.0f);
        const P arm{p.fx * std::cos(angle), std::sin(angle)};
        p.hand = p.neck + arm * 6 + P{0, dy};
        along = arm;
        blade = 9;
        break;
    }
    case Action::Stance:
        p.hand = p.neck + P{p.fx * 7, 3};
        along = Unit({p.fx, -0.6f});
        break;
    case Action::Spell: {
        const float lift = 3 + 2 * std::sin(phase * kPi);
        p.hand = p.neck + P{p.fx * 6, -lift};
        p.hand2 = p.neck + P{-p.fx * 6, -lift};
        along = Unit({p.fx * 0.5f, -1});
        blade = 8;
        break;
    }
    case Action::Struck:
        p.hand = p.neck + P{-p.fx * 2, 5} + p.up * -1;
        p.hand2 = p.neck + P{-p.fx * 6, 2};
        along = Unit({-p.fx, 0.6f});
        break;
    case Action::Die:
        p.hand = p.neck + p.up * -5 + perp * 4;
        p.hand2 = p.neck + p.up * -5 + perp * -4;
        along = perp;
        break;
    default: break;
    }
    p.blade = p.hand + Unit(along) * blade;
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
        c.rect(I(head.x - 3), I(head.y), 2, 2, eye);
        c.rect(I(head.x + 2), I(head.y), 2, 2, eye);
        c.rect(I(head.x - 1), I(head.y + 3), 3, 1, {170, 60, 50, 255});
        return;
    }
    const float eyeY = head.y + (dy > 0 ? 0.0f : dy < 0 ? -2.0f : -1.0f);
    c.rect(I(head.x + dx * 3 - 1), I(eyeY), 2, 2, eye);
    if (dy > 0) c.rect(I(head.x - dx * 1 - 1), I(eyeY), 2, 2, eye);
    c.rect(I(head.x + dx * 6 - 1), I(head.y + 1), 2, 2, {200, 150, 110, 255});
}

void Body(Canvas& c, const Pose& p, Action a, int d, Rgba tunic, bool robe) {
    GroundPointer(c, p.feet, d, 11, 2);
    Stroke(c, p.hip, p.footA, 3, kLegs);
    Stroke(c, p.hip, p.footB, 3, kLegs);
    if (robe) {
        const P down = p.up * -5;
        c.triangle(I(p.neck.x), I(p.neck.y - 1), I(p.hip.x + down.x - 8), I(p.hip.y + down.y),
                   I(p.hip.x + down.x + 8), I(p.hip.y + down.y), kOutline);
        c.triangle(I(p.neck.x), I(p.neck.y), I(p.hip.x + down.x - 7), I(p.hip.y + down.y - 1),
                   I(p.hip.x + down.x + 7), I(p.hip.y + down.y - 1), tunic);
    }
    Stroke(c, p.hand2, p.neck, 2, Shade(tunic, 0.8f));
    Stroke(c, p.hip, p.neck, 8, tunic);
    const P belt = p.hip + p.up * 1;
    c.rect(I(belt.x - 4), I(belt.y - 1), 9, 2, {90, 60, 30, 255});
    Stroke(c, p.neck, p.hand, 2, Shade(tunic, 0.9f));
    Blob(c, p.hand, 1, kSkin);
    Blob(c, p.head, 6, kSkin);
    Face(c, p.head, d);
    if (a == Action::Spell) {
        // A light gathers in the raised hands.
        for (P at : {p.hand, p.hand2}) {
            c.disc(I(at.x), I(at.y), 2, {200, 120, 255, 230});
            c.ring(I(at.x), I(at.y), 4, 1, {240, 200, 255, 230});
        }
    }
    if (a == Action::Struck) {
        const P hit = p.neck + P{p.fx * 5, 4};
        c.line(I(hit.x - 3), I(hit.y - 3), I(hit.x + 3), I(hit.y + 3), 2, {255, 40, 30, 255});
        c.line(I(hit.x - 3), I(hit.y + 3), I(hit.x + 3), I(hit.y - 3), 2, {255, 40, 30, 255});
    }
}

void Hair(Canvas& c, const Pose& p, int d) {
    const float dx = float(kDx[d]), dy = float(kDy[d]);
    if (dy < 0 && dx == 0) { // from behind the hair covers the head
        Blob(c, p.head, 6, kHairColour);
        return;
    }
    const P top = p.head + p.up * 2 + P{-dx * 1, 0};
    c.disc(I(top.x), I(top.y), 5, kHairColour);
    const P tail = p.head + P{-dx * 6, -dy * 2 + 1};
    c.disc(I(tail.x), I(tail.y), 2, kHairColour);
}

void Weapon(Canvas& c, const Pose& p) {
    Stroke(c, p.hand, p.blade, 2, {222, 226, 236, 255});
    const P across = Unit({-(p.blade.y - p.hand.y), p.blade.x - p.hand.x}) * 3;
    Stroke(c, p.hand + across, p.hand - across, 1, {214, 170, 48, 255});
}

} // namespace

Frame HumanFrame(Layer layer, Action a, int d, int i, int n) {
    Canvas c(kHumanW, kFigureH);
    const Pose p = MakePose(a, d, i, n);
    switch (layer) {
    case Layer::Body:
        Body(c, p, a, d, TunicOf(a), false);
        Pips(c, i);
        break;
    case Layer::Npc: // a merchant in a long gold robe and a green hat
        Body(c, p, a, d, Of(colour::kNpcRobe), true);
        c.rect(I(p.head.x - 7), I(p.head.y - 5), 15, 2, {40, 120, 60, 255});
        c.rect(I(p.head.x - 4), I(p.head.y - 7), 9, 2, {40, 120, 60, 255});
        Pips(c, i);
        break;
    case Layer::Hair: Hair(c, p, d); break;
    case Layer::Weapon: Weapon(c, p); break;
    }
    return Pack(c, kHumanOffsetX, kHumanOffsetY);
}

// The monster: a deer on four legs, 96 wide, feet in the middle.
Frame MonsterFrame(Action a, int d, int i, int n, bool deathEnd) {
    constexpr int kW = 96;
    Canvas c(kW, kFigureH);
    const float dx = float(kDx[d]), dy = float(kDy[d]);
    const float phase = n > 0 ? float(i) / float(n) : 0;
    const float fall = a == Action::Die ? (n > 1 ? float(i) / float(n - 1) : 1.0f) : deathEnd ? 1.0f : 0.0f;
    Rgba hide = Of(colour::kMonster);
    if (a == Action::Walk) hide = {170, 112, 60, 255};
    if (a == Action::Hit) hide = {176, 80, 50, 255};
    if (a == Action::Struck) hide = {230, 150, 60, 255};
    if (a == Action::Die || deathEnd) hide = {128, 110, 96, uint8_t(deathEnd ? 255 - 18 * i : 255)};
    const P ground{48, kFeetRow};
    GroundPointer(c, ground, d, 16, 2);
    const P centre{48, ground.y - 8 + 5 * fall};
    const P half{dx * 9, dy * 3};
    const P rear = centre - half, front = centre + half;
    const float swing = a == Action::Walk ? 3 * std::sin(phase * 2 * kPi) : 0;
    // Legs: straight down standing, stretched sideways lying.
    for (int k = 0; k < 4; ++k) {
        const P top = (k < 2 ? rear : front) + P{float(k % 2 ? 2 : -2), 2};
        const float sw = (k % 2 ? swing : -swing);
        const P foot = fall > 0.5f ? top + P{-6.0f + 3.0f * float(k), -3} : P{top.x + sw, ground.y};
        Stroke(c, top, foot, 2, Shade(hide, 0.75f));
    }
    Stroke(c, rear, front, 8, hide);
    c.disc(I(rear.x - dx * 5), I(rear.y - 3), 2, {240, 230, 210, 255}); // the tail
    // Neck and head: lowered for the attack, down on the ground when dead.
    const float lower = a == Action::Hit ? 4 * std::sin(phase * kPi) : 0;
    const P head = front + P{dx * 6, -6 + dy + lower + 7 * fall};
    Stroke(c, front, head, 3, hide);
    Blob(c, head, 4, Shade(hide, 1.1f));
    c.disc(I(head.x + dx * 4), I(head.y + 1 + dy), 2, Shade(hide, 0.6f)); // the muzzle
    if (!(dy < 0 && dx == 0)) c.rect(I(head.x + dx * 2), I(head.y - 2), 2, 2, {20, 16, 12, 255});
    // Antlers.
    const Rgba horn{236, 222, 190, 255};
    for (int side : {-1, 1}) {
        const P base = head + P{float(side) * 2, -3};
        const P tip = base + P{float(side) * 3 + dx * (a == Action::Hit ? 3 : 0), -3};
        Stroke(c, base, tip, 1, horn);
        Stroke(c, base + (tip - base) * 0.5f, base + (tip - base) * 0.5f + P{float(side) * 3, -1}, 1, horn);
    }
    if (a == Action::Struck) c.ring(I(centre.x), I(centre.y), 8 + i, 1, {255, 60, 40, 255});
    Pips(c, i);
    return Pack(c, look::kFeetX - kW / 2, look::kFigureTop);
}

} // namespace worldart::draw
