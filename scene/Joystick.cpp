/*
 * Turns a captured drag into an angle and a direction code. One of the Init methods builds a
 * background and knob pair; a touch then moves that pair under the finger, each move updates the
 * direction and the knob, and Release sends the pair home. BgFor and KnobFor choose the pair from
 * g_Yaogan on every call, while the touch id, angle and direction are held once per object.
 */
#include "scene/Joystick.h"

#include <cmath>
#include <limits>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

bool g_Yaogan = false;
int32_t g_nRun = 2;
bool g_isRun = false;
int64_t g_dwMoveTick = 0;

namespace {
constexpr uint8_t kIdleOpacity = 180;
constexpr uint8_t kDrivenOpacity = 255;
// Half the width of one direction sector: eight sectors of pi/4, each centred on its direction, so
// right spans -22.5 to 22.5 degrees.
constexpr double kPi8 = 0.39269908169872414; // pi / 8
} // namespace

const engine::Vec2 JoyStick::kSingleHome{220, 280};
const engine::Vec2 JoyStick::kRunHome{210, 330};
const engine::Vec2 JoyStick::kWalkHome{110, 140};

JoyStick::JoyStick() { setAnchorPoint({0, 0}); }

// Builds both pictures or neither: if one is missing both pointers are reset, and onTouchBegan
// then refuses touches for that pair. A tag of 0 leaves the picture's tag unset.
bool JoyStick::MakePair(const char* bgName, int bgTag, const char* knobName, int knobTag, engine::Vec2 home,
                        engine::RefPtr<engine::Sprite>& bg, engine::RefPtr<engine::Sprite>& knob) {
    bg = engine::Sprite::createWithSpriteFrameName(bgName);
    knob = engine::Sprite::createWithSpriteFrameName(knobName);
    if (!bg || !knob) {
        engine::log("JoyStick: picture %s or %s is missing", bgName, knobName);
        bg = nullptr;
        knob = nullptr;
        return false;
    }
    bg->setPosition(home);
    bg->setOpacity(kIdleOpacity);
    if (bgTag) bg->setTag(bgTag);
    addChild(bg.get());
    knob->setPosition(home);
    knob->setOpacity(kIdleOpacity);
    if (knobTag) knob->setTag(knobTag);
    addChild(knob.get());
    m_nTouchId = -1;
    setVisible(false);
    return true;
}

bool JoyStick::Init() {
    return MakePair("vemoUI/joystick/0.png", 0, "vemoUI/joystick/2.png", 0, kSingleHome, m_pRockerBg, m_pRocker);
}

bool JoyStick::Init1() {
    setTag(1);
    return MakePair("vemoUI/joystick/30.png", 1, "vemoUI/joystick/33.png", 3, kRunHome, m_pRockerBg1, m_pRocker1);
}

bool JoyStick::Init2() {
    setTag(2);
    return MakePair("vemoUI/joystick/31.png", 2, "vemoUI/joystick/32.png", 4, kWalkHome, m_pRockerBg2, m_pRocker2);
}

// In single-stick mode `kind` is ignored, so 1 and 2 also yield the single pair.
engine::Sprite* JoyStick::BgFor(int kind) const {
    if (!g_Yaogan) return m_pRockerBg.get();
    if (kind == kRun) return m_pRockerBg1.get();
    if (kind == kWalk) return m_pRockerBg2.get();
    return nullptr;
}

engine::Sprite* JoyStick::KnobFor(int kind) const {
    if (!g_Yaogan) return m_pRocker.get();
    if (kind == kRun) return m_pRocker1.get();
    if (kind == kWalk) return m_pRocker2.get();
    return nullptr;
}

// onTouchMoved keeps the knob inside the background's radius, so a drag gives at most that radius;
// it is 0 right after a touch begins, after a release, and when a picture is missing.
float JoyStick::PushDistance(int kind) const {
    const engine::Sprite* bg = BgFor(kind);
    const engine::Sprite* knob = KnobFor(kind);
    if (!bg || !knob) return 0;
    const engine::Vec2 d = knob->getPosition() - bg->getPosition();
    return std::sqrt(d.x * d.x + d.y * d.y);
}

bool JoyStick::onTouchBegan(engine::Touch* touch, int kind) {
    // An id of -1 means the stick is free; a second finger is refused until the first is released.
    if (m_nTouchId != -1 || !touch) return false;
    engine::Sprite* bg = BgFor(kind);
    engine::Sprite* knob = KnobFor(kind);
    // A kind this mode does not have takes nothing (and captures nothing).
    if (!bg || !knob) return false;
    m_nTouchId = touch->getId();
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    // The stick's centre jumps to the finger, so later moves are measured from where the touch
    // began and not from the home point.
    bg->setPosition(p);
    knob->setPosition(p);
    bg->setOpacity(kDrivenOpacity);
    knob->setOpacity(kDrivenOpacity);
    return true;
}

