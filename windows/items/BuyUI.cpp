/*
 * Lists a merchant's goods and turns a tap on a row into a buy request, a request for its detail
 * list, or an item tip. RefreshData builds the rows from MenuList and tags each row and its button
 * with the list index, which is how the later steps find the goods again. After a change to
 * MenuList the rows must therefore be rebuilt. The window routes touches itself: TouchDown picks
 * the list or the close button, TouchMove decides whether the press is a scroll, and TouchUp acts
 * on what is left as a tap.
 */
#include "windows/items/BuyUI.h"

#include <cmath>

#include "core/CharsetConvert.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "images/ImageLibs.h"
#include "messages/MerchantReplies.h"
#include "net/GameRequests.h"
#include "ui/UIManagerEx.h"
#include "windows/items/ItemIcons.h"

namespace {

constexpr float kPressedScale = 0.9f;
constexpr float kSwipeSlack = 2;

void SetText(engine::Node* row, const char* name, const std::string& gbk) {
    if (auto* t = row->getChildByNameAs<engine::ui::Text>(name)) t->setString(CharsetConvert::a2u(gbk.c_str()));
}

} // namespace

engine::RefPtr<BuyUI> BuyUI::createNode() { return MakeInitialised<BuyUI>(); }

bool BuyUI::init() {
    setVisible(false);
    m_pRoot = engine::ui::LayoutLoader::createNode("Buy.csb");
    engine::Node* back = m_pRoot ? m_pRoot->getChildByName("backGround") : nullptr;
    m_pClose = back ? back->getChildByName("close_btn") : nullptr;
    m_pTemplate = back ? back->getChildByNameAs<engine::ui::Widget>("itembuy") : nullptr;
    m_pList = back ? back->getChildByNameAs<engine::ui::ListView>("ListView") : nullptr;
    // One missing node fails the whole window, which is why the other methods use these pointers
    // without a null test.
    if (!m_pClose || !m_pTemplate || !m_pList) {
        engine::log("Buy.csb: close_btn, itembuy or ListView missing");
        return false;
    }
    m_pClose->setTag(kCloseTag);
    m_pTemplate->setVisible(false);
    m_pList->setTag(kListTag);
    m_pList->setScrollBarEnabled(false);
    m_TouchNodes = {m_pList, m_pClose};
    setContentSize(back->getContentSize());
    addChild(m_pRoot.get());
    return true;
}

void BuyUI::RefreshData() {
    m_pList->removeAllItems();
    for (size_t i = 0; i < MenuList.size(); ++i) {
        const TGoodsRow* goods = MenuList[i];
        // A null entry gets no row, yet the index still counts on, so tags keep matching MenuList:
        // with entry 1 null the rows are tagged 0 and 2.
        if (!goods) continue;
        engine::RefPtr<engine::ui::Widget> row = m_pTemplate->clone();
        row->setVisible(true);
        row->setTag(int(i));
        SetText(row.get(), "name", goods->GoodsName);
        SetText(row.get(), "price", CharsetConvert::u2a("金币: ") + std::to_string(goods->GoodsPrice));
        // A negative durability leaves the line empty, while 0 is printed as a real value.
        SetText(row.get(), "last", goods->GoodsDurability < 0
                                       ? std::string()
                                       : CharsetConvert::u2a("持久: ") + std::to_string(goods->GoodsDurability));
        if (engine::Node* sel = row->getChildByName("sel")) sel->setVisible(false);
        engine::Node* icon = row->getChildByName("icon");
        if (auto frame = itemwindows::LibraryFrame(g_WBagItemImages, goods->GoodsIcon); frame && icon) {
            auto picture = engine::Sprite::createWithSpriteFrame(frame.get());
            const engine::Size s = icon->getContentSize();
            picture->setPosition(s.width / 2, s.height / 2);
            icon->addChild(picture.get());
        }
        if (auto* button = row->getChildByNameAs<engine::ui::Widget>("Button")) {
            // ClickButtonItem sees just the button, so the button needs the index as well as the
            // row.
            button->setTag(int(i));
            button->addClickEventListener([this](engine::Ref* sender) { ClickButtonItem(sender); });
        }
        m_pList->pushBackItem(row.get());
    }
    m_pList->jumpToTop();
}

