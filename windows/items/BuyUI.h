#pragma once
// The merchant's goods window (window 8): one row per entry of MenuList
// with icon, name, price, durability and a buy button. A row with a detail
// list asks for it instead of buying; the detail rows carry their full item
// records in g_MenuItemList.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/ui/ListView.h"
#include "ui/UIBase.h"

class BuyUI : public UIBase {
public:
    enum Tag : int { kCloseTag = 100, kListTag = 109 };
    static constexpr int64_t kBuyIntervalMs = 500;
    static constexpr float kIconPart = 70;

    static engine::RefPtr<BuyUI> createNode();
    bool init();

    bool TouchDown(engine::Touch* touch) override;
    void TouchMove(engine::Touch* touch) override;
    bool TouchUp(engine::Touch* touch) override;
    void Open() override;
    void Close() override { setVisible(false); }
    void RefreshData() override;

    void ClickButtonItem(engine::Ref* button);
    void ResetPage() {}
    void ClickCall(engine::Ref*) {}

    // ---- widgets, for the tests
    engine::ui::ListView* GetList() const { return m_pList; }
    engine::Node* GetCloseButton() const { return m_pClose; }
    void SetLastBuyTime(int64_t ms) { m_nLastBuy = ms; }

private:
    engine::RefPtr<engine::Node> m_pRoot;
    engine::Node* m_pClose = nullptr;
    engine::ui::Widget* m_pTemplate = nullptr;
    engine::ui::ListView* m_pList = nullptr;
    std::vector<engine::Node*> m_TouchNodes;
    engine::Node* m_pPressed = nullptr;
    bool m_bMoved = false;
    int64_t m_nLastBuy = 0;
};
