// The joystick objects: capture by touch id, drag to direction codes, the
// knob held on the rim, release back home; both modes.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/Joystick.h"
#include "support/EngineFixture.h"
#include "support/ResourcePaths.h"

namespace {

// The mode flag g_Yaogan is global, so it is cleared before and after each test; otherwise the
// two-stick test would leave its mode to whichever test runs next.
class JoystickTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        testsupport::useClientSearchPaths(dataDir_);
        g_Yaogan = false;
    }
    void TearDown() override {
        g_Yaogan = false;
        EngineFixture::TearDown();
    }
    // The touch already has its start point when it is returned, so a later moveTo makes a drag
    // from p. The caller must hold the RefPtr for as long as it passes the raw pointer to the
    // stick.
    engine::RefPtr<engine::Touch> touchAt(int id, engine::Vec2 p) {
        auto t = engine::make<engine::Touch>(id);
        t->begin(p);
        return t;
    }
};

TEST_F(JoystickTest, DragsGiveTheEightCodes) {
    auto stick = engine::make<JoyStick>();
    ASSERT_TRUE(stick->Init());
    EXPECT_FALSE(stick->isVisible());
    struct Case {
        double degrees;
        int code;
    } cases[] = {{0, JOY_RIGHT},   {45, JOY_UP_RIGHT}, {90, JOY_UP},     {135, JOY_UP_LEFT},
                 {180, JOY_LEFT},  {-135, JOY_DOWN_LEFT}, {-90, JOY_DOWN}, {-45, JOY_DOWN_RIGHT}};
    const engine::Vec2 c{400, 300};
    for (const Case& k : cases) {
        auto t = touchAt(0, c);
        ASSERT_TRUE(stick->onTouchBegan(t.get(), 0));
        const double a = k.degrees * M_PI / 180;
        // The clock moves on before each drag, so the g_dwMoveTick check below can't pass on the
        // stamp of the previous round.
        clock_.advance(5);
        // Positive sine is up: at 90 degrees the touch goes from 400,300 to 400,330 and must read
        // JOY_UP.
        t->moveTo(c + engine::Vec2(float(30 * std::cos(a)), float(30 * std::sin(a))));
        stick->onTouchMoved(t.get(), 0);
        EXPECT_EQ(stick->getDir(), k.code) << k.degrees << " degrees";
        EXPECT_EQ(g_dwMoveTick, clock_.nowMs());
        EXPECT_TRUE(stick->isVisible());
        EXPECT_TRUE(stick->onTouchEnded(t.get(), 0));
        EXPECT_EQ(stick->getDir(), JOY_NONE);
    }
}

TEST_F(JoystickTest, SectorEdgesFollowTheTable) {
    auto stick = engine::make<JoyStick>();
    // p8 is pi/8, half of a 45 degree sector, so the edges lie at its odd multiples. The offset e
    // keeps each probe clearly on one side of an edge despite float rounding.
    const float p8 = 0.39269908169872414f, e = 1e-4f;
    struct Case {
        float angle;
        int code;
    } cases[] = {
        {p8 - e, JOY_RIGHT},         {p8 + e, JOY_UP_RIGHT},        {3 * p8 - e, JOY_UP_RIGHT},
        {3 * p8 + e, JOY_UP},        {5 * p8 - e, JOY_UP},          {5 * p8 + e, JOY_UP_LEFT},
        {7 * p8 - e, JOY_UP_LEFT},   {7 * p8 + e, JOY_LEFT},        {float(M_PI), JOY_LEFT},
        {-float(M_PI), JOY_LEFT},    {-7 * p8 - e, JOY_LEFT},       {-7 * p8 + e, JOY_DOWN_LEFT},
        {-5 * p8 - e, JOY_DOWN_LEFT}, {-5 * p8 + e, JOY_DOWN},      {-3 * p8 - e, JOY_DOWN},
        {-3 * p8 + e, JOY_DOWN_RIGHT}, {-p8 - e, JOY_DOWN_RIGHT},   {-p8 + e, JOY_RIGHT},
    };
    for (const Case& k : cases) {
        // checkDirection needs no Init and no touch; it takes the angle in radians. Left spans the
        // seam, so both pi and -pi must give JOY_LEFT.
        stick->checkDirection(k.angle);
        EXPECT_EQ(stick->getDir(), k.code) << k.angle;
    }
    // No angle (a drag of length 0) leaves the code but still stamps the tick.
    clock_.advance(10);
    // The last case above left JOY_RIGHT, and that is the code that has to survive the NaN.
    stick->checkDirection(std::nanf(""));
    EXPECT_EQ(stick->getDir(), JOY_RIGHT);
    EXPECT_EQ(g_dwMoveTick, clock_.nowMs());
}

