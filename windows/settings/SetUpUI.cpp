/*
 * Runs the settings window and keeps three things in step: the global option, the widget that
 * shows it and the stored record. Stored records arrive through ApplyStoredSettings and SetData. A
 * touch picks TouchedWidget in TouchDown, may drag a list or slider in TouchMove, and is acted on
 * in TouchUp by the widget's tag, which for check boxes is also the record number. Handlers change
 * the global and the record together, and Close writes the records to files named after the
 * character. The item filter rows are built once, sorted by kind and put in the list view as
 * needed.
 */
#include "windows/settings/SetUpUI.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "actors/Actor.h"
#include "actors/ActorOptions.h"
#include "core/CharsetConvert.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "core/TextSplit.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "messages/TClientMagic.h"
#include "net/GameRequests.h"
#include "scene/AutoPlay.h"
#include "scene/GameScene.h"
#include "scene/Joystick.h"
#include "scene/PlayerOptions.h"
#include "scene/SceneGlobals.h"
#include "scene/SceneOptions.h"
#include "scene/SpellCast.h"
#include "ui/UIManagerEx.h"
#include "windows/settings/SetUpOptions.h"

namespace {

constexpr float kClosePressedScale = 0.8f;
const char* const kTabOn = "res/vemoUI/check0.png";
const char* const kTabOff = "res/vemoUI/check1.png";

// A check box of the window, the setting number it stores under and its switch.
struct FlagRow {
    // Both the key of the stored record and the tag init puts on the check box, so TouchUp can go
    // from the touched widget straight to its row.
    int id;
    const char* widget;
    // Points at the live option; SetData and ToggleFlag write through it, so game code sees a
    // change at once.
    bool* flag;
};

// Every plain switch of the window, by setting number.
const FlagRow kFlags[] = {
    {107, "ShowCharacterName", &g_boShowName},
    {108, "ShowMonsterName", &g_boShowMonName},
    {109, "ShowNpcName", &g_boShowNpcName},
    {110, "ShowBloodStrip", &g_boShowRedHPLable},
    {111, "ShowNumberBlood", &g_boShowHPNumber},
    {112, "ShowNumDriftingBlood", &g_boShowHPMPItem},
    {113, "AutoPickUp", &g_boAutoPuckUpItem},
    {114, "ItemDisplay", &g_boShowAllItem},
    {115, "DisplayFiltering", &g_boFilterAutoItemShow},
    {116, "HiddenBody", &g_boDeathNoShow},
    {117, "EnableSound", &g_boSound},
    {118, "AutoUnpacking", &g_AutoPut},
    {128, "LongHit", &g_boLongHit},
    {129, "AutoFireHit", &g_boAutoFireHit},
    {130, "AutoWideHit", &g_boAutoWideHit},
    {131, "SmartPosLongHit", &boSmartPosLongHit},
    {132, "AutoOpenDefence", &g_boAutoShield},
    {133, "AutoHide", &g_boAutoHide},
    {134, "AutoMagicDef", &g_boAutoMoFang},
    {135, "MagicLock", &g_boMagicLock},
    {139, "AutoCallBB", &g_boAutoCallBB},
    {141, "GJ_PickUp", &g_boGJPickUpItem},
    {150, "HiddenBody_0", &g_AutoPut1},
    {151, "HiddenBody_1", &g_AutoPut2},
    {152, "HiddenBody_2", &g_boShowGuild},
    {153, "HiddenBody_3", &g_Yaogan},
    {154, "AutoFireHit_0", &g_AutoPut5},
    {155, "AutoFireHit_0_0", &g_AutoPut6},
    {156, "HiddenBody_4", &g_boShowHono},
    {157, "HiddenBody_5", &g_AutoPut8},
    {158, "HiddenBody_6", &g_AutoPut9},
    {159, "HiddenBody_7", &g_AutoPut10},
    {163, "AutoCallBB_0", &g_boAutoCallBB1},
    {164, "AutoCallBB_1", &g_boAutoCallBB2},
    {165, "AutoCallBB_2", &g_boAutoCallBB3},
    {176, "AutoWideHit_0", &g_boCanLongHitXE},
    {177, "AutoOpenDefence_0", &g_boAutoHUOQIANG},
    {182, "AutoOpenDefence_0_0", &g_boAuto_BLHY},
    {183, "AutoOpenDefence_0_0_1", &g_boAuto_BPX},
    {184, "AutoOpenDefence_0_0_0", &g_boAuto_LXHY},
    {185, "MagicLock_0_0", &g_boAuto_0},
    {186, "MagicLock_0_1", &g_boAuto_1},
    {187, "MagicLock_0_2", &g_boAuto_2},
    {188, "MagicLock_0_3", &g_boAuto_3},
    {189, "MagicLock_0_4", &g_boAuto_4},
    {190, "MagicLock_0_5", &g_boAuto_5},
    {191, "MagicLock_0_6", &g_boAuto_6},
};

// A protection row: its check box and switch, its threshold with the label
// and the widget tag that opens the adjuster on it, its item-name slot and
// text, and the threshold a row switched on with none set starts at.
struct ProtectRow {
    int id;
    const char* box;
    bool* flag;
    int32_t* threshold;
    const char* label;
    // Several widgets may share this tag: the label RedDrug and the picture Image_hp1 both carry
    // 500, so a touch on either adjusts row 123.
    int adjusterTag;
    // Index into g_nEditCommonName, which keeps the name in the stored charset.
    int slot;
    const char* itemText;
    // With 0, as in the escape row, ToggleFlag leaves the threshold alone and RefreshData leaves
    // the label alone.
    int defaultThreshold; // 0: none
};
// The adjuster tags do not follow the row order: 124 uses 502 and 125 uses 501. The label and
// picture tables in init must agree with this column.
const ProtectRow kProtectRows[] = {
    {123, "RedSelect", &g_boCommonHp, &g_nEditCommonHp, "RedDrug", 500, 0, "RedDrug1", 50},
    {124, "BlueSelect", &g_boCommonMp, &g_nEditCommonMp, "BlueDrug", 502, 1, "BlueDrug1", 50},
    {125, "MomentSelect", &g_boSpecialHp, &g_nEditSpecialHp, "MomentDrug", 501, 2, "MomentDrug1", 30},
    {126, "MomentSelectMp", &g_boSpecialMp, &g_nEditSpecialMp, "MomentDrugMp", 503, 3, "MomentDrugMp1", 30},
    {127, "EscapeSelect", &g_boEscape, &g_nEditEscapeHp, "EscapeHp", 514, 4, "EscapeItem", 0},
};

// Switches with more to them than a mark: automatic casting, the two
// auto-play skills and restoration.
const FlagRow kOtherFlags[] = {
    {119, "AutoMagic", &g_boAutoMagic},
    {160, "GJ_DANTI", &g_AutoPutguaji1},
    {161, "GJ_QUNTI", &g_AutoPutguaji2},
    {175, "RestorationSelect", &g_boRestoration},
};

// Finds plain and special switches alike, but gives null for protection rows, goods headers and
// sliders, so callers test ProtectOf separately.
const FlagRow* FlagOf(int id) {
    for (const FlagRow& r : kFlags)
        if (r.id == id) return &r;
    for (const FlagRow& r : kOtherFlags)
        if (r.id == id) return &r;
    return nullptr;
}

const ProtectRow* ProtectOf(int id) {
    for (const ProtectRow& r : kProtectRows)
        if (r.id == id) return &r;
    return nullptr;
}

// Tag 0 belongs to no row. TouchDown puts 0 on the slider when it closes the adjuster, and that
// detaches the slider from every threshold.
const ProtectRow* ProtectByAdjuster(int tag) {
    for (const ProtectRow& r : kProtectRows)
        if (r.adjusterTag == tag) return &r;
    return nullptr;
}

// The position in this array is the panel index, and the tab names and tab tags below must keep
// the same order.
const char* const kPanelNames[SetUpUI::kPanelCount] = {"BasicPanel", "ProtectPanel", "GoodsPanel",
                                                        "SkillPanel", "HelpPanel",    "XitongPanel"};
const char* const kTabNames[SetUpUI::kPanelCount] = {"BasicBtn", "ProtectBtn", "GoodsBtn", "SkillBtn", "HelpBtn", "Xitong"};
// The first five tags run on from 102 because TouchUp computes the panel as tag - 102: 105 gives
// 3, the SkillPanel. The sixth lies outside that run and needs its own branch.
constexpr int kTabTags[SetUpUI::kPanelCount] = {102, 103, 104, 105, 106, 178};

const char* const kBasicBoxes[] = {"ShowCharacterName", "ShowMonsterName", "ShowNpcName", "ShowBloodStrip",
                                   "ShowNumberBlood", "ShowNumDriftingBlood", "AutoPickUp", "ItemDisplay",
                                   "DisplayFiltering", "HiddenBody", "AutoUnpacking", "RestorationSelect",
                                   "HiddenBody_0", "HiddenBody_1", "HiddenBody_2", "HiddenBody_3",
                                   "HiddenBody_4", "HiddenBody_5", "HiddenBody_6", "HiddenBody_7",
                                   "MagicLock", "MagicLock_0_0", "MagicLock_0_1", "MagicLock_0_2",
                                   "MagicLock_0_3", "MagicLock_0_4", "MagicLock_0_5", "MagicLock_0_6"};
const char* const kSkillBoxes[] = {"LongHit", "AutoFireHit", "AutoWideHit", "AutoWideHit_0", "SmartPosLongHit",
                                   "AutoOpenDefence", "AutoOpenDefence_0", "AutoOpenDefence_0_0",
                                   "AutoOpenDefence_0_0_1", "AutoOpenDefence_0_0_0", "AutoHide", "AutoMagicDef",
                                   "AutoCallBB", "AutoCallBB_0", "AutoCallBB_1", "AutoCallBB_2", "AutoFireHit_0",
                                   "AutoFireHit_0_0"};

// Searches the three tables by widget name. 0 means the name is in none of them, and Fetch then
// keeps the tag from the layout.
int IdOfWidget(const char* name) {
    const std::string n = name;
    for (const FlagRow& r : kFlags)
        if (n == r.widget) return r.id;
    for (const FlagRow& r : kOtherFlags)
        if (n == r.widget) return r.id;
    for (const ProtectRow& r : kProtectRows)
        if (n == r.box) return r.id;
    return 0;
}

// A touch lies in the node's own rectangle and the node and all its parents are shown.
bool Hit(const engine::Node* node, const engine::Touch* touch) {
    if (!node || !IsTouchInside(node, touch)) return false;
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Keeps thresholds within 1 to 100: a stored 0 becomes 1 and 130 becomes 100.
int ClampPercent(int v) { return v < 1 ? 1 : (v > 100 ? 100 : v); }

std::string Percent(int v) { return std::to_string(v) + "%"; }

std::string ScaleLabel(int v) { return "视野缩放: " + Percent(v); }

// The name comes back in the charset of the skill list, so callers convert it with a2u before
// showing it. It is empty when the skill is not in the list.
std::string MagicNameOf(int id) {
    for (const TClientMagic* m : g_MagicList)
        if (m && m->MagicId == id) return m->GetName();
    return {};
}

// Does nothing while there is no game layer; g_ScaleValue still holds the chosen scale.
void ScaleGameLayer(float s) {
    if (GameScene* game = SceneManager::GetInstance()->getGameLayer()) game->SetGameLayerScale(s);
}

} // namespace

// Gives the stored record of a setting and creates it when it is missing, so a handler can write
// to the result without checking. The reference leads into the map itself, so a write changes what
// Close will store.
SetUp_Config& SetUpRecord(int32_t id) {
    auto& records = xmlManager::GetInstance()->SetUpMap;
    auto it = records.find(id);
    if (it == records.end()) {
        engine::log("settings: record %d missing, created", id);
        SetUp_Config record;
        record.ID = id;
        // A new record for a switch starts from the value in force, so creating it does not change
        // the setting. Other numbers start from the defaults of SetUp_Config.
        if (const FlagRow* f = FlagOf(id)) record.select = *f->flag;
        it = records.emplace(id, record).first;
    }
    return it->second;
}

// Applies what the settings map holds to the window and the globals; without a settings window
// nothing is applied. The window gets pointers to the stored records, not copies.
void ApplyStoredSettings() {
    auto* window = dynamic_cast<SetUpUI*>(UIManagerEx::GetInstance()->GetUI(UI_SETUP));
    if (!window) return;
    std::map<int32_t, SetUp_Config*> records;
    for (auto& [id, record] : xmlManager::GetInstance()->SetUpMap) records[id] = &record;
    window->InitBySetUpConfig(records);
}

engine::RefPtr<SetUpUI> SetUpUI::createNode() { return MakeInitialised<SetUpUI>(); }

// Looks up one child and registers it for GetWidget and, if asked, for touches. A null parent
// counts as a missing child, so when a panel is absent its widgets are logged and come back null,
// and the rest of the window still works. Callers must therefore expect null.
engine::Node* SetUpUI::Fetch(engine::Node* parent, const char* name, int tag, bool touchable) {
    engine::Node* n = parent ? parent->getChildByName(name) : nullptr;
    if (!n) {
        engine::log("SetUp.csb: %s missing", name);
        return nullptr;
    }
    m_Widgets.emplace(name, n);
    // Tag 0 means that the tag from the layout stays.
    if (tag) n->setTag(tag);
    // Order matters: TouchDown walks this list from the back, so of two overlapping widgets the
    // one fetched later gets the touch.
    if (touchable) TouchList.push_back(n);
    return n;
}

engine::Node* SetUpUI::GetWidget(const std::string& name) const {
    auto it = m_Widgets.find(name);
    return it == m_Widgets.end() ? nullptr : it->second;
}

// Only a missing layout or background makes this fail. Every other widget is optional, which is
// why the methods below test their pointers.
bool SetUpUI::init() {
    setVisible(false);
    TouchedWidget = nullptr;
    m_pRoot = engine::ui::LayoutLoader::createNode("SetUp.csb");
    m_pBackground = m_pRoot ? m_pRoot->getChildByName("backGround") : nullptr;
    if (!m_pBackground) {
        engine::log("SetUp.csb: backGround missing");
        return false;
    }
    Fetch(m_pBackground, "close_Btn", kCloseTag, true);
    engine::Node* tabs = Fetch(m_pBackground, "ground01");
    for (int i = 0; i < kPanelCount; ++i) m_Tabs[size_t(i)] = Fetch(tabs, kTabNames[i], kTabTags[i], true);
    engine::Node* area = Fetch(m_pBackground, "ground02");
    auto panel = [&](int index) {
        engine::Node* p = Fetch(area, kPanelNames[index]);
        // All panels are moved to the same origin and lie over each other; RefreshPanel shows the
        // current one and hides the others.
        if (p) p->setPosition(0, 0);
        m_Panels[size_t(index)] = p;
        return p;
    };

    engine::Node* basic = panel(kBasic);
    for (const char* name : kBasicBoxes) Fetch(basic, name, IdOfWidget(name), true);

    engine::Node* protect = panel(kProtect);
    // One slider serves all protection rows. OpenAdjuster writes the tag of the row on it, and
    // GameSetup reads the tag to know which threshold to change.
    m_pAdjuster = Fetch(protect, "Image_tiaozheng", kAdjusterTag);
    if (m_pAdjuster) {
        m_pAdjusterSlider = m_pAdjuster->getChildByNameAs<engine::ui::Slider>("set");
        if (m_pAdjusterSlider) {
            m_pAdjusterSlider->setPercent(0);
            m_pAdjusterSlider->addEventListener([this](engine::Ref* s, engine::ui::Slider::EventType t) { GameSetup(s, t); });
        }
    }
    for (const ProtectRow& r : kProtectRows) Fetch(protect, r.box, r.id, true);
    const std::pair<const char*, int> labels[] = {{"RedDrug", 500}, {"MomentDrug", 501}, {"BlueDrug", 502}, {"MomentDrugMp", 503}};
    for (const auto& [name, tag] : labels) Fetch(protect, name, tag, true);
    // Fetched without tag or touch because it only shows the percentage; the picture with tag 514
    // opens the adjuster for this row.
    Fetch(protect, "EscapeHp");
    Fetch(protect, "RestorationDrug");
    // Tags 500 to 503 and 514 open the threshold adjuster. Tags 509 to 512 and 515 open the choice
    // list of item names, and ClickSET turns them into record numbers by taking off 209.
    const std::pair<const char*, int> pictures[] = {{"Image_hp1", 500}, {"Image_hp2", 501}, {"Image_mp1", 502},
                                                    {"Image_mp2", 503}, {"Image_1", 509},   {"Image_2", 510},
                                                    {"Image_3", 511},   {"Image_4", 512},   {"Image_hp3", 514},
                                                    {"Image_5", 515}};
    for (const auto& [name, tag] : pictures) Fetch(protect, name, tag, true);

    // One list serves both item names and skills. It hangs in the area that holds the panels, not
    // in one panel, and its high order draws it above them.
    m_pChoiceList = Fetch(area, "ListView_SET", kChoiceListTag, true);
    if (m_pChoiceList) {
        m_pChoiceList->setVisible(false);
        if (auto* list = dynamic_cast<engine::ui::ScrollView*>(m_pChoiceList)) list->setScrollBarEnabled(false);
        m_pChoiceList->setLocalZOrder(1000);
    }

    engine::Node* goods = panel(kGoods);
    // This row is only the model that BuildGoodsRow clones, so it stays hidden itself.
    if (engine::Node* row = Fetch(goods, "GoodsItem")) row->setVisible(false);
    engine::Node* header = Fetch(goods, "title_name");
    // These tags less 135 give the column numbers 1 to 3 that SetSelect takes.
    const std::pair<const char*, int> headers[] = {{"HighLight", 136}, {"PickUpItems", 137}, {"GoodsShowName", 138}};
    for (const auto& [name, tag] : headers) Fetch(header, name, tag, true);
    m_pGoodsList = Fetch(goods, "ListView");
    if (m_pGoodsList) {
        if (auto* list = dynamic_cast<engine::ui::ScrollView*>(m_pGoodsList)) list->setScrollBarEnabled(false);
        m_pGoodsList->setVisible(false);
    }
    engine::Node* dropDown = Fetch(goods, "DropDownList");
    Fetch(dropDown, "Arrow", 149, true);
    Fetch(dropDown, "Name");
    if (engine::Node* wnd = Fetch(goods, "DropDownWnd")) wnd->setVisible(true);
    // The order sets the tags 142 to 148, with "All" first. The kind numbers have it last, and the
    // table in TouchUp translates between the two.
    const char* const kinds[] = {"All", "Drug", "Book", "Weapon", "Armor", "Jewelry", "Other"};
    for (int i = 0; i < 7; ++i) Fetch(goods, kinds[i], 142 + i, true);
    for (const char* k : kinds)
        if (engine::Node* b = GetWidget(k)) b->setColor(engine::Color3B::GRAY);

    engine::Node* skill = panel(kSkill);
    Fetch(skill, "Text");
    Fetch(skill, "AutomagciSprite", 196, true);
    if (engine::Node* frame = Fetch(skill, "AutoImageJnCd")) {
        Fetch(frame, "ListView_JN");
        frame->setVisible(false);
    }
    engine::Node* autoMagic = Fetch(skill, "AutoMagic", kAutoMagicTag, true);
    m_pIntervalPopup = Fetch(skill, "AutoMagicSlider");
    if (m_pIntervalPopup) {
        engine::Node* set = m_pIntervalPopup->getChildByName("set");
        // The slider is the child "set" or, where the layout has none, the popup widget itself.
        m_pIntervalSlider = dynamic_cast<engine::ui::Slider*>(set ? set : m_pIntervalPopup);
        if (m_pIntervalSlider) {
            m_pIntervalSlider->setPercent(0);
            m_pIntervalSlider->addEventListener(
                [this](engine::Ref* s, engine::ui::Slider::EventType t) { AutoMagicCallBack(s, t); });
        }
        m_pIntervalPopup->setLocalZOrder(1000);
        m_pIntervalPopup->setVisible(false);
    }
    // Not put in the touch list: TouchDown tests this widget by name on the skill panel, and its
    // tag 195 opens the interval popup.
    Fetch(autoMagic, "Ima", 195);
    Fetch(autoMagic, "je_0");
    ShowText("je_0", std::to_string(g_nAutoMagicTime));
    for (const char* name : kSkillBoxes) Fetch(skill, name, IdOfWidget(name), true);

    engine::Node* help = panel(kHelp);
    if (help) help->setVisible(false);
    Fetch(help, "Image_jn_0", 400, true);
    Fetch(help, "Image_jn_1", 401, true);
    for (const char* name : {"GJ_DANTI", "GJ_QUNTI", "GJ_PickUp"}) Fetch(help, name, IdOfWidget(name), true);

    engine::Node* system = panel(kSystem);
    Fetch(system, "Sprite_1", 192, true);
    Fetch(system, "Sprite_2", 193, true);
    Fetch(system, "Sprite_3", 194, true);
    Fetch(system, "Image_bg");
    if (auto* s = dynamic_cast<engine::ui::Slider*>(Fetch(system, "ShiYecale", kNameScaleTag, true)))
        s->addEventListener([this](engine::Ref* r, engine::ui::Slider::EventType t) { GameShiYe(r, t); });
    if (auto* s = dynamic_cast<engine::ui::Slider*>(Fetch(system, "AutoShengyin", kVolumeSliderTag))) {
        // The volume shown until the stored record 180 is applied.
        s->setPercent(30);
        s->addEventListener([this](engine::Ref* r, engine::ui::Slider::EventType t) { AutoShengyinCallBack(r, t); });
        ShowText(s->getChildByName("Textshijian"), "音量: 30%");
    }
    Fetch(system, "EnableSound", 117, true);
    if (auto* s = dynamic_cast<engine::ui::Slider*>(Fetch(system, "GameScale"))) {
        s->addEventListener([this](engine::Ref* r, engine::ui::Slider::EventType t) { GameScaleCallBack(r, t); });
        // The slider covers the scales 1.0 to 2.0: 1.5 stands at 50 percent, while the label shows
        // 150%.
        s->setPercent(int((g_ScaleValue - 1) * 100));
        ShowText(s->getChildByName("Text"), ScaleLabel(int(g_ScaleValue * 100)));
    }

    // Open centres the window by this size.
    setContentSize(m_pBackground->getContentSize());
    addChild(m_pRoot);
    return true;
}

// ---- small helpers

void SetUpUI::Mark(engine::Node* widget, bool on) {
    // The check mark is the child "icon". A missing widget or icon is skipped, so callers may pass
    // whatever GetWidget returned.
    if (engine::Node* icon = widget ? widget->getChildByName("icon") : nullptr) icon->setVisible(on);
}
void SetUpUI::Mark(const char* widget, bool on) { Mark(GetWidget(widget), on); }

// Expects UTF-8; item and skill names must be converted with a2u first. Widgets that are not texts
// are ignored.
void SetUpUI::ShowText(engine::Node* widget, const std::string& utf8) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(widget)) t->setString(utf8);
}
void SetUpUI::ShowText(const char* widget, const std::string& utf8) { ShowText(GetWidget(widget), utf8); }

