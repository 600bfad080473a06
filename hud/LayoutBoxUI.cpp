/*
 * Turns the shared button records of xmlManager into a palette of draggable buttons and carries a
 * drag from touch to drop. Opening rebuilds the buttons, sorts them into three lists, one per
 * page, and shows one page as a grid. A touch marks one control as pressed, movement shifts a
 * pressed palette button, and release either runs a window control or hands the button to the main
 * UI layer. The records decide what is grey and what can be picked up, so redrawing looks them up
 * again. MainLayoutBox draws from the same records but takes no part in the touch path.
 */
#include "hud/LayoutBoxUI.h"

#include "actors/Actor.h"
#include "core/TextSplit.h"
#include "core/xmlManager.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "hud/HudHitTest.h"
#include "hud/HudPictures.h"
#include "hud/MainUILayer.h"
#include "scene/SceneGlobals.h"
#include "ui/UIManagerEx.h"

namespace {

constexpr float kPressedScale = 0.85f;
constexpr float kDraggedZ = 100;

// The layout record of a button, null when there is none.
const Button_Config* RecordOf(const FunctionBtn* button) {
    const auto& records = xmlManager::GetInstance()->ButtonMap;
    auto it = records.find(button->GetButtonId());
    return it == records.end() ? nullptr : &it->second;
}

bool IsPlaced(const FunctionBtn* button) {
    const Button_Config* record = RecordOf(button);
    return record && record->isHide;
}

// A palette button of one listed record, anchored at its centre and laid
// out at the origin.
engine::RefPtr<FunctionBtn> PaletteButton(const Button_Config& record) {
    auto button = FunctionBtn::createNode();
    if (!button) return nullptr;
    button->setAnchorPoint({0.5f, 0.5f});
    // A record with magicID -1 belongs to no skill; the button gets 0 instead, while any other id
    // passes unchanged.
    button->SetData(record.mapOrder, record.index, BUTTON_TYPE(record.buttonType), record.magicID == -1 ? 0 : record.magicID);
    button->ModifyDisplay(0, 0);
    return button;
}

// Shows a palette button at its place, grey while its record is placed on the HUD.
void ShowAt(FunctionBtn* button, engine::Vec2 at) {
    button->setPosition(at);
    button->setVisible(true);
    // Both ways are needed, since the same button is shown again after its record was placed on
    // the HUD or taken off it.
    if (IsPlaced(button)) button->SetNodeGray();
    else button->RemoveNodeGray();
}

} // namespace

// ---------------------------------------------------------------- editor window

engine::RefPtr<LayoutBoxUI> LayoutBoxUI::createNode() { return hud::MakeInitialised<LayoutBoxUI>(); }

bool LayoutBoxUI::init() {
    setVisible(false);
    m_pPressed = nullptr;
    auto root = engine::ui::LayoutLoader::createNode("LayoutBox.csb");
    engine::Node* background = root->getChildByName("backGround");
    if (!background) {
        engine::log("LayoutBox.csb: backGround missing");
        return false;
    }
    m_pPalette = background->getChildByName("showPanel");
    if (engine::Node* ground = background->getChildByName("ground")) m_pPageLabel = ground->getChildByName("Text");
    auto tagged = [background](const char* name, int tag) {
        engine::Node* n = background->getChildByName(name);
        if (n) n->setTag(tag);
        else engine::log("LayoutBox.csb: %s missing", name);
        return n;
    };
    m_pLeft = tagged("left_btn", TagLeft);
    m_pRight = tagged("right_btn", TagRight);
    m_pClose = tagged("close_btn", TagClose);
    // Palette and background are required, as GenerateControl uses the palette unchecked; the page
    // label and the three tagged controls may be null.
    if (!m_pPalette) {
        engine::log("LayoutBox.csb: showPanel missing");
        return false;
    }
    setContentSize(background->getContentSize());
    addChild(root.get());
    return true;
}

engine::Node* LayoutBoxUI::GetControl(int tag) const {
    switch (tag) {
    case TagClose: return m_pClose;
    case TagLeft: return m_pLeft;
    case TagRight: return m_pRight;
    default: return nullptr;
    }
}

bool LayoutBoxUI::IsFixedSkill(int skill) {
    return skill == 3 || skill == 4 || skill == 7 || skill == 73 || skill == 75;
}

