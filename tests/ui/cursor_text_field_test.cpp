/*
 * Checks where a text field's caret stands and when it shows, by driving a real field and reading
 * the caret's bar. Text changes and focus reach the caret through the field's own events, so the
 * tests never move the bar themselves. The expected position is the field's left edge, plus half a
 * font size for each ASCII character and a full one for each GBK character, plus a gap of 2.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "ui/CursorTextField.h"

namespace {

using engine::ui::TextField;

class Caret : public testsupport::EngineFixture {
protected:
    // The field has to exist first, as the caret is created from it.
    void SetUp() override {
        EngineFixture::SetUp();
        field_ = TextField::create("", "msyh.ttf", 18);
        field_->setAnchorPoint({0, 0.5f}); // its x is where its text begins
        field_->setPosition(100, 40);
        scene()->addChild(field_.get());
        caret_ = CursorTextField::createWithTextField(field_.get(), "msyh.ttf", 18);
        scene()->addChild(caret_.get());
    }
    engine::Node* bar() { return caret_->getCursorSprite(); }
    engine::RefPtr<TextField> field_;
    engine::RefPtr<CursorTextField> caret_;
};

// In password mode a Chinese character counts as half: two characters at size 20 give 2 * 10, so x
// is 100 + 20 + 2.
TEST_F(Caret, WidthCountsGbkCharactersFullAndAsciiHalf) {
    struct Row {
        const char* utf8;
        bool password;
        int fontSize;
        int x;
    } rows[] = {
        {"", false, 18, 100 + 2},
        {"\xE4\xB8\xAD\xE6\x96\x87" "abc", false, 18, 100 + 2 * 18 + 3 * 9 + 2}, // two GBK + three ASCII
        {"abcde", true, 20, 100 + 50 + 2},
        {"\xE4\xB8\xAD" "a", true, 20, 100 + 20 + 2},  // password mode counts characters
        {"a", false, 17, 100 + 8 + 2},                  // half of an odd size rounds down
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.utf8);
        // A new caret for each row, since the font size is fixed at creation.
        auto c = CursorTextField::createWithTextField(field_.get(), "msyh.ttf", r.fontSize);
        field_->setPasswordEnabled(r.password);
        field_->setString(r.utf8);
        EXPECT_EQ(c->getContentWidth(), r.x);
    }
}

TEST_F(Caret, StandsAfterTheTextOfAFieldAnchoredAnywhere) {
    // The field's x is its centre (or its right edge): the text still begins at its left edge.
    for (float anchor : {0.5f, 1.0f}) {
        SCOPED_TRACE(anchor);
        field_->setAnchorPoint({anchor, 0.5f});
        field_->attachWithIME();
        field_->insertText("abcd");
        const float left = field_->getBoundingBox().getMinX();
        ASSERT_GT(field_->getContentSize().width, 10);
        // Four ASCII characters at size 18 take 4 * 9.
        EXPECT_EQ(bar()->getPositionX(), int(left + 4 * 9 + 2));
        field_->detachWithIME();
        field_->setString("");
    }
}

TEST_F(Caret, FollowsTheFieldsEventsAndStopsBlinkingForGood) {
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_EQ(bar()->getPositionY(), 42);
    EXPECT_EQ(bar()->getContentSize().width, 2);
    EXPECT_EQ(bar()->getContentSize().height, 18);
    // The blink action already runs while the bar is hidden.
    EXPECT_EQ(bar()->getNumberOfRunningActions(), 1u);

    field_->attachWithIME();
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_EQ(bar()->getPositionX(), 102);
    field_->insertText("ab");
    EXPECT_EQ(bar()->getPositionX(), 102 + 18);
    advance(200, 20); // blinking: faded out after 0.2 s
    EXPECT_LT(bar()->getOpacity(), 50);

    // Deleting hides the bar and ends the blink; the next insert shows it again, steady.
    field_->deleteBackward();
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_EQ(bar()->getPositionX(), 102 + 9);
    EXPECT_EQ(bar()->getNumberOfRunningActions(), 0u);

    field_->insertText("c");
    EXPECT_TRUE(bar()->isVisible());
    uint8_t steady = bar()->getOpacity();
    advance(400, 20);
    EXPECT_EQ(bar()->getOpacity(), steady); // not blinking again
    field_->detachWithIME();
    EXPECT_FALSE(bar()->isVisible());
}

} // namespace
