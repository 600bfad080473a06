#pragma once
// The character-selection layer: the account's two character slots with
// their figures, the creation panel (job, sex, name), entering the game,
// the game server's notice and the way back to the login layer. While it
// is current the scene manager hands one received server message per frame
// to the dispatch (SceneManager::updateEx).
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Timeline.h"
#include "engine/ui/WidgetTouchRouter.h"
#include "frontend/FrontendUi.h"

// A logout back to character selection is under way (set by the logout and
// the dispatch, cleared by the character layer once it has asked again).
extern bool g_boAppLogout;

// The job's name for the slot texts ("" for an unknown job).
std::string ChrJobName(int job);
// The figure layout of a job and sex ("zhanshi_nan.csb" ...); "" for a job without one.
std::string ChrModelLayout(int job, int sex);

class ChrSelScene : public engine::ui::WidgetLayer {
public:
    static constexpr int kSlots = 2;
    // Confirm-button tag of a prompt after which confirming returns to the login layer.
    static constexpr int kPromptBackToLogin = 2;

    ChrSelScene();
    ~ChrSelScene() override;

    virtual bool init();
    void onEnter() override;
    void onExit() override;

    void InitUI();
    void CreateRoleSuccess(float dt);

    // ---- called by the login-road replies (texts GBK)
    void ResetChrSelUI();
    void AddChr(int slot, const std::string& name, const std::string& level, const std::string& sex,
                const std::string& job);
    void ShowRole(int slot);
    void HighlightShow(int slot);
    void ActivationButton() { m_bButtonsActive = true; }
    void DeactivateButtons() { m_bButtonsActive = false; }
    // The prompt with only its confirm button; its tag becomes `kind`.
    void ShowTiShiUI(const std::string& utf8, int kind);
    void ShowNotice(const std::string& utf8);
    // The chosen game server's name (UTF-8).
    void SetServerName(const std::string& utf8);

    // ---- buttons
    bool Check();
    void ClickChoseRole(engine::ui::Widget* button);
    void EffectShow(int number);
    void ClickEnterGame(engine::ui::Widget* button);
    void ClickCreateRole(engine::ui::Widget* button);
    void ClickDeleteRole(engine::ui::Widget* button);
    void ClickRestoreRole(engine::ui::Widget* button);
    void ClickTiShiXXBtn(engine::ui::Widget* button);
    void ClickJobBtn(engine::ui::Widget* button);
    void ClickSexBtn(engine::ui::Widget* button);
    void ShowCreateImage();
    void ClickSetupBtn(engine::ui::Widget* button);
    void ClickCloseCreateRoleUI(engine::ui::Widget* button);
    void ClickTiShiDetermineBtn(engine::ui::Widget* button);
    void ClickTiShiCancelBtn(engine::ui::Widget* button);
    void ClickTiShiOKBtn(engine::ui::Widget* button);
    void ClickConfirmEnter(engine::ui::Widget* button);
    void BackLogon(engine::ui::Widget* button);

    engine::Node* GetRoot() const { return m_pRoot.get(); }
    bool AreButtonsActive() const { return m_bButtonsActive; }
    int GetSelectedSlot() const { return m_nSelected; }
    engine::Node* GetModel(int slot) const { return Valid(slot) ? m_Slots[slot].model.get() : nullptr; }
    int GetSlotJob(int slot) const { return Valid(slot) ? m_Slots[slot].job : 0; }
    int GetSlotSex(int slot) const { return Valid(slot) ? m_Slots[slot].sex : 0; }
    engine::Node* GetPreview() const { return m_pPreview.get(); }
    int GetCreateSlot() const { return m_nCreateSlot; }
    int GetCreateJob() const { return m_nCreateJob; }
    int GetCreateSex() const { return m_nCreateSex; }
    const frontend::PromptPanel& GetPrompt() const { return m_Prompt; }
    int GetPromptKind() const;

protected:
    // The prompt, while it is up, holds every touch until it is answered.
    engine::Node* modalPart() override { return m_Prompt.IsShown() ? m_Prompt.panel : nullptr; }

private:
    struct Slot {
        engine::ui::Text* name = nullptr;
        engine::ui::Text* level = nullptr;
        engine::ui::Text* jobName = nullptr;
        int job = 0;
        int sex = 0;
        engine::RefPtr<engine::Node> model;
        engine::RefPtr<engine::ui::Timeline> timeline;
    };
    static bool Valid(int slot) { return slot >= 0 && slot < kSlots; }
    static engine::Vec2 SlotPlace(int slot);
    // A figure with its timeline running on its "animation" child (paused).
    engine::RefPtr<engine::Node> MakeModel(int job, int sex, engine::RefPtr<engine::ui::Timeline>& timeline);
    static void ShowStone(engine::Node* model, bool stone);
    void EnsureEffectTimeline();
    void CloseCreatePanel();
    void SelectOnly(engine::ui::CheckBox* const* group, int count, engine::ui::Widget* chosen);

    engine::RefPtr<engine::Layer> m_pUiLayer;
    engine::RefPtr<engine::Node> m_pRoot;
    engine::ui::Widget* m_pBackGround = nullptr;
    engine::ui::Text* m_pServerName = nullptr;
    engine::ui::Widget* m_pNoticePanel = nullptr;
    engine::ui::Text* m_pNoticeText = nullptr;
    engine::ui::Widget* m_pCreatePanel = nullptr;
    engine::ui::TextField* m_pNameField = nullptr;
    engine::ui::CheckBox* m_pJobBoxes[3] = {};
    engine::ui::CheckBox* m_pSexBoxes[2] = {};
    frontend::PromptPanel m_Prompt;
    engine::RefPtr<engine::Node> m_pEffect;
    engine::RefPtr<engine::ui::Timeline> m_pEffectTimeline;

    Slot m_Slots[kSlots];
    int m_nSelected = 0;
    bool m_bButtonsActive = false;
    int m_nCreateJob = 0;
    int m_nCreateSex = 0;
    int m_nCreateSlot = 0;
    engine::RefPtr<engine::Node> m_pPreview;
    engine::RefPtr<engine::ui::Timeline> m_pPreviewTimeline;
    std::string m_strNewName;
    std::string m_strDeleteName;
};