void SetUpUI::SetSliderPercent(engine::Node* slider, int percent) {
    if (auto* s = dynamic_cast<engine::ui::Slider*>(slider)) s->setPercent(percent);
}

bool SetUpUI::GetGoodsHeader(int column) const {
    return column == 1 ? GoodsHighlightAll : column == 2 ? GoodsPickUpAll : column == 3 ? GoodsShowNameAll : false;
}

// ---- stored records

void SetUpUI::SetData(SetUp_Config* record) {
    if (!record) return;
    const int id = record->ID;
    // The numbers 119, 160, 161 and 175 are also in kOtherFlags. They must be handled before the
    // FlagOf branch, which sets the switch and returns, and would leave their values unread.
    if (id == 119) {
        g_boAutoMagic = record->select;
        Mark("AutoMagic", g_boAutoMagic);
        int64_t n = int64_t(record->value);
        if (n < 1) n = 1;
        // For this record progress is the slider position and value the seconds, ten to one: 3
        // seconds are stored as value 3 and progress 30.
        SetSliderPercent(m_pIntervalSlider, int(record->progress));
        g_nAutoMagicTime = n;
        ShowText("je_0", std::to_string(n));
        // The skill number is stored as text. Text that gives a number below 1 leaves the current
        // skill, as SetAutoMagicSkill ignores it.
        if (!record->special.empty()) SetAutoMagicSkill(std::atoi(record->special.c_str()));
        return;
    }
    if (id == 160 || id == 161) {
        bool& flag = id == 160 ? g_AutoPutguaji1 : g_AutoPutguaji2;
        int32_t& skill = id == 160 ? g_boTarget_A : g_boTarget_B;
        const char* picture = id == 160 ? "Image_jn_0" : "Image_jn_1";
        flag = record->select;
        Mark(id == 160 ? "GJ_DANTI" : "GJ_QUNTI", flag);
        // The record keeps the skill number in value, where Clicklayout wrote it.
        skill = int32_t(record->value);
        RefreshGuajiSkillName(skill, picture);
        return;
    }
    if (id == 175) {
        g_boRestoration = record->select;
        Mark("RestorationSelect", g_boRestoration);
        g_nEditRestoration = int32_t(record->progress);
        if (engine::Node* text = GetWidget("RestorationDrug")) SetSliderPercent(text->getChildByName("Slider"), g_nEditRestoration);
        return;
    }
    if (const FlagRow* f = FlagOf(id)) {
        *f->flag = record->select;
        Mark(f->widget, *f->flag);
        return;
    }
    if (const ProtectRow* p = ProtectOf(id)) {
        *p->flag = record->select;
        Mark(p->box, *p->flag);
        const int t = ClampPercent(int(record->progress));
        *p->threshold = t;
        ShowText(p->label, Percent(t));
        // Kept as stored; only the text shown is converted to UTF-8.
        g_nEditCommonName[p->slot] = record->special;
        if (m_Panels[kProtect]) ShowText(m_Panels[kProtect]->getChildByName(p->itemText), CharsetConvert::a2u(record->special.c_str()));
        return;
    }
    switch (id) {
    // Only the header changes here. BuildGoodsRow reads these flags later and marks the rows it
    // builds accordingly.
    case 136: case 137: case 138: {
        bool& flag = id == 136 ? GoodsHighlightAll : id == 137 ? GoodsPickUpAll : GoodsShowNameAll;
        flag = record->select;
        Mark(id == 136 ? "HighLight" : id == 137 ? "PickUpItems" : "GoodsShowName", flag);
        break;
    }
    case 120: {
        // Progress holds the scale in percent and is cut down to tenths: 157 gives 1.57 and then
        // 1.5. Below 10 percent the scale is held at 0.1.
        float s = record->progress / 100.0f;
        if (s < 0.1f) s = 0.1f;
        g_ScaleValue = std::floor(s * 10.0f) / 10.0f;
        if (engine::Node* slider = GetWidget("GameScale")) {
            SetSliderPercent(slider, int((g_ScaleValue - 1.0f) * 100.0f));
            ShowText(slider->getChildByName("Text"), ScaleLabel(int(g_ScaleValue * 100.0f)));
        }
        ScaleGameLayer(g_ScaleValue);
        break;
    }
    case 173: g_Renwu = record->select; break;
    case 174: g_Magipan = record->select; break;
    case 180: {
        const int p = int(record->value / 100.0f * 100.0f);
        // The game takes the volume as a fraction: a stored 50 becomes 0.5.
        g_nAutoshengyinTime = float(p) / 100.0f;
        if (engine::Node* slider = GetWidget("AutoShengyin")) {
            SetSliderPercent(slider, p);
            ShowText(slider->getChildByName("Textshijian"), "音量: " + Percent(int(record->value)));
        }
        break;
    }
    // As a record number, 192 is the place of the movable HUD button, x in progress and y in
    // value. The same number is the widget tag of a scale preset, but that preset stores under
    // 120, so the two do not meet.
    case 192:
        g_ConfigPoint0 = {record->progress, record->value};
        if (MainUILayer* hud = CurrentMainUILayer())
            if (MainUIExpProgress* bottom = hud->GetBottomPanel()) bottom->PromptUp(0, int(record->progress), int(record->value));
        break;
    case 200:
        // The value counts from 0 above normal size: 20 puts the slider at 20 and shows 120%.
        g_nEditShiYe = int(record->value);
        if (engine::Node* slider = GetWidget("ShiYecale")) {
            ShowText(slider->getChildByName("Text"), "字体缩放: " + Percent(g_nEditShiYe + 100));
            SetSliderPercent(slider, g_nEditShiYe);
        }
        break;
    default: break;
    }
}

