/*
 * Draws spell effects in flight, as bursts and as standing animations. Constructors hand the type,
 * start and aim points to a shared base and set the target id and frame timing; DrawEff then
 * builds a picture index from a base number, the heading and the current frame, and picks an
 * anchor on the screen. InPlace is the switch between flight and burst pictures. Simple
 * projectiles share one drawing routine steered by a style table, while two of the classes also
 * bring their own Run to decide when a flight or trail ends.
 */
#include "scene/SpellEffects.h"

#include <cstdlib>

#include "actors/Actor.h"
#include "core/SceneManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "images/ImageLibs.h"
#include "scene/CellGeometry.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"

namespace {

// The result can be null while no play layer exists, so it has to be tested before use.
GameScene* Scene() { return SceneManager::GetInstance()->getGameLayer(); }

// The view point of a cell (0, 0 without a play layer).
void ViewPoint(int cx, int cy, int& x, int& y) {
    x = y = 0;
    if (GameScene* scene = Scene()) scene->ScreenXYfromMCXY(cx, cy, x, y);
}

// A thrown combo or talisman flight: homes on the target with its own frame window.
void AimFlight(TMagicEff& e, TActor* target, int frameCount, int frameMs) {
    // The target is kept as an id, with 0 for none, so no pointer dangles here when the actor is
    // removed during the flight.
    e.TargetId = target ? target->ObjectId : 0;
    e.FrameCount = frameCount;
    e.FrameMs = frameMs;
}

constexpr int kAxeDY = -91;
constexpr int kArrowDY = -94;

// name, hide, flight, burst, heading x, burst from projectile, standard anchor, blends, flight dy
const ProjectileStyle kAxe{"axe", -1, true, false, 10, false, false, 1, 1, kAxeDY};
// ProjectileStyleOf picks rows by position, so a new row belongs at the end or the indices there
// must change with it. A hide distance of -1 stands for the effect's own ReadyDistance, and a
// heading factor of -1 for a direction worked out at drawing time.
const ProjectileStyle kStyles[] = {
    {"arrow", 40, true, false, 1, false, false, 1, 1, kArrowDY},      // 11, 28
    {"fireball", -1, true, true, -1, true, false, 2, 2, 0},           // 14
    {"fireball2", 40, true, true, 10, false, false, 2, 2, 0},         // 21
    {"arrow3", 40, false, true, 0, false, true, 2, 2, 0},             // 22, 23
    {"fireball3", 40, true, true, 0, false, false, 2, 2, 0},          // 24
    {"fireball4", 40, true, true, 0, true, false, 1, 2, 0},           // 25-27
    {"arrow4", 40, true, false, 0, false, true, 2, 2, 0},             // 29
    {"fireball5", 40, true, true, 5, false, false, 2, 2, 0},          // 30
};

} // namespace

// The rows live as long as the program, which lets a projectile keep a pointer to its row. Types
// without a case get the axe style.
const ProjectileStyle& ProjectileStyleOf(TMagicType type) {
    switch (type) {
    case 11: case 28: return kStyles[0];
    case 14: return kStyles[1];
    case 21: return kStyles[2];
    case 22: case 23: return kStyles[3];
    case 24: return kStyles[4];
    case 25: case 26: case 27: return kStyles[5];
    case 29: return kStyles[6];
    case 30: return kStyles[7];
    default: return kAxe;
    }
}

// Stores the address of the style, not a copy, so the style must outlive the projectile.
TFlyingProjectile::TFlyingProjectile(const ProjectileStyle& style, int originX, int originY, int aimX, int aimY,
                                     TMagicType type)
    : TFlyingAxe(1, 1, originX, originY, aimX, aimY, type, true, 0), Style(&style) {}

