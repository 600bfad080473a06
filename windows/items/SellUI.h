#pragma once
// The merchant's sell (window 9), repair (10) and item-exchange (22)
// windows: one class, told apart by the window id. An item dragged from the
// bag is priced by the merchant (sell, repair) and sold, repaired or
// exchanged with the OK button; it can be dragged back to the bag. The item
// in the window is g_SellDlgItem, the merchant's answer g_sSellPriceStr.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "messages/TStdItem.h"
#include "ui/UIBase.h"

class SellUI : public UIBase {
public:
    enum Tag : int { kOkTag = 100, kIconTag = 101, kCloseTag = 102 };

    static engine::RefPtr<SellUI> createNode();
    bool init();

    bool TouchDown(engine::Touch* touch) override;
    void TouchMove(engine::Touch* touch) override;
    bool TouchUp(engine::Touch* touch) override;
    void Open() override;
    void Close() override;
    void RefreshData() override;
    // Takes the bag item of the slot named by the icon, as AddSellItem does.
    bool ImpactCheck(engine::Node* icon, engine::Touch* touch) override;

    // The bag's drops: on the sell, repair and exchange windows.
    void AddSellItem(TClientItem* item);
    void AddRepairItem(TClientItem* item);
    void RemoveSellItem(TClientItem* item);
    void InitByType();

    // ---- widgets, for the tests
    engine::Node* GetOkButton() const { return m_pOk; }
    engine::Node* GetCloseButton() const { return m_pClose; }
    engine::Sprite* GetIcon() const { return m_pIcon; }
    engine::ui::Text* GetPriceText() const { return m_pPrice; }

private:
    // The item dropped on the window replaces the one there, which goes back
    // to the bag; when it cannot, the dropped item goes back instead.
    void TakeItem(TClientItem* item);
    void SetLabel(const std::string& gbk);

    engine::RefPtr<engine::Node> m_pRoot;
    engine::Node* m_pOk = nullptr;
    engine::Node* m_pClose = nullptr;
    engine::ui::Text* m_pPrice = nullptr;
    engine::Sprite* m_pIcon = nullptr;
    engine::Vec2 m_IconHome;
    std::vector<engine::Node*> m_TouchNodes;
    engine::Node* m_pPressed = nullptr;
};

// Gives g_SellDlgItem back to the bag (or forgets it when the bag holds it
// already) and forgets the price; a full bag leaves the item where it is (it
// is never lost). True when the window holds no item afterwards.
bool ReturnSellItemToBag();