// Applies the records in rising number order and skips null ones.
void SetUpUI::InitBySetUpConfig(std::map<int32_t, SetUp_Config*> records) {
    for (auto& [id, record] : records)
        if (record) SetData(record);
}

void SetUpUI::SetAutoMagicSkill(int key) {
    // Numbers below 1 mean no skill, and the earlier choice stays.
    if (key < 1) return;
    g_nAutoMagicKey = uint16_t(key);
    if (auto* icon = dynamic_cast<engine::ui::ImageView*>(GetWidget("AutomagciSprite"))) {
        // A skill without a picture of its own gets the default one.
        if (!icon->loadTexture("icon/magcicon/" + std::to_string(g_nAutoMagicKey) + ".png"))
            icon->loadTexture("icon/default.png");
    }
    const std::string name = MagicNameOf(g_nAutoMagicKey);
    // When the skill is not in the list yet, the old text stays. RefreshData calls this method
    // again, which fills in the name once the list has it.
    if (!name.empty()) ShowText("Text", CharsetConvert::a2u(name.c_str()));
    auto& records = xmlManager::GetInstance()->SetUpMap;
    // Uses find and not SetUpRecord, so showing a skill does not create a record as a side effect.
    if (auto it = records.find(kAutoMagicTag); it != records.end()) it->second.special = std::to_string(g_nAutoMagicKey);
}

