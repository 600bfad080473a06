/*
 * Shows the part of a picture that matches a percentage. Changes of picture, percent, direction or
 * size lead to updateBar, which fits the picture to the content size and cuts it to the filled
 * share. Percent and direction are kept even without a picture and apply once one loads.
 */
#include "engine/ui/LoadingBar.h"

#include <cmath>

#include "engine/ui/Visual.h"

namespace engine::ui {

LoadingBar::LoadingBar() {
    ignoreSize_ = true;
    setAnchorPoint({0.5f, 0.5f});
}

RefPtr<LoadingBar> LoadingBar::create(const std::string& file, float percent) {
    auto b = make<LoadingBar>();
    b->loadTexture(file);
    b->setPercent(percent);
    return b;
}

bool LoadingBar::loadTexture(const std::string& file) {
    file_ = file;
    if (bar_) removeProtectedChild(bar_);
    bar_ = visual::picture(file);
    pictureSize_ = bar_ ? visual::pictureSize(bar_) : Size();
    fullRect_ = bar_ ? visual::pictureRect(bar_) : Rect();
    if (bar_) addProtectedChild(bar_, -1);
    // With a size of its own, the widget keeps it and the new picture is fitted to it.
    if (ignoreSize_) ignoreContentAdaptWithSize(true);
    else onSizeChanged();
    return bar_ != nullptr;
}

Size LoadingBar::getVirtualRendererSize() const { return bar_ ? pictureSize_ : customSize_; }

void LoadingBar::setPercent(float percent) {
    if (std::isnan(percent)) percent = 0;
    percent_ = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    updateBar();
}

void LoadingBar::setDirection(Direction d) {
    direction_ = d;
    updateBar();
}

void LoadingBar::onSizeChanged() { updateBar(); }

void LoadingBar::updateBar() {
    if (!bar_) return;
    const Size& s = getContentSize();
    bool right = direction_ == Direction::RIGHT;
    // The anchor sits on the edge the bar fills from, so that edge stays put as the percentage
    // changes.
    bar_->setAnchorPoint({right ? 1.0f : 0.0f, 0.5f});
    bar_->setPosition(right ? s.width : 0, s.height / 2);
    visual::showPart(bar_, fullRect_, s, percent_ / 100, right);
}

void LoadingBar::copySpecialProperties(const Widget& model) {
    Widget::copySpecialProperties(model);
    auto& m = static_cast<const LoadingBar&>(model);
    direction_ = m.direction_;
    // Direction is set directly above because setPercent, called last, redraws with all three
    // values in place.
    loadTexture(m.file_);
    setPercent(m.percent_);
}

} // namespace engine::ui
