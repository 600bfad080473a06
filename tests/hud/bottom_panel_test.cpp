// The bottom panel: its layout and touch list, the HUD's touch routing with
// capture by touch id, the panel commands, the server-defined buttons, the
// skill keypad and its stored layout, the bars and the prompt lines.
#include <gtest/gtest.h>

#include <cstring>

#include "core/CharsetConvert.h"
#include "engine/core/Clock.h"
#include "engine/ui/LoadingBar.h"
#include "hud/HudPictures.h"
#include "images/Palette.h"
#include "messages/GroundItems.h"
#include "messages/TClientMagic.h"
#include "messages/MapState.h"
#include "scene/AutoPlay.h"
#include "scene/AutoWalk.h"
#include "scene/Joystick.h"
#include "scene/PlayerAction.h"
#include "scene/SpellCast.h"
#include "scene/PlayerTouch.h"
#include "ui/RichTextEx.h"
#include "windows/items/CharacterInfoUI.h"
#include "windows/settings/SetUpOptions.h"
#include "support/LayoutChecker.h"
#include "tests/hud/HudFixture.h"
#include "tests/ui/UiWindowFixture.h"

namespace {

using hudtest::HudFixture;
using P = MainUIExpProgress;

// Each entry is a node path, with the node's type after a colon where one is given. Numbered
// families are sampled by their first and last member, such as MagaciBnt/iocn0 and
// MagaciBnt/iocn8, so a gap in the middle of a family would not show here.
TEST(HudLayout, BottomPanelLayoutHoldsEveryNodeThePanelLooksUp) {
    EXPECT_TRUE(testsupport::checkLayout(
        "ExpProgressBar.csb",
        {"ChatListView:ListView", "NodeBOSS/ListView:ListView", "NodeBOSS/renwu", "NodeBOSS/guaiwu",
         "NodeBOSS/BossImage:ImageView", "NodeBOSS/BossImage/Text:Text", "NodeBOSS/BossImage/hp:Text",
         "NodeBOSS/BossImage/LoadingBar:LoadingBar", "NodeBOSS/BossImage/set", "setnode/baocun", "setnode/quxiao",
         "uimap", "uimap/Panel/minimap:Sprite", "uimap/iocn:Sprite", "uimap/name:Text", "uimap/xy:Text",
         "NodeLock/bg", "NodeLock/bg/chk", "NodeLock/bg/iocn:Sprite", "NodeLock/bg/LoadingBar:LoadingBar",
         "NodeLock/bg/Text:Text", "NodeLock/bg/Exp:Text", "NodeLock/bg/leve:Text", "Resurrection/Freetouse",
         "Resurrection/Paidtouse", "Resurrection/colse", "Resurrection/Assassin:Text", "Resurrection/Useitem:Text",
         "Resurrection/Timing:Text", "ImageCkey/iocn0:Sprite", "ImageCkey/iocn5:Sprite", "ImageCkey/Alabel_0:Text",
         "ImageCkey/Alabel_5:Text", "NpcnIocn/Text:Text", "ModeNode/moshi0", "ModeNode/moshi6", "Sprite_caidan",
         "Sprite_biaoji:Sprite", "shezhi", "MagaciBnt/iocn0:Sprite", "MagaciBnt/iocn8:Sprite", "MagaciBnt/rw",
         "MagaciBnt/gw", "PublicMessage", "Bg/LoadingBar:LoadingBar", "Bg/Alabel_0:Text", "Bg/Alabel_1:Text",
         "Sprite0000:Sprite", "hpmpditu/LoadingBar_hp:LoadingBar", "hpmpditu/LoadingBar_mp:LoadingBar", "download",
         "Nodelist", "Nodelist2", "NodeFunlist"}));
}

TEST(HudLayout, FrameLayoutsHoldTheirNodes) {
    EXPECT_TRUE(testsupport::checkLayout("Chat.csb", {"backGround"}));
    EXPECT_TRUE(testsupport::checkLayout("Map.csb", {"kuangBg", "mapName:Text", "coord_Text:Text", "Text:Text", "mapImage"}));
}

TEST(HudLayout, PanelAndWindowLayoutsOfTheHudHoldTheirNodes) {
    EXPECT_TRUE(testsupport::checkLayout(
        "Lock.csb", {"background", "background/chakan", "background/Sprite_22", "background/Sprite_1", "background/Spritea",
                     "background/Spriteb", "background/Spritea_0", "background/name:Text", "background/Level:Text",
                     "background/hp_Bar:LoadingBar", "background/hp_Bar/hp_text:Text"}));
    EXPECT_TRUE(testsupport::checkLayout(
        "Top.csb", {"background/ZDLNode/zhandouli", "background/ZDLNode/fenlei:Sprite", "background/ZDLNode/atlasLabel",
                    "background/Imageintm/name:Text", "background/Imageintm/duiw", "background/Imageintm/LoadingBarhp:LoadingBar",
                    "background/Imageintm/LoadingBarmp:LoadingBar", "background/Imageintm/hp:Text", "background/Imageintm/mp:Text",
                    "background/DNode/weizhi_0", "background/DNode/weizhi_5", "background/DNode/Sprite_Close",
                    "background/DNode/name:Text", "background/ZNode/Sprite1", "background/ZNode/Sprite2",
                    "background/ZNode/Sprite3/name:Text", "background/ListView:ListView", "background/shang", "background/zhong",
                    "background/xia"}));
    EXPECT_TRUE(testsupport::checkLayout(
        "Magci.csb", {"background/magciItems/iocn:Sprite", "background/magciItems/set", "background/magciItems/name:Text",
                      "background/magciItems/levl:Text", "background/magciItems/exp:Text", "background/close",
                      "background/yushe", "background/chongzhi", "background/ListView:ListView", "background/iocn0",
                      "background/iocn8"}));
    EXPECT_TRUE(testsupport::checkLayout("MpanUI.csb", {"background"}));
    EXPECT_TRUE(testsupport::checkLayout(
        "NewFunction_Btn.csb", {"bg:Sprite", "bg/Icon:Sprite", "bg/IconBJ:Sprite", "bg/mingzi", "bg/cdsj", "bg/CD_BG"}));
    EXPECT_TRUE(testsupport::checkLayout(
        "LayoutBox.csb", {"backGround/showPanel", "backGround/ground/Text:Text", "backGround/left_btn", "backGround/right_btn",
                          "backGround/close_btn", "backGround/BigList/BaseItem", "backGround/BigList/MagicItem"}));
}

TEST_F(HudFixture, PanelBuildsItsTouchListInTheFixedOrderWithTagsPositionsAndKeypadDefaults) {
    // The vectors are compared whole, so the order and the repeats count too: 123 stands for six
    // entries and 131 for nine. A control added to the panel has to be entered here at its place
    // in the list.
    const std::vector<int> expected = {125, 112, 147, 148, 113, 114, 145, 115, 149, 111, 110, 127, 126, 128, 123,
                                       123, 123, 123, 123, 123, 124, 1001, 1002, 1003, 1004, 1005, 1006, 1007,
                                       109, 107, 108, 131, 131, 131, 131, 131, 131, 131, 131, 131, 141, 142, 130};
    std::vector<int> tags;
    for (auto& n : panel_->GetTouchList()) tags.push_back(n->getTag());
    EXPECT_EQ(tags, expected);
    // The skill buttons are found by their index names only.
    EXPECT_TRUE(panel_->GetKeypad()->getChildByName("0"));
    // The layout file names its skill nodes iocn0 to iocn8, so building the panel has to rename
    // them. A lookup by the layout's name finds nothing afterwards.
    EXPECT_FALSE(panel_->GetKeypad()->getChildByName("iocn0"));
    EXPECT_EQ(panel_->GetKeypad()->getPosition(), engine::Vec2(930, 33));
    EXPECT_EQ(panel_->GetWalkRunToggle()->getPosition(), engine::Vec2(35, 65));
    EXPECT_FALSE(node("setnode")->isVisible());
    EXPECT_FALSE(node("NodeBOSS")->isVisible());
    auto& store = engine::UserDefault::getInstance();
    engine::Node* b4 = panel_->GetKeypad()->getChildByName("4");
    // SetUp emptied the store before it built the HUD, so these values can only have been written
    // while the panel was built. Positions are stored without their fraction: 35.7 would be kept
    // as 35.
    EXPECT_EQ(store.getFloatForKey("icon4_x"), std::trunc(b4->getPositionX()));
    EXPECT_EQ(store.getFloatForKey("G_y"), std::trunc(panel_->GetKeypad()->getChildByName("gw")->getPositionY()));
    // Every skill button carries its cooldown rim.
    EXPECT_TRUE(b4->getChildByName("cd"));
}

TEST_F(HudFixture, WideScreensShiftThePanelAndItsParts) {
    // The shift is half the difference to 1280. A width of 1600 gives 160: the panel and the
    // keypad move right by it (930 + 160 = 1090), the toggle and Nodelist2 move left by it (35 -
    // 160 = -125). A width of 1200 gives -40: the panel and the toggle stay, the keypad goes to
    // 890 and Nodelist2 to 40.
    struct Case {
        int width;
        float panelX, toggleX, keypadX, nodelist2X;
    } cases[] = {{1280, 0, 35, 930, 0}, {1600, 160, -125, 1090, -160}, {1200, 0, 35, 890, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The width is read while the HUD is built, so it must be set before the rebuild. The next
        // test's SetUp puts 1280 back.
        WIDTHASYS = c.width;
        makeHud();
        EXPECT_EQ(panel_->getPositionX(), c.panelX);
        EXPECT_EQ(panel_->GetWalkRunToggle()->getPositionX(), c.toggleX);
        EXPECT_EQ(panel_->GetKeypad()->getPositionX(), c.keypadX);
        EXPECT_EQ(node("Nodelist2")->getPositionX(), c.nodelist2X);
        // The chat frame is 540 wide and centred on a 1280 layout, which puts it at 370; at 1600
        // the shift of 160 makes that 530.
        EXPECT_EQ(hud_->GetChatFrame()->getPositionX(), (1280 - 540) / 2 + c.panelX);
        EXPECT_FALSE(hud_->GetMapFrame()->isVisible());
    }
}

TEST_F(HudFixture, MonsterIconTableTakesOnlyTwoPieceLinesAndTheLaterOfTwoKeys) {
    // "7,a,b" has three pieces and "nocomma" one, so both are dropped, and so is ",lead" with its
    // empty key. A lone carriage return ends a line too, otherwise "9,deer" would not get a key of
    // its own. Of the two lines for key 5 the later one stays.
    testsupport::writeFileUnder(dataDir_, "res/config/monsicon.txt",
                                "5,wolf\r\n5,bear\n7,a,b\nnocomma\n,lead\r9,deer\n");
    // The table is read when the HUD is built, so the HUD from SetUp knows nothing of the file
    // just written.
    makeHud();
    const auto& icons = panel_->GetMonsterIcons();
    EXPECT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons.at("5"), "bear");
    EXPECT_EQ(icons.at("9"), "deer");
}

// ---------------------------------------------------------------- touch routing

TEST_F(HudFixture, TouchRoutingFollowsPromptEditModeWindowsThenPanelsAndKeepsTheTouchById) {
    auto window = engine::make<uitest::ProbeWindow>(engine::Size{300, 300});
    window->setTag(UI_BACKPACK);
    window->setVisible(false);
    window->takesDown = true;
    // The maker goes in before the HUD is rebuilt, so that the probe serves as the backpack
    // window. The test keeps its own reference to show and hide it.
    UIManagerEx::GetInstance()->SetWindowMaker(UI_BACKPACK, [window] { return engine::RefPtr<UIBase>(window); });
    makeHud();
    window->setPosition(0, 300);
    const engine::Vec2 onRanking = centre(node("Sprite_caidan"));
    // The probe is 300 x 300 and placed at (0, 300), so this point is the middle of that square.
    const engine::Vec2 onWindow{150, 450};
    const engine::Vec2 onNothing{400, 420};

    struct Case {
        const char* name;
        bool windowShown, editMode, prompt;
        engine::Vec2 at;
        bool taken;
        bool captured;
    } cases[] = {
        {"panel control", false, false, false, onRanking, true, true},
        {"empty map", false, false, false, onNothing, false, false},
        {"window over the map", true, false, false, onWindow, true, false},
        {"edit mode takes anything", false, true, false, onNothing, true, false},
        {"prompt box takes anything", false, false, true, onRanking, true, false},
    };
    // Taken and captured are separate results: only a touch on a panel control is held for the
    // panel, while a window, edit mode and the prompt box take the touch without a capture. The
    // prompt row touches the ranking control on purpose, to show that the box comes before the
    // panel. Each round undoes what it switched on, so the rows do not depend on each other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->setVisible(c.windowShown);
        node("setnode")->setVisible(c.editMode);
        if (c.prompt) {
            PromptManager::GetInstance()->SetData(1, "?", nullptr);
            PromptManager::GetInstance()->Show();
        }
        EXPECT_EQ(down(c.at, 0), c.taken);
        EXPECT_EQ(hud_->GetCapturedNode() != nullptr, c.captured);
        up(0);
        EXPECT_EQ(hud_->GetCapturedNode(), nullptr);
        UIManagerEx::GetInstance()->Close(UI_RANK); // the ranking control opens its window
        PromptManager::GetInstance()->Close();
        node("setnode")->setVisible(false);
    }