void TFlyingProjectile::DrawEff(engine::Node* node) {
    if (!Alive) return;
    const ProjectileStyle& s = *Style;
    if (Hidden(s.hideWithin < 0 ? ReadyDistance : s.hideWithin)) return;
    // A style can leave out either phase: the arrow disappears once it is in place, while arrow3
    // shows nothing until then.
    if (InPlace ? !s.drawBurst : !s.drawFlight) return;
    int index;
    if (InPlace) {
        index = (s.burstFromProjectile ? ProjectileBase : BurstBase) + Frame;
        // Only styles with a negative heading factor have a burst that depends on direction; the
        // others use one row of frames.
        if (s.flightHeadingMul < 0) index += 10 * GetFlyDirection(PosX, PosY, AimX, AimY);
    } else {
        // With Heading 3 and Frame 2, a factor of 10 gives ProjectileBase + 32, a factor of 5
        // gives + 17 and a factor of 1 gives + 5.
        const int heading = s.flightHeadingMul < 0 ? 10 * GetFlyDirection(PosX, PosY, AimX, AimY)
                                                   : s.flightHeadingMul * Heading;
        index = ProjectileBase + heading + Frame;
    }
    const int blend = InPlace ? s.burstBlend : s.flightBlend;
    // A flight offset takes precedence over the standard anchor, and it applies in flight only.
    if (!InPlace && s.flightDY) {
        DrawFrameAt(node, index, PosX + 72, PosY + s.flightDY, blend);
    } else if (s.standardAnchor) {
        int sx = 0, sy = 0;
        OwnShift(sx, sy);
        DrawFrameAt(node, index, PosX + sx + 72, PosY + sy - 48, blend);
    } else {
        DrawFrameAt(node, index, PosX - 24, PosY - 16, blend);
    }
}

void TFlyingBug::DrawEff(engine::Node* node) {
    if (!Alive || Hidden(ReadyDistance)) return;
    // Two neighbouring headings share a row of ten frames: 6 and 7 both give an offset of 30.
    const int index = InPlace ? BurstBase + Frame : ProjectileBase + 10 * (Heading / 2) + Frame;
    DrawFrameAt(node, index, PosX + 72, PosY - 48, 1);
}

void TFireDragonEffect::DrawEff(engine::Node* node) {
    // The hiding distance applies to the flight alone, so a burst close by is still drawn.
    if (!Alive || (!InPlace && Hidden(15))) return;
    int sx = 0, sy = 0;
    OwnShift(sx, sy);
    if (InPlace) {
        TargetId = 0; // the burst stays where it is
        DrawFrameAt(node, BurstBase + Frame, PosX + sx + 72, PosY + sy - 48, 2);
        return;
    }
    // Covers headings 6 to 15, halved to 3 to 7. Heading 11 gives h = 5 and so FlightBase + 20 +
    // Frame. For lower headings the frame number alone is the index, and the range test keeps h -
    // 3 inside the table.
    static const int kStep[5] = {10, 10, 20, 30, 30};
    const int h = Heading / 2;
    const int index = h >= 3 && h <= 7 ? FlightBase + kStep[h - 3] + Frame : Frame;
    DrawFrameAt(node, index, PosX + sx + 96, PosY + sy - 144, 2);
}

// Start and aim are the same point, so the effect has no distance to fly.
TThuderEffect::TThuderEffect(int firstFrame, int x, int y, TActor* target)
    : TMagicEff(111, firstFrame, x, y, x, y, 7, false, 0) {
    TargetId = target ? target->ObjectId : 0;
}

void TThuderEffect::DrawEff(engine::Node* node) {
    int sx = 0, sy = 0;
    OwnShift(sx, sy);
    DrawFrameAt(node, FlightBase + Frame, PosX + sx + 72, PosY + sy - 48, 2);
}

TLightingThunder::TLightingThunder(int firstFrame, int ox, int oy, int ax, int ay, TActor* target)
    : TMagicEff(111, firstFrame, ox, oy, ax, ay, 6, false, 0) {
    TargetId = target ? target->ObjectId : 0;
}

// The caster is looked up on each draw and its present cell is the anchor, so the effect follows
// the caster and is not drawn once the caster is gone. Six frames are shown from rows of ten:
// Heading 4 and Frame 2 give FlightBase + 42.
void TLightingThunder::DrawEff(engine::Node* node) {
    TActor* caster = CasterActor();
    if (!Alive || !caster || Frame > 5) return;
    int x = 0, y = 0, sx = 0, sy = 0;
    ViewPoint(caster->DrawCellX, caster->DrawCellY, x, y);
    OwnShift(sx, sy);
    DrawFrameAt(node, FlightBase + 10 * Heading + Frame, x + sx + 72, y + sy - 48, 2);
}

TPHHitEffect::TPHHitEffect(int firstFrame, int ox, int oy, int ax, int ay, TActor* caster)
    : TMagicEff(111, firstFrame, ox, oy, ax, ay, 0, false, 0) {
    FrameMs = 80;
    // The cell is copied now, so drawing does not need the caster later and the effect stays where
    // it was cast.
    if (caster) {
        CasterCellX = caster->DrawCellX;
        CasterCellY = caster->DrawCellY;
    }
}

