/*
 * Shows one page of the player's stored items as a grid of icons and lets touches tap, swap or
 * take them out. RefreshData paints the cells from g_SaveItemList, whose slots the touch code also
 * empties and swaps directly. A touch runs through TouchDown, TouchMove and TouchUp, which share
 * the pressed node and its touch id; TouchUp hands an icon over to ReleaseIcon. From there the
 * release becomes a delayed tooltip, a swap of two cells, or a take-back request. Page changes are
 * only requested from the merchant here, so the grid stays as it is until RefreshData runs again.
 */
#include "windows/items/DepotUI.h"

#include <cstdlib>
#include <utility>

#include "core/CharsetConvert.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutLoader.h"
#include "messages/GroupMessages.h"
#include "messages/MerchantReplies.h"
#include "messages/ReplyWindows.h"
#include "net/GameRequests.h"
#include "scene/ItemLists.h"
#include "ui/UIManagerEx.h"
#include "windows/items/BackPackUI.h"
#include "windows/items/ItemIcons.h"

namespace {

constexpr float kPressedScale = 0.95f;
constexpr float kTapDelay = 0.3f;
const char* const kTapKey = "ok";
// Position inside the parent cell to which ReleaseIcon returns an icon after it has followed a
// finger.
const engine::Vec2 kIconHome{24, 24};
constexpr int kMergeFlag = 5;

// Reads the cell number from the icon's name, which init sets: "7" gives 7. A null icon, a name
// without leading digits or a number outside 0..kCells-1 gives -1, so callers must check before
// indexing.
int IndexOf(const engine::Node* icon) {
    if (!icon) return -1;
    char* end = nullptr;
    const long i = std::strtol(icon->getName().c_str(), &end, 10);
    return end == icon->getName().c_str() || i < 0 || i >= DepotUI::kCells ? -1 : int(i);
}

} // namespace

engine::RefPtr<DepotUI> DepotUI::createNode() { return MakeInitialised<DepotUI>(); }

bool DepotUI::init() {
    setVisible(false);
    m_pRoot = engine::ui::LayoutLoader::createNode("Depot.csb");
    m_pBackground = m_pRoot ? m_pRoot->getChildByName("backGround") : nullptr;
    engine::Node* container = m_pBackground ? m_pBackground->getChildByName("container") : nullptr;
    if (!m_pBackground || !container) {
        engine::log("Depot.csb: backGround or container missing");
        return false;
    }
    m_pClose = m_pBackground->getChildByName("CloseBtn");
    m_pPrev = m_pBackground->getChildByName("cangku1");
    m_pNext = m_pBackground->getChildByName("cangku2");
    m_pPageText = m_pBackground->getChildByNameAs<engine::ui::Text>("TextAB");
    m_pQuick = m_pBackground->getChildByName("cunqu");
    m_pQuickText = m_pQuick ? m_pQuick->getChildByNameAs<engine::ui::Text>("Text") : nullptr;
    if (!m_pClose || !m_pPrev || !m_pNext || !m_pPageText || !m_pQuick || !m_pQuickText) {
        engine::log("Depot.csb: a named widget is missing");
        return false;
    }
    m_pClose->setTag(kCloseTag);
    m_pPrev->setTag(kPrevTag);
    m_pNext->setTag(kNextTag);
    m_pQuick->setTag(kQuickTag);
    // Buttons go in before the icons, and TouchDown keeps the last hit, so an icon wins over a
    // button beneath the same touch.
    m_TouchNodes = {m_pClose, m_pPrev, m_pNext, m_pQuick};
    itemwindows::PlaceGrid(container, "", 0, 26, 384);
    for (size_t i = 0; i < container->getChildrenCount(); ++i) {
        engine::Node* cell = container->getChildByName(std::to_string(i));
        auto* icon = cell ? cell->getChildByNameAs<engine::Sprite>("icon") : nullptr;
        if (!icon) continue;
        icon->setTag(kIconTag);
        // The name "icon" is replaced by the cell number only after the lookup above has used it.
        // RefreshData goes by vector position while touches go by this name, so the two agree as
        // long as the cells are named from 0 without gaps.
        icon->setName(std::to_string(i));
        icon->setVisible(false);
        engine::Label* label = itemwindows::AddCountLabel(icon);
        if (label) {
            label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::BOTTOM);
            label->setPosition(16, 1);
        }
        m_TouchNodes.push_back(icon);
        m_Cells.push_back(cell);
        m_Icons.push_back(icon);
        // Pushed even when null, so that cells, icons and labels keep the same index; users of a
        // label check it first.
        m_Labels.push_back(label);
    }
    m_pSelectFrame = itemwindows::AddSelectFrame(m_pBackground);
    setContentSize(m_pBackground->getContentSize());
    addChild(m_pRoot.get());
    return true;
}

