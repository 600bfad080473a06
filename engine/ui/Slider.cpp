/*
 * Keeps a whole-number percent and turns it into the places of three pictures, and turns touches
 * back into a percent. Every change of percent, size or picture ends in layoutParts, which works
 * everything out afresh from percent_ and maxPercent_. Press and move go through percentAt and
 * setPercent before the listener is told, so a handler reads the new value.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/ui/Visual.h"

namespace engine::ui {

Slider::Slider() {
    ignoreSize_ = true;
    setTouchEnabled(true);
    setAnchorPoint({0.5f, 0.5f});
}

RefPtr<Slider> Slider::create(const std::string& bar, const std::string& ball) {
    auto s = make<Slider>();
    s->loadBarTexture(bar);
    s->loadSlidBallTextures(ball);
    return s;
}

void Slider::loadBarTexture(const std::string& file) {
    barFile_ = file;
    if (bar_) removeProtectedChild(bar_);
    bar_ = visual::picture(file);
    barSize_ = bar_ ? visual::pictureSize(bar_) : Size();
    // The layers -3, -2 and -1 keep bar, progress and ball in this order from back to front,
    // whichever is loaded first.
    if (bar_) addProtectedChild(bar_, -3);
    if (ignoreSize_) ignoreContentAdaptWithSize(true);
    else layoutParts();
}

void Slider::loadProgressBarTexture(const std::string& file) {
    progressFile_ = file;
    if (progress_) removeProtectedChild(progress_);
    progress_ = visual::picture(file);
    progressRect_ = progress_ ? visual::pictureRect(progress_) : Rect();
    if (progress_) addProtectedChild(progress_, -2);
    layoutParts();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    ballNormal_ = normal;
    ballPressed_ = pressed;
    ballDisabled_ = disabled;
    if (ball_) removeProtectedChild(ball_);
    ball_ = visual::picture(normal);
    if (ball_) addProtectedChild(ball_, -1);
    layoutParts();
}

Size Slider::getVirtualRendererSize() const { return bar_ ? barSize_ : customSize_; }

void Slider::setMaxPercent(int max) {
    // Kept at 1 or more because layoutParts divides by it. setPercent then clamps again: at 80, a
    // new maximum of 50 gives 50.
    maxPercent_ = max > 0 ? max : 1;
    setPercent(percent_);
}

void Slider::setPercent(int percent) {
    percent_ = percent < 0 ? 0 : percent > maxPercent_ ? maxPercent_ : percent;
    layoutParts();
}

void Slider::onSizeChanged() { layoutParts(); }

void Slider::layoutParts() {
    const Size& s = getContentSize();
    float f = static_cast<float>(percent_) / static_cast<float>(maxPercent_);
    if (bar_) {
        bar_->setPosition(s.width / 2, s.height / 2);
        visual::fitPicture(bar_, s, false);
    }
    if (progress_) {
        progress_->setAnchorPoint({0, 0.5f});
        progress_->setPosition(0, s.height / 2);
        visual::showPart(progress_, progressRect_, s, f, false);
    }
    if (ball_) ball_->setPosition(s.width * f, s.height / 2);
}

int Slider::percentAt(const Vec2& world) const {
    // Can return values outside the range, as a drag may leave the slider; setPercent clamps them.
    // With width 200 and maximum 100, x = 51 gives 25.5, floored to 25. A slider without width
    // keeps its percent, which avoids dividing by zero.
    float w = getContentSize().width;
    if (w <= 0) return percent_;
    float x = convertToNodeSpace(world).x;
    return static_cast<int>(std::floor(x / w * static_cast<float>(maxPercent_)));
}

void Slider::fire(EventType t) {
    // Holds the slider until the callback returns, even if the handler drops the last other
    // reference.
    RefPtr<Slider> keep = this;
    if (eventCallback_) eventCallback_(this, t);
}

void Slider::pushDownEvent() {
    Widget::pushDownEvent();
    setPercent(percentAt(getTouchBeganPosition()));
    fire(EventType::ON_SLIDEBALL_DOWN);
    fire(EventType::ON_PERCENTAGE_CHANGED);
}

void Slider::moveEvent() {
    Widget::moveEvent();
    setPercent(percentAt(getTouchMovePosition()));
    fire(EventType::ON_PERCENTAGE_CHANGED);
}

void Slider::releaseUpEvent() {
    Widget::releaseUpEvent();
    fire(EventType::ON_SLIDEBALL_UP);
}

void Slider::cancelUpEvent() {
    Widget::cancelUpEvent();
    fire(EventType::ON_SLIDEBALL_CANCEL);
}

void Slider::copySpecialProperties(const Widget& model) {
    Widget::copySpecialProperties(model);
    auto& m = static_cast<const Slider&>(model);
    // Set before the percent, which would otherwise be clamped to this slider's old maximum.
    maxPercent_ = m.maxPercent_;
    loadBarTexture(m.barFile_);
    loadProgressBarTexture(m.progressFile_);
    loadSlidBallTextures(m.ballNormal_, m.ballPressed_, m.ballDisabled_);
    setPercent(m.percent_);
}

} // namespace engine::ui
