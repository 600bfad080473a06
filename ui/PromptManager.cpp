/*
 * Runs one shared question box that is armed with a kind, a text and a callback, and reports the
 * tag of the pressed button to that callback. The order of calls is Init, SetData, Show, then
 * TouchDown and TouchUp. SetData fills in the text and stores the kind, from which Show later
 * picks the widgets to display. Typed text leaves through a global string written just before the
 * callback runs. PromptUI is a separate node with its own layout that answers touches with true
 * wherever they land.
 */
#include "ui/PromptManager.h"

#include <cctype>

#include "core/CharsetConvert.h"
#include "core/TextSplit.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutLoader.h"
#include "images/Palette.h"
#include "ui/UIBase.h"

// Written by TouchUp for the two input kinds only; after any other prompt it still holds the
// earlier input.
std::string g_strCallBackInput;
// Read by Show for PROMPT_INPUT_OK alone, so it has to be set before that call.
bool g_boPasswordChat = false;

namespace {

constexpr int kPromptZOrder = 10000;
constexpr float kPressedScale = 0.8f;

// Relies on the order of the kind constants, as do the comparisons in SetData and Show; a new kind
// has to be placed with that in mind.
bool IsPromptKind(int kind) { return kind >= PROMPT_OK && kind <= PROMPT_INPUT_CONFIRM; }

// "digits/..." : the colour number and the message after it. Any other text,
// a "/" inside it or not, is a plain message.
bool SplitColourText(const std::string& text, int& colour, std::string& message) {
    // "250/Hello" gives colour 250 and the message "Hello", "and/or" has no leading digits and
    // returns false, and "12/" gives colour 12 with an empty message.
    size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    if (digits == 0 || digits >= text.size() || text[digits] != '/') return false;
    const std::vector<std::string> pieces = SplitString(text, "/");
    colour = LeadingInt(pieces.empty() ? std::string() : pieces[0]);
    message = pieces.size() >= 2 ? pieces[1] : std::string();
    return true;
}

// The result is null both for a missing widget and for one of another type, so the callers test
// each pointer before use. A null parent is not logged here, as Init has already reported it.
template <class T>
T* Find(engine::Node* parent, const char* name) {
    if (!parent) return nullptr;
    T* found = dynamic_cast<T*>(parent->getChildByName(name));
    if (!found) engine::log("Prompt.csb: widget %s missing", name);
    return found;
}

} // namespace

PromptManager* PromptManager::GetInstance() {
    static PromptManager* instance = new PromptManager();
    return instance;
}

void PromptManager::Init(engine::Node* hud) {
    // Init can run again: the old box is detached, and the pointers into its widgets are dropped
    // before the new layout replaces it.
    if (m_pRoot && m_pRoot->getParent()) m_pRoot->removeFromParent();
    m_pPressed = nullptr;
    m_Buttons.clear();
    m_pRoot = engine::ui::LayoutLoader::createNode("Prompt.csb");
    engine::Node* back = m_pRoot->getChildByName("backGround");
    if (!back) engine::log("Prompt.csb: backGround missing");
    m_pText = Find<engine::ui::Text>(back, "Text");
    m_pCancel = Find<engine::ui::Button>(back, "cancel_btn");
    m_pOK = Find<engine::ui::Button>(back, "OK_btn");
    m_pDetermine = Find<engine::ui::Button>(back, "determine_btn");
    m_pInputTips = Find<engine::ui::Text>(back, "InputTips");
    m_pTextField = Find<engine::ui::TextField>(back, "TextField");
    m_pBG = back ? back->getChildByName("BG") : nullptr;
    // These tags are what GetButton searches for and what the callback receives.
    if (m_pCancel) m_pCancel->setTag(PROMPT_BTN_CANCEL);
    if (m_pDetermine) m_pDetermine->setTag(PROMPT_BTN_CONFIRM);
    if (m_pOK) m_pOK->setTag(PROMPT_BTN_OK);
    for (engine::ui::Button* b : {m_pCancel, m_pDetermine, m_pOK}) {
        // Only widgets that were found go in, which lets GetButton and TouchDown use the entries
        // without a null test.
        if (b) m_Buttons.push_back(b);
    }
    if (m_pTextField) m_pTextField->setCursorEnabled(true);
    if (back) m_pRoot->setContentSize(back->getContentSize());
    // The layout's own x is kept because Show moves the button to the centre for PROMPT_OK and has
    // to put it back for the other kinds.
    if (m_pOK) m_fOkX = m_pOK->getPositionX();
    m_fCentreX = back ? back->getContentSize().width / 2 : m_fOkX;
    m_pHud = hud;
    // Layers given to AddHost are forgotten here and have to be added again after each Init. The
    // HUD goes in first, which makes it the last choice of the backward search in Show.
    m_Hosts.clear();
    if (hud) {
        m_Hosts.push_back(hud);
        hud->addChild(m_pRoot.get());
    }
    m_pRoot->setLocalZOrder(kPromptZOrder);
    m_pRoot->setVisible(false);
    if (m_pBG) m_pBG->setVisible(false);
}

