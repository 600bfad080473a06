#pragma once
// The function-button layout editor (window 11): a palette of the
// character's function buttons on three pages (base buttons, other
// buttons, skill buttons), from which the player drags a button onto the
// screen, where the HUD places a copy of it. A placed button is grey in the
// palette and cannot be picked up again. Closing the editor writes the
// button layout to the character's file. MainLayoutBox lists the same
// buttons in two lists, without touches. Main thread only.
#include <vector>

#include "engine/core/Touch.h"
#include "hud/FunctionBtn.h"
#include "ui/UIBase.h"

struct Button_Config;

class LayoutBoxUI : public UIBase {
public:
    enum Tag : int {
        TagClose = 100,
        TagLeft = 101,
        TagRight = 102,
        TagPaletteButton = 103,
    };
    static constexpr int kPerRow = 7;
    static constexpr float kSpacing = 80;

    static engine::RefPtr<LayoutBoxUI> createNode();
    bool init();

    // Builds the palette from the button layout, then shows the page.
    void GenerateControl();
    void ResetPosition();
    void HideBtn(int) { ResetPosition(); }

    bool TouchDown(engine::Touch* touch) override;
    void TouchMove(engine::Touch* touch) override;
    bool TouchUp(engine::Touch* touch) override;
    // Places the window, fills the palette and shows it.
    void Open() override;
    // Writes the button layout to the character's file and hides the window.
    void Close() override;
    void RefreshData() override {}
    void ClickCallback(float);

    // Whether a skill's button stays in the palette (it cannot be dragged).
    static bool IsFixedSkill(int skill);

    // ---- state, for the tests
    int GetPage() const { return m_nPage; }
    engine::Node* GetPalette() const { return m_pPalette; }
    engine::Node* GetPageLabel() const { return m_pPageLabel; }
    engine::Node* GetControl(int tag) const;
    engine::Node* GetPressedWidget() const { return m_pPressed; }
    const std::vector<engine::RefPtr<FunctionBtn>>& GetBaseButtons() const { return m_BaseButtons; }
    const std::vector<engine::RefPtr<FunctionBtn>>& GetOtherButtons() const { return m_OtherButtons; }
    const std::vector<engine::RefPtr<FunctionBtn>>& GetSkillButtons() const { return m_SkillButtons; }

private:
    void Press(engine::Node* control);

    engine::Node* m_pPalette = nullptr;
    engine::Node* m_pPageLabel = nullptr;
    engine::Node* m_pLeft = nullptr;
    engine::Node* m_pRight = nullptr;
    engine::Node* m_pClose = nullptr;
    engine::Node* m_pPressed = nullptr;
    bool m_bClicked = false;
    int m_nPage = 1;
    int m_nPageCount = 3;
    std::vector<engine::Node*> m_TouchWidgets;
    std::vector<engine::RefPtr<FunctionBtn>> m_BaseButtons, m_SkillButtons, m_OtherButtons;
};

class MainLayoutBox : public engine::Node {
public:
    static engine::RefPtr<MainLayoutBox> createNode();
    ~MainLayoutBox() override;
    bool init();
    // Adds a button for every listed record (a second run adds them again).
    void GenerateControl();
    void BaseResetPosition();
    void MagicResetPosition() {}
    void OtherResetPosition() {}

    const std::vector<engine::RefPtr<FunctionBtn>>& GetBaseButtons() const { return m_BaseButtons; }
    const std::vector<engine::RefPtr<FunctionBtn>>& GetSkillButtons() const { return m_SkillButtons; }
    engine::Node* GetBaseList() const { return m_pBaseItem; }
    engine::Node* GetSkillList() const { return m_pMagicItem; }

private:
    engine::Node* m_pBigList = nullptr;
    engine::Node* m_pBaseItem = nullptr;
    std::vector<engine::RefPtr<FunctionBtn>> m_BaseButtons;
    engine::Node* m_pMagicItem = nullptr;
    std::vector<engine::RefPtr<FunctionBtn>> m_SkillButtons;
};
