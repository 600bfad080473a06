/*
 * Edits one line of text typed by the user and shows it, its mask or a placeholder through a
 * label, with an optional blinking caret. A field takes typed text only between attachWithIME and
 * detachWithIME, and g_attached lets one field at a time hold the input. Edits change text_, then
 * refresh redraws label and caret, and only then is the listener told.
 */
#include "engine/ui/TextField.h"

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/core/Log.h"
#include "engine/render/Label.h"

namespace engine::ui {

namespace {
// Not an owning pointer; detaching and the destructor clear it so that it does not outlive its
// field.
TextField* g_attached = nullptr;
constexpr int kCaretBlinkTag = 0x7e57;
} // namespace

TextField::TextField() {
    ignoreSize_ = true;
    setTouchEnabled(true);
    setAnchorPoint({0.5f, 0.5f});
    label_ = visual::text("", style_);
    label_->setAnchorPoint({0.5f, 0.5f});
    addProtectedChild(label_);
    refresh();
}

TextField::~TextField() {
    // Cleared by hand rather than through detachWithIME, whose event would take a new reference to
    // an object already being destroyed.
    if (g_attached == this) g_attached = nullptr;
    releaseTextInputFocus(this);
}

RefPtr<TextField> TextField::create(const std::string& placeholder, const std::string& font, float size) {
    auto f = make<TextField>();
    f->style_.font = font;
    f->style_.size = size;
    f->setPlaceHolder(placeholder);
    return f;
}

TextField* TextField::getAttached() { return g_attached; }

std::string TextField::getDisplayedText() const {
    // Tested before the password switch, so the placeholder is shown unmasked.
    if (text_.empty()) return placeholder_;
    if (!password_) return text_;
    std::string m = visual::utf8Prefix(mask_.empty() ? std::string("*") : mask_, 1);
    std::string out;
    // One mask per character, not per byte: a text of three characters shows as "***" even if some
    // take several bytes.
    for (size_t i = 0, n = visual::utf8Length(text_); i < n; ++i) out += m;
    return out;
}

void TextField::refresh() {
    visual::TextStyle st = style_;
    Color4B c = text_.empty() ? placeholderColor_ : textColor_;
    st.color = {c.r, c.g, c.b};
    st.alpha = c.a;
    if (!ignoreSize_) st.area = getContentSize();
    visual::setText(label_, getDisplayedText(), st);
    if (ignoreSize_) Node::setContentSize(getVirtualRendererSize());
    // Called directly so that label and caret move even when the size stayed the same.
    onSizeChanged();
}

Size TextField::getVirtualRendererSize() const {
    Size s = visual::textSize(label_);
    if (s.height < style_.size) s.height = style_.size; // an empty field keeps one line
    return s;
}

void TextField::onSizeChanged() {
    if (!label_) return;
    const Size& s = getContentSize();
    label_->setPosition(s.width / 2, s.height / 2);
    if (caret_) caret_->setPosition(caretX() + 1, s.height / 2);
}

float TextField::caretX() const {
    if (text_.empty()) return 0;
    // The caret stands after the typed text, wherever the field's alignment
    // puts the text in a field of a fixed size.
    const float field = getContentSize().width;
    // The field is as wide as its text here, so the text's end is the right edge.
    if (ignoreSize_) return field;
    visual::TextStyle line = style_;
    line.area = Size();
    // Measures the shown text, masked or not, with a throwaway label that has no area. For a text
    // of 80 in a field of 200 the caret stands at 80, 140 or 200 for left, centre and right; a
    // longer text leaves it at the field's edge.
    const float width = std::min(visual::textSize(visual::text(getDisplayedText(), line).get()).width, field);
    switch (style_.hAlign) {
    case visual::HAlign::LEFT: return width;
    case visual::HAlign::CENTER: return (field + width) / 2;
    case visual::HAlign::RIGHT: return field;
    }
    return width;
}

void TextField::setString(const std::string& text) {
    // A maximum of 0 means no limit. Text set from code is cut like typed text, but fires no
    // event.
    text_ = maxLengthEnabled_ && maxLength_ > 0 ? visual::utf8Prefix(text, static_cast<size_t>(maxLength_)) : text;
    refresh();
}

void TextField::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refresh();
}
void TextField::setPlaceHolderColor(const Color4B& c) {
    placeholderColor_ = c;
    refresh();
}
void TextField::setTextColor(const Color4B& c) {
    textColor_ = c;
    refresh();
}
void TextField::setFontSize(float size) {
    style_.size = size;
    refresh();
}
void TextField::setFontName(const std::string& name) {
    style_.font = name;
    refresh();
}
void TextField::setTextHorizontalAlignment(visual::HAlign a) {
    style_.hAlign = a;
    refresh();
}
void TextField::setTextVerticalAlignment(visual::VAlign a) {
    style_.vAlign = a;
    refresh();
}

void TextField::setPasswordEnabled(bool on) {
    password_ = on;
    refresh();
}
void TextField::setPasswordStyleText(const std::string& mask) {
    mask_ = mask.empty() ? "*" : visual::utf8Prefix(mask, 1);
    refresh();
}