engine::Node* DepotUI::GetButton(int tag) const {
    for (engine::Node* n : {m_pClose, m_pPrev, m_pNext, m_pQuick}) {
        if (n->getTag() == tag) return n;
    }
    return nullptr;
}

engine::Node* DepotUI::GetCell(int i) const { return i >= 0 && i < int(m_Cells.size()) ? m_Cells[size_t(i)] : nullptr; }
engine::Sprite* DepotUI::GetIcon(int i) const { return i >= 0 && i < int(m_Icons.size()) ? m_Icons[size_t(i)] : nullptr; }
engine::Label* DepotUI::GetCountLabel(int i) const {
    return i >= 0 && i < int(m_Labels.size()) ? m_Labels[size_t(i)] : nullptr;
}

void DepotUI::RefreshData() {
    for (size_t i = 0; i < m_Icons.size() && i < size_t(kCells); ++i) {
        engine::Sprite* icon = m_Icons[i];
        engine::Label* label = m_Labels[i];
        // Hidden first, so a cell whose item is gone shows neither its old icon nor its old count.
        icon->setVisible(false);
        if (label) label->setVisible(false);
        const TClientItem* item = g_SaveItemList[i];
        if (!item) continue;
        if (auto frame = itemwindows::BagIconFrame(*item)) {
            icon->setSpriteFrame(frame.get());
            if (label && itemwindows::IsStack(*item) && item->s.Flag20 == kMergeFlag) {
                label->setString(itemwindows::StackCountText(*item));
                label->setVisible(true);
            }
        }
        icon->setVisible(true);
    }
    // g_nBA counts from zero: with g_nBA 2 and g_nAB 5 the text is "3/5". A negative index shows
    // as page 1, and fewer than two pages hide the whole pager.
    const int page = g_nBA < 0 ? 1 : g_nBA + 1;
    const int pages = g_nAB < 2 ? 1 : g_nAB;
    m_pPageText->setString(std::to_string(page) + "/" + std::to_string(pages));
    const bool paged = g_nAB > 1;
    m_pPrev->setVisible(paged);
    m_pNext->setVisible(paged);
    m_pPageText->setVisible(paged);
}

void DepotUI::AddDepotItem(TClientItem* item) {
    if (!item) return;
    // The pointer is queued before the request goes out, so the record can still be found while
    // the request is under way.
    g_StorageSendQueue.push_back(item);
    SendUserStorageItem(int(g_nCurMerchant), item->ItemId, ItemName(*item));
}

// The button text names what the next press does: with the mode on it offers to cancel, otherwise
// to switch it on.
void DepotUI::SetQuickMode(bool on) {
    m_bQuickMode = on;
    m_pQuickText->setString(on ? "取消选中" : "快速存取");
}

void DepotUI::Open() {
    setPosition(0, 120);
    setVisible(true);
    m_pSelectFrame->setVisible(false);
    if (auto* bag = dynamic_cast<BackPackUI*>(UIManagerEx::GetInstance()->GetUI(UI_BACKPACK))) bag->RefreshOpen();
    SetQuickMode(m_bQuickMode);
}

// Leaves m_pPressed set, because TouchUp still resets the close button's scale through it after
// the switch.
void DepotUI::Close() {
    SetQuickMode(false);
    m_pSelectFrame->setVisible(false);
    setVisible(false);
}

bool DepotUI::TouchDown(engine::Touch* touch) {
    // A second finger is swallowed while one node is held; the first press keeps its node and
    // touch id.
    if (m_pPressed) return true;
    for (engine::Node* node : m_TouchNodes) {
        const bool icon = node->getTag() == kIconTag;
        // An icon is hit through its whole cell, but only while visible, so an empty cell can't
        // start a drag.
        const bool hit = icon ? node->isVisible() && IsTouchInside(node->getParent(), touch)
                              : node->isVisible() && IsTouchInside(node, touch);
        if (!hit) continue;
        m_pPressed = node;
        m_nPressedTouch = touch->getId();
    }
    if (!m_pPressed) return false;
    if (m_pPressed->getTag() == kIconTag) m_pPressed->setGlobalZOrder(100);
    else m_pPressed->setScale(kPressedScale);
    return true;
}

void DepotUI::TouchMove(engine::Touch* touch) {
    if (!m_pPressed || touch->getId() != m_nPressedTouch || m_pPressed->getTag() != kIconTag) return;
    m_pSelectFrame->setVisible(false);
    itemwindows::FollowTouch(m_pPressed, this, touch);
}

