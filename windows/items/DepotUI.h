#pragma once
// The depot window (window 18): one page of the 48 stored items. Items are
// stored by dragging them from the bag and taken back by dragging them onto
// the bag, or by one tap while the quick store-and-take mode is on (a tap in
// the bag then stores an item at once). The page buttons ask the merchant
// for the previous or next page.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "messages/TStdItem.h"
#include "ui/UIBase.h"

class DepotUI : public UIBase {
public:
    enum Tag : int { kCloseTag = 100, kIconTag = 102, kPrevTag = 103, kNextTag = 104, kQuickTag = 108 };
    static constexpr int kCells = 48;

    static engine::RefPtr<DepotUI> createNode();
    bool init();

    bool TouchDown(engine::Touch* touch) override;
    void TouchMove(engine::Touch* touch) override;
    bool TouchUp(engine::Touch* touch) override;
    void Open() override;
    void Close() override;
    void RefreshData() override;

    // An item the bag let go of: it waits in g_StorageSendQueue for the answer.
    void AddDepotItem(TClientItem* item);
    void ClickCallback(float dt, engine::Node* icon);
    void DoubleClickItem() {}
    bool IsQuickMode() const { return m_bQuickMode; }

    // ---- widgets, for the tests
    engine::Node* GetButton(int tag) const;
    engine::Node* GetCell(int index) const;
    engine::Sprite* GetIcon(int index) const;
    engine::Label* GetCountLabel(int index) const;
    engine::ui::Text* GetPageText() const { return m_pPageText; }

private:
    void SetQuickMode(bool on);
    // Asks the merchant for entry i; false, telling the player why, while
    // another item holds the one waiting slot (a take-back or the stall's
    // unpriced item).
    bool TakeBack(int index);
    bool ReleaseIcon(engine::Touch* touch);

    engine::RefPtr<engine::Node> m_pRoot;
    engine::Node* m_pBackground = nullptr;
    engine::Node* m_pClose = nullptr;
    engine::Node* m_pPrev = nullptr;
    engine::Node* m_pNext = nullptr;
    engine::Node* m_pQuick = nullptr;
    engine::ui::Text* m_pQuickText = nullptr;
    engine::ui::Text* m_pPageText = nullptr;
    std::vector<engine::Node*> m_Cells;
    std::vector<engine::Sprite*> m_Icons;
    std::vector<engine::Label*> m_Labels;
    std::vector<engine::Node*> m_TouchNodes;
    engine::RefPtr<engine::Sprite> m_pSelectFrame;
    engine::Node* m_pPressed = nullptr;
    int m_nPressedTouch = -1;
    bool m_bTapPending = false;
    bool m_bQuickMode = false;
};
