// The settings window: its layout and tags, the catalogue of options with
// their stored records, the sliders, the touches, and the two files written
// when the window closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "core/TextSplit.h"
#include "messages/ItemReplies.h"
#include "support/ItemRecords.h"
#include "engine/platform/FileUtils.h"
#include "scene/AutoPlay.h"
#include "scene/SceneGlobals.h"
#include "support/LayoutChecker.h"
#include "tests/windows/settings/SettingsFixture.h"

namespace settingstest {
namespace {

// One row ties a setting number to its check box and to the global it switches. The number does
// double duty: it is the box's tag and the key of the stored record. The global is held by
// pointer, so one loop can read and write them all, and a row added to the table is picked up by
// the start value, layout, tag, record and release tests.
struct FlagCase {
    int id;
    const char* widget;
    bool* global;
};
// Every plain switch: setting number, check box, global.
const FlagCase kFlags[] = {
    {107, "ShowCharacterName", &g_boShowName},      {108, "ShowMonsterName", &g_boShowMonName},
    {109, "ShowNpcName", &g_boShowNpcName},         {110, "ShowBloodStrip", &g_boShowRedHPLable},
    {111, "ShowNumberBlood", &g_boShowHPNumber},    {112, "ShowNumDriftingBlood", &g_boShowHPMPItem},
    {113, "AutoPickUp", &g_boAutoPuckUpItem},       {114, "ItemDisplay", &g_boShowAllItem},
    {115, "DisplayFiltering", &g_boFilterAutoItemShow}, {116, "HiddenBody", &g_boDeathNoShow},
    {117, "EnableSound", &g_boSound},               {118, "AutoUnpacking", &g_AutoPut},
    {128, "LongHit", &g_boLongHit},                 {129, "AutoFireHit", &g_boAutoFireHit},
    {130, "AutoWideHit", &g_boAutoWideHit},         {131, "SmartPosLongHit", &boSmartPosLongHit},
    {132, "AutoOpenDefence", &g_boAutoShield},      {133, "AutoHide", &g_boAutoHide},
    {134, "AutoMagicDef", &g_boAutoMoFang},         {135, "MagicLock", &g_boMagicLock},
    {139, "AutoCallBB", &g_boAutoCallBB},           {141, "GJ_PickUp", &g_boGJPickUpItem},
    {150, "HiddenBody_0", &g_AutoPut1},             {151, "HiddenBody_1", &g_AutoPut2},
    {152, "HiddenBody_2", &g_boShowGuild},          {153, "HiddenBody_3", &g_Yaogan},
    {154, "AutoFireHit_0", &g_AutoPut5},            {155, "AutoFireHit_0_0", &g_AutoPut6},
    {156, "HiddenBody_4", &g_boShowHono},           {157, "HiddenBody_5", &g_AutoPut8},
    {158, "HiddenBody_6", &g_AutoPut9},             {159, "HiddenBody_7", &g_AutoPut10},
    {163, "AutoCallBB_0", &g_boAutoCallBB1},        {164, "AutoCallBB_1", &g_boAutoCallBB2},
    {165, "AutoCallBB_2", &g_boAutoCallBB3},        {176, "AutoWideHit_0", &g_boCanLongHitXE},
    {177, "AutoOpenDefence_0", &g_boAutoHUOQIANG},  {182, "AutoOpenDefence_0_0", &g_boAuto_BLHY},
    {183, "AutoOpenDefence_0_0_1", &g_boAuto_BPX},  {184, "AutoOpenDefence_0_0_0", &g_boAuto_LXHY},
    {185, "MagicLock_0_0", &g_boAuto_0},            {186, "MagicLock_0_1", &g_boAuto_1},
    {187, "MagicLock_0_2", &g_boAuto_2},            {188, "MagicLock_0_3", &g_boAuto_3},
    {189, "MagicLock_0_4", &g_boAuto_4},            {190, "MagicLock_0_5", &g_boAuto_5},
    {191, "MagicLock_0_6", &g_boAuto_6},            {119, "AutoMagic", &g_boAutoMagic},
    {160, "GJ_DANTI", &g_AutoPutguaji1},            {161, "GJ_QUNTI", &g_AutoPutguaji2},
    {175, "RestorationSelect", &g_boRestoration},   {123, "RedSelect", &g_boCommonHp},
    {124, "BlueSelect", &g_boCommonMp},             {125, "MomentSelect", &g_boSpecialHp},
    {126, "MomentSelectMp", &g_boSpecialMp},        {127, "EscapeSelect", &g_boEscape},
};

// What every switch of the table holds as the program starts, taken before
// any test or stored record has touched it.
const std::vector<bool> kValuesAtStart = [] {
    // Values are copied in table order, so element i belongs to kFlags[i], and a later write
    // through c.global does not reach the copy.
    std::vector<bool> v;
    for (const FlagCase& c : kFlags) v.push_back(*c.global);
    return v;
}();

// The check reads the copy taken at start, not the globals, because other tests in the same
// program write those globals and may run first.
TEST(SettingsCatalogue, EachPlainSwitchHoldsItsStartValueBeforeAnyRecordIsApplied) {
    // The catalogue's start values: these switches start on, every other one off.
    const int on[] = {107, 108, 109, 110, 111, 112, 113, 114, 117, 118, 128, 129, 135,
                      150, 151, 152, 154, 155, 156, 157, 158, 159};
    for (size_t i = 0; i < std::size(kFlags); ++i) {
        const FlagCase& c = kFlags[i];
        if (c.id >= 123 && c.id <= 127) continue; // the protection rows start with their thresholds
        // A switch is expected on when its number is in the list above: 107 is found, so true; 115
        // is not, so false. A new row in the table therefore counts as off until its number is
        // added there.
        const bool expected = std::find(std::begin(on), std::end(on), c.id) != std::end(on);
        EXPECT_EQ(bool(kValuesAtStart[i]), expected) << c.id << " " << c.widget;
    }
}

TEST(SettingsLayout, HoldsEveryWidgetTheWindowLooksUp) {
    EXPECT_TRUE(testsupport::checkLayout(
        "SetUp.csb",
        {"backGround/close_Btn", "backGround/ground01/BasicBtn", "backGround/ground01/ProtectBtn",
         "backGround/ground01/GoodsBtn", "backGround/ground01/SkillBtn", "backGround/ground01/HelpBtn",
         "backGround/ground01/Xitong", "backGround/ground02/BasicPanel", "backGround/ground02/ProtectPanel",
         "backGround/ground02/GoodsPanel", "backGround/ground02/SkillPanel", "backGround/ground02/HelpPanel",
         "backGround/ground02/XitongPanel", "backGround/ground02/ListView_SET:ListView",
         "backGround/ground02/ProtectPanel/Image_tiaozheng/set:Slider", "backGround/ground02/ProtectPanel/RestorationDrug/Slider:Slider",
         "backGround/ground02/ProtectPanel/RedDrug1:Text", "backGround/ground02/ProtectPanel/BlueDrug1:Text", "backGround/ground02/ProtectPanel/MomentDrug1:Text",
         "backGround/ground02/ProtectPanel/MomentDrugMp1:Text", "backGround/ground02/ProtectPanel/EscapeItem:Text", "backGround/ground02/ProtectPanel/EscapeHp:Text",
         "backGround/ground02/GoodsPanel/GoodsItem/Name", "backGround/ground02/GoodsPanel/GoodsItem/1", "backGround/ground02/GoodsPanel/GoodsItem/4",
         "backGround/ground02/GoodsPanel/title_name/HighLight/icon", "backGround/ground02/GoodsPanel/ListView:ListView", "backGround/ground02/GoodsPanel/DropDownList/Arrow",
         "backGround/ground02/GoodsPanel/DropDownList/Name", "backGround/ground02/GoodsPanel/DropDownWnd", "backGround/ground02/GoodsPanel/Other/Text",
         "backGround/ground02/SkillPanel/Text:Text", "backGround/ground02/SkillPanel/AutoImageJnCd/ListView_JN:ListView", "backGround/ground02/SkillPanel/AutoMagic/Ima",
         "backGround/ground02/SkillPanel/AutoMagic/je_0:Text", "backGround/ground02/SkillPanel/AutoMagicSlider/set:Slider", "backGround/ground02/SkillPanel/AutomagciSprite",
         "backGround/ground02/HelpPanel/Image_jn_0", "backGround/ground02/HelpPanel/Image_jn_1", "backGround/ground02/XitongPanel/Image_bg", "backGround/ground02/XitongPanel/Sprite_3",
         "backGround/ground02/XitongPanel/ShiYecale/Text", "backGround/ground02/XitongPanel/AutoShengyin/Textshijian", "backGround/ground02/XitongPanel/GameScale/Text",
         "backGround/ground02/XitongPanel/EnableSound/icon"}));
    // The check boxes are looked up by bare name instead of by path, and the names come from the
    // table, so a box renamed in the layout has to be renamed in kFlags too.
    std::vector<std::string> boxes;
    for (const FlagCase& c : kFlags) boxes.push_back(c.widget);
    EXPECT_TRUE(testsupport::checkLayout("SetUp.csb", boxes));
}

using SettingsWindow = SettingsFixture;

// The tag is what links a widget to its setting. A switch carries its record number, while the
// widgets of a threshold row share a row number: BlueDrug and Image_mp1 both hold 502, the tag the
// adjuster's slider takes over when it is opened from Image_mp1.
TEST_F(SettingsWindow, InitTagsWidgetsAndSetsTheStartLook) {
    for (const FlagCase& c : kFlags) {
        EXPECT_EQ(widget(c.widget)->getTag(), c.id) << c.widget;
        EXPECT_NE(widget(c.widget)->getChildByName("icon"), nullptr) << c.widget;
    }
    EXPECT_EQ(widget("BlueDrug")->getTag(), 502);
    EXPECT_EQ(widget("Image_mp1")->getTag(), 502);
    EXPECT_EQ(widget("Image_hp3")->getTag(), 514);
    const auto& list = window_->GetTouchList();
    // front() and back() on an empty list are undefined, so an empty list has to end the test
    // here.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front(), widget("close_Btn"));
    EXPECT_EQ(list.back(), widget("EnableSound"));
    // These widgets must be absent from the touch list, not merely late in it. Being absent does
    // not make them dead: a release on Ima still opens and closes the interval slider in
    // ReleasesWithSideEffects.
    for (const char* out : {"Ima", "Image_tiaozheng", "AutoShengyin", "GameScale", "EscapeHp"})
        EXPECT_EQ(std::count(list.begin(), list.end(), widget(out)), 0) << out;
    EXPECT_FALSE(widget("HelpPanel")->isVisible());
    EXPECT_EQ(text(widget("AutoShengyin")->getChildByName("Textshijian")), "音量: 30%");
    EXPECT_EQ(percent(widget("AutoShengyin")), 30);
}

// Both values are applied to each switch, so whatever the global held before, at least one of the
// two calls has to change it. A record without effect cannot pass by matching the old value.
TEST_F(SettingsWindow, EachSwitchRecordSetsItsGlobalAndMark) {
    for (const FlagCase& c : kFlags) {
        for (bool on : {false, true}) {
            apply(c.id, on);
            EXPECT_EQ(*c.global, on) << c.widget;
            EXPECT_EQ(marked(c.widget), on) << c.widget;
        }
    }
    // Numbers without a case change nothing.
    g_boShowName = true;
    // Neither 121 nor 142 is in the table. The records carry false while the global was just set
    // to true, so a number that fell through to the first switch would turn it off and be noticed.
    apply(121, false);
    apply(142, false);
    EXPECT_TRUE(g_boShowName);
}

// A release has to move three things together: the global, the mark on the box and the stored
// record. Each is compared with the opposite of the global read just before, so the test does not
// depend on what earlier rows or tests left behind.
TEST_F(SettingsWindow, EachSwitchReleaseFlipsGlobalMarkAndRecord) {
    for (const FlagCase& c : kFlags) {
        if (c.id == 119) continue; // the auto-cast row has its own touch area
        engine::Node* box = widget(c.widget);
        // All six panels are hidden first and then just the ancestors of the box are shown, so the
        // box under test is on a visible panel whichever tab it belongs to, and the other tabs
        // stay out of the way.
        for (const char* panel : {"BasicPanel", "ProtectPanel", "GoodsPanel", "SkillPanel", "HelpPanel", "XitongPanel"})
            widget(panel)->setVisible(false);
        // The walk starts at the parent, not at the box, and stops below the window, which is
        // shown on its own in the next step. The null check ends the walk for a box that is not
        // under the window.
        for (engine::Node* n = box->getParent(); n && n != window_; n = n->getParent()) n->setVisible(true);
        window_->setVisible(true);
        const bool before = *c.global;
        EXPECT_TRUE(release(box)) << c.widget;
        EXPECT_EQ(*c.global, !before) << c.widget;
        EXPECT_EQ(marked(c.widget), !before) << c.widget;
        EXPECT_EQ(record(c.id).select, !before) << c.widget;
    }
}

// Stored numbers come from a file and can lie outside the range the window offers, so each is
// brought into range before it reaches the global, the label and the slider. For thresholds the
// range is 1 to 100: 0 becomes 1 and 250 becomes 100.
TEST_F(SettingsWindow, StoredNumbersAreClampedAndShown) {
    apply(123, true, 0, 0, CharsetConvert::u2a("金创药"));
    EXPECT_EQ(g_nEditCommonHp, 1);
    EXPECT_EQ(text("RedDrug"), "1%");
    EXPECT_EQ(g_nEditCommonName[0], CharsetConvert::u2a("金创药"));
    EXPECT_EQ(text(widget("ProtectPanel")->getChildByName("RedDrug1")), "金创药");
    apply(126, false, 250);
    EXPECT_EQ(g_nEditSpecialMp, 100);
    EXPECT_EQ(text("MomentDrugMp"), "100%");

    g_nAutoMagicKey = 7;
    // The 30 is not the interval. The interval is kept in the record's value, as the slider test
    // shows, and that is 0 here, so it is raised to the lowest step, 1. The skill is set to 7
    // beforehand to prove that an empty text leaves it alone.
    apply(119, true, 30, 0, "");
    EXPECT_EQ(g_nAutoMagicTime, 1);
    EXPECT_EQ(text("je_0"), "1");
    EXPECT_EQ(g_nAutoMagicKey, 7) << "an empty skill keeps the auto-cast skill";

    // The record holds a percentage and the global a factor: 150 gives 1.5. The slider shows the
    // part above 100, so it stands at 50. A stored 5 would be 0.05 and is raised to the lower
    // limit of 0.1.
    apply(120, false, 150);
    EXPECT_FLOAT_EQ(g_ScaleValue, 1.5f);
    EXPECT_EQ(percent(widget("GameScale")), 50);
    EXPECT_EQ(text(widget("GameScale")->getChildByName("Text")), "视野缩放: 150%");
    apply(120, false, 5);
    EXPECT_FLOAT_EQ(g_ScaleValue, 0.1f);

    // The fraction is cut off, not rounded: 55.7 gives 55 on the slider and in the label and 0.55
    // in the global, where rounding would give 56.
    apply(180, false, 0, 55.7f);
    EXPECT_FLOAT_EQ(g_nAutoshengyinTime, 0.55f);
    EXPECT_EQ(percent(widget("AutoShengyin")), 55);
    EXPECT_EQ(text(widget("AutoShengyin")->getChildByName("Textshijian")), "音量: 55%");

    // This number is the part above normal size, so the global and the slider hold 20 while the
    // label adds 100 and reads 120%.
    apply(200, false, 0, 20);
    EXPECT_EQ(g_nEditShiYe, 20);
    EXPECT_EQ(text(widget("ShiYecale")->getChildByName("Text")), "字体缩放: 120%");
    EXPECT_EQ(percent(widget("ShiYecale")), 20);

    apply(175, true, 40);
    EXPECT_EQ(g_nEditRestoration, 40);
    EXPECT_EQ(percent(widget("RestorationDrug")->getChildByName("Slider")), 40);

    apply(173, false);
    apply(174, true);
    EXPECT_FALSE(g_Renwu);
    EXPECT_TRUE(g_Magipan);
    // This record carries a point: the first number becomes x and the second y.
    apply(192, false, 300, 200);
    EXPECT_FLOAT_EQ(g_ConfigPoint0.x, 300);
    EXPECT_FLOAT_EQ(g_ConfigPoint0.y, 200);
}

// The map holds pointers and one of them is null. The global for 108 is set to true first, so
// treating the null record as a switched-off one would show up, and the real record beside it must
// still be applied.
TEST_F(SettingsWindow, ApplyingAMapSkipsNullRecords) {
    SetUp_Config name;
    name.ID = 107;
    name.select = false;
    std::map<int32_t, SetUp_Config*> records{{107, &name}, {108, nullptr}};
    g_boShowMonName = true;
    window_->InitBySetUpConfig(records);
    EXPECT_FALSE(g_boShowName);
    EXPECT_FALSE(marked("ShowCharacterName"));
    EXPECT_TRUE(g_boShowMonName);
}

TEST_F(SettingsWindow, SlidersWriteGlobalsLabelsAndRecords) {
    using Ev = engine::ui::Slider::EventType;
    auto* interval = dynamic_cast<engine::ui::Slider*>(widget("SkillPanel")->getChildByName("AutoMagicSlider")->getChildByName("set"));
    ASSERT_NE(interval, nullptr);
    // Each row gives the percent set, the percent the slider snaps to and the resulting interval.
    // The slider snaps to the nearest ten, with ten as the least: 14 falls to 10, 15 rises to 20,
    // and 0 is lifted to 10 so that the interval stays at 1 or more.
    const int snaps[][3] = {{14, 10, 1}, {15, 20, 2}, {0, 10, 1}, {100, 100, 10}};
    for (const auto& s : snaps) {
        interval->setPercent(s[0]);
        window_->AutoMagicCallBack(interval, Ev::ON_PERCENTAGE_CHANGED);
        EXPECT_EQ(interval->getPercent(), s[1]) << s[0];
        EXPECT_EQ(g_nAutoMagicTime, s[2]) << s[0];
        EXPECT_FLOAT_EQ(record(119).value, float(s[2]));
    }
    auto* scale = dynamic_cast<engine::ui::Slider*>(widget("GameScale"));
    // Here the percent is cut down to a whole ten, unlike the interval slider, and added to 100: 9
    // counts as 0 and gives 100, 10 gives 110, and the far end gives 200.
    const int scales[][2] = {{9, 100}, {10, 110}, {100, 200}};
    for (const auto& s : scales) {
        scale->setPercent(s[0]);
        window_->GameScaleCallBack(scale, Ev::ON_PERCENTAGE_CHANGED);
        EXPECT_EQ(text(scale->getChildByName("Text")), "视野缩放: " + std::to_string(s[1]) + "%");
        EXPECT_NEAR(record(120).progress, float(s[1]), 0.01f);
    }
    auto* names = dynamic_cast<engine::ui::Slider*>(widget("ShiYecale"));
    // The record starts at 14, a value different from the 35 set next, so the test can tell
    // whether it was written while the slider was still moving.
    record(200).value = 14;
    names->setPercent(35);
    window_->GameShiYe(names, Ev::ON_PERCENTAGE_CHANGED);
    EXPECT_EQ(g_nEditShiYe, 35);
    EXPECT_EQ(text(names->getChildByName("Text")), "字体缩放: 135%");
    EXPECT_FLOAT_EQ(record(200).value, 14) << "stored only when the ball is let go";
    // The position has not changed since the last event; the event type alone decides that the 35
    // now goes into the record.
    window_->GameShiYe(names, Ev::ON_SLIDEBALL_UP);
    EXPECT_FLOAT_EQ(record(200).value, 35);
    auto* volume = dynamic_cast<engine::ui::Slider*>(widget("AutoShengyin"));
    volume->setPercent(100);
    window_->AutoShengyinCallBack(volume, Ev::ON_PERCENTAGE_CHANGED);
    // The global is a fraction of full volume, while the record keeps the percentage, so one
    // slider position is 1.0 here and 100 there.
    EXPECT_FLOAT_EQ(g_nAutoshengyinTime, 1.0f);
    EXPECT_FLOAT_EQ(record(180).progress, 100);
}

// One slider serves several threshold rows. Opening it from a row's picture copies that row's tag
// to the slider, and GameSetup uses the tag to choose the global, label and record to write: tag
// 500 leads to g_nEditCommonHp, RedDrug and record 123. A tag of 0 means that no row is attached.
TEST_F(SettingsWindow, ThresholdAdjusterEditsTheRowItWasOpenedFrom) {
    open();
    window_->RefreshPanel();
    release("ProtectBtn");
    ASSERT_EQ(window_->GetCurrentPanel(), SetUpUI::kProtect);
    // A threshold beyond the slider's range has to open it at its end, 100.
    g_nEditCommonHp = 250;
    release("Image_hp1");
    auto* adjuster = widget("Image_tiaozheng");
    auto* slider = dynamic_cast<engine::ui::Slider*>(adjuster->getChildByName("set"));
    ASSERT_TRUE(adjuster->isVisible());
    EXPECT_EQ(slider->getPercent(), 100);
    EXPECT_EQ(slider->getTag(), 500);
    // The slider can reach 0 but the threshold cannot: the global, the label and the record all
    // get 1.
    slider->setPercent(0);
    window_->GameSetup(slider, engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED);
    EXPECT_EQ(g_nEditCommonHp, 1);
    EXPECT_EQ(text("RedDrug"), "1%");
    EXPECT_FLOAT_EQ(record(123).progress, 1);
    // The next touch-down closes it and detaches the slider.
    release("RedSelect");
    EXPECT_FALSE(adjuster->isVisible());
    EXPECT_EQ(slider->getTag(), 0);
    const int before = g_nEditCommonMp;
    slider->setTag(504);
    window_->GameSetup(slider, engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED);
    EXPECT_EQ(g_nEditCommonMp, before);
}

// The same adjuster is driven by real touches here, so the window's touch handling has to let the
// drag through to the slider and must not take it for a touch elsewhere that closes the adjuster.
TEST_F(SettingsWindow, TheThresholdAdjusterFollowsTheFingerUntilATouchElsewhere) {
    using testsupport::TouchDriver;
    open();
    ASSERT_TRUE(finger_.tap(widget("ProtectBtn")));
    ASSERT_EQ(window_->GetCurrentPanel(), SetUpUI::kProtect);
    g_nEditCommonMp = 40;
    ASSERT_TRUE(finger_.tap(widget("Image_mp1")));
    auto* adjuster = widget("Image_tiaozheng");
    auto* slider = dynamic_cast<engine::ui::Slider*>(adjuster->getChildByName("set"));
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(TouchDriver::isShown(slider));
    ASSERT_EQ(slider->getPercent(), 40);
    // Down on the knob, along the bar, up at four fifths of it.
    const engine::Size bar = slider->getContentSize();
    // Half a unit is added so that the point lies just past the 80 percent mark; a percentage cut
    // to a whole number is then 80 and not 79.
    const engine::Vec2 to = slider->convertToWorldSpace({bar.width * 0.8f + 0.5f, bar.height / 2});
    finger_.drag(TouchDriver::centreOf(slider->getSlidBallRenderer()), to);
    EXPECT_EQ(slider->getPercent(), 80);
    EXPECT_EQ(g_nEditCommonMp, 80);
    EXPECT_EQ(text("BlueDrug"), "80%");
    EXPECT_FLOAT_EQ(record(124).progress, 80);
    EXPECT_TRUE(adjuster->isVisible()) << "the adjuster stays open for another drag";
    // The tag has to survive the end of the drag, because a second drag finds its row through it.
    EXPECT_EQ(slider->getTag(), 502);

    // A touch elsewhere in the window closes it; the slider then edits nothing.
    finger_.tapAt(TouchDriver::centreOf(widget("ProtectPanel")) + engine::Vec2(0, 200));
    EXPECT_FALSE(adjuster->isVisible());
    EXPECT_EQ(slider->getTag(), 0);
    // The touch that closes the adjuster must not move the threshold as well.
    EXPECT_EQ(g_nEditCommonMp, 80);
}

TEST_F(SettingsWindow, ReleasesWithSideEffects) {
    open();
    release("ProtectBtn");
    g_boCommonHp = false;
    // A threshold of 0 counts as not yet set. The first release turns the switch on and fills in
    // 50; the second turns it off and leaves the 50, so the number is there when the switch is
    // used again.
    g_nEditCommonHp = 0;
    release("RedSelect");
    EXPECT_TRUE(g_boCommonHp);
    EXPECT_EQ(g_nEditCommonHp, 50) << "switched on with no threshold starts at 50";
    release("RedSelect");
    EXPECT_FALSE(g_boCommonHp);
    EXPECT_EQ(g_nEditCommonHp, 50);

    release("BasicBtn");
    TActor other;
    // The lock starts on, so the first release switches it off and has to clear the target, the
    // locked actor and the skill. The target is set again afterwards to show that the opposite
    // direction leaves it in place.
    g_boMagicLock = true;
    g_FocusCret = g_TargetCret = g_MagicLockActor = &other;
    g_nMagicLockSkillID = 7;
    release("MagicLock");
    EXPECT_FALSE(g_boMagicLock);
    EXPECT_EQ(g_TargetCret, nullptr);
    EXPECT_EQ(g_MagicLockActor, nullptr);
    EXPECT_EQ(g_nMagicLockSkillID, 0) << "the lock lets go of its skill";
    g_TargetCret = &other;
    release("MagicLock");
    EXPECT_EQ(g_TargetCret, &other) << "switching the lock on drops no target";
    // The actor lives on this test's stack, so the globals pointing to it are cleared before it
    // goes out of scope.
    g_TargetCret = g_FocusCret = nullptr;

    release("SkillBtn");
    g_boAutoMagic = false;
    // Any value other than 0 would do: it makes the reset to 0 visible when the switch goes on,
    // and it is set again below to show that switching off resets nothing.
    g_nAutoMagicTimeTick = 12345;
    release("AutoMagic");
    EXPECT_TRUE(g_boAutoMagic);
    EXPECT_EQ(g_nAutoMagicTimeTick, 0) << "switched on, the automatic cast is due at once";
    g_nAutoMagicTimeTick = 12345;
    release("AutoMagic");
    EXPECT_FALSE(g_boAutoMagic);
    EXPECT_EQ(g_nAutoMagicTimeTick, 12345) << "switching it off keeps the last cast's time";
    // Opening the interval slider must place it by the current interval, ten percent for each
    // step, so 3 shows as 30. A second release on the same widget closes it.
    g_nAutoMagicTime = 3;
    release("Ima");
    EXPECT_TRUE(widget("AutoMagicSlider")->isVisible());
    EXPECT_EQ(percent(widget("AutoMagicSlider")->getChildByName("set")), 30);
    release("Ima");
    EXPECT_FALSE(widget("AutoMagicSlider")->isVisible());

    release("Xitong");
    // This widget is a preset: one release must bring the factor, label, record, slider and frame
    // into step. The record keeps both forms, 150 in progress and 1.5 in value, and Image_bg moves
    // to the preset's position.
    release("Sprite_2");
    EXPECT_FLOAT_EQ(g_ScaleValue, 1.5f);
    EXPECT_EQ(text(widget("GameScale")->getChildByName("Text")), "视野缩放: 150%");
    EXPECT_FLOAT_EQ(record(120).progress, 150);
    EXPECT_FLOAT_EQ(record(120).value, 1.5f);
    EXPECT_EQ(percent(widget("GameScale")), 50);
    EXPECT_EQ(widget("Image_bg")->getPosition(), widget("Sprite_2")->getPosition());
}

// The window is first left on another panel and closed, so the second opening has to reset the
// panel itself and cannot pass on the starting state.
TEST_F(SettingsWindow, OpeningShowsTheBasicPanelAndRefreshes) {
    open();
    release("Xitong");
    UIManagerEx::GetInstance()->Close(UI_SETUP);
    // The three numbers are changed while the window is closed, and opening treats them
    // differently. The interval is corrected to 1 in the global too. A threshold of 0 is shown as
    // 50% but stays 0 in the global, and 150 is shown as it is.
    g_nAutoMagicTime = 0;
    g_nEditCommonHp = 0;
    g_nEditSpecialMp = 150;
    open();
    EXPECT_EQ(window_->GetCurrentPanel(), SetUpUI::kBasic);
    EXPECT_TRUE(widget("BasicPanel")->isVisible());
    EXPECT_FALSE(widget("XitongPanel")->isVisible());
    EXPECT_EQ(g_nAutoMagicTime, 1);
    EXPECT_EQ(text("je_0"), "1");
    EXPECT_EQ(text("RedDrug"), "50%");
    EXPECT_EQ(g_nEditCommonHp, 0);
    EXPECT_EQ(text("MomentDrugMp"), "150%");
}

// The text after the first separator must not reach the path, so both files are named after the
// part in front of the slash. Closing writes them, and the rest of the test reads the settings
// file back and compares it with the records that were in memory.
TEST_F(SettingsWindow, ClosingStoresBothFilesUnderTheBareName) {
    const std::string writable = engine::FileUtils::getInstance().getWritablePath();
    g_MySelf->Name = CharsetConvert::u2a("勇士/../x");
    open();
    release("ShowCharacterName");
    const bool shown = g_boShowName;
    apply(123, true, 70, 0, CharsetConvert::u2a("金创药"));
    // The records are what the file is written from, so they are given the same name and number as
    // the applied globals.
    record(123).special = CharsetConvert::u2a("金创药");
    record(123).progress = 70;
    release("close_Btn");
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(writable + "勇士setup.xml"));
    EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(writable + "勇士goods.xml"));