void SetUpUI::RefreshGuajiSkillName(int skill, const std::string& picture) {
    // The target skills are -1 while none is chosen; the text then stays as it is.
    if (skill <= 0 || picture.empty() || !m_Panels[kHelp]) return;
    engine::Node* p = m_Panels[kHelp]->getChildByName(picture);
    const std::string name = MagicNameOf(skill);
    if (p && !name.empty()) ShowText(p->getChildByName("jn"), CharsetConvert::a2u(name.c_str()));
}

// ---- item filter

bool comp(const Goods_Config* a, const Goods_Config* b) {
    // Orders by ID and puts null entries last. Two nulls compare as equal, which sorting needs for
    // a consistent order.
    if (a && b) return a->ID < b->ID;
    return a && !b;
}

namespace {
// The position is the kind number and must match GoodsKindLists: 0 is Drug, 5 is Other and 6 is
// All.
const char* const kKindButtons[7] = {"Drug", "Book", "Weapon", "Armor", "Jewelry", "Other", "All"};
}

void SetUpUI::BuildGoodsRow(const Goods_Config& entry) {
    // One row per item name, however often its entry is offered.
    if (!m_GoodsRowNames.insert(entry.name).second) return;
    auto* model = dynamic_cast<engine::ui::Widget*>(GetWidget("GoodsItem"));
    if (!model) return;
    // Each row is a copy of the hidden model, so it has to be made visible below.
    engine::RefPtr<engine::ui::Widget> row = model->clone();
    const std::string utf8 = CharsetConvert::a2u(entry.name.c_str());
    ShowText(row->getChildByName("Name"), utf8);
    // A header that is switched on shows the marker on every new row. The entry itself is not
    // changed by this.
    const bool on[3] = {GoodsHighlightAll || entry.highlight, GoodsPickUpAll || entry.select,
                        GoodsShowNameAll || entry.shownameselect};
    for (int c = 0; c < 3; ++c)
        if (engine::Node* marker = row->getChildByName(std::to_string(c + 1))) marker->setVisible(on[c]);
    if (engine::Node* query = row->getChildByName("4")) query->setVisible(true);
    // ReleaseOnGoodsRow reads the item name back from here for its query.
    row->setName(utf8);
    row->setVisible(true);
    // Types 0 to 5 go to the list of the same number and any other type to list 6: type 3 to list
    // 3, type 9 to list 6. These lists hold references, so rows survive when the list view drops
    // them.
    GoodsKindLists[size_t(entry.type >= 0 && entry.type <= 5 ? entry.type : 6)].push_back(row);
}

// Builds the rows once; later calls return at once, and further entries come in through
// AppendGoods.
void SetUpUI::InitByGoodsConfig(std::map<std::string, Goods_Config*> entries) {
    if (GoodsRowsBuilt) return;
    GoodsRowsBuilt = true;
    if (auto* list = dynamic_cast<engine::ui::ListView*>(m_pGoodsList)) list->removeAllItems();
    std::vector<const Goods_Config*> sorted;
    for (const auto& [name, entry] : entries)
        if (entry) sorted.push_back(entry);
    // The map delivers the entries by name, and the stable sort keeps that order among entries
    // with the same ID.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Goods_Config* a, const Goods_Config* b) { return comp(a, b); });
    for (const Goods_Config* e : sorted) BuildGoodsRow(*e);
}

// Hands a new filter entry to the settings window, if there is one.
void AppendGoodsRow(Goods_Config* entry) {
    if (auto* window = dynamic_cast<SetUpUI*>(UIManagerEx::GetInstance()->GetUI(UI_SETUP))) window->AppendGoods(entry);
}

void SetUpUI::AppendGoods(Goods_Config* entry) {
    // Before the rows are first built the entry waits in the map, which is
    // built whole and in id order.
    if (entry && GoodsRowsBuilt) BuildGoodsRow(*entry);
}

