/*
 * Shows both sides of a player trade and turns touches into requests to the server. Init binds the
 * widgets of the layout once, and the later methods use them without null checks. A dropped item
 * is parked in g_DealDlgItem by AddTradeItem and offered to the server; the cells are drawn from
 * g_DealItems and g_DealRemoteItems when RefreshData runs. A touch is claimed in TouchDown and
 * acted on in TouchUp, with the widget tag choosing the action and the cell name choosing the
 * item.
 */
#include "windows/items/TransactionUI.h"

#include <cstdlib>

#include "actors/Actor.h"
#include "core/CharsetConvert.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/LayoutLoader.h"
#include "messages/GroupMessages.h"
#include "net/GameRequests.h"
#include "scene/ItemLists.h"
#include "scene/SceneGlobals.h"
#include "ui/UIManagerEx.h"
#include "windows/items/ItemIcons.h"

namespace {

constexpr float kPressedScale = 0.85f;

} // namespace

engine::RefPtr<TransactionUI> TransactionUI::createNode() { return MakeInitialised<TransactionUI>(); }

// Fails when the layout or a named widget is missing, so the other methods can rely on the
// pointers set here.
bool TransactionUI::init() {
    setVisible(false);
    m_pRoot = engine::ui::LayoutLoader::createNode("Transaction.csb");
    engine::Node* back = m_pRoot ? m_pRoot->getChildByName("backGround") : nullptr;
    if (!back) {
        engine::log("Transaction.csb: backGround missing");
        return false;
    }
    m_pClose = back->getChildByName("CloseBtn");
    m_pOwnName = back->getChildByNameAs<engine::ui::Text>("UserName");
    m_pPartnerName = back->getChildByNameAs<engine::ui::Text>("YserName");
    m_pPartnerGold = back->getChildByNameAs<engine::ui::Text>("GoldText");
    // The lock labels carry a leading space in the layout, and the lookup needs the exact name.
    m_pPartnerLock = back->getChildByNameAs<engine::ui::Text>(" Text_D");
    m_pOwnLock = back->getChildByNameAs<engine::ui::Text>(" Text_Z");
    m_pGoldField = back->getChildByNameAs<engine::ui::TextField>("TextField");
    m_pTrade = back->getChildByName("TradeBtn");
    engine::Node* partner = back->getChildByName("Container");
    engine::Node* own = back->getChildByName("Containel");
    if (!m_pClose || !m_pOwnName || !m_pPartnerName || !m_pPartnerGold || !m_pPartnerLock || !m_pOwnLock ||
        !m_pGoldField || !m_pTrade || !partner || !own) {
        engine::log("Transaction.csb: a named widget is missing");
        return false;
    }
    m_pClose->setTag(kCloseTag);
    m_pTrade->setTag(kTradeTag);
    // The buttons come before the cells, and TouchDown takes the first widget hit.
    m_TouchNodes = {m_pClose, m_pTrade};
    m_pGoldField->setCursorEnabled(true);
    // Typed gold goes out when the field loses the keyboard, not with each key.
    m_pGoldField->addEventListener([this](engine::Ref*, engine::ui::TextField::EventType type) {
        if (type == engine::ui::TextField::EventType::DETACH_WITH_IME) SendTypedGold();
    });
    const std::pair<engine::Node*, std::vector<engine::Node*>*> lists[] = {{partner, &m_PartnerCells},
                                                                        {own, &m_OwnCells}};
    // Side 0 is the partner and side 1 the own side. Both containers number their children from 0,
    // so the name is changed to a number unique in the window: child 3 of the own side becomes
    // "13", which ClickItem reads back.
    for (int side = 0; side < 2; ++side) {
        engine::Node* container = lists[side].first;
        for (size_t i = 0; i < container->getChildrenCount(); ++i) {
            engine::Node* cell = container->getChildByName(std::to_string(i));
            if (!cell) continue;
            cell->setTag(kCellTag);
            cell->setName(std::to_string(int(i) + side * kCells));
            // A cell stays hidden until ShowCells gives it an item, and TouchDown passes over
            // hidden cells.
            cell->setVisible(false);
            m_TouchNodes.push_back(cell);
            lists[side].second->push_back(cell);
        }
    }
    setContentSize(back->getContentSize());
    addChild(m_pRoot.get());
    return true;
}

// Index 13 gives place 3 of the own cells. Negative, too large or unfilled places give null.
engine::Node* TransactionUI::GetCell(int index) const {
    const std::vector<engine::Node*>& cells = index < kCells ? m_PartnerCells : m_OwnCells;
    const int i = index % kCells;
    return index >= 0 && index < 2 * kCells && i < int(cells.size()) ? cells[size_t(i)] : nullptr;
}

// An amount that parses to 0 sends nothing.
void TransactionUI::SendTypedGold() {
    if (const int amount = itemwindows::ParseAmount(m_pGoldField->getString())) SendDealChangeGold(amount);
}

// Kinds 2 and 3 only rewrite a label, which Open sets back; other kinds do nothing.
void TransactionUI::SetMoneyText(int kind) {
    if (kind == 1) SendTypedGold();
    else if (kind == 2) m_pOwnLock->setString("已锁定");
    else if (kind == 3) m_pPartnerLock->setString("已锁定");
}