    // A new entry into the game reads the file back.
    auto saved = xmlManager::GetInstance()->SetUpMap;
    // The reader takes the name in the client's GBK encoding, while the existence checks above use
    // UTF-8. The records were copied by value beforehand, because reading fills the same map
    // again; with a reference the comparison below would set the map against itself.
    ASSERT_TRUE(xmlManager::GetInstance()->ReadSetUpConfig(CharsetConvert::u2a("勇士") + "setup.xml"));
    const auto& read = xmlManager::GetInstance()->SetUpMap;
    ASSERT_EQ(read.size(), saved.size());
    for (const auto& [id, r] : saved) {
        ASSERT_TRUE(read.count(id)) << id;
        EXPECT_EQ(read.at(id).select, r.select) << id;
        // The file keeps whole numbers.
        EXPECT_FLOAT_EQ(read.at(id).progress, std::trunc(r.progress)) << id;
        EXPECT_FLOAT_EQ(read.at(id).value, std::trunc(r.value)) << id;
        EXPECT_EQ(read.at(id).special, r.special) << id;
    }
    // The globals are moved away from what was saved, so the checks that follow can succeed only
    // if the records read from the file put them back.
    g_boShowName = !shown;
    g_nEditCommonHp = 50;
    std::map<int32_t, SetUp_Config*> all;
    // The window takes a map of pointers. They point straight into the stored map, so its entries
    // must not be erased while this one is in use.
    for (auto& [id, r] : xmlManager::GetInstance()->SetUpMap) all[id] = &r;
    window_->InitBySetUpConfig(all);
    EXPECT_EQ(g_boShowName, shown);
    EXPECT_EQ(g_nEditCommonHp, 70);
    EXPECT_EQ(g_nEditCommonName[0], CharsetConvert::u2a("金创药"));
}