void SetUpUI::ShowGoodsByKind(int kind) {
    // Asking again for the kind already shown leaves the list and its scroll position alone.
    if (kind == CurrentGoodsKind) return;
    CurrentGoodsKind = kind;
    auto* list = dynamic_cast<engine::ui::ListView*>(m_pGoodsList);
    if (!list) return;
    list->removeAllItems();
    // A kind outside 0 to 6 just leaves the list empty, with the button colours unchanged.
    if (kind < 0 || kind > 6) return;
    for (int k = 0; k < 7; ++k)
        if (engine::Node* b = GetWidget(kKindButtons[k])) b->setColor(k == kind ? engine::Color3B::WHITE : engine::Color3B::GRAY);
    for (const auto& row : GoodsKindLists[size_t(kind)]) list->pushBackItem(row.get());
}

void SetUpUI::SetSelect(int row, int column, bool on) {
    auto* list = dynamic_cast<engine::ui::ListView*>(m_pGoodsList);
    // Row is the position in the list view now, not an entry number. Columns 1 to 3 are highlight,
    // pick-up and show-name; column 4 has a marker but no stored field.
    if (!list || row < 0 || column < 1 || column > 4) return;
    const auto rows = list->getItems();
    if (size_t(row) >= rows.size()) return;
    engine::ui::Widget* r = rows[size_t(row)];
    auto* name = dynamic_cast<engine::ui::Text*>(r->getChildByName("Name"));
    if (engine::Node* marker = r->getChildByName(std::to_string(column))) marker->setVisible(on);
    if (!name || column == 4) return;
    // Rows outlive a change of character: a row whose name the current
    // character has not met changes only its marker.
    auto& entries = xmlManager::GetInstance()->GoodsMap;
    // The map is keyed by the name in the stored charset, so the UTF-8 text shown is converted
    // back first.
    const auto it = entries.find(CharsetConvert::u2a(name->getString().c_str()));
    if (it == entries.end()) return;
    Goods_Config& entry = it->second;
    (column == 1 ? entry.highlight : column == 2 ? entry.select : entry.shownameselect) = on;
}

bool SetUpUI::ReleaseOnGoodsRow(engine::Touch* touch) {
    // More than 34 units of vertical travel makes the touch a scroll, and the release then changes
    // no marker. TouchDown clears the flag for the next touch.
    if (std::abs(touch->getLocation().y - touch->getStartLocation().y) > 34) GoodsListScrolled = true;
    auto* list = dynamic_cast<engine::ui::ListView*>(m_pGoodsList);
    if (GoodsListScrolled) {
        if (list) list->onTouchEnded(touch);
        return true;
    }
    if (!list) return false;
    const auto rows = list->getItems();
    for (size_t i = 0; i < rows.size(); ++i) {
        const int children = int(rows[i]->getChildrenCount());
        // The name text is also a child, so the numbered children end one below the count: a name
        // and four markers make five children, and j runs from 1 to 4.
        for (int j = 1; j < children; ++j) {
            engine::Node* child = rows[i]->getChildByName(std::to_string(j));
            if (!child) continue;
            // The point is tested in the marker's own space against its size. Visibility is not
            // asked, because a marker that is off is hidden and must still be hit to switch it on.
            const engine::Vec2 p = child->convertToNodeSpace(touch->getLocation());
            const engine::Rect box = child->getBoundingBox();
            if (p.x < 0 || p.y < 0 || p.x >= box.size.width || p.y >= box.size.height) continue;
            // Columns 1 to 3 flip their marker; column 4 sends a query about the item instead.
            if (j <= 3) SetSelectXE(int(i), j, !child->isVisible());
            else SendChackmyshopon(CharsetConvert::u2a(rows[i]->getName().c_str()), 1000);
            return true;
        }
    }
    return false;
}

// ---- choice lists

namespace {

// The item names of a candidate record, as its rows list them: an empty
// piece ("a,,b," has two) gives no row.
std::vector<std::string> CandidatePieces(const std::string& special) { return SplitString(special, ",", true); }

} // namespace

// Fills the choice list for one slot. Slots 400, 401 and 420 list the known skills, the others
// item names. Each row carries its meaning for Clicklayout: a skill row has the skill number as
// tag and "set" plus the slot as name, an item row its position as tag and the candidate record
// number as name.
void SetUpUI::ClickSET(int slot, engine::Ref*) {
    auto* list = dynamic_cast<engine::ui::ListView*>(m_pChoiceList);
    if (!list) return;
    list->removeAllItems();
    auto addRow = [list](const std::string& gbk, int tag, const std::string& name) {
        auto row = engine::ui::Layout::create();
        row->setContentSize({200, 50});
        row->setTag(tag);
        row->setName(name);
        auto label = engine::ui::Text::create(CharsetConvert::a2u(gbk.c_str()), "msyh.ttf", 36);
        label->setScale(0.5f);
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(100, 25);
        label->setTextHorizontalAlignment(engine::ui::visual::HAlign::LEFT);
        label->setTextColor(engine::Color4B{255, 255, 255, 255});
        label->enableOutline(engine::Color4B{0, 0, 0, 255}, 2);
        row->addChild(label);
        list->pushBackItem(row.get());
    };
    if (slot == 400 || slot == 401 || slot == 420) {
        for (const TClientMagic* m : g_MagicList) {
            // Skills 150 to 156 are not offered.
            if (!m || (m->MagicId >= 150 && m->MagicId <= 156)) continue;
            addRow(m->GetName(), m->MagicId, "set" + std::to_string(slot));
        }
    } else {
        // The picture tags lie 209 above the candidate records: 509 reads record 300 and 515 reads
        // record 306.
        const int id = slot - 209;
        const std::string& special = SetUpRecord(id).special;
        if (!special.empty()) {
            const std::vector<std::string> pieces = CandidatePieces(special);
            // Positions start at 1 because TouchUp skips rows with a tag of 0 or less.
            for (size_t i = 0; i < pieces.size(); ++i) addRow(pieces[i], int(i + 1), std::to_string(id));
        }
    }
    list->jumpToTop();
    list->scrollToTop(0, false);
}

void SetUpUI::Clicklayout(engine::Node* row) {
    auto* list = dynamic_cast<engine::ui::ListView*>(m_pChoiceList);
    if (!list || !row) return;
    const auto rows = list->getItems();
    // Only a row still in the list counts; the pointer is compared before anything is read from
    // it.
    if (std::find(rows.begin(), rows.end(), row) == rows.end()) return;
    const std::string& name = row->getName();
    const int tag = row->getTag();
    if (name == "set420") {
        SetAutoMagicSkill(tag);
        m_pChoiceList->setVisible(false);
        return;
    }
    if (name == "set400" || name == "set401") {
        const bool single = name == "set400";
        int32_t& target = single ? g_boTarget_A : g_boTarget_B;
        target = tag;
        // Stored as value, from where SetData restores the target skill.
        SetUpRecord(single ? 160 : 161).value = float(tag);
        RefreshGuajiSkillName(target, single ? "Image_jn_0" : "Image_jn_1");
        m_pChoiceList->setVisible(false);
        return;
    }
    struct ItemTarget {
        int candidates;
        int row;
    };
    // Links each candidate record to the protection row it fills. The order crosses in the middle:
    // picture 510 opens record 301, which belongs to row 125, while 302 belongs to row 124.
    static const ItemTarget kTargets[] = {{300, 123}, {301, 125}, {302, 124}, {303, 126}, {306, 127}};
    const int candidates = std::atoi(name.c_str());
    for (const ItemTarget& t : kTargets) {
        if (t.candidates != candidates) continue;
        // The record is split again by the same rule that ClickSET used, so the row's tag still
        // points at the piece shown: tag 2 is pieces[1]. The check below covers a record that has
        // become shorter since.
        const std::vector<std::string> pieces = CandidatePieces(SetUpRecord(candidates).special);
        if (tag < 1 || size_t(tag) > pieces.size() || pieces[size_t(tag - 1)].empty()) return;
        const std::string& item = pieces[size_t(tag - 1)];
        // Not null, since each row number in kTargets is in kProtectRows.
        const ProtectRow* p = ProtectOf(t.row);
        // Record and live option change together, so the choice works at once and is stored on
        // Close.
        SetUpRecord(t.row).special = item;
        g_nEditCommonName[p->slot] = item;
        if (m_Panels[kProtect]) ShowText(m_Panels[kProtect]->getChildByName(p->itemText), CharsetConvert::a2u(item.c_str()));
        m_pChoiceList->setVisible(false);
        return;
    }
}

// Places the list by TouchedWidget, so one must be set when this is called.
void SetUpUI::OpenChoiceList(int slot) {
    if (!m_pChoiceList || !TouchedWidget) return;
    m_pChoiceList->setVisible(true);
    // The pressed widget and the list have different parents, so the position goes through world
    // space. The list then sits 20 units lower.
    const engine::Vec2 at = TouchedWidget->getParent()->convertToWorldSpace(TouchedWidget->getPosition());
    const engine::Vec2 local = m_pChoiceList->getParent()->convertToNodeSpace(at);
    m_pChoiceList->setPosition(local.x, local.y - 20);
    ClickSET(slot, nullptr);
}