void PromptManager::SetData(int kind, const std::string& text, Callback callback) {
    // Back to white first, or a plain message would keep the colour of an earlier coloured one.
    if (m_pInputTips) m_pInputTips->setTextColor({255, 255, 255, 255});
    if (m_pText) m_pText->setTextColor({255, 255, 255, 255});
    if (!IsPromptKind(kind)) {
        // No box of this kind exists: the box stays unarmed rather than
        // answering a later press with the previous question's callback.
        engine::log("PromptManager: prompt kind %d refused", kind);
        // The refused kind is stored all the same, so that Show stops at its own check instead of
        // displaying the previous prompt.
        m_nKind = kind;
        m_Callback = nullptr;
        return;
    }
    m_nKind = kind;
    // Kinds above PROMPT_CANCEL_CONFIRM are the input kinds, which write to the text widget that
    // Show displays with the input field.
    engine::ui::Text* target = kind > PROMPT_CANCEL_CONFIRM ? m_pInputTips : m_pText;
    int colour = 0;
    std::string message;
    if (SplitColourText(text, colour, message)) {
        if (target) {
            target->setString(CharsetConvert::a2u(message.c_str()));
            const engine::Color3B c = ColorToColor3B(static_cast<unsigned>(colour));
            target->setTextColor({c.r, c.g, c.b, 255});
        }
    } else if (target) {
        target->setString(CharsetConvert::a2u(text.c_str()));
    }
    m_Callback = std::move(callback);
}

void PromptManager::AddHost(engine::Node* layer) {
    if (layer) m_Hosts.push_back(layer);
}

