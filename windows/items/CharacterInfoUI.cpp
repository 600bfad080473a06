/*
 * Shows a character's gear, status, skills, attributes and titles on five tabs, and turns touches
 * into item tips, take-off requests and tab changes. The same class serves two windows, told apart
 * by the node tag: one reads g_MySelf and g_UseItems, the other the record in g_OtherUserState.
 * RefreshPanel selects the panel and then calls RefreshData, which fills just the selected one.
 * PressedNode, PressedTouchId, Moved and TapPending carry a press from TouchDown through TouchMove
 * and TouchUp to the delayed ClickCallback. A slot icon holds its wear place as its node name, and
 * PositionOf reads it back.
 */
#include "windows/items/CharacterInfoUI.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "actors/Actor.h"
#include "actors/FeatureWord.h"
#include "core/CharsetConvert.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "images/ImageLibs.h"
#include "core/TextSplit.h"
#include "messages/GroupMessages.h"
#include "messages/ReplyRecords.h"
#include "hud/MagciUI.h"
#include "messages/TClientMagic.h"
#include "net/GameRequests.h"
#include "scene/ItemLists.h"
#include "scene/SceneGlobals.h"
#include "tooltips/TipsManagerEx.h"
#include "ui/UIManagerEx.h"
#include "windows/items/ItemIcons.h"

