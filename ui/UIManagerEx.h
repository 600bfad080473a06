#pragma once
// Owner of every window of the play scene. Each window is created once,
// hidden, under its id (which is also its node tag), and is reached only
// through here: opened as a toggle, closed, raised, dragged by its
// background, given touches in z order, and refreshed when item pictures
// arrive. Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "ui/UIBase.h"

// Window ids; 0 and 17 have no window.
enum UINAME : int {
    UINAME_NONE = 0,
    UI_BACKPACK = 1,         // bag
    UI_CHARACTERINFO = 2,    // own character and equipment
    UI_OTHERCHARACTER = 3,   // another player's character and equipment
    UI_TEAM = 4,             // team and friends
    UI_GUILD = 5,            // guild
    UI_SETUP = 6,            // settings
    UI_TALKNPC = 7,          // NPC dialogue
    UI_BUY = 8,              // merchant goods
    UI_SELL = 9,             // selling to a merchant
    UI_REPAIR = 10,          // repairing at a merchant
    UI_LAYOUTBOX = 11,       // function-button layout editor
    UI_BIGMAP = 12,          // world map
    UI_MALL = 13,            // shop
    UI_TRANSACTION = 14,     // player trade
    UI_TRANSACTION2 = 15,    // second trade window
    UI_STALL = 16,           // player stall
    UI_UNUSED17 = 17,        // no window: closing it only times the close sound
    UI_DEPOT = 18,           // storage
    UI_RANK = 19,            // ranking
    UI_MAINUITOP = 20,       // quest panel at the top of the HUD
    UI_CHAT = 21,            // chat
    UI_EXCHANGE = 22,        // exchanging items at a merchant
    UI_MAGCI = 23,           // skills
    UI_MPAN = 24,            // menu panel
    UI_JISHOULL = 25,        // consignment
    UINAME_COUNT = 26
};

// The topmost shown widget of type W under a world point, `node` and its
// descendants searched (the last child first); null when there is none.
template <class W>
W* ShownWidgetUnder(engine::Node* node, const engine::Vec2& world) {
    if (!node || !node->isVisible()) return nullptr;
    const auto& children = node->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (W* widget = ShownWidgetUnder<W>(it->get(), world)) return widget;
    auto* widget = dynamic_cast<W*>(node);
    return widget && widget->hitTest(world) ? widget : nullptr;
}

class UIManagerEx {
public:
    // Makes one window (its class's createNode); null when it cannot be made.
    using WindowMaker = std::function<engine::RefPtr<UIBase>()>;

    static UIManagerEx* GetInstance();

    // The maker of the window with `id`; the window units register theirs
    // before the HUD calls Init. An id without a maker gets no window.
    void SetWindowMaker(UINAME id, WindowMaker maker);
    bool HasWindowMaker(UINAME id) const {
        return id > UINAME_NONE && id < UINAME_COUNT && m_Makers[static_cast<size_t>(id)] != nullptr;
    }
    void ClearWindowMakers();

    // Builds every window (ids 1 to 25 but 17) hidden as children of `hud`
    // and listens for arriving item pictures. A window whose maker fails is
    // left out. Called again, it drops the windows of the earlier call first.
    void Init(engine::Node* hud);

    // Toggles the window: closes it when visible, else opens, raises and
    // refreshes it. Null when no window has the id.
    UIBase* Open(UINAME id);
    void Close(UINAME id);
    // Close(1) .. Close(25).
    void CloseAll();
    UIBase* GetUI(UINAME id) const;
    // Updata() of every window, visible or not.
    void UpData();

    bool TouchDown(engine::Touch* touch);
    void TouchMove(engine::Touch* touch);
    bool TouchUp(engine::Touch* touch);

    // The first visible window (in the order of the last sort) under the
    // touch; the node and id are not used.
    UIBase* CheckUICollision(engine::Node* node, engine::Touch* touch, UINAME id);
    // Puts the window list in descending local z-order.
    void ZOrderSort();
    // RefreshData() of every visible window.
    void RefreshVisibleUIs();

    // ---- state, for the HUD and the tests
    const std::vector<engine::RefPtr<UIBase>>& GetWindows() const { return m_Windows; }
    engine::Node* GetHud() const { return m_pHud; }
    UIBase* GetDraggedWindow() const { return m_pDragged; }
    int GetDragTouchId() const { return m_nDragTouchId; }
    int GetRaiseCounter() const { return m_nRaise; }
    // Wall-clock ms of the last close sound.
    int64_t GetLastCloseSoundTime() const { return m_nLastCloseSound; }
    void SetLastCloseSoundTime(int64_t ms) { m_nLastCloseSound = ms; }

    ~UIManagerEx();

private:
    UIManagerEx() = default;
    void OnFrameReady(int mask);
    void EndDrag();

    engine::Node* m_pHud = nullptr;
    std::vector<engine::RefPtr<UIBase>> m_Windows;
    std::vector<WindowMaker> m_Makers = std::vector<WindowMaker>(UINAME_COUNT);
    int m_nRaise = 1;
    UIBase* m_pDragged = nullptr;
    int m_nDragTouchId = -1;
    int64_t m_nLastCloseSound = 0;
    bool m_bListening = false;
};
