#pragma once
// The HUD's target panel: actions on the focused actor (view its details,
// cancel the focus and target, trade, whisper, add as a friend). The HUD
// layer offers it every touch in its turn and calls its refresh every tick;
// while hidden it takes no touch. Main thread only.
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Touch.h"

class MainUILock : public engine::Node {
public:
    enum Tag : int {
        TagBackground = 101,
        TagView = 100,
        TagCancelTop = 102,
        TagCancel = 103,
        TagTrade = 104,
        TagWhisper = 105,
        TagFriend = 106,
    };

    static engine::RefPtr<MainUILock> createNode();
    bool init();

    bool TouchDown(engine::Touch* touch);
    void TouchMove(engine::Touch*) {}
    bool TouchUp(engine::Touch* touch);
    void RefreshData() {}
    void ShowObject() {}
    void HideObject();

    // The job text of a job value ("" outside 0 to 3).
    static std::string JobText(int job);

    const std::vector<engine::Node*>& GetTouchWidgets() const { return m_TouchWidgets; }
    engine::Node* GetPressedWidget() const { return m_pPressed; }

private:
    void AddFriend();

    std::vector<engine::Node*> m_TouchWidgets;
    engine::Node* m_pPressed = nullptr;
};