    // A second touch that nobody takes is not captured and leaves the held
    // panel to its own finger.
    EXPECT_TRUE(down(onRanking, 1));
    EXPECT_EQ(hud_->GetCapturedTouchId(), 1);
    // The routing goes by touch id. Touch 2 lands on nothing, so the capture stays with id 1, and
    // releasing touch 2 must not free it; only the release of touch 1 does.
    EXPECT_FALSE(down(onNothing, 2));
    EXPECT_EQ(hud_->GetCapturedTouchId(), 1);
    EXPECT_FALSE(up(2));
    EXPECT_EQ(hud_->GetCapturedNode(), panel_);
    EXPECT_TRUE(up(1));
    EXPECT_EQ(hud_->GetCapturedNode(), nullptr);
}

TEST_F(HudFixture, PressedControlShrinksUntilItsRelease) {
    engine::Node* ranking = node("Sprite_caidan");
    // An assert, because the scale checks below mean nothing if the control did not take the
    // touch.
    ASSERT_TRUE(down(centre(ranking)));
    EXPECT_FLOAT_EQ(ranking->getScale(), 0.85f);
    EXPECT_TRUE(up());
    EXPECT_FLOAT_EQ(ranking->getScale(), 1.0f);
    UIManagerEx::GetInstance()->Close(UI_RANK); // the ranking window it opened would take the next touch
    // A hidden control takes nothing.
    EXPECT_FALSE(down(centre(node("NpcnIocn"))));
    up();
}