namespace {

constexpr float kPressedScale = 0.85f;
// Seconds a first tap waits before its tip appears; a second tap within that time makes it a
// double tap.
constexpr float kTapDelay = 0.3f;
const char* const kTapKey = "ok";
const engine::Vec2 kPanelPlace{163, 219};
// Where PutIconBack sets an icon down after a touch, except for clothes, weapon and helmet, which
// have saved places.
const engine::Vec2 kSlotIconHome{25, 25};
// A lift this far from where the touch started is a drag.
constexpr float kTapSlackX = 27, kTapSlackY = 10;

// The three places drawn on the figure itself instead of in a slot box. The values index
// g_UseItems, m_SlotIcons and kSlotNames alike.
enum WearPlace : int { kClothes = 0, kWeapon = 1, kHelmet = 4 };

// The slot widget of each wear place 0..12.
const char* const kSlotNames[CharacterInfoUI::kShownPlaces] = {
    "clothes", "weapon", "medal", "necklace", "helmet", "bracelet_left", "bracelet_right",
    "ring_left", "ring_right", "poison", "belt", "shoes", "stone"};
// The order in which a touch tests the slot icons.
constexpr int kTouchOrder[CharacterInfoUI::kShownPlaces] = {3, 2, 6, 8, 11, 10, 7, 5, 9, 12, 4, 1, 0};

struct PanelInfo {
    const char* panel;
    const char* tab;
    const char* selected;
    const char* unselected;
};
// Indexed by panel type, so the rows must stay in the order of the PANEL_ constants; the tab tags
// and kTabOrder count the same way.
const PanelInfo kPanelInfo[CharacterInfoUI::kPanels] = {
    {"equipPanel", "equipTab", "res/juese/zhuangbei1.png", "res/juese/zhuangbei2.png"},
    {"statusPanel", "statusTab", "res/juese/zhuangtai1.png", "res/juese/zhuangtai2.png"},
    {"skillPanel", "skillTab", "res/juese/jineng1.png", "res/juese/jineng2.png"},
    {"propertyPanel", "attributesTab", "res/juese/shuxing1.png", "res/juese/shuxing2.png"},
    {"chenghaoPanel", "chenghaoTab", "res/juese/chenghao1.png", "res/juese/chenghao2.png"},
};
// Local z-order of the five tabs by the tab shown: the selected one on top.
constexpr int kTabOrder[CharacterInfoUI::kPanels][CharacterInfoUI::kPanels] = {
    {5, 4, 2, 3, 1}, {4, 5, 3, 2, 1}, {4, 3, 5, 2, 1}, {4, 3, 2, 5, 1}, {4, 3, 2, 1, 5}};

// The window's hit: the touch inside the node's rectangle and the node itself shown.
bool Hit(const engine::Node* node, const engine::Touch* touch) { return node && node->isVisible() && IsTouchInside(node, touch); }

bool IsFigurePlace(int position) { return position == kClothes || position == kWeapon || position == kHelmet; }

// Gives the wear place written in the node's name, or -1 for null, for a name that does not start
// with a number, and for a number out of range. An icon named "7" gives 7, a list named "ListView"
// gives -1, so callers may pass whatever node was pressed.
int PositionOf(const engine::Node* icon) {
    if (!icon) return -1;
    char* end = nullptr;
    const long p = std::strtol(icon->getName().c_str(), &end, 10);
    if (end == icon->getName().c_str() || p < 0 || p >= kWearPlaces) return -1;
    return int(p);
}

// Rows of a value panel: a GBK caption and its GBK value.
class PanelText {
public:
    // Text is gathered in GBK throughout, because names arrive in GBK; RefreshTextPanel converts
    // the finished text once. A blank line parts two rows, and the first row gets none before it.
    void row(const char* captionUtf8, const std::string& gbkValue) {
        if (!text_.empty()) text_ += "\n\n";
        text_ += CharsetConvert::u2a(captionUtf8) + gbkValue;
    }
    // Shown as a signed 32-bit number, so 4294967295 prints as -1.
    void row(const char* captionUtf8, int64_t value) { row(captionUtf8, std::to_string(int32_t(value))); }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

std::string Pair(int64_t a, const char* sep, int64_t b) {
    return std::to_string(int32_t(a)) + sep + std::to_string(int32_t(b));
}

// One point counts as ten percent: 3 gives "+30%". The product is formed in 64 bits, so a large
// value cannot overflow before it is cut back to 32.
std::string Percent(int32_t value) { return std::string("+").append(std::to_string(int32_t(int64_t(value) * 10))) + "%"; }

// A job number outside 0 to 3 gives an empty name, leaving the caption alone on its row.
std::string JobName(int job) {
    static const char* const kJobs[] = {"战士", "法师", "道士", "刺客"};
    return job >= 0 && job < 4 ? CharsetConvert::u2a(kJobs[job]) : std::string();
}

} // namespace

engine::RefPtr<CharacterInfoUI> CharacterInfoUI::createNode() { return MakeInitialised<CharacterInfoUI>(); }

// A missing background is the one fatal case. Other missing nodes are left null and the window
// still opens, so later code has to test the widget pointers before use.
bool CharacterInfoUI::init() {
    setVisible(false);
    PanelType = PANEL_EQUIP;
    PressedNode = nullptr;
    m_pRoot = engine::ui::LayoutLoader::createNode("Character.csb");
    m_pBackground = m_pRoot ? m_pRoot->getChildByName("backGround") : nullptr;
    if (!m_pBackground) {
        engine::log("Character.csb: backGround missing");
        return false;
    }
    // Accepts a null parent, so a lookup below a missing node logs and gives null again instead of
    // crashing.
    auto child = [](engine::Node* parent, const char* name) -> engine::Node* {
        engine::Node* n = parent ? parent->getChildByName(name) : nullptr;
        if (!n) engine::log("Character.csb: %s missing", name);
        return n;
    };
    m_pClose = child(m_pBackground, "close_Btn");
    if (m_pClose) {
        m_pClose->setTag(kCloseTag);
        TouchNodes.push_back(m_pClose);
    }
    for (int i = 0; i < kPanels; ++i) {
        m_Tabs[size_t(i)] = dynamic_cast<engine::Sprite*>(child(m_pBackground, kPanelInfo[i].tab));
        if (m_Tabs[size_t(i)]) {
            // TouchUp subtracts kFirstTabTag again to get the panel type from the touched tab.
            m_Tabs[size_t(i)]->setTag(kFirstTabTag + i);
            TouchNodes.push_back(m_Tabs[size_t(i)]);
        }
        m_Panels[size_t(i)] = child(m_pBackground, kPanelInfo[i].panel);
    }
    m_pName = dynamic_cast<engine::ui::Text*>(child(m_pBackground, "name"));

    engine::Node* equip = m_Panels[PANEL_EQUIP];
    if (equip) {
        m_pBody = dynamic_cast<engine::Sprite*>(child(equip, "body"));
        m_pGuildName = dynamic_cast<engine::ui::Text*>(child(equip, "guildName"));
        if (engine::Node* hair = child(equip, "hair")) m_pHairIcon = dynamic_cast<engine::Sprite*>(child(hair, "icon"));
        for (int p = 0; p < kShownPlaces; ++p) {
            engine::Node* slot = child(equip, kSlotNames[p]);
            auto* icon = slot ? dynamic_cast<engine::Sprite*>(child(slot, "icon")) : nullptr;
            if (!icon) continue;
            icon->setTag(kSlotIconTag);
            // All slot icons share one tag, so the name is what tells them apart.
            icon->setName(std::to_string(p));
            // The figure's pictures are placed by their top-left draw offset.
            if (IsFigurePlace(p)) icon->setAnchorPoint({0, 1});
            m_SlotIcons[size_t(p)] = icon;
        }
        // TouchDown takes the first slot icon hit, so this order decides overlaps: helmet, weapon
        // and clothes come last, and a slot box lying over the figure wins.
        for (int p : kTouchOrder) {
            if (m_SlotIcons[size_t(p)]) TouchNodes.push_back(m_SlotIcons[size_t(p)]);
        }
    }
    if (engine::Node* skills = m_Panels[PANEL_SKILL]) {
        m_pConfigure = child(skills, "peizhi");
        if (m_pConfigure) {
            m_pConfigure->setTag(kConfigureTag);
            TouchNodes.push_back(m_pConfigure);
        }
    }
    if (engine::Node* skills = m_Panels[PANEL_SKILL]) {
        SkillListView = skills->getChildByNameAs<engine::ui::ListView>("ListView");
        m_pSkillTemplate = skills->getChildByNameAs<engine::ui::Widget>("skillItem");
    }
    if (engine::Node* titles = m_Panels[PANEL_TITLES]) {
        TitleListView = titles->getChildByNameAs<engine::ui::ListView>("ListView");
        m_pTitleTemplate = titles->getChildByNameAs<engine::ui::Widget>("chenghaoItem");
    }
    for (engine::ui::ListView* list : {SkillListView, TitleListView}) {
        if (list) list->setScrollBarEnabled(false);
    }
    // The models stay hidden in the layout and serve just to be cloned into rows.
    for (engine::ui::Widget* model : {m_pSkillTemplate, m_pTitleTemplate}) {
        if (model) model->setVisible(false);
    }
    for (int i : {PANEL_STATUS, PANEL_ATTRIBUTES}) {
        if (auto* list = m_Panels[size_t(i)] ? m_Panels[size_t(i)]->getChildByNameAs<engine::ui::ListView>("ListView") : nullptr)
            list->setScrollBarEnabled(false);
    }
    // The panels share one place, so at most one may be visible; all start hidden until
    // RefreshPanel shows one.
    for (engine::Node* panel : m_Panels) {
        if (!panel) continue;
        panel->setPosition(kPanelPlace);
        panel->setVisible(false);
    }
    setContentSize(m_pBackground->getContentSize());
    addChild(m_pRoot.get());
    return true;
}

engine::Node* CharacterInfoUI::GetPanel(int type) const {
    return type >= 0 && type < kPanels ? m_Panels[size_t(type)] : nullptr;
}

engine::Node* CharacterInfoUI::GetTab(int type) const {
    return type >= 0 && type < kPanels ? m_Tabs[size_t(type)] : nullptr;
}

engine::Sprite* CharacterInfoUI::GetSlotIcon(int position) const {
    return position >= 0 && position < kShownPlaces ? m_SlotIcons[size_t(position)] : nullptr;
}

// Reads the tag anew at each call, so the tag must be set before the window is opened, refreshed
// or touched.
bool CharacterInfoUI::IsOwnWindow() const { return getTag() != UI_OTHERCHARACTER; }

// ---------------------------------------------------------------- tabs and refresh

void CharacterInfoUI::RefreshPanel() {
    for (engine::Node* panel : m_Panels) {
        if (panel) panel->setVisible(false);
    }
    // A PanelType out of range falls back to panel 0, which keeps the table lookups below in
    // bounds.
    const int shown = PanelType >= 0 && PanelType < kPanels ? int(PanelType) : 0;
    if (m_Panels[size_t(shown)]) m_Panels[size_t(shown)]->setVisible(true);
    for (int i = 0; i < kPanels; ++i) {
        engine::Sprite* tab = m_Tabs[size_t(i)];
        if (!tab) continue;
        tab->setTexture(std::string(i == shown ? kPanelInfo[i].selected : kPanelInfo[i].unselected));
        // With tab 2 shown the orders are 4, 3, 5, 2, 1: tab 2 lies on top and the others overlap
        // behind it.
        tab->setLocalZOrder(kTabOrder[shown][i]);
    }
    RefreshData();
}

void CharacterInfoUI::RefreshData() {
    // Window 3 shows the other player's record, never the own one.
    if (!IsOwnWindow()) {
        RefreshOther();
        return;
    }
    // RefreshEquipment reads g_MySelf without a test of its own and relies on this one. A hidden
    // window is not filled, so it must be made visible before it is refreshed.
    if (!isVisible() || !g_MySelf) return;
    if (m_pName) m_pName->setString(CharsetConvert::a2u(g_MySelf->Name.c_str()));
    if (m_pGuildName && !g_MySelf->GuildName.empty())
        m_pGuildName->setString(CharsetConvert::a2u(g_MySelf->GuildName.c_str()));
    // Just the selected panel is filled, so the others may hold old data until RefreshPanel
    // switches to them.
    switch (PanelType) {
    case PANEL_EQUIP: RefreshEquipment(); break;
    case PANEL_STATUS: RefreshTextPanel(PANEL_STATUS, StatusText()); break;
    case PANEL_ATTRIBUTES: RefreshTextPanel(PANEL_ATTRIBUTES, AttributesText()); break;
    case PANEL_SKILL: RefreshSkills(); break;
    case PANEL_TITLES: RefreshTitles(); break;
    default: break;
    }
}

// Draws a worn item and remembers where it belongs, so that PutIconBack can undo a drag. Draw
// offsets count downwards and node positions upwards, hence the minus: offset 40 becomes y -40.
// For a helmet with offset 12 the own window gives 5 - 12 = -7, while window 3 with a picture 30
// high gives 15 - 12 = 3. Items in slot boxes keep their position.
void CharacterInfoUI::PlaceStateIcon(int position, engine::Sprite* icon, const TClientItem& item) {
    int ox = 0, oy = 0;
    engine::RefPtr<engine::SpriteFrame> frame = itemwindows::LibraryFrame(g_WStateItemImages, item.s.IconIndex, &ox, &oy);
    engine::Vec2 place = icon->getPosition();
    if (position == kClothes || position == kWeapon) place = {float(ox), float(-oy)};
    // Window 3 lifts the helmet by half its picture's height.
    if (position == kHelmet)
        place = {float(ox), IsOwnWindow() || !frame ? float(5 - oy) : float(int(frame->getRect().size.height / 2) - oy)};
    if (position == kClothes) SavedClothesPos = place;
    if (position == kWeapon) SavedWeaponPos = place;
    if (position == kHelmet) SavedHelmetPos = place;
    // Without a picture the icon stays hidden, as both callers hide all slot icons first; a later
    // refresh tries again.
    if (!frame) return;
    icon->setSpriteFrame(frame.get());
    icon->setVisible(true);
    icon->setPosition(place);
}

// Everything is hidden first and then shown again from g_UseItems, so a place that has become
// empty loses its picture.
void CharacterInfoUI::RefreshEquipment() {
    for (engine::Sprite* icon : m_SlotIcons) {
        if (icon) icon->setVisible(false);
    }
    if (m_pHairIcon) m_pHairIcon->setVisible(false);
    const char* body = "res/juese/nan_body.png";
    const char* hair = nullptr;
    // A nonzero Sex takes the nv body, with hair pictures for styles 1 and 2 and none for other
    // values. Otherwise any nonzero Hair takes the same single picture.
    if (g_MySelf->Sex != 0) {
        body = "res/juese/nv_body.png";
        if (g_MySelf->Hair == 1) hair = "res/juese/00003.png";
        if (g_MySelf->Hair == 2) hair = "res/juese/00001.png";
    } else if (g_MySelf->Hair != 0) {
        hair = "res/juese/00002.png";
    }
    if (m_pBody) m_pBody->setTexture(std::string(body));
    // Hair was hidden above and comes back only when its picture loads, so a failed load does not
    // leave the previous hair on show.
    if (m_pHairIcon && hair && m_pHairIcon->setTexture(std::string(hair))) m_pHairIcon->setVisible(true);
    for (int p = 0; p < kWearPlaces; ++p) {
        // ItemId 0 marks an empty place. The test on p keeps places that have no slot widget from
        // indexing past m_SlotIcons.
        if (g_UseItems[p].ItemId == 0 || p >= kShownPlaces) continue;
        if (engine::Sprite* icon = m_SlotIcons[size_t(p)]) PlaceStateIcon(p, icon, g_UseItems[p]);
    }
}

// Replaces the panel's content with one label holding all rows. The type is used as an index
// unchecked, so pass a valid panel constant.
void CharacterInfoUI::RefreshTextPanel(int type, const std::string& gbk) {
    engine::Node* panel = m_Panels[size_t(type)];
    auto* list = panel ? panel->getChildByNameAs<engine::ui::ListView>("ListView") : nullptr;
    if (!list) return;
    list->removeAllItems();
    // The one conversion from GBK to UTF-8 for the whole text; the rows must not be converted
    // earlier.
    auto label = engine::ui::Text::create(CharsetConvert::a2u(gbk.c_str()), "msyh.ttf", 18);
    label->setTextVerticalAlignment(engine::ui::visual::VAlign::BOTTOM);
    label->setTextHorizontalAlignment(engine::ui::visual::HAlign::LEFT);
    label->setTextColor({255, 255, 255, 255});
    label->enableOutline({0, 0, 0, 255}, 2);
    list->pushBackItem(label.get());
    list->jumpToTop();
    list->scrollToTop(0, false);
}

std::string CharacterInfoUI::StatusText() {
    if (!g_MySelf) return "";
    const TActor& me = *g_MySelf;
    const TAbilityRecord& a = me.Ability;
    PanelText t;
    // Wide spaces pad the captions to a like width so that the colons line up; keep them when
    // changing a caption.
    t.row("  职　  业 : ", JobName(me.Job));
    t.row("  等　  级 : ", std::to_string(a.CharLevel) + CharsetConvert::u2a("级"));
    t.row("  行　  会 : ", me.GuildName);
    t.row("  生 命 值 : ", Pair(a.HP, " / ", a.MaxHP));
    t.row("  魔 法 值 : ", Pair(a.MP, " / ", a.MaxMP));
    t.row("  防　  御 : ", Pair(a.DefenseLo, " - ", a.DefenseHi));
    t.row("  魔　  御 : ", Pair(a.MagicDefenseLo, " - ", a.MagicDefenseHi));
    t.row("  攻　  击 : ", Pair(a.AttackLo, " - ", a.AttackHi));
    t.row("  魔　  法 : ", Pair(a.MagicLo, " - ", a.MagicHi));
    t.row("  道　  术 : ", Pair(a.TaoLo, " - ", a.TaoHi));
    t.row("  金　  币 : ", me.GoldCoins);
    t.row("  元　  宝 : ", me.Ingots);
    t.row("  灵　  符 : ", me.Talismans);
    t.row("  金 刚 石 : ", me.Diamonds);
    t.row("  游 戏 币 : ", me.GameCoins);
    return t.text();
}

std::string CharacterInfoUI::AttributesText() {
    if (!g_MySelf) return "";
    const TActor& me = *g_MySelf;
    const TAbilityRecord& a = me.Ability;
    PanelText t;
    t.row("  当前经验 : ", a.Experience);
    t.row("  升级经验 : ", a.ExpToLevel);
    t.row("  腕　　力 : ", Pair(a.WristWeight, "/", a.WristWeightMax));
    t.row("  穿戴重量 : ", Pair(a.WornWeight, "/", a.WornWeightMax));
    t.row("  背包重量 : ", Pair(a.BagWeight, "/", a.BagWeightMax));
    t.row("  准　　确 : ", g_nMyHitPoint);
    t.row("  敏　　捷 : ", g_nMySpeedPoint);
    // These five values are points that Percent turns into tens of percent, unlike the two plain
    // numbers above them.
    t.row("  魔法躲避 : ", Percent(g_nMyAntiMagic));
    t.row("  毒物躲避 : ", Percent(g_nMyAntiPoison));
    t.row("  中毒恢复 : ", Percent(g_nMyPoisonRecover));
    t.row("  体力恢复 : ", Percent(g_nMyHealthRecover));
    t.row("  魔法恢复 : ", Percent(g_nMySpellRecover));
    t.row("  幸 运 值 : ", me.Luck);
    t.row("  罪 恶 值 : ", std::string("0"));
    return t.text();
}

// ---------------------------------------------------------------- open and close

void CharacterInfoUI::Open() {
    // Stands to the right of an open bag: a bag 400 wide gives x 440, and a 500 high window on a
    // 640 high screen gives y 70. The casts to int drop fractions so that the window lands on
    // whole units.
    UIBase* bag = UIManagerEx::GetInstance()->GetUI(UI_BACKPACK);
    const engine::Size size = getContentSize();
    if (bag && bag->isVisible()) {
        const engine::Size screen = engine::Director::getInstance().getVisibleSize();
        setPosition(float(int(bag->getContentSize().width)) + 40, float(int(screen.height / 2 - size.height / 2)));
    } else {
        setPosition(float(int(size.width / 2)), 150);
    }
    setVisible(true);
    // Open fills nothing in, so old names are wiped until the next refresh. For the guild this
    // matters more: RefreshData skips an empty guild name and would leave the former one standing.
    if (m_pName) m_pName->setString("");
    if (m_pGuildName) m_pGuildName->setString("");
}

void CharacterInfoUI::Close() {
    // A touch left down is forgotten, so that the reopened window does not act on it.
    if (PressedNode && PressedNode->getTag() != kSlotIconTag) PressedNode->setScale(1.0f);
    PressedNode = nullptr;
    PressedTouchId = -1;
    setVisible(false);
    // Window 3 owns the other player's record while it shows it.
    if (!IsOwnWindow()) {
        // The null afterwards is what OtherItem and RefreshOther test to learn that there is no
        // record any more.
        delete g_OtherUserState;
        g_OtherUserState = nullptr;
    }
}

void CharacterInfoUI::ClickTiShiOKBtn(engine::Ref*) { Close(); }

// Changes the picture alone; the item in g_UseItems stays, so the next refresh shows it again.
void CharacterInfoUI::ShowDataByIndex(bool show, int position) {
    if (engine::Sprite* icon = GetSlotIcon(position)) icon->setVisible(show);
}

// ---------------------------------------------------------------- touches

engine::Node* CharacterInfoUI::HitArea(engine::Node* icon) const {
    // Figure pictures are hit by their own rectangle. Other icons answer for their whole slot box,
    // so a small picture can be tapped anywhere in its box.
    return IsFigurePlace(PositionOf(icon)) ? icon : icon->getParent();
}

bool CharacterInfoUI::TouchDown(engine::Touch* touch) {
    Moved = false;
    // The list on the shown tab is asked first, and a touch inside it never reaches the buttons or
    // slots.
    if (engine::ui::ListView* list = ListUnder(touch)) {
        PressedNode = list;
        PressedTouchId = touch->getId();
        list->onTouchBegan(touch);
        return true;
    }
    for (engine::Node* node : TouchNodes) {
        const int tag = node->getTag();
        if (tag == kSlotIconTag) {
            // A hidden icon means an empty place, so there is nothing to press.
            if (!node->isVisible() || !Hit(HitArea(node), touch)) continue;
            PressedNode = node;
            PressedTouchId = touch->getId();
            // An icon's own visible flag stays set while its panel is hidden, so the tab has to be
            // checked separately.
            if (PanelType != PANEL_EQUIP) {
                PressedNode = nullptr;
                return false;
            }
            const int position = PositionOf(node);
            // These two are large pictures on the figure, so the bag icon replaces them while
            // held. The icon hangs from its top-left corner and is shifted by half its size to
            // centre it: 40 by 30 under a touch at (100, 100) goes to (80, 115).
            if (IsOwnWindow() && (position == kClothes || position == kWeapon)) {
                auto* icon = static_cast<engine::Sprite*>(node);
                if (auto frame = itemwindows::BagIconFrame(g_UseItems[position])) {
                    icon->setSpriteFrame(frame.get());
                    const engine::Size s = frame->getRect().size;
                    const engine::Vec2 at = node->getParent()->convertToNodeSpace(touch->getLocation());
                    icon->setPosition(at.x - s.width / 2, at.y + s.height / 2);
                }
            }
            // Lifts the icon above the other nodes while it is held; TouchUp sets it back to 0.
            node->setGlobalZOrder(100);
            return true;
        }
        if (!Hit(node, touch)) continue;
        if (tag == kConfigureTag) {
            // As with the slot icons, the button's own flag does not tell whether its panel is
            // shown.
            const engine::Node* skills = m_Panels[PANEL_SKILL];
            if (!skills || !skills->isVisible()) return false;
        }
        // The loop goes on from here, so a node later in TouchNodes that is also under the touch
        // takes over the press.
        PressedNode = node;
        PressedTouchId = touch->getId();
        if (tag == kCloseTag || tag == kConfigureTag) node->setScale(kPressedScale);
    }
    return PressedNode != nullptr;
}

void CharacterInfoUI::TouchMove(engine::Touch* touch) {
    // Moves of a second finger are ignored, and icons in window 3 cannot be dragged.
    if (!PressedNode || touch->getId() != PressedTouchId || !IsOwnWindow()) return;
    if (PressedNode == SkillListView || PressedNode == TitleListView) {
        static_cast<engine::ui::ListView*>(PressedNode)->onTouchMoved(touch);
        return;
    }
    if (PressedNode->getTag() != kSlotIconTag) return;
    itemwindows::FollowTouch(PressedNode, this, touch);
}

// Undoes what the press and drag did to an icon: first the position, then for clothes and weapon
// the bag picture that TouchDown put in. It relies on the places saved by PlaceStateIcon.
void CharacterInfoUI::PutIconBack(engine::Node* icon) {
    const int position = PositionOf(icon);
    if (position == kClothes) icon->setPosition(SavedClothesPos);
    else if (position == kWeapon) icon->setPosition(SavedWeaponPos);
    else if (position == kHelmet) icon->setPosition(SavedHelmetPos);
    else icon->setPosition(kSlotIconHome);
    if (position == kClothes || position == kWeapon) {
        if (auto frame = itemwindows::LibraryFrame(g_WStateItemImages, g_UseItems[position].s.IconIndex))
            static_cast<engine::Sprite*>(icon)->setSpriteFrame(frame.get());
    }
}

bool CharacterInfoUI::TouchUp(engine::Touch* touch) {
    // Lifting a finger other than the one that pressed leaves the press as it is.
    if (!PressedNode || touch->getId() != PressedTouchId) return false;
    engine::Node* node = PressedNode;
    const int tag = node->getTag();
    const bool own = IsOwnWindow();
    if (node == SkillListView || node == TitleListView) {
        auto* list = static_cast<engine::ui::ListView*>(node);
        list->onTouchEnded(touch);
        const engine::Vec2 d = touch->getLocation() - touch->getStartLocation();
        // Both limits are inclusive: a lift 27 sideways and 10 up is still a tap on the row, while
        // 11 up is a scroll and opens nothing.
        if (std::fabs(d.x) <= kTapSlackX && std::fabs(d.y) <= kTapSlackY) TapListRow(list, touch);
    } else if (tag == kCloseTag) {
        UIManagerEx::GetInstance()->Close(own ? UI_CHARACTERINFO : UI_OTHERCHARACTER);
        node->setScale(1.0f);
    } else if (tag == kSlotIconTag && own) {
        const engine::Vec2 d = touch->getLocation() - touch->getStartLocation();
        // Passing the slack on either axis is enough for a drag, and a drag neither starts nor
        // completes a tap.
        if (std::fabs(d.x) > kTapSlackX || std::fabs(d.y) > kTapSlackY) {
            Moved = true;
        } else if (!Moved) {
            // Taps at 0 and 0.2 seconds make a double tap: clearing TapPending leaves the
            // scheduled ClickCallback with nothing to do, so no tip follows. Taps at 0 and 0.4
            // seconds are two single taps with a tip each.
            if (TapPending) {
                TapPending = false;
                engine::log("doubleClickItem");
                DoubleClickItem();
            } else {
                TapPending = true;
                scheduleOnce([this, node](float dt) { ClickCallback(dt, node); }, kTapDelay, kTapKey);
            }
        }
        UIBase* under = UIManagerEx::GetInstance()->CheckUICollision(node, touch, UI_CHARACTERINFO);
        // Dropping the icon on the bag takes the item off, like a double tap; dropped elsewhere it
        // just returns. DoubleClickItem reads PressedNode, so this must run before the press is
        // cleared.
        if (under && under->getTag() == UI_BACKPACK) DoubleClickItem();
        // The icon goes home even after a take-off request, since the slot's content is decided by
        // g_UseItems at the next refresh and not by the drag.
        PutIconBack(node);
        node->setGlobalZOrder(0);
    } else if (tag == kSlotIconTag) {
        // In window 3 there is nothing to take off, so a tap leads to the tip alone and further
        // taps are ignored while one is pending.
        if (!TapPending) {
            TapPending = true;
            scheduleOnce([this, node](float dt) { ClickCallback(dt, node); }, kTapDelay, kTapKey);
        }
        node->setGlobalZOrder(0);
    } else if (tag >= kFirstTabTag && tag < kFirstTabTag + kPanels) {
        // RefreshPanel is needed here and not just RefreshData, because panel, tab pictures and
        // tab order all depend on PanelType.
        if (own) {
            PanelType = CurPanelType(tag - kFirstTabTag);
            RefreshPanel();
        }
        node->setScale(1.0f);
    } else if (tag == kConfigureTag) {
        UIManagerEx::GetInstance()->Open(UI_MAGCI);
        node->setScale(1.0f);
        // Ends the press here and returns, because the window closes in favour of the one just
        // opened.
        PressedNode = nullptr;
        PressedTouchId = -1;
        Close();
        return true;
    }
    PressedNode = nullptr;
    PressedTouchId = -1;
    return true;
}

// Runs when the tap delay is over. TapPending already false means that a second tap came in time
// and was handled as a double tap.
void CharacterInfoUI::ClickCallback(float, engine::Node* icon) {
    if (!TapPending) return;
    TapPending = false;
    engine::log("singleClickItem");
    if (!icon) {
        engine::log("node为NULL");
        return;
    }
    const int position = PositionOf(icon);
    if (!IsOwnWindow()) {
        // The record is gone when the window closed meanwhile.
        TClientItem item;
        if (position < 0 || !OtherItem(position, item) || item.ItemId == 0) return;
        itemwindows::ShowItemTip(item, icon->getParent()->convertToWorldSpace(icon->getPosition()), 2);
        return;
    }
    // The item may have left its place during the delay, so the slot is checked again before its
    // tip is shown.
    if (position < 0 || g_UseItems[position].ItemId == 0) return;
    itemwindows::ShowItemTip(g_UseItems[position], icon->getParent()->convertToWorldSpace(icon->getPosition()), 2);
}

// Asks to take off the item of the pressed slot; TouchUp calls it for a double tap and for a drop
// on the bag. It works on PressedNode, and a node that is no slot icon gives -1 and ends here.
void CharacterInfoUI::DoubleClickItem() {
    const int position = PositionOf(PressedNode);
    // The copy in the waiting slot is the only record of an item on its way
    // on or off: one change at a time.
    if (position < 0 || g_UseItems[position].ItemId == 0 || HasWaitingUseItem()) return;
    const TClientItem& item = g_UseItems[position];
    // Recorded as waiting before the request goes out, so the test above holds back another change
    // from this moment on.
    SetWaitingUseItem(position, item);
    SendTakeOffItem(uint8_t(position), item.ItemId, ItemName(item));
}

// ---------------------------------------------------------------- skills and titles tabs

namespace {

const char* const kSkillDescFile = "res/config/skilldesc.txt";

void SetRowText(engine::Node* row, const char* name, const std::string& utf8) {
    if (auto* t = row->getChildByNameAs<engine::ui::Text>(name)) t->setString(utf8);
}

} // namespace

// Looks through lines of the form name|text and returns the text of the first whose name matches
// byte for byte, so the name must be in the file's encoding, GBK. Lines without a separator are
// skipped, and no match gives an empty string.
std::string CharacterInfoUI::SkillDescription(const std::string& gbkName, const std::string& fileText) {
    for (const std::string& line : SplitLines(fileText)) {
        const std::vector<std::string> pieces = SplitString(line, "|", true);
        if (pieces.size() < 2) continue;
        if (pieces[0] == gbkName) return pieces[1];
    }
    return std::string();
}

void CharacterInfoUI::RefreshSkills() {
    if (!SkillListView || !m_pSkillTemplate) return;
    SkillListView->removeAllItems();
    // Clones take over the visible flag, so the model is shown while the rows are made and hidden
    // again at the end. RefreshTitles does it the other way round and shows each clone.
    m_pSkillTemplate->setVisible(true);
    engine::FileUtils& files = engine::FileUtils::getInstance();
    for (const TClientMagic* magic : g_MagicList) {
        if (!magic) continue;
        engine::RefPtr<engine::ui::Widget> row = m_pSkillTemplate->clone();
        const std::string name = CharsetConvert::a2u(magic->GetName().c_str());
        if (auto* icon = row->getChildByNameAs<engine::ui::ImageView>("skillIcon")) {
            const std::string file = "icon/magcicon/" + std::to_string(magic->MagicId) + ".png";
            // A skill without a picture of its own gets the default one.
            icon->loadTexture(files.isFileExist(file) ? file : std::string("icon/default.png"));
            // The icon's name now carries the skill's name for Clickskilldesc, so from here on the
            // icon can be found by its tag but no longer as "skillIcon".
            icon->setName(name);
            icon->setTag(kSkillIconTag);
        }
        SetRowText(row.get(), "name", name);
        SetRowText(row.get(), "level", std::to_string(magic->Level));
        SetRowText(row.get(), "exp", MagciUI::TrainingText(*magic));
        SkillListView->pushBackItem(row.get());
    }
    m_pSkillTemplate->setVisible(false);
}

void CharacterInfoUI::Clickskilldesc(engine::Ref* sender) {
    auto* icon = dynamic_cast<engine::Node*>(sender);
    if (!icon) return;
    // The row keeps the name in UTF-8, and SkillDescription compares in GBK, so it is turned back
    // first.
    const std::string name = CharsetConvert::u2a(icon->getName().c_str());
    const std::string text = engine::FileUtils::getInstance().getStringFromFile(kSkillDescFile);
    const std::string description = SkillDescription(name, text);
    // A skill without a description shows no tip at all, not an empty one.
    if (description.empty()) return;
    TipsManagerEx* tips = TipsManagerEx::GetInstance();
    tips->SetShows(description);
    tips->Show(icon->getParent()->convertToWorldSpace(icon->getPosition()), 100);
}

void CharacterInfoUI::RefreshTitles() {
    if (!TitleListView || !m_pTitleTemplate) return;
    TitleListView->removeAllItems();
    m_pTitleTemplate->setVisible(false);
    for (size_t i = 0; i < g_FengHaoList.size(); ++i) {
        const TFHStdItem* title = g_FengHaoList[i];
        if (!title) continue;
        // The picture stands one past the title's icon number: TitleIcon 7 reads picture 8.
        engine::RefPtr<engine::SpriteFrame> frame = itemwindows::LibraryFrame(g_WDchenghaoImages, title->TitleIcon + 1);
        // A picture the library does not hold yet leaves the title out until the next refresh.
        if (!frame) continue;
        engine::RefPtr<engine::ui::Widget> row = m_pTitleTemplate->clone();
        auto* icon = row->getChildByNameAs<engine::Sprite>("icon");
        engine::Node* view = row->getChildByName("chakan");
        engine::Node* set = row->getChildByName("shezhi");
        // A row lacking one of its three parts is dropped whole, so the rows in the list can be
        // used without further tests.
        if (!icon || !view || !set) continue;
        icon->setSpriteFrame(frame.get());
        SetRowText(row.get(), "name", CharsetConvert::a2u(title->Name().c_str()));
        // Two kinds of number are in use: the icon and the view button carry the list index for
        // the tip, the set button and the row carry the title's id for the request. Entry 2 with
        // TitleId 15 gives 2, 2, 15 and 15.
        icon->setTag(int(i));
        view->setTag(int(i));
        set->setTag(title->TitleId);
        row->setTag(title->TitleId);
        row->setVisible(true);
        TitleListView->pushBackItem(row.get());
    }
}

void CharacterInfoUI::Clickchenghaochakan(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // The tag is an index from the time the rows were built, so it is checked against the list as
    // it is now.
    if (!node || node->getTag() < 0 || size_t(node->getTag()) >= g_FengHaoList.size()) return;
    TipsManagerEx* tips = TipsManagerEx::GetInstance();
    tips->SetShowDataEX(g_FengHaoList[size_t(node->getTag())]);
    tips->Show(node->getParent()->convertToWorldSpace(node->getPosition()), 1);
}

// Marks one title as set and sends its id. The captions change at once, without waiting for a
// reply.
void CharacterInfoUI::Clickchenghaoshezhi(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || !TitleListView) return;
    const int number = node->getTag();
    const std::vector<engine::ui::Widget*> rows = TitleListView->getItems();
    // All captions go back to not set first, so that at most one row reads as set afterwards.
    for (engine::ui::Widget* row : rows) {
        if (auto* set = row->getChildByNameAs<engine::ui::Button>("shezhi")) set->setTitleText("未设置");
    }
    for (engine::ui::Widget* row : rows) {
        // Rows are matched by title id, not by position, and the first match ends the search, so
        // one request at most is sent.
        if (row->getTag() != number) continue;
        if (auto* set = row->getChildByNameAs<engine::ui::Button>("shezhi")) set->setTitleText("已设置");
        SendFHItemKeyChange(number);
        break;
    }
}