void TPHHitEffect::DrawEff(engine::Node* node) {
    if (!Alive || !Images || Frame >= 20) return;
    int x = 0, y = 0, sx = 0, sy = 0;
    ViewPoint(CasterCellX, CasterCellY, x, y);
    OwnShift(sx, sy);
    // Rows are 20 frames long, which is why drawing stops at frame 20: one more would run into the
    // next direction. Heading 6 and Frame 4 give 10 + 60 + 4 = 74.
    DrawFrom(g_WMagic4Images, node, 10 + 20 * (Heading / 2) + Frame, x + sx + 72, y + sy - 48, 2);
}

TfenshenThunder::TfenshenThunder(int firstFrame, int ox, int oy, int ax, int ay, TActor* caster)
    : TMagicEff(111, firstFrame, ox, oy, ax, ay, 6, false, 0) {
    if (caster) {
        CasterCellX = caster->DrawCellX;
        CasterCellY = caster->DrawCellY;
        // The mask keeps the direction within 0 to 7, as both the offset table and the picture
        // rows have eight entries in use.
        CasterDir = uint8_t(caster->Dir & 7);
    }
}

// Works in screen pixels, unlike the function of the same name that UseMagic calls with cells.
// Direction 2 moves (300, 200) to (445, 200).
void TfenshenThunder::GetFrontPosition(int x, int y, int dir, int& fx, int& fy) {
    static const int kOffset[8][2] = {{0, -100}, {145, -100}, {145, 0}, {145, 90},
                                      {0, 100},  {-145, 90}, {-145, 0}, {-140, -105}};
    fx = x + kOffset[dir & 7][0];
    fy = y + kOffset[dir & 7][1];
}

void TfenshenThunder::DrawEff(engine::Node* node) {
    if (!Alive || Frame > 9) return;
    int x = 0, y = 0;
    ViewPoint(CasterCellX, CasterCellY, x, y);
    // The inputs go in by value, so x and y can serve as the outputs of the same call.
    GetFrontPosition(x - 24, y - 16, CasterDir, x, y);
    DrawFrameAt(node, FlightBase + 10 * CasterDir + Frame, x, y, 2);
    // The second layer is the same for all directions and does not depend on FlightBase.
    DrawFrameAt(node, 90 + Frame, x, y, 2);
}

TExploBujaukEffect::TExploBujaukEffect(int firstFrame, int ox, int oy, int ax, int ay, TActor* target)
    : TMagicEff(111, firstFrame, ox, oy, ax, ay, 8, true, 0) {
    AimFlight(*this, target, 3, 50);
}

void TExploBujaukEffect::DrawEff(engine::Node* node) {
    if (!Alive || (!InPlace && Hidden(15))) return;
    int sx = 0, sy = 0;
    OwnShift(sx, sy);
    if (InPlace) {
        DrawFrameAt(node, BurstBase + Frame, PosX + sx + 72, PosY + sy - 48, 2);
        return;
    }
    const int index = FlightBase + 10 * Heading + Frame;
    DrawFrameAt(node, index, PosX + sx + 72, PosY + sy - 48, 4);
    // The sheet starting at 140 has a second layer 170 pictures further on: Heading 2 and Frame 1
    // draw 161 and then 331.
    if (FlightBase == 140) DrawFrameAt(node, index + 170, PosX + sx + 72, PosY + sy - 48, 2);
}

// Takes no target actor: the flight goes to a fixed point, and Run decides when it has arrived.
TBujaukGroundEffect::TBujaukGroundEffect(int firstFrame, int groundKind, int ox, int oy, int ax, int ay)
    : TMagicEff(111, firstFrame, ox, oy, ax, ay, 9, true, 0), GroundKind(groundKind) {
    FrameCount = 3;
    FrameMs = 50;
}

// Flies on while a gap is over 15 and at least one axis is closer than its stored gap. From stored
// gaps of 40 and 30, a step to 36 and 32 continues and is stored; a following 37 and 33 shrinks
// neither, which means the aim was passed, so the burst starts. The step that starts the burst
// returns true even past the 10 second limit, which counts again from the next call.
bool TBujaukGroundEffect::Run() {
    const bool result = Shift() && engine::nowMs() - BornTick <= 10000;
    if (InPlace) return result;
    const int dx = std::abs(AimX - PosX), dy = std::abs(AimY - PosY);
    if ((dx > 15 || dy > 15) && (dx < BestDX || dy < BestDY)) {
        BestDX = dx;
        BestDY = dy;
        return result;
    }
    StartBurst();
    return true;
}

