#pragma once
// A scroll view whose inner container holds a list of widget items laid out
// one after another (top to bottom, or left to right), with a margin between
// items and a gravity across the flow. The inner container grows with the
// items. Changes are laid out when something reads items, positions or
// sizes, or draws the list, so a jump right after a change lands on the new
// items and filling a long list stays linear.
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

    ListView();
    static RefPtr<ListView> create() { return make<ListView>(); }

    void pushBackItem(Widget* item);
    // Index past the end appends.
    void insertItem(Widget* item, size_t index);
    // Out-of-range indexes do nothing.
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();
    // The items in list order.
    std::vector<Widget*> getItems();
    Widget* getItem(size_t index);
    // -1 when the widget is not an item.
    long getIndex(const Widget* item);
    size_t getItemCount();

    void setItemsMargin(float m) { margin_ = m; }
    float getItemsMargin() const { return margin_; }
    void setGravity(Gravity g) { gravity_ = g; }
    Gravity getGravity() const { return gravity_; }

    void doLayout() override;

protected:
    RefPtr<Widget> createCloneInstance() const override { return make<ListView>(); }
    void copySpecialProperties(const Widget& model) override;
    void copyClonedChildren(const Widget& model) override;

private:
    void prune();

    std::vector<RefPtr<Widget>> items_;
    float margin_ = 0;
    Gravity gravity_ = Gravity::CENTER_HORIZONTAL;
};

} // namespace engine::ui
