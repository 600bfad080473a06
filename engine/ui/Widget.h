#pragma once
// The base of every user-interface widget: enabled and touch switches, a hit
// test in world space, touch and click listeners, swallowing, a highlight
// while pressed, parameters for linear layouts and a deep copy for row
// templates.
//
// Touches reach a widget in one of two ways: a layer routes them through
// WidgetTouchRouter (automatic delivery to the topmost touch-enabled widget
// under the finger), or a window forwards them by hand with onTouchBegan /
// onTouchMoved / onTouchEnded / onTouchCancelled. Both run the same code.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Touch.h"

namespace engine::ui {

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    // Where a linear layout (vertical or horizontal layout, list view) puts
    // this widget across its flow, and the space kept around it.
    enum class Gravity { NONE, LEFT, TOP, RIGHT, BOTTOM, CENTER_VERTICAL, CENTER_HORIZONTAL };
    struct Margin {
        float left = 0, top = 0, right = 0, bottom = 0;
    };

    Widget();
    ~Widget() override;
    static RefPtr<Widget> create() { return make<Widget>(); }

    // ---- switches
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Dimmed look (a disabled button shows its disabled picture).
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    // Pressed look; set while a touch that began on the widget stays on it.
    void setHighlighted(bool h);
    bool isHighlighted() const { return highlighted_; }
    // Whether the router offers touches to this widget. Touches forwarded by
    // hand reach it either way.
    virtual void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // A swallowing widget keeps the touch from widgets below it (router only).
    void setSwallowTouches(bool s) { swallowTouches_ = s; }
    bool isSwallowTouches() const { return swallowTouches_; }
    // Whether touch events are also offered to the nearest ancestor widget
    // (so that a scroll view scrolls when a drag starts on one of its rows).
    void setPropagateTouchEvents(bool p) { propagateTouches_ = p; }
    bool isPropagateTouchEvents() const { return propagateTouches_; }

    // ---- hit testing
    // True when the world point lies in the content rectangle and inside every
    // clipping ancestor.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Visible itself and all ancestors.
    bool isAncestorsVisible() const;
    bool isAncestorsEnabled() const;
    // Layouts that clip their children also clip touches (see Layout).
    virtual bool isClippingEnabled() const { return false; }

    // ---- listeners. A widget that gets a listener also gets touches from
    // the router (touch enabled).
    void addTouchEventListener(TouchCallback cb) {
        if (cb) setTouchEnabled(true);
        touchCallback_ = std::move(cb);
    }
    void addClickEventListener(ClickCallback cb) {
        if (cb) setTouchEnabled(true);
        clickCallback_ = std::move(cb);
    }

    // ---- touches (router or forwarded by hand). onTouchBegan returns true
    // when the widget takes the touch.
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    // Called on an ancestor when a descendant widget gets a touch event and
    // propagates it. The default passes it further up.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchMoved_; }
    Vec2 getTouchEndPosition() const { return touchEnded_; }
    // Between a touch-began the widget took and its end.
    bool isTouchInProgress() const { return hitAtBegin_; }

    // ---- linear layouts
    void setLayoutGravity(Gravity g) { gravity_ = g; }
    Gravity getLayoutGravity() const { return gravity_; }
    void setLayoutMargin(const Margin& m) { margin_ = m; }
    const Margin& getLayoutMargin() const { return margin_; }

    // ---- size adaptation: when ignored (the default for picture and text
    // widgets), the content size follows the picture or text.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    void setContentSize(const Size& s) override;
    // The size the widget's picture or text would like to have.
    virtual Size getVirtualRendererSize() const { return getContentSize(); }

    // ---- copies
    // A deep copy of this widget and its subtree (names, tags, geometry,
    // pictures, texts, switches); listeners and running actions are not
    // copied. Widgets of every kind keep their kind.
    RefPtr<Widget> clone() const;

    // Marks a child as part of the widget's own look: not copied by clone(),
    // not an item of a list, not adopted by a scroll view.
    void addProtectedChild(Node* child, int localZOrder = -1);
    void removeProtectedChild(Node* child);
    bool isProtectedChild(const Node* child) const;

    // The widget a node belongs to: the node itself or its nearest ancestor.
    static Widget* ofNode(Node* n);
    Widget* getParentWidget() const;

protected:
    // Makes an empty widget of the same kind.
    virtual RefPtr<Widget> createCloneInstance() const { return make<Widget>(); }
    // Copies the kind's own properties from `model` (each kind calls its base).
    virtual void copySpecialProperties(const Widget& model);
    // Clones the non-protected children of `model` into this widget.
    virtual void copyClonedChildren(const Widget& model);
    // Look changes for the three states; kinds with pictures override.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // After the content size changed (kinds resize their pictures).
    virtual void onSizeChanged() {}
    // Touch hooks: kinds react to the touch before the listeners run.
    virtual void pushDownEvent();
    virtual void moveEvent();
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();
    void propagateTouchEvent(TouchEventType type, Touch* touch);
    void updatePressState();

    bool ignoreSize_ = false;
    Size customSize_;

private:
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool propagateTouches_ = true;
    bool hitAtBegin_ = false;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    Gravity gravity_ = Gravity::NONE;
    Margin margin_;
    std::vector<RefPtr<Node>> protected_;
};

// A copy of any node subtree: widgets through Widget::clone, other nodes
// through the registered copier of their kind, plain nodes by their common
// properties.
RefPtr<Node> cloneNode(const Node* node);
// Copies what every node has (identity, geometry, colour, visibility).
void copyNodeProperties(const Node& from, Node& to);

} // namespace engine::ui
