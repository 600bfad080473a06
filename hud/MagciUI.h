#pragma once
// The skill window: the known skills with name, level, training and icon,
// and the nine keys of the skill keypad with the icon of the skill bound to
// each. Tapping a row and then a key slot binds the skill to that key (the
// server is told and the keypad follows at once); two buttons start the
// editing of the keypad layout and reset it. A hidden window takes no
// touch. Main thread only.
#include "engine/core/Touch.h"
#include "engine/ui/ListView.h"
#include "messages/BodyRecords.h"
#include "ui/UIBase.h"

struct TClientMagic;

class MagciUI : public UIBase, public SkillWindowCalls {
public:
    enum Tag : int {
        TagClose = 100,
        TagSkillList = 101,
        TagKeySlot = 102,
        TagEditKeypad = 103,
        TagResetKeypad = 104,
    };
    static constexpr int kKeySlots = 9;

    static engine::RefPtr<MagciUI> createNode();
    bool init();

    bool TouchDown(engine::Touch* touch) override;
    void TouchMove(engine::Touch* touch) override;
    bool TouchUp(engine::Touch* touch) override;
    void Open() override;
    void Close() override;
    // The skill list, then the key slots.
    void RefreshData() override;
    bool ImpactCheck(engine::Node*, engine::Touch*) override { return false; }
    // Redraws the icons of the nine key slots from the bindings of the known skills.
    void iniMagci() override;

    // The "exp" text of a skill: training "/" needed below level 3, else "Max".
    static std::string TrainingText(const TClientMagic& magic);

    // ---- state, for the HUD and the tests
    engine::ui::ListView* GetSkillList() const { return m_pList; }
    engine::Node* GetKeySlot(int key) const { return key >= 1 && key <= kKeySlots ? m_pSlots[key - 1] : nullptr; }
    engine::Node* GetBackground() const { return m_pBackground; }
    engine::Node* GetPressedWidget() const { return m_pPressed; }
    int GetChosenSkill() const { return m_nChosenSkill; }

private:
    void PickRow(engine::Touch* touch);
    void BindChosenSkill(const engine::Node* slot);

    engine::Node* m_pPressed = nullptr;
    engine::Node* m_pBackground = nullptr;
    std::vector<engine::Node*> m_TouchWidgets;
    engine::ui::ListView* m_pList = nullptr;
    engine::Node* m_pRowTemplate = nullptr;
    engine::Node* m_pClose = nullptr;
    engine::Node* m_pEdit = nullptr;
    engine::Node* m_pReset = nullptr;
    engine::Node* m_pSlots[kKeySlots] = {};
    int m_nChosenSkill = 0;
    bool m_bListScrolled = false;
};