// Starts afresh: m_pPressed and m_TouchWidgets hold plain pointers to buttons owned by the palette
// and the three lists, so they are cleared together with them and refilled here.
void LayoutBoxUI::GenerateControl() {
    m_pPalette->removeAllChildren();
    m_BaseButtons.clear();
    m_SkillButtons.clear();
    m_OtherButtons.clear();
    m_pPressed = nullptr;
    m_TouchWidgets.clear();
    // The window's controls come first, so where a palette button overlaps one of them the button
    // is the later entry and wins in TouchDown.
    for (engine::Node* n : {m_pLeft, m_pRight, m_pClose})
        if (n) m_TouchWidgets.push_back(n);
    for (const auto& [key, record] : xmlManager::GetInstance()->ButtonMap) {
        if (!record.background) continue;
        auto button = PaletteButton(record);
        if (!button) continue;
        button->setTag(TagPaletteButton);
        m_TouchWidgets.push_back(button.get());
        // The skill test comes before the type test: magicID 12 with type 1 goes to the skill
        // page, magicID -1 with type 1 to the base page, and magicID -1 with another type to the
        // other page.
        if (record.magicID != -1) m_SkillButtons.push_back(button);
        else if (record.type == 1) m_BaseButtons.push_back(button);
        else m_OtherButtons.push_back(button);
        button->setVisible(false);
        m_pPalette->addChild(button.get());
    }
    ResetPosition();
}

void LayoutBoxUI::ResetPosition() {
    if (auto* label = dynamic_cast<engine::ui::Text*>(m_pPageLabel))
        label->setString(std::to_string(m_nPage) + "/" + std::to_string(m_nPageCount));
    const std::vector<engine::RefPtr<FunctionBtn>>* shown = nullptr;
    switch (m_nPage) {
    case 1: shown = &m_BaseButtons; break;
    case 2: shown = &m_OtherButtons; break;
    case 3: shown = &m_SkillButtons; break;
    default: return;
    }
    for (const auto* list : {&m_BaseButtons, &m_OtherButtons, &m_SkillButtons}) {
        if (list == shown) continue;
        for (const auto& b : *list) b->setVisible(false);
    }
    // Seven to a row, rows going down: index 9 gives column 2 and row 1, thus x 160 and y -80. A
    // dragged button returns to its cell here, and turns grey if its record is now marked as
    // placed.
    for (size_t i = 0; i < shown->size(); ++i)
        ShowAt((*shown)[i].get(), {float(i % kPerRow) * kSpacing, -float(i / kPerRow) * kSpacing});
}

void LayoutBoxUI::Press(engine::Node* control) {
    // Of two controls under the finger the later one is pressed; the
    // earlier one stands up again.
    if (m_pPressed && m_pPressed != control) {
        m_pPressed->setScale(1.0f);
        m_pPressed->setGlobalZOrder(0);
    }
    m_pPressed = control;
    if (control->getTag() == TagPaletteButton) control->setGlobalZOrder(kDraggedZ);
    else control->setScale(kPressedScale);
}

bool LayoutBoxUI::TouchDown(engine::Touch* touch) {
    if (!isVisible()) return false;
    // A press left without its TouchUp is undone first, so no control stays shrunk or raised.
    if (m_pPressed) {
        m_pPressed->setScale(1.0f);
        m_pPressed->setGlobalZOrder(0);
        m_pPressed = nullptr;
    }
    for (engine::Node* control : m_TouchWidgets) {
        if (!control->isVisible()) continue;
        auto* button = control->getTag() == TagPaletteButton ? static_cast<FunctionBtn*>(control) : nullptr;
        if (button && IsPlaced(button)) continue;
        if (!hud::IsTouchOnBox(control, touch)) continue;
        // A fixed skill under the finger cancels the whole touch, including a control pressed
        // earlier in this same loop, and leaves the window with nothing pressed.
        if (button && IsFixedSkill(button->GetSkillId())) {
            if (m_pPressed) {
                m_pPressed->setScale(1.0f);
                m_pPressed->setGlobalZOrder(0);
                m_pPressed = nullptr;
            }
            return false;
        }
        Press(control);
    }
    return m_pPressed != nullptr;
}

void LayoutBoxUI::TouchMove(engine::Touch* touch) {
    if (!m_pPressed || m_pPressed->getTag() != TagPaletteButton) return;
    // Adds the finger's step to the position, so the button keeps its offset from the finger
    // instead of jumping to it: a step from (100,100) to (110,95) moves it by (10,-5) under an
    // unscaled parent.
    engine::Vec2 now = touch->getLocation(), before = touch->getPreviousLocation();
    if (engine::Node* parent = getParent()) {
        now = parent->convertToNodeSpace(now);
        before = parent->convertToNodeSpace(before);
    }
    m_pPressed->setPosition(m_pPressed->getPosition() + (now - before));
}