TEST_F(JoystickTest, OneTouchDrivesTheStickAndTheKnobStaysOnTheRim) {
    auto stick = engine::make<JoyStick>();
    ASSERT_TRUE(stick->Init());
    engine::Sprite* bg = stick->getRockerBg();
    engine::Sprite* knob = stick->getRocker();
    EXPECT_EQ(bg->getOpacity(), 180);
    // Half the ring's width is its radius, the farthest the knob may go from the centre.
    const float r = bg->getContentSize().width / 2;

    auto first = touchAt(3, {500, 400});
    // The ring jumps to where the finger lands, so the drag is measured from 500,400 and not from
    // the home position.
    ASSERT_TRUE(stick->onTouchBegan(first.get(), 0));
    EXPECT_EQ(stick->getTouchId(), 3);
    EXPECT_EQ(bg->getPosition().x, 500);
    EXPECT_EQ(knob->getOpacity(), 255);
    // A second finger neither takes the stick nor moves it.
    auto second = touchAt(4, {100, 100});
    EXPECT_FALSE(stick->onTouchBegan(second.get(), 0));
    second->moveTo({100, 300});
    stick->onTouchMoved(second.get(), 0);
    // The second finger was dragged straight up, so a stick that listened to it would read JOY_UP
    // here.
    EXPECT_EQ(stick->getDir(), JOY_NONE);
    EXPECT_FALSE(stick->onTouchEnded(second.get(), 0));

    // Inside the ring the knob follows the finger; beyond it, it stays on the rim.
    first->moveTo({500 + r / 2, 400});
    stick->onTouchMoved(first.get(), 0);
    EXPECT_FLOAT_EQ(knob->getPosition().x, 500 + r / 2);
    EXPECT_NEAR(stick->PushDistance(0), r / 2, 0.01);
    // Three radii straight up: the direction still counts, but the knob is held at 400 + r.
    first->moveTo({500, 400 + 3 * r});
    stick->onTouchMoved(first.get(), 0);
    EXPECT_NEAR(knob->getPosition().x, 500, 0.01);
    EXPECT_NEAR(knob->getPosition().y, 400 + r, 0.01);
    EXPECT_EQ(stick->getDir(), JOY_UP);

    EXPECT_TRUE(stick->onTouchEnded(first.get(), 0));
    // -1 means no touch is held. Release also brings ring and knob home and dims the ring back to
    // 180.
    EXPECT_EQ(stick->getTouchId(), -1);
    EXPECT_EQ(bg->getPosition().x, JoyStick::kSingleHome.x);
    EXPECT_EQ(knob->getPosition().y, JoyStick::kSingleHome.y);
    EXPECT_EQ(bg->getOpacity(), 180);
}

TEST_F(JoystickTest, TwoStickModeDrivesOnlyTheRunAndWalkSticks) {
    // The flag is set before the sticks are made and initialised, so that everything below runs in
    // two-stick mode.
    g_Yaogan = true;
    auto run = engine::make<JoyStick>();
    auto walk = engine::make<JoyStick>();
    ASSERT_TRUE(run->Init1());
    ASSERT_TRUE(walk->Init2());
    EXPECT_EQ(run->getTag(), 1);
    EXPECT_EQ(run->getRockerBg1()->getTag(), 1);
    EXPECT_EQ(run->getRocker1()->getTag(), 3);
    EXPECT_EQ(walk->getRockerBg2()->getTag(), 2);
    EXPECT_EQ(walk->getRocker2()->getTag(), 4);

    auto t = touchAt(1, {300, 300});
    EXPECT_FALSE(run->onTouchBegan(t.get(), 0)) << "the single kind does not exist in this mode";
    EXPECT_EQ(run->getTouchId(), -1) << "a refused touch is not captured";
    // The same touch can go to the walk stick under kind 2, because the refusal above left it
    // uncaptured. The kind passed here must be repeated in the move and end calls.
    ASSERT_TRUE(walk->onTouchBegan(t.get(), 2));
    // y drops from 300 to 250, which is down on an axis that grows upward.
    t->moveTo({300, 250});
    walk->onTouchMoved(t.get(), 2);
    EXPECT_EQ(walk->getDir(), JOY_DOWN);
    EXPECT_TRUE(walk->onTouchEnded(t.get(), 2));
    EXPECT_EQ(walk->getRockerBg2()->getPosition().x, JoyStick::kWalkHome.x);
    EXPECT_EQ(walk->getRocker2()->getPosition().y, JoyStick::kWalkHome.y);
}

} // namespace