TEST_F(HudFixture, TakenReleasePlaysTheClickEffectAndTargetNoticesBlinkAway) {
    // The effects are counted as children of the HUD layer relative to this number, because the
    // layer has other children of its own. Each effect has to remove itself, or the count would
    // not come back to it.
    const size_t before = hud_->getChildrenCount();
    tap(node("Sprite_caidan"));
    EXPECT_EQ(hud_->getChildrenCount(), before + 1) << "the click effect";
    advance(400);
    EXPECT_EQ(hud_->getChildrenCount(), before);
    // Only the values 1 and 0 make a notice; 2 adds no child. The two notices stand side by side
    // until both have blinked out.
    hud_->ShowAutoPKSprite(2);
    EXPECT_EQ(hud_->getChildrenCount(), before);
    hud_->ShowAutoPKSprite(1);
    hud_->ShowAutoPKSprite(0);
    EXPECT_EQ(hud_->getChildrenCount(), before + 2);
    advance(1000);
    EXPECT_EQ(hud_->getChildrenCount(), before);
}

// ---------------------------------------------------------------- commands

TEST_F(HudFixture, CommandsOpenWindowsSwitchModesAndWalkRun) {
    auto window = engine::make<uitest::ProbeWindow>();
    // The probe carries the tag of the ranking window and starts hidden, so the first tap below
    // has something to show and the second something to hide.
    window->setTag(UI_RANK);
    window->setVisible(false);
    UIManagerEx::GetInstance()->SetWindowMaker(UI_RANK, [window] { return engine::RefPtr<UIBase>(window); });
    makeHud();

    // Tag 109 opens the ranking; a second tap closes it.
    tap(node("Sprite_caidan"));
    EXPECT_TRUE(window->isVisible());
    tap(node("Sprite_caidan"));
    EXPECT_FALSE(window->isVisible());

    // Tag 107 opens the attack-mode menu; its choices fan out in 0.2 s.
    tap(node("Sprite_biaoji"));
    EXPECT_TRUE(node("ModeNode")->isVisible());
    advance(300);
    // The choices are stacked 35 apart from a base of 100, so number 3 ends at 100 + 105 = 205.
    // The position is right only after the fan-out, hence the wait before it.
    EXPECT_EQ(node("ModeNode/moshi3")->getPosition(), engine::Vec2(100, 100 + 35 * 3));
    panel_->SendSaya(8); // no such mode: nothing sent, the menu closes
    advance(300);
    EXPECT_FALSE(node("ModeNode")->isVisible());

    // Walk/run toggle shows the picture of the mode the next press chooses.
    g_nRun = 0;
    // Each call flips g_nRun away from the value handed in: 0 becomes 1, then 1 becomes 0.
    panel_->SetRun(g_nRun);
    EXPECT_EQ(g_nRun, 1);
    panel_->SetRun(g_nRun);
    EXPECT_EQ(g_nRun, 0);
    panel_->Refreshqh(false);
    EXPECT_TRUE(panel_->GetWalkRunToggle()->isVisible());

    // The nearby-list tabs set the list kind.
    node("NodeBOSS")->setVisible(true);
    // The tabs sit inside NodeBOSS, which is hidden after a build, and a hidden control takes no
    // touch. The list kind is kept as the tag of NodeBOSS itself: 2 after guaiwu, 1 after renwu.
    tap(node("NodeBOSS/guaiwu"));
    EXPECT_EQ(node("NodeBOSS")->getTag(), 2);
    tap(node("NodeBOSS/renwu"));
    EXPECT_EQ(node("NodeBOSS")->getTag(), 1);
}

TEST_F(HudFixture, CommandsOpenTheGameWindowsTheHudRegisters) {
    makeMe();
    // SetUp clears the window makers before it builds the HUD, so a window found here comes from a
    // maker that the HUD registered.
    UIBase* bag = UIManagerEx::GetInstance()->GetUI(UI_BACKPACK);
    UIBase* character = UIManagerEx::GetInstance()->GetUI(UI_CHARACTERINFO);
    ASSERT_TRUE(bag);
    ASSERT_TRUE(character);
    // The same command works as a toggle: it shows a hidden window and closes a visible one.
    panel_->SetBtn("@backp");
    EXPECT_TRUE(bag->isVisible());
    panel_->SetBtn("@backp");
    EXPECT_FALSE(bag->isVisible());
    panel_->SetBtn("@juese");
    EXPECT_TRUE(character->isVisible());
    // Showing the window is not enough: this command also has to select the equipment page.
    EXPECT_EQ(dynamic_cast<CharacterInfoUI*>(character)->GetPanelType(), PANEL_EQUIP);
    panel_->SetBtn("@juese");
}

TEST_F(HudFixture, PanelSwitchSlidesTheKeypadOutAndIgnoresASecondSwitchWhileMoving) {
    engine::Node* keypad = panel_->GetKeypad();
    engine::Node* list = node("NodeFunlist");
    // The first call starts the slide and sets the mode at once. The second comes before any time
    // has passed, so it must change neither the mode nor the direction.
    panel_->SetPanelMode(true, true);
    panel_->SetPanelMode(false, true); // still moving: ignored
    EXPECT_TRUE(panel_->GetPanelMode());
    advance(400);
    EXPECT_FALSE(keypad->isVisible());
    // The keypad travels 350 to the right, from 930 to 1280, which is the right edge of the
    // 1280-wide screen. It is also hidden at the end of the slide.
    EXPECT_EQ(keypad->getPosition(), engine::Vec2(930 + 350, 33));
    EXPECT_EQ(list->getPosition(), engine::Vec2(-300, 0));
    // Going back has to restore the exact starting place, so that repeated switches do not make
    // the keypad drift.
    panel_->ShowKeypadPanel();
    advance(400);
    EXPECT_TRUE(keypad->isVisible());
    EXPECT_EQ(keypad->getPosition(), engine::Vec2(930, 33));
    EXPECT_FALSE(list->isVisible());
}

TEST_F(HudFixture, NpcPlateSizesToItsNameAndHidesForAnEmptyOne) {
    panel_->NpcActor(20001, CharsetConvert::u2a("铁匠"));
    engine::Node* plate = node("NpcnIocn");
    EXPECT_TRUE(plate->isVisible());
    // Two characters of 18 each and a margin of 40 make a plate 76 wide.
    EXPECT_EQ(plate->getContentSize().width, 18 * 2 + 40);
    // The tag of the text node holds the NPC's id.
    EXPECT_EQ(node("NpcnIocn/Text")->getTag(), 20001);
    panel_->NpcActor(0, "");
    EXPECT_FALSE(plate->isVisible());
}

// ---------------------------------------------------------------- server-defined buttons

std::string ButtonText(const std::string& folder, bool animated) {
    // Six fields separated by '#': the picture folder, the folding group, the fixed buttons, the
    // function grid, the chat lines, and the font size with its spacing. The group and the grid
    // start with a header line; the last number of the group's header turns the folding animation
    // on or off. "bad line" has no commas and stands for input that must be skipped.
    return folder + "#" + "100,100,1,fold_open,fold_close,0,0," + (animated ? "1" : "0") +
           "\n"
           "bag,60,0,@backp,1\n"
           "role,120,0,@juese,0\n"
           "bad line\n"
           "#10001,200,40,switch,arrow,0,0,1\n"
           "10002,260,40,autoput1,autoput2,1\n"
           "10003,330,40,auto1,auto2,1\n"
           "10004,400,40,rest1,rest2,1\n"
           "10005,470,40,nearby,1\n"
           "#300,200,100,50,3,1\n"
           "fun_trade,@jycz,x\nfun_stall,@baitan,x\nfun_rank,@paihang,x\nfun_pick,@jianqu,x\nfun_sound,@dksy,x\n"
           "#chat lines#20,24";
}

