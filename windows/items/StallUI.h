#pragma once
// The stall window (window 16). In own-stall mode the player drops bag items
// on it, prices them one at a time (the server accepts each), names the
// stall and starts it, and later closes it to get the goods back. In browse
// mode it shows another player's stall and buys from it. Both modes share
// the ten-cell grid.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "messages/BodyRecords.h"
#include "messages/TStdItem.h"
#include "ui/UIBase.h"

// Currency of the next item put on the own stall: 1 (ingots) after Open and
// "Ingot", 0 (gold) after "Gold"; the accepted entry carries it as chosen.
extern uint8_t PERMEMRMODE;
// The price the last price check accepted, read when the server accepts the item.
extern int32_t g_myshopmeney;
// The stall name the player typed, kept when the server confirms the stall.
extern std::string MYshopname;

class StallUI : public UIBase, public StallWindowCalls {
public:
    enum Tag : int {
        kCloseTag = 100,
        kCellTag = 101,
        kBuyTag = 102,
        kStartTag = 103,
        kCancelTag = 104,
        kGoldTag = 105,
        kIngotTag = 106,
        kPriceTag = 107,
        kTakeOffTag = 108,
        kWaitingTag = 109,
        kBuyIconTag = 110,
    };
    static constexpr int kCells = 10;
    static constexpr size_t kMaxNameBytes = 40;

    static engine::RefPtr<StallUI> createNode() { return create(); }
    static engine::RefPtr<StallUI> create();
    bool init();

    bool TouchDown(engine::Touch* touch) override;
    void TouchMove(engine::Touch* touch) override;
    bool TouchUp(engine::Touch* touch) override;
    void Open() override;
    void Close() override;
    void Updata() override;
    void RefreshData() override;

    engine::Label* CreateCountLabel(engine::Sprite* sprite);
    bool SetItemIcon(engine::Sprite* sprite, uint16_t icon);
    void SetStackLabel(engine::Label* label, const TClientItem* item);
    void RefreshItemGrid();
    void ClickItem(engine::Ref* cell);
    // Builds and sends the stall-start request.
    void Check();
    // At least one of the ten own stall entries is empty.
    bool ChackItemOk() const;
    // A bag item dropped on the window becomes the waiting item.
    void AddStallItem(TClientItem* item);
    // The server accepted the waiting item at the checked price.
    void ChackMyshopItemOk() override;
    void CleanText() override;
    void opmyshopok() override;
    void SetMySelf(bool own) override { OwnStallMode = own; }
    void ClearItemPrice();

    // ---- widgets and state, for the tests
    bool IsOwnStallMode() const { return OwnStallMode; }
    engine::Node* GetNode(int tag) const;
    engine::Sprite* GetCell(int index) const;
    engine::Label* GetCountLabel(int index) const;
    engine::Sprite* GetWaitingIcon() const { return WaitingIcon; }
    engine::Sprite* GetBuyIcon() const { return BuyIcon; }
    engine::ui::Text* GetShopTitleText() const { return ShopTitleText; }
    engine::ui::Text* GetBuyPriceText() const { return BuyPriceText; }
    engine::ui::TextField* GetStallNameField() const { return StallNameField; }
    engine::ui::TextField* GetPriceField() const { return PriceField; }
    engine::Node* GetSelectMark() const { return SelectMark; }
    engine::Node* GetSaleHalf() const { return m_pNodeSai; }
    engine::Node* GetBrowseHalf() const { return m_pNodeMai; }

private:
    bool Counts(const engine::Node* node, const engine::Touch* touch) const;
    bool Running() const;
    // Puts the waiting item back into the bag; false when the bag is full
    // (the item then stays waiting).
    bool ReturnWaitingItem();
    void RefreshBag();
    void ShowTip(const TClientItem& item, const std::string& title, engine::Vec2 world);
    void CheckPrice();
    void Buy();
    void TakeOff();
    void CloseStall();
    void EndTouch();

    engine::Node* PressedNode = nullptr;
    int PressedTouchId = -1;
    bool OwnStallMode = true;
    engine::Node* ClickedCell = nullptr;
    std::vector<engine::Node*> TouchNodes;
    std::array<engine::Sprite*, kCells> Cells{};
    std::array<engine::Label*, kCells> CountLabels{};
    // The picture each cell shows (-1: none yet).
    std::array<int, kCells> CellIcons{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    engine::ui::Text* ShopTitleText = nullptr;
    engine::Sprite* BuyIcon = nullptr;
    engine::Label* BuyCountLabel = nullptr;
    engine::ui::Text* BuyPriceText = nullptr;
    engine::ui::TextField* StallNameField = nullptr;
    engine::ui::TextField* PriceField = nullptr;
    engine::Sprite* WaitingIcon = nullptr;
    engine::Label* WaitingCountLabel = nullptr;
    engine::Node* SelectMark = nullptr;

    engine::RefPtr<engine::Node> m_pRoot;
    engine::Node* m_pBackground = nullptr;
    engine::Node* m_pNodeMai = nullptr;
    engine::Node* m_pNodeSai = nullptr;
    engine::Node* m_pNodeZb = nullptr;
    engine::Node* m_pClose = nullptr;
    engine::Node* m_pBuyBtn = nullptr;
    engine::Node* m_pStart = nullptr;
    engine::Node* m_pCancel = nullptr;
    engine::Node* m_pGold = nullptr;
    engine::Node* m_pIngot = nullptr;
    engine::Node* m_pOk = nullptr;
    engine::Node* m_pTakeOff = nullptr;
};
