// Function buttons (pictures from the bag or from their layout record, the
// action of each type), the layout editor (palette pages, dragging a button
// onto the HUD, the written button file) and the HUD's placed copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/CharsetConvert.h"
#include "core/xmlManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Text.h"
#include "hud/FunctionBtn.h"
#include "hud/HudPictures.h"
#include "hud/LayoutBoxUI.h"
#include "scene/AutoWalk.h"
#include "scene/ItemLists.h"
#include "scene/ItemUse.h"
#include "tests/hud/HudFixture.h"
#include "tests/hud/SoftwareScreen.h"
#include "tests/net/RequestGroups.h"
#include "windows/items/CharacterInfoUI.h"

namespace {

// The texture of a picture, to compare with what a sprite shows.
engine::Texture2D* Picture(const std::string& name) {
    // Textures are compared by pointer, so both sides must come from the same loaded picture. A
    // name without a frame gives null.
    engine::SpriteFrame* f = hud::Frame(name);
    return f ? f->getTexture() : nullptr;
}
engine::Texture2D* Shown(const engine::Sprite* s) { return s->getSpriteFrame() ? s->getSpriteFrame()->getTexture() : nullptr; }

// Derives the name, mapOrder and index from the key so that records can be told apart: key 5 gives
// "b5", 5 and 50. The caller still has to store the record under that key. Position and isHide
// keep their defaults, which means not yet placed on the HUD.
Button_Config Record(int key, int type, int buttonType, int magic = -1, bool background = true,
                     const char* icon = "icon/hongyao.png") {
    Button_Config b;
    b.name = "b" + std::to_string(key);
    b.type = type;
    b.mapOrder = key;
    b.buttonType = buttonType;
    b.magicID = magic;
    b.iconPath = icon;
    b.background = background;
    b.index = key * 10;
    return b;
}

// The records, the bag and the item being eaten are globals that outlive a test, so this fixture
// resets them before and after each one.
class FunctionButtons : public hudtest::HudNetFixture {
protected:
    void SetUp() override {
        HudNetFixture::SetUp();
        becomePlayLayersHud();
        makeMe();
        records().clear();
        // With no last use on record and the clock ten seconds on, the first consumable click of a
        // test is not refused as too soon.
        g_dwEatTime = 0;
        g_EatingItem = nullptr;
        clock_.advance(10000);
    }
    void TearDown() override {
        records().clear();
        g_EatingItem = nullptr;
        // Taken by reference so that the slot itself becomes null after its item is freed. A copy
        // of the pointer would leave the next test a dangling one.
        for (auto*& item : g_ItemArr) {
            FreeItemRecord(item);
            item = nullptr;
        }
        g_AutoAttackMonster = false;
        HudNetFixture::TearDown();
    }
    // Returns the singleton's own map, so writes through it are what the buttons read. Indexing
    // with an absent key inserts a default record.
    static std::map<int32_t, Button_Config>& records() { return xmlManager::GetInstance()->ButtonMap; }
    // Hands a new item to the bag array, which owns it until FreeItemRecord. The slot must be
    // empty, because its old pointer is overwritten without being freed. The name is stored as a
    // length and raw bytes in the client's charset, so it has to fit the Name array.
    static void put(int slot, const char* utf8, int id) {
        auto* item = new TClientItem();
        const std::string name = CharsetConvert::u2a(utf8);
        item->s.NameLen = uint8_t(name.size());
        std::memcpy(item->s.Name, name.data(), name.size());
        item->s.Kind = 0;
        item->ItemId = id;
        item->Durability = 3000;
        g_ItemArr[slot] = item;
    }
    // Builds a button that is not attached to the HUD. The anchor is the centre because
    // ModifyDisplay sets the position from the lower left corner plus half the size. SetData runs
    // before it so that the icon whose size it takes is already chosen. The caller's RefPtr keeps
    // the button alive, if only to the end of a chained call.
    static engine::RefPtr<FunctionBtn> button(int type, int id = 0, int skill = 0) {
        auto b = FunctionBtn::createNode();
        EXPECT_TRUE(b);
        b->setAnchorPoint({0.5f, 0.5f});
        b->SetData(id, -1, BUTTON_TYPE(type), skill);
        b->ModifyDisplay(0, 0);
        return b;
    }
};

// The order of the button's own item list decides, not the order of the bag. In the first case the
// strong potion lies in slot 10 and the medium one in slot 11, yet the medium one is taken.
TEST_F(FunctionButtons, ConsumablesShowTheFirstItemOfTheirListThatTheBagHolds) {
    const struct {
        const char* name;
        int type;
        std::vector<const char*> bag;
        const char* picture;
        const char* item; // "" for none
    } cases[] = {
        {"the first present, not the strongest", 115, {"强效金创药", "金创药(中量)"}, "icon/jinchuangyaozhongliang.png", "金创药(中量)"},
        {"names are compared whole", 117, {"强效太阳水"}, "icon/dataiyangshui.png", "强效太阳水"},
        {"none of its items", 121, {"太阳水"}, "icon/dilao.png", ""},
        {"the last of a long list", 120, {"MP强化水"}, "icon/MPqianghua.png", "MP强化水"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The bag is emptied between cases. Items left from the case before could be found in
        // place of the expected one, and put would overwrite their slots without freeing them.
        for (auto*& item : g_ItemArr) {
            FreeItemRecord(item);
            item = nullptr;
        }
        for (size_t i = 0; i < c.bag.size(); ++i) put(10 + int(i), c.bag[i], 700 + int(i));
        auto b = button(c.type);
        EXPECT_EQ(Shown(b->GetIcon()), Picture(c.picture));
        // The item name is kept in the client's charset and is empty when the bag holds nothing
        // from the list.
        EXPECT_EQ(b->GetItemName(), CharsetConvert::u2a(c.item));
        EXPECT_TRUE(b->GetIconFrame()->isVisible());
        EXPECT_EQ(Shown(b->GetIconFrame()), Picture("Btn_BG.png"));
        EXPECT_FALSE(b->isVisible()) << "a new button is hidden";
    }
}

TEST_F(FunctionButtons, OtherButtonsTakeTheirRecordsPictureAndAFrameByTheirId) {
    // The records are alike except for the key, so the differences come from the id alone: 13
    // shows neither frame nor icon, 5 and 23 show just the icon, and the others show both, with
    // one of two frame pictures.
    const struct {
        int id;
        bool frameShown, iconShown;
        const char* frame;
    } cases[] = {{13, false, false, nullptr},        {5, false, true, nullptr},         {23, false, true, nullptr},
                 {16, true, true, "Btn_BG.png"},     {22, true, true, "Btn_BG.png"},    {0, true, true, "Btn_BG3.png"},
                 {30, true, true, "Btn_BG3.png"},    {-4, true, true, "Btn_BG3.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        records()[c.id] = Record(c.id, 1, 100, -1, true, "icon/lanyao.png");
        auto b = button(100, c.id);
        EXPECT_EQ(Shown(b->GetIcon()), Picture("icon/lanyao.png"));
        EXPECT_EQ(b->GetIconFrame()->isVisible(), c.frameShown);
        EXPECT_EQ(b->GetIcon()->isVisible(), c.iconShown);
        if (c.frame) {
            EXPECT_EQ(Shown(b->GetIconFrame()), Picture(c.frame));
        }
        // These records have their background set, so the base keeps a picture of its own.
        EXPECT_NE(Shown(b->GetBase()), Picture("icon/lanyao.png"));
    }
    // Without its background the base shows the picture too.
    records()[40] = Record(40, 1, 100, -1, false, "icon/lanyao.png");
    EXPECT_EQ(Shown(button(100, 40)->GetBase()), Picture("icon/lanyao.png"));
    // A missing picture, or a name reaching outside the pictures: the stand-in.
    for (const char* icon : {"icon/nosuchpicture.png", "../../etc/passwd", "icon/../../x.png"}) {
        // The record under 41 is replaced for each name, and a new button is built so that the
        // picture is chosen afresh.
        records()[41] = Record(41, 1, 100, -1, true, icon);
        EXPECT_EQ(Shown(button(100, 41)->GetIcon()), Picture("icon/default.png")) << icon;
    }
    // No record: one log line per refresh, the pictures kept.
    auto orphan = button(100, 99);
    engine::Texture2D* before = Shown(orphan->GetIcon());
    // Building the button accounts for the first log line and this call for the second.
    orphan->RefreshIcon();
    EXPECT_EQ(logged("配置表内部存在此按钮UI"), 2u);
    EXPECT_EQ(Shown(orphan->GetIcon()), before);
}

TEST_F(FunctionButtons, ModifyDisplayPutsTheLowerLeftCornerAtThePoint) {
    auto b = button(115);
    const engine::Size icon = b->GetIcon()->getContentSize();
    // With an empty icon the positions below would hold without any centring.
    ASSERT_GT(icon.width, 0);
    for (auto [x, y] : {std::pair{0, 0}, {41, 40}, {-7, 3}}) {
        b->ModifyDisplay(x, y);
        EXPECT_EQ(b->getContentSize(), icon);
        // The centre is the corner plus half the icon, cut to a whole number. For an icon 60 wide,
        // x -7 gives 23, and the box's left edge comes back to -7. The corner comes back exactly
        // when half the size is whole.
        EXPECT_EQ(b->getPosition(), engine::Vec2(float(int(x + icon.width / 2)), float(int(y + icon.height / 2))));
        EXPECT_EQ(b->getBoundingBox().origin, engine::Vec2(float(x), float(y)));
    }
}

TEST_F(FunctionButtons, EachTypeRunsItsAction) {
    put(12, "金创药(小量)", 812);
    // Built while the bag holds item 812 and kept through several cases, which therefore depend on
    // their order: the first click uses the item, and the second comes too soon after it.
    auto red = button(115);
    // Each call clicks a fresh button, so nothing carries over between these cases except global
    // state.
    auto call = [](int type, int skill = 0) { button(type, 0, skill)->ClickBtn(); };
    // Each case names an action and the requests it must send, in order; an empty list means it
    // must send none. The consumable's request carries the bag item's id, 812, and its name in the
    // client's charset.
    nettest::expectRequests(
        {
            {"guild", [&] { call(103); }, {{1035, 0, 0, 0, 0, ""}}},
            {"trade while alive", [&] { call(105); }, {{1025, 0, 0, 0, 0, ""}}},
            {"no trade when dead", [&] { g_MySelf->Dead = 1; call(105); g_MySelf->Dead = 0; }, {}},
            {"rest", [&] { call(112); }, {{3030, 0, 0, 0, 0, "@Rest"}}},
            {"two requests", [&] { call(127); }, {{24106, 0, 0, 0, 0, ""}, {24118, 0, 0, 0, 0, ""}}},
            {"types without an action", [&] { for (int t : {107, 124, 125, 98, 128, 0}) call(t); }, {}},
            {"a consumable uses its bag item", [&] { red->ClickBtn(); }, {{1006, 812, 0, 0, 0, CharsetConvert::u2a("金创药(小量)")}}},
            {"too soon: a prompt line, no request",
             [&] {
                 // The use before this has put the generic picture on the button. Refreshing finds
                 // the item again, so the click is refused for its timing and not for want of an
                 // item.
                 red->RefreshIcon();
                 red->ClickBtn();
             },
             {}},
            {"a consumable without its item does nothing", [&] { call(116); }, {}},
        },
        kCertification);
    // The refused click leaves the item's picture in place, because the generic one appears just
    // with a use that goes out.
    EXPECT_EQ(Shown(red->GetIcon()), Picture("icon/jinchuangyaoxiaoliang.png"));
    ASSERT_FALSE(hud_->GetCenterPrompts().empty());
    EXPECT_EQ(hud_->GetCenterPrompts().back(), CharsetConvert::u2a("你的使用道具速度过快,请稍后使用!"));

    // A use that goes out shows the generic picture until the next refresh.
    clock_.advance(1000);
    // With a second gone by and no item pending, the next click goes through.
    g_EatingItem = nullptr;
    red->RefreshIcon();
    red->ClickBtn();
    EXPECT_EQ(Shown(red->GetIcon()), Picture("icon/hongyao.png"));
}

TEST_F(FunctionButtons, WindowAndAutoBattleButtonsToggle) {
    const struct {
        int type;
        UINAME window;
    } cases[] = {{100, UI_BACKPACK}, {110, UI_LAYOUTBOX}, {104, UI_TEAM}, {109, UI_SETUP}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        UIBase* window = UIManagerEx::GetInstance()->GetUI(c.window);
        ASSERT_TRUE(window);
        // The second click comes from a different button, so the toggle has to rest on the
        // window's state and not on the button's.
        button(c.type)->ClickBtn();
        EXPECT_TRUE(window->isVisible());
        button(c.type)->ClickBtn();
        EXPECT_FALSE(window->isVisible());
    }
    // The equipment and attributes buttons open the character window on their tab.
    auto* character = dynamic_cast<CharacterInfoUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHARACTERINFO));
    ASSERT_TRUE(character);
    for (const auto& [type, tab] : {std::pair{101, PANEL_EQUIP}, std::pair{102, PANEL_ATTRIBUTES}}) {
        SCOPED_TRACE(type);
        // Open closes a window that is already open. The equipment case leaves the character
        // window showing, so it is closed here for the attributes click to open it on its own tab.
        if (character->isVisible()) UIManagerEx::GetInstance()->Open(UI_CHARACTERINFO);
        button(type)->ClickBtn();
        EXPECT_TRUE(character->isVisible());
        EXPECT_EQ(character->GetPanelType(), tab);
    }
    panel_->ResetBtn(fixedServerButtons());
    // As with the windows, two separate buttons flip one global flag. TearDown resets it in case a
    // failure leaves it on.
    button(114)->ClickBtn();
    EXPECT_TRUE(g_AutoAttackMonster);
    button(114)->ClickBtn();
    EXPECT_FALSE(g_AutoAttackMonster);
}

TEST_F(FunctionButtons, GreyIsTheGreyscaleProgramOnTheBaseAndTheIcon) {
    auto b = button(115);
    using Kind = engine::GLProgram::Kind;
    // Greying swaps the shader program and not the pictures, so the tests can recognise a placed
    // button by its base's program.
    b->SetNodeGray();
    EXPECT_EQ(b->GetBase()->getGLProgram()->getKind(), Kind::Grayscale);
    EXPECT_EQ(b->GetIcon()->getGLProgram()->getKind(), Kind::Grayscale);
    b->RemoveNodeGray();
    EXPECT_EQ(b->GetBase()->getGLProgram()->getKind(), Kind::Default);
    EXPECT_EQ(b->GetIcon()->getGLProgram()->getKind(), Kind::Default);
    EXPECT_NE(b->GetIconFrame()->getGLProgram()->getKind(), Kind::Grayscale);
}

// ---------------------------------------------------------------- layout editor

class LayoutEditor : public FunctionButtons {
protected:
    void SetUp() override {
        FunctionButtons::SetUp();
        // The window belongs to the UI manager and is merely borrowed here. It is looked up anew
        // for each test, after the base SetUp.
        editor_ = dynamic_cast<LayoutBoxUI*>(UIManagerEx::GetInstance()->GetUI(UI_LAYOUTBOX));
        ASSERT_TRUE(editor_);
    }
    // Nine base buttons, two others, three skill buttons, one unlisted.
    void fill() {
        // The record's type sorts the buttons: 1 goes to the base page, 2 and 3 to the others.
        // Button type 111 overrides this and goes to the skill page, even for record 32, whose
        // type is 2. Its last number is the skill id.
        for (int k = 1; k <= 9; ++k) records()[k] = Record(k, 1, 100);
        records()[20] = Record(20, 2, 109);
        records()[21] = Record(21, 3, 112);
        records()[30] = Record(30, 1, 111, 11);
        records()[31] = Record(31, 1, 111, 3);
        records()[32] = Record(32, 2, 111, 0);
        records()[40] = Record(40, 1, 100, -1, false);
    }
    // To be called while the editor is closed, because Open on a visible window closes it.
    void open() {
        UIManagerEx::GetInstance()->Open(UI_LAYOUTBOX);
        ASSERT_TRUE(editor_->isVisible());
    }
    std::string label() { return dynamic_cast<engine::ui::Text*>(editor_->GetPageLabel())->getString(); }
    // The target is in world coordinates. The halfway point is worked out after the press but
    // before the first move, while the button still stands at its start. Moving in two steps lets
    // the editor follow a drag in progress before the drop.
    void drag(engine::Node* from, engine::Vec2 to) {
        down(centre(from));
        moveTo((centre(from) + to) * 0.5f);
        moveTo(to);
        up();
    }
    LayoutBoxUI* editor_ = nullptr;
};

TEST_F(LayoutEditor, RecordsFillThreePagesSevenToARowAndThePageButtonsTurnThem) {
    fill();
    open();
    EXPECT_EQ(editor_->GetBaseButtons().size(), 9u);
    EXPECT_EQ(editor_->GetOtherButtons().size(), 2u);
    EXPECT_EQ(editor_->GetSkillButtons().size(), 3u);
    EXPECT_EQ(editor_->GetPalette()->getChildrenCount(), 14u) << "a record without its background is not listed";
    EXPECT_EQ(editor_->GetSkillButtons()[2]->GetSkillId(), 0);
    // The lists follow the order of the map's keys, so the fourth base button is record 4, whose
    // index is 40.
    EXPECT_EQ(editor_->GetBaseButtons()[3]->GetButtonValue(), 40);
    EXPECT_EQ(label(), "1/3");
    const auto& base = editor_->GetBaseButtons();
    for (size_t i = 0; i < base.size(); ++i) {
        EXPECT_TRUE(base[i]->isVisible());
        // Columns and rows are 80 apart and rows run downwards. Button 6 ends the first row at
        // (480, 0), and button 7 starts the second at (0, -80).
        EXPECT_EQ(base[i]->getPosition(), engine::Vec2(float(i % 7) * 80, i < 7 ? 0.0f : -80.0f)) << i;
    }
    // Each tap starts from the page the one before left. Left on the first page stays there, while
    // right on the third goes round to the first.
    const struct {
        int tag;
        const char* label;
        const std::vector<engine::RefPtr<FunctionBtn>>* shown;
    } taps[] = {{LayoutBoxUI::TagLeft, "1/3", &editor_->GetBaseButtons()},
                {LayoutBoxUI::TagRight, "2/3", &editor_->GetOtherButtons()},
                {LayoutBoxUI::TagRight, "3/3", &editor_->GetSkillButtons()},
                {LayoutBoxUI::TagRight, "1/3", &editor_->GetBaseButtons()}};
    for (const auto& t : taps) {
        SCOPED_TRACE(t.label);
        EXPECT_TRUE(tap(editor_->GetControl(t.tag)));
        EXPECT_EQ(label(), t.label);
        // The lists are compared by address, so exactly the current page's buttons may be visible
        // and those of the other two must be hidden.
        for (const auto* list : {&editor_->GetBaseButtons(), &editor_->GetOtherButtons(), &editor_->GetSkillButtons()})
            for (const auto& b : *list) EXPECT_EQ(b->isVisible(), list == t.shown);
        // A pressed control shrinks, so the scale has to be back at 1 after the release.
        EXPECT_FLOAT_EQ(editor_->GetControl(t.tag)->getScale(), 1.0f);
    }
    // The page is kept between openings.
    tap(editor_->GetControl(LayoutBoxUI::TagRight));
    tap(editor_->GetControl(LayoutBoxUI::TagClose));
    EXPECT_FALSE(editor_->isVisible());
    open();
    EXPECT_EQ(label(), "2/3");
}

TEST_F(LayoutEditor, ADropOutsideEveryWindowPlacesACopyAndGreysThePaletteButton) {
    fill();
    open();
    // At the origin, the editor's coordinates and the world's would be the same, and a missing
    // conversion between them would go unnoticed.
    ASSERT_NE(editor_->getPosition(), engine::Vec2()) << "the editor stands away from the origin";
    FunctionBtn* first = editor_->GetBaseButtons()[0].get();
    const engine::Vec2 home = first->getPosition();
    const engine::Size size = first->getContentSize();

    // Dropped on the editor itself: nothing is placed.
    drag(first, centre(editor_->GetControl(LayoutBoxUI::TagClose)) - engine::Vec2(100, 0));
    EXPECT_TRUE(hud_->GetFunctionButtons().empty());
    EXPECT_EQ(first->getPosition(), home);

    // The drop point is the button's centre, and the corner is that point less half the size. For
    // a button of 60 by 60 the first drop gives (970, 120). The corner is then held within 40 to
    // 1240 across and 40 to 680 up, so the drops near the screen's edges end at those limits.
    const struct {
        engine::Vec2 drop;
        engine::Vec2 corner;
    } drops[] = {{{1000, 150}, {float(int(1000 - size.width / 2)), float(int(150 - size.height / 2))}},
                 {{10, 10}, {40, 40}},
                 {{1279, 719}, {1240, 680}}};
    // Each round takes another palette button, because one that has been placed cannot be dragged
    // again.
    for (size_t i = 0; i < std::size(drops); ++i) {
        SCOPED_TRACE(i);
        FunctionBtn* b = editor_->GetBaseButtons()[i].get();
        const engine::Vec2 place = b->getPosition();
        drag(b, drops[i].drop);
        ASSERT_EQ(hud_->GetFunctionButtons().size(), i + 1);
        auto* copy = dynamic_cast<FunctionBtn*>(hud_->GetFunctionButtons().back().get());
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->getParent(), hud_.get());
        EXPECT_EQ(copy->getTag(), MainUILayer::kMenuTag);
        EXPECT_TRUE(copy->isVisible());
        EXPECT_EQ(copy->GetButtonId(), b->GetButtonId());
        EXPECT_EQ(copy->GetButtonValue(), b->GetButtonValue());
        EXPECT_EQ(copy->GetButtonType(), b->GetButtonType());
        EXPECT_EQ(copy->getBoundingBox().origin, drops[i].corner);
        // The drop is also written to the record, which is what gets saved. Here isHide means that
        // the button has been placed on the HUD, and x and y hold the corner after it was held to
        // the limits, not the drop point.
        const Button_Config& r = records()[b->GetButtonId()];
        EXPECT_TRUE(r.isHide);
        EXPECT_EQ(engine::Vec2(float(r.x), float(r.y)), drops[i].corner);
        EXPECT_EQ(b->getPosition(), place) << "back to its palette place";
        EXPECT_EQ(b->GetBase()->getGLProgram()->getKind(), engine::GLProgram::Kind::Grayscale);
        // The palette button must not keep a drawing order from the drag, or it would stand above
        // its neighbours.
        EXPECT_EQ(b->getGlobalZOrder(), 0.0f);
    }
    // A placed button cannot be picked up again.
    down(centre(first));
    EXPECT_EQ(editor_->GetPressedWidget(), nullptr);
    up();
    // A skill button of a fixed skill is not taken either.
    tap(editor_->GetControl(LayoutBoxUI::TagRight));
    tap(editor_->GetControl(LayoutBoxUI::TagRight));
    ASSERT_EQ(label(), "3/3");
    FunctionBtn* fixed = editor_->GetSkillButtons()[1].get();
    ASSERT_EQ(fixed->GetSkillId(), 3);
    down(centre(fixed));
    // The same touch that down sent is offered to the editor directly, to see that TouchDown
    // itself refuses it.
    EXPECT_FALSE(editor_->TouchDown(touches_[0].get()));
    EXPECT_EQ(editor_->GetPressedWidget(), nullptr);
    up();