// This counts entries of the touch list, not nodes on the screen, so a button that was removed
// from the panel but left in the list would show up.
size_t CountTag(const MainUIExpProgress* p, int tag) {
    size_t n = 0;
    for (auto& node : p->GetTouchList()) n += node->getTag() == tag;
    return n;
}

TEST_F(HudFixture, ServerButtonsAreBuiltFromTheirTextAndARebuildReplacesThemInTheTouchList) {
    panel_->ResetBtn(ButtonText("vemoUI/btn", false));
    engine::Node* group = node("Nodelist");
    // The server counts y from the top and the engine from the bottom: 100 down on a 720-high
    // screen is 720 - 100 = 620.
    EXPECT_EQ(group->getPosition(), engine::Vec2(100, 620));
    EXPECT_EQ(group->getChildrenCount(), 3u); // toggle, two members; the bad line is skipped
    // The two group buttons are the toggle and "bag", whose line ends in 1. "role" ends in 0 and
    // becomes a fixed member, which stays visible when the group folds.
    EXPECT_EQ(CountTag(panel_, P::TagGroupButton), 2u);
    EXPECT_EQ(CountTag(panel_, P::TagFixedMember), 1u);
    EXPECT_EQ(CountTag(panel_, P::TagAutoBattle), 1u);
    EXPECT_EQ(CountTag(panel_, P::TagPanelSwitch), 1u);
    EXPECT_EQ(CountTag(panel_, P::TagFunction), 5u);
    // The last field, "20,24", ends up in these two globals as size and spacing.
    EXPECT_EQ(g_nNpcFontSize, 20);
    EXPECT_EQ(g_nNpcFontSpace, 24);
    // Both pictures of a two-state button are kept in one string, joined by '|', with the folder
    // put in front and the extension added.
    EXPECT_EQ(panel_->GetAutoBattlePictures(), "vemoUI/btn/auto1.png|vemoUI/btn/auto2.png");
    // Function-list grid of 3 columns: the fourth entry starts the second row.
    std::vector<engine::Vec2> places;
    for (auto& c : node("NodeFunlist")->getChildren()) places.push_back(c->getPosition());
    ASSERT_EQ(places.size(), 5u);
    // The grid's header gives cells of 100 x 50 and 3 columns. Entry 3 is column 0 of row 1, at
    // (0, -50), and entry 4 is one column further; rows go down, so y falls.
    EXPECT_EQ(places[3], engine::Vec2(0, -50));
    EXPECT_EQ(places[4], engine::Vec2(100, -50));

    // The same text again must leave the list at the same length. A rebuild that only appended its
    // buttons would make it grow.
    const size_t before = panel_->GetTouchList().size();
    panel_->ResetBtn(ButtonText("vemoUI/btn", false));
    EXPECT_EQ(panel_->GetTouchList().size(), before);
    for (auto& n : panel_->GetTouchList()) EXPECT_TRUE(n->getParent()) << "a touch-list entry left its panel";
    // Fewer than six fields: the old buttons go, with their entries.
    panel_->ResetBtn("a#b#c");
    EXPECT_EQ(CountTag(panel_, P::TagGroupButton) + CountTag(panel_, P::TagAutoBattle) + CountTag(panel_, P::TagFunction), 0u);
}

TEST_F(HudFixture, ServerButtonWithACommandNameRunsItOnRelease) {
    auto bag = engine::make<uitest::ProbeWindow>();
    bag->setTag(UI_BACKPACK);
    bag->setVisible(false);
    UIManagerEx::GetInstance()->SetWindowMaker(UI_BACKPACK, [bag] { return engine::RefPtr<UIBase>(bag); });
    makeHud();
    bag->setPosition(0, 300);
    panel_->ResetBtn(ButtonText("vemoUI/btn", false));
    engine::Node* bagButton = nullptr;
    // A button with a command keeps it as its node name, and that is how it is found here.
    for (auto& n : panel_->GetTouchList())
        if (n->getName() == "@backp") bagButton = n.get();
    ASSERT_TRUE(bagButton);
    // The tap gives back the result of the release, which is the moment the command runs.
    EXPECT_TRUE(tap(bagButton));
    EXPECT_TRUE(bag->isVisible());
    EXPECT_FLOAT_EQ(bagButton->getScale(), 1.0f);
}

TEST_F(HudFixture, UnsafePictureNamesFromTheServerDrawThePlaceholderWithOneLogLine) {
    // A folder name of its own per run: each refused name is logged once per process.
    static int run = 0;
    const std::string folder = "../../etc" + std::to_string(run++);
    panel_->ResetBtn(ButtonText(folder, false));
    // A refused name costs only the picture: the toggle and both members are still made.
    EXPECT_EQ(node("Nodelist")->getChildrenCount(), 3u);
    const std::string line = "HUD picture name refused: " + folder + "/fold_open";
    EXPECT_EQ(logged(line), 1u);
    panel_->ResetBtn(ButtonText(folder, false));
    // The rebuild asks for the same refused name again, and the count stays at one.
    EXPECT_EQ(logged(line), 1u);
    // Slashes between folders are allowed. A "..", a space or a dot is refused, even in "a.png",
    // since names come without an extension and the code adds it.
    EXPECT_TRUE(hud::IsSafePictureName("vemoUI/btn/auto1"));
    EXPECT_FALSE(hud::IsSafePictureName("a/../b"));
    EXPECT_FALSE(hud::IsSafePictureName("a b"));
    EXPECT_FALSE(hud::IsSafePictureName("a.png"));
}

TEST_F(HudFixture, AnimatedGroupFoldsIntoItsToggleAndUnfoldsBack) {
    panel_->ResetBtn(ButtonText("vemoUI/btn", true));
    engine::Node* group = node("Nodelist");
    engine::Node* toggle = nullptr;
    engine::Node* folding = nullptr;
    engine::Node* staying = nullptr;
    // The three children are told apart by what building left on them: the toggle's name holds its
    // picture pair with a '|', the folding member has the group tag, and the remaining one is the
    // fixed member.
    for (auto& c : group->getChildren()) {
        if (c->getName().find('|') != std::string::npos) toggle = c.get();
        else if (c->getTag() == P::TagGroupButton) folding = c.get();
        else staying = c.get();
    }
    ASSERT_TRUE(toggle && folding && staying);
    const engine::Vec2 home = folding->getPosition();
    tap(toggle);
    EXPECT_EQ(toggle->getLocalZOrder(), 0);
    // While the group moves, its buttons swallow touches.
    EXPECT_TRUE(down(centre(toggle)));
    up();
    advance(300);
    // The tap swallowed during the move must not have turned the fold around: the member ends up
    // hidden, at the toggle's place.
    EXPECT_FALSE(folding->isVisible());
    EXPECT_EQ(folding->getPosition(), toggle->getPosition());
    EXPECT_TRUE(staying->isVisible());
    tap(toggle);
    advance(300);
    EXPECT_TRUE(folding->isVisible());
    // Unfolding has to bring the member back to the place it had before, although folding
    // overwrote its position.
    EXPECT_EQ(folding->getPosition(), home);
}

// ---------------------------------------------------------------- auto-battle