// Two rules meet in this name. The backslash is a separator and ends the bare name, which drops
// the last two characters, while the colon is kept in escaped form as %3A, so that two names
// differing only there do not share a file.
TEST_F(SettingsWindow, ACharacterWhoseNameTheFileRulesRefuseKeepsItsSettings) {
    const std::string writable = engine::FileUtils::getInstance().getWritablePath();
    g_MySelf->Name = CharsetConvert::u2a("勇:士\\龙门");
    open();
    const bool shown = g_boShowName;
    ASSERT_TRUE(finger_.tap(widget("ShowCharacterName")));
    ASSERT_EQ(g_boShowName, !shown);
    ASSERT_TRUE(finger_.tap(widget("close_Btn")));
    EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(writable + "勇%3A士setup.xml"));
    EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(writable + "勇%3A士goods.xml"));

    // The next entry into the game reads the same files back.
    g_boShowName = shown;
    // The global was put back to its old value first, so the new state can come only from the
    // file. The same bare name must lead the reader to the escaped file that closing wrote.
    ASSERT_TRUE(xmlManager::GetInstance()->ReadSetUpConfig(BareCharacterName(g_MySelf->Name) + "setup.xml"));
    ApplyStoredSettings();
    EXPECT_EQ(g_boShowName, !shown);
    EXPECT_EQ(marked("ShowCharacterName"), !shown);
}

