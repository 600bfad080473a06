#pragma once
// Scene and Layer. The running scene hands touches to its layers, topmost
// first; a layer that accepts a touch on "began" receives the rest of that
// touch (by id). Layers route touches inside themselves.
#include <map>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Touch.h"

namespace engine {

class Layer : public Node {
public:
    Layer();
    static RefPtr<Layer> create() { return make<Layer>(); }

    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool v) { touchEnabled_ = v; }
    // Returning true claims the touch for this layer.
    virtual bool onTouchBegan(Touch* /*touch*/) { return false; }
    virtual void onTouchMoved(Touch* /*touch*/) {}
    virtual void onTouchEnded(Touch* /*touch*/) {}
    virtual void onTouchCancelled(Touch* touch) { onTouchEnded(touch); }

private:
    bool touchEnabled_ = false;
};

class Scene : public Node {
public:
    Scene();
    static RefPtr<Scene> create() { return make<Scene>(); }

    // Delivers one touch event to the layers of this scene.
    void dispatchTouch(TouchPhase phase, Touch* touch);
    // Cancels every touch in progress (e.g. when going to the background).
    void cancelAllTouches();

private:
    std::map<int, RefPtr<Layer>> owners_; // touch id -> layer that claimed it
};

} // namespace engine