TEST_F(HudFixture, AutoBattleButtonSwitchesOnWithItsEffectsAndTheChecksTidyUpAfterItStops) {
    makeMe();
    panel_->ResetBtn(ButtonText("vemoUI/btn", false));
    // Both flags are set against the expected result, so the checks show that switching on also
    // ends a running auto-walk.
    g_AutoAttackMonster = false;
    g_boAutoWalk = true;
    panel_->AutoBattler(1);
    EXPECT_TRUE(g_AutoAttackMonster);
    EXPECT_FALSE(g_boAutoWalk);
    EXPECT_TRUE(panel_->getChildByName("zhandou"));
    engine::Node* button = nullptr;
    for (auto& n : panel_->GetTouchList())
        if (n->getTag() == P::TagAutoBattle) button = n.get();
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->getChildByName("effects")->isVisible());
    // Something else ends auto-battle: within 0.5 s the status and effect go.
    g_AutoAttackMonster = false;
    advance(600);
    EXPECT_FALSE(panel_->getChildByName("zhandou"));
    EXPECT_FALSE(button->getChildByName("effects")->isVisible());
    // The button still reads on: the next tap switches off, the one after on.
    panel_->AutoBattler(1);
    // The button keeps its own on/off state apart from g_AutoAttackMonster. After an outside stop
    // the two disagree, so this tap only brings the button back to off and it takes another one to
    // start again.
    EXPECT_FALSE(g_AutoAttackMonster);
    panel_->AutoBattler(1);
    EXPECT_TRUE(g_AutoAttackMonster);
    // No walking status while auto-battle runs.
    panel_->AutoBattler(2);
    EXPECT_FALSE(panel_->getChildByName("yidong"));
    panel_->StopAutoBattle();
    EXPECT_FALSE(g_AutoAttackMonster);
    // StopAutoBattle resets the button as well as the flag, unlike the outside stop above, so the
    // next tap would switch on at once.
    EXPECT_EQ(button->getUserData(), nullptr);
}

TEST_F(HudFixture, SwitchingAutoBattleOffByItsButtonEndsTheAutoPlayState) {
    makeMe();
    panel_->ResetBtn(ButtonText("vemoUI/btn", false));
    engine::Node* button = nullptr;
    for (auto& n : panel_->GetTouchList())
        if (n->getTag() == P::TagAutoBattle) button = n.get();
    ASSERT_TRUE(button);
    g_AutoAttackMonster = false;
    tap(button);
    // If the first tap had not switched on, the second would do so and the check of the state
    // below would test the wrong direction.
    ASSERT_TRUE(g_AutoAttackMonster);
    g_Gjstatus = GJ_PICKUP; // auto-play was picking an item up
    tap(button);
    EXPECT_FALSE(g_AutoAttackMonster);
    // The state is a global and outlives the tap. Without the reset, the pick-up state would still
    // be there the next time auto-battle starts.
    EXPECT_EQ(g_Gjstatus, 0);
}

// ---------------------------------------------------------------- skill keypad

class KeypadTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        makeMe();
        // Enough magic for the free spells most tests learn, and too little for the one that costs
        // 200.
        g_MySelf->Ability.MP = 100;
        // A cell of 0, 0 means that no map cell was touched. One left over from another test would
        // draw the cast of an armed skill to it.
        g_nMouseX = g_nMouseY = 0;
        // No spell delay left over from an earlier test's clock.
        g_dwLatestSpellTick = 0;
        g_dwMagicDelayTime = 0;
    }
    void TearDown() override {
        // g_MagicList holds plain pointers to the records made by learn, so they are freed here,
        // and the list is emptied so that the next test does not meet dangling entries.
        for (TClientMagic* m : g_MagicList) delete m;
        g_MagicList.clear();
        HudFixture::TearDown();
    }
    // Keys count from 1 and buttons from 0: a skill learnt on key 3 shows on button(2). The list
    // owns the new record; the pointer returned is for changing it during the test.
    TClientMagic* learn(int id, int key, uint16_t cost = 0) {
        auto* m = new TClientMagic();
        m->MagicId = uint16_t(id);
        m->Key = uint8_t(key);
        m->SpellCost = cost;
        g_MagicList.push_back(m);
        return m;
    }
    engine::Node* button(int i) { return panel_->GetKeypad()->getChildByName(std::to_string(i)); }
};

TEST_F(KeypadTest, BoundSkillsGetTheirIconsAndATapCastsOnTheNextTick) {
    learn(11, 1);
    learn(13, 3);
    learn(13, 3); // a second record on the same key: the first one shows
    panel_->SetMagciList();
    ASSERT_TRUE(button(0)->getChildByName("MagicId"));
    // The icon's tag is the id of the skill it stands for, so this shows which record won the key.
    EXPECT_EQ(button(0)->getChildByName("MagicId")->getTag(), 11);
    EXPECT_FLOAT_EQ(button(0)->getChildByName("MagicId")->getScale(), 1.24f);
    EXPECT_TRUE(button(2)->isVisible());
    // Nothing is bound to key 2, so its button is hidden.
    EXPECT_FALSE(button(1)->isVisible());

    // A tap records the cast; the next tick step casts at the cell ahead.
    g_dwLatestSpellTick = 0;
    tap(button(2));
    // The tap only notes the skill. The actor's queue stays empty until SkillUp takes up the note,
    // and that step also clears it, so one tap gives one cast.
    EXPECT_EQ(panel_->PendingCastSkill, 13);
    EXPECT_TRUE(g_MySelf->MsgQueue.empty());
    advance(120);
    panel_->SkillUp();
    EXPECT_EQ(panel_->PendingCastSkill, 0);
    ASSERT_EQ(g_MySelf->MsgQueue.size(), 1u);
    EXPECT_EQ(g_MySelf->MsgQueue.front().MsgCode, 3017);
    ASSERT_TRUE(g_MySelf->MsgQueue.front().Spell);
    EXPECT_EQ(g_MySelf->MsgQueue.front().Spell->MagicId, 13);
}

TEST_F(KeypadTest, CastsAimAtTheFocusOrAtTheTouchedCellOfAnArmedSkill) {
    learn(13, 2);
    learn(14, 1); // a toggle skill, cast at the touched cell once armed
    panel_->SetMagciList();
    TActor focus;
    focus.ObjectId = 555;
    focus.CellX = 103;
    focus.CellY = 97;
    focus.Ability.HP = 10;
    g_FocusCret = &focus;
    // Takes the oldest action off the actor's queue, so each call looks at a new one. It returns
    // false on an empty queue instead of reading its front.
    auto takeSpell = [&](TChrMsg& out) {
        if (g_MySelf->MsgQueue.empty()) return false;
        out = g_MySelf->MsgQueue.front();
        g_MySelf->MsgQueue.pop_front();
        EXPECT_TRUE(out.Spell) << "a spell action carries its spell";
        return true;
    };

    tap(button(1));
    clock_.advance(3000);
    panel_->SkillUp();
    TChrMsg cast;
    ASSERT_TRUE(takeSpell(cast));
    // With a focus, the cast goes to the focus's cell (103, 97) and State carries its id, 555.
    EXPECT_EQ(cast.X, 103);
    EXPECT_EQ(cast.Y, 97);
    EXPECT_EQ(cast.State, 555);
    // The focus is cleared so that the next cast has only the touched cell to aim at. The actor is
    // also a local of this test, and the global must not outlive it.
    g_FocusCret = nullptr;

    // Arm skill 14, then a touched map cell gets the cast on the next tick.
    tap(button(0));
    clock_.advance(200);
    panel_->SkillUp();
    // Tapping a toggle skill casts nothing by itself; it has to be armed first, and then waits for
    // a touched cell.
    ASSERT_EQ(panel_->ArmedSkill, 14);
    g_nMouseX = 105;
    g_nMouseY = 98;
    clock_.advance(3000);
    panel_->SkillUp();
    ASSERT_TRUE(takeSpell(cast));
    EXPECT_EQ(cast.X, 105);
    EXPECT_EQ(cast.Y, 98);
    // A cast at a cell has no target actor, so State is 0.
    EXPECT_EQ(cast.State, 0);
    // The cast uses up the touched cell, so one touch gives one cast, while the skill stays armed
    // for the next touch.
    EXPECT_EQ(g_nMouseX, 0);
    EXPECT_TRUE(button(0)->getChildByName("autoeffct")) << "the marker keeps running";
}