void TBujaukGroundEffect::DrawEff(engine::Node* node) {
    if (!Alive || (!InPlace && Hidden(30))) return;
    int sx = 0, sy = 0;
    OwnShift(sx, sy);
    const int x = PosX + sx + 72, y = PosY + sy - 48;
    if (!InPlace) {
        DrawFrameAt(node, FlightBase + 10 * Heading + Frame, x, y, 4);
        return;
    }
    int index = 0;
    // Kinds 11 and 12 are offsets from FlightBase, while 17 and 46 are fixed picture numbers. Kind
    // 46 also changes Images, because its number belongs to another library; the change stays with
    // the effect.
    switch (GroundKind) {
    case 11: index = FlightBase + 160 + Frame; break;
    case 12: index = FlightBase + 180 + Frame; break;
    case 17: index = 1540 + Frame; break;
    case 46:
        Images = g_WMagic2Images;
        index = 950 + Frame;
        break;
    default: break;
    }
    DrawFrameAt(node, index, x, y, 2);
}

TExploHuXiaoJueZhouEffect::TExploHuXiaoJueZhouEffect(int firstFrame, int ox, int oy, int ax, int ay,
                                                     TActor* target)
    : TMagicEff(111, firstFrame, ox, oy, ax, ay, 8, true, 0) {
    // Five frames match the rows of five used for drawing; a larger count would run into the next
    // heading's pictures.
    AimFlight(*this, target, 5, 80);
}

void TExploHuXiaoJueZhouEffect::DrawEff(engine::Node* node) {
    if (!Alive || (!InPlace && Hidden(30))) return;
    int mx = 0, my = 0;
    ViewMoved(mx, my);
    const int px = PosX - 24, py = PosY - 16;
    if (InPlace) {
        const int f = 3740 + 5 * Heading + Frame;
        DrawFrameAt(node, f, px - mx, py - my, 1);
        DrawFrameAt(node, f, px, py, 2);
        DrawFrameAt(node, BurstBase + 5 * Heading + Frame, px, py, 2);
        return;
    }
    // Heading 3 and Frame 2 give FlightBase + 17, with the second layer at FlightBase + 97.
    const int f = FlightBase + 5 * Heading + Frame;
    DrawFrameAt(node, f, px - mx, py - my, 1);
    DrawFrameAt(node, f + 80, px - mx, py - my, 2);
}

TExploSanYanZhouEffect::TExploSanYanZhouEffect(int firstFrame, int ox, int oy, int ax, int ay, TActor* target)
    : TMagicEff(111, firstFrame, ox, oy, ax, ay, 8, true, 0) {
    AimFlight(*this, target, 5, 50);
}

void TExploSanYanZhouEffect::DrawEff(engine::Node* node) {
    if (!Alive || (!InPlace && Hidden(30))) return;
    const int px = PosX - 24, py = PosY - 16;
    if (InPlace) {
        DrawFrameAt(node, BurstBase + Frame, px, py, 2);
        return;
    }
    int mx = 0, my = 0;
    ViewMoved(mx, my);
    // Rows are ten apart although five frames play. Heading 3 and Frame 2 draw FlightBase + 192
    // first and FlightBase + 32 over it.
    const int g = FlightBase + 10 * Heading;
    DrawFrameAt(node, g + 160 + Frame, px - mx, py - my, 1);
    DrawFrameAt(node, g + Frame, px - mx, py - my, 2);
}

TFireGunEffect::TFireGunEffect(int firstFrame, int ox, int oy, int ax, int ay)
    : TMagicEff(111, firstFrame, ox, oy, ax, ay, 5, true, 0) {
    FrameMs = 50;
    EmitStart = engine::nowMs();
}

