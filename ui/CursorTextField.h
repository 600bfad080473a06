#pragma once
// A blinking caret after the text of a text field, moved as the player
// types. The caret is a child of this node; the caller adds this node to the
// same parent as the text field.
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Node.h"
#include "engine/ui/TextField.h"

class CursorTextField : public engine::Node {
public:
    static engine::RefPtr<CursorTextField> createWithTextField(engine::ui::TextField* field,
                                                               const std::string& fontFile, int fontSize);

    bool init(engine::ui::TextField* field, const std::string& fontFile, int fontSize);
    void initTextField(engine::ui::TextField* field, const std::string& fontFile, int fontSize);
    void addCursorSprite();
    void textFiledEvent(engine::Ref* sender, engine::ui::TextField::EventType type);
    // The x where the caret belongs: after the text, measured by characters
    // from the field's left edge.
    int getContentWidth();

    engine::Node* getCursorSprite() const { return cursor_.get(); }

private:
    engine::ui::TextField* field_ = nullptr; // not owned
    std::string fontFile_;
    int fontSize_ = 0;
    engine::RefPtr<engine::Node> cursor_;
    engine::RefPtr<engine::Action> blink_;
};
