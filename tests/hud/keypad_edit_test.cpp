// Editing the skill keypad's layout: the edit bar, drags stored at once
// under the player's keys, cancel back to the snapshot, reset to the layout
// file's positions, and the stored set a rebuild applies.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/UserDefault.h"
#include "messages/TClientMagic.h"
#include "tests/hud/HudFixture.h"

namespace {

using hudtest::HudFixture;
using P = MainUIExpProgress;

class KeypadEdit : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        makeMe();
        // A skill on every key, so that all nine buttons are shown.
        for (int key = 1; key <= 9; ++key) {
            auto* m = new TClientMagic();
            m->MagicId = uint16_t(key);
            m->Key = uint8_t(key);
            g_MagicList.push_back(m);
        }
    }
    void TearDown() override {
        for (TClientMagic* m : g_MagicList) delete m;
        g_MagicList.clear();
        HudFixture::TearDown();
    }
    engine::UserDefault& store() { return engine::UserDefault::getInstance(); }
    float key(const std::string& k) { return store().getFloatForKey(k); }
    engine::Node* keypad(const std::string& name) { return panel_->GetKeypad()->getChildByName(name); }
    void drag(engine::Node* n, engine::Vec2 by) {
        const engine::Vec2 start = centre(n);
        ASSERT_TRUE(down(start));
        moveTo(start + by);
        up();
    }
    // A restart over the store in `settings`: what the last run kept in
    // memory is gone, the new one reads the same file and builds its HUD again.
    void restart(const std::string& settings) {
        store().setStorePath("");
        store().setStorePath(settings);
        makeHud();
    }
    engine::Vec2 fileSpot(int i) { return {key("icon" + std::to_string(i) + "_x"), key("icon" + std::to_string(i) + "_y")}; }
};

TEST_F(KeypadEdit, EveryFinishedDragIsStoredAtOnceUnderTheKeysOfWhatMoved) {
    const struct {
        const char* node;
        const char* xKey;
        const char* yKey;
    } cases[] = {{"4", "icon4_Restx", "icon4_Resty"}, {"rw", "R_Restx", "R_Resty"}, {"gw", "G_Restx", "G_Resty"}};
    panel_->SetMagciList();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        store().clear();
        panel_->SetBnt(143);
        ASSERT_TRUE(panel_->IsKeypadEditMode());
        engine::Node* moved = keypad(c.node);
        const engine::Vec2 home = moved->getPosition();
        drag(moved, {25.5f, -14.5f});
        EXPECT_EQ(moved->getPosition(), home + engine::Vec2(25.5f, -14.5f));
        EXPECT_EQ(key(c.xKey), std::trunc(home.x + 25.5f));
        EXPECT_EQ(key(c.yKey), std::trunc(home.y - 14.5f));
        EXPECT_EQ(key("MagicKeypadMode"), 2.0f);
        EXPECT_EQ(moved->getLocalZOrder(), 0) << "raised only while dragged";
        // A skill button's drag stores all nine, the unmoved ones included.
        if (std::string(c.node) == "4") {
            EXPECT_EQ(key("icon0_Restx"), std::trunc(keypad("0")->getPositionX()));
            EXPECT_EQ(key("icon8_Resty"), std::trunc(keypad("8")->getPositionY()));
        } else {
            EXPECT_EQ(key("icon0_Restx"), 0.0f);
        }
        tap(node("setnode/baocun"));
        EXPECT_FALSE(panel_->IsKeypadEditMode());
        moved->setPosition(home);
    }
}