engine::ui::ListView* CharacterInfoUI::ListUnder(const engine::Touch* touch) const {
    if (!IsOwnWindow()) return nullptr;
    // Two of the five tabs have a list that takes touches; on the others the result is null and
    // TouchDown goes on to the buttons and slots.
    engine::ui::ListView* list = PanelType == PANEL_SKILL ? SkillListView : PanelType == PANEL_TITLES ? TitleListView : nullptr;
    const engine::Node* panel = list ? list->getParent() : nullptr;
    // The list's parent is its panel, and both must be visible, as the list's own flag stays set
    // while the panel is hidden.
    return panel && panel->isVisible() && list->isVisible() && IsTouchInside(list, touch) ? list : nullptr;
}

// Passes a tap to the part of the row under it. The window does this itself, so the handlers are
// called directly with the touched node as sender.
void CharacterInfoUI::TapListRow(engine::ui::ListView* list, const engine::Touch* touch) {
    for (engine::ui::Widget* row : list->getItems()) {
        if (!IsTouchInside(row, touch)) continue;
        if (list == SkillListView) {
            if (engine::Node* icon = row->getChildByTag(kSkillIconTag); icon && IsTouchInside(icon, touch))
                Clickskilldesc(icon);
        } else {
            // The picture and the view button both open the title's tip; both carry the list index
            // that the handler reads.
            for (const char* name : {"icon", "chakan"}) {
                if (engine::Node* n = row->getChildByName(name); n && IsTouchInside(n, touch)) Clickchenghaochakan(n);
            }
            if (engine::Node* n = row->getChildByName("shezhi"); n && IsTouchInside(n, touch)) Clickchenghaoshezhi(n);
        }
        // Rows do not overlap in meaning: the first one under the touch ends the search, even when
        // none of its parts was hit.
        return;
    }
}

