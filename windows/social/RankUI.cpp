/*
 * Requests one of four ranking lists, builds its rows and draws the figure of the tapped player. A
 * tab tap goes through ChooseKind, which sends the request and recolours the tabs; RefreshData,
 * run separately, rebuilds the rows from what RankingList returns at that moment. A tap on a row
 * stores its name and asks for the figure, and RefData draws the figure from the text it is given.
 * m_nKind has to be set before RefreshData, since kind 0 hides the list. Names are GBK in requests
 * and UTF-8 on the nodes.
 */
#include "windows/social/RankUI.h"

#include <cstdlib>

#include "core/TextSplit.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "hud/HudPictures.h"
#include "images/ImageLibs.h"
#include "messages/ReplyRecords.h"
#include "net/GameRequests.h"
#include "windows/items/ItemIcons.h"
#include "windows/social/SocialWidgets.h"

namespace {

constexpr float kPressedScale = 0.85f;
const char* const kTabNames[4] = {"LevelBtn", "WarriorBtn", "WizardBtn", "TaoistBtn"};
const char* const kMedals[3] = {"res/paihangbang/01.png", "res/paihangbang/02.png", "res/paihangbang/03.png"};
const engine::Vec2 kMedalPlace{15, 25};
constexpr float kRaise = 25;

using social::A;
using social::U;

void SetText(engine::Node* row, const char* child, const std::string& utf8) {
    if (auto* t = row ? row->getChildByNameAs<engine::ui::Text>(child) : nullptr) t->setString(utf8);
}

void Hide(engine::Node* n) {
    if (n) n->setVisible(false);
}

} // namespace

engine::RefPtr<RankUI> RankUI::createNode() { return MakeInitialised<RankUI>(); }

bool RankUI::init() {
    setVisible(false);
    m_pBackground = social::LoadWindowLayout("Rank.csb", "backGround", m_pRoot);
    auto find = [](engine::Node* under, const char* name, int tag) {
        return social::FindTagged("Rank.csb", under, name, tag);
    };
    m_pWeapon = dynamic_cast<engine::Sprite*>(find(find(m_pBackground, "weapon", 0), "icon", kPictureTag));
    m_pClothes = dynamic_cast<engine::Sprite*>(find(find(m_pBackground, "yifu", 0), "icon", kPictureTag));
    m_pGender = dynamic_cast<engine::Sprite*>(find(m_pBackground, "nan_nv", kPictureTag));
    m_pHair = dynamic_cast<engine::Sprite*>(find(m_pBackground, "toufa", 0));
    m_pHelmet = dynamic_cast<engine::Sprite*>(find(find(m_pBackground, "toukui", 0), "icon", 0));
    engine::Node* close = find(m_pBackground, "CloseBtn", 0);
    if (close) close->setTag(kCloseTag); // 0: FindTagged keeps the layout's tag for it
    engine::Node* details = find(m_pBackground, "chakan", kDetailsTag);
    m_pNameSel = dynamic_cast<engine::ui::Text*>(find(m_pBackground, "namesel", 0));
    m_pList = dynamic_cast<engine::ui::ListView*>(find(m_pBackground, "ListView", kListTag));
    if (m_pList) {
        m_pList->setVisible(false);
        m_pList->setScrollBarEnabled(false);
    }
    for (int i = 0; i < 4; ++i) {
        // The tag equals the kind, 1 to 4, so TouchUp can hand it straight to ChooseKind;
        // kTabNames must keep the order of the enum.
        m_pTabs[i] = find(m_pBackground, kTabNames[i], kLevelTag + i);
        if (m_pTabs[i]) m_pTabs[i]->setColor(engine::Color3B::GRAY);
    }
    m_pTemplate = find(m_pBackground, "Item", 0);
    // TouchDown walks this list in order and stops at close, details or the list, so those win
    // over a tab under the same finger.
    for (engine::Node* n : {close, details, static_cast<engine::Node*>(m_pList), m_pTabs[0], m_pTabs[1], m_pTabs[2],
                            m_pTabs[3]})
        if (n) m_Buttons.push_back(n);
    setContentSize(m_pBackground->getContentSize());
    addChild(m_pRoot.get());
    return true;
}

// ---------------------------------------------------------------- opening and lists