void TransactionUI::SetNameText(const std::string& name) {
    if (!name.empty()) m_pOwnName->setString(CharsetConvert::a2u(name.c_str()));
}

void TransactionUI::AddTradeItem(TClientItem* item) {
    if (!item) return;
    if (g_DealDlgItem) {
        // The answers name no item: one offer waits at a time, and the item
        // of a second one goes back to the bag.
        engine::log("trade: an offered item still awaits its answer, the next one stays in the bag");
        AddItemBagOrFree(item);
        if (UIBase* bag = UIManagerEx::GetInstance()->GetUI(UI_BACKPACK)) bag->RefreshData();
        return;
    }
    // Parked before the request goes out, so that the answer finds the item.
    g_DealDlgItem = item;
    SendAddDealItem(item);
}

// The items array must hold at least kCells pointers; a null one hides its cell. A cell is shown
// only after its picture is set.
void TransactionUI::ShowCells(const std::vector<engine::Node*>& cells, TClientItem* const* items) {
    for (size_t i = 0; i < cells.size() && i < size_t(kCells); ++i) {
        engine::Node* cell = cells[i];
        if (!items[i]) {
            cell->setVisible(false);
            continue;
        }
        auto* icon = cell->getChildByNameAs<engine::Sprite>("icon");
        auto frame = itemwindows::BagIconFrame(*items[i]);
        if (!icon || !frame) continue;
        icon->setSpriteFrame(frame.get());
        cell->setVisible(true);
    }
}

// Does nothing while the window is hidden, so a refresh has to follow Open to fill the names and
// cells.
void TransactionUI::RefreshData() {
    if (!isVisible() || !g_MySelf) return;
    m_pOwnName->setString(CharsetConvert::a2u(g_MySelf->Name.c_str()));
    m_pPartnerName->setString(CharsetConvert::a2u(g_sDealWho.c_str()));
    m_pPartnerGold->setString(std::to_string(g_nDealRemoteGold));
    ShowCells(m_OwnCells, g_DealItems);
    ShowCells(m_PartnerCells, g_DealRemoteItems);
}

void TransactionUI::Open() {
    const engine::Size screen = engine::Director::getInstance().getVisibleSize();
    // Left edge, centred in height on a whole unit: screen height 641 and window height 400 give
    // 120.5, cut to 120.
    setPosition(0, float(int(screen.height / 2 - getContentSize().height / 2)));
    setVisible(true);
    m_pGoldField->setString("");
    m_pOwnLock->setString("未锁定");
    m_pPartnerLock->setString("未锁定");
}

// Only hides the window; the cancel request is sent by the close button in TouchUp.
void TransactionUI::Close() {
    m_pGoldField->setString("0");
    setVisible(false);
}

bool TransactionUI::TouchDown(engine::Touch* touch) {
    for (engine::Node* node : m_TouchNodes) {
        if (!IsTouchInside(node, touch)) continue;
        if (node->getParent() && !node->getParent()->isVisible()) continue;
        if (node->getTag() == kCellTag) {
            if (!node->isVisible()) continue;
            node->setGlobalZOrder(100);
        } else {
            node->setScale(kPressedScale);
        }
        m_pPressed = node;
        // TouchUp compares this id, so lifting another finger does not trigger the pressed widget.
        m_nPressedTouch = touch->getId();
        break;
    }
    return m_pPressed != nullptr;
}

bool TransactionUI::TouchUp(engine::Touch* touch) {
    if (!m_pPressed || touch->getId() != m_nPressedTouch) return false;
    switch (m_pPressed->getTag()) {
    case kCloseTag:
        SendCancelDeal();
        Close();
        break;
    case kTradeTag:
        // The second instance has another window tag, and its button sends nothing.
        if (getTag() == UI_TRANSACTION) SendDealEnd();
        break;
    case kCellTag:
        // The release may be over any cell, but the tip is for the cell that was pressed. A
        // release outside the cells shows none.
        for (engine::Node* node : m_TouchNodes) {
            if (node->getTag() != kCellTag || !IsTouchInside(node, touch)) continue;
            ClickItem(m_pPressed);
            m_pPressed = nullptr;
            return true;
        }
        break;
    default:
        break;
    }
    m_pPressed->setScale(1.0f);
    m_pPressed = nullptr;
    return true;
}

void TransactionUI::ClickItem(engine::Ref* cell) {
    auto* node = dynamic_cast<engine::Node*>(cell);
    if (!node) return;
    // Names 0 to 9 are partner places and 10 to 19 own ones: "13" reads g_DealItems[3].
    const int n = std::atoi(node->getName().c_str());
    const TClientItem* item = n <= 9 ? g_DealRemoteItems[n % kCells] : g_DealItems[n % kCells];
    if (!item) return;
    const engine::Vec2 at = node->getParent()->convertToWorldSpaceAR(node->getPosition()) + engine::Vec2(27, 27);
    itemwindows::ShowItemTip(*item, at, 0);
}