bool LayoutBoxUI::TouchUp(engine::Touch* touch) {
    if (!m_pPressed) return false;
    // Holds the node to the end of the method, so the closing setScale stays valid even when an
    // action drops the button lists.
    engine::RefPtr<engine::Node> pressed = m_pPressed;
    switch (pressed->getTag()) {
    case TagClose:
        Close();
        break;
    case TagLeft:
        // Left stops at page 1, whereas right wraps: from page 3 of 3 the next is 1.
        m_nPage = m_nPage - 1 < 1 ? 1 : m_nPage - 1;
        ResetPosition();
        break;
    case TagRight:
        m_nPage = m_nPage + 1 > m_nPageCount ? 1 : m_nPage + 1;
        ResetPosition();
        break;
    case TagPaletteButton: {
        auto* button = static_cast<FunctionBtn*>(pressed.get());
        // The drop reaches the HUD only where the UI manager reports no collision at the touch
        // point; otherwise the button just returns to the grid.
        if (!UIManagerEx::GetInstance()->CheckUICollision(nullptr, touch, UINAME_NONE))
            if (MainUILayer* layer = CurrentMainUILayer()) layer->AddtoUIBtn(button, touch);
        button->setGlobalZOrder(0);
        ResetPosition();
        button->setScale(1.0f);
        m_pPressed = nullptr;
        return false;
    }
    default:
        break;
    }
    pressed->setScale(1.0f);
    m_pPressed = nullptr;
    return true;
}

void LayoutBoxUI::Open() {
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    // Whole pixels: with a visible height of 720 and a window height of 400, y is 720 - 520 = 200.
    // The page number is not reset, so the window reopens on the page last shown.
    setPosition(30, float(int(visible.height - (getContentSize().height + 120))));
    // The palette is built from the layout as it stands when the editor opens.
    GenerateControl();
    setVisible(true);
    if (MainUILayer* layer = CurrentMainUILayer()) layer->ShowLayoutMask(true);
}

void LayoutBoxUI::Close() {
    // Written on every close; the name checks of the file manager keep a
    // character's name from reaching outside the writable directory.
    // A character without a name has no file of its own to write.
    const std::string name = g_MySelf ? BareCharacterName(g_MySelf->Name) : std::string();
    if (!name.empty()) xmlManager::GetInstance()->WriteButtonConfig(name + ".xml");
    setVisible(false);
    if (MainUILayer* layer = CurrentMainUILayer()) layer->ShowLayoutMask(false);
}

void LayoutBoxUI::ClickCallback(float) {
    if (!m_bClicked) return;
    m_bClicked = false;
    engine::log("singleClickItem");
}

// ---------------------------------------------------------------- the two lists

engine::RefPtr<MainLayoutBox> MainLayoutBox::createNode() { return hud::MakeInitialised<MainLayoutBox>(); }

MainLayoutBox::~MainLayoutBox() = default;

bool MainLayoutBox::init() {
    auto root = engine::ui::LayoutLoader::createNode("LayoutBox.csb");
    engine::Node* background = root->getChildByName("backGround");
    m_pBigList = background ? background->getChildByName("BigList") : nullptr;
    m_pBaseItem = m_pBigList ? m_pBigList->getChildByName("BaseItem") : nullptr;
    m_pMagicItem = m_pBigList ? m_pBigList->getChildByName("MagicItem") : nullptr;
    if (!m_pBaseItem || !m_pMagicItem) {
        engine::log("LayoutBox.csb: BigList/BaseItem or BigList/MagicItem missing");
        return false;
    }
    setContentSize(background->getContentSize());
    addChild(root.get());
    return true;
}

void MainLayoutBox::GenerateControl() {
    for (const auto& [key, record] : xmlManager::GetInstance()->ButtonMap) {
        if (!record.background) continue;
        auto button = PaletteButton(record);
        if (!button) continue;
        // Splits by magicID alone, so records that LayoutBoxUI puts on its other page land in the
        // base list here.
        const bool base = record.magicID == -1;
        (base ? m_pBaseItem : m_pMagicItem)->addChild(button.get());
        (base ? m_BaseButtons : m_SkillButtons).push_back(button);
    }
    BaseResetPosition();
}

void MainLayoutBox::BaseResetPosition() {
    // Each list counts from zero because each has its own parent node: index 8 gives column 1 and
    // row 1, thus x 120 and y 139 - 85 = 54.
    for (const auto* list : {&m_BaseButtons, &m_SkillButtons})
        for (size_t i = 0; i < list->size(); ++i)
            ShowAt((*list)[i].get(), {float(i % 7) * 80 + 40, 139 - float(i / 7) * 85});
}