// The moving head leaves a trail of puffs. While emitting, each due step ages the trail and puts a
// new puff of age 1 in slot 0, so slot i holds age i + 1. Once stopped, no puff is added and the
// trail drains; with all six slots filled, the sixth draining step finds nothing to move and
// returns false.
bool TFireGunEffect::Run() {
    // Between frames the effect reports itself as running without moving or ageing anything.
    if (!FrameDue()) return true;
    Shift();
    FrameTick = engine::nowMs();
    auto age = [this](int lo, int hi) {
        bool moved = false;
        // Goes from the back to the front so that a slot is copied onwards before its younger
        // neighbour overwrites it. The copy into slot 5 drops the oldest puff.
        for (int i = 4; i >= 0; --i) {
            if (Puffs[i].age < lo || Puffs[i].age > hi) continue;
            Puffs[i + 1] = Puffs[i];
            Puffs[i + 1].age = Puffs[i].age + 1;
            Puffs[i].age = 0;
            moved = true;
        }
        return moved;
    };
    if (!Stopping) {
        TActor* caster = CasterActor();
        // Emission ends when the caster is gone, more than 4 cells away on either axis, or after
        // 800 ms. The step that finds this out still adds its puff.
        if (!caster || std::abs(MapX - caster->DrawCellX) > 4 || std::abs(MapY - caster->DrawCellY) > 4 ||
            engine::nowMs() - EmitStart > 800)
            Stopping = 1;
        age(1, 1 << 30);
        Puffs[0] = {PosX, PosY, 1};
        return true;
    }
    Puffs[5].age = 0; // the oldest puff is gone
    return age(1, 6);
}

void TFireGunEffect::DrawEff(engine::Node* node) {
    if (!Alive) return;
    int lastX = 1 << 30, lastY = 1 << 30;
    for (const Puff& p : Puffs) {
        if (p.age < 1 || p.age > 6) continue;
        const int x = p.x + 72, y = p.y - 48;
        // When the head stands still, neighbouring puffs share a point. Just the first, which is
        // the youngest, is drawn there, so the blended pictures do not pile up.
        if (x == lastX && y == lastY) continue;
        DrawFrameAt(node, FlightBase + p.age - 1, x, y, 2);
        lastX = x;
        lastY = y;
    }
}

TFoxAnnoyEffect::TFoxAnnoyEffect(int firstFrame, int x, int y, TActor* target)
    : TMagicEff(111, firstFrame, x, y, x, y, 12, false, 0) {
    TargetId = target ? target->ObjectId : 0;
    // Chosen once per effect, so all its frames come from the same row of seven: Pick 3 and Frame
    // 2 give FlightBase + 23.
    Pick = engine::randomInt(0, 7);
}

void TFoxAnnoyEffect::DrawEff(engine::Node* node) {
    if (!Alive) return;
    Images = GetMonImg(320);
    int sx = 0, sy = 0;
    OwnShift(sx, sy);
    DrawFrameAt(node, FlightBase + 7 * Pick + Frame, PosX + sx + 72, PosY + sy - 48, 2);
}

TFoxThunderEffect::TFoxThunderEffect(int firstFrame, int x, int y, TActor* target)
    : TFoxAnnoyEffect(firstFrame, x, y, target) {
    // The base constructor has already set type 12, so this has to come after it.
    Type = 13;
}

void TFoxThunderEffect::DrawEff(engine::Node* node) {
    if (!Alive) return;
    Images = GetMonImg(320);
    DrawFrameAt(node, FlightBase + 7 * Pick + Frame, PosX - 24, PosY - 16, 2);
}

TRedThunderEffect::TRedThunderEffect(int firstFrame, int x, int y, TActor* target)
    : TMagicEff(111, firstFrame, x, y, x, y, 19, false, 0) {
    TargetId = target ? target->ObjectId : 0;
}

void TRedThunderEffect::DrawEff(engine::Node* node) {
    if (!Alive) return;
    int sx = 0, sy = 0;
    OwnShift(sx, sy);
    // Names its library directly and leaves Images unchanged.
    DrawFrom(g_WDragonImages, node, FlightBase + Frame, PosX + sx + 97, PosY + sy - 18, 2);
}

TLavaEffect::TLavaEffect(int firstFrame, int x, int y, TActor* target, int count)
    : TMagicEff(111, firstFrame, x, y, x, y, 20, false, 0) {
    TargetId = target ? target->ObjectId : 0;
    FrameCount = count;
}

void TLavaEffect::DrawEff(engine::Node* node) {
    if (!Alive || !g_WDragonImages) return;
    Images = g_WDragonImages;
    // The extra layer has FrameCount pictures and stops there, while the layer from FlightBase is
    // drawn for whatever Frame holds.
    if (Frame < FrameCount) DrawFrameAt(node, 470 + Frame, PosX - 24, PosY - 16, 2);
    DrawFrameAt(node, FlightBase + Frame, PosX - 24, PosY - 16, 2);
}

// The base is built from zeros, and Alive is cleared afterwards so that the new effect starts out
// inactive.
TFairyEffect::TFairyEffect() : TMagicEff(0, 0, 0, 0, 0, 0, 0, false, 0) { Alive = 0; }
