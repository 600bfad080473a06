/*
 * Drives widgets with made-up touches and typed text and checks the events, clicks, shown states
 * and strings that come back. Tests put widgets in a touch layer made anew for each test, and
 * touches enter through the director, as a finger's would, and reach the widgets by way of that
 * layer. Typing calls the text field directly. Listeners write what they hear into local strings,
 * vectors or counters, and comparing whole sequences checks order and silence as well as content.
 * Those locals are captured by reference, so a widget must not fire after its test or loop round
 * has ended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextField.h"
#include "engine/ui/WidgetTouchRouter.h"

using namespace engine;
using namespace engine::ui;

namespace {

class WidgetEventsTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        layer_ = WidgetLayer::create();
        scene()->addChild(layer_);
    }
    // A widget of `size` centred on `centre`, in the widget layer.
    template <class W>
    RefPtr<W> place(RefPtr<W> w, Vec2 centre, Size size) {
        // Turned off before the size is set, so that the given size holds and not one taken from
        // the widget's content.
        w->ignoreContentAdaptWithSize(false);
        w->setContentSize(size);
        // The touch points in the tests count on this anchor: a 100 x 40 widget at (200, 200)
        // covers x 150 to 250 and y 180 to 220.
        w->setAnchorPoint({0.5f, 0.5f});
        w->setPosition(centre);
        // Of two widgets on the same spot, the one placed later lies on top; the topmost-widget
        // test builds on that order.
        layer_->addChild(w);
        return w;
    }
    // Calls that leave out the id share id 0, so a Began, Moved and Ended in a row are one
    // finger's gesture.
    void touch(TouchPhase phase, Vec2 p, int id = 0) { director().handleTouchDesign(phase, id, p); }

    RefPtr<WidgetLayer> layer_;
};

// The enum's number picks the letter, so the array must keep the order of TouchEventType and have
// an entry for each value it can be given. The log itself is extended in place; the returned
// string is a copy.
std::string record(std::string& log, Widget::TouchEventType t) {
    static const char* names[] = {"B", "M", "E", "C"};
    log += names[static_cast<int>(t)];
    return log;
}

TEST_F(WidgetEventsTest, ButtonClicksOnlyWhenReleasedOnIt) {
    struct Step {
        TouchPhase phase;
        Vec2 at;
    };
    // The button spans x 150 to 250, y 180 to 220. So (240, 210) is back on it and the release
    // there clicks, while (260, 200) is 10 beside it: that touch never belongs to the button, even
    // though it ends at its centre.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* events;
        int clicks;
    } cases[] = {
        {"tap", {{TouchPhase::Began, {200, 200}}, {TouchPhase::Ended, {200, 200}}}, "BE", 1},
        {"drag off and release outside",
         {{TouchPhase::Began, {200, 200}}, {TouchPhase::Moved, {400, 400}}, {TouchPhase::Ended, {400, 400}}}, "BMC", 0},
        {"drag off and back",
         {{TouchPhase::Began, {200, 200}}, {TouchPhase::Moved, {400, 400}}, {TouchPhase::Moved, {240, 210}},
          {TouchPhase::Ended, {240, 210}}},
         "BMME", 1},
        {"cancelled", {{TouchPhase::Began, {200, 200}}, {TouchPhase::Cancelled, {200, 200}}}, "BC", 0},
        {"began beside it", {{TouchPhase::Began, {260, 200}}, {TouchPhase::Ended, {200, 200}}}, "", 0},
    };
    for (auto& c : cases) {
        auto b = place(Button::create(), {200, 200}, {100, 40});
        std::string events;
        int clicks = 0;
        b->addTouchEventListener([&](Ref*, Widget::TouchEventType t) { record(events, t); });
        // The lambda holds b by reference; a copied RefPtr would make the button own itself
        // through its listener and never be freed.
        b->addClickEventListener([&](Ref* sender) {
            EXPECT_EQ(sender, b.get());
            ++clicks;
        });
        for (auto& s : c.steps) {
            touch(s.phase, s.at);
            // After a move the highlight must agree with the hit test at the finger: off at (400,
            // 400), on again at (240, 210).
            if (s.phase == TouchPhase::Moved) {
                EXPECT_EQ(b->isHighlighted(), b->hitTest(s.at)) << c.what;
            }
        }
        EXPECT_EQ(events, c.events) << c.what;
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_FALSE(b->isHighlighted()) << c.what;
        // The next round puts its button on the same spot, so this one has to leave the layer, and
        // its listeners point at locals that end with the round.
        b->removeFromParent();
    }
}

// One tap on two stacked buttons, counted after each change. The upper takes it alone (1 and 0),
// disabled it lets it through (1 and 1), and without swallowing both click (2 and 2).
TEST_F(WidgetEventsTest, TopmostWidgetTakesTheTouchUnlessDisabledOrNotSwallowing) {
    auto below = place(Button::create(), {200, 200}, {100, 40});
    auto above = place(Button::create(), {200, 200}, {100, 40});
    int belowClicks = 0, aboveClicks = 0;
    below->addClickEventListener([&](Ref*) { ++belowClicks; });
    above->addClickEventListener([&](Ref*) { ++aboveClicks; });
    auto tap = [&] {
        touch(TouchPhase::Began, {200, 200});
        touch(TouchPhase::Ended, {200, 200});
    };
    tap();
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 0);
    above->setEnabled(false);
    EXPECT_EQ(above->getShownState(), 2);
    tap();
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 1);
    above->setEnabled(true);
    above->setSwallowTouches(false);
    tap();
    EXPECT_EQ(aboveClicks, 2);
    EXPECT_EQ(belowClicks, 2);
    // With the upper button hidden and the lower one deaf to touches, no widget is left to take
    // the touch, so the layer must refuse it.
    above->setVisible(false);
    below->setTouchEnabled(false);
    EXPECT_FALSE(layer_->onTouchBegan(uitest::touchAt({200, 200}, 5)));
}

// The shown state is 0 for normal, 1 for pressed and 2 for disabled or not bright. Sliding off the
// button brings back 0 before the finger lifts.
TEST_F(WidgetEventsTest, PressedLookFollowsTheFinger) {
    auto b = place(Button::create(), {200, 200}, {100, 40});
    touch(TouchPhase::Began, {200, 200});
    EXPECT_EQ(b->getShownState(), 1);
    touch(TouchPhase::Moved, {500, 500});
    EXPECT_EQ(b->getShownState(), 0);
    touch(TouchPhase::Ended, {500, 500});
    b->setBright(false);
    EXPECT_EQ(b->getShownState(), 2);
}

TEST_F(WidgetEventsTest, SliderReportsPressChangesAndReleaseOrCancel) {
    auto s = place(Slider::create(), {100, 100}, {200, 20}); // x 0..200
    std::vector<std::pair<Slider::EventType, int>> seen;
    // The percent is read inside the listener, so each entry pairs an event with the value at that
    // moment: the ball-down event already sees the new 25.
    s->addEventListener([&](Ref* sender, Slider::EventType t) {
        seen.push_back({t, static_cast<Slider*>(sender)->getPercent()});
    });
    using E = Slider::EventType;
    // The percent is x / 2 on this 200 wide slider: 50 gives 25 and 150 gives 75. The release at y
    // 105 is still within 90 to 110, so it counts as up, not cancel.
    touch(TouchPhase::Began, {50, 100});
    touch(TouchPhase::Moved, {150, 105});
    touch(TouchPhase::Ended, {150, 105});
    std::vector<std::pair<E, int>> tap = {{E::ON_SLIDEBALL_DOWN, 25}, {E::ON_PERCENTAGE_CHANGED, 25},
                                          {E::ON_PERCENTAGE_CHANGED, 75}, {E::ON_SLIDEBALL_UP, 75}};
    EXPECT_EQ(seen, tap);

    seen.clear();
    touch(TouchPhase::Began, {10, 100});
    touch(TouchPhase::Moved, {300, 300}); // off the slider: clamped to the maximum
    touch(TouchPhase::Ended, {300, 300});
    std::vector<std::pair<E, int>> off = {{E::ON_SLIDEBALL_DOWN, 5}, {E::ON_PERCENTAGE_CHANGED, 5},
                                          {E::ON_PERCENTAGE_CHANGED, 100}, {E::ON_SLIDEBALL_CANCEL, 100}};
    EXPECT_EQ(seen, off);

    // Values set from code are clamped to 0 to 100 and stay silent; only the finger causes events
    // here.
    seen.clear();
    s->setPercent(140);
    EXPECT_EQ(s->getPercent(), 100);
    s->setPercent(-3);
    EXPECT_EQ(s->getPercent(), 0);
    EXPECT_TRUE(seen.empty());
}

TEST_F(WidgetEventsTest, CheckBoxTogglesOnClickOnly) {
    auto c = place(CheckBox::create(), {300, 300}, {30, 30});
    std::vector<CheckBox::EventType> seen;
    c->addEventListener([&](Ref*, CheckBox::EventType t) { seen.push_back(t); });
    // Setting the state from code fires no event. The box now starts selected, which is why the
    // first click below reports UNSELECTED and the second SELECTED.
    c->setSelected(true);
    EXPECT_TRUE(seen.empty());
    for (int i = 0; i < 2; ++i) {
        touch(TouchPhase::Began, {300, 300});
        touch(TouchPhase::Ended, {300, 300});
    }
    // Pressed on the box but released far outside: no click, so no third event, and the box stays
    // selected.
    touch(TouchPhase::Began, {300, 300});
    touch(TouchPhase::Ended, {600, 600});
    EXPECT_EQ(seen, (std::vector<CheckBox::EventType>{CheckBox::EventType::UNSELECTED, CheckBox::EventType::SELECTED}));
    EXPECT_TRUE(c->isSelected());
}

TEST_F(WidgetEventsTest, TheCaretStandsAfterTheTypedTextWhateverTheAlignment) {
    // A field wider than its text: the caret follows the text's end, not the field's right edge.
    auto f = place(TextField::create("", "msyh.ttf", 18), {400, 400}, {300, 30});
    f->setCursorEnabled(true);
    f->attachWithIME();
    EXPECT_FLOAT_EQ(f->getCaret()->getPositionX(), 1) << "an empty field: at its left edge";
    f->insertText("ab");
    // A separate label with the same font and size measures the text, so the expected positions
    // don't depend on fixed glyph widths.
    auto line = engine::Label::createWithTTF("ab", "msyh.ttf", 18);
    const float ab = line->getContentSize().width;
    // The text must have a width and be far narrower than the 300 wide field, or the three
    // alignments could not be told apart.
    ASSERT_GT(ab, 0);
    ASSERT_LT(ab, 100);
    // The caret stands 1 past the text's end. Were the text 20 wide, that would be 21 for left,
    // 161 for centre (the text runs from 140 to 160) and 301 for right.
    struct Row {
        visual::HAlign align;
        float x; // where the caret stands, in the field
    } rows[] = {
        {visual::HAlign::LEFT, ab + 1},
        {visual::HAlign::CENTER, (300 + ab) / 2 + 1},
        {visual::HAlign::RIGHT, 300 + 1},
    };
    for (const Row& r : rows) {
        f->setTextHorizontalAlignment(r.align);
        EXPECT_NEAR(f->getCaret()->getPositionX(), r.x, 0.5f) << int(r.align);
    }
    f->setTextHorizontalAlignment(visual::HAlign::LEFT);
    f->insertText("c");
    EXPECT_GT(f->getCaret()->getPositionX(), ab + 1) << "it moves on with the typing";
    f->deleteBackward();
    EXPECT_NEAR(f->getCaret()->getPositionX(), ab + 1, 0.5f);
}

TEST_F(WidgetEventsTest, TextFieldTypingRespectsMaxLengthAndMask) {
    auto f = place(TextField::create("hint"), {400, 400}, {200, 30});
    std::string ev;
    // Each event adds its enum number as a digit: 0 attach, 1 detach, 2 insert, 3 delete.
    f->addEventListener([&](Ref*, TextField::EventType t) { ev += std::to_string(static_cast<int>(t)); });
    f->setMaxLength(5);
    f->setCursorEnabled(true);
    EXPECT_EQ(f->getDisplayedText(), "hint");

    f->insertText("ab"); // not attached: ignored
    EXPECT_EQ(f->getString(), "");
    f->attachWithIME();
    EXPECT_TRUE(f->isCaretVisible());
    // The steps build on each other. "abc" plus four more characters is cut to five, which take
    // six bytes. The literal is split before "fg" because a hex escape swallows every hex digit
    // after it, and f is one.
    struct Step {
        const char* insert; // null: delete backward
        const char* text;
    } steps[] = {
        {"abc", "abc"},     {"d\xC3\xA9" "fg", "abcd\xC3\xA9"}, // a limit of 5 characters, not bytes
        {"x", "abcd\xC3\xA9"}, {nullptr, "abcd"},                  // deleting takes a whole character
        {"\x01\x7f", "abcd"},  {"\xE4\xB8", "abcd"}, // control bytes and a cut character are dropped
        {"\xE4\xB8\xAD", "abcd\xE4\xB8\xAD"},
    };
    for (auto& s : steps) {
        if (s.insert) f->insertText(s.insert);
        else f->deleteBackward();
        EXPECT_EQ(f->getString(), s.text) << (s.insert ? s.insert : "<delete>");
    }
    EXPECT_EQ(ev, "02232"); // attach, insert, insert, delete, insert; refused inserts fire nothing

    f->setPasswordEnabled(true);
    f->setPasswordStyleText("*");
    // One star for each character, not byte: the text is five characters in seven bytes.
    EXPECT_EQ(f->getDisplayedText(), "*****");
    f->setString("");
    f->deleteBackward(); // nothing to delete: no event
    f->insertText("z\n"); // the line end ends editing
    EXPECT_EQ(f->getString(), "z");
    EXPECT_FALSE(f->isAttached());
    EXPECT_FALSE(f->isCaretVisible());
    EXPECT_EQ(ev, "0223221");
    // The limit also holds for text set from code on a detached field: five characters, the last
    // one a space.
    f->setString("much too long");
    EXPECT_EQ(f->getString(), "much ");
}

// The fields cover y 385 to 415 and 285 to 315, so each tap hits one of them, and (50, 50) hits
// neither. Tapping the second must detach the first, hence its "01".
TEST_F(WidgetEventsTest, OnlyOneTextFieldTakesTheKeyboard) {
    auto a = place(TextField::create(), {400, 400}, {200, 30});
    auto b = place(TextField::create(), {400, 300}, {200, 30});
    std::string evA, evB;
    a->addEventListener([&](Ref*, TextField::EventType t) { evA += std::to_string(static_cast<int>(t)); });
    b->addEventListener([&](Ref*, TextField::EventType t) { evB += std::to_string(static_cast<int>(t)); });
    touch(TouchPhase::Began, {400, 400});
    touch(TouchPhase::Ended, {400, 400});
    EXPECT_EQ(TextField::getAttached(), a.get());
    touch(TouchPhase::Began, {400, 300});
    touch(TouchPhase::Ended, {400, 300});
    EXPECT_EQ(TextField::getAttached(), b.get());
    EXPECT_EQ(evA, "01");
    touch(TouchPhase::Began, {50, 50}); // a touch elsewhere ends editing
    touch(TouchPhase::Ended, {50, 50});
    EXPECT_EQ(TextField::getAttached(), nullptr);
    EXPECT_EQ(evB, "01");
    b->attachWithIME();
    // The local b still holds the field, so it is leaving the scene, not destruction, that gives
    // up the keyboard.
    b->removeFromParent(); // leaving the scene detaches
    EXPECT_EQ(TextField::getAttached(), nullptr);
}

} // namespace