// The character goes away while the window is open. There is then no name to build a file name
// from, and closing must still hide the window, must not write a file called just setup.xml, and
// must log the skipped save once.
TEST_F(SettingsWindow, ClosingWithoutAnOwnCharacterStoresNothing) {
    const std::string writable = engine::FileUtils::getInstance().getWritablePath();
    open();
    g_MySelf = nullptr;
    UIManagerEx::GetInstance()->Close(UI_SETUP);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_FALSE(engine::FileUtils::getInstance().isFileExist(writable + "setup.xml"));
    EXPECT_EQ(logged("nothing stored"), 1u);
}

TEST_F(SettingsWindow, AMissingRecordIsCreatedBeforeUse) {
    // The record is removed before the window opens, so the release must find or make one. A new
    // record needs its ID filled in as well as its state, since the ID is checked against the key.
    xmlManager::GetInstance()->SetUpMap.erase(110);
    open();
    const bool before = g_boShowRedHPLable;
    release("ShowBloodStrip");
    ASSERT_EQ(xmlManager::GetInstance()->SetUpMap.count(110), 1u);
    EXPECT_EQ(record(110).ID, 110);
    EXPECT_EQ(record(110).select, !before);
}

} // namespace
} // namespace settingstest

namespace settingstest {
namespace {

// The name has to be read by whole GBK characters, not byte by byte. A search for a backslash byte
// alone would stop inside the first character of the fifth case and return half of it, where the
// right result keeps that character and the x after it.
TEST(SettingsFileNames, TheBareNameStopsAtTheFirstSeparator) {
    const std::string shu = CharsetConvert::u2a("乗"); // its second GBK byte is a backslash
    ASSERT_EQ(shu.size(), 2u);
    ASSERT_EQ(shu[1], '\\');
    const std::pair<std::string, std::string> cases[] = {
        {"hero", "hero"},     {"hero/../x", "hero"}, {"a\\b", "a"}, {"/x", ""},
        {shu + "x/y", shu + "x"}, {"", ""},
    };
    for (const auto& [name, bare] : cases) EXPECT_EQ(BareCharacterName(name), bare) << name;
}

// ApplyStoredSettings takes the records from the stored map itself, with no map of pointers built
// by the caller. The same range rules hold on this way: a stored threshold of 0 arrives as 1.
TEST_F(SettingsWindow, TheReadSettingsMapReachesTheOptions) {
    record(107).select = false;
    record(123).progress = 0;
    record(123).select = true;
    g_boShowName = true;
    ApplyStoredSettings();
    EXPECT_FALSE(g_boShowName);
    EXPECT_FALSE(marked("ShowCharacterName"));
    EXPECT_TRUE(g_boCommonHp);
    EXPECT_EQ(g_nEditCommonHp, 1);
}

} // namespace
} // namespace settingstest