// ---------------------------------------------------------------- window 3

bool CharacterInfoUI::OtherItem(int position, TClientItem& item) {
    // Fills item with a copy, so the caller's item stays usable if the record is deleted later. On
    // false the item is left untouched.
    if (!g_OtherUserState || position < 0 || position >= kWearPlaces) return false;
    item = g_OtherUserState->OtherEquipment[position];
    return true;
}

// The argument plays no part; the whole record is drawn again.
void CharacterInfoUI::RefreshOtherData(int) { RefreshOther(); }

void CharacterInfoUI::RefreshOther() {
    if (!g_OtherUserState) return;
    const TOtherUserState& record = *g_OtherUserState;
    for (engine::Sprite* tab : m_Tabs) {
        if (tab) tab->setVisible(false);
    }
    // The record is shown on the equipment panel alone, whatever PanelType says, and the tabs are
    // hidden to match.
    for (int i = 0; i < kPanels; ++i) {
        if (m_Panels[size_t(i)]) m_Panels[size_t(i)]->setVisible(i == PANEL_EQUIP);
    }
    if (m_pName) m_pName->setString(CharsetConvert::a2u(record.Name().c_str()));
    if (m_pGuildName)
        m_pGuildName->setString(CharsetConvert::a2u(record.Text2().c_str()));
    for (engine::Sprite* icon : m_SlotIcons) {
        if (icon) icon->setVisible(false);
    }
    // Only the low byte counts as the hair style; styles other than 1 and 2 show no hair.
    const int hairStyle = HAIRfeature(record.OtherFeature) & 0xFF;
    const bool female = (GendeRfeature(record.OtherFeature2) & 0xFF) != 0;
    const char* body = female ? "res/juese/nv_body.png" : "res/juese/nan_body.png";
    const char* hair = nullptr;
    // This mapping differs from the own window's: a male with style 1 gets 00002 and with style 2
    // gets 00003, where RefreshEquipment uses 00002 for every nonzero style. The female pictures
    // are the same in both.
    if (hairStyle == 1) hair = female ? "res/juese/00003.png" : "res/juese/00002.png";
    if (hairStyle == 2) hair = female ? "res/juese/00001.png" : "res/juese/00003.png";
    if (m_pBody) m_pBody->setTexture(std::string(body));
    if (m_pHairIcon) {
        m_pHairIcon->setVisible(false);
        if (hair && m_pHairIcon->setTexture(std::string(hair))) m_pHairIcon->setVisible(true);
    }
    // Same drawing as for the own gear, but from the record's items; PlaceStateIcon itself applies
    // the different helmet height of this window.
    for (int p = 0; p < kShownPlaces; ++p) {
        TClientItem item;
        if (!OtherItem(p, item) || item.ItemId == 0) continue;
        if (engine::Sprite* icon = m_SlotIcons[size_t(p)]) PlaceStateIcon(p, icon, item);
    }
}
