// The skill window: rows from the known skills, key slots from their
// bindings, binding a skill to a key (the old holder unbound, the keypad
// redrawn), and the buttons that edit and reset the keypad layout.
#include <gtest/gtest.h>

#include <cstring>

#include "core/CharsetConvert.h"
#include "engine/ui/Text.h"
#include "hud/HudPictures.h"
#include "hud/MagciUI.h"
#include "messages/MsgProcessManager.h"
#include "messages/TClientMagic.h"
#include "tests/hud/HudFixture.h"
#include "tests/hud/SoftwareScreen.h"
#include "tests/net/RequestGroups.h"

namespace {

// Opens the skill window over a list of known skills and checks its rows, key slots, keypad and
// the requests that bindings send. learn() appends records to g_MagicList, which the window reads
// when it opens and which the bindings change. Touches then go to rows, key slots and buttons, and
// the results are read from the window, the records and the HUD's keypad. Skills must be learnt
// before open(), since the tests expect the rows built then to match the list. A second fixture
// draws the same window with the software renderer and counts pixels.
class SkillWindow : public hudtest::HudNetFixture {
protected:
    void SetUp() override {
        HudNetFixture::SetUp();
        becomePlayLayersHud();
        makeMe();
        window_ = dynamic_cast<MagciUI*>(UIManagerEx::GetInstance()->GetUI(UI_MAGCI));
        // A failed ASSERT in SetUp makes gtest skip the test body, so the tests can use window_
        // without checking it again.
        ASSERT_TRUE(window_);
    }
    void TearDown() override {
        // The list holds plain pointers, so clearing it alone would leak the records.
        for (TClientMagic* m : g_MagicList) delete m;
        g_MagicList.clear();
        HudNetFixture::TearDown();
    }
    // A known skill; `name` is UTF-8, stored GBK in the 12-byte field.
    TClientMagic* learn(int id, int key, int level = 0, int train = 0, int maxTrain = 0, const char* name = "") {
        // The empty parentheses zero the record, so fields not set below start at 0. g_MagicList
        // owns the record; the returned pointer is only for changing it later.
        auto* m = new TClientMagic();
        m->MagicId = uint16_t(id);
        m->Key = uint8_t(key);
        m->Level = uint8_t(level);
        m->Train = train;
        const std::string gbk = CharsetConvert::u2a(name);
        m->MagicNameLen = uint8_t(gbk.size());
        std::memcpy(m->MagicName, gbk.data(), std::min<size_t>(gbk.size(), 12));
        const int32_t need = maxTrain;
        // The training needed is a 32-bit value per level, starting at byte 36 of the record:
        // level 2 writes at 36 + 4 * 2 = 44. Level must therefore be set first, and be small
        // enough for the write to stay inside the record.
        std::memcpy(reinterpret_cast<uint8_t*>(m) + 36 + 4 * m->Level, &need, 4);
        g_MagicList.push_back(m);
        return m;
    }
    void open() {
        // Open() on a window already open closes it, so it is called only when the window is
        // hidden.
        if (!window_->isVisible()) UIManagerEx::GetInstance()->Open(UI_MAGCI);
        ASSERT_TRUE(window_->isVisible());
    }
    engine::ui::Widget* row(int id) {
        for (engine::ui::Widget* r : window_->GetSkillList()->getItems())
            if (r->getTag() == id) return r;
        // Reports the failure but returns a real widget, so a caller that uses the result at once
        // does not crash on null.
        ADD_FAILURE() << "no row of skill " << id;
        return window_->GetSkillList();
    }
    std::string text(engine::Node* r, const char* name) {
        auto* t = dynamic_cast<engine::ui::Text*>(r->getChildByName(name));
        return t ? t->getString() : "<none>";
    }
    // The picture a key slot shows, null when it is empty.
    engine::Texture2D* slotPicture(int key) {
        // The icon is taken to be the slot's first child. A missing slot, an empty one and an icon
        // without a frame all give null.
        engine::Node* slot = window_->GetKeySlot(key);
        if (!slot || slot->getChildrenCount() == 0) return nullptr;
        auto* icon = dynamic_cast<engine::Sprite*>(slot->getChildren().front().get());
        return icon && icon->getSpriteFrame() ? icon->getSpriteFrame()->getTexture() : nullptr;
    }
    static engine::Texture2D* keyIcon(int id) { return picture("icon/magciconyuan/" + std::to_string(id) + ".png"); }
    // Pictures are compared by texture pointer, which relies on the same file giving the same
    // texture each time.
    static engine::Texture2D* picture(const std::string& file) {
        engine::SpriteFrame* f = hud::FileFrame(file);
        return f ? f->getTexture() : nullptr;
    }
    engine::Node* keypadIcon(int key) {
        // Keypad buttons are named from 0 while keys count from 1, so key 5 is the child "4".
        engine::Node* b = panel_->GetKeypad()->getChildByName(std::to_string(key - 1));
        return b ? b->getChildByName("MagicId") : nullptr;
    }
    MagciUI* window_ = nullptr;
};

TEST_F(SkillWindow, RowsShowNameLevelAndTrainingAndKeySlotsShowBoundSkills) {
    TClientMagic* longName = learn(1, 1, 2, 150, 400, "火球术");
    // Bytes after the name's length belong to the next fields.
    longName->MagicNameLen = 4;
    // The name fills bytes 0 to 5, so this overwrites the zero behind it. A reader that ignored
    // the length of 4 and looked for a terminator would show more than the expected "火球".
    longName->MagicName[6] = 'X';
    learn(13, 3, 3, 9, 0, "治愈术");
    learn(200, 4, 0, 5, 50, "无图"); // no row picture: hidden, not pickable
    learn(14, 12, 1, 0, 0, "远键");  // a key above 9 shows in no slot
    learn(15, 0, 1, 0, 0, "无键");
    open();
    ASSERT_EQ(window_->GetSkillList()->getItems().size(), 5u);
    // "Max" goes with level 3 and not with a need of 0: the skill at level 1 also needs 0 and
    // shows "0/0".
    const struct {
        int id;
        const char* name;
        const char* level;
        const char* exp;
    } rows[] = {{1, "火球", "2", "150/400"}, {13, "治愈术", "3", "Max"}, {14, "远键", "1", "0/0"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        engine::Node* n = row(r.id);
        EXPECT_TRUE(n->isVisible());
        EXPECT_EQ(text(n, "name"), r.name);
        EXPECT_EQ(text(n, "levl"), r.level);
        EXPECT_EQ(text(n, "exp"), r.exp);
        EXPECT_FALSE(n->getChildByName("set")->isVisible());
    }
    // Rows stand in the order of learning, so index 2 is skill 200. Its tag is 0 instead of its
    // id, so row(200) would not find it.
    engine::Node* hidden = window_->GetSkillList()->getItems()[2];
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(hidden->getTag(), 0);

    EXPECT_EQ(slotPicture(1), keyIcon(1));
    EXPECT_FLOAT_EQ(window_->GetKeySlot(1)->getChildren().front()->getScale(), 1.24f);
    EXPECT_EQ(slotPicture(3), keyIcon(13));
    EXPECT_FLOAT_EQ(window_->GetKeySlot(3)->getChildren().front()->getScale(), 1.0f);
    EXPECT_EQ(slotPicture(4), picture("icon/default.png")) << "a missing key icon shows the stand-in";
    // Skill 14 has key 12 and skill 15 has key 0, so neither may turn up in one of the nine slots.
    for (int key : {2, 5, 6, 7, 8, 9}) EXPECT_EQ(slotPicture(key), nullptr) << key;

    // Closed, the rows go; no skills: an empty list and nine empty slots.
    UIManagerEx::GetInstance()->Open(UI_MAGCI);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(window_->GetSkillList()->getItems().empty());
    // The records are freed only after the window has closed and dropped its rows.
    for (TClientMagic* m : g_MagicList) delete m;
    g_MagicList.clear();
    open();
    EXPECT_TRUE(window_->GetSkillList()->getItems().empty());
    for (int key = 1; key <= 9; ++key) EXPECT_EQ(slotPicture(key), nullptr) << key;
}

TEST_F(SkillWindow, ARowThenAKeySlotBindsTheSkillAfterUnbindingTheKeysHolder) {
    learn(22, 3, 1);
    TClientMagic* fire = learn(13, 0, 1);
    learn(14, 0, 1);
    open();
    // At the origin, local and world coordinates would agree, and a mix-up of the two in the touch
    // code would go unnoticed.
    ASSERT_TRUE(window_->getPosition() != engine::Vec2()) << "the window stands away from the origin";
    // Moving 40 units between press and release makes the touch a scroll instead of a tap.
    auto scroll = [&](engine::Node* r) {
        down(centre(r));
        moveTo(centre(r) + engine::Vec2(0, 40));
        up();
    };
    // Binding to a taken key sends two requests in order: the holder 22 gets key 0, then 13 gets
    // key 3. Moving 13 on to the free key 5 needs just one, with nothing sent for key 3. After a
    // scroll or a tap beside the rows no skill is chosen, so key slot 6 sends nothing, even though
    // the highlight may remain.
    nettest::expectRequests(
        {
            {"row, then the slot of another skill's key",
             [&] {
                 tap(row(13));
                 EXPECT_EQ(window_->GetChosenSkill(), 13);
                 EXPECT_TRUE(row(13)->getChildByName("set")->isVisible());
                 tap(window_->GetKeySlot(3));
             },
             {{1008, 22, 0, 0, 0, ""}, {1008, 13, 3, 0, 0, ""}}},
            {"the choice stays for a free key", [&] { tap(window_->GetKeySlot(5)); }, {{1008, 13, 5, 0, 0, ""}}},
            {"a scroll drops the choice",
             [&] {
                 tap(row(14));
                 scroll(row(14));
                 EXPECT_TRUE(row(14)->getChildByName("set")->isVisible()) << "a scroll leaves the highlight";
                 tap(window_->GetKeySlot(6));
             },
             {}},
            {"a tap beside the rows chooses nothing",
             [&] {
                 tap(row(14));
                 engine::Node* list = window_->GetSkillList();
                 // Touches take world coordinates, so the point near the list's corner is
                 // converted first.
                 down(list->convertToWorldSpace({5, 5}));
                 up();
                 tap(window_->GetKeySlot(6));
             },
             {}},
        },
        kCertification);
    // The records follow the bindings: 13 ends on the last key chosen, and 22, learnt first, stays
    // unbound.
    EXPECT_EQ(fire->Key, 5);
    EXPECT_EQ(g_MagicList[0]->Key, 0);
    EXPECT_EQ(slotPicture(5), keyIcon(13));
    EXPECT_EQ(slotPicture(3), nullptr) << "the old icon is gone";
    // The keypad follows at once.
    ASSERT_TRUE(keypadIcon(5));
    EXPECT_EQ(keypadIcon(5)->getTag(), 13);
    EXPECT_EQ(keypadIcon(3), nullptr);
}

TEST_F(SkillWindow, TheServersNoticeOfChangedKeysRedrawsTheSlots) {
    TClientMagic* fire = learn(13, 2, 1);
    open();
    ASSERT_EQ(slotPicture(2), keyIcon(13));
    // Changes the record behind the window's back, so the slots stay as they were until a notice
    // makes them redraw.
    fire->Key = 7;
    auto deliver = [](int object) {
        // The tested value travels in the message's second field, and the packet has a header and
        // no text.
        TDefaultMessage m = ODClient::MakeDefaultMsg(9829, object, 0, 0, 0, 0);
        MsgProcessManager::GetInstance()->DecodeMessagePacket(ODClient::EncodeMessage(m));
    };
    deliver(999);
    EXPECT_EQ(slotPicture(2), keyIcon(13)) << "only the value 1000 redraws";
    deliver(1000);
    EXPECT_EQ(slotPicture(2), nullptr);
    EXPECT_EQ(slotPicture(7), keyIcon(13));
}

TEST_F(SkillWindow, EditClosesTheWindowIntoKeypadEditingResetKeepsItOpen) {
    open();
    engine::Node* background = window_->GetBackground();
    auto control = [&](const char* name) { return background->getChildByName(name); };
    // Moves one key to a spot where the layout does not put it, so the check below can tell that
    // the reset placed it again.
    panel_->GetKeypad()->getChildByName("0")->setPosition(1, 1);
    tap(control("chongzhi"));
    EXPECT_TRUE(window_->isVisible());
    // The reset also stores the keypad mode, kept as a float in the user settings.
    EXPECT_EQ(engine::UserDefault::getInstance().getFloatForKey("MagicKeypadMode"), 1.0f);
    EXPECT_NE(panel_->GetKeypad()->getChildByName("0")->getPosition(), engine::Vec2(1, 1));
    EXPECT_FALSE(panel_->IsKeypadEditMode());

    tap(control("yushe"));
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(panel_->IsKeypadEditMode());
    tap(node("setnode/baocun"));

    open();
    tap(control("close"));
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(window_->GetSkillList()->getItems().empty());
    // A pressed button shrinks, and the press on "close" hid the window, so this checks that the
    // scale comes back even then.
    for (const char* name : {"close", "yushe", "chongzhi"}) EXPECT_FLOAT_EQ(control(name)->getScale(), 1.0f) << name;
}

TEST_F(SkillWindow, OfTwoControlsUnderTheFingerTheLaterIsPressedAndTheEarlierStandsUp) {
    open();
    engine::Node* edit = window_->GetBackground()->getChildByName("yushe");
    engine::Node* reset = window_->GetBackground()->getChildByName("chongzhi");
    // Puts both buttons on the same spot, so that only their order decides which one gets the
    // touch.
    edit->setPosition(reset->getPosition());
    ASSERT_TRUE(down(centre(reset)));
    EXPECT_EQ(window_->GetPressedWidget(), reset);
    EXPECT_FLOAT_EQ(reset->getScale(), 0.85f);
    EXPECT_FLOAT_EQ(edit->getScale(), 1.0f);
    up();
    EXPECT_TRUE(window_->isVisible()) << "the reset ran, not the edit";
    EXPECT_FLOAT_EQ(reset->getScale(), 1.0f);
}

TEST_F(SkillWindow, TheHudsHiddenCopyTakesNoTouch) {
    MagciUI* copy = hud_->GetSkillPanel();
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->isVisible());
    EXPECT_EQ(copy->getName(), "技能框");
    // This copy belongs to the HUD and is not the window the manager opens. It is placed where a
    // touch could reach it, so being hidden is the only thing that keeps the touch away.
    copy->setPosition(0, 0); // over the bottom of the play field
    engine::Node* close = copy->GetBackground()->getChildByName("close");
    down(centre(close));
    EXPECT_EQ(copy->GetPressedWidget(), nullptr);
    EXPECT_NE(hud_->GetCapturedNode(), copy);
    up();
}

// The skill window as the software renderer draws it, saved as
// "screens/skill_window.png": a framed window with its rows, texts and the
// icons of the bound keys.
class SkillWindowScreen : public hudtest::SoftwareScreenOf<hudtest::HudFixture> {
protected:
    // This fixture does not derive from SkillWindow, so it has to free the skill records itself.
    void TearDown() override {
        for (TClientMagic* m : g_MagicList) delete m;
        g_MagicList.clear();
        SoftwareScreenOf::TearDown();
    }
};

TEST_F(SkillWindowScreen, TheOpenWindowShowsItsFrameRowsAndBoundKeys) {
    becomePlayLayersHud();
    makeMe();
    const char* names[] = {"火球术", "治愈术", "雷电术"};
    for (int i = 0; i < 3; ++i) {
        auto* m = new TClientMagic();
        m->MagicId = uint16_t(11 + i);
        // The three skills get keys 1, 0 and 3: the middle one is unbound, which is why only slots
        // 1 and 3 are checked for icons.
        m->Key = uint8_t(i == 1 ? 0 : i + 1);
        m->Level = uint8_t(i + 1);
        m->Train = 30 * (i + 1);
        const std::string gbk = CharsetConvert::u2a(names[i]);
        m->MagicNameLen = uint8_t(gbk.size());
        std::memcpy(m->MagicName, gbk.data(), gbk.size());
        g_MagicList.push_back(m);
    }
    UIManagerEx::GetInstance()->Open(UI_MAGCI);
    auto* window = dynamic_cast<MagciUI*>(UIManagerEx::GetInstance()->GetUI(UI_MAGCI));
    ASSERT_TRUE(window && window->isVisible());
    frame();
    frame();
    EXPECT_TRUE(Save("skill_window.png"));
    // The box joins a world position with the node's own content size, so it fits only while the
    // node is drawn unscaled.
    const engine::Rect whole{window->convertToWorldSpace({0, 0}), window->getContentSize()};
    EXPECT_GT(Drawn(whole), int(whole.size.width * whole.size.height * 0.9f)) << "a framed window, not a hole";
    // Blue is ignored, so both white and yellow writing count as light.
    auto light = [](engine::Color4B c) { return c.r > 200 && c.g > 200; };
    engine::Node* first = window->GetSkillList()->getItems().front();
    engine::Node* name = first->getChildByName("name");
    const engine::Rect nameBox{name->convertToWorldSpace({0, 0}), name->getContentSize()};
    EXPECT_GT(Count(nameBox, light), 20) << "the skill's name is written";
    for (int key : {1, 3}) {
        engine::Node* slot = window->GetKeySlot(key);
        // Stops before front() is called on a slot without an icon, which would be undefined.
        ASSERT_EQ(slot->getChildrenCount(), 1u) << key;
        engine::Node* icon = slot->getChildren().front().get();
        const engine::Rect iconBox{icon->convertToWorldSpace({0, 0}), icon->getContentSize()};
        // More than half of the icon's box has to be drawn, so an empty or nearly empty icon
        // fails.
        EXPECT_GT(Drawn(iconBox), int(iconBox.size.width * iconBox.size.height / 2)) << key;
    }
}

} // namespace
