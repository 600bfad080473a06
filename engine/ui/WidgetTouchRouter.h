#pragma once
// Automatic touch delivery to widgets: a touch-began goes to the topmost
// visible, touch-enabled widget under the finger in a subtree (the one drawn
// last), then to the ones below it until a swallowing widget takes it. The
// rest of that touch goes to the widgets that took it. A touch-began that
// misses the attached text field detaches it (editing ended).
//
// WidgetLayer is a layer that routes its own subtree this way; a layer with
// its own routing can keep a router and call it where it wants widgets to
// come first.
#include <map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class WidgetTouchRouter {
public:
    // True when a widget took the touch.
    bool touchBegan(Node* root, Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled(Touch* touch);
    bool isRouting(int touchId) const { return claims_.count(touchId) != 0; }

private:
    std::map<int, std::vector<RefPtr<Widget>>> claims_;
};

class WidgetLayer : public Layer {
public:
    WidgetLayer() { setTouchEnabled(true); }
    static RefPtr<WidgetLayer> create() { return make<WidgetLayer>(); }
    bool onTouchBegan(Touch* touch) override {
        if (Node* modal = modalPart()) {
            router_.touchBegan(modal, touch);
            return true;
        }
        return router_.touchBegan(this, touch);
    }
    void onTouchMoved(Touch* touch) override { router_.touchMoved(touch); }
    void onTouchEnded(Touch* touch) override { router_.touchEnded(touch); }
    void onTouchCancelled(Touch* touch) override { router_.touchCancelled(touch); }

protected:
    // The part of the layer that, while it is up, holds every touch (a
    // prompt waiting for its answer), or null. A touch outside it is taken
    // and does nothing, so nothing behind the part answers.
    virtual Node* modalPart() { return nullptr; }

private:
    WidgetTouchRouter router_;
};

} // namespace engine::ui