void TextField::setMaxLengthEnabled(bool on) {
    maxLengthEnabled_ = on;
    // Setting the text again cuts what is already there to the limit.
    if (on) setString(text_);
}
void TextField::setMaxLength(int length) {
    maxLength_ = length > 0 ? length : 0;
    // The length also works the switch: 5 turns the limit on, 0 or less turns it off.
    setMaxLengthEnabled(maxLength_ > 0);
}

void TextField::setCursorEnabled(bool on) {
    cursor_ = on;
    if (on && !caret_) {
        visual::TextStyle st = style_;
        caret_ = visual::text("|", st);
        caret_->setAnchorPoint({0, 0.5f});
        caret_->setVisible(false);
        addProtectedChild(caret_, 1);
        onSizeChanged();
    }
    // The caret shows only while the field is attached; attachWithIME makes it visible later.
    if (caret_) caret_->setVisible(on && attached_);
}

bool TextField::isCaretVisible() const { return caret_ && caret_->isVisible(); }

void TextField::fire(EventType t) {
    // Keeps the field alive while the handler runs, should the handler release it.
    RefPtr<TextField> keep = this;
    if (eventCallback_) eventCallback_(this, t);
}

void TextField::attachWithIME() {
    if (attached_) return;
    // The former field detaches first, so its event arrives before this one's, and its clearing of
    // g_attached cannot wipe the new value.
    if (g_attached && g_attached != this) g_attached->detachWithIME();
    attached_ = true;
    g_attached = this;
    setTextInputFocus(this);
    if (caret_ && cursor_) {
        caret_->setVisible(true);
        auto blink = RepeatForever::create(Sequence::create({FadeOut::create(0.25f), FadeIn::create(0.25f)}));
        blink->setTag(kCaretBlinkTag);
        // Stops a blink left running, so that two never fade the caret at once.
        caret_->stopActionByTag(kCaretBlinkTag);
        caret_->runAction(blink);
    }
    fire(EventType::ATTACH_WITH_IME);
}

void TextField::detachWithIME() {
    if (!attached_) return;
    // Cleared before the event, so a handler that detaches again returns at the top.
    attached_ = false;
    if (g_attached == this) g_attached = nullptr;
    releaseTextInputFocus(this);
    if (caret_) {
        caret_->stopActionByTag(kCaretBlinkTag);
        caret_->setVisible(false);
    }
    fire(EventType::DETACH_WITH_IME);
}

void TextField::insertText(const std::string& utf8) {
    if (!attached_) return;
    std::u32string codes;
    // Decoded only to check it; the bytes themselves are added below.
    if (!Label::utf8ToUtf32(utf8, codes)) {
        log("ui: typed text that is not UTF-8 was ignored");
        return;
    }
    std::string add;
    bool lineEnd = false;
    // Going byte by byte cannot split a character, since every byte of a multi-byte UTF-8
    // character is 0x80 or more. A line end stops the loop: "ab\ncd" adds "ab", drops the rest and
    // then detaches the field.
    for (char c : utf8) {
        if (c == '\n' || c == '\r') {
            lineEnd = true;
            break;
        }
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) continue;
        add += c;
    }
    if (maxLengthEnabled_ && maxLength_ > 0) {
        size_t have = visual::utf8Length(text_);
        // The comparison keeps the unsigned subtraction from wrapping when the text is already
        // full. With a limit of 5 and 3 characters present, "abcd" adds "ab".
        size_t room = have >= static_cast<size_t>(maxLength_) ? 0 : maxLength_ - have;
        add = visual::utf8Prefix(add, room);
    }
    if (!add.empty()) {
        text_ += add;
        refresh();
        fire(EventType::INSERT_TEXT);
    }
    // Comes last, so the listener hears of the inserted text before the detach.
    if (lineEnd) detachWithIME();
}

void TextField::deleteBackward() {
    // An empty field fires no delete event.
    if (!attached_ || text_.empty()) return;
    text_ = visual::utf8DropLast(text_);
    refresh();
    fire(EventType::DELETE_BACKWARD);
}

void TextField::releaseUpEvent() {
    Widget::releaseUpEvent();
    attachWithIME();
}

void TextField::onExit() {
    // A field leaving the scene gives up the input, and its listener hears of it before the base
    // class handles the exit.
    detachWithIME();
    Widget::onExit();
}

void TextField::copySpecialProperties(const Widget& model) {
    Widget::copySpecialProperties(model);
    auto& m = static_cast<const TextField&>(model);
    style_ = m.style_;
    textColor_ = m.textColor_;
    placeholderColor_ = m.placeholderColor_;
    placeholder_ = m.placeholder_;
    password_ = m.password_;
    mask_ = m.mask_;
    maxLengthEnabled_ = m.maxLengthEnabled_;
    maxLength_ = m.maxLength_;
    setCursorEnabled(m.cursor_);
    // Last, because it cuts the text to the copied limit and its refresh uses the style, colours
    // and mask set above.
    setString(m.text_);
}

} // namespace engine::ui
