/*
 * Keeps an ordered list of widgets alongside the inner container's children and turns that order
 * into positions. Insertions and removals change just the list and the node tree; placement waits
 * for doLayout, which item reads and the scroll view's drawing trigger. That pass adopts stray
 * children, drops entries that have left the container, sizes the container and then places the
 * items along the flow. The container must be sized before placing, because a column is measured
 * down from its top edge.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

ListView::ListView() { setDirection(Direction::VERTICAL); }

// An item can be detached through the node tree without the list being told, so its parent pointer
// decides whether it still belongs.
void ListView::prune() {
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [this](const RefPtr<Widget>& w) { return w->getParent() != inner_.get(); }),
                 items_.end());
}

void ListView::pushBackItem(Widget* item) {
    if (!item || item->getParent() == inner_.get()) return;
    // This reference keeps the item alive between leaving its old parent and joining the new one.
    RefPtr<Widget> keep = item;
    item->removeFromParentAndCleanup(false);
    inner_->addChild(item);
    items_.push_back(keep);
}

void ListView::insertItem(Widget* item, size_t index) {
    if (!item || item->getParent() == inner_.get()) return; // already an item
    prune();
    RefPtr<Widget> keep = item;
    item->removeFromParentAndCleanup(false);
    inner_->addChild(item);
    // An index past the end is cut to the size: with 3 items, index 10 inserts at 3. Pruning first
    // makes the index count live items only.
    items_.insert(items_.begin() + static_cast<long>(std::min(index, items_.size())), keep);
}

void ListView::removeItem(size_t index) {
    prune();
    if (index >= items_.size()) return;
    // Held because the erase below drops the list's own reference before the container is asked to
    // remove the widget.
    RefPtr<Widget> w = items_[index];
    items_.erase(items_.begin() + static_cast<long>(index));
    inner_->removeChild(w);
}

void ListView::removeLastItem() {
    prune();
    if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    prune();
    auto old = std::move(items_);
    items_.clear();
    for (auto& w : old) inner_->removeChild(w);
}

std::vector<Widget*> ListView::getItems() {
    doLayout();
    std::vector<Widget*> out;
    out.reserve(items_.size());
    for (auto& w : items_) out.push_back(w.get());
    return out;
}

Widget* ListView::getItem(size_t index) {
    doLayout();
    return index < items_.size() ? items_[index].get() : nullptr;
}

long ListView::getIndex(const Widget* item) {
    prune();
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return static_cast<long>(i);
    return -1;
}

size_t ListView::getItemCount() {
    prune();
    return items_.size();
}

void ListView::doLayout() {
    adoptChildren();
    prune();
    // Widgets put into the inner container by other means become items too.
    if (inner_->getChildrenCount() != items_.size()) {
        // Adopted widgets go to the end of the list, in the container's child order. Children that
        // are not widgets stay in the container but are never placed.
        for (auto& c : inner_->getChildren()) {
            auto* w = dynamic_cast<Widget*>(c.get());
            if (w && std::none_of(items_.begin(), items_.end(), [w](auto& i) { return i.get() == w; }))
                items_.push_back(w);
        }
    }
    bool vertical = getDirection() != Direction::HORIZONTAL;
    const Size view = getContentSize();
    auto sizeOf = [](const Widget* w) {
        const Size& s = w->getContentSize();
        return Size(s.width * std::fabs(w->getScaleX()), s.height * std::fabs(w->getScaleY()));
    };
    float total = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        Size s = sizeOf(items_[i]);
        // The margin counts between items only: three items 50 high with margin 10 give 50 + 60 +
        // 60 = 170.
        total += (vertical ? s.height : s.width) + (i ? margin_ : 0);
    }
    setInnerContainerSize(vertical ? Size(view.width, total) : Size(total, view.height));
    // Read back rather than taken from the total, since the container is never made smaller than
    // the view.
    const Size in = inner_->getContentSize();
    float cursor = vertical ? in.height : 0;
    for (auto& w : items_) {
        Size s = sizeOf(w);
        Vec2 a = w->getAnchorPoint();
        Vec2 p;
        if (vertical) {
            // With a container 300 high, an item 50 high and anchor 0.5, y is 300 - 25 = 275; a
            // margin of 10 then moves the cursor to 240.
            p.y = cursor - (1 - a.y) * s.height;
            // A gravity meant for the other axis falls through to centring.
            switch (gravity_) {
            case Gravity::LEFT: p.x = a.x * s.width; break;
            case Gravity::RIGHT: p.x = in.width - (1 - a.x) * s.width; break;
            default: p.x = in.width / 2 + (a.x - 0.5f) * s.width; break;
            }
            cursor -= s.height + margin_;
        } else {
            p.x = cursor + a.x * s.width;
            switch (gravity_) {
            case Gravity::TOP: p.y = in.height - (1 - a.y) * s.height; break;
            case Gravity::BOTTOM: p.y = a.y * s.height; break;
            default: p.y = in.height / 2 + (a.y - 0.5f) * s.height; break;
            }
            cursor += s.width + margin_;
        }
        w->setPosition(p);
    }
}

void ListView::copySpecialProperties(const Widget& model) {
    ScrollView::copySpecialProperties(model);
    auto& m = static_cast<const ListView&>(model);
    margin_ = m.margin_;
    gravity_ = m.gravity_;
}

void ListView::copyClonedChildren(const Widget& model) {
    auto& m = static_cast<const ListView&>(model);
    // Skips ScrollView's version, which would copy the inner children itself; pushBackItem
    // registers each clone in list order instead. The parent test passes over entries that have
    // left the const model, which cannot be pruned here.
    Layout::copyClonedChildren(model);
    for (auto& w : m.items_)
        if (w->getParent() == m.inner_.get()) pushBackItem(w->clone());
}

} // namespace engine::ui
