#pragma once
// The trade window (window 14; 15 is a second instance that is never
// opened): the partner's ten places and offered gold, the own ten places and
// the gold field, a lock label for each side, confirm and close. Items come
// from the bag by drag; every change of the trade comes from the server.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "messages/TStdItem.h"
#include "ui/UIBase.h"

class TransactionUI : public UIBase {
public:
    enum Tag : int { kCloseTag = 100, kCellTag = 101, kTradeTag = 103 };
    static constexpr int kCells = 10;

    static engine::RefPtr<TransactionUI> createNode();
    bool init();

    bool TouchDown(engine::Touch* touch) override;
    void TouchMove(engine::Touch*) override {}
    bool TouchUp(engine::Touch* touch) override;
    void Open() override;
    void Close() override;
    void RefreshData() override;

    void ClickItem(engine::Ref* cell);
    // An item dropped from the bag: it waits in g_DealDlgItem for the answer
    // (while another one waits, it goes back to the bag).
    void AddTradeItem(TClientItem* item);
    void AddTradeItemL(TClientItem* item) { AddTradeItem(item); }
    // 1 sends the gold typed, 2 locks the own side, 3 the partner's.
    void SetMoneyText(int kind);
    void SetNameText(const std::string& name);
    void SetTradeStatus(bool status) { m_bTradeStatus = status; }
    bool GetTradeStatus() const { return m_bTradeStatus; }
    void ShowGoldPanel(bool) {}

    // ---- widgets, for the tests
    engine::ui::TextField* GetGoldField() const { return m_pGoldField; }
    engine::ui::Text* GetOwnLock() const { return m_pOwnLock; }
    engine::ui::Text* GetPartnerLock() const { return m_pPartnerLock; }
    engine::ui::Text* GetPartnerGold() const { return m_pPartnerGold; }
    engine::Node* GetCloseButton() const { return m_pClose; }
    engine::Node* GetTradeButton() const { return m_pTrade; }
    // 0..9 the partner's places, 10..19 the own.
    engine::Node* GetCell(int index) const;

private:
    void SendTypedGold();
    void ShowCells(const std::vector<engine::Node*>& cells, TClientItem* const* items);

    engine::RefPtr<engine::Node> m_pRoot;
    engine::ui::Text* m_pOwnName = nullptr;
    engine::ui::Text* m_pPartnerName = nullptr;
    engine::ui::Text* m_pPartnerGold = nullptr;
    engine::ui::Text* m_pPartnerLock = nullptr;
    engine::ui::Text* m_pOwnLock = nullptr;
    engine::ui::TextField* m_pGoldField = nullptr;
    engine::Node* m_pClose = nullptr;
    engine::Node* m_pTrade = nullptr;
    std::vector<engine::Node*> m_PartnerCells, m_OwnCells, m_TouchNodes;
    engine::Node* m_pPressed = nullptr;
    int m_nPressedTouch = -1;
    bool m_bTradeStatus = false;
};
