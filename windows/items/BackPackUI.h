#pragma once
// The bag window (window 1): the 46 bag slots (0 to 5 the quick slots) as
// icons with stack counts, the gold and ingots, and the close, tidy, gold,
// recycle, storage and member buttons. A tap shows an item's tooltip, a
// double tap wears or uses it; a drag moves, swaps or merges it in the bag,
// hands it to the window under the finger by window id, or drops it on the
// ground when no window is there.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "ui/UIBase.h"

class BackPackUI : public UIBase {
public:
    // Node tags of the buttons and icons.
    enum Tag : int {
        kCloseTag = 100,
        kTidyTag = 101,
        kIconTag = 102,
        kGoldTag = 103,
        kRecycleTag = 105,
        kStorageTag = 106,
        kMemberTag = 107,
        kCountLabelTag = 9999,
    };
    static constexpr int kSlots = 46;
    static constexpr int kTidyIntervalMs = 2000;
    static constexpr int kCommandIntervalMs = 1000;

    // Null when the layout cannot be built.
    static engine::RefPtr<BackPackUI> createNode();
    bool init();

    bool TouchDown(engine::Touch* touch) override;
    void TouchMove(engine::Touch* touch) override;
    bool TouchUp(engine::Touch* touch) override;
    void Open() override;
    void Close() override;
    void RefreshData() override;

    // Shown beside the depot window.
    void RefreshOpen();
    void RefreshQuickSlotViews();
    void RefreshStackCountLabels();
    void DoubleClickItem();
    void ClickCallback(float dt, engine::Node* icon);
    void DiscardGold(int button);
    void SaveShortcutConfigNow(int slot);

    // ---- widgets and state, for the tests
    engine::Node* GetBackground() const { return m_pBackground; }
    engine::Node* GetCell(int slot) const;
    engine::Sprite* GetIcon(int slot) const;
    engine::Label* GetCountLabel(int slot) const;
    engine::Node* GetButton(int tag) const;
    engine::Sprite* GetSelectFrame() const { return m_pSelectFrame.get(); }
    engine::ui::Text* GetGoldText() const { return m_pGoldText; }
    engine::ui::Text* GetIngotsText() const { return m_pIngotsText; }
    const std::vector<engine::Node*>& GetTouchNodes() const { return m_TouchNodes; }
    engine::Node* GetPressedNode() const { return m_pPressed; }
    bool IsTapPending() const { return m_bTapPending; }
    int64_t GetLastButtonTime() const { return m_nLastButtonTime; }
    void SetLastButtonTime(int64_t ms) { m_nLastButtonTime = ms; }

private:
    static int SlotOf(const engine::Node* icon);
    void ShowSlot(int slot);
    void ReturnIcon(engine::Node* icon, int z);
    void EndPress();
    bool ReleaseIcon(engine::Touch* touch);
    bool HandOver(int slot, engine::Touch* touch);
    void FloatPrompt(const std::string& gbk);

    engine::RefPtr<engine::Node> m_pRoot;
    engine::Node* m_pBackground = nullptr;
    engine::Node* m_pContainer = nullptr;
    engine::ui::Text* m_pGoldText = nullptr;
    engine::ui::Text* m_pIngotsText = nullptr;
    std::vector<engine::Node*> m_Cells;
    std::vector<engine::Sprite*> m_Icons;
    std::vector<engine::Label*> m_Labels;
    std::vector<engine::Node*> m_TouchNodes;
    engine::RefPtr<engine::Sprite> m_pSelectFrame;

    engine::Node* m_pPressed = nullptr;
    int m_nPressedTouch = -1;
    bool m_bTapPending = false;
    engine::Node* m_pLastTapped = nullptr;
    int64_t m_nLastButtonTime = 0;
    bool m_bBraceletAlt = false;
    bool m_bRingAlt = false;
};