namespace settingstest {
namespace {

// Adds known skills and access to the one list that serves both item and skill choices. A row
// carries what is needed to act on a tap: its name says which choice the list was opened for, and
// its tag says which entry it is.
class SettingsChoices : public SettingsFixture {
protected:
    // The skills are allocated by learn and held as raw pointers in a global list. They are
    // deleted and the list is emptied before the base fixture is torn down, so that no later test
    // meets a dangling pointer.
    void TearDown() override {
        for (TClientMagic* m : g_MagicList) delete m;
        g_MagicList.clear();
        SettingsFixture::TearDown();
    }
    void learn(int id, const std::string& utf8) {
        auto* m = new TClientMagic();
        m->MagicId = uint16_t(id);
        const std::string gbk = CharsetConvert::u2a(utf8.c_str());
        // The length counts GBK bytes, not characters: a name of three Chinese characters gives 6.
        // The copy that follows stops at the size of the field and adds no terminating zero, so
        // the length is needed to read the name, and a name passed in here has to fit the field.
        m->MagicNameLen = uint8_t(gbk.size());
        gbk.copy(m->MagicName, sizeof m->MagicName);
        g_MagicList.push_back(m);
    }
    // A missing list gives an empty result, so a size check fails cleanly instead of following a
    // null pointer.
    std::vector<engine::ui::Widget*> rows() {
        auto* list = dynamic_cast<engine::ui::ListView*>(widget("ListView_SET"));
        return list ? list->getItems() : std::vector<engine::ui::Widget*>{};
    }
};

TEST_F(SettingsChoices, ItemRowsComeFromTheCandidateRecord) {
    // Candidates are kept in records of their own as one comma-separated text. Record 300 is left
    // empty and 301 has three names, so the first picture must open a list without rows and the
    // second a list of three.
    record(301).ID = 301;
    record(301).special = CharsetConvert::u2a("强效太阳水,万年雪霜,疗伤药");
    record(300).ID = 300;
    record(300).special.clear();
    open();
    release("ProtectBtn");
    release("Image_1");
    EXPECT_TRUE(widget("ListView_SET")->isVisible());
    EXPECT_TRUE(rows().empty());

    release("ProtectBtn"); // a panel change hides the list
    EXPECT_FALSE(widget("ListView_SET")->isVisible());
    release("Image_2");
    auto list = rows();
    ASSERT_EQ(list.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Item rows are tagged by position, counting from 1, and named after the candidate record.
        // A tap on the second row therefore means the second name of record 301, which is written
        // to record 125, to slot 2 and to the label.
        EXPECT_EQ(list[size_t(i)]->getTag(), i + 1);
        EXPECT_EQ(list[size_t(i)]->getName(), "301");
    }
    // A tap on the second row through the window's touches.
    release(list[1]);
    EXPECT_EQ(record(125).special, CharsetConvert::u2a("万年雪霜"));
    EXPECT_EQ(g_nEditCommonName[2], CharsetConvert::u2a("万年雪霜"));
    EXPECT_EQ(text(widget("ProtectPanel")->getChildByName("MomentDrug1")), "万年雪霜");
    EXPECT_FALSE(widget("ListView_SET")->isVisible());

    // A row outside the candidates changes nothing and keeps the list open.
    window_->ClickSET(510, nullptr);
    widget("ListView_SET")->setVisible(true);
    list = rows();
    // With three candidates a tag of 7 points past the end. The tap must be ignored, which leaves
    // the earlier choice and the open list as they were.
    list[0]->setTag(7);
    window_->Clicklayout(list[0]);
    EXPECT_EQ(record(125).special, CharsetConvert::u2a("万年雪霜"));
    EXPECT_TRUE(widget("ListView_SET")->isVisible());
}

TEST_F(SettingsChoices, ANewCharacterChoosesItsPotionsFromTheDefaultCandidatesAndKeepsTheChoice) {
    // A character with no settings file of its own gets the default records.
    const std::string name = CharsetConvert::u2a("新来的");
    const std::string file = engine::FileUtils::getInstance().getWritablePath() + "新来的setup.xml";
    ASSERT_FALSE(engine::FileUtils::getInstance().isFileExist(file));
    g_MySelf->Name = name;
    // With no file under this name the read has to fall back on the default records and still
    // report success; the check above makes sure that no file was left by an earlier run.
    ASSERT_TRUE(xmlManager::GetInstance()->ReadSetUpConfig(name + "setup.xml"));
    open();
    ASSERT_TRUE(finger_.tap(widget("ProtectBtn")));
    // Row counts from 0 here, unlike the tags. The pictures do not follow the order of the records
    // or slots: Image_2 leads to record 125 and slot 2, while Image_3 leads to record 124 and slot
    // 1.
    const struct {
        const char* picture;
        size_t row;
        const char* chosen;
        int record;
        int slot;
        const char* text;
    } cases[] = {
        {"Image_1", 1, "金创药(中量)", 123, 0, "RedDrug1"},
        {"Image_2", 2, "续命丹", 125, 2, "MomentDrug1"},
        {"Image_3", 0, "魔法药(小量)", 124, 1, "BlueDrug1"},
        {"Image_4", 1, "清心露", 126, 3, "MomentDrugMp1"},
        {"Image_5", 1, "回城卷", 127, 4, "EscapeItem"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        ASSERT_TRUE(finger_.tap(widget(c.picture)));
        auto list = rows();
        ASSERT_EQ(list.size(), 3u) << "the default file offers three candidates";
        ASSERT_TRUE(finger_.tap(list[c.row]));
        EXPECT_EQ(record(c.record).special, CharsetConvert::u2a(c.chosen));
        EXPECT_EQ(g_nEditCommonName[c.slot], CharsetConvert::u2a(c.chosen));
        EXPECT_EQ(text(widget("ProtectPanel")->getChildByName(c.text)), c.chosen);
        EXPECT_FALSE(widget("ListView_SET")->isVisible());
    }
    ASSERT_TRUE(finger_.tap(widget("close_Btn")));
    ASSERT_TRUE(engine::FileUtils::getInstance().isFileExist(file));

    // The next entry into the game reads the character's own file: the
    // choices come back and the candidates are still offered.
    g_nEditCommonName[0].clear();
    ASSERT_TRUE(xmlManager::GetInstance()->ReadSetUpConfig(name + "setup.xml"));
    std::map<int32_t, SetUp_Config*> all;
    for (auto& [id, r] : xmlManager::GetInstance()->SetUpMap) all[id] = &r;
    window_->InitBySetUpConfig(all);
    EXPECT_EQ(g_nEditCommonName[0], CharsetConvert::u2a("金创药(中量)"));
    open();
    ASSERT_TRUE(finger_.tap(widget("ProtectBtn")));
    ASSERT_TRUE(finger_.tap(widget("Image_5")));
    EXPECT_EQ(rows().size(), 3u);
}

// Each protection picture lists its own candidate record, one row per name
// (empty pieces give none), and the row tapped writes only its own record.
TEST_F(SettingsChoices, EachItemListWritesItsOwnRecord) {
    struct Case {
        const char* button;
        int candidates, record, slot;
        const char* shownIn;
    } const cases[] = {
        {"Image_1", 300, 123, 0, "RedDrug1"},      {"Image_2", 301, 125, 2, "MomentDrug1"},
        {"Image_3", 302, 124, 1, "BlueDrug1"},     {"Image_4", 303, 126, 3, "MomentDrugMp1"},
        {"Image_5", 306, 127, 4, "EscapeItem"},
    };
    for (const Case& c : cases) {
        const std::string p = "p" + std::to_string(c.candidates);
        record(c.candidates).ID = c.candidates;
        // The text begins and ends with a comma and has two in the middle, so splitting it yields
        // empty pieces in all three places. For record 300 it is ",p300a,,p300b,", which must
        // still give exactly two rows.
        record(c.candidates).special = "," + p + "a,," + p + "b,";
        // The word marks a record whose list has not been used yet; the inner loop below relies on
        // it to tell untouched records from written ones.
        record(c.record).special = "before";
    }
    open();
    ASSERT_TRUE(finger_.tap(widget("ProtectBtn")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(finger_.tap(widget(c.button)));
        auto list = rows();
        ASSERT_EQ(list.size(), 2u) << "no blank rows";
        const std::string p = "p" + std::to_string(c.candidates);
        auto* first = dynamic_cast<engine::ui::Text*>(list[0]->getChildren().at(0).get());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getString(), p + "a");
        ASSERT_TRUE(finger_.tap(list[1]));
        EXPECT_EQ(record(c.record).special, p + "b");
        EXPECT_EQ(g_nEditCommonName[c.slot], p + "b");
        EXPECT_EQ(text(widget("ProtectPanel")->getChildByName(c.shownIn)), p + "b");
        // The scan runs after each tap, so a write to the wrong record is caught at the picture
        // that caused it. Records already chosen must still hold the second name of their own
        // list: after Image_2, record 123 has to read p300b.
        for (const Case& other : cases)
            if (other.record != c.record && record(other.record).special != "before") {
                EXPECT_EQ(record(other.record).special, "p" + std::to_string(other.candidates) + "b")
                    << "record " << other.record << " holds what its own list gave";
            }
    }
}

// Skill rows differ from item rows: the tag is the skill's own number and the name is "set"
// followed by the number the list was opened with. Of the three skills learned, 150 must be left
// out of the list.
TEST_F(SettingsChoices, SkillRowsOfferTheKnownSkills) {
    learn(12, "雷电术");
    learn(150, "内功");
    learn(31, "冰咆哮");
    window_->ClickSET(400, nullptr);
    auto list = rows();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->getTag(), 12);
    EXPECT_EQ(list[1]->getTag(), 31);
    EXPECT_EQ(list[0]->getName(), "set400");

    // The opening number decides where the choice goes. With 401 the skill number lands in
    // g_boTarget_B and in the value of record 161; with 420 it becomes the auto-cast skill and is
    // stored as decimal text in record 119.
    window_->ClickSET(401, nullptr);
    window_->Clicklayout(rows()[1]);
    EXPECT_EQ(g_boTarget_B, 31);
    EXPECT_FLOAT_EQ(record(161).value, 31);
    EXPECT_EQ(text(widget("HelpPanel")->getChildByName("Image_jn_1")->getChildByName("jn")), "冰咆哮");

    window_->ClickSET(420, nullptr);
    window_->Clicklayout(rows()[0]);
    EXPECT_EQ(g_nAutoMagicKey, 12);
    EXPECT_EQ(record(119).special, "12");
    EXPECT_EQ(text(widget("SkillPanel")->getChildByName("Text")), "雷电术");

    // Zero stands for no skill and is ignored. Number 7 was not learned here, so it is accepted as
    // the key, but there is no name to show and the old text stays.
    window_->SetAutoMagicSkill(0);
    EXPECT_EQ(g_nAutoMagicKey, 12);
    window_->SetAutoMagicSkill(7);
    EXPECT_EQ(g_nAutoMagicKey, 7);
    EXPECT_EQ(text(widget("SkillPanel")->getChildByName("Text")), "雷电术") << "an unknown skill keeps the text";
}

TEST_F(SettingsChoices, SwitchingAutoCastOnWithoutASkillOffersTheSkills) {
    learn(12, "雷电术");
    // A key of 0 means that no skill is chosen. The switch still goes on, and the window opens the
    // same list that ClickSET(420) does, so the missing choice can be made at once.
    g_nAutoMagicKey = 0;
    g_boAutoMagic = false;
    open();
    release("SkillBtn");
    release("AutoMagic");
    EXPECT_TRUE(g_boAutoMagic);
    EXPECT_TRUE(widget("ListView_SET")->isVisible());
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0]->getName(), "set420");
}

} // namespace
} // namespace settingstest