    // The HUD refreshes its copies; a new character's log-on clears them.
    hud_->RefreshBtn();
    hud_->ClearListNode();
    EXPECT_TRUE(hud_->GetFunctionButtons().empty());
    // Emptying the list is not enough: the copies are also children of the HUD and would go on
    // being drawn there.
    for (auto& c : hud_->getChildren()) EXPECT_FALSE(dynamic_cast<FunctionBtn*>(c.get()));
}

TEST_F(LayoutEditor, ClosingWritesTheCharactersButtonFileWhichReadsBack) {
    fill();
    // Set before the editor closes, because the button file is named after the character.
    g_MySelf->Name = CharsetConvert::u2a("勇士");
    open();
    // Placing one button gives record 5 a position and a set isHide, so the file has to carry more
    // than default values for them.
    drag(editor_->GetBaseButtons()[4].get(), {1000, 150});
    // A copy, not a reference, because the map is cleared below.
    const auto before = records();
    tap(editor_->GetControl(LayoutBoxUI::TagClose));
    EXPECT_FALSE(editor_->isVisible());
    // With the map empty, what is compared afterwards can come from the file alone.
    records().clear();
    ASSERT_TRUE(xmlManager::GetInstance()->ReadButtonConfig(g_MySelf->Name + ".xml"));
    ASSERT_EQ(records().size(), before.size());
    for (const auto& [key, b] : before) {
        SCOPED_TRACE(key);
        const Button_Config& r = records()[key];
        EXPECT_EQ(r.name, b.name);
        EXPECT_EQ(r.type, b.type);
        EXPECT_EQ(r.buttonType, b.buttonType);
        EXPECT_EQ(r.magicID, b.magicID);
        EXPECT_EQ(r.iconPath, b.iconPath);
        EXPECT_EQ(r.x, b.x);
        EXPECT_EQ(r.y, b.y);
        EXPECT_EQ(r.background, b.background);
        EXPECT_EQ(r.index, b.index);
        EXPECT_EQ(r.isHide, b.isHide);
    }
    EXPECT_TRUE(records()[5].isHide);

    // Closed without a change it is written again; a name that would leave
    // the writable directory writes nothing.
    const std::string path = xmlManager::GetInstance()->WritablePathOf(g_MySelf->Name + ".xml");
    // The file from the first close is removed, so finding it again proves that this close wrote
    // it.
    engine::FileUtils::getInstance().removeFile(path);
    open();
    tap(editor_->GetControl(LayoutBoxUI::TagClose));
    EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(path));
    g_MySelf->Name = "../outside";
    open();
    tap(editor_->GetControl(LayoutBoxUI::TagClose));
    EXPECT_FALSE(editor_->isVisible());
    EXPECT_FALSE(engine::FileUtils::exists(engine::FileUtils::getInstance().getWritablePath() + "../outside.xml"));
    // A name with its guild line is stored under the bare name, the file the next log-on reads.
    g_MySelf->Name = "hero\\guild";
    const std::string bare = xmlManager::GetInstance()->WritablePathOf("hero.xml");
    engine::FileUtils::getInstance().removeFile(bare);
    open();
    tap(editor_->GetControl(LayoutBoxUI::TagClose));
    EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(bare));
}

