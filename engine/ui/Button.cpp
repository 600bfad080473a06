/*
 * Shows one of up to three pictures according to the press state, with an optional text title
 * above them, all as protected children. Loading a picture swaps the child, fits the pictures to
 * the content size and then refreshes the press state. That order matters, because showState sets
 * the normal picture's final scale, zoom included.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Visual.h"

namespace engine::ui {

Button::Button() {
    setTouchEnabled(true);
    setAnchorPoint({0.5f, 0.5f});
    ignoreSize_ = true;
}

RefPtr<Button> Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    auto b = make<Button>();
    b->loadTextures(normal, pressed, disabled);
    return b;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

namespace {
// The old child is removed while the slot still names it; a null next just leaves the slot empty.
void replace(Widget* owner, RefPtr<Node>& slot, RefPtr<Node> next) {
    if (slot) owner->removeProtectedChild(slot);
    slot = std::move(next);
    if (slot) owner->addProtectedChild(slot, -2);
}
} // namespace

void Button::loadTextureNormal(const std::string& file) {
    normalFile_ = file;
    replace(this, normal_, visual::picture(file, scale9_, capInsets_));
    // Without a picture the old size stays, but getVirtualRendererSize reads it only while normal_
    // is set.
    if (normal_) pictureSize_ = visual::pictureSize(normal_);
    if (ignoreSize_) ignoreContentAdaptWithSize(true);
    else layoutRenderers();
    updatePressState();
}

void Button::loadTexturePressed(const std::string& file) {
    pressedFile_ = file;
    replace(this, pressed_, visual::picture(file, scale9_, capInsets_));
    layoutRenderers();
    updatePressState();
}

void Button::loadTextureDisabled(const std::string& file) {
    disabledFile_ = file;
    replace(this, disabled_, visual::picture(file, scale9_, capInsets_));
    layoutRenderers();
    updatePressState();
}

void Button::setScale9Enabled(bool on) {
    if (on == scale9_) return;
    scale9_ = on;
    // Cleared before the reload, since loadTextureNormal tests it. Turning the mode off again does
    // not set it back.
    if (on) ignoreSize_ = false;
    loadTextures(normalFile_, pressedFile_, disabledFile_);
}

void Button::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
    // The insets are given to a picture when it is made, so a change needs a reload; with scale9
    // off they wait for setScale9Enabled.
    if (scale9_) loadTextures(normalFile_, pressedFile_, disabledFile_);
}

Size Button::getVirtualRendererSize() const {
    if (normal_) return pictureSize_;
    if (title_) return visual::textSize(title_);
    return customSize_;
}

// Makes the title on first use and restyles it afterwards. The colour, size and font setters come
// here only when a title exists, so styling alone adds no child; setTitleText makes one even for
// an empty text.
void Button::ensureTitle() {
    visual::TextStyle st;
    st.font = titleFontName_;
    st.size = titleFontSize_;
    st.color = titleColor_;
    st.hAlign = visual::HAlign::CENTER;
    st.vAlign = visual::VAlign::CENTER;
    if (!title_) {
        title_ = visual::text(titleText_, st);
        title_->setAnchorPoint({0.5f, 0.5f});
        addProtectedChild(title_, 1);
    } else {
        visual::setText(title_, titleText_, st);
    }
    layoutRenderers();
}

void Button::setTitleText(const std::string& text) {
    titleText_ = text;
    ensureTitle();
}
void Button::setTitleColor(const Color3B& c) {
    titleColor_ = c;
    if (title_) ensureTitle();
}
void Button::setTitleFontSize(float size) {
    titleFontSize_ = size;
    if (title_) ensureTitle();
}
void Button::setTitleFontName(const std::string& name) {
    titleFontName_ = name;
    if (title_) ensureTitle();
}

void Button::layoutRenderers() {
    const Size& s = getContentSize();
    for (Node* r : {normal_.get(), pressed_.get(), disabled_.get()}) {
        if (!r) continue;
        r->setPosition(s.width / 2, s.height / 2);
        visual::fitPicture(r, s, scale9_);
    }
    if (title_) title_->setPosition(s.width / 2, s.height / 2);
}

void Button::onSizeChanged() { layoutRenderers(); }

// States are 0 normal, 1 pressed and 2 disabled. A state without its own picture shows the normal
// one, and if that is missing too, nothing but the title.
void Button::showState(int state) {
    shownState_ = state;
    Node* shown = normal_.get();
    if (state == 1 && pressed_) shown = pressed_.get();
    if (state == 2 && disabled_) shown = disabled_.get();
    for (Node* r : {normal_.get(), pressed_.get(), disabled_.get()})
        if (r) r->setVisible(r == shown);
    // Without a pressed picture the normal one zooms.
    float zoom = (state == 1 && !pressed_ && pressedAction_) ? 1 + zoomScale_ : 1;
    if (normal_) {
        Size p = visual::pictureSize(normal_);
        const Size& s = getContentSize();
        // A plain picture is stretched to the content size and zoomed in one factor: 100 wide in a
        // content width of 150 with zoomScale_ 0.1 gives 1.1 * 150 / 100 = 1.65 when pressed. A
        // side of 0 takes the zoom alone, avoiding a division by zero.
        if (scale9_) normal_->setScale(zoom);
        else normal_->setScale(p.width > 0 ? zoom * s.width / p.width : zoom, p.height > 0 ? zoom * s.height / p.height : zoom);
    }
    if (title_) title_->setScale(zoom);
}

void Button::onPressStateChangedToNormal() { showState(0); }
void Button::onPressStateChangedToPressed() { showState(1); }
void Button::onPressStateChangedToDisabled() { showState(2); }

void Button::copySpecialProperties(const Widget& model) {
    Widget::copySpecialProperties(model);
    auto& m = static_cast<const Button&>(model);
    // The scale9 settings are copied before loadTextures, which builds the pictures from them, and
    // the title style before setTitleText, which builds the title from it. The model must be a
    // Button, as the cast is unchecked.
    scale9_ = m.scale9_;
    capInsets_ = m.capInsets_;
    pressedAction_ = m.pressedAction_;
    zoomScale_ = m.zoomScale_;
    titleFontName_ = m.titleFontName_;
    titleFontSize_ = m.titleFontSize_;
    titleColor_ = m.titleColor_;
    loadTextures(m.normalFile_, m.pressedFile_, m.disabledFile_);
    if (m.title_) setTitleText(m.titleText_);
}

} // namespace engine::ui
