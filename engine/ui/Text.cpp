/*
 * Shows a string through one label child and keeps widget and label sizes in step. Setters change
 * text_ or style_ and then call refresh, which either sizes the widget to the text or lays the
 * text out in the widget's fixed size. Outside size changes arrive through onSizeChanged.
 */
#include "engine/ui/Text.h"

namespace engine::ui {

Text::Text() {
    ignoreSize_ = true;
    setAnchorPoint({0.5f, 0.5f});
    label_ = visual::text("", style_);
    label_->setAnchorPoint({0.5f, 0.5f});
    addProtectedChild(label_);
}

RefPtr<Text> Text::create(const std::string& text, const std::string& font, float size) {
    auto t = make<Text>();
    t->style_.font = font;
    t->style_.size = size;
    // The style is filled in directly first, so this one refresh covers font, size and text.
    t->setString(text);
    return t;
}

void Text::refresh() {
    visual::TextStyle st = style_;
    // The area goes into a copy, so style_ itself carries no trace of the widget's size.
    if (!ignoreSize_) st.area = getContentSize();
    visual::setText(label_, text_, st);
    // Measured only after setText, since the size comes from the label.
    if (ignoreSize_) Node::setContentSize(getVirtualRendererSize());
    const Size& s = getContentSize();
    label_->setPosition(s.width / 2, s.height / 2);
}

Size Text::getVirtualRendererSize() const { return visual::textSize(label_); }

void Text::onSizeChanged() {
    // No label exists until the constructor has made it.
    if (!label_) return;
    if (!ignoreSize_) {
        visual::TextStyle st = style_;
        st.area = getContentSize();
        visual::setText(label_, text_, st);
    }
    const Size& s = getContentSize();
    label_->setPosition(s.width / 2, s.height / 2);
}

void Text::setString(const std::string& text) {
    text_ = text;
    refresh();
}
void Text::setFontSize(float size) {
    style_.size = size;
    refresh();
}
void Text::setFontName(const std::string& name) {
    style_.font = name;
    refresh();
}
void Text::setTextColor(const Color4B& c) {
    style_.color = {c.r, c.g, c.b};
    style_.alpha = c.a;
    refresh();
}
void Text::setTextHorizontalAlignment(visual::HAlign a) {
    style_.hAlign = a;
    refresh();
}
void Text::setTextVerticalAlignment(visual::VAlign a) {
    style_.vAlign = a;
    refresh();
}
void Text::enableOutline(const Color4B& c, int width) {
    style_.outline = true;
    style_.outlineColor = {c.r, c.g, c.b};
    style_.outlineWidth = width;
    refresh();
}
void Text::disableOutline() {
    style_.outline = false;
    refresh();
}
void Text::setTextAreaSize(const Size& s) {
    // One missing side is enough to drop the area: 200 x 0 follows the text again.
    if (s.width <= 0 || s.height <= 0) {
        ignoreContentAdaptWithSize(true);
    } else {
        ignoreSize_ = false;
        setContentSize(s);
    }
    refresh();
}

void Text::copySpecialProperties(const Widget& model) {
    Widget::copySpecialProperties(model);
    auto& m = static_cast<const Text&>(model);
    style_ = m.style_;
    // Comes after the style, because it lays the text out with it.
    setString(m.text_);
}

} // namespace engine::ui