namespace settingstest {
namespace {

// Runs each test on an empty item filter. The filter is a global map shared with the rest of the
// program, so it is copied aside and put back afterwards.
class SettingsGoods : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        saved_ = xmlManager::GetInstance()->GoodsMap;
        xmlManager::GetInstance()->GoodsMap.clear();
    }
    void TearDown() override {
        // The saved entries go back before the base fixture is torn down, the reverse of the order
        // in SetUp.
        xmlManager::GetInstance()->GoodsMap = saved_;
        SettingsFixture::TearDown();
    }
    // The map is keyed by the GBK name, so a second call with the same name overwrites that entry
    // instead of adding one. The reference returned stays valid while further entries are added,
    // because std::map does not move its elements, but it ends when the map is cleared.
    Goods_Config& entry(const std::string& utf8, int id, int type, bool select = false) {
        const std::string gbk = CharsetConvert::u2a(utf8.c_str());
        Goods_Config& e = xmlManager::GetInstance()->GoodsMap[gbk];
        e.ID = id;
        e.name = gbk;
        e.type = type;
        e.select = select;
        return e;
    }
    std::vector<std::string> shown() {
        std::vector<std::string> names;
        auto* list = dynamic_cast<engine::ui::ListView*>(window_->GetGoodsList());
        for (engine::ui::Widget* row : list->getItems()) names.push_back(row->getName());
        return names;
    }
    // The row is fetched anew for each check because choosing another kind rebuilds the list; at()
    // throws when the row is not there.
    engine::Node* shownRow(size_t i) {
        auto* list = dynamic_cast<engine::ui::ListView*>(window_->GetGoodsList());
        return list->getItems().at(i);
    }
    std::map<std::string, Goods_Config> saved_;
};

