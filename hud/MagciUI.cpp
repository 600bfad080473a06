/*
 * Shows the known skills of g_MagicList as rows and the keys bound to them as icons in nine slots,
 * and lets the player bind a skill by two taps. RefreshData clones one row per skill, and the
 * row's tag carries the skill id that a tap turns into the chosen skill. A later tap on a slot
 * reads the key from the slot's name, sends the change and redraws slots and keypad. Touches run
 * from TouchDown, which picks the pressed control, to TouchUp, which acts by that control's tag.
 */
#include "hud/MagciUI.h"

#include <cstring>

#include "core/CharsetConvert.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "hud/HudHitTest.h"
#include "hud/HudPictures.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "messages/TClientMagic.h"
#include "net/GameRequests.h"

namespace {

constexpr float kPressedScale = 0.85f;
constexpr int kFullyTrained = 3;

void SetText(engine::Node* under, const char* name, const std::string& utf8) {
    if (!under) return;
    if (auto* text = dynamic_cast<engine::ui::Text*>(under->getChildByName(name))) text->setString(utf8);
}

MainUIExpProgress* BottomPanel() {
    MainUILayer* layer = CurrentMainUILayer();
    return layer ? layer->GetBottomPanel() : nullptr;
}

} // namespace

engine::RefPtr<MagciUI> MagciUI::createNode() { return hud::MakeInitialised<MagciUI>(); }

bool MagciUI::init() {
    setVisible(false);
    m_pPressed = nullptr;
    auto root = engine::ui::LayoutLoader::createNode("Magci.csb");
    m_pBackground = root->getChildByName("background");
    if (!m_pBackground) {
        engine::log("Magci.csb: background missing");
        return false;
    }
    auto tagged = [this](const char* name, int tag) {
        engine::Node* n = m_pBackground->getChildByName(name);
        if (n) n->setTag(tag);
        else engine::log("Magci.csb: %s missing", name);
        return n;
    };
    // Serves as the pattern that RefreshData clones and stays hidden itself; without it the list
    // remains empty.
    m_pRowTemplate = m_pBackground->getChildByName("magciItems");
    if (m_pRowTemplate) m_pRowTemplate->setVisible(false);
    m_pClose = tagged("close", TagClose);
    m_pEdit = tagged("yushe", TagEditKeypad);
    m_pReset = tagged("chongzhi", TagResetKeypad);
    m_pList = dynamic_cast<engine::ui::ListView*>(tagged("ListView", TagSkillList));
    if (m_pList) m_pList->setScrollBarEnabled(false);
    for (engine::Node* n : {m_pClose, m_pEdit, m_pReset, static_cast<engine::Node*>(m_pList)})
        if (n) m_TouchWidgets.push_back(n);
    for (int i = 0; i < kKeySlots; ++i) {
        // The slots are found as iocn0 to iocn8 and renamed 1 to 9, so iocn3 becomes 4, the key
        // that BindChosenSkill reads back from the name.
        engine::Node* slot = tagged(("iocn" + std::to_string(i)).c_str(), TagKeySlot);
        if (!slot) continue;
        slot->setName(std::to_string(i + 1));
        m_pSlots[i] = slot;
        m_TouchWidgets.push_back(slot);
    }
    setContentSize(m_pBackground->getContentSize());
    addChild(root.get());
    return true;
}

// Train 150 of 500 at level 2 gives 150/500; from level 3 on the numbers are not looked at.
std::string MagciUI::TrainingText(const TClientMagic& magic) {
    if (magic.Level >= kFullyTrained) return "Max";
    return std::to_string(magic.Train) + "/" + std::to_string(magic.MaxTrain());
}

void MagciUI::RefreshData() {
    if (m_pList) m_pList->removeAllItems();
    auto* templ = dynamic_cast<engine::ui::Widget*>(m_pRowTemplate);
    if (m_pList && templ) {
        for (const TClientMagic* magic : g_MagicList) {
            if (!magic) continue;
            engine::RefPtr<engine::ui::Widget> row = templ->clone();
            // Hidden with tag 0 until its picture is found; a skill without a picture file keeps
            // an invisible row that PickRow passes over.
            row->setVisible(false);
            row->setTag(0);
            SetText(row.get(), "name", CharsetConvert::a2u(magic->GetName().c_str(), -1));
            SetText(row.get(), "levl", std::to_string(magic->Level));
            SetText(row.get(), "exp", TrainingText(*magic));
            const std::string picture = "res/icon/magcicon/" + std::to_string(magic->MagicId) + ".png";
            if (engine::SpriteFrame* frame = hud::FileFrame(picture)) {
                if (auto* icon = dynamic_cast<engine::Sprite*>(row->getChildByName("iocn"))) {
                    icon->setSpriteFrame(frame);
                    icon->setVisible(true);
                }
                if (engine::Node* mark = row->getChildByName("set")) mark->setVisible(false);
                row->setVisible(true);
                row->setTag(magic->MagicId);
            }
            m_pList->pushBackItem(row.get());
        }
    }
    iniMagci();
}