void RankUI::HideFigure() {
    for (engine::Node* n : {static_cast<engine::Node*>(m_pWeapon), static_cast<engine::Node*>(m_pClothes),
                            static_cast<engine::Node*>(m_pHair), static_cast<engine::Node*>(m_pGender),
                            static_cast<engine::Node*>(m_pHelmet)})
        Hide(n);
}

// Lights the tab whose index is one below the kind: kind 3 turns m_pTabs[2] white and the others
// grey. The rows stay as they are until RefreshData runs.
void RankUI::ChooseKind(int kind) {
    m_nKind = kind;
    SendRank(0, kind);
    for (int i = 0; i < 4; ++i)
        if (m_pTabs[i]) m_pTabs[i]->setColor(i + 1 == kind ? engine::Color3B::WHITE : engine::Color3B::GRAY);
}

void RankUI::Open() {
    const engine::Size v = engine::Director::getInstance().getVisibleSize();
    const engine::Size s = getContentSize();
    // The casts drop fractions so the window sits on whole coordinates. With a 1136 x 640 view and
    // a 600 x 400 window this gives x 268 and y 120 + 25 = 145.
    setPosition(float(int(v.width * 0.5f - s.width * 0.5f)), float(int(v.height * 0.5f - s.height * 0.5f)) + kRaise);
    setVisible(true);
    ChooseKind(kLevelTag);
    RefreshData();
    HideFigure();
    Hide(m_pNameSel);
}

void RankUI::Close() {
    setVisible(false);
    HideFigure();
    Hide(m_pNameSel);
}

void RankUI::RefreshData() {
    if (!m_pList) return;
    m_pList->setVisible(m_nKind != 0);
    if (m_nKind == 0) return;
    m_pList->removeAllItems();
    const std::vector<TRankRow*>* rows = RankingList(m_nKind);
    // The old rows are already removed here, so a kind without a ranking shows an empty list.
    if (!rows || !m_pTemplate) return;
    m_pTemplate->setVisible(true);
    // Counts the rows added, not the entries read, so a skipped null entry does not use up a
    // medal.
    size_t i = 0;
    for (const TRankRow* rank : *rows) {
        if (!rank) continue;
        engine::RefPtr<engine::Node> row = engine::ui::cloneNode(m_pTemplate);
        auto* widget = dynamic_cast<engine::ui::Widget*>(row.get());
        if (!widget) continue;
        const std::string name = rank->Name();
        SetText(row.get(), "Name", U(name));
        if (i < 3) {
            Hide(row->getChildByName("Rank"));
            if (auto medal = engine::Sprite::create(kMedals[i])) {
                medal->setPosition(kMedalPlace);
                row->addChild(medal.get());
            }
        }
        SetText(row.get(), "Level", std::to_string(rank->RankLevel));
        SetText(row.get(), "Rank", std::to_string(rank->RankPosition));
        row->setVisible(true);
        // TapRow takes the player's name back from the node name, so this has to be the whole name
        // and not a shortened label.
        row->setName(U(name));
        m_pList->pushBackItem(widget);
        ++i;
    }
    m_pTemplate->setVisible(false);
    m_pList->doLayout();
}

// ---------------------------------------------------------------- the figure

bool RankUI::ShowStateItem(engine::Sprite* sprite, int frame, float dx, float dy) {
    if (!sprite) return false;
    sprite->setVisible(false);
    if (frame < 1) return false;
    int ox = 0, oy = 0;
    engine::RefPtr<engine::SpriteFrame> picture = itemwindows::LibraryFrame(g_WStateItemImages, frame, &ox, &oy);
    if (!picture) return false;
    sprite->setSpriteFrame(picture.get());
    // The library's y offset is negated before the part's own shift is added: offsets 10 and 30
    // with shifts -12 and -40 place the sprite at (-2, -70).
    sprite->setPosition(float(ox) + dx, float(-oy) + dy);
    sprite->setVisible(true);
    return true;
}

void RankUI::ShowPicture(engine::Sprite* sprite, const char* file) {
    engine::SpriteFrame* frame = hud::FileFrame(file);
    // A picture that cannot be had leaves the sprite untouched; it stays hidden because RefData
    // calls HideFigure first.
    if (!sprite || !frame) return;
    sprite->setSpriteFrame(frame);
    sprite->setVisible(true);
}

