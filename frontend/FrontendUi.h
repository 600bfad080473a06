#pragma once
// Pieces shared by the login and character-selection layers: finding the
// widgets of a loaded layout, click binding, text labels on buttons, the
// form checks and the prompt panel "TiShiUI" that both layouts carry.
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"

namespace frontend {

// Loads a layer's layout under `parent`; null (after a log line, nothing
// added) when the file is missing or empty.
engine::RefPtr<engine::Node> LoadLayout(engine::Node* parent, const char* layout);

// The first node of this name below `panel` as a T; null, after one log line
// naming the layout, when it is missing or of another kind.
engine::Node* FindNode(engine::Node* panel, const std::string& name, const char* layout);
template <class T>
T* Find(engine::Node* panel, const std::string& name, const char* layout) {
    engine::Node* n = FindNode(panel, name, layout);
    T* t = dynamic_cast<T*>(n);
    if (n && !t) engine::log("%s: %s is not of the kind the layer needs", layout, name.c_str());
    return t;
}

// Click handler on a widget (nothing when the widget is missing).
void OnClick(engine::ui::Widget* widget, std::function<void(engine::ui::Widget*)> handler);
void SetVisible(engine::Node* node, bool visible);
bool IsVisible(const engine::Node* node);

// A text field that shows a caret and takes at most `maxChars` characters.
void SetupField(engine::ui::TextField* field, int maxChars);
std::string FieldText(const engine::ui::TextField* field);
void SetFieldText(engine::ui::TextField* field, const std::string& utf8);

// A TrueType label of the layers' font ("msyh.ttf"), anchored at its middle,
// drawn at half its size, with a black outline of 2.
engine::RefPtr<engine::Label> MakeLabel(const std::string& utf8, float fontSize, const engine::Color3B& colour,
                                        float letterSpacing = 0);

// True when a typed entry can go into a request body: no "/" (the field
// separator of the bodies) and no control character.
bool IsSafeEntry(const std::string& text);
// The prompt panel of both layouts: a text and three buttons (OK, cancel,
// confirm), any of them shown.
class PromptPanel {
public:
    void Bind(engine::Node* root, const char* layout);
    // Shows the panel with `utf8`; which buttons are visible.
    void Show(const std::string& utf8, bool ok, bool cancel, bool confirm);
    void Hide();
    bool IsShown() const;
    std::string GetText() const;

    engine::ui::Widget* panel = nullptr;
    engine::ui::Text* text = nullptr;
    engine::ui::Button* okButton = nullptr;
    engine::ui::Button* cancelButton = nullptr;
    engine::ui::Button* confirmButton = nullptr;
};

// The prompt of a connection to a server of the login road that failed.
extern const char* const kConnectFailedText;

} // namespace frontend

// True when the whole text matches "^[a-zA-Z0-9]+$".
bool isAlphanumeric(const std::string& text);
