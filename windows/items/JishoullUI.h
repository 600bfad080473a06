#pragma once
// The consignment window (window 25): the list of sellers and a seller's
// shelf to buy from, the put-on-sale panel with a grid of the bag's items,
// and the own shelf with its take-down buttons and its on-sale switch. The
// server keeps the shelves; the window sends the requests and shows the
// lists and results the server sends back.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "messages/BodyRecords.h"
#include "messages/TStdItem.h"
#include "scene/ItemLists.h"
#include "ui/UIBase.h"

// Occupied entries of the consignment shelf shown (g_ShowItem), 0 to 20.
int Xiaoliang();
// Occupied bag slots, 0 to 46; the bag has room while it is 45 or less.
int MaxBak();
// Copies the item into the first empty shelf entry; false when all 20 are taken.
bool Addshopitem(TClientItem* item, int price, int currency);

class JishoullUI : public UIBase, public ConsignmentWindowCalls {
public:
    enum Tag : int {
        kCloseTag = 100,
        kSellersTabTag = 102,
        kSaleTabTag = 104,
        kOwnTabTag = 105,
        kDialogCancelTag = 106,
        kDialogOkTag = 107,
        kShelfListTag = 108,
        kSellerListTag = 109,
        kBagListTag = 111,
        kMarkerTag = 112,
        kSaleNameTag = 113,
        kSaleIconTag = 114,
        kMinusTag = 115,
        kPlusTag = 116,
        kGoldTag = 117,
        kIngotTag = 118,
        kCharmTag = 119,
        kSaleCancelTag = 120,
        kSaleOkTag = 121,
        kSaleCloseTag = 122,
        kToggleTag = 125,
    };
    // Tags inside the rows and cells the window builds.
    enum RowTag : int { kRowName = 1, kRowBuy = 2, kRowImage = 3, kRowTakeDown = 4, kCellMarker = 1000 };
    static constexpr int kShelfSize = 20;

    static engine::RefPtr<JishoullUI> createNode();
    bool init();

    bool TouchDown(engine::Touch* touch) override;
    void TouchMove(engine::Touch* touch) override;
    bool TouchUp(engine::Touch* touch) override;
    void Open() override;
    void Close() override;

    // Mode 1 builds the bag grid, mode 2 puts the sale panels away; every
    // mode refreshes the money.
    void RefreshData(int mode, const std::string& text) override;
    using UIBase::RefreshData;
    // Kind 1 chooses a bag item for sale, 2 shows a bag item's tooltip, 3 a shelf item's.
    void ClickItem(engine::Ref* node, int itemId, int kind);
    void guanbi(int how);
    // Kind 1: the seller list text; 2: the shelf from g_ShowItem; an ItemId
    // (10001 or more): that item left the shelf.
    void RefreshDataXE(int kind, const std::string& text) override;
    // A result of putting on sale (count, ItemId) or of the on-sale switch (2, 2 / 3, 3).
    void Successful(int a, int b) override;
    void ShopData(int unused, int itemId);

    // ---- widgets and state, for the tests
    engine::Node* GetNode(int tag) const;
    engine::ui::ListView* GetSellerList() const { return m_pSellers; }
    engine::ui::ListView* GetShelfList() const { return m_pShelf; }
    engine::ui::ListView* GetBagList() const { return m_pBagList; }
    engine::Node* GetSalePanel() const { return m_pSalePanel; }
    engine::Node* GetSaleFrame() const { return m_pSaleFrame; }
    engine::Node* GetBuyDialog() const { return m_pDialog; }
    engine::ui::Text* GetBuyDialogText() const { return BuyDialogText; }
    engine::ui::Text* GetSaleNameText() const { return SaleNameText; }
    engine::Sprite* GetSaleIcon() const { return SaleIcon; }
    engine::ui::Text* GetShelfCountText() const { return ShelfCountText; }
    engine::ui::Text* GetSellToggleText() const { return SellToggleText; }
    engine::ui::TextField* GetPriceField() const { return m_pPrice; }
    engine::ui::Text* GetMoneyText(int which) const;
    const std::vector<engine::Sprite*>& GetBagCells() const { return BagCells; }
    const std::vector<engine::Node*>& GetShelfButtons() const { return ShelfButtons; }
    const std::string& GetSellerName() const { return SellerName; }
    int GetSaleCurrency() const { return SaleCurrency; }
    int GetSellingFlag() const { return SellingFlag; }
    int GetChosenItemId() const { return ChosenItemId; }

private:
    void PutAway(engine::Node* node);
    void PlaceShown(engine::Node* node, engine::Vec2 at);
    void ShowTicks(int currency);
    void ClearSaleChoice();
    void AskOwnShelf();
    void AddShelfRow(const SmyshopItem& entry, bool own);
    bool OwnShelf() const;
    bool InList(engine::Node* list, engine::Vec2 windowPoint) const;
    void TapSeller(engine::Touch* touch);
    void TapBagGrid(engine::Touch* touch);
    void TapShelf(engine::Touch* touch);
    void PressButton(engine::Node* node);
    void ShowTip(const TClientItem& item, engine::Vec2 world);

    engine::Node* PressedNode = nullptr;
    std::string SellerName;
    int32_t ChosenItemId = 0;
    int32_t SaleCurrency = 0;
    int32_t SellingFlag = 0;
    int64_t LastOpenRequestTime = -1000000;
    std::vector<engine::Node*> TouchNodes;
    std::vector<engine::Sprite*> BagCells;
    std::vector<engine::Node*> ShelfButtons;

    engine::ui::Text* SellToggleText = nullptr;
    engine::ui::Text* ShelfCountText = nullptr;
    engine::ui::Text* SaleNameText = nullptr;
    engine::Sprite* SaleIcon = nullptr;
    engine::ui::Text* BuyDialogText = nullptr;

    engine::RefPtr<engine::Node> m_pRoot;
    engine::Node* m_pBackground = nullptr;
    engine::ui::Widget* m_pShelfTemplate = nullptr;
    engine::ui::Widget* m_pSellerTemplate = nullptr;
    engine::Node* m_pToggle = nullptr;
    engine::Node* m_pSaleFrame = nullptr;
    engine::Node* m_pMarker = nullptr;
    engine::ui::ListView* m_pBagList = nullptr;
    engine::Node* m_pSalePanel = nullptr;
    engine::Node* m_pTicks[3] = {};
    engine::Node* m_pChecks[3] = {};
    engine::ui::TextField* m_pCount = nullptr;
    engine::ui::TextField* m_pPrice = nullptr;
    engine::ui::ListView* m_pSellers = nullptr;
    engine::ui::ListView* m_pShelf = nullptr;
    engine::Node* m_pDialog = nullptr;
    engine::ui::Text* m_pMoney[3] = {};
    bool m_bMoving = false;
};