TEST_F(LayoutEditor, OfTwoControlsUnderTheFingerTheLaterIsPressedAndTheEarlierStandsUp) {
    fill();
    open();
    engine::Node* left = editor_->GetControl(LayoutBoxUI::TagLeft);
    engine::Node* right = editor_->GetControl(LayoutBoxUI::TagRight);
    // Both controls now lie under the same point, so a single touch hits the two of them.
    left->setPosition(right->getPosition());
    ASSERT_TRUE(down(centre(right)));
    EXPECT_EQ(editor_->GetPressedWidget(), right);
    // 0.85 is the pressed scale. The left control has to stay at 1, or it would look pressed
    // without being the one that acts.
    EXPECT_FLOAT_EQ(right->getScale(), 0.85f);
    EXPECT_FLOAT_EQ(left->getScale(), 1.0f);
    up();
    // The label tells which control acted: right turns page 1 to 2, while left would have stayed
    // at 1/3.
    EXPECT_EQ(label(), "2/3");
}

TEST_F(LayoutEditor, TheTwoListsPlaceBaseAndSkillButtonsApart) {
    for (int k = 1; k <= 3; ++k) records()[k] = Record(k, 1, 100);
    records()[8] = Record(8, 1, 111, 11);
    records()[9] = Record(9, 1, 111, 12);
    // Marked as placed before the controls are generated, because the grey checked below is
    // applied while the button is being built.
    records()[9].isHide = true;
    auto box = MainLayoutBox::createNode();
    ASSERT_TRUE(box);
    box->GenerateControl();
    // Each list starts its own row at x 40 in steps of 80. The first button of both therefore has
    // the same coordinates, and the parent is what tells them apart.
    const std::vector<engine::Vec2> base = {{40, 139}, {120, 139}, {200, 139}}, skill = {{40, 139}, {120, 139}};
    ASSERT_EQ(box->GetBaseButtons().size(), base.size());
    ASSERT_EQ(box->GetSkillButtons().size(), skill.size());
    for (size_t i = 0; i < base.size(); ++i) {
        EXPECT_EQ(box->GetBaseButtons()[i]->getPosition(), base[i]);
        EXPECT_EQ(box->GetBaseButtons()[i]->getParent(), box->GetBaseList());
    }
    for (size_t i = 0; i < skill.size(); ++i) {
        EXPECT_EQ(box->GetSkillButtons()[i]->getPosition(), skill[i]);
        EXPECT_EQ(box->GetSkillButtons()[i]->getParent(), box->GetSkillList());
        EXPECT_TRUE(box->GetSkillButtons()[i]->isVisible());
    }
    EXPECT_EQ(box->GetSkillButtons()[1]->GetBase()->getGLProgram()->getKind(), engine::GLProgram::Kind::Grayscale);
    box->GenerateControl();
    EXPECT_EQ(box->GetBaseButtons().size(), 6u) << "a second run adds the buttons again";
}