// ---- sliders

void SetUpUI::GameSetup(engine::Ref* sender, engine::ui::Slider::EventType type) {
    if (type != engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED) return;
    auto* slider = dynamic_cast<engine::ui::Slider*>(sender);
    if (!slider) return;
    // The tag on the slider names the row being adjusted. With tag 0 no row is found and the event
    // changes nothing.
    const ProtectRow* row = ProtectByAdjuster(slider->getTag());
    if (!row) return;
    const int v = ClampPercent(slider->getPercent());
    *row->threshold = v;
    ShowText(row->label, Percent(v));
    SetUpRecord(row->id).progress = float(v);
}

void SetUpUI::AutoMagicCallBack(engine::Ref*, engine::ui::Slider::EventType type) {
    if (type != engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED || !m_pIntervalSlider) return;
    const int p = m_pIntervalSlider->getPercent();
    // Rounds to the nearest ten percent, which is one second: 34 gives 3 and 35 gives 4. The
    // result is at least 1, so 3 percent also means 1 second.
    int q = p / 10;
    if (p - 10 * q > 4) ++q;
    const int n = q < 1 ? 1 : q;
    // The knob snaps to the step chosen, so that it agrees with the number shown.
    m_pIntervalSlider->setPercent(10 * n);
    ShowText("je_0", std::to_string(n));
    SetUp_Config& record = SetUpRecord(119);
    record.progress = float(10 * n);
    record.value = float(n);
    g_nAutoMagicTime = n;
}

void SetUpUI::GameShiYe(engine::Ref*, engine::ui::Slider::EventType type) {
    auto* slider = dynamic_cast<engine::ui::Slider*>(GetWidget("ShiYecale"));
    if (!slider) return;
    if (type == engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED) {
        // The option follows the finger during the drag; the record is written once, when the knob
        // is let go.
        g_nEditShiYe = slider->getPercent();
        slider->setPercent(g_nEditShiYe);
        ShowText(slider->getChildByName("Text"), "字体缩放: " + Percent(g_nEditShiYe + 100));
    } else if (type == engine::ui::Slider::EventType::ON_SLIDEBALL_UP) {
        SetUpRecord(200).value = float(g_nEditShiYe);
    }
}

void SetUpUI::AutoShengyinCallBack(engine::Ref*, engine::ui::Slider::EventType type) {
    auto* slider = dynamic_cast<engine::ui::Slider*>(GetWidget("AutoShengyin"));
    if (type != engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED || !slider) return;
    const int p = slider->getPercent();
    slider->setPercent(p);
    ShowText(slider->getChildByName("Textshijian"), "音量: " + Percent(p));
    SetUp_Config& record = SetUpRecord(180);
    // Both fields get the percentage; SetData reads value.
    record.progress = record.value = float(p);
    g_nAutoshengyinTime = float(p) / 100.0f;
}

void SetUpUI::GameScaleCallBack(engine::Ref*, engine::ui::Slider::EventType type) {
    auto* slider = dynamic_cast<engine::ui::Slider*>(GetWidget("GameScale"));
    if (type != engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED || !slider) return;
    // 0 to 100 percent is the scale 1.0 to 2.0 in tenths.
    float scale = float(slider->getPercent() + 100) / 100.0f;
    if (scale < 0.1f) scale = 0.1f;
    // Cuts to tenths, so slider position 57 gives 1.57 and then 1.5, shown as 150%.
    g_ScaleValue = std::floor(scale * 10.0f) / 10.0f;
    ShowText(slider->getChildByName("Text"), ScaleLabel(int(g_ScaleValue * 100.0f)));
    ScaleGameLayer(g_ScaleValue);
    SetUp_Config& record = SetUpRecord(120);
    // SetData restores the scale from progress, so this must be the percentage: 150 for a scale of
    // 1.5.
    record.progress = g_ScaleValue * 100.0f;
    record.value = g_ScaleValue;
}

int SetUpUI::GetProtectSliderPercent(int tag) {
    const ProtectRow* row = ProtectByAdjuster(tag);
    // A tag that belongs to no row gives 1, the lowest percentage.
    return row ? ClampPercent(*row->threshold) : 1;
}

// ---- touches

bool SetUpUI::TouchDown(engine::Touch* touch) {
    // The open threshold adjuster keeps a touch that lands on its slider, so
    // that the finger can drag it; any other touch closes it.
    if (!Hit(m_pAdjusterSlider, touch)) {
        if (m_pAdjuster) m_pAdjuster->setVisible(false);
        // With the tag cleared, the hidden slider no longer points at a threshold.
        if (m_pAdjusterSlider) m_pAdjusterSlider->setTag(0);
    }
    TouchedWidget = nullptr;
    GoodsListScrolled = false;

    // The auto-cast row of the skill panel answers over its whole picture.
    engine::Node* skill = m_Panels[kSkill];
    // Left out while the choice list is open, because the list may lie over this row and should
    // get the touch.
    if (skill && skill->isVisible() && !(m_pChoiceList && m_pChoiceList->isVisible())) {
        // Ima is a child of AutoMagic, so it is tried first; otherwise the larger box could take
        // its touches.
        for (const char* name : {"Ima", "AutoMagic", "AutomagciSprite"}) {
            engine::Node* w = GetWidget(name);
            engine::Node* parent = w ? w->getParent() : nullptr;
            if (!w || !parent || !w->isVisible() || !parent->isVisible()) continue;
            if (w->getBoundingBox().containsPoint(parent->convertToNodeSpace(touch->getLocation()))) {
                TouchedWidget = w;
                // Returning here skips the code below that closes the interval popup. A touch on
                // Ima can then close the open popup on release; closed here already, it would be
                // opened again.
                return true;
            }
        }
    }
    if (m_pGoodsList && m_pGoodsList->isVisible() && IsTouchInside(m_pGoodsList, touch)) {
        TouchedWidget = m_pGoodsList;
        // The list is told about the start of the touch, so that the moves and the release passed
        // on later continue it.
        if (auto* list = dynamic_cast<engine::ui::Widget*>(m_pGoodsList)) list->onTouchBegan(touch);
        return true;
    }
    if (m_pChoiceList && m_pChoiceList->isVisible() && IsTouchInside(m_pChoiceList, touch)) {
        // Stays false only if no move follows, and TouchUp then reads the release as a choice.
        ChoiceListMoved = false;
        TouchedWidget = m_pChoiceList;
        if (auto* list = dynamic_cast<engine::ui::Widget*>(m_pChoiceList)) list->onTouchBegan(touch);
        return true;
    }
    // A slider follows the finger from its touch-down to the release.
    if (auto* slider = ShownWidgetUnder<engine::ui::Slider>(m_pRoot.get(), touch->getLocation());
        slider && slider->onTouchBegan(touch)) {
        TouchedWidget = slider;
        return true;
    }
    // Runs backwards, so widgets fetched later win where two overlap.
    for (auto it = TouchList.rbegin(); it != TouchList.rend(); ++it) {
        if (!Hit(*it, touch)) continue;
        TouchedWidget = *it;
        if (TouchedWidget->getTag() == kCloseTag) TouchedWidget->setScale(kClosePressedScale);
        break;
    }
    if (engine::Node* frame = GetWidget("AutoImageJnCd")) frame->setVisible(false);
    if (m_pIntervalPopup && m_pIntervalPopup->isVisible() && m_pIntervalPopup->getParent()) {
        const engine::Vec2 p = m_pIntervalPopup->getParent()->convertToNodeSpace(touch->getLocation());
        engine::Rect box = m_pIntervalPopup->getBoundingBox();
        // The popup stays open for touches up to 10 units outside its box, so both width and
        // height grow by 20.
        box.origin.x -= 10;
        box.origin.y -= 10;
        box.size.width += 20;
        box.size.height += 20;
        if (!box.containsPoint(p)) m_pIntervalPopup->setVisible(false);
    }
    if (TouchedWidget) return true;
    // A touch that hits nothing closes the choice list and is left for others to handle.
    if (m_pChoiceList) m_pChoiceList->setVisible(false);
    return false;
}

