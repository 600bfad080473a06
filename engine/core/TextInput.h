#pragma once
// Keyboard text for the focused text field. A widget that edits text
// implements TextInputTarget and takes the focus while it is attached; the
// desktop host delivers typed text, backspace and return to the focus.
#include <string>

namespace engine {

class TextInputTarget {
public:
    virtual ~TextInputTarget() = default;
    // UTF-8 text typed by the player (one or more characters).
    virtual void insertText(const std::string& utf8) = 0;
    // Backspace: remove the character before the caret.
    virtual void deleteBackward() = 0;
    // Return / enter.
    virtual void submit() {}
};

// The focus is not owned. A target must release the focus before it dies.
void setTextInputFocus(TextInputTarget* target);
// Clears the focus only when `target` holds it.
void releaseTextInputFocus(TextInputTarget* target);
TextInputTarget* getTextInputFocus();

// Host side: deliver keyboard input to the focus (nothing happens without one).
void deliverTextInput(const std::string& utf8);
void deliverDeleteBackward();
void deliverSubmit();

} // namespace engine
