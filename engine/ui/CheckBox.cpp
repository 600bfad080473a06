/*
 * Builds the box from two protected child pictures and keeps the cross's visibility in step with
 * selected_. Loading replaces both nodes, measures them, sizes the widget and then reapplies the
 * selection; a size change centres and fits both again. A touch release flips the state through
 * setSelected before the listener hears of it.
 */
#include "engine/ui/CheckBox.h"

#include "engine/ui/Visual.h"

namespace engine::ui {

CheckBox::CheckBox() {
    ignoreSize_ = true;
    setTouchEnabled(true);
    setAnchorPoint({0.5f, 0.5f});
}

RefPtr<CheckBox> CheckBox::create(const std::string& background, const std::string& cross) {
    auto c = make<CheckBox>();
    c->loadTextures(background, cross);
    return c;
}

void CheckBox::loadTextures(const std::string& background, const std::string& cross) {
    backgroundFile_ = background;
    crossFile_ = cross;
    if (background_) removeProtectedChild(background_);
    if (cross_) removeProtectedChild(cross_);
    background_ = visual::picture(background);
    cross_ = visual::picture(cross);
    // The background decides the size; the cross counts only when there is no background, and with
    // neither the size is empty. It is set before the sizing step below because
    // getVirtualRendererSize reports it.
    pictureSize_ = background_ ? visual::pictureSize(background_) : cross_ ? visual::pictureSize(cross_) : Size();
    if (background_) addProtectedChild(background_, -2);
    if (cross_) addProtectedChild(cross_, -1);
    if (ignoreSize_) ignoreContentAdaptWithSize(true);
    else onSizeChanged();
    // The new cross node has not seen the stored state yet.
    setSelected(selected_);
}

Size CheckBox::getVirtualRendererSize() const {
    return background_ || cross_ ? pictureSize_ : customSize_;
}

void CheckBox::setSelected(bool selected) {
    selected_ = selected;
    if (cross_) cross_->setVisible(selected);
}

void CheckBox::onSizeChanged() {
    const Size& s = getContentSize();
    for (Node* r : {background_.get(), cross_.get()})
        if (r) {
            r->setPosition(s.width / 2, s.height / 2);
            visual::fitPicture(r, s, false);
        }
}

void CheckBox::releaseUpEvent() {
    Widget::releaseUpEvent();
    setSelected(!selected_);
    // Holds a reference so the box outlives a listener that drops the last other one.
    RefPtr<CheckBox> keep = this;
    if (eventCallback_) eventCallback_(this, selected_ ? EventType::SELECTED : EventType::UNSELECTED);
}

void CheckBox::copySpecialProperties(const Widget& model) {
    Widget::copySpecialProperties(model);
    auto& m = static_cast<const CheckBox&>(model);
    loadTextures(m.backgroundFile_, m.crossFile_);
    setSelected(m.selected_);
}

} // namespace engine::ui
