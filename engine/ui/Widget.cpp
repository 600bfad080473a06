/*
 * Carries a touch from the hit test through the highlight and the ancestor widgets to the
 * listeners, and also manages widget size, protected children and deep copies. onTouchBegan
 * decides whether a touch is taken; the later touch methods do nothing unless it was. Each step
 * first updates the look or informs the ancestors, then runs the widget's own hook, which calls
 * the listeners. Copying works down the tree, with clone for widgets and cloneNode for other nodes
 * calling each other as the kinds alternate.
 */
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Scale9Sprite.h"

namespace engine::ui {

Widget::Widget() {
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}
Widget::~Widget() = default;

// ---- switches
void Widget::setEnabled(bool enabled) {
    // Enabling also resets the bright look, while setBright alone changes the look and leaves
    // touch handling as it is.
    enabled_ = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    updatePressState();
}

void Widget::setHighlighted(bool h) {
    // Moves call this repeatedly with the same value; the early return keeps the look hooks from
    // running each time.
    if (h == highlighted_) return;
    highlighted_ = h;
    updatePressState();
}

void Widget::updatePressState() {
    // The disabled look wins over the pressed one, so highlighting a dimmed widget does not change
    // what it shows.
    if (!bright_) onPressStateChangedToDisabled();
    else if (highlighted_) onPressStateChangedToPressed();
    else onPressStateChangedToNormal();
}

// ---- hit testing
bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 p = convertToNodeSpace(worldPoint);
    const Size& s = getContentSize();
    if (!Rect(0, 0, s.width, s.height).containsPoint(p)) return false;
    // A child may stick out of a clipping ancestor, and the part cut off must not react. The point
    // is converted into each ancestor's own space, so their positions and scales count. The
    // widget's own clipping needs no test, as its rectangle was checked above.
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<Widget*>(n);
        if (w && w->isClippingEnabled()) {
            Vec2 q = w->convertToNodeSpace(worldPoint);
            const Size& ws = w->getContentSize();
            if (!Rect(0, 0, ws.width, ws.height).containsPoint(q)) return false;
        }
    }
    return true;
}

bool Widget::isAncestorsVisible() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool Widget::isAncestorsEnabled() const {
    // Starts at the parent, unlike the visibility test; onTouchBegan checks the widget's own
    // switch itself.
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* w = dynamic_cast<Widget*>(n); w && !w->isEnabled()) return false;
    return true;
}

// ---- touches
bool Widget::onTouchBegan(Touch* touch) {
    // Cleared before the checks, so after a refused touch the moves and the end that follow are
    // ignored.
    hitAtBegin_ = false;
    if (!touch || !enabled_ || !isAncestorsVisible() || !isAncestorsEnabled()) return false;
    touchBegan_ = touch->getLocation();
    if (!hitTest(touchBegan_)) return false;
    hitAtBegin_ = true;
    RefPtr<Widget> keep = this; // a listener may remove the widget
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::BEGAN, touch);
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    if (!touch || !hitAtBegin_) return;
    RefPtr<Widget> keep = this;
    touchMoved_ = touch->getLocation();
    // Sliding off removes the highlight and sliding back restores it, so a finger that returns
    // before lifting can still click.
    setHighlighted(hitTest(touchMoved_));
    propagateTouchEvent(TouchEventType::MOVED, touch);
    moveEvent();
}

void Widget::onTouchEnded(Touch* touch) {
    if (!touch || !hitAtBegin_) return;
    // Cleared before any listener runs, so isTouchInProgress is already false inside them and a
    // second end or cancel does nothing.
    hitAtBegin_ = false;
    RefPtr<Widget> keep = this;
    touchEnded_ = touch->getLocation();
    propagateTouchEvent(TouchEventType::ENDED, touch);
    // Read after the ancestors were told and before the highlight is cleared. An ancestor that
    // removes the highlight in interceptTouchEvent thereby turns the release into a cancel, with
    // no click. The position is tested again because the finger may lift at a point no move
    // reported.
    bool inside = highlighted_ && hitTest(touchEnded_);
    setHighlighted(false);
    if (inside) releaseUpEvent();
    else cancelUpEvent();
}

void Widget::onTouchCancelled(Touch* touch) {
    if (!touch || !hitAtBegin_) return;
    hitAtBegin_ = false;
    RefPtr<Widget> keep = this;
    propagateTouchEvent(TouchEventType::CANCELED, touch);
    setHighlighted(false);
    cancelUpEvent();
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // The original sender is passed on unchanged. A widget with propagation off still gets its
    // descendants' events here but ends their way up.
    if (Widget* p = getParentWidget(); p && isPropagateTouchEvents()) p->interceptTouchEvent(type, sender, touch);
}

