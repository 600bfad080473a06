/*
 * Shows one picture as a protected child and rebuilds it when the file, the nine-slice switch or
 * the insets in use change. The work centres on loadTexture, which drops the old node, measures
 * the new one and either adopts its size or fits it to the present size through onSizeChanged.
 */
#include "engine/ui/ImageView.h"

#include "engine/ui/Visual.h"

namespace engine::ui {

ImageView::ImageView() {
    ignoreSize_ = true;
    setAnchorPoint({0.5f, 0.5f});
}

RefPtr<ImageView> ImageView::create(const std::string& file) {
    auto v = make<ImageView>();
    v->loadTexture(file);
    return v;
}

bool ImageView::loadTexture(const std::string& file) {
    file_ = file;
    if (picture_) removeProtectedChild(picture_);
    picture_ = visual::picture(file, scale9_, capInsets_);
    pictureSize_ = picture_ ? visual::pictureSize(picture_) : Size();
    if (picture_) addProtectedChild(picture_, -1);
    if (ignoreSize_) ignoreContentAdaptWithSize(true);
    else onSizeChanged();
    return picture_ != nullptr;
}

Size ImageView::getVirtualRendererSize() const { return picture_ ? pictureSize_ : customSize_; }

void ImageView::setScale9Enabled(bool on) {
    if (on == scale9_) return;
    scale9_ = on;
    // A nine-slice picture stretches to a size given from outside, so following the picture's own
    // size ends here. Switching off does not turn it on again.
    if (on) ignoreSize_ = false;
    loadTexture(file_);
}

void ImageView::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
    if (scale9_) loadTexture(file_);
}

void ImageView::onSizeChanged() {
    if (!picture_) return;
    const Size& s = getContentSize();
    picture_->setPosition(s.width / 2, s.height / 2);
    visual::fitPicture(picture_, s, scale9_);
}

void ImageView::copySpecialProperties(const Widget& model) {
    Widget::copySpecialProperties(model);
    auto& m = static_cast<const ImageView&>(model);
    // Set directly, not through the setters, so the picture is built once with both values in
    // place.
    scale9_ = m.scale9_;
    capInsets_ = m.capInsets_;
    if (!m.file_.empty()) loadTexture(m.file_);
}

} // namespace engine::ui