void BuyUI::ClickButtonItem(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const int64_t now = itemwindows::NowMs();
    // After a click at 1000 ms one at 1500 is dropped, since the gap must exceed 500, and one at
    // 1501 passes. The time is stored before the index test, so a click that finds no goods also
    // starts the interval.
    if (now - m_nLastBuy <= kBuyIntervalMs) return;
    m_nLastBuy = now;
    const int index = button->getTag();
    if (index < 0 || size_t(index) >= MenuList.size() || !MenuList[size_t(index)]) return;
    const TGoodsRow& goods = *MenuList[size_t(index)];
    if (goods.SubMenuCount < 1) SendBuyItem(int(g_nCurMerchant), goods.StockIndex, goods.GoodsName);
    else SendGetDetailItem(int(g_nCurMerchant), 0, goods.GoodsName);
}

void BuyUI::Open() {
    const engine::Size size = getContentSize();
    UIBase* npc = UIManagerEx::GetInstance()->GetUI(UI_TALKNPC);
    // Hangs its own height below the visible talk window. Without one it stands at x 10, and a 400
    // high window on a 640 high screen gets y 640 - 510 = 130.
    if (npc && npc->isVisible()) {
        setPosition(npc->getPositionX(), npc->getPositionY() - size.height);
    } else {
        const engine::Size screen = engine::Director::getInstance().getVisibleSize();
        setPosition(10, float(int(screen.height - (size.height + 110))));
    }
    setVisible(true);
}

bool BuyUI::TouchDown(engine::Touch* touch) {
    // The loop runs on after a hit, so the last match wins: the close button stands after the list
    // and takes the touch where both lie under it.
    for (engine::Node* node : m_TouchNodes) {
        if (!node->isVisible() || !IsTouchInside(node, touch)) continue;
        m_pPressed = node;
    }
    if (!m_pPressed) return false;
    if (m_pPressed == m_pClose) m_pClose->setScale(kPressedScale);
    else m_pList->onTouchBegan(touch);
    m_bMoved = false;
    return true;
}

void BuyUI::TouchMove(engine::Touch* touch) {
    // A drag past the slack, up, down or sideways, scrolls the list; within
    // it the press stays a tap on its row.
    if (!m_pPressed || m_pPressed != m_pList) return;
    // Once m_bMoved is set the slack is no longer asked, so a finger coming back to its start
    // still scrolls.
    if (!m_bMoved && !MovedPastSlack(touch, kSwipeSlack)) return;
    m_pList->onTouchMoved(touch);
    m_bMoved = true;
}

bool BuyUI::TouchUp(engine::Touch* touch) {
    if (!m_pPressed) return false;
    if (m_pPressed == m_pList) {
        // The list was given the start of this touch, so it must also get the end, whether it was
        // a scroll or a tap.
        m_pList->onTouchEnded(touch);
        if (m_bMoved) {
            m_bMoved = false;
            m_pPressed = nullptr;
            return true;
        }
        for (engine::ui::Widget* row : m_pList->getItems()) {
            if (engine::Node* sel = row->getChildByName("sel")) sel->setVisible(false);
        }
        for (engine::ui::Widget* row : m_pList->getItems()) {
            if (row->getTag() < 0 || !IsTouchInside(row, touch)) continue;
            if (engine::Node* sel = row->getChildByName("sel")) sel->setVisible(true);
            // The row's buy button takes its tap here: the window routes the touches.
            engine::Node* button = row->getChildByName("Button");
            if (button && IsTouchInside(button, touch)) ClickButtonItem(button);
            // A tap on the icon part of a detail row shows the row's item.
            const float x = row->convertToNodeSpace(touch->getLocation()).x;
            const size_t index = size_t(row->getTag());
            // Measured from the row's own left edge: x 69 shows the tip, x 70 does not. Rows
            // beyond the end of g_MenuItemList, or with a null record there, show none.
            if (x < kIconPart && index < g_MenuItemList.size() && g_MenuItemList[index]) {
                const engine::Vec2 at =
                    row->getParent()->convertToWorldSpaceAR(row->getPosition()) + engine::Vec2(33, 33);
                itemwindows::ShowItemTip(*g_MenuItemList[index], at, 0);
            }
        }
    } else if (m_pPressed == m_pClose) {
        UIManagerEx::GetInstance()->Close(UI_BUY);
    }
    m_pPressed->setScale(1.0f);
    m_pPressed = nullptr;
    return true;
}