void Widget::propagateTouchEvent(TouchEventType type, Touch* touch) {
    if (!propagateTouches_) return;
    if (Widget* p = getParentWidget()) p->interceptTouchEvent(type, this, touch);
}

void Widget::pushDownEvent() {
    if (touchCallback_) touchCallback_(this, TouchEventType::BEGAN);
}

void Widget::moveEvent() {
    if (touchCallback_) touchCallback_(this, TouchEventType::MOVED);
}

void Widget::releaseUpEvent() {
    // The touch listener hears of the end before the click listener runs. Callers hold a reference
    // to the widget, so it outlives a first listener that removes it from its parent.
    if (touchCallback_) touchCallback_(this, TouchEventType::ENDED);
    if (clickCallback_) clickCallback_(this);
}

void Widget::cancelUpEvent() {
    if (touchCallback_) touchCallback_(this, TouchEventType::CANCELED);
}

// ---- size
void Widget::ignoreContentAdaptWithSize(bool ignore) {
    ignoreSize_ = ignore;
    // Calls the Node version because the widget's own setter would overwrite customSize_. A size
    // of 200 x 50 set earlier therefore returns when ignoring is switched off.
    Node::setContentSize(ignore ? getVirtualRendererSize() : customSize_);
    onSizeChanged();
}

void Widget::setContentSize(const Size& s) {
    // The requested size is remembered even while it is ignored, so it can take effect later.
    customSize_ = s;
    Node::setContentSize(ignoreSize_ ? getVirtualRendererSize() : s);
    onSizeChanged();
}

// ---- protected children
void Widget::addProtectedChild(Node* child, int localZOrder) {
    if (!child) return;
    // Entries whose node went elsewhere are dropped.
    protected_.erase(std::remove_if(protected_.begin(), protected_.end(),
                                    [this](const RefPtr<Node>& n) { return n->getParent() != this; }),
                     protected_.end());
    addChild(child, localZOrder);
    // Adding a child that is already listed must not create a second entry.
    if (!isProtectedChild(child)) protected_.push_back(child);
}

void Widget::removeProtectedChild(Node* child) {
    if (!child) return;
    // The list and the parent both give up their references below; this one keeps the node alive
    // until removeChild has finished.
    RefPtr<Node> keep = child;
    protected_.erase(std::remove_if(protected_.begin(), protected_.end(),
                                    [child](const RefPtr<Node>& n) { return n.get() == child; }),
                     protected_.end());
    removeChild(child);
}

bool Widget::isProtectedChild(const Node* child) const {
    // The parent is checked too, since the list may still hold a node that has moved elsewhere.
    if (!child || child->getParent() != this) return false;
    return std::any_of(protected_.begin(), protected_.end(), [child](const RefPtr<Node>& n) { return n.get() == child; });
}

// The search includes the node itself, which is why getParentWidget starts it from the parent.
Widget* Widget::ofNode(Node* n) {
    for (; n; n = n->getParent())
        if (auto* w = dynamic_cast<Widget*>(n)) return w;
    return nullptr;
}

Widget* Widget::getParentWidget() const { return ofNode(getParent()); }

// ---- copies
RefPtr<Widget> Widget::clone() const {
    RefPtr<Widget> w = createCloneInstance();
    // The order matters. The node properties leave out a widget's size, copySpecialProperties
    // brings the ignore switch, and setContentSize needs that switch to choose between the custom
    // and the renderer size. Children come last, when the copy has its size.
    copyNodeProperties(*this, *w);
    w->copySpecialProperties(*this);
    w->setContentSize(customSize_);
    w->copyClonedChildren(*this);
    return w;
}

// Highlight, touch progress and listeners are left out, so a copy made during a press starts
// unpressed.
void Widget::copySpecialProperties(const Widget& m) {
    enabled_ = m.enabled_;
    bright_ = m.bright_;
    touchEnabled_ = m.touchEnabled_;
    swallowTouches_ = m.swallowTouches_;
    propagateTouches_ = m.propagateTouches_;
    gravity_ = m.gravity_;
    margin_ = m.margin_;
    customSize_ = m.customSize_;
    ignoreSize_ = m.ignoreSize_;
}

