#pragma once
// The director: the view (frame size, design resolution, fit policy), the
// running scene, the frame loop with its scheduler and action manager, and
// the touch input of the running scene.
#include <cstdint>
#include <map>

#include "engine/core/Action.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"

namespace engine {

class Renderer;

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH };

struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

// The view: a frame in pixels showing a design-resolution area.
class GLView {
public:
    void setFrameSize(float w, float h);
    Size getFrameSize() const { return frame_; }
    // For FIXED_HEIGHT and FIXED_WIDTH the free side of the design size is
    // widened (or narrowed) so that the design area fills the frame.
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Frame pixels (origin top-left, y down) to design points (origin bottom-left).
    Vec2 frameToDesign(Vec2 framePoint) const;
    // Design points back to frame pixels.
    Vec2 designToFrame(Vec2 designPoint) const;

private:
    void update();
    Size frame_{1280, 720};
    Size requested_{1280, 720};
    Size design_{1280, 720};
    ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;
    float scaleX_ = 1, scaleY_ = 1;
};

class Director {
public:
    static Director& getInstance();

    GLView& getOpenGLView() { return view_; }
    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }

    Size getVisibleSize() const { return view_.getVisibleSize(); }
    Vec2 getVisibleOrigin() const { return view_.getVisibleOrigin(); }
    Size getWinSize() const { return view_.getDesignResolutionSize(); }

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setProjection2D() { projection2D_ = true; }
    bool isProjection2D() const { return projection2D_; }
    void setDepthTest(bool on) { depthTest_ = on; }
    bool isDepthTest() const { return depthTest_; }
    void setDisplayStats(bool on) { displayStats_ = on; }

    void runWithScene(Scene* scene) { replaceScene(scene); }
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return scene_.get(); }

    // Stopping the animation halts updates and drawing (background).
    void stopAnimation() { animating_ = false; }
    void startAnimation();
    bool isAnimating() const { return animating_; }

    // Asks the host loop to quit.
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }

    // One frame: dt from the installed clock, then update and draw.
    void mainLoop();
    // One frame with an explicit dt in seconds (tests).
    void stepFrame(float dt);
    uint64_t getTotalFrames() const { return frames_; }
    float getDeltaTime() const { return dt_; }

    void setRenderer(Renderer* r) { renderer_ = r; }
    Renderer* getRenderer() const { return renderer_; }
    void setClearColor(Color4B c) { clear_ = c; }

    // Touch input from the host, in frame pixels (origin top-left).
    void handleTouch(TouchPhase phase, int id, Vec2 framePoint);
    // Touch input in design points (tests and the touch driver).
    void handleTouchDesign(TouchPhase phase, int id, Vec2 designPoint);

    // Forgets the scene, timers, actions and touches (test isolation).
    void reset();

private:
    Director() = default;
    GLView view_;
    Scheduler scheduler_;
    ActionManager actions_;
    RefPtr<Scene> scene_;
    Renderer* renderer_ = nullptr;
    double interval_ = 1.0 / 60;
    bool projection2D_ = false, depthTest_ = true, displayStats_ = false;
    bool animating_ = true, endRequested_ = false;
    bool haveLast_ = false;
    int64_t lastMs_ = 0;
    uint64_t frames_ = 0;
    float dt_ = 0;
    Color4B clear_{0, 0, 0, 255};
    std::map<int, RefPtr<Touch>> touches_;
};

} // namespace engine
