#pragma once
// The one modal prompt box of the play scene: a message with OK, a question
// with cancel and confirm, or a one-line input with cancel and OK or
// confirm. SetData prepares the box, Show shows it; releasing a button hides
// it and hands the button's tag to the callback. While it is visible the HUD
// gives it every touch. A text "number/message" shows the message in that
// palette colour.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

enum PromptType : int {
    PROMPT_OK = 0,            // message, OK
    PROMPT_CANCEL_CONFIRM = 1, // message, cancel and confirm
    PROMPT_INPUT_OK = 2,       // input (masked while g_boPasswordChat), cancel and OK
    PROMPT_INPUT_CONFIRM = 3,  // input, cancel and confirm
};

// Button tags, which are also what the callback receives.
enum PromptButton : int { PROMPT_BTN_CANCEL = 0, PROMPT_BTN_CONFIRM = 1, PROMPT_BTN_OK = 2 };

// The text (GBK) typed into the box's input field, set when a button of an
// input box is released, before the callback runs.
extern std::string g_strCallBackInput;
// The chat password is being asked for: an input box with OK masks its field.
extern bool g_boPasswordChat;

class PromptManager {
public:
    using Callback = std::function<void(int button)>;

    static PromptManager* GetInstance();

    // Loads "Prompt.csb" into `hud` above every window, hidden. Called again,
    // it moves the box to the new parent.
    void Init(engine::Node* hud);
    // Another layer that shows the box while it is on screen (the login and
    // character-selection layers, before the HUD is shown): when the box's
    // own parent is not on screen, Show moves the box into the host added
    // last that is. Init starts the list afresh with its own layer.
    void AddHost(engine::Node* layer);
    // Prepares the next box; `text` is GBK.
    void SetData(int kind, const std::string& text, Callback callback);
    void Show();
    void Close();
    // Whether the box is up: visible on a layer that is on screen.
    bool IsPresence() const;

    bool TouchDown(engine::Touch* touch);
    void TouchMove(engine::Touch* touch);
    bool TouchUp(engine::Touch* touch);

    // ---- widgets, for the chat password prompt and the tests
    engine::Node* GetRoot() const { return m_pRoot.get(); }
    engine::ui::Text* GetText() const { return m_pText; }
    engine::ui::Text* GetInputTips() const { return m_pInputTips; }
    engine::ui::TextField* GetTextField() const { return m_pTextField; }
    engine::Node* GetInputBG() const { return m_pBG; }
    engine::ui::Button* GetButton(int tag) const;
    int GetKind() const { return m_nKind; }
    bool HasCallback() const { return static_cast<bool>(m_Callback); }

private:
    PromptManager() = default;

    engine::Node* m_pHud = nullptr;
    std::vector<engine::RefPtr<engine::Node>> m_Hosts;
    int m_nKind = PROMPT_OK;
    engine::ui::Text* m_pText = nullptr;
    engine::ui::Button* m_pCancel = nullptr;
    engine::ui::Button* m_pOK = nullptr;
    engine::ui::Button* m_pDetermine = nullptr;
    engine::ui::Text* m_pInputTips = nullptr;
    engine::ui::TextField* m_pTextField = nullptr;
    engine::Node* m_pBG = nullptr;
    engine::RefPtr<engine::Node> m_pRoot;
    engine::ui::Button* m_pPressed = nullptr;
    std::vector<engine::ui::Button*> m_Buttons; // cancel, confirm, OK
    float m_fOkX = 0;      // where the layout puts OK, beside cancel
    float m_fCentreX = 0;  // the middle of the box, for OK alone
    Callback m_Callback;
};

// A small node of the HUD over its public-message area ("PromptUI.csb").
class PromptUI : public engine::Node {
public:
    static engine::RefPtr<PromptUI> createNode();
    bool init();
    bool TouchDown(engine::Touch* touch);
    void TouchMove(engine::Touch* touch);
    bool TouchUp(engine::Touch* touch);
    engine::Node* GetBg() const { return m_pBg; }

private:
    engine::Node* m_pBg = nullptr;
};