void Widget::copyClonedChildren(const Widget& model) {
    for (auto& c : model.getChildren()) {
        // Skipped so that parts of the model's own look do not turn up in the copy as ordinary
        // children.
        if (model.isProtectedChild(c.get())) continue;
        if (RefPtr<Node> copy = cloneNode(c.get())) addChild(copy, c->getLocalZOrder(), c->getTag());
    }
}

void copyNodeProperties(const Node& from, Node& to) {
    to.setName(from.getName());
    to.setTag(from.getTag());
    to.setLocalZOrder(from.getLocalZOrder());
    to.setGlobalZOrder(from.getGlobalZOrder());
    to.setVisible(from.isVisible());
    to.setAnchorPoint(from.getAnchorPoint());
    to.setIgnoreAnchorPointForPosition(from.isIgnoreAnchorPointForPosition());
    to.setPosition(from.getPosition());
    to.setScale(from.getScaleX(), from.getScaleY());
    to.setRotation(from.getRotation());
    to.setCascadeOpacityEnabled(from.isCascadeOpacityEnabled());
    to.setCascadeColorEnabled(from.isCascadeColorEnabled());
    to.setOpacity(from.getOpacity());
    to.setColor(from.getColor());
    to.setBlendFunc(from.getBlendFunc());
    to.setFlippedX(from.isFlippedX());
    to.setFlippedY(from.isFlippedY());
    // Setting a widget's size would record the current size, perhaps only that of its picture, as
    // its custom size; clone sets the right one.
    if (!dynamic_cast<const Widget*>(&from)) to.setContentSize(from.getContentSize());
}

namespace {
// A node of the same drawing kind showing the same picture or text.
RefPtr<Node> copyOfKind(const Node* node) {
    if (auto* s9 = dynamic_cast<const Scale9Sprite*>(node)) {
        Rect whole({0, 0}, s9->getOriginalSize());
        // The source area is rebuilt from the first slice's origin and the original size: origin
        // 100, 40 and size 60 x 30 give that rectangle in the texture. Without a first slice the
        // origin stays 0, 0.
        if (Sprite* first = s9->getSlice(0)) whole.origin = first->getTextureRect().origin;
        if (auto c = Scale9Sprite::createWithTexture(s9->getTexture(), whole, s9->getCapInsets())) {
            c->setContentSize(s9->getContentSize());
            return c;
        }
        // If the nine-slice cannot be made, an empty node takes its place, so the copied tree
        // keeps its shape.
        return make<Node>();
    }
    if (auto* s = dynamic_cast<const Sprite*>(node)) {
        RefPtr<Sprite> c = s->getTexture() ? Sprite::createWithTexture(s->getTexture(), s->getTextureRect()) : Sprite::create();
        if (!c) c = Sprite::create();
        c->setGLProgramState(s->getGLProgramState());
        return c;
    }
    if (auto* l = dynamic_cast<const Label*>(node)) {
        auto c = Label::create();
        if (l->getLabelType() != Label::LabelType::TTF)
            log("ui: copy of a bitmap-font label \"%s\" is a plain text", l->getString().c_str());
        c->setTTFConfig(l->getTTFConfig());
        c->setTextColor(l->getTextColor());
        if (l->getOutlineSize() > 0) c->enableOutline(l->getOutlineColor(), l->getOutlineSize());
        c->setAdditionalKerning(l->getAdditionalKerning());
        c->setAlignment(l->getHorizontalAlignment(), l->getVerticalAlignment());
        c->setDimensions(l->getDimensions().width, l->getDimensions().height);
        c->setMaxLineWidth(l->getMaxLineWidth());
        c->setString(l->getString());
        return c;
    }
    return make<Node>();
}
} // namespace

RefPtr<Node> cloneNode(const Node* node) {
    if (!node) return nullptr;
    // Widgets are handled first so that each copies itself as its own kind, even below a plain
    // node.
    if (auto* w = dynamic_cast<const Widget*>(node)) return w->clone();
    RefPtr<Node> copy = copyOfKind(node);
    bool sized = dynamic_cast<const Sprite*>(node) || dynamic_cast<const Label*>(node);
    // The copied sprite or label already has the size of its picture or text. copyNodeProperties
    // overwrites it with the source's size, so it is saved here and put back afterwards.
    Size own = copy->getContentSize();
    copyNodeProperties(*node, *copy);
    if (sized) copy->setContentSize(own);
    if (dynamic_cast<const Scale9Sprite*>(node)) return copy; // its slices are its own
    for (auto& c : node->getChildren())
        if (RefPtr<Node> cc = cloneNode(c.get())) copy->addChild(cc, c->getLocalZOrder(), c->getTag());
    return copy;
}

} // namespace engine::ui