void JoyStick::onTouchMoved(engine::Touch* touch, int kind) {
    if (!touch || touch->getId() != m_nTouchId) return;
    engine::Sprite* bg = BgFor(kind);
    engine::Sprite* knob = KnobFor(kind);
    if (!bg || !knob) return;
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    const engine::Vec2 c = bg->getPosition();
    const float r = bg->getContentSize().width / 2;
    const float dx = p.x - c.x, dy = p.y - c.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // MakePair hides the layer, and a touch that never moves does not show it.
    if (d != 0) setVisible(true);
    // A drag of length 0 has no angle: the direction stays as it is.
    float angle = std::numeric_limits<float>::quiet_NaN();
    if (d != 0) {
        // acos yields 0 to pi only, so the sign comes from whether the finger is above the centre.
        // A drag of (-30, -30) gives acos(-0.707) = 2.356, negated to -2.356, which checkDirection
        // reads as down-left.
        angle = std::acos(dx / d);
        if (!(p.y > c.y)) angle = -angle;
    }
    checkDirection(angle);
    // Beyond the rim the knob stops on it in the finger's direction: with r = 60 a drag of (80,
    // 60) has length 100 and puts the knob at (48, 36). A NaN angle does not get that far, since
    // its length 0 is within r.
    if (d <= r)
        knob->setPosition(p);
    else
        knob->setPosition(c + engine::Vec2(r * std::cos(angle), r * std::sin(angle)));
}

bool JoyStick::onTouchEnded(engine::Touch* touch, int kind) {
    if (!touch || touch->getId() != m_nTouchId) return false;
    return Release(kind);
}

// Direction and touch id are cleared before `kind` is checked, so even a call that returns false
// frees the stick.
bool JoyStick::Release(int kind) {
    m_nDir = JOY_NONE;
    m_nTouchId = -1;
    engine::Vec2 home = kSingleHome;
    if (g_Yaogan) {
        if (kind == kWalk)
            home = kWalkHome;
        else if (kind == kRun)
            home = kRunHome;
        else
            return false;
    }
    engine::Sprite* bg = BgFor(kind);
    engine::Sprite* knob = KnobFor(kind);
    if (bg) {
        bg->setPosition(home);
        bg->setOpacity(kIdleOpacity);
    }
    if (knob) {
        knob->setPosition(home);
        knob->setOpacity(kIdleOpacity);
    }
    return true;
}

// Init starts the knob with the picture for choice 0, while g_nRun starts at 2, so the knob shows
// the actual choice only once this has run. Other values keep the current picture.
void JoyStick::onToucapk() {
    if (!m_pRocker) return;
    const char* name = nullptr;
    switch (g_nRun) {
    case 0: name = "vemoUI/joystick/2.png"; break;
    case 1: name = "vemoUI/joystick/1.png"; break;
    case 2: name = "vemoUI/joystick/3.png"; break;
    default: return;
    }
    m_pRocker->setSpriteFrame(name);
}

// The branches are tested in order, so an angle on a shared boundary goes to the first that
// accepts it. NaN fails every comparison and keeps the old direction code, but is still stored as
// the angle.
void JoyStick::checkDirection(float angle) {
    m_fAngle = angle;
    const double a = angle;
    if (a >= -kPi8 && a <= kPi8)
        m_nDir = JOY_RIGHT;
    else if (a >= kPi8 && a < 3 * kPi8)
        m_nDir = JOY_UP_RIGHT;
    else if (a >= 3 * kPi8 && a <= 5 * kPi8)
        m_nDir = JOY_UP;
    else if (a > 5 * kPi8 && a < 7 * kPi8)
        m_nDir = JOY_UP_LEFT;
    else if (a >= 7 * kPi8 || a <= -7 * kPi8) // up to and including +-pi (float pi rounds past it)
        m_nDir = JOY_LEFT;
    else if (a > -7 * kPi8 && a < -5 * kPi8)
        m_nDir = JOY_DOWN_LEFT;
    else if (a >= -5 * kPi8 && a <= -3 * kPi8)
        m_nDir = JOY_DOWN;
    else if (a > -3 * kPi8 && a < -kPi8)
        m_nDir = JOY_DOWN_RIGHT;
    // Stamped for every call, even when the direction did not change.
    g_dwMoveTick = engine::nowMs();
}
