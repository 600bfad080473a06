/*
 * Checks the prompt box through its manager, which outlives the single test. A test gives SetData
 * a kind, a text and a callback, puts the box up with Show, then sends touches straight to
 * TouchDown and TouchUp and reads the widgets back. Typed text reaches the caller through the
 * global g_strCallBackInput, and g_boPasswordChat takes part in the choice to mask the field, so
 * the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CharsetConvert.h"
#include "images/Palette.h"
#include "support/LayoutChecker.h"
#include "tests/ui/UiWindowFixture.h"
#include "ui/PromptManager.h"

namespace {

using uitest::touchAt;

// Texts go into the manager as GBK and come back from the labels as UTF-8, so inputs pass through
// here while expected texts stay plain literals.
std::string Gbk(const char* utf8) { return CharsetConvert::u2a(utf8); }

class PromptBox : public uitest::UiFixture {
protected:
    void SetUp() override {
        // The base goes first because scene() is used right after it. Init then ties the shared
        // manager to this test's own layer.
        UiFixture::SetUp();
        hud_ = engine::Layer::create();
        scene()->addChild(hud_.get());
        p()->Init(hud_.get());
        g_boPasswordChat = false;
        g_strCallBackInput.clear();
    }
    void TearDown() override {
        // The callbacks in these tests capture locals by reference. Storing a null one drops the
        // last of them, so no later touch can call into a test body that has ended.
        p()->SetData(PROMPT_OK, "", nullptr);
        p()->Close();
        g_boPasswordChat = false;
        g_strCallBackInput.clear();
        UiFixture::TearDown();
    }
    PromptManager* p() { return PromptManager::GetInstance(); }
    // Half the size is a point in the node's own space, (50, 20) for a node of 100 by 40. The
    // conversion to world space makes it usable as a touch position whatever the parents' offsets
    // are.
    engine::Vec2 centreOf(engine::Node* n) {
        const engine::Size s = n->getContentSize();
        return n->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    // Presses and releases the button with `tag`; what TouchDown and TouchUp said.
    std::pair<bool, bool> press(int tag) {
        auto t = touchAt(centreOf(p()->GetButton(tag)));
        const bool down = p()->TouchDown(t.get());
        const bool up = p()->TouchUp(t.get());
        return {down, up};
    }
    // A null widget counts as not shown, so the result of a lookup can be passed in directly.
    bool shown(engine::Node* n) { return n && n->isVisible(); }

    // The reference held here keeps the layer alive when a test takes it out of the scene and puts
    // it back later.
    engine::RefPtr<engine::Layer> hud_;
};

TEST_F(PromptBox, LayoutHoldsEveryWidgetTheBoxLooksUp) {
    // Each entry is a path below the layout's root; a part after the colon names the widget type
    // expected there.
    EXPECT_TRUE(testsupport::checkLayout(
        "Prompt.csb", {"backGround", "backGround/Text:Text", "backGround/cancel_btn:Button", "backGround/OK_btn:Button",
                       "backGround/determine_btn:Button", "backGround/InputTips:Text",
                       "backGround/TextField:TextField", "backGround/BG"}));
    EXPECT_TRUE(testsupport::checkLayout("PromptUI.csb", {"bg"}));
    auto strip = PromptUI::createNode();
    ASSERT_NE(strip, nullptr);
    EXPECT_NE(strip->GetBg(), nullptr);
    EXPECT_EQ(logsContaining("missing"), 0u);
    // The one child is the box's root, which Init hung on the layer before any prompt was asked
    // for.
    EXPECT_EQ(hud_->getChildrenCount(), 1u);
    EXPECT_EQ(p()->GetRoot()->getLocalZOrder(), 10000);
    EXPECT_FALSE(p()->IsPresence());
    EXPECT_FALSE(shown(p()->GetInputBG()));
}

TEST_F(PromptBox, EachKindShowsItsWidgets) {
    struct Row {
        int kind;
        bool message, tips, bg, field, cancel, confirm, ok;
    } rows[] = {
        {PROMPT_OK, true, false, false, false, false, false, true},
        {PROMPT_CANCEL_CONFIRM, true, false, false, false, true, true, false},
        {PROMPT_INPUT_OK, false, true, true, true, true, false, true},
        {PROMPT_INPUT_CONFIRM, false, true, true, true, true, true, false},
    };
    // The rows run on the same box, so each also proves that SetData hides what the kind before it
    // showed: the third row must take away the message and the confirm button of the second.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        p()->SetData(r.kind, "x", nullptr);
        p()->Show();
        EXPECT_TRUE(p()->IsPresence());
        EXPECT_EQ(shown(p()->GetText()), r.message);
        EXPECT_EQ(shown(p()->GetInputTips()), r.tips);
        EXPECT_EQ(shown(p()->GetInputBG()), r.bg);
        EXPECT_EQ(shown(p()->GetTextField()), r.field);
        EXPECT_EQ(shown(p()->GetButton(PROMPT_BTN_CANCEL)), r.cancel);
        EXPECT_EQ(shown(p()->GetButton(PROMPT_BTN_CONFIRM)), r.confirm);
        EXPECT_EQ(shown(p()->GetButton(PROMPT_BTN_OK)), r.ok);
        p()->Close();
    }
    // Centred on the visible area, in whole units.
    EXPECT_EQ(p()->GetRoot()->getPosition(), engine::Vec2(410, 230));
}

TEST_F(PromptBox, ColourNumberBeforeASlashColoursTheMessage) {
    // The first slash ends the colour and the next one ends the text: "12/30 ..." gives colour 12
    // and keeps "30 ...", while "250/.../x" loses its "x". 506 is 256 + 250, so its lowest byte is
    // 250. White rows after coloured ones show that no colour is carried over on the same label.
    struct Row {
        int kind;
        std::string text;
        std::string shownUtf8;
        engine::Color3B colour;
    } rows[] = {
        {PROMPT_OK, "5/hello", "hello", ColorToColor3B(5)},
        {PROMPT_OK, "hello", "hello", engine::Color3B::WHITE},
        {PROMPT_OK, "250/" + Gbk("背包已满") + "/x", "背包已满", ColorToColor3B(250)}, // later pieces dropped
        {PROMPT_OK, "506/a", "a", ColorToColor3B(250)},                          // lowest byte counts
        {PROMPT_OK, "12/30 " + Gbk("开始"), "30 开始", ColorToColor3B(12)},
        // Only digits right before the slash make a colour: other texts are shown whole.
        {PROMPT_OK, "abc/def", "abc/def", engine::Color3B::WHITE},
        {PROMPT_OK, "-3/x", "-3/x", engine::Color3B::WHITE},
        {PROMPT_OK, "5 /x", "5 /x", engine::Color3B::WHITE},
        {PROMPT_OK, "/x", "/x", engine::Color3B::WHITE},
        {PROMPT_OK, "7/", "", ColorToColor3B(7)},
        {PROMPT_INPUT_OK, "249/" + Gbk("请输入"), "请输入", ColorToColor3B(249)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        p()->SetData(r.kind, r.text, nullptr);
        // The input kinds are numbered above 1 and put their text in the tips label; the message
        // kinds use the text label.
        engine::ui::Text* target = r.kind > 1 ? p()->GetInputTips() : p()->GetText();
        EXPECT_EQ(target->getString(), r.shownUtf8);
        const engine::Color4B c = target->getTextColor();
        EXPECT_EQ(engine::Color3B(c.r, c.g, c.b), r.colour);
    }
}

TEST_F(PromptBox, ReleasingAButtonHidesTheBoxAndHandsItsTagToTheCallback) {
    struct Row {
        int kind;
        int button;
    } rows[] = {{PROMPT_OK, PROMPT_BTN_OK},
                {PROMPT_CANCEL_CONFIRM, PROMPT_BTN_CANCEL},
                {PROMPT_CANCEL_CONFIRM, PROMPT_BTN_CONFIRM},
                {PROMPT_INPUT_OK, PROMPT_BTN_OK},
                {PROMPT_INPUT_CONFIRM, PROMPT_BTN_CONFIRM}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.kind << " " << r.button);
        std::vector<int> got;
        p()->SetData(r.kind, "q", [&](int b) { got.push_back(b); });
        p()->Show();
        engine::ui::Button* b = p()->GetButton(r.button);
        auto t = touchAt(centreOf(b));
        ASSERT_TRUE(p()->TouchDown(t.get()));
        EXPECT_FLOAT_EQ(b->getScale(), 0.8f);
        // The release point is far from the button, so TouchUp has to go by the button remembered
        // from TouchDown.
        t->moveTo({0, 0}); // released anywhere
        EXPECT_TRUE(p()->TouchUp(t.get()));
        EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
        EXPECT_FALSE(p()->IsPresence());
        // Comparing the whole list also catches a second call for the same release.
        EXPECT_EQ(got, std::vector<int>{r.button});
    }
}

TEST_F(PromptBox, PressesOutsideVisibleButtonsDoNothing) {
    int calls = 0;
    p()->SetData(PROMPT_OK, "q", [&](int) { ++calls; });
    p()->Show();
    auto away = touchAt({5, 5});
    EXPECT_FALSE(p()->TouchDown(away.get()));
    EXPECT_FALSE(p()->TouchUp(away.get()));
    // A hidden button does not answer, even where it would be.
    auto onHidden = touchAt(centreOf(p()->GetButton(PROMPT_BTN_CONFIRM)));
    EXPECT_FALSE(p()->TouchDown(onHidden.get()));
    EXPECT_FALSE(p()->TouchUp(onHidden.get()));
    EXPECT_TRUE(p()->IsPresence());
    // OK alone sits in the middle of the box; beside cancel it moves back.
    EXPECT_FLOAT_EQ(p()->GetButton(PROMPT_BTN_OK)->getPositionX(), 230);
    // This replaces a callback that was never answered. The zero count at the end therefore covers
    // the replacement as well as the missed presses.
    p()->SetData(PROMPT_INPUT_OK, "q", nullptr);
    p()->Show();
    EXPECT_FLOAT_EQ(p()->GetButton(PROMPT_BTN_OK)->getPositionX(), 340);
    EXPECT_EQ(calls, 0);
}

TEST_F(PromptBox, InputBoxesLeaveTheTypedTextInGbk) {
    for (int button : {PROMPT_BTN_OK, PROMPT_BTN_CANCEL}) {
        SCOPED_TRACE(button);
        std::string seen;
        // The global is copied inside the callback, so the check sees its value at that moment and
        // not after TouchUp has returned.
        p()->SetData(PROMPT_INPUT_OK, "name", [&](int) { seen = g_strCallBackInput; });
        p()->Show();
        p()->GetTextField()->setString("勇士abc");
        press(button);
        EXPECT_EQ(seen, Gbk("勇士abc")) << "the text is there before the callback runs, cancel included";
    }
    // A message box leaves the last input alone.
    g_strCallBackInput = "kept";
    p()->SetData(PROMPT_CANCEL_CONFIRM, "sure?", nullptr);
    p()->Show();
    press(PROMPT_BTN_CONFIRM);
    EXPECT_EQ(g_strCallBackInput, "kept");
}

TEST_F(PromptBox, OnlyTheOkInputMasksWhileTheChatPasswordIsAsked) {
    g_boPasswordChat = true;
    p()->SetData(PROMPT_INPUT_OK, "pw", nullptr);
    p()->Show();
    EXPECT_TRUE(p()->GetTextField()->isPasswordEnabled());
    EXPECT_EQ(p()->GetTextField()->getPasswordStyleText(), "*");
    p()->GetTextField()->setString("abc");
    EXPECT_EQ(p()->GetTextField()->getDisplayedText(), "***");
    // The flag is still true here, so only the kind can be what turns the masking off.
    p()->SetData(PROMPT_INPUT_CONFIRM, "pw", nullptr);
    p()->Show();
    EXPECT_FALSE(p()->GetTextField()->isPasswordEnabled());
    EXPECT_EQ(p()->GetTextField()->getString(), "") << "each input box starts empty";
    g_boPasswordChat = false;
    // The kind that was masked before is now set up with the flag off; the field is shared, so the
    // mask must be taken off again.
    p()->SetData(PROMPT_INPUT_OK, "pw", nullptr);
    p()->Show();
    EXPECT_FALSE(p()->GetTextField()->isPasswordEnabled());
}

TEST_F(PromptBox, AnUnknownKindLeavesNoCallbackArmed) {
    int calls = 0;
    p()->SetData(PROMPT_CANCEL_CONFIRM, "first", [&](int) { ++calls; });
    // The refused call must also drop the callback of the first one. Otherwise a later release
    // could answer a question that the caller believes was replaced.
    p()->SetData(7, "second", [&](int) { ++calls; });
    EXPECT_FALSE(p()->HasCallback());
    EXPECT_GE(logsContaining("prompt kind 7 refused"), 1u);
    p()->Show();
    EXPECT_FALSE(p()->IsPresence()) << "there is no box of that kind to show";
    // A refused kind leaves the label untouched, so the earlier text is still there although
    // nothing is on screen.
    EXPECT_EQ(p()->GetText()->getString(), "first");
    EXPECT_EQ(calls, 0);
}

TEST_F(PromptBox, ACallbackMayOpenAFollowUpBox) {
    // The callback goes back into the manager while it is itself being run. This works only if
    // TouchUp hides the box before calling: hiding it afterwards would take the follow-up box away
    // again.
    p()->SetData(PROMPT_INPUT_OK, "name", [&](int) {
        p()->SetData(PROMPT_OK, Gbk("信息不能为空！"), nullptr);
        p()->Show();
    });
    p()->Show();
    press(PROMPT_BTN_OK);
    EXPECT_TRUE(p()->IsPresence());
    EXPECT_EQ(p()->GetText()->getString(), "信息不能为空！");
    EXPECT_TRUE(shown(p()->GetButton(PROMPT_BTN_OK)));
    EXPECT_FALSE(shown(p()->GetTextField()));
}

TEST_F(PromptBox, TheBoxFollowsTheLayerOnScreen) {
    // A login layer shows prompts before the HUD is on screen.
    auto login = engine::Layer::create();
    // AddHost adds a candidate beside the layer given to Init. The box can thus return to the HUD
    // below without a second Init.
    p()->AddHost(login.get());
    hud_->removeFromParent();
    scene()->addChild(login.get());
    p()->SetData(PROMPT_OK, "hello", nullptr);
    p()->Show();
    EXPECT_EQ(p()->GetRoot()->getParent(), login.get());
    EXPECT_TRUE(p()->IsPresence());
    // The play layer's HUD comes back: a box left up on the login layer does not block it.
    login->removeFromParent();
    scene()->addChild(hud_.get());
    // The box was never closed, but its root still hangs under the login layer, which has left the
    // scene. Presence therefore depends on being on screen, not only on having been shown.
    EXPECT_FALSE(p()->IsPresence());
    p()->SetData(PROMPT_OK, "again", nullptr);
    p()->Show();
    // Show is what moves the root to the host now in the scene, and its z-order has to survive the
    // move.
    EXPECT_EQ(p()->GetRoot()->getParent(), hud_.get());
    EXPECT_EQ(p()->GetRoot()->getLocalZOrder(), 10000);
    EXPECT_TRUE(p()->IsPresence());
    EXPECT_EQ(p()->GetText()->getString(), "again");
}

} // namespace
