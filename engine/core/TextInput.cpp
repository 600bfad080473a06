/*
 * Forwards host keyboard events to one focused target, held by a plain pointer; releasing compares
 * the holder first, so a widget that already lost the focus cannot clear its successor's.
 */
#include "engine/core/TextInput.h"

namespace engine {

namespace {
TextInputTarget* g_focus = nullptr;
}

void setTextInputFocus(TextInputTarget* target) { g_focus = target; }

void releaseTextInputFocus(TextInputTarget* target) {
    if (g_focus == target) g_focus = nullptr;
}

TextInputTarget* getTextInputFocus() { return g_focus; }

void deliverTextInput(const std::string& utf8) {
    if (g_focus && !utf8.empty()) g_focus->insertText(utf8);
}

void deliverDeleteBackward() {
    if (g_focus) g_focus->deleteBackward();
}

void deliverSubmit() {
    if (g_focus) g_focus->submit();
}

} // namespace engine
