#pragma once
// The HUD layer over the play layer: it builds the HUD panels and hosts
// every window, the prompt box and the rising texts; it routes every touch
// of the play scene (prompt box, keypad edit mode, windows, panels) and
// keeps a panel's touch by id until its release; it runs the HUD tick; and
// it shows the floating prompt lines of its two queues and the reconnect
// spinner. Main thread only.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Touch.h"

class FunctionBtn;
class MagciUI;
class MainUIChat;
class MainUIExpProgress;
class MainUILock;
class MainUIMap;
class MainUITop;
class MpanUI;
class PromptUI;

// A first-in first-out list of prompt texts (GBK with colour markup).
using FloatingPromptQueue = std::deque<std::string>;

// One of the 24 places on the HUD where a placed function button may stand.
struct HudButtonSlot {
    int number = 0;
    engine::Node* occupant = nullptr;
    float x = 0, y = 0;
};

class MainUILayer : public engine::Layer {
public:
    static constexpr int kPromptReconnecting = 10000;
    static constexpr int kPromptReconnected = 10001;
    static constexpr int kSpinnerTag = 10005;
    static constexpr int kPromptLineTag = 10000;
    // Lines a prompt queue holds at most (about ten seconds of lines at the
    // pace they rise); a flood of server messages drops the oldest waiting.
    static constexpr size_t kPromptBacklogLimit = 64;
    static constexpr int kPanelTag = 2001;
    static constexpr int kMenuTag = 2000;

    MainUILayer();
    ~MainUILayer() override;

    // The layer with its panels and windows, or null when it cannot be built.
    static engine::RefPtr<MainUILayer> createLayer();
    bool init();

    // Every touch of the play scene, before the play layer's own handling;
    // a true TouchDown means the HUD took it.
    bool TouchDown(engine::Touch* touch);
    void TouchMove(engine::Touch* touch);
    bool TouchUp(engine::Touch* touch);
    // The HUD tick; the play layer calls it when more than 100 ms have passed.
    void Update(float dt);
    void RefreshMainUI();

    // kind 10000: the reconnecting notice and the spinner; kind 10001: hide
    // the spinner; any other kind: queue a non-empty text, centred when
    // `mode` is 1, else on the left.
    void SetPromptUp(int kind, int mode, std::string text);
    // Shows at most one line of each queue, the left one first.
    void PromptUp(float unused);
    // Takes every notice of the session down: the shown and the queued
    // prompt lines and the reconnect spinner. Leaving the play layer stops
    // the actions whose end would remove a line or hide the spinner, so
    // whatever was up stayed on the next game's screen.
    void ClearPromptLines();
    // The target-kind notice of the keypad: 1 players, 0 monsters.
    void ShowAutoPKSprite(int kind);

    // Called by the dispatch and others; they have nothing to do here.
    void GenerateBtn() {}
    void ResetBtn(const std::string&) {}
    void ShowAutoSprite(int, bool) {}
    void ShowLayoutMask(bool) {}
    bool HitBtn(engine::Touch*) { return false; }
    void ClickCall_Close(engine::Node* sender);
    // Removes the function buttons placed on the HUD and frees their places.
    void ClearListNode();
    // The first free place, or null when all 24 are taken.
    const HudButtonSlot* GetNullPoint() const;
    // Places a copy of a button dragged out of the layout editor where the
    // finger was lifted (kept 40 px from the edges) and marks its layout
    // record placed at the copy's lower-left corner.
    void AddtoUIBtn(FunctionBtn* dragged, engine::Touch* touch);
    // Refreshes the pictures of the placed function buttons.
    void RefreshBtn();
    // The placed function buttons by local z-order, highest first.
    void ZOrderSort();
    const std::vector<engine::RefPtr<engine::Node>>& GetFunctionButtons() const { return m_FunctionButtons; }
    MagciUI* GetSkillPanel() const { return m_pSkill; }
    MpanUI* GetMenuPanel() const { return m_pMenu; }

    MainUIExpProgress* GetBottomPanel() const { return m_pExpProgress; }
    MainUIChat* GetChatFrame() const { return m_pChat; }
    MainUIMap* GetMapFrame() const { return m_pMap; }
    MainUILock* GetTargetPanel() const { return m_pLock; }
    MainUITop* GetTopPanel() const { return m_pTop; }
    PromptUI* GetPromptNode() const { return m_pPromptNode; }
    engine::Node* GetCapturedNode() const { return m_pCaptured; }
    int GetCapturedTouchId() const { return m_nCapturedTouchId; }
    const FloatingPromptQueue& GetLeftPrompts() const { return m_LeftPrompts; }
    const FloatingPromptQueue& GetCenterPrompts() const { return m_CenterPrompts; }
    // The labels of one prompt line laid out in a container; `width` gets
    // the line's full-size width.
    static engine::RefPtr<engine::Node> BuildPromptLine(const std::string& text, int& width);

private:
    // The spinner child, created on first need from the frame
    // "Server/loading.png"; null while that frame cannot be had.
    engine::Node* GetSpinner();
    void HideSpinner();
    void ShowPromptLine(const std::string& text, bool centred);
    void PlayClickEffect(engine::Vec2 at);

    // The panels, each a child of the layer, and the touch capture.
    MainUIChat* m_pChat = nullptr;
    MainUIExpProgress* m_pExpProgress = nullptr;
    MainUIMap* m_pMap = nullptr;
    MainUILock* m_pLock = nullptr;
    MainUITop* m_pTop = nullptr;
    PromptUI* m_pPromptNode = nullptr;
    engine::Node* m_pCaptured = nullptr;
    int m_nCapturedTouchId = -1;
    std::vector<engine::RefPtr<engine::Node>> m_FunctionButtons;
    MagciUI* m_pSkill = nullptr;
    MpanUI* m_pMenu = nullptr;
    HudButtonSlot m_Slots[24];
    engine::Size m_VisibleSize;
    FloatingPromptQueue m_LeftPrompts;
    FloatingPromptQueue m_CenterPrompts;
    int64_t m_nLastPromptStep = 0;
};

// The play layer's HUD; null while no play layer exists.
MainUILayer* CurrentMainUILayer();