// "1|2|15|30|0" gives a female figure with hair 2, weapon frame 15, clothes frame 30 and no
// helmet, so the hair is drawn. Empty text still reveals the name label but draws no figure.
void RankUI::RefData(const std::string& text) {
    HideFigure();
    if (m_pNameSel) m_pNameSel->setVisible(true);
    if (text.empty()) return;
    // A shorter text leaves its missing numbers at 0: no picture.
    const std::vector<std::string> f = SplitByToken(text, "|");
    auto number = [&f](size_t i) { return i < f.size() ? std::atoi(f[i].c_str()) : 0; };
    const bool female = number(0) != 0;
    const int hair = number(1), weapon = number(2), clothes = number(3), helmet = number(4);
    ShowStateItem(m_pWeapon, weapon, -12, -40);
    ShowStateItem(m_pClothes, clothes, -7, -42);
    ShowPicture(m_pGender, female ? "res/paihangbang/nv.png" : "res/paihangbang/nan.png");
    // A helmet takes the place of the hair, so the hair is not drawn, even when the helmet's own
    // picture is missing.
    if (helmet >= 1) {
        ShowStateItem(m_pHelmet, helmet, -8, -39);
        return;
    }
    // Female hair has pictures for styles 1 and 2 only, while every nonzero male style shares one.
    // Other values leave the hair hidden.
    const char* hairPicture = nullptr;
    if (female && hair == 2) hairPicture = "res/paihangbang/00001.png";
    else if (female && hair == 1) hairPicture = "res/paihangbang/00003.png";
    else if (!female && hair != 0) hairPicture = "res/paihangbang/00002.png";
    if (hairPicture) ShowPicture(m_pHair, hairPicture);
}

// ---------------------------------------------------------------- touches

bool RankUI::TouchDown(engine::Touch* touch) {
    for (engine::Node* n : m_Buttons) {
        if (!social::ShownWithParent(n) || !IsTouchInside(n, touch)) continue;
        m_pPressed = n;
        if (n == m_pList) {
            m_pList->onTouchBegan(touch);
            break;
        }
        if (n->getTag() == kDetailsTag || n->getTag() == kCloseTag) {
            n->setScale(kPressedScale);
            break;
        }
        // A kind tab: a later node under the finger takes the press.
    }
    return m_pPressed != nullptr;
}

void RankUI::TouchMove(engine::Touch* touch) {
    // Only the list follows the finger. One move is enough to mark the touch as a scroll, which
    // keeps TapRow from selecting a row.
    if (!m_pPressed || m_pPressed != m_pList) return;
    m_pList->onTouchMoved(touch);
    m_bScrolled = true;
}

void RankUI::TapRow(engine::Touch* touch) {
    if (m_bScrolled) {
        m_bScrolled = false;
        m_pList->onTouchEnded(touch);
        return;
    }
    // The list gets the end of the touch on both paths, matching the onTouchBegan it received in
    // TouchDown.
    m_pList->onTouchEnded(touch);
    for (engine::ui::Widget* row : m_pList->getItems()) {
        if (!IsTouchInside(row, touch)) continue;
        HideFigure();
        m_SelectedName = A(row->getName());
        if (m_pNameSel) {
            m_pNameSel->setString(row->getName());
            // The label gets its text now but stays hidden until RefData shows it together with
            // the figure.
            m_pNameSel->setVisible(false);
        }
        Sendchakanxinxi(m_SelectedName, kAskFigure);
        return;
    }
}

bool RankUI::TouchUp(engine::Touch* touch) {
    if (!m_pPressed) return false;
    engine::Node* pressed = m_pPressed;
    switch (pressed->getTag()) {
    case kCloseTag: Close(); break;
    case kLevelTag:
    case kWarriorTag:
    case kWizardTag:
    case kTaoistTag: ChooseKind(pressed->getTag()); break;
    case kDetailsTag:
        // The name outlives a tab change and Close, so this asks about the last tapped player;
        // before a first tap nothing is sent.
        if (!m_SelectedName.empty()) Sendchakanxinxi(m_SelectedName, kAskDetails);
        break;
    case kListTag: TapRow(touch); break;
    default: break;
    }
    pressed->setScale(1);
    m_pPressed = nullptr;
    return true;
}
