/*
 * Runs the node tree: who belongs to whom, where each node lies, how it is tinted, when it is
 * active and in what order it is drawn. Child order and local transforms are brought up to date
 * only when read, behind dirty flags, while displayed opacity and colour are pushed down the tree
 * as they change. Callbacks and actions live in the Director's scheduler and action manager, keyed
 * by node; onEnter resumes them, onExit pauses them and cleanup drops them. Drawing walks the tree
 * recursively, and the file-level visit counter decides whether removed nodes must be held for a
 * while.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Action.h"
#include "engine/core/Director.h"

namespace engine {

namespace {
// One counter for all parents, raised on each add or reorder, so that siblings of equal z-order
// sort by who came last.
unsigned g_arrival = 0;

// While a tree is being visited, nodes taken off it are held here until the
// visit ends, so that a drawing call may change the tree without freeing a
// node that is still being visited (and the visit holds no reference itself).
int g_visiting = 0;
std::vector<RefPtr<Node>>& retired() {
    static auto* held = new std::vector<RefPtr<Node>>(); // process lifetime
    return *held;
}
// Outside a visit this leaves `n` untouched, and the caller's own reference ends with its scope.
void retire(RefPtr<Node>&& n) {
    if (g_visiting > 0 && n) retired().push_back(std::move(n));
}
Scheduler& sched() { return Director::getInstance().getScheduler(); }
ActionManager& actions() { return Director::getInstance().getActionManager(); }
} // namespace

Node::Node() = default;

Node::~Node() {
    // Children may outlive this node through other references, and parent_ is a raw pointer, so it
    // has to be cleared.
    for (auto& c : children_) c->parent_ = nullptr;
    // A node that dies still registered must not leave dangling callbacks.
    sched().unscheduleAllForTarget(this);
}

// ---- hierarchy
void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }
void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : INVALID_TAG); }

// A node that is already a child of this one is left as it is: neither its z-order nor its tag
// changes.
void Node::addChild(Node* child, int z, int tag) {
    if (!child || child == this) return;
    if (child->parent_) {
        if (child->parent_ == this) return;
        child->removeFromParentAndCleanup(false);
    }
    RefPtr<Node> keep = child;
    child->tag_ = tag;
    child->localZ_ = z;
    child->orderOfArrival_ = ++g_arrival;
    child->parent_ = this;
    children_.push_back(keep);
    childrenDirty_ = true;
    if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
    if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
    // Comes last, so that onEnter already finds the parent, the order and the displayed colours
    // set.
    if (running_) child->onEnter();
}

void Node::addChild(Node* child, int z, const std::string& name) {
    if (!child) return;
    addChild(child, z, child->tag_);
    child->name_ = name;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find_if(children_.begin(), children_.end(), [child](auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    RefPtr<Node> keep = *it; // the caller may hold the last other reference
    // onExit and cleanup run while parent_ is still set, so handlers can reach the parent.
    if (running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // Searched for again, since onExit and cleanup may have changed the vector and made `it`
    // invalid.
    children_.erase(std::find_if(children_.begin(), children_.end(), [child](auto& c) { return c.get() == child; }));
    retire(std::move(keep));
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<RefPtr<Node>> old;
    // Handlers below see an empty child list; a child they add goes into the new list and is not
    // removed by this loop.
    old.swap(children_);
    for (auto& c : old) {
        if (running_) c->onExit();
        if (cleanup) c->cleanup();
        c->parent_ = nullptr;
    }
    for (auto& c : old) retire(std::move(c));
}

void Node::removeChildrenIf(const std::function<bool(const Node*)>& pred, bool cleanup) {
    std::vector<RefPtr<Node>> removed; // held until the children vector is consistent again
    // The partition is stable, so the remaining children keep their order and need no new sort.
    // `pred` runs while the vector is being rearranged and must not touch the tree.
    auto keep = std::stable_partition(children_.begin(), children_.end(),
                                      [&](const RefPtr<Node>& c) { return !pred(c.get()); });
    removed.assign(std::make_move_iterator(keep), std::make_move_iterator(children_.end()));
    children_.erase(keep, children_.end());
    for (auto& c : removed) {
        if (running_) c->onExit();
        if (cleanup) c->cleanup();
        c->parent_ = nullptr;
    }
    for (auto& c : removed) retire(std::move(c));
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::sortChildren() const {
    // Const callers can sort because the list and its flag are mutable. Children added with
    // z-orders 0, -1, 0 end up as second, first, third.
    if (!childrenDirty_) return;
    auto before = [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->orderOfArrival_ < b->orderOfArrival_;
    };
    // Children placed again in the order they stood in need no sort.
    if (!std::is_sorted(children_.begin(), children_.end(), before))
        std::stable_sort(children_.begin(), children_.end(), before);
    childrenDirty_ = false;
}

const std::vector<RefPtr<Node>>& Node::getChildren() const {
    sortChildren();
    // This is the live list, not a copy: adding or removing children while iterating over it
    // invalidates the iterators.
    return children_;
}

// With duplicate tags the first in the list's present order wins; this lookup does not sort first.
Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::getChildByPath(const std::string& path) const {
    const Node* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Empty segments are skipped, so "/a//b/" finds the same node as "a/b".
        if (!seg.empty()) cur = cur->getChildByName(seg);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // A path without any name, such as "" or "/", leads nowhere and gives null, not this node.
    return cur == this ? nullptr : const_cast<Node*>(cur);
}

Node* Node::findDescendantByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    // Direct children are all checked before any subtree, so a direct child wins over a deeper
    // node of the same name under an earlier sibling.
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    for (auto& c : children_)
        if (Node* n = c->findDescendantByName(name)) return n;
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    localZ_ = z;
    if (parent_) {
        // A new arrival number puts the node after the siblings already at that z-order; setting
        // the same z again returns above and keeps its place.
        orderOfArrival_ = ++g_arrival;
        parent_->childrenDirty_ = true;
    }
}

void Node::renewArrival() {
    orderOfArrival_ = ++g_arrival;
    if (parent_) parent_->childrenDirty_ = true;
}

// ---- geometry
Affine Node::getNodeToParentTransform() const {
    // The cached transform holds until a setter for position, anchor, size, scale or rotation
    // marks it dirty.
    if (!dirty_) return cachedTransform_;
    // Clockwise degrees. Unturned (most nodes): the sine of a zero angle is that zero.
    const float rad = rotation_ == 0 ? -rotation_ : -rotation_ * float(M_PI) / 180.0f;
    // The angle was negated to turn clockwise with y pointing up: at 90 degrees cs is 0 and sn is
    // -1, so (1, 0) maps to (0, -1).
    const float cs = rad == 0 ? 1.0f : std::cos(rad), sn = rad == 0 ? rad : std::sin(rad);
    Affine t;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    // The anchor is the point that lands on the position and stays put under scale and rotation.
    // For size 100x50, anchor (0.5, 0.5) and position (200, 100), unscaled and unturned, the
    // translation is (150, 75). When the anchor is ignored, the local origin takes that part.
    Vec2 ap = ignoreAnchor_ ? Vec2{} : getAnchorPointInPoints();
    // position - R*S*anchor
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    cachedTransform_ = t;
    dirty_ = false;
    return t;
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, so a point goes through the nearest parent first.
    // The product is not cached; the walk is repeated on each call.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect({0, 0, size_.width, size_.height});
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().applyRect({0, 0, size_.width, size_.height});
}

bool Node::hitTest(const Vec2& world) const {
    // Testing in node space fits the rectangle as it is turned and scaled, not the larger upright
    // box around it.
    Vec2 p = convertToNodeSpace(world);
    return Rect(0, 0, size_.width, size_.height).containsPoint(p);
}

// ---- colour
void Node::setOpacity(uint8_t o) {
    opacity_ = o;
    // A parent counts only if it cascades; otherwise 255 leaves the node's own opacity unchanged.
    uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Rounds down: an opacity of 128 under a parent at 128 gives 16384 / 255 = 64.
    displayedOpacity_ = uint8_t(unsigned(opacity_) * parentOpacity / 255);
    if (cascadeOpacity_)
        for (auto& c : children_) c->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setCascadeOpacityEnabled(bool v) {
    if (cascadeOpacity_ == v) return;
    cascadeOpacity_ = v;
    // Switching off sends 255 down, which returns the children to their own opacity.
    for (auto& c : children_) c->updateDisplayedOpacity(v ? displayedOpacity_ : 255);
}

void Node::setColor(const Color3B& c) {
    color_ = c;
    Color3B parentColor = (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& p) {
    // Each channel is scaled like opacity, with white as the neutral parent: 166 under 128 gives
    // 83.
    displayedColor_ = {uint8_t(unsigned(color_.r) * p.r / 255), uint8_t(unsigned(color_.g) * p.g / 255),
                       uint8_t(unsigned(color_.b) * p.b / 255)};
    if (cascadeColor_)
        for (auto& c : children_) c->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeColorEnabled(bool v) {
    if (cascadeColor_ == v) return;
    cascadeColor_ = v;
    for (auto& c : children_) c->updateDisplayedColor(v ? displayedColor_ : Color3B::WHITE);
}

// ---- life cycle
void Node::onEnter() {
    // Set before the children enter: a child added by one of their handlers is not in the copy
    // below, and gets its onEnter from addChild because running_ is already true.
    running_ = true;
    sched().resumeTarget(this);
    actions().resumeTarget(this);
    // A copy, because onEnter handlers may change children_; it also holds references to the nodes
    // still to be entered.
    std::vector<RefPtr<Node>> kids = children_;
    for (auto& c : kids) c->onEnter();
}

void Node::onExit() {
    std::vector<RefPtr<Node>> kids = children_;
    // Children leave before their parent, the reverse of onEnter. Callbacks and actions are
    // paused, not dropped, so a node removed without cleanup can resume them when it enters again.
    for (auto& c : kids) c->onExit();
    running_ = false;
    sched().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<RefPtr<Node>> kids = children_;
    for (auto& c : kids) c->cleanup();
}

// ---- scheduling
void Node::scheduleUpdate(int priority) {
    // Registered as paused while the node is not running; onEnter resumes it. The lambda holds a
    // bare `this`, which is why the destructor unschedules.
    sched().scheduleUpdate([this](float dt) { update(dt); }, this, priority, !running_);
}
void Node::unscheduleUpdate() { sched().unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> cb, float interval, const std::string& key) {
    sched().schedule(std::move(cb), this, interval, Scheduler::REPEAT_FOREVER, 0.0f, !running_, key);
}
void Node::schedule(std::function<void(float)> cb, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    sched().schedule(std::move(cb), this, interval, repeat, delay, !running_, key);
}
void Node::scheduleOnce(std::function<void(float)> cb, float delay, const std::string& key) {
    sched().schedule(std::move(cb), this, 0.0f, 0, delay, !running_, key);
}
void Node::unschedule(const std::string& key) { sched().unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return sched().isScheduled(key, this); }
void Node::unscheduleAllCallbacks() { sched().unscheduleAllForTarget(this); }

// ---- actions
Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action started before the node enters waits, paused, for onEnter.
    actions().addAction(action, this, !running_);
    return action;
}
void Node::stopAction(Action* action) { actions().removeAction(action); }
void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }
void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actions().getNumberOfRunningActionsInTarget(this); }

// ---- drawing
void Node::visit(Renderer& renderer, const Affine& parentTransform) {
    // Hides the whole subtree, since children are reached only from here.
    if (!visible_) return;
    Affine world = parentTransform * getNodeToParentTransform();
    // A childless node visited as the root takes the longer way below, so that the counter is
    // raised while it draws.
    if (children_.empty() && g_visiting > 0) { // a leaf inside a visit: nothing to sort or hold
        draw(renderer, world);
        return;
    }
    sortChildren();
    // Drawing code may change the tree: what leaves it stays alive until the
    // outermost visit ends (see retire).
    ++g_visiting;
    // An index, not an iterator: drawing may add children and make the vector reallocate. The sort
    // has put negative z-orders first, so the first loop stops where this node's own drawing
    // belongs.
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) children_[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
    if (--g_visiting == 0 && !retired().empty()) {
        // Swapped out first, so that the shared list is already empty when the held nodes are
        // released and their destructors run.
        std::vector<RefPtr<Node>> done;
        done.swap(retired());
    }
}

} // namespace engine
