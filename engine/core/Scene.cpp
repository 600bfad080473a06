/*
 * Routes each touch to one layer of the running scene. A "began" event is offered to the layers
 * from the top down, and the first to accept is stored in owners_ under the touch id. Later events
 * look up that id and go straight to the stored layer; ended or cancelled also forgets it.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance().getVisibleSize());
}

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance().getVisibleSize());
}

void Scene::dispatchTouch(TouchPhase phase, Touch* touch) {
    if (!touch) return;
    RefPtr<Touch> keep = touch;
    const int id = touch->getId();
    if (phase == TouchPhase::Began) {
        owners_.erase(id);
        // Topmost first: children are sorted by z, so walk them backwards.
        std::vector<RefPtr<Node>> children = getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto* layer = dynamic_cast<Layer*>(it->get());
            // A handler called earlier in this loop may have detached a layer that the copied list
            // still holds, hence the parent check.
            if (!layer || !layer->isVisible() || !layer->isTouchEnabled() || layer->getParent() != this) continue;
            if (layer->onTouchBegan(touch)) {
                owners_[id] = layer;
                break;
            }
        }
        return;
    }
    auto it = owners_.find(id);
    if (it == owners_.end()) return;
    RefPtr<Layer> layer = it->second;
    if (phase == TouchPhase::Moved) {
        layer->onTouchMoved(touch);
        return;
    }
    owners_.erase(id);
    if (phase == TouchPhase::Ended) layer->onTouchEnded(touch);
    else layer->onTouchCancelled(touch);
}

void Scene::cancelAllTouches() {
    // Emptied before the callbacks run, so they see no touch in progress.
    auto owners = std::move(owners_);
    owners_.clear();
    for (auto& [id, layer] : owners) {
        RefPtr<Touch> t = make<Touch>(id);
        layer->onTouchCancelled(t);
    }
}

} // namespace engine