TEST_F(SettingsGoods, RowsAreGroupedByKindInIdOrderAndListedOnce) {
    entry("甲", 5, 0);
    entry("乙", 2, 0);
    entry("丙", 9, 8);
    // This name is already in the filter, so its row could come from two sources. It must appear
    // once, and the expected order 乙, 甲, 戊 follows the ids 2, 5, 7, not the order of arrival.
    AppendGoodsRow(&entry("乙", 2, 0)); // entries met before the tab opened
    AppendGoodsRow(&entry("戊", 7, 0));
    open();
    release("GoodsBtn");
    EXPECT_EQ(window_->GetCurrentGoodsKind(), 0);
    EXPECT_EQ(shown(), (std::vector<std::string>{"乙", "甲", "戊"}));
    // Despite its name this button shows one kind, the entries of type 8, and the drop-down then
    // reads 其他. The type 0 entries must be gone from the list.
    release("All");
    EXPECT_EQ(shown(), (std::vector<std::string>{"丙"}));
    EXPECT_EQ(text(widget("GoodsPanel")->getChildByName("DropDownList")->getChildByName("Name")), "其他");

    // The kind already shown is not rebuilt; a new row appears once it is chosen again.
    window_->AppendGoods(&entry("丁", 12, 8));
    release("All");
    EXPECT_EQ(shown().size(), 1u);
    // Going to another kind and back forces a rebuild, which is when the row appended in the
    // meantime turns up.
    release("Drug");
    release("All");
    EXPECT_EQ(shown(), (std::vector<std::string>{"丙", "丁"}));
}

