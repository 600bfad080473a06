#pragma once
// The scene-graph node. Every visible thing (scene, layer, sprite, label,
// widget) is a node. Parents own their children through reference counts; a
// node that is removed stays valid while someone else holds a RefPtr to it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Action;
class Renderer;
class Scheduler;
class ActionManager;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    Node();
    ~Node() override;
    static RefPtr<Node> create() { return make<Node>(); }

    // ---- hierarchy
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    // Removes, in one pass, every child for which `pred` is true.
    void removeChildrenIf(const std::function<bool(const Node*)>& pred, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    Node* getParent() const { return parent_; }
    // Children sorted by local z-order, then by order of arrival.
    const std::vector<RefPtr<Node>>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // "a/b/c": each segment names a direct child of the node before it.
    Node* getChildByPath(const std::string& path) const;
    // Depth-first search of the whole subtree by name (this node excluded).
    Node* findDescendantByName(const std::string& name) const;
    template <class T>
    T* getChildByTagAs(int tag) const { return dynamic_cast<T*>(getChildByTag(tag)); }
    template <class T>
    T* getChildByNameAs(const std::string& name) const { return dynamic_cast<T*>(getChildByName(name)); }

    // ---- identity
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    void* getUserData() const { return userData_; }
    void setUserData(void* p) { userData_ = p; }
    Ref* getUserObject() const { return userObject_.get(); }
    void setUserObject(Ref* o) { userObject_ = o; }

    // ---- ordering and visibility
    int getLocalZOrder() const { return localZ_; }
    void setLocalZOrder(int z);
    // Orders the node after every sibling of its z-order, as if it had been
    // taken off its parent and added again.
    void renewArrival();
    float getGlobalZOrder() const { return globalZ_; }
    void setGlobalZOrder(float z) { globalZ_ = z; }
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }

    // ---- geometry
    const Vec2& getPosition() const { return position_; }
    void setPosition(const Vec2& p) { position_ = p; dirty_ = true; }
    void setPosition(float x, float y) { setPosition({x, y}); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setAnchorPoint(const Vec2& a) { anchor_ = a; dirty_ = true; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    const Size& getContentSize() const { return size_; }
    virtual void setContentSize(const Size& s) { size_ = s; dirty_ = true; }
    void setIgnoreAnchorPointForPosition(bool v) { ignoreAnchor_ = v; dirty_ = true; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getScale() const { return scaleX_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; dirty_ = true; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; dirty_ = true; }
    void setScaleX(float s) { scaleX_ = s; dirty_ = true; }
    void setScaleY(float s) { scaleY_ = s; dirty_ = true; }
    // Degrees, clockwise.
    float getRotation() const { return rotation_; }
    void setRotation(float deg) { rotation_ = deg; dirty_ = true; }

    Affine getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    // Content rectangle in the parent's space.
    Rect getBoundingBox() const;
    // Content rectangle in world space.
    Rect getWorldBoundingBox() const;
    Vec2 convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }
    Vec2 convertToNodeSpaceAR(const Vec2& world) const { return convertToNodeSpace(world) - getAnchorPointInPoints(); }
    Vec2 convertToWorldSpaceAR(const Vec2& local) const { return convertToWorldSpace(local + getAnchorPointInPoints()); }
    // True when the world point falls inside this node's content rectangle.
    bool hitTest(const Vec2& world) const;

    // ---- colour
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o);
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool v);
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& c);
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool v);
    const BlendFunc& getBlendFunc() const { return blend_; }
    virtual void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    // Mirror the node's picture (drawing nodes honour it).
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    virtual void setFlippedX(bool f) { flipX_ = f; }
    virtual void setFlippedY(bool f) { flipY_ = f; }

    // ---- life cycle
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and scheduled callbacks of this node and its subtree.
    virtual void cleanup();

    // ---- scheduling (through the director's scheduler)
    virtual void update(float /*dt*/) {}
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    void schedule(std::function<void(float)> cb, float interval, const std::string& key);
    void schedule(std::function<void(float)> cb, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> cb, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // ---- actions
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- drawing
    // Visits the subtree: children with negative z first, then this node, then the rest.
    virtual void visit(Renderer& renderer, const Affine& parentTransform);
    // Draws this node alone with its world transform. The base node draws nothing.
    virtual void draw(Renderer& /*renderer*/, const Affine& /*world*/) {}

protected:
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    void sortChildren() const;

private:
    // What a visit and a draw read come first, in the node's first cache
    // lines (after the reference count), then what the transform is made
    // of; a frame walks many nodes and reads little else of each.
    bool visible_ = true;
    mutable bool dirty_ = true;
    mutable bool childrenDirty_ = false;
    bool flipX_ = false, flipY_ = false;
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_, displayedColor_;
    bool cascadeColor_ = false;
    bool ignoreAnchor_ = false;
    int localZ_ = 0;
    float globalZ_ = 0;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    float rotation_ = 0;
    mutable std::vector<RefPtr<Node>> children_;
    mutable Affine cachedTransform_;
    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;

    unsigned orderOfArrival_ = 0;
    Node* parent_ = nullptr;
    bool running_ = false;
    int tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;
};

} // namespace engine
