#pragma once
// The one floating description panel: item tooltips (SetShowData), skill
// hints (SetShows) and designation records (SetShowDataEX), with the split
// and post-to-chat actions on the shown item. A plain singleton hung on the
// HUD layer above the windows; main thread only.
//
// A window that wants an item's tooltip calls
//     TipsManagerEx::GetInstance()->SetShowData(item, 0, TStdItem{}, "", true);
//     TipsManagerEx::GetInstance()->Show(point, 0);
// (the bag sets g_panduduankuang to 2 first, so that a postable item offers
// "发布聊天" while the chat window is open).
#include <cstdint>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/ui/WidgetTouchRouter.h"
#include "messages/TStdItem.h"
#include "tooltips/TooltipText.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "messages/ReplyRecords.h"
#include "ui/RichTextEx.h"

class TipsManagerEx {
public:
    enum Tag : int {
        kTextTag = 100,
        kSplitPanelTag = 2001,
        kSplitTag = 3001,
        kOkTag = 3002,
        kCancelTag = 3003,
        kPostTag = 3005,
        kPlusTag = 4000,
        kMinusTag = 4001,
        kListTag = 8000,
        kScrollHintTag = 20000,
        kDisabledTag = 0,
    };
    static constexpr int kZOrder = 5000;
    static constexpr int kScrollHintHeight = 656;

    static TipsManagerEx* GetInstance();
    TipsManagerEx();
    ~TipsManagerEx();

    // Builds the panel on the HUD layer (hidden).
    void Init(engine::Node* layer);
    // Places the panel by mode (0 centred, 1 titles, 2 equipment, 100 skills) and shows it.
    void Show(engine::Vec2 point, int mode);
    void Close();
    bool IsPresence() const;

    // A hint text (GBK with colour tags).
    void SetShows(const std::string& text);
    // A designation record.
    void SetShowDataEX(const TFHStdItem* record);
    // The item tooltip: `item`, or the bare `definition` when it is null;
    // `title` an optional GBK line over the name; `allowSplit` lets a
    // splittable stack offer the split button.
    void SetShowData(const TClientItem* item, int unused, const TStdItem& definition, const std::string& title,
                     bool allowSplit);

    // Every panel button's click, by the sender's tag.
    void ClicJM(engine::Ref* sender);

    bool TouchDown(engine::Touch*) { return false; }
    void TouchMove(engine::Touch*) {}
    void TouchUp(engine::Touch*) {}
    // The panel's buttons and field take a touch before the play layer
    // closes the panel: true when one of them took it.
    bool RouteTouchBegan(engine::Touch* touch);
    void RouteTouchMoved(engine::Touch* touch);
    void RouteTouchEnded(engine::Touch* touch);

    // ---- state (tests and callers that read the panel)
    int PendingItemId = 0;
    int SplitCounter = 1;
    // The count of the stack offered for splitting (0 when none).
    int PendingStackCount = 0;
    std::string PendingItemName;
    const std::string& GetMarkup() const { return m_strMarkup; }
    engine::Node* GetRoot() const { return m_pRoot.get(); }
    engine::ui::ImageView* GetBackground() const { return m_pBackground; }
    engine::ui::ListView* GetList() const { return m_pList; }
    engine::ui::Button* GetActionButton() const { return m_pActionButton; }
    engine::ui::Text* GetActionLabel() const { return m_pActionLabel; }
    engine::Node* GetSplitPanel() const { return m_pSplitPanel; }
    engine::ui::TextField* GetField() const { return m_pField; }
    engine::ui::Button* GetButton(int tag) const;
    RichTextEx* GetRichText() const { return m_pRichText.get(); }

private:
    void EmptyList();
    void HideSplitPanel();
    // Clears the field, forgets the item and hides the panel.
    void EndAction();

    engine::Node* m_pLayer = nullptr;
    engine::RefPtr<engine::Node> m_pRoot;
    engine::ui::ImageView* m_pBackground = nullptr;
    engine::ui::ListView* m_pList = nullptr;
    engine::ui::Button* m_pActionButton = nullptr;
    engine::ui::Text* m_pActionLabel = nullptr;
    engine::ui::ImageView* m_pSplitPanel = nullptr;
    engine::ui::TextField* m_pField = nullptr;
    engine::ui::Button* m_pOk = nullptr;
    engine::ui::Button* m_pCancel = nullptr;
    engine::ui::Button* m_pPlus = nullptr;
    engine::ui::Button* m_pMinus = nullptr;
    engine::RefPtr<RichTextEx> m_pRichText;
    std::string m_strMarkup;
    engine::ui::WidgetTouchRouter m_Router;
};