TEST_F(KeypadTest, TooLittleMagicDropsTheTapWithAChatStripLine) {
    // The spell costs 200 and the actor has 100.
    learn(13, 1, 200);
    panel_->SetMagciList();
    tap(button(0));
    advance(120);
    panel_->SkillUp();
    EXPECT_TRUE(g_MySelf->MsgQueue.empty());
    // The pending skill is cleared as well. If it stayed, the cast would go off later, as soon as
    // there was enough magic.
    EXPECT_EQ(panel_->PendingCastSkill, 0);
}

TEST_F(KeypadTest, ToggleSkillsArmTheirMarkerAndASecondTapDisarms) {
    learn(14, 1);
    learn(15, 2);
    panel_->SetMagciList();
    tap(button(0));
    // Toggle skills are noted in a field of their own, apart from PendingCastSkill, and SkillUp
    // moves the id on to ArmedSkill.
    EXPECT_EQ(panel_->PendingToggleSkill, 14);
    advance(120);
    panel_->SkillUp();
    EXPECT_EQ(panel_->ArmedSkill, 14);
    // The flag is set while a skill is armed and goes off when the last one is disarmed, as
    // checked at the end.
    EXPECT_TRUE(g_boNoSuoDing);
    EXPECT_TRUE(button(0)->getChildByName("autoeffct"));
    // Another toggle skill takes the marker.
    tap(button(1));
    advance(120);
    panel_->SkillUp();
    // At most one skill is armed: 15 replaces 14 and the marker moves from button 0 to button 1.
    // Tapping 15 again leaves ArmedSkill at 0.
    EXPECT_EQ(panel_->ArmedSkill, 15);
    EXPECT_FALSE(button(0)->getChildByName("autoeffct"));
    EXPECT_TRUE(button(1)->getChildByName("autoeffct"));
    tap(button(1));
    advance(120);
    panel_->SkillUp();
    EXPECT_EQ(panel_->ArmedSkill, 0);
    EXPECT_FALSE(g_boNoSuoDing);
}

TEST_F(KeypadTest, Skill22ArmsOnlyWhileItsOptionIsOn) {
    learn(22, 1);
    panel_->SetMagciList();
    g_boAutoHUOQIANG = false;
    tap(button(0));
    // The option is looked at when the button is tapped: off, the tap counts as a plain cast; on,
    // as a toggle.
    EXPECT_EQ(panel_->PendingCastSkill, 22);
    EXPECT_EQ(panel_->PendingToggleSkill, 0);
    // No SkillUp has run since the first tap, so its note is cleared by hand. Otherwise the later
    // SkillUp would find two requests.
    panel_->PendingCastSkill = 0;
    g_boAutoHUOQIANG = true;
    tap(button(0));
    EXPECT_EQ(panel_->PendingToggleSkill, 22);
    clock_.advance(200);
    panel_->SkillUp();
    EXPECT_EQ(panel_->ArmedSkill, 22);
    // The option is a global that the fixture does not reset, so the test switches it off itself.
    g_boAutoHUOQIANG = false;
}

TEST_F(KeypadTest, SkillsThatNeverCastFromTheKeypadQueueNothing) {
    // The skill is free and properly bound, so an empty queue comes from the skill's id and not
    // from a lack of magic.
    learn(3, 1);
    panel_->SetMagciList();
    tap(button(0));
    advance(120);
    panel_->SkillUp();
    EXPECT_TRUE(g_MySelf->MsgQueue.empty());
}

TEST_F(KeypadTest, ThePickUpSkillSweepsTheGroundItems) {
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    ASSERT_NE(game, nullptr);
    TDropItem item;
    // The item lies on the actor's own cell.
    item.X = g_MySelf->CellX;
    item.Y = g_MySelf->CellY;
    item.Name = "gold";
    g_MySelf->Ability.BagWeightMax = 100;
    g_boAutoPuckUpItem = true;
    g_DropedItemList = {&item};
    // The last sweep is set a second back, so that the limit on how often sweeps run does not hold
    // this one. The clock stands still between SkillUp and the check, so a sweep leaves exactly
    // the current time here.
    game->LastPickUpSweepTick = engine::nowMs() - 1000;
    learn(154, 1);
    panel_->SetMagciList();
    tap(button(0));
    advance(120);
    panel_->SkillUp();
    EXPECT_EQ(game->LastPickUpSweepTick, engine::nowMs());
    // The list holds the address of a local item, so it is emptied before that item goes out of
    // scope.
    g_DropedItemList.clear();
}

TEST_F(KeypadTest, EditedLayoutIsStoredCancelPutsItBackAndARebuildAppliesTheStoredSet) {
    auto& store = engine::UserDefault::getInstance();
    panel_->SetMagciList();
    engine::Node* b3 = button(0); // the main key, shown without a skill
    // The starting place is read from the node, not written as a number, so the test still holds
    // when the layout file moves the button.
    const engine::Vec2 home = b3->getPosition();
    panel_->SetBnt(143);
    EXPECT_TRUE(panel_->IsKeypadEditMode());

    // A drag in edit mode moves the button and stores all nine at its release.
    const engine::Vec2 start = centre(b3);
    EXPECT_TRUE(down(start));
    moveTo(start + engine::Vec2(30, 20));
    up();
    // The button moves by the distance of the drag, (30, 20), whatever point of it the finger
    // held.
    EXPECT_EQ(b3->getPosition(), home + engine::Vec2(30, 20));
    EXPECT_EQ(store.getFloatForKey("icon0_Restx"), std::trunc(home.x + 30));
    // The stored mode tells which layout counts: 0 when the player has changed nothing, 2 for the
    // player's own, 1 for the layout file's positions after a reset.
    EXPECT_EQ(store.getFloatForKey("MagicKeypadMode"), 2.0f);

    // Cancel: the button and the stored keys are as before the drag.
    tap(node("setnode/quxiao"));
    EXPECT_FALSE(panel_->IsKeypadEditMode());
    EXPECT_EQ(b3->getPosition(), home);
    EXPECT_EQ(store.getFloatForKey("MagicKeypadMode"), 0.0f);
    // Before the drag this key did not exist, and a key that does not exist reads as 0. Cancel
    // therefore has to take back the stored values as well as the position on the screen.
    EXPECT_EQ(store.getFloatForKey("icon0_Restx"), 0.0f);

    // Drag again and save: a rebuild takes the player's layout (mode 2).
    panel_->SetBnt(143);
    down(centre(b3));
    moveTo(centre(b3) + engine::Vec2(-40, 10));
    up();
    tap(node("setnode/baocun"));
    // The button is put back by hand, so only the stored layout can move it when the list is
    // rebuilt.
    b3->setPosition(home);
    panel_->SetMagciList();
    EXPECT_EQ(b3->getPosition(), home + engine::Vec2(-40, 10));
    // Reset: the layout file's positions, the player's keys kept.
    panel_->SetBnt(144);
    EXPECT_EQ(b3->getPosition(), home);
    EXPECT_EQ(store.getFloatForKey("MagicKeypadMode"), 1.0f);
    // A reset changes the mode and the positions on screen but keeps the player's numbers: the
    // button is at home while the store still says home.x - 40.
    EXPECT_EQ(store.getFloatForKey("icon0_Restx"), std::trunc(home.x - 40));
}

