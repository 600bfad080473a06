/*
 * Draws a thin caret after the text of a text field and moves it on the field's input events. The
 * factory makes the node and runs init, which stores the field, builds the caret child and then
 * registers the listener. Later events reach textFiledEvent, which shows or hides the caret and
 * places it at the x that getContentWidth measures. The field is held as a bare pointer, so it has
 * to be alive whenever that measuring runs.
 */
#include "ui/CursorTextField.h"

#include <vector>

#include "core/CharsetConvert.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

using engine::ui::TextField;

engine::RefPtr<CursorTextField> CursorTextField::createWithTextField(TextField* field, const std::string& fontFile,
                                                                     int fontSize) {
    auto node = engine::make<CursorTextField>();
    node->init(field, fontFile, fontSize);
    return node;
}

void CursorTextField::initTextField(TextField* field, const std::string& fontFile, int fontSize) {
    field_ = field;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
}

bool CursorTextField::init(TextField* field, const std::string& fontFile, int fontSize) {
    // Has to come first: addCursorSprite takes the bar's height from the font size and its y from
    // the field.
    initTextField(field, fontFile, fontSize);
    addCursorSprite();
    // The listener keeps the caret node alive as long as the field can call it.
    engine::RefPtr<CursorTextField> self(this);
    if (field_)
        field_->addEventListener(
            [self](engine::Ref* sender, TextField::EventType type) { self->textFiledEvent(sender, type); });
    return true;
}

void CursorTextField::addCursorSprite() {
    // An all-white bar one pixel wide and as high as the font.
    int height = fontSize_ > 0 ? fontSize_ : 1;
    // Four bytes per pixel, so a font size of 18 needs 72 bytes. A size of zero or less still
    // gives a bar one pixel high.
    std::vector<uint8_t> white(static_cast<size_t>(height) * 4, 0xFF);
    auto texture = engine::Texture2D::create();
    texture->initWithData(white.data(), 1, height);
    auto sprite = engine::Sprite::createWithTexture(texture.get());
    // An empty node stands in when no sprite could be made, so the calls below have something to
    // work on.
    cursor_ = sprite ? engine::RefPtr<engine::Node>(sprite) : engine::Node::create();
    cursor_->setContentSize({2, 18});
    // The height is read from the field once, here; events later update only the x.
    cursor_->setPositionY((field_ ? field_->getPositionY() : 0) + 2);
    addChild(cursor_.get());
    cursor_->setVisible(false);
    blink_ = engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeOut::create(0.2f), engine::FadeIn::create(0.2f)}));
    cursor_->runAction(blink_.get());
}

void CursorTextField::textFiledEvent(engine::Ref* /*sender*/, TextField::EventType type) {
    if (!cursor_) return;
    switch (type) {
    case TextField::EventType::ATTACH_WITH_IME:
    case TextField::EventType::INSERT_TEXT:
        cursor_->setVisible(true);
        cursor_->setPositionX(static_cast<float>(getContentWidth()));
        break;
    case TextField::EventType::DETACH_WITH_IME:
        cursor_->setVisible(false);
        if (blink_) cursor_->stopAction(blink_.get());
        break;
    case TextField::EventType::DELETE_BACKWARD:
        cursor_->setVisible(false);
        if (blink_) cursor_->stopAction(blink_.get());
        cursor_->setPositionX(static_cast<float>(getContentWidth()));
        break;
    }
}

// Returns a position, not a bare width. With font size 20, a left edge at 100 and a text of two
// single-byte and one double-byte characters, it gives 100 + 10 + 10 + 20 + 2 = 142.
int CursorTextField::getContentWidth() {
    if (!field_) return 2;
    int width = 0;
    if (field_->isPasswordEnabled()) {
        // Multiplies before halving, so an odd font size is rounded once for the whole text: 3
        // characters at size 15 give 22.
        width = static_cast<int>(field_->getStringLength()) * fontSize_ / 2;
    } else {
        std::string gbk = CharsetConvert::u2a(field_->getString().c_str());
        for (size_t i = 0; i < gbk.size();) {
            if (static_cast<unsigned char>(gbk[i]) >= 128) {
                width += fontSize_;
                i += 2;
            } else {
                width += fontSize_ / 2;
                i += 1;
            }
        }
    }
    // The text begins at the field's left edge, wherever its anchor lies.
    const float left = field_->getPositionX() -
                       field_->getAnchorPoint().x * field_->getContentSize().width * field_->getScaleX();
    return static_cast<int>(left + static_cast<float>(width) + 2.0f);
}