void SetUpUI::TouchMove(engine::Touch* touch) {
    if (!TouchedWidget) return;
    if (auto* slider = dynamic_cast<engine::ui::Slider*>(TouchedWidget)) {
        slider->onTouchMoved(touch);
        return;
    }
    if (TouchedWidget->getTag() == kChoiceListTag) {
        // One move is enough to make the touch a scroll, so the release will not choose a row.
        ChoiceListMoved = true;
        if (auto* list = dynamic_cast<engine::ui::Widget*>(m_pChoiceList)) list->onTouchMoved(touch);
        return;
    }
    // Small movements are held back, so that a tap on a marker does not shift the rows.
    if (m_pGoodsList && m_pGoodsList->isVisible() && MovedPastSlack(touch))
        if (auto* list = dynamic_cast<engine::ui::Widget*>(m_pGoodsList)) list->onTouchMoved(touch);
}

void SetUpUI::ToggleFlag(int tag) {
    // Protection rows and plain switches share this path: the live option is flipped, then the
    // check mark and the record follow. A tag in neither table changes nothing.
    const ProtectRow* protect = ProtectOf(tag);
    const FlagRow* row = FlagOf(tag);
    bool* flag = protect ? protect->flag : row ? row->flag : nullptr;
    const char* widget = protect ? protect->box : row ? row->widget : nullptr;
    if (!flag) return;
    const bool was = *flag;
    *flag = !was;
    // Example: switching on row 123 with a threshold of 0 sets it to 50. A threshold already at 1
    // or more is kept.
    if (protect && !was && protect->defaultThreshold && *protect->threshold < 1)
        *protect->threshold = protect->defaultThreshold;
    // Turning the magic lock off also drops the locked skill and the actors held as focus and
    // target, so that no old lock stays in force.
    if (tag == kMagicLockTag && was) {
        g_nMagicLockSkillID = 0;
        g_FocusCret = nullptr;
        g_TargetCret = nullptr;
        g_MagicLockActor = nullptr;
    }
    Mark(widget, *flag);
    SetUpRecord(tag).select = *flag;
    // Switched on, the automatic cast is due at once.
    if (tag == kAutoMagicTag && g_boAutoMagic) g_nAutoMagicTimeTick = 0;
    if (tag == kAutoMagicTag && g_boAutoMagic && g_nAutoMagicKey == 0 && !g_MagicList.empty()) {
        // No skill chosen yet: offer the known ones under the skill picture.
        engine::Node* pressed = TouchedWidget;
        // OpenChoiceList takes its position from TouchedWidget. The skill picture stands in for
        // the call, and the pressed widget is put back for TouchUp to finish with.
        TouchedWidget = GetWidget("AutomagciSprite");
        OpenChoiceList(420);
        TouchedWidget = pressed;
    }
    // The option alone does not reach the running scene, so the game layer is told as well.
    if (tag == kJoystickTag)
        if (GameScene* game = SceneManager::GetInstance()->getGameLayer()) game->m_yaogan(g_Yaogan);
}

void SetUpUI::ApplyScalePreset(int tag) {
    struct Preset {
        float scale;
        int label;
        int percent;
        const char* widget;
    };
    // Indexed by tag - 192, so the order must follow the sprite tags: 192 is 2.0 and 194 is 1.0.
    // The index is not checked here; TouchUp calls this only for 192 to 194.
    static const Preset kPresets[] = {{2.0f, 200, 100, "Sprite_1"}, {1.5f, 150, 50, "Sprite_2"}, {1.0f, 100, 0, "Sprite_3"}};
    const Preset& p = kPresets[tag - 192];
    g_ScaleValue = p.scale;
    engine::Node* slider = GetWidget("GameScale");
    if (slider) ShowText(slider->getChildByName("Text"), ScaleLabel(p.label));
    ScaleGameLayer(p.scale);
    SetUp_Config& record = SetUpRecord(120);
    record.progress = p.scale * 100.0f;
    record.value = p.scale;
    engine::Node* marker = GetWidget("Image_bg");
    engine::Node* chosen = GetWidget(p.widget);
    // The background picture marks the chosen preset by moving to its place.
    if (marker && chosen) marker->setPosition(chosen->getPosition());
    SetSliderPercent(slider, p.percent);
}

void SetUpUI::OpenAdjuster(int tag) {
    if (!m_pAdjuster || !m_pAdjusterSlider || !TouchedWidget) return;
    m_pAdjuster->setVisible(true);
    const engine::Vec2 at = TouchedWidget->getPosition();
    // The adjuster and the widgets that open it are children of the protection panel, so the
    // position needs no conversion.
    m_pAdjuster->setPosition(at.x, at.y - 60);
    // The percent is set while the tag is still 0 from TouchDown. Should this raise a change
    // event, GameSetup finds no row and no threshold is overwritten.
    m_pAdjusterSlider->setPercent(GetProtectSliderPercent(tag));
    m_pAdjusterSlider->setTag(tag);
}

void SetUpUI::ToggleIntervalPopup() {
    if (!m_pIntervalPopup) return;
    if (m_pIntervalPopup->isVisible()) {
        m_pIntervalPopup->setVisible(false);
        return;
    }
    // Ten percent per second, and at least one second: an interval of 0 puts the slider at 10.
    SetSliderPercent(m_pIntervalSlider, int(10 * std::max<int64_t>(1, g_nAutoMagicTime)));
    engine::Node* from = TouchedWidget ? TouchedWidget->getParent() : nullptr;
    engine::Node* to = m_pIntervalPopup->getParent();
    if (from && to) {
        const engine::Rect box = TouchedWidget->getBoundingBox();
        const engine::Vec2 p = to->convertToNodeSpace(from->convertToWorldSpace(TouchedWidget->getPosition()));
        const engine::Vec2 c = to->convertToNodeSpace(
            from->convertToWorldSpace({box.origin.x, box.origin.y + box.size.height}));
        const engine::Size size = m_pIntervalPopup->getContentSize();
        // Keeps the left edge inside the parent: a popup 200 wide above a widget at x 60 would
        // start at -40, so its centre moves to 100.
        const float x = p.x - size.width / 2 < 0 ? size.width / 2 : p.x;
        // The lower edge ends 8 units above the top of the touched widget.
        m_pIntervalPopup->setPosition(x, c.y + 8 + size.height / 2);
    }
    m_pIntervalPopup->setVisible(true);
}