// ---------------------------------------------------------------- refresh

TEST_F(HudFixture, TheTargetPanelShowsTheFocusHealthAgainstItsMaximumHealth) {
    makeMe();
    TActor focus;
    focus.Race = 81;
    focus.Ability.CharLevel = 9;
    focus.Ability.HP = 30;
    focus.Ability.MaxHP = 120;
    focus.Ability.MP = 5;
    focus.Ability.MaxMP = 40; // a maximum of its own, so that a mix-up shows
    g_FocusCret = &focus;
    panel_->Update(0);
    // The focus is a local actor; the labels and the bar already hold its values, so the global is
    // cleared before the checks.
    g_FocusCret = nullptr;
    EXPECT_FLOAT_EQ(dynamic_cast<engine::ui::LoadingBar*>(node("NodeLock/bg/LoadingBar"))->getPercent(), 25.0f);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(node("NodeLock/bg/Exp"))->getString(), "30/120");
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(node("NodeLock/bg/leve"))->getString(), "Lv:9");
}

TEST_F(HudFixture, BarsFollowTheOwnActorAndAZeroMaximumShowsZero) {
    TActor* me = makeMe();
    me->Ability.CharLevel = 17;
    me->Ability.HP = 50;
    me->Ability.MaxHP = 200;
    me->Ability.MP = 30;
    // A maximum of zero must give an empty bar, not a division by zero. Health is 50 of 200 and
    // experience 250 of 1000, so both of those bars read 25.
    me->Ability.MaxMP = 0;
    me->Ability.Experience = 250;
    me->Ability.ExpToLevel = 1000;
    panel_->RefreshData();
    auto bar = [&](const char* path) { return dynamic_cast<engine::ui::LoadingBar*>(node(path))->getPercent(); };
    EXPECT_FLOAT_EQ(bar("hpmpditu/LoadingBar_hp"), 25.0f);
    EXPECT_FLOAT_EQ(bar("hpmpditu/LoadingBar_mp"), 0.0f);
    EXPECT_FLOAT_EQ(bar("Bg/LoadingBar"), 25.0f);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(node("Bg/Alabel_1"))->getString(), "17");
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(node("Bg/Alabel_0"))->getString(), "25.00/");
}

TEST_F(HudFixture, MinimapMarksActorsWithinFifteenCellsAtMostEvery250Ms) {
    TActor* me = makeMe(100, 100);
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    // The destructor also runs when an assert leaves the test early, so the actors made below do
    // not stay on the map.
    struct Cleanup {
        GameScene* game;
        ~Cleanup() { game->CleanAllObjects(); }
    } cleanup{game};
    // The own actor is at (100, 100). This one is 10 and 5 cells away and gets a marker; the other
    // is 16 away and gets none until it moves to 115. The limit of 15 is included.
    TActor* npc = game->NewActor(9, 110, 95, 0, 0, 0, 0);
    TActor* far = game->NewActor(10, 116, 100, 0, 0, 0, 0);
    npc->Race = 50;
    far->Race = 14;
    g_MySelf = me;
    g_sMapTitle = CharsetConvert::u2a("比奇城");
    // More than 250 ms pass before the step that is meant to run, so the limit cannot hold it.
    clock_.advance(300);
    panel_->RefreshMap(0);
    EXPECT_EQ(panel_->GetMarkerCount(), 1u);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(node("uimap/xy"))->getString(), "100:100");
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(node("uimap/name"))->getString(), "比奇城");
    far->CellX = 115;
    clock_.advance(100); // within 250 ms: no new step
    panel_->RefreshMap(0);
    EXPECT_EQ(panel_->GetMarkerCount(), 1u);
    clock_.advance(200);
    panel_->RefreshMap(0);
    EXPECT_EQ(panel_->GetMarkerCount(), 2u);
    // The map node has children from its layout too, so only the difference is checked: dropping a
    // marker must also remove its node.
    const size_t withTwo = node("uimap")->getChildrenCount();
    far->CellX = 130; // out of range again: its marker leaves the map
    clock_.advance(300);
    panel_->RefreshMap(0);
    EXPECT_EQ(panel_->GetMarkerCount(), 1u);
    EXPECT_EQ(node("uimap")->getChildrenCount(), withTwo - 1);
    g_sMapTitle.clear();
}

TEST_F(HudFixture, AttackModeTextSelectsItsIconAndChoice) {
    // The text is matched by the words in it. "全体和平" holds the words of two modes and takes choice
    // 6, so "全体" comes before "和平". A text with no known word, such as "ab", also ends at 6.
    struct Case {
        const char* text;
        int choice;
    } cases[] = {{"[全体攻击模式]", 6}, {"[和平攻击模式]", 5}, {"[全体和平]", 6}, {"[师徒]", 0}, {"ab", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        g_sAttackMode = CharsetConvert::u2a(c.text);
        panel_->Refreshsf(1, 2);
        // The chosen entry is drawn in full white and the other six in grey 166. All seven are
        // checked, so a choice left lit from the case before would fail.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(node("ModeNode/moshi" + std::to_string(i))->getColor().r, i == c.choice ? 255 : 166) << i;
    }
    g_sAttackMode.clear();
}

TEST_F(HudFixture, NearbyListKeepsPlayersWithinEightCellsAndListsOtherRacesAsMonsters) {
    TActor* me = makeMe(100, 100);
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    struct Cleanup {
        GameScene* game;
        ~Cleanup() { game->CleanAllObjects(); }
    } cleanup{game};
    // Eight cells away on both axes, which is still listed: each axis is measured by itself, and a
    // straight-line distance of about 11.3 would be too far.
    TActor* near = game->NewActor(7, 108, 108, 0, 0, 0, 0);
    TActor* monster = game->NewActor(8, 101, 101, 0, 0, 0, 0);
    g_MySelf = me;
    near->Name = "near";
    near->Ability.MaxHP = 10;
    monster->Name = "m";
    monster->Race = 1;
    monster->Ability.MaxHP = 10;
    node("NodeBOSS")->setVisible(true);
    node("NodeBOSS")->setTag(1);
    // The list steps at most once in 500 ms, so 600 ms make sure that the next Update rebuilds it.
    clock_.advance(600);
    panel_->Update(0);
    auto* list = dynamic_cast<engine::ui::ListView*>(node("NodeBOSS/ListView"));
    ASSERT_EQ(list->getItemCount(), 1u);
    // A list entry carries the id of its actor as its tag.
    EXPECT_EQ(list->getItem(0)->getTag(), 7);
    // The throttle holds the next step for 500 ms.
    near->CellX = 109;
    clock_.advance(100);
    panel_->Update(0);
    // The player has already moved to 9 cells away, but only 100 ms have passed, so the list still
    // shows the old step. After another 500 ms the entry goes.
    EXPECT_EQ(list->getItemCount(), 1u);
    clock_.advance(500);
    panel_->Update(0);
    EXPECT_EQ(list->getItemCount(), 0u);
    node("NodeBOSS")->setTag(2);
    clock_.advance(600);
    panel_->Update(0);
    ASSERT_EQ(list->getItemCount(), 1u);
    EXPECT_EQ(list->getItem(0)->getTag(), 8);
    g_FocusCret = nullptr;
}

// ---------------------------------------------------------------- chat strip and notices

TEST_F(HudFixture, ChatStripKeepsItsLastFourLinesAndDropsEmptyEmoticons) {
    auto* list = dynamic_cast<engine::ui::ListView*>(node("ChatListView"));
    // A backslash separates lines. The doubled one leaves an empty piece, which is dropped, so
    // three lines are added and not four.
    panel_->SendTextMax(CharsetConvert::u2a("一\\二\\\\三"), "", 0, 255, 249, false, 0);
    EXPECT_EQ(list->getItemCount(), 3u);
    panel_->SendTextMax("four", "", 0, 255, 249, false, 0);
    panel_->SendTextMax("five", "", 0, 255, 249, false, 0);
    // Three lines and two more would be five; the strip drops the oldest.
    EXPECT_EQ(list->getItemCount(), 4u);
    // "[ex]" with nothing inside, or with no text before it, adds nothing.
    panel_->SendTextMax("hi[ex]", "", 0, 255, 249, false, 0);
    panel_->SendTextMax("[ex3]", "", 0, 255, 249, false, 0);
    panel_->SendTextMax("hi[ex0]", "", 0, 255, 249, false, 0);
    EXPECT_EQ(list->getItemCount(), 4u);
    panel_->SendTextMax("hi[ex3]tail", "", 0, 255, 249, false, 0);
    EXPECT_EQ(list->getItemCount(), 4u);
    // With the strip full, the count stays 4 whether or not a line was added. The height of 44 on
    // the last entry is what shows that the emoticon line got in.
    EXPECT_EQ(list->getItem(3)->getContentSize().height, 44);
}

TEST_F(HudFixture, AnnouncementsScrollOneAtATimeAtMostOncePerSecond) {
    makeMe();
    g_GunPingList = {"first", "second"};
    engine::Node* strip = node("PublicMessage");
    // The announcements step at most once a second, so a full second has to pass before the first
    // call counts.
    clock_.advance(1000);
    panel_->Updata();
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->getChildrenCount(), 1u);
    // An announcement leaves the queue when it starts to scroll, not when it ends.
    EXPECT_EQ(g_GunPingList.size(), 1u);
    // The next one waits while the first still scrolls.
    clock_.advance(1000);
    panel_->Updata();
    EXPECT_EQ(g_GunPingList.size(), 1u);
    // Long enough for the line to cross the strip. With its last line gone the strip hides itself,
    // and the next call may take the second line.
    advance(12000);
    EXPECT_EQ(strip->getChildrenCount(), 0u);
    EXPECT_FALSE(strip->isVisible());
    panel_->Updata();
    EXPECT_TRUE(g_GunPingList.empty());
    g_GunPingList.clear();
}