TEST_F(KeypadEdit, WhileEditingEveryTouchIsTheKeypadsAndTapsActOnNothingElse) {
    panel_->SetMagciList();
    panel_->SetBnt(143);
    TActor other;
    g_FocusCret = &other;
    for (const char* path : {"MagaciBnt/0", "MagaciBnt/rw", "MagaciBnt/gw", "shezhi"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(tap(node(path))) << "the HUD keeps every touch while editing";
        EXPECT_EQ(panel_->PendingCastSkill, 0);
        EXPECT_EQ(panel_->PendingToggleSkill, 0);
        EXPECT_EQ(g_FocusCret, &other) << "no target switch";
        EXPECT_TRUE(panel_->IsKeypadEditMode());
        EXPECT_EQ(key("MagicKeypadMode"), 0.0f) << "a tap is not a drag";
    }
    UIBase* setup = UIManagerEx::GetInstance()->GetUI(UI_SETUP);
    EXPECT_FALSE(setup && setup->isVisible());
    EXPECT_TRUE(down({640, 500})) << "a touch over the play field is taken too";
    up();
    g_FocusCret = nullptr;

    struct Tagged : engine::Node {};
    for (int tag : {130, 131, 141, 142, 147, 148, 108, 123, 0}) {
        auto n = engine::make<Tagged>();
        n->setTag(tag);
        EXPECT_EQ(P::IsKeypadEditTarget(n.get()), tag >= 130) << tag;
    }
    EXPECT_FALSE(P::IsKeypadEditTarget(nullptr));
}

TEST_F(KeypadEdit, CancelPutsBackWhatTheFirstStartOfEditingFound) {
    panel_->SetMagciList();
    engine::Node* b = keypad("2");
    engine::Node* rw = keypad("rw");
    const engine::Vec2 home = b->getPosition(), rwHome = rw->getPosition();
    store().setFloatForKey("icon2_Restx", 7);
    store().setFloatForKey("MagicKeypadMode", 1);
    panel_->SetBnt(143);
    drag(b, {30, 30});
    // A second start while the bar is shown keeps the first snapshot.
    panel_->SetBnt(143);
    drag(rw, {-20, 10});
    tap(node("setnode/quxiao"));
    EXPECT_FALSE(panel_->IsKeypadEditMode());
    EXPECT_EQ(b->getPosition(), home);
    EXPECT_EQ(rw->getPosition(), rwHome);
    EXPECT_EQ(key("icon2_Restx"), 7.0f);
    EXPECT_EQ(key("R_Restx"), 0.0f);
    EXPECT_EQ(key("MagicKeypadMode"), 1.0f);

    // Saved, the snapshot is gone: putting it back changes nothing.
    panel_->SetBnt(143);
    drag(b, {30, 30});
    tap(node("setnode/baocun"));
    panel_->RestoreKeypadSnapshot();
    EXPECT_EQ(b->getPosition(), home + engine::Vec2(30, 30));
    EXPECT_EQ(key("MagicKeypadMode"), 2.0f);
}

TEST_F(KeypadEdit, ARebuildAppliesTheSetTheStoredModeChooses) {
    panel_->SetMagciList();
    const engine::Vec2 file = fileSpot(3);
    const engine::Vec2 rwFile{key("R_x"), key("R_y")};
    const struct {
        float mode;
        bool player; // the player's keys, else the layout file's
        bool left;   // positions left as they are
    } cases[] = {{0, false, false}, {1, false, false}, {1.9f, false, false}, {2, true, false},
                 {2.7f, true, false}, {3, false, true}, {-1, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        store().setFloatForKey("icon3_Restx", 11.75f);
        store().setFloatForKey("icon3_Resty", 22.25f);
        store().setFloatForKey("R_Restx", 33);
        store().setFloatForKey("R_Resty", 44);
        store().setFloatForKey("MagicKeypadMode", c.mode);
        const engine::Vec2 elsewhere{500, 5};
        keypad("3")->setPosition(elsewhere);
        keypad("rw")->setPosition(elsewhere);
        panel_->SetMagciList();
        const engine::Vec2 want = c.left ? elsewhere : c.player ? engine::Vec2(11, 22) : file;
        const engine::Vec2 rwWant = c.left ? elsewhere : c.player ? engine::Vec2(33, 44) : rwFile;
        EXPECT_EQ(keypad("3")->getPosition(), want);
        EXPECT_EQ(keypad("rw")->getPosition(), rwWant);
    }
}

TEST_F(KeypadEdit, TheDraggedLayoutSurvivesARestartAndAResetKeepsThePlayersKeys) {
    // The store in the writable directory, as the client keeps it.
    const std::string settings = dataDir_ + "settings.txt";
    store().setStorePath(settings);
    auto restart = [&] { KeypadEdit::restart(settings); };
    makeHud();
    panel_->SetMagciList();
    const engine::Vec2 file = fileSpot(5);
    panel_->SetBnt(143);
    drag(keypad("5"), {-40, 12});
    tap(node("setnode/baocun"));

    // A new start shows the layout file's positions until the skills arrive.
    restart();
    EXPECT_EQ(keypad("5")->getPosition(), file);
    panel_->SetMagciList();
    EXPECT_EQ(keypad("5")->getPosition(), file + engine::Vec2(-40, 12));

    // Reset: the file's positions now and after a rebuild, the player's keys kept.
    panel_->SetBnt(144);
    EXPECT_EQ(keypad("5")->getPosition(), file);
    EXPECT_EQ(key("MagicKeypadMode"), 1.0f);
    EXPECT_EQ(key("icon5_Restx"), file.x - 40);
    restart();
    panel_->SetMagciList();
    EXPECT_EQ(keypad("5")->getPosition(), file);
    EXPECT_EQ(key("icon5_Restx"), file.x - 40);
    // The next finished drag stores every button where it stands now.
    panel_->SetBnt(143);
    drag(keypad("0"), {10, 0});
    EXPECT_EQ(key("icon5_Restx"), file.x);
    EXPECT_EQ(key("MagicKeypadMode"), 2.0f);
}

// The client may end at any moment: a finished drag and a cancel are on disk
// as they happen, without the save button.
TEST_F(KeypadEdit, ARestartRightAfterADragOrACancelFindsWhatTheyLeft) {
    const std::string settings = dataDir_ + "settings.txt";
    store().setStorePath(settings);
    auto restart = [&] {
        KeypadEdit::restart(settings);
        panel_->SetMagciList();
    };
    makeHud();
    panel_->SetMagciList();
    const engine::Vec2 file = fileSpot(5), rwFile{key("R_x"), key("R_y")};
    // A skill button and a target button, each dragged and then the client ended.
    panel_->SetBnt(143);
    drag(keypad("5"), {-40, 12});
    restart();
    EXPECT_EQ(keypad("5")->getPosition(), file + engine::Vec2(-40, 12)) << "after a skill button's drag";
    panel_->SetBnt(143);
    drag(keypad("rw"), {16, -8});
    restart();
    EXPECT_EQ(keypad("rw")->getPosition(), rwFile + engine::Vec2(16, -8)) << "after a target button's drag";

    panel_->SetBnt(143);
    drag(keypad("5"), {30, 30});
    drag(keypad("rw"), {30, 30});
    tap(node("setnode/quxiao"));
    restart();
    EXPECT_EQ(keypad("5")->getPosition(), file + engine::Vec2(-40, 12)) << "after a cancel";
    EXPECT_EQ(keypad("rw")->getPosition(), rwFile + engine::Vec2(16, -8)) << "after a cancel";
}

TEST_F(KeypadEdit, StartingOrResettingBringsTheKeypadBackFromTheFunctionList) {
    panel_->SetMagciList();
    for (int what : {143, 144}) {
        SCOPED_TRACE(what);
        panel_->SetPanelMode(true, false);
        ASSERT_TRUE(panel_->GetPanelMode());
        panel_->SetBnt(what);
        EXPECT_FALSE(panel_->GetPanelMode());
        EXPECT_TRUE(panel_->GetKeypad()->isVisible());
        EXPECT_EQ(panel_->IsKeypadEditMode(), what == 143);
        if (what == 143) tap(node("setnode/baocun"));
        advance(400);
    }
    panel_->SetBnt(122);
    EXPECT_TRUE(panel_->GetPanelMode());
    panel_->SetBnt(145);
    EXPECT_TRUE(panel_->GetPanelMode()) << "other values do nothing";
}

TEST_F(KeypadEdit, PromptUpPlacesTheAutoPutButtonForKindsZeroAndOne) {
    panel_->PromptUp(0, 300, 300); // no auto-put button yet: nothing to place
    panel_->ResetBtn(fixedServerButtons());
    engine::Node* autoPut = nullptr;
    for (auto& n : panel_->GetTouchList())
        if (n->getTag() == P::TagAutoPut) autoPut = n.get();
    ASSERT_TRUE(autoPut);
    const engine::Vec2 start = autoPut->getPosition();
    const struct {
        int kind;
        bool moves;
    } cases[] = {{0, true}, {1, true}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        autoPut->setPosition(start);
        panel_->PromptUp(c.kind, 321, 654);
        EXPECT_EQ(autoPut->getPosition(), c.moves ? engine::Vec2(321, 654) : start);
    }
}

} // namespace