void MagciUI::iniMagci() {
    // All slots are emptied first, so the icon of a skill that lost its key does not linger.
    for (engine::Node* slot : m_pSlots)
        if (slot) slot->removeAllChildren();
    for (const TClientMagic* magic : g_MagicList) {
        // The low byte of Key is read as signed: 0 means no key, and a byte of 200 reads as -56
        // and is skipped too.
        if (!magic || static_cast<int8_t>(magic->Key) <= 0) continue;
        const int key = static_cast<int8_t>(magic->Key);
        engine::Node* slot = GetKeySlot(key);
        if (!slot) continue; // keys above 9 show nothing
        // The icon of the skill, else the default one; with neither file the slot stays empty.
        engine::SpriteFrame* frame = hud::FileFrame("icon/magciconyuan/" + std::to_string(magic->MagicId) + ".png");
        if (!frame) frame = hud::FileFrame("icon/default.png");
        if (!frame) continue;
        auto icon = engine::Sprite::createWithSpriteFrame(frame);
        const engine::Size& s = slot->getContentSize();
        icon->setPosition(s.width / 2, s.height / 2);
        if (key == 1) icon->setScale(1.24f);
        slot->addChild(icon.get());
    }
}

// Centres the window on whole pixels: for a visible width of 1280 and a window width of 801, 640 -
// 400.5 = 239.5 becomes 239. The rows are not filled here and Close removes them, so RefreshData
// has to run for the list to show skills.
void MagciUI::Open() {
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    const engine::Size& size = getContentSize();
    setPosition(float(int(visible.width / 2 - size.width / 2)), float(int(visible.height / 2 - size.height / 2)));
    setVisible(true);
}

void MagciUI::Close() {
    if (m_pList) m_pList->removeAllItems();
    setVisible(false);
}

bool MagciUI::TouchDown(engine::Touch* touch) {
    // The HUD's own copy of the window stays hidden: it must not take the
    // touches of what lies under it.
    if (!isVisible()) return false;
    if (m_pPressed) m_pPressed->setScale(1.0f);
    m_pPressed = nullptr;
    for (engine::Node* control : m_TouchWidgets) {
        if (!control->isVisible() || (control->getParent() && !control->getParent()->isVisible())) continue;
        if (!hud::IsTouchOnBox(control, touch)) continue;
        // Of two controls under the finger the later one is pressed; the
        // earlier one stands up again.
        if (m_pPressed) m_pPressed->setScale(1.0f);
        m_pPressed = control;
        // The list takes the touch itself for scrolling, keeps its size and ends the search, so
        // the slots, which come after it in the order, are not tested.
        if (control == m_pList) {
            m_pList->onTouchBegan(touch);
            break;
        }
        control->setScale(kPressedScale);
    }
    return m_pPressed != nullptr;
}

// One move event on the list is enough to count the touch as scrolling, and PickRow then chooses
// no row.
void MagciUI::TouchMove(engine::Touch* touch) {
    if (!m_pPressed || m_pPressed != m_pList) return;
    m_pList->onTouchMoved(touch);
    m_bListScrolled = true;
}

bool MagciUI::TouchUp(engine::Touch* touch) {
    if (!m_pPressed) return false;
    engine::RefPtr<engine::Node> pressed = m_pPressed;
    // The buttons and slots act on release wherever the finger has gone by then; it is PickRow
    // that tests the release point.
    switch (pressed->getTag()) {
    case TagClose:
        pressed->setScale(1.0f);
        Close();
        break;
    case TagSkillList:
        PickRow(touch);
        break;
    case TagKeySlot:
        BindChosenSkill(pressed.get());
        break;
    case TagEditKeypad:
        if (MainUIExpProgress* bottom = BottomPanel()) bottom->SetBnt(143, 0);
        Close();
        break;
    case TagResetKeypad:
        if (MainUIExpProgress* bottom = BottomPanel()) bottom->SetBnt(144, 0);
        break;
    default:
        break;
    }
    pressed->setScale(1.0f);
    m_pPressed = nullptr;
    return true;
}

void MagciUI::PickRow(engine::Touch* touch) {
    // Cleared before the search, so a scroll or a tap beside the rows leaves no skill chosen and
    // later slot taps do nothing.
    m_nChosenSkill = 0;
    if (m_bListScrolled) {
        m_bListScrolled = false;
    } else {
        for (engine::ui::Widget* row : m_pList->getItems()) {
            engine::Node* mark = row->getChildByName("set");
            if (mark) mark->setVisible(false);
            if (!hud::IsTouchOnBox(row, touch) || row->getTag() < 1) continue;
            m_nChosenSkill = row->getTag();
            if (mark) mark->setVisible(true);
        }
    }
    // Passed on after a tap and after a scroll alike, to complete the onTouchBegan given in
    // TouchDown.
    m_pList->onTouchEnded(touch);
}

void MagciUI::BindChosenSkill(const engine::Node* slot) {
    if (m_nChosenSkill < 1) return;
    const std::string& name = slot->getName();
    // Accepts one digit from 1 to 9; name 4 becomes key 4 by subtracting the character 0.
    if (name.size() != 1 || name[0] < '1' || name[0] > '9') return;
    SendMagicKeyChange(m_nChosenSkill, uint8_t(name[0] - '0'));
    iniMagci();
    // The keypad shows the new binding at once.
    if (MainUIExpProgress* bottom = BottomPanel()) bottom->SetMagciList();
}