void PromptManager::Show() {
    if (!m_pRoot) return;
    engine::Node* parent = m_pRoot->getParent();
    if (!parent || !parent->isRunning()) {
        // The box moves only when its present parent is not running. The host added last is tried
        // first, and if none is running the box stays where it is.
        for (auto it = m_Hosts.rbegin(); it != m_Hosts.rend(); ++it) {
            if (!(*it)->isRunning()) continue;
            engine::RefPtr<engine::Node> keep = m_pRoot;
            // A node has one parent at a time, so the box leaves the old one before it is added to
            // the new one.
            if (parent) m_pRoot->removeFromParentAndCleanup(false);
            (*it)->addChild(m_pRoot.get(), kPromptZOrder);
            break;
        }
    }
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    const engine::Size size = m_pRoot->getContentSize();
    // Cut to whole units: a visible width of 1135 and a box of 400 give 367.5, placed at 367.
    m_pRoot->setPosition(static_cast<float>(static_cast<int>(visible.width / 2 - size.width / 2)),
                         static_cast<float>(static_cast<int>(visible.height / 2 - size.height / 2)));
    if (!IsPromptKind(m_nKind)) return;
    m_pRoot->setVisible(true);
    const bool input = m_nKind >= PROMPT_INPUT_OK;
    auto show = [](engine::Node* n, bool on) {
        if (n) n->setVisible(on);
    };
    show(m_pText, !input);
    show(m_pInputTips, input);
    show(m_pBG, input);
    show(m_pTextField, input);
    // PROMPT_INPUT_OK, for instance, shows cancel and OK, while PROMPT_INPUT_CONFIRM shows cancel
    // and determine.
    show(m_pCancel, m_nKind != PROMPT_OK);
    show(m_pDetermine, m_nKind == PROMPT_CANCEL_CONFIRM || m_nKind == PROMPT_INPUT_CONFIRM);
    show(m_pOK, m_nKind == PROMPT_OK || m_nKind == PROMPT_INPUT_OK);
    if (m_pOK) m_pOK->setPositionX(m_nKind == PROMPT_OK ? m_fCentreX : m_fOkX); // alone, OK sits in the middle
    if (m_pTextField && input) {
        if (m_nKind == PROMPT_INPUT_OK) {
            m_pTextField->setPasswordEnabled(g_boPasswordChat);
            if (g_boPasswordChat) m_pTextField->setPasswordStyleText("*");
        } else {
            // Switched off explicitly, since the same field may still be masked from an earlier
            // prompt.
            m_pTextField->setPasswordEnabled(false);
        }
        // Emptied on every input prompt so that the previous answer does not reappear.
        m_pTextField->setString("");
    }
}

void PromptManager::Close() {
    if (m_pRoot) m_pRoot->setVisible(false);
}

bool PromptManager::IsPresence() const {
    // The visible flag alone is not enough: the box may still be flagged visible on a layer that
    // is no longer running.
    return m_pRoot && m_pRoot->isVisible() && m_pRoot->getParent() && m_pRoot->getParent()->isRunning();
}

engine::ui::Button* PromptManager::GetButton(int tag) const {
    for (engine::ui::Button* b : m_Buttons) {
        if (b->getTag() == tag) return b;
    }
    return nullptr;
}

bool PromptManager::TouchDown(engine::Touch* touch) {
    for (engine::ui::Button* b : m_Buttons) {
        if (b->isVisible() && IsTouchInside(b, touch)) {
            m_pPressed = b;
            b->setScale(kPressedScale);
            break;
        }
    }
    // Also true when an earlier press is still pending, even if this touch hit no button.
    return m_pPressed != nullptr;
}

void PromptManager::TouchMove(engine::Touch*) {}

// The place of the release is not examined: once a button is pressed, lifting the finger anywhere
// triggers it.
bool PromptManager::TouchUp(engine::Touch*) {
    if (!m_pPressed) return false;
    if ((m_nKind == PROMPT_INPUT_OK || m_nKind == PROMPT_INPUT_CONFIRM) && m_pTextField) {
        g_strCallBackInput = CharsetConvert::u2a(m_pTextField->getString().c_str());
    }
    m_pPressed->setScale(1.0f);
    const int tag = m_pPressed->getTag();
    m_pPressed = nullptr;
    // Hidden before the callback runs; done afterwards, it would close a follow-up box that the
    // callback has just shown.
    if (m_pRoot) m_pRoot->setVisible(false);
    // The callback may prepare and show a follow-up box; call a copy.
    Callback callback = m_Callback;
    if (callback) callback(tag);
    return true;
}

engine::RefPtr<PromptUI> PromptUI::createNode() { return MakeInitialised<PromptUI>(); }

bool PromptUI::init() {
    engine::RefPtr<engine::Node> layout = engine::ui::LayoutLoader::createNode("PromptUI.csb");
    m_pBg = layout->getChildByName("bg");
    // As a child, the layout stays alive after the local reference ends, and with it the node
    // found above.
    addChild(layout.get());
    return true;
}

bool PromptUI::TouchDown(engine::Touch*) { return true; }
void PromptUI::TouchMove(engine::Touch*) {}
bool PromptUI::TouchUp(engine::Touch*) { return true; }