// Column 1 stands for highlight and column 2 for select. A header acts on every entry of the kind
// being shown, a tap in a row on that entry alone, and the marker in the row has to follow the
// entry.
TEST_F(SettingsGoods, ColumnsAndHeadersWriteTheEntriesOfTheShownKind) {
    Goods_Config& sword = entry("木剑", 1, 2);
    Goods_Config& potion = entry("金创药", 2, 0);
    open();
    release("GoodsBtn");
    release("Weapon");
    ASSERT_EQ(shown().size(), 1u);
    release("HighLight");
    EXPECT_TRUE(sword.highlight);
    EXPECT_FALSE(potion.highlight) << "other kinds keep their fields";
    EXPECT_TRUE(shownRow(0)->getChildByName("1")->isVisible());

    // A tap on a row's column turns it over; column 4 only shows or hides the button.
    release(shownRow(0)->getChildByName("2"));
    EXPECT_TRUE(sword.select);
    EXPECT_TRUE(shownRow(0)->getChildByName("2")->isVisible());
    window_->SetSelect(0, 4, false);
    EXPECT_FALSE(shownRow(0)->getChildByName("4")->isVisible());
    // Column 5 and row -1 do not exist. Both calls must return without touching an entry, so the
    // highlight set earlier stays on.
    window_->SetSelect(0, 5, false);
    window_->SetSelect(-1, 1, false);
    EXPECT_TRUE(sword.highlight);

    // A header that is on marks rows built later without changing their entries.
    release("PickUpItems");
    Goods_Config& ring = entry("金戒指", 3, 4);
    // The entry is created after its header was switched on. Its row is then drawn with the mark,
    // while the entry itself keeps false: the header's state affects the look of new rows, not
    // their data.
    window_->AppendGoods(&ring);
    release("Jewelry");
    EXPECT_TRUE(shownRow(0)->getChildByName("2")->isVisible());
    EXPECT_FALSE(ring.select);
}

TEST_F(SettingsGoods, AStraightDragScrollsTheListAndTurnsNoColumnOver) {
    // Thirty rows make the list longer than its view, so there is something to scroll.
    for (int i = 0; i < 30; ++i) entry("药" + std::to_string(i), i + 1, 0);
    open();
    ASSERT_TRUE(finger_.tap(widget("GoodsBtn")));
    ASSERT_EQ(shown().size(), 30u);
    auto* list = dynamic_cast<engine::ui::ListView*>(window_->GetGoodsList());
    // The layout is forced here so that the rows are in place before the starting position is
    // read.
    list->doLayout();
    const engine::Vec2 before = list->getInnerContainerPosition();
    const engine::Vec2 from = testsupport::TouchDriver::centreOf(list) - engine::Vec2(0, 60);
    finger_.drag(from, from + engine::Vec2(0, 150));
    EXPECT_GT(list->getInnerContainerPosition().y, before.y + 50) << "the list followed the finger";
    // The drag begins on top of the rows, so a release taken for a tap would turn over one of
    // these three fields in some entry.
    for (const auto& [name, e] : xmlManager::GetInstance()->GoodsMap) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(e.highlight || e.select || e.shownameselect);
    }
}

TEST_F(SettingsGoods, ItemsArrivingAddARowOnlyOnceTheirCategoryIsSet) {
    open();
    release("GoodsBtn");
    const std::string potion = CharsetConvert::u2a("金创药");
    const std::string longName = CharsetConvert::u2a("七个字的长名字"); // 14 bytes, the whole field
    ClientGetAddItem(testsupport::ItemBody(testsupport::MakeItem(potion, 1)));
    // A zero byte inside the counted name: the entry is made under the name
    // as the client reads it, but no category can be found for the item.
    ClientGetAddItem(testsupport::ItemBody(testsupport::MakeItem(std::string("ab\0cd", 5), 2)));
    ClientGetBagItems(testsupport::ItemBody(testsupport::MakeItem(longName, 3)));
    // The drug rows are already on show and a kind on show is not rebuilt, so another kind is
    // chosen first to make the new items appear.
    release("Book");
    release("Drug");
    EXPECT_EQ(shown(), (std::vector<std::string>{"金创药", "七个字的长名字"}));
    // This name fills its field to the last byte, which leaves no room for a terminating zero. It
    // is found only if it was read by its counted length.
    EXPECT_TRUE(xmlManager::GetInstance()->FindGoods(longName));
    testsupport::ResetItemState();
}

TEST_F(SettingsGoods, RowsLeftFromAnotherCharacterTurnOverWithoutAddingEntries) {
    entry("木剑", 1, 2);
    open();
    ASSERT_TRUE(finger_.tap(widget("GoodsBtn")));
    ASSERT_TRUE(finger_.tap(widget("Weapon")));
    ASSERT_EQ(shown().size(), 1u);
    // Another character enters the game: its item filter has never met the sword.
    auto& entries = xmlManager::GetInstance()->GoodsMap;
    // Emptying the filter leaves the sword's row in the list with no entry behind it, the state in
    // which both the column tap and the header have to work.
    entries.clear();
    entry("布衣", 1, 3);
    engine::Node* pickUp = shownRow(0)->getChildByName("2");
    const bool was = pickUp->isVisible();
    finger_.tapAt(testsupport::TouchDriver::centreOf(pickUp)); // on the column's box, marked or not
    EXPECT_NE(pickUp->isVisible(), was) << "the row's marker still turns over";
    ASSERT_TRUE(finger_.tap(widget("HighLight")));
    EXPECT_TRUE(shownRow(0)->getChildByName("1")->isVisible());
    // Looking a name up with the map's index operator would add the sword again; one entry, the
    // new character's own, shows that neither touch did so.
    EXPECT_EQ(entries.size(), 1u) << "no stray entry in the new character's filter";
    EXPECT_EQ(entries.count(CharsetConvert::u2a("木剑")), 0u);
}

} // namespace
} // namespace settingstest