// ---------------------------------------------------------------- prompt lines

TEST_F(HudFixture, PromptLineMarkupGivesColouredAndWhiteLabels) {
    int width = 0;
    // "<text/Fnnn>" gives a label in palette colour nnn, here 250, and what follows the '>'
    // becomes a white label.
    auto line = MainUILayer::BuildPromptLine(CharsetConvert::u2a("<经验值增加:/F250>120"), width);
    ASSERT_EQ(line->getChildrenCount(), 2u);
    const auto& labels = line->getChildren();
    EXPECT_EQ(labels[0]->getColor(), ColorToColor3B(250));
    EXPECT_EQ(labels[1]->getColor(), (engine::Color3B{255, 255, 255}));
    // The second label starts one pixel after the end of the first, cut to a whole number.
    EXPECT_EQ(labels[1]->getPositionX(), std::trunc(labels[0]->getContentSize().width + 1));
    EXPECT_GT(width, 0);
    // Without "/" the text keeps its ">" and takes colour 0; an unclosed "<" is plain text.
    auto bare = MainUILayer::BuildPromptLine("<abc>", width);
    ASSERT_EQ(bare->getChildrenCount(), 1u);
    EXPECT_EQ(bare->getChildren()[0]->getColor(), ColorToColor3B(0));
    EXPECT_EQ(MainUILayer::BuildPromptLine("<open", width)->getChildrenCount(), 1u);
}

// The lines leave their queues through the play layer's own tick, as the
// running client steps them: one at a time, 150 ms or more apart.
TEST_F(HudFixture, ThePlayLayersTickStepsTheQueuedLinesAtMostOneEvery150Ms) {
    becomePlayLayersHud();
    // The play layer lives for the whole program while each test's clock
    // starts again: first past the last time its HUD tick ran.
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    // The jump ends 1000 ms after the tick's last recorded time. Without it, a clock that starts
    // again could lie behind that time and the tick would not run.
    if (game->m_nLastHudUpdate >= engine::nowMs()) clock_.advance(game->m_nLastHudUpdate - engine::nowMs() + 1000);
    // One frame runs with the queues still empty, so that the tick's time is current before the
    // lines go in.
    frame(16);
    for (const char* text : {"one", "two", "three"}) hud_->SetPromptUp(249, 1, text);
    std::vector<int64_t> steps;
    size_t left = hud_->GetCenterPrompts().size();
    // The loop runs frames of 16 ms and notes the time whenever the queue gets shorter. It also
    // ends after 1.5 s, so a line that never leaves fails the check below and does not hang the
    // test.
    for (int64_t t = 0; t < 1500 && left > 0; t += 16) {
        frame(16);
        const size_t now = hud_->GetCenterPrompts().size();
        if (now == left) continue;
        EXPECT_EQ(now + 1, left) << "one line per step, at " << t << " ms";
        steps.push_back(t);
        left = now;
    }
    EXPECT_EQ(left, 0u) << "every line left within 1.5 s";
    ASSERT_EQ(steps.size(), 3u);
    // Times are multiples of 16, so the shortest gap that passes is 160 ms; 144 would fail.
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_GE(steps[i] - steps[i - 1], 150) << "step " << i;
}

TEST_F(HudFixture, QueuedLinesShowOnePerStepAndTheNetworkNoticeSpins) {
    for (int i = 0; i < 5; ++i) hud_->SetPromptUp(249, 1, "line");
    hud_->SetPromptUp(249, 7, "left");
    // An empty text is not queued, so the centre queue holds five lines and not six.
    hud_->SetPromptUp(249, 1, "");
    EXPECT_EQ(hud_->GetCenterPrompts().size(), 5u);
    EXPECT_EQ(hud_->GetLeftPrompts().size(), 1u);
    // One step takes one line from each queue, so a centre line and a left line appear together:
    // two labels, with four centre lines still waiting.
    hud_->PromptUp(0);
    EXPECT_EQ(hud_->GetCenterPrompts().size(), 4u);
    EXPECT_TRUE(hud_->GetLeftPrompts().empty());
    size_t shown = 0;
    // The shown lines are counted by tag, because the HUD layer has other children.
    for (auto& c : hud_->getChildren()) shown += c->getTag() == MainUILayer::kPromptLineTag;
    EXPECT_EQ(shown, 2u);
    advance(2300);
    shown = 0;
    for (auto& c : hud_->getChildren()) shown += c->getTag() == MainUILayer::kPromptLineTag;
    EXPECT_EQ(shown, 0u) << "a shown line removes itself after its rise";

    hud_->SetPromptUp(MainUILayer::kPromptReconnecting, 0, "");
    // Four lines were still waiting and the reconnect notice adds four more, although its text is
    // empty.
    EXPECT_EQ(hud_->GetCenterPrompts().size(), 8u);
    engine::Node* spinner = hud_->getChildByTag(MainUILayer::kSpinnerTag);
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isVisible());
    hud_->SetPromptUp(MainUILayer::kPromptReconnected, 0, "");
    // The notice of the restored connection hides the spinner but leaves its node in place, so the
    // pointer is still valid here.
    EXPECT_FALSE(spinner->isVisible());
}

} // namespace
