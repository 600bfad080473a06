/*
 * Draws a container in steps: visit places the flowing children, pushes a clip rectangle if wanted
 * and then visits the subtree. The background colour and picture are protected children, so the
 * flow skips them; updateBackground matches them to the content size after a background or size
 * change. The layout type is only stored when set, and the next doLayout acts on it.
 */
#include "engine/ui/Layout.h"

#include <cmath>

#include "engine/core/Renderer.h"

#include "engine/ui/Visual.h"

namespace engine::ui {

Layout::Layout() = default;

void Layout::setLayoutType(Type t) { type_ = t; }

void Layout::setBackGroundColorType(BackGroundColorType t) {
    colorType_ = t;
    updateBackground();
}
void Layout::setBackGroundColor(const Color3B& c) {
    bgColor_ = c;
    updateBackground();
}
void Layout::setBackGroundColorOpacity(uint8_t o) {
    bgOpacity_ = o;
    updateBackground();
}

bool Layout::setBackGroundImage(const std::string& file) {
    bgFile_ = file;
    if (bgImage_) removeProtectedChild(bgImage_);
    bgImage_ = visual::picture(file, bgScale9_, bgCapInsets_);
    // A very low z order keeps the picture under the children; the colour rectangle uses a value
    // one lower still, so it stays behind the picture.
    if (bgImage_) addProtectedChild(bgImage_, -0x7ffffff0);
    updateBackground();
    return bgImage_ != nullptr;
}

void Layout::setBackGroundImageScale9Enabled(bool on) {
    if (on == bgScale9_) return;
    bgScale9_ = on;
    if (!bgFile_.empty()) setBackGroundImage(bgFile_);
}

void Layout::setBackGroundImageCapInsets(const Rect& insets) {
    bgCapInsets_ = insets;
    if (bgScale9_ && !bgFile_.empty()) setBackGroundImage(bgFile_);
}

void Layout::updateBackground() {
    const Size& s = getContentSize();
    if (colorType_ == BackGroundColorType::SOLID) {
        if (!bgRect_) {
            bgRect_ = visual::solidRect(bgColor_, bgOpacity_, s);
            addProtectedChild(bgRect_, -0x7ffffff1);
        } else {
            visual::setSolidRect(bgRect_, bgColor_, bgOpacity_, s);
        }
    } else if (bgRect_) {
        removeProtectedChild(bgRect_);
        bgRect_ = nullptr;
    }
    if (bgImage_) {
        bgImage_->setPosition(s.width / 2, s.height / 2);
        visual::fitPicture(bgImage_, s, bgScale9_);
    }
}

void Layout::onSizeChanged() { updateBackground(); }

// The cursor is the edge where the next child starts: it runs down from the top in a vertical flow
// and right from 0 in a horizontal one. Example: area height 300, child height 50, anchor y 0.5,
// margins 10 above and 5 below. The child's top is 290, its position 290 - 25 = 265, and the
// cursor moves to 290 - 50 - 5 = 235.
void Layout::layoutLinear(Node* container, const Size& area, Type type) {
    if (!container || type == Type::ABSOLUTE) return;
    float cursor = type == Type::VERTICAL ? area.height : 0;
    for (auto& c : container->getChildren()) {
        auto* w = dynamic_cast<Widget*>(c.get());
        if (!w || isProtectedChild(w)) continue;
        const Margin& m = w->getLayoutMargin();
        Size cs = w->getContentSize();
        // The scale counts towards the room a child takes, but its sign does not, so a mirrored
        // child keeps its place in the flow.
        float wdt = cs.width * std::fabs(w->getScaleX()), hgt = cs.height * std::fabs(w->getScaleY());
        Vec2 a = w->getAnchorPoint();
        Vec2 p;
        if (type == Type::VERTICAL) {
            float top = cursor - m.top;
            p.y = top - (1 - a.y) * hgt;
            switch (w->getLayoutGravity()) {
            case Gravity::RIGHT: p.x = area.width - m.right - (1 - a.x) * wdt; break;
            case Gravity::CENTER_HORIZONTAL: p.x = area.width / 2 + (a.x - 0.5f) * wdt; break;
            default: p.x = m.left + a.x * wdt; break;
            }
            cursor = top - hgt - m.bottom;
        } else {
            float left = cursor + m.left;
            p.x = left + a.x * wdt;
            switch (w->getLayoutGravity()) {
            case Gravity::BOTTOM: p.y = m.bottom + a.y * hgt; break;
            case Gravity::CENTER_VERTICAL: p.y = area.height / 2 + (a.y - 0.5f) * hgt; break;
            default: p.y = area.height - m.top - (1 - a.y) * hgt; break;
            }
            cursor = left + wdt + m.right;
        }
        w->setPosition(p);
    }
}

void Layout::doLayout() { layoutLinear(layoutContainer(), getContentSize(), type_); }

// Laying out on each visit picks up children that were added, resized or scaled since the last
// one. An invisible layout returns first, so its children keep their old positions until it is
// shown or doLayout is called.
void Layout::visit(Renderer& renderer, const Affine& parentTransform) {
    if (!isVisible()) return;
    doLayout();
    visitClipped(renderer, parentTransform);
}

void Layout::visitClipped(Renderer& renderer, const Affine& parentTransform) {
    if (!clipping_) {
        Widget::visit(renderer, parentTransform);
        return;
    }
    const Size& s = getContentSize();
    // The clip needs this node's own transform, so it is worked out here, while Widget::visit
    // still gets the parent's. Each pushClip must be matched by the popClip after the subtree, or
    // the clip would also cut later nodes.
    Affine world = parentTransform * getNodeToParentTransform();
    renderer.pushClip(world.applyRect({0, 0, s.width, s.height}), this);
    Widget::visit(renderer, parentTransform);
    renderer.popClip();
}

void Layout::copySpecialProperties(const Widget& model) {
    Widget::copySpecialProperties(model);
    auto& m = static_cast<const Layout&>(model);
    // Plain fields go first; the two setters at the end then build the background once from the
    // finished values.
    type_ = m.type_;
    clipping_ = m.clipping_;
    bgColor_ = m.bgColor_;
    bgOpacity_ = m.bgOpacity_;
    bgScale9_ = m.bgScale9_;
    bgCapInsets_ = m.bgCapInsets_;
    setBackGroundColorType(m.colorType_);
    if (!m.bgFile_.empty()) setBackGroundImage(m.bgFile_);
}

} // namespace engine::ui