// The editor as the software renderer draws it, saved as
// "screens/layout_editor.png": a framed window with its palette, a placed
// button grey in the palette and its copy in colour on the HUD.
class LayoutEditorScreen : public hudtest::SoftwareScreenOf<hudtest::HudFixture> {
protected:
    // This fixture does not derive from FunctionButtons, so it has to clear the shared records
    // itself. They would otherwise fill the palette of a later test.
    void TearDown() override {
        xmlManager::GetInstance()->ButtonMap.clear();
        SoftwareScreenOf::TearDown();
    }
};

TEST_F(LayoutEditorScreen, ThePaletteAndAPlacedCopyAreDrawn) {
    becomePlayLayersHud();
    makeMe();
    const char* icons[] = {"icon/hongyao.png", "icon/lanyao.png", "icon/dayao.png", "icon/suiji.png", "icon/huicheng.png",
                           "icon/yaoshui.png", "icon/dilao.png", "icon/zhufu.png", "icon/hanghui0.png"};
    auto& records = xmlManager::GetInstance()->ButtonMap;
    records.clear();
    for (int k = 1; k <= 9; ++k) records[k] = Record(k, 1, 100, -1, true, icons[k - 1]);
    UIManagerEx::GetInstance()->Open(UI_LAYOUTBOX);
    auto* editor = dynamic_cast<LayoutBoxUI*>(UIManagerEx::GetInstance()->GetUI(UI_LAYOUTBOX));
    ASSERT_TRUE(editor && editor->isVisible());
    // The third button, from record 3, is the one dragged out. The first stays in the palette as
    // the coloured one to compare with.
    FunctionBtn* placed = editor->GetBaseButtons()[2].get();
    down(centre(placed));
    moveTo({1100, 200});
    up();
    ASSERT_EQ(hud_->GetFunctionButtons().size(), 1u);
    frame();
    frame();
    EXPECT_TRUE(Save("layout_editor.png"));

    // The editor's lower left corner in world coordinates together with its size gives the area to
    // count pixels in. At least nine tenths of it have to be drawn.
    const engine::Rect whole{editor->convertToWorldSpace({0, 0}), editor->getContentSize()};
    EXPECT_GT(Drawn(whole), int(whole.size.width * whole.size.height * 0.9f)) << "a framed window, not a hole";
    auto box = [](const engine::Node* n) { return engine::Rect{n->convertToWorldSpace({0, 0}), n->getContentSize()}; };
    // A pixel counts as coloured when its strongest and weakest channels differ by more than 60. A
    // grey of (120, 120, 120) gives 0, and a red of (200, 60, 50) gives 150.
    auto coloured = [](engine::Color4B c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 60; };
    EXPECT_EQ(Count(box(placed), coloured), 0) << "the placed button is grey in the palette";
    // An unplaced button has to show colour in the same picture. Otherwise the zero above could
    // also come from a palette drawn without any colour.
    EXPECT_GT(Count(box(editor->GetBaseButtons()[0].get()), coloured), 200);
    EXPECT_GT(Count(box(hud_->GetFunctionButtons().front().get()), coloured), 200) << "its copy stands on the HUD";
}

} // namespace
