#pragma once
// The mall window (window 13): six tabs, a two-column grid of offers, the
// selection panel with its quantity and total price, the player's gold and
// ingots, and a buy button that asks for confirmation first.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "ui/UIBase.h"

#include "messages/ReplyRecords.h"

// The page and the tab kind asked for (0 to 5) and the chosen offer's name (GBK; empty: none).
extern int32_t g_ShopPage;
extern int32_t g_ShopTypePage;

class MallUI : public UIBase, public MallWindowCalls {
public:
    enum Tag : int {
        kCloseTag = 100,
        kBuyTag = 104,
        kFirstTabTag = 105, // 105 .. 110, kinds 0 .. 5
        kSpecialTabTag = 110,
        kPlusTag = 111,
        kMinusTag = 112,
        kBigIconTag = 114,
        kGridTag = 116,
    };
    enum Shown : int { kShowsNone = -1, kShowsSpecial = 1, kShowsNormal = 2 };
    static constexpr int kTabs = 6;
    // The most pieces one purchase request carries.
    static constexpr int kMostPieces = 65535;

    static engine::RefPtr<MallUI> createNode();
    bool init();

    bool TouchDown(engine::Touch* touch) override;
    void TouchMove(engine::Touch* touch) override;
    bool TouchUp(engine::Touch* touch) override;
    void Open() override;
    void Close() override;
    void RefreshData() override;

    // (10, 10) resets the selection and the money, (4, 4) fills the grid with
    // the offers of the tab, (3, 3) with the special offers.
    void RefresIocnhData(int a, int b) override;
    void ReUI();
    void ClickButtonItem(engine::Ref* node);
    void BuyCallBack(int button);
    void ReArrangeUI() { m_nShown = kShowsNone; }

    // Unit price times quantity, in 64 bits.
    int64_t TotalPrice() const { return int64_t(m_nUnitPrice) * int64_t(m_nQuantity); }

    // ---- widgets and state, for the tests
    engine::Node* GetNode(int tag) const;
    engine::ui::ScrollView* GetGrid() const { return m_pGrid; }
    std::vector<engine::Node*> GetRows() const;
    engine::ui::Text* GetText(const char* name) const;
    engine::Sprite* GetBigIcon() const { return m_pBigIcon; }
    int GetQuantity() const { return m_nQuantity; }
    int GetUnitPrice() const { return m_nUnitPrice; }
    int GetShown() const { return m_nShown; }

private:
    const std::vector<TShopInfo*>& ShownList() const;
    void ShowTotal();
    void SelectOffer(engine::Touch* touch);
    void Buy();
    bool SetOfferPicture(engine::Node* image, const TShopInfo& offer);
    void EndTouch();

    int m_nShown = kShowsNone;
    int m_nQuantity = 1;
    int32_t m_nUnitPrice = 0;
    std::string m_sCurrency;
    engine::Size m_GridSize;
    engine::Node* m_pPressed = nullptr;
    bool m_bMoved = false;
    int64_t m_nLastTip = 0;
    std::vector<engine::Node*> m_TouchNodes;

    engine::RefPtr<engine::Node> m_pRoot;
    engine::Node* m_pBackground = nullptr;
    engine::ui::Widget* m_pRowTemplate = nullptr;
    engine::ui::ScrollView* m_pGrid = nullptr;
    engine::Sprite* m_pBigIcon = nullptr;
    engine::Node* m_pTabs[kTabs] = {};
    engine::ui::Text* m_pGold = nullptr;
    engine::ui::Text* m_pIngots = nullptr;
    engine::ui::Text* m_pQuantityText = nullptr;
    engine::ui::Text* m_pTotalText = nullptr;
};
