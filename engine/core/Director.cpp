/*
 * Fits the design area into the frame, switches scenes and runs each frame. A frame goes from
 * mainLoop, which measures dt, to stepFrame, which runs timers, then actions, then drawing, so the
 * picture shows that frame's changes. Touches arrive in frame pixels, are converted by the view
 * and go to the running scene.
 */
#include "engine/core/Director.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Renderer.h"

namespace engine {

void GLView::setFrameSize(float w, float h) {
    // At least one pixel a side, so the scales never become zero and later divisions stay valid.
    frame_ = {std::max(w, 1.0f), std::max(h, 1.0f)};
    update();
}

void GLView::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
    if (w <= 0 || h <= 0) return;
    requested_ = {w, h};
    policy_ = policy;
    update();
}

void GLView::update() {
    // Starts from the requested size each time, so repeated frame changes do not build on an
    // earlier adjusted size.
    design_ = requested_;
    scaleX_ = frame_.width / requested_.width;
    scaleY_ = frame_.height / requested_.height;
    switch (policy_) {
    case ResolutionPolicy::NO_BORDER:
        scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
        break;
    case ResolutionPolicy::SHOW_ALL:
        scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        scaleX_ = scaleY_;
        // A 2400x1080 frame with 1280x720 requested has scale 1.5 and widens the design to 1600.
        design_.width = frame_.width / scaleX_;
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        scaleY_ = scaleX_;
        design_.height = frame_.height / scaleY_;
        break;
    case ResolutionPolicy::EXACT_FIT:
        break;
    }
}

Size GLView::getVisibleSize() const {
    // The larger scale crops one axis: 1280x720 in a 1600x720 frame has scale 1.25 and shows
    // 1280x576, starting at y = 72.
    if (policy_ == ResolutionPolicy::NO_BORDER)
        return {frame_.width / scaleX_, frame_.height / scaleY_};
    return design_;
}

Vec2 GLView::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NO_BORDER)
        return {(design_.width - frame_.width / scaleX_) / 2, (design_.height - frame_.height / scaleY_) / 2};
    return {};
}

Vec2 GLView::frameToDesign(Vec2 p) const {
    // Centre the design area in the frame (SHOW_ALL leaves borders).
    float vw = design_.width * scaleX_, vh = design_.height * scaleY_;
    float ox = (frame_.width - vw) / 2, oy = (frame_.height - vh) / 2;
    // For 1280x720 shown whole in a 1600x720 frame, ox is 160, so frame point (160, 720) becomes
    // design (0, 0).
    return {(p.x - ox) / scaleX_, (frame_.height - oy - p.y) / scaleY_};
}

Vec2 GLView::designToFrame(Vec2 p) const {
    float vw = design_.width * scaleX_, vh = design_.height * scaleY_;
    float ox = (frame_.width - vw) / 2, oy = (frame_.height - vh) / 2;
    return {p.x * scaleX_ + ox, frame_.height - oy - p.y * scaleY_};
}

Director& Director::getInstance() {
    static Director* d = new Director(); // lives for the whole process
    return *d;
}

void Director::replaceScene(Scene* scene) {
    if (scene == scene_.get()) return;
    // Keeps the old scene alive for the calls below, once scene_ no longer holds it.
    RefPtr<Scene> old = scene_;
    scene_ = scene;
    if (old) {
        old->cancelAllTouches();
        old->onExit();
    }
    // A finger still down sends nothing to the new scene until it begins a new touch.
    touches_.clear();
    if (scene_) scene_->onEnter();
}

void Director::startAnimation() {
    animating_ = true;
    haveLast_ = false; // no giant dt after a pause
}

void Director::mainLoop() {
    int64_t now = clock().nowMs();
    // The wall clock can be set back, so a negative difference counts as 0.
    float dt = haveLast_ ? float(std::max<int64_t>(0, now - lastMs_)) / 1000.0f : 0.0f;
    haveLast_ = true;
    lastMs_ = now;
    stepFrame(dt);
}

void Director::stepFrame(float dt) {
    if (!animating_) return;
    dt_ = dt;
    ++frames_;
    scheduler_.update(dt);
    actions_.update(dt * scheduler_.getTimeScale());
    if (renderer_) {
        renderer_->beginFrame(clear_);
        if (scene_) scene_->visit(*renderer_, Affine::identity());
        renderer_->endFrame();
    }
}

void Director::handleTouch(TouchPhase phase, int id, Vec2 framePoint) {
    handleTouchDesign(phase, id, view_.frameToDesign(framePoint));
}

void Director::handleTouchDesign(TouchPhase phase, int id, Vec2 p) {
    if (!scene_) return;
    RefPtr<Touch> touch;
    if (phase == TouchPhase::Began) {
        touch = make<Touch>(id);
        touch->begin(p);
        touches_[id] = touch;
    } else {
        auto it = touches_.find(id);
        if (it == touches_.end()) return;
        touch = it->second;
        touch->moveTo(p);
        // The local reference keeps the finished touch for the dispatch below.
        if (phase != TouchPhase::Moved) touches_.erase(it);
    }
    // A touch handler may replace the scene while it is still dispatching.
    RefPtr<Scene> keep = scene_;
    keep->dispatchTouch(phase, touch);
}

// View settings, renderer and frame interval are kept.
void Director::reset() {
    if (scene_) {
        scene_->cancelAllTouches();
        scene_->onExit();
        scene_->cleanup();
    }
    scene_.reset();
    touches_.clear();
    actions_.clear();
    scheduler_.clear();
    animating_ = true;
    endRequested_ = false;
    haveLast_ = false;
    frames_ = 0;
}

} // namespace engine
