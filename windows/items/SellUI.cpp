/*
 * Runs one window that handles a single bag item, with the window's tag choosing the label and the
 * request sent. A dropped item is held in g_SellDlgItem; selling and repair then ask the merchant
 * for a price, and RefreshData shows the text kept in g_sSellPriceStr. OK sends the item's id and
 * name and leaves the item in the window. Replacing, dragging out, opening and closing all go
 * through ReturnSellItemToBag, which can refuse, so its result has to be tested before the pointer
 * is overwritten.
 */
#include "windows/items/SellUI.h"

#include <cstdlib>

#include "core/CharsetConvert.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutLoader.h"
#include "messages/ItemMessages.h"
#include "messages/MerchantReplies.h"
#include "net/GameRequests.h"
#include "scene/ItemLists.h"
#include "scene/QuickSlots.h"
#include "ui/UIManagerEx.h"
#include "windows/items/ItemIcons.h"

namespace {

constexpr float kPressedScale = 0.8f;

void RefreshBag() {
    if (UIBase* bag = UIManagerEx::GetInstance()->GetUI(UI_BACKPACK)) bag->RefreshData();
}

} // namespace

bool ReturnSellItemToBag() {
    if (!g_SellDlgItem) return true;
    // The slot test comes first, so AddItemBag runs only for an item the bag does not hold yet and
    // no second entry is made.
    if (BagSlotOf(g_SellDlgItem) < 0 && !AddItemBag(g_SellDlgItem)) {
        engine::log("sell window: the bag is full, the item stays in the window");
        return false;
    }
    // Cleared only once the bag has the item; on false both the item and its price are as before.
    g_SellDlgItem = nullptr;
    g_sSellPriceStr.clear();
    return true;
}

engine::RefPtr<SellUI> SellUI::createNode() { return MakeInitialised<SellUI>(); }

// Fails when a named widget is missing, which lets the other methods use these pointers without
// testing them.
bool SellUI::init() {
    setVisible(false);
    m_pRoot = engine::ui::LayoutLoader::createNode("Sell.csb");
    engine::Node* back = m_pRoot ? m_pRoot->getChildByName("backGround") : nullptr;
    if (!back) {
        engine::log("Sell.csb: backGround missing");
        return false;
    }
    m_pOk = back->getChildByName("OK_btn");
    m_pClose = back->getChildByName("Close");
    m_pPrice = back->getChildByNameAs<engine::ui::Text>("price_text");
    m_pIcon = back->getChildByNameAs<engine::Sprite>("Icon");
    if (!m_pOk || !m_pClose || !m_pPrice || !m_pIcon) {
        engine::log("Sell.csb: OK_btn, Close, price_text or Icon missing");
        return false;
    }
    m_pOk->setTag(kOkTag);
    m_pClose->setTag(kCloseTag);
    m_pIcon->setTag(kIconTag);
    // TouchUp puts the icon back here after a drag, wherever it was dropped.
    m_IconHome = m_pIcon->getPosition();
    m_TouchNodes = {m_pOk, m_pClose, m_pIcon};
    setContentSize(back->getContentSize());
    addChild(m_pRoot.get());
    return true;
}

void SellUI::SetLabel(const std::string& gbk) { m_pPrice->setString(CharsetConvert::a2u(gbk.c_str())); }

void SellUI::InitByType() {
    if (getTag() == UI_EXCHANGE) SetLabel("");
    else SetLabel(CharsetConvert::u2a(getTag() == UI_SELL ? "售价:" : "修理:"));
}

void SellUI::RefreshData() {
    if (!g_SellDlgItem) {
        m_pIcon->setVisible(false);
    } else if (auto frame = itemwindows::BagIconFrame(*g_SellDlgItem)) {
        m_pIcon->setSpriteFrame(frame.get());
        m_pIcon->setVisible(true);
    }
    switch (getTag()) {
    case UI_SELL: SetLabel(CharsetConvert::u2a("售价:") + g_sSellPriceStr); break;
    case UI_REPAIR: SetLabel(CharsetConvert::u2a("修理:") + g_sSellPriceStr); break;
    // The exchange window asks for no price, so the item's name takes the place of one.
    case UI_EXCHANGE: SetLabel(g_SellDlgItem ? ItemName(*g_SellDlgItem) : std::string()); break;
    default: break;
    }
}

void SellUI::TakeItem(TClientItem* item) {
    // The item just left the bag, so the one in the window finds room there.
    if (!ReturnSellItemToBag()) {
        // The dropped item is given up here. Callers must compare its pointer with g_SellDlgItem
        // before they read it again.
        AddItemBagOrFree(item);
        RefreshBag();
        return;
    }
    RefreshBag();
    g_SellDlgItem = item;
}

