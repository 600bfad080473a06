/*
 * Tests how a GLView maps window pixels to design points, and how the director hands touches to
 * layers. The view tests use local GLView objects, setting the frame size before the design
 * resolution, and need no scene. The touch test puts recording layers into the scene and feeds the
 * director design coordinates, so it does not depend on the view's mapping.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

class ViewTest : public testsupport::EngineFixture {};

TEST_F(ViewTest, FitPoliciesWidenTheFreeSide) {
    struct Case {
        // Frame size, design size, policy, then the visible size expected.
        float fw, fh, dw, dh;
        ResolutionPolicy policy;
        float vw, vh;
    };
    const Case cases[] = {
        {2340, 1080, 1560, 720, ResolutionPolicy::FIXED_HEIGHT, 1560, 720},
        {1296, 720, 1296, 720, ResolutionPolicy::FIXED_WIDTH, 1296, 720},
        {1080, 1920, 1280, 2275.56f, ResolutionPolicy::FIXED_WIDTH, 1280, 2275.56f},
        {1920, 1080, 1280, 720, ResolutionPolicy::FIXED_HEIGHT, 1280, 720},
        {1920, 1200, 1280, 720, ResolutionPolicy::FIXED_HEIGHT, 1152, 720},
    };
    for (auto& c : cases) {
        GLView v;
        v.setFrameSize(c.fw, c.fh);
        v.setDesignResolutionSize(c.dw, c.dh, c.policy);
        EXPECT_NEAR(v.getVisibleSize().width, c.vw, 0.01) << c.fw << "x" << c.fh;
        EXPECT_NEAR(v.getVisibleSize().height, c.vh, 0.01) << c.fw << "x" << c.fh;
    }
}

TEST_F(ViewTest, FramePixelsMapToDesignPointsWithYUp) {
    GLView v;
    v.setFrameSize(2560, 1440);
    v.setDesignResolutionSize(1280, 720, ResolutionPolicy::FIXED_HEIGHT);
    // Frame y grows downward and design y upward, with two pixels to a point here. The top-left
    // pixel therefore maps to (0, 720) and the bottom-right corner to (1280, 0).
    Vec2 p = v.frameToDesign({0, 0});
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 720);
    p = v.frameToDesign({2560, 1440});
    EXPECT_FLOAT_EQ(p.x, 1280);
    EXPECT_FLOAT_EQ(p.y, 0);
    Vec2 back = v.designToFrame({640, 360});
    EXPECT_FLOAT_EQ(back.x, 1280);
    EXPECT_FLOAT_EQ(back.y, 720);
}

namespace {
// Writes each touch callback as a line of text into a log shared between layers, so one comparison
// checks both who was called and in which order. The log pointer must be set before the first
// touch arrives.
struct RecordingLayer : Layer {
    std::string id;
    bool claim = true;
    std::vector<std::string>* log = nullptr;
    bool onTouchBegan(Touch* t) override {
        log->push_back(id + " began " + std::to_string(t->getId()));
        // The return value decides whether this layer receives the later moves and the end of the
        // touch.
        return claim;
    }
    void onTouchMoved(Touch* t) override {
        log->push_back(id + " moved " + std::to_string(int(t->getLocation().x)) + " from " +
                       std::to_string(int(t->getPreviousLocation().x)) + " start " +
                       std::to_string(int(t->getStartLocation().x)));
    }
    void onTouchEnded(Touch* t) override { log->push_back(id + " ended " + std::to_string(t->getId())); }
};
} // namespace

TEST_F(ViewTest, TopmostLayerThatClaimsATouchGetsTheRestOfIt) {
    std::vector<std::string> log;
    auto low = make<RecordingLayer>(), high = make<RecordingLayer>();
    low->id = "low";
    high->id = "high";
    low->log = high->log = &log;
    // high is asked first because of its larger z, but declines, so the touch goes on to low,
    // which then receives the rest alone.
    high->claim = false;
    low->setTouchEnabled(true);
    high->setTouchEnabled(true);
    scene()->addChild(low, 0);
    scene()->addChild(high, 10);

    director().handleTouchDesign(TouchPhase::Began, 0, {10, 10});
    director().handleTouchDesign(TouchPhase::Moved, 0, {20, 10});
    director().handleTouchDesign(TouchPhase::Moved, 1, {20, 10}); // never began: ignored
    director().handleTouchDesign(TouchPhase::Ended, 0, {30, 10});
    // The first Ended released the claim on id 0, so the repeat reaches nobody.
    director().handleTouchDesign(TouchPhase::Ended, 0, {30, 10}); // already ended
    EXPECT_EQ(log, (std::vector<std::string>{"high began 0", "low began 0", "low moved 20 from 10 start 10",
                                             "low ended 0"}));

    log.clear();
    // A hidden layer is not even asked; otherwise "high began 3" would come first in the log.
    high->setVisible(false);
    director().handleTouchDesign(TouchPhase::Began, 3, {1, 1});
    director().handleTouchDesign(TouchPhase::Ended, 3, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"low began 3", "low ended 3"}));
}
