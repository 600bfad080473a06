#pragma once
// The on-screen joystick: a floating stick shown at a home point. A touch on
// its knob captures it, a drag picks one of eight direction codes and the
// play step turns that code into a target cell one or two cells away. One
// object per stick: the single stick (push distance decides walk or run),
// and the run and walk sticks of the two-stick mode.
#include <cstdint>

#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"

// Joystick direction codes.
enum JoyDir {
    JOY_NONE = 0,
    JOY_UP = 1,
    JOY_DOWN = 2,
    JOY_LEFT = 3,
    JOY_RIGHT = 4,
    JOY_UP_RIGHT = 5,
    JOY_DOWN_RIGHT = 6,
    JOY_UP_LEFT = 7,
    JOY_DOWN_LEFT = 8,
};

// Two sticks side by side (one runs, one walks) instead of the single stick.
extern bool g_Yaogan;
// 0 run always, 1 walk always, other values run when pushed far (single stick).
extern int32_t g_nRun;
// The last joystick step was a run.
extern bool g_isRun;
// When the joystick was last moved (ms).
extern int64_t g_dwMoveTick;

class JoyStick : public engine::Layer {
public:
    static constexpr int kSingle = 0, kRun = 1, kWalk = 2;
    static const engine::Vec2 kSingleHome, kRunHome, kWalkHome;

    JoyStick();

    // Create the pictures of the single, the run or the walk stick; false
    // when a picture could not be had.
    bool Init();
    bool Init1();
    bool Init2();

    // `kind`: 0 single, 1 run, 2 walk. The layer's own one-touch hooks stay
    // as they are.
    using engine::Layer::onTouchBegan;
    using engine::Layer::onTouchMoved;
    using engine::Layer::onTouchEnded;
    bool onTouchBegan(engine::Touch* touch, int kind);
    void onTouchMoved(engine::Touch* touch, int kind);
    bool onTouchEnded(engine::Touch* touch, int kind);
    // Lets go of whatever touch drives the stick of `kind`: direction 0,
    // back home at rest; false for a kind the mode does not have.
    bool Release(int kind);

    // Shows the walk/run choice (g_nRun) on the single stick's knob.
    void onToucapk();
    // Sets the direction code from an angle (radians, counter-clockwise from
    // the right) and stamps g_dwMoveTick.
    void checkDirection(float angle);

    float getAngle() const { return m_fAngle; }
    int getDir() const { return m_nDir; }
    int getTouchId() const { return m_nTouchId; }

    engine::Sprite* getRockerBg() const { return m_pRockerBg.get(); }
    engine::Sprite* getRocker() const { return m_pRocker.get(); }
    engine::Sprite* getRockerBg1() const { return m_pRockerBg1.get(); }
    engine::Sprite* getRocker1() const { return m_pRocker1.get(); }
    engine::Sprite* getRockerBg2() const { return m_pRockerBg2.get(); }
    engine::Sprite* getRocker2() const { return m_pRocker2.get(); }

    // The background and the knob a touch of `kind` drives in the current
    // mode (null for a kind the mode does not have).
    engine::Sprite* BgFor(int kind) const;
    engine::Sprite* KnobFor(int kind) const;
    // Distance of the knob from its background's centre, in pixels.
    float PushDistance(int kind) const;

private:
    bool MakePair(const char* bgName, int bgTag, const char* knobName, int knobTag, engine::Vec2 home,
                  engine::RefPtr<engine::Sprite>& bg, engine::RefPtr<engine::Sprite>& knob);

    engine::RefPtr<engine::Sprite> m_pRockerBg, m_pRocker;
    engine::RefPtr<engine::Sprite> m_pRockerBg1, m_pRocker1;
    engine::RefPtr<engine::Sprite> m_pRockerBg2, m_pRocker2;
    int m_nTouchId = -1;
    float m_fAngle = 0;
    int m_nDir = JOY_NONE;
};