// Moves the record from its cell to g_TakeBackItemWait and asks the merchant for it. Returns false
// for a negative index, an empty cell or a request still waiting. Call it only while m_pPressed is
// the icon of that cell, since that icon gets hidden.
bool DepotUI::TakeBack(int index) {
    TClientItem* item = index >= 0 ? g_SaveItemList[index] : nullptr;
    if (!item) return false;
    // One item waits for its answer at a time: the waiting slot holds the
    // only pointer to its record.
    if (g_TakeBackItemWait) {
        replywindows::FloatingLine(CharsetConvert::u2a("上一件物品正在取回，请稍候"));
        return false;
    }
    g_TakeBackItemWait = item;
    SendUserTakeBackStorageItem(int(g_nCurMerchant), item->ItemId, ItemName(*item));
    g_SaveItemList[index] = nullptr;
    m_pPressed->setVisible(false);
    return true;
}

// Ends an icon press. Cells are tested rather than icons, because the dragged icon has left its
// place. Its own cell means a tap, or a take-back in quick mode; another cell means a swap; a
// release over the bag takes the item out.
bool DepotUI::ReleaseIcon(engine::Touch* touch) {
    engine::Node* pressed = m_pPressed;
    const int from = IndexOf(pressed);
    bool finished = false;
    for (engine::Node* node : m_TouchNodes) {
        if (node->getTag() != kIconTag || !IsTouchInside(node->getParent(), touch)) continue;
        if (node == pressed) {
            if (m_bQuickMode) {
                TakeBack(from);
                finished = true;
                break;
            }
            itemwindows::PlaceSelectFrame(m_pSelectFrame.get(), node->getParent());
            m_pSelectFrame->setVisible(true);
            m_bTapPending = true;
            // The tooltip waits 0.3 seconds; m_bTapPending stays true until then and keeps the
            // select frame from being hidden below.
            scheduleOnce([this, node](float dt) { ClickCallback(dt, node); }, kTapDelay, kTapKey);
            continue;
        }
        const int to = IndexOf(node);
        auto* a = static_cast<engine::Sprite*>(pressed);
        auto* b = static_cast<engine::Sprite*>(node);
        std::swap(g_SaveItemList[from], g_SaveItemList[to]);
        // The references keep both frames alive while the sprites exchange them.
        engine::RefPtr<engine::SpriteFrame> frameA = a->getSpriteFrame(), frameB = b->getSpriteFrame();
        if (frameB) a->setSpriteFrame(frameB.get());
        if (frameA) b->setSpriteFrame(frameA.get());
        // A drop on an empty cell moves the item, so visibility moves with it; between two filled
        // cells both icons stay visible.
        if (!b->isVisible()) {
            b->setVisible(true);
            a->setVisible(false);
        }
        finished = true;
        break;
    }
    if (!finished) {
        UIBase* under = UIManagerEx::GetInstance()->CheckUICollision(pressed, touch, UI_DEPOT);
        if (under && under->getTag() == UI_BACKPACK) TakeBack(from);
    }
    if (!m_bTapPending) m_pSelectFrame->setVisible(false);
    pressed->setPosition(kIconHome);
    pressed->setGlobalZOrder(0);
    pressed->setScale(1.0f);
    m_pPressed = nullptr;
    m_nPressedTouch = -1;
    return true;
}

bool DepotUI::TouchUp(engine::Touch* touch) {
    if (!m_pPressed || touch->getId() != m_nPressedTouch) return false;
    const int merchant = int(g_nCurMerchant);
    switch (m_pPressed->getTag()) {
    case kCloseTag: UIManagerEx::GetInstance()->Close(UI_DEPOT); break;
    case kPrevTag:
        if (g_nAB >= 2 && g_nBA >= 1) SendMerchantDlgSelect(merchant, "@getPreviouspage");
        break;
    case kNextTag:
        // With three pages the last index is 2, and 2 + 1 < 3 fails, so nothing is sent from the
        // last page.
        if (g_nAB >= 2 && g_nBA + 1 < g_nAB) SendMerchantDlgSelect(merchant, "@getnextpage");
        break;
    case kQuickTag: SetQuickMode(!m_bQuickMode); break;
    // Returns at once because ReleaseIcon does its own reset of the press state.
    case kIconTag: return ReleaseIcon(touch);
    default: break;
    }
    m_pPressed->setScale(1.0f);
    m_pPressed = nullptr;
    m_nPressedTouch = -1;
    return true;
}

void DepotUI::ClickCallback(float, engine::Node* icon) {
    if (!m_bTapPending) return;
    m_bTapPending = false;
    engine::log("singleClickItem");
    const int index = IndexOf(icon);
    // Looked up again after the delay, since the cell may have been emptied in the meantime.
    if (index < 0 || !g_SaveItemList[index]) return;
    itemwindows::ShowItemTip(*g_SaveItemList[index], icon->getParent()->convertToWorldSpaceAR(icon->getPosition()), 0);
}