bool SetUpUI::TouchUp(engine::Touch* touch) {
    if (!TouchedWidget) return false;
    // Sliders do their work in their own listeners, so the release is only passed on, without
    // click sound or tag handling.
    if (auto* slider = dynamic_cast<engine::ui::Slider*>(TouchedWidget)) {
        TouchedWidget = nullptr;
        slider->onTouchEnded(touch);
        return true;
    }
    SoundManager::GetInstance()->MyPlaySound("itmclick.mp3", false);
    if (TouchedWidget == m_pGoodsList && m_pGoodsList->isVisible() && ReleaseOnGoodsRow(touch)) return true;
    const int tag = TouchedWidget->getTag();
    // Tags that are setting numbers are dealt with first; the tags tested below belong to buttons,
    // tabs, pictures and lists.
    if (ProtectOf(tag) || FlagOf(tag)) {
        ToggleFlag(tag);
    } else if (tag == kCloseTag) {
        Mark("EscapeSelect", g_boEscape);
        // The escape switch goes into its record before the window closes, because SetUpUI::Close
        // writes the records to the file.
        SetUpRecord(127).select = g_boEscape;
        TouchedWidget->setScale(1.0f);
        TouchedWidget = nullptr;
        UIManagerEx::GetInstance()->Close(UI_SETUP);
        return true;
    } else if (tag == kGoodsTabTag) {
        // The rows are built when the goods tab is first opened, from pointers to the entries in
        // the map. Later visits use the same rows.
        if (!GoodsTabOpened) {
            GoodsTabOpened = true;
            std::map<std::string, Goods_Config*> entries;
            for (auto& [name, entry] : xmlManager::GetInstance()->GoodsMap) entries[name] = &entry;
            InitByGoodsConfig(entries);
        }
        CurrentPanel = kGoods;
        RefreshPanel();
        ShowGoodsByKind(0);
    } else if (tag >= 102 && tag <= 106) {
        // The goods tab has its own branch above, so this serves the remaining tabs of the run.
        CurrentPanel = tag - 102;
        RefreshPanel();
    } else if (tag == kSystemTabTag) {
        CurrentPanel = kSystem;
        RefreshPanel();
    } else if (tag >= 136 && tag <= 138) {
        bool& flag = tag == 136 ? GoodsHighlightAll : tag == 137 ? GoodsPickUpAll : GoodsShowNameAll;
        flag = !flag;
        Mark(TouchedWidget, flag);
        if (auto* list = dynamic_cast<engine::ui::ListView*>(m_pGoodsList)) {
            const int rows = int(list->getItems().size());
            // SetSelect reaches the rows now in the list view and their entries; tag 137 becomes
            // column 2, the pick-up column.
            for (int r = 0; r < rows; ++r) SetSelect(r, tag - 135, flag);
        }
        SetUpRecord(tag).select = flag;
    } else if (tag >= 142 && tag <= 148) {
        // Translates the button order into kind numbers: 142, the "All" button, gives 6, and 143,
        // "Drug", gives 0.
        static const int kKinds[] = {6, 0, 1, 2, 3, 4, 5};
        ShowGoodsByKind(kKinds[tag - 142]);
        if (engine::Node* caption = TouchedWidget->getChildByName("Text"))
            ShowText("Name", dynamic_cast<engine::ui::Text*>(caption) ? dynamic_cast<engine::ui::Text*>(caption)->getString() : "");
    } else if (tag >= 192 && tag <= 194) {
        ApplyScalePreset(tag);
    } else if (tag == 195) {
        ToggleIntervalPopup();
    } else if (tag == 149) {
        engine::Node* wnd = GetWidget("DropDownWnd");
        engine::Node* goodsTab = m_Tabs[kGoods];
        if (wnd && goodsTab) wnd->setVisible(goodsTab->isVisible());
    } else if (ProtectByAdjuster(tag)) {
        OpenAdjuster(tag);
    } else if (tag == kNameScaleTag) {
        SetUpRecord(200).value = float(g_nEditShiYe);
    } else if (tag == 196) {
        OpenChoiceList(420);
    } else if (tag == 400 || tag == 401 || (tag >= 509 && tag <= 512) || tag == 515) {
        OpenChoiceList(tag);
    } else if (tag == kChoiceListTag) {
        // A dragged list just ends its scroll. Without a move, the row under the finger is chosen.
        if (ChoiceListMoved) {
            if (auto* list = dynamic_cast<engine::ui::Widget*>(m_pChoiceList)) list->onTouchEnded(touch);
        } else if (auto* list = dynamic_cast<engine::ui::ListView*>(m_pChoiceList)) {
            for (engine::ui::Widget* row : list->getItems()) {
                if (row->getTag() <= 0) continue;
                const engine::Vec2 p = row->convertToNodeSpace(touch->getLocation());
                const engine::Rect box = row->getBoundingBox();
                if (p.x >= 0 && p.y >= 0 && p.x < box.size.width && p.y < box.size.height) {
                    Clicklayout(row);
                    break;
                }
            }
        }
        ChoiceListMoved = false;
    }
    // Undoes a press effect; the close branch does this itself because it returns earlier.
    if (TouchedWidget) TouchedWidget->setScale(1.0f);
    TouchedWidget = nullptr;
    return true;
}

// ---- open, close and refresh

void SetUpUI::Open() {
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    const engine::Size size = getContentSize();
    // Centred, with the fraction cut off so that the window lies on whole units.
    setPosition(float(int(visible.width * 0.5f - size.width * 0.5f)), float(int(visible.height * 0.5f - size.height * 0.5f)));
    setVisible(true);
    // The window opens on the basic panel, whichever panel was shown last.
    CurrentPanel = kBasic;
    RefreshPanel();
}

// Builds a file name of the character's own, such as "Abc" plus "setup.xml". It is empty while
// there is no own character or the bare name is empty, and Close then stores nothing.
std::string SetUpUI::FileNameFor(const char* suffix) {
    if (!g_MySelf) return {};
    const std::string name = BareCharacterName(g_MySelf->Name);
    if (name.empty()) return {};
    return name + suffix;
}

void SetUpUI::Close() {
    const std::string goods = FileNameFor("goods.xml");
    const std::string setup = FileNameFor("setup.xml");
    if (goods.empty() || setup.empty()) {
        engine::log("settings: no own character, nothing stored");
    } else {
        xmlManager::GetInstance()->WriteGoodsConfig(goods);
        xmlManager::GetInstance()->WriteSetUpConfig(setup);
    }
    setVisible(false);
    // The rows are dropped because ClickSET fills the list anew each time it opens.
    if (auto* list = dynamic_cast<engine::ui::ListView*>(m_pChoiceList)) list->removeAllItems();
}

void SetUpUI::RefreshPanel() {
    // The choice list and the interval popup belong to the panel they were opened from, so a
    // change of tab hides them.
    if (m_pChoiceList) m_pChoiceList->setVisible(false);
    if (m_pIntervalPopup) m_pIntervalPopup->setVisible(false);
    for (int i = 0; i < kPanelCount; ++i) {
        if (m_Panels[size_t(i)]) m_Panels[size_t(i)]->setVisible(i == CurrentPanel);
        if (auto* tab = dynamic_cast<engine::ui::ImageView*>(m_Tabs[size_t(i)]))
            tab->loadTexture(i == CurrentPanel ? kTabOn : kTabOff);
    }
    if (m_pGoodsList) m_pGoodsList->setVisible(CurrentPanel == kGoods);
    RefreshData();
}

// Reads the live options back into the widgets, so changes made outside this window show too.
// Apart from raising the cast interval to 1 and setting the chosen skill again, it changes no
// option.
void SetUpUI::RefreshData() {
    static const char* const kFirstMarks[] = {"ShowCharacterName", "ShowMonsterName", "ShowNpcName",
                                              "ShowBloodStrip", "ShowNumberBlood", "ShowNumDriftingBlood",
                                              "AutoPickUp", "ItemDisplay", "DisplayFiltering", "HiddenBody",
                                              "EnableSound", "AutoMagic"};
    // Goes from widget name to number to switch; a name without a switch row is passed over.
    auto markAll = [this](const auto& names) {
        for (const char* name : names)
            if (const FlagRow* f = FlagOf(IdOfWidget(name))) Mark(name, *f->flag);
    };
    markAll(kFirstMarks);
    if (GetWidget("je_0")) {
        if (g_nAutoMagicTime < 1) g_nAutoMagicTime = 1;
        ShowText("je_0", std::to_string(g_nAutoMagicTime));
    }
    if (g_nAutoMagicKey != 0) SetAutoMagicSkill(g_nAutoMagicKey);
    static const char* const kBasicMarks[] = {"AutoUnpacking", "HiddenBody_0", "HiddenBody_1", "HiddenBody_2",
                                              "HiddenBody_3", "HiddenBody_4", "HiddenBody_5", "HiddenBody_6",
                                              "HiddenBody_7", "RestorationSelect"};
    markAll(kBasicMarks);
    for (const ProtectRow& r : kProtectRows) {
        Mark(r.box, *r.flag);
        // A threshold below 1 is shown as the default of its row without being changed. The escape
        // row has no default, and its label is left alone.
        if (r.defaultThreshold && GetWidget(r.label))
            ShowText(r.label, Percent(*r.threshold < 1 ? r.defaultThreshold : *r.threshold));
    }
    static const char* const kSkillMarks[] = {"LongHit", "AutoFireHit", "AutoWideHit", "AutoWideHit_0",
                                              "SmartPosLongHit", "AutoOpenDefence", "AutoOpenDefence_0",
                                              "AutoHide", "AutoMagicDef", "AutoCallBB", "AutoCallBB_0",
                                              "AutoCallBB_1", "AutoCallBB_2", "MagicLock", "AutoFireHit_0",
                                              "AutoFireHit_0_0", "MagicLock_0_0", "MagicLock_0_1",
                                              "MagicLock_0_2", "MagicLock_0_3", "MagicLock_0_4",
                                              "MagicLock_0_5", "MagicLock_0_6"};
    markAll(kSkillMarks);
    Mark("HighLight", GoodsHighlightAll);
    Mark("PickUpItems", GoodsPickUpAll);
    Mark("GoodsShowName", GoodsShowNameAll);
    if (engine::Node* wnd = GetWidget("DropDownWnd")) wnd->setVisible(true);
    markAll(std::initializer_list<const char*>{"GJ_DANTI", "GJ_QUNTI", "GJ_PickUp"});
    RefreshGuajiSkillName(g_boTarget_A, "Image_jn_0");
    RefreshGuajiSkillName(g_boTarget_B, "Image_jn_1");
    if (CurrentPanel == kSystem) {
        // The exact comparison works for the presets because 1.0, 1.5 and 2.0 have exact float
        // values. At any other scale the marker stays where it was.
        const char* on = g_ScaleValue == 1.0f ? "Sprite_3" : g_ScaleValue == 1.5f ? "Sprite_2" : g_ScaleValue == 2.0f ? "Sprite_1" : nullptr;
        engine::Node* marker = GetWidget("Image_bg");
        if (on && marker && GetWidget(on)) marker->setPosition(GetWidget(on)->getPosition());
    }
}