void SellUI::AddSellItem(TClientItem* item) {
    if (!item) return;
    TakeItem(item);
    // On a refusal g_SellDlgItem is still the earlier item, so no query goes out for the one sent
    // back.
    if (g_SellDlgItem == item) SendQueryPrice(int(g_nCurMerchant), item->ItemId, ItemName(*item));
}

void SellUI::AddRepairItem(TClientItem* item) {
    if (!item) return;
    TakeItem(item);
    if (g_SellDlgItem == item) SendQueryRepairCost(int(g_nCurMerchant), item->ItemId, ItemName(*item));
}

void SellUI::RemoveSellItem(TClientItem* item) {
    if (!item) return;
    TakeItem(item);
    RefreshData();
}

bool SellUI::ImpactCheck(engine::Node* icon, engine::Touch*) {
    char* end = nullptr;
    const long slot = icon ? std::strtol(icon->getName().c_str(), &end, 10) : -1;
    // A name without leading digits leaves end at its start and is rejected; otherwise strtol's 0
    // would pass for slot 0. The name "7" gives slot 7.
    if (!icon || end == icon->getName().c_str() || slot < 0 || slot >= kBagSlots) return false;
    AddSellItem(QuickSlot_Detach(int(slot), true));
    RefreshBag();
    return true;
}

void SellUI::Open() {
    if (g_SellDlgItem && ReturnSellItemToBag()) RefreshData();
    RefreshBag();
    const engine::Size size = getContentSize();
    UIBase* npc = UIManagerEx::GetInstance()->GetUI(UI_TALKNPC);
    if (npc && npc->isVisible()) {
        setPosition(npc->getPositionX(), npc->getPositionY() - size.height);
    } else {
        const engine::Size screen = engine::Director::getInstance().getVisibleSize();
        // With a screen 640 high and a window 300 high, y is 640 - 410 = 230.
        setPosition(10, float(int(screen.height - (size.height + 110))));
    }
    setVisible(true);
    // Runs last, so the window opens with the bare label and no price after it.
    InitByType();
}

void SellUI::Close() {
    setVisible(false);
    // With a full bag the item stays held while the window is hidden, and the next Open tries
    // again.
    if (g_SellDlgItem && ReturnSellItemToBag()) {
        RefreshData();
        RefreshBag();
    }
    m_pIcon->setVisible(false);
}

bool SellUI::TouchDown(engine::Touch* touch) {
    // The loop runs on after a hit, so where widgets overlap the last one in the list wins, which
    // is the icon.
    for (engine::Node* node : m_TouchNodes) {
        if (!node->isVisible() || !IsTouchInside(node, touch)) continue;
        m_pPressed = node;
    }
    if (!m_pPressed) return false;
    if (m_pPressed == m_pIcon) m_pIcon->setGlobalZOrder(100);
    else m_pPressed->setScale(kPressedScale);
    return true;
}

void SellUI::TouchMove(engine::Touch* touch) {
    if (m_pPressed == m_pIcon) itemwindows::FollowTouch(m_pIcon, this, touch);
}

bool SellUI::TouchUp(engine::Touch* touch) {
    if (!m_pPressed) return false;
    switch (m_pPressed->getTag()) {
    case kCloseTag:
        Close();
        m_pPressed->setScale(1.0f);
        break;
    case kIconTag: {
        // Tested before the icon is moved home, while it is still where the finger left it.
        UIBase* under = UIManagerEx::GetInstance()->CheckUICollision(m_pIcon, touch, static_cast<UINAME>(getTag()));
        if (under && under->getTag() == UI_BACKPACK && ReturnSellItemToBag()) {
            RefreshData();
            RefreshBag();
        }
        m_pIcon->setPosition(m_IconHome);
        m_pIcon->setGlobalZOrder(0);
        break;
    }
    case kOkTag:
        if (g_SellDlgItem) {
            const int id = g_SellDlgItem->ItemId;
            const std::string name = ItemName(*g_SellDlgItem);
            const int npc = int(g_nCurMerchant);
            if (getTag() == UI_SELL) SendSellItem(npc, id, name);
            else if (getTag() == UI_REPAIR) SendRepairItem(npc, id, name);
            else if (getTag() == UI_EXCHANGE) SendUPItem(npc, id, name);
        }
        m_pPressed->setScale(1.0f);
        break;
    default:
        break;
    }
    m_pPressed = nullptr;
    return true;
}
