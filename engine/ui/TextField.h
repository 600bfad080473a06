#pragma once
// A one-line text input. While attached to the keyboard it receives typed
// text (insert events) and backspaces (delete events); the return key or a
// touch elsewhere detaches it, which is the "editing ended" event. Password
// mode shows one mask character per character; a maximum length counts
// characters, not bytes.
#include <functional>
#include <string>

#include "engine/core/TextInput.h"
#include "engine/ui/Visual.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class TextField : public Widget, public TextInputTarget {
public:
    enum class EventType { ATTACH_WITH_IME = 0, DETACH_WITH_IME = 1, INSERT_TEXT = 2, DELETE_BACKWARD = 3 };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    TextField();
    ~TextField() override;
    static RefPtr<TextField> create(const std::string& placeholder = "", const std::string& font = "",
                                    float size = 20);

    // Sets the text (cut to the maximum length); fires no event.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    size_t getStringLength() const { return visual::utf8Length(text_); }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(const Color4B& c);
    void setTextColor(const Color4B& c);
    void setFontSize(float size);
    float getFontSize() const { return style_.size; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return style_.font; }
    void setTextHorizontalAlignment(visual::HAlign a);
    void setTextVerticalAlignment(visual::VAlign a);

    void setPasswordEnabled(bool on);
    bool isPasswordEnabled() const { return password_; }
    // The first character of `mask` is shown for every character.
    void setPasswordStyleText(const std::string& mask);
    const std::string& getPasswordStyleText() const { return mask_; }

    void setMaxLengthEnabled(bool on);
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    // Setting a length also enables the limit; 0 or less switches it off.
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }

    // Caret after the text while attached.
    void setCursorEnabled(bool on);
    bool isCursorEnabled() const { return cursor_; }
    bool isCaretVisible() const;
    // Where the caret stands, in the field's own coordinates (its left edge is 0).
    Node* getCaret() const { return caret_.get(); }

    // ---- keyboard
    void attachWithIME();
    void detachWithIME();
    bool isAttached() const { return attached_; }
    // Typed text arrives here while attached (the keyboard focus); a line
    // end or the return key detaches.
    void insertText(const std::string& utf8) override;
    void deleteBackward() override;
    void submit() override { detachWithIME(); }
    // The field that takes keyboard text now, if any.
    static TextField* getAttached();

    void addEventListener(EventCallback cb) {
        if (cb) setTouchEnabled(true);
        eventCallback_ = std::move(cb);
    }

    // What the field shows: the text, its mask, or the placeholder.
    std::string getDisplayedText() const;
    bool isShowingPlaceHolder() const { return text_.empty(); }
    Node* getVirtualRenderer() const { return label_.get(); }
    Size getVirtualRendererSize() const override;

protected:
    RefPtr<Widget> createCloneInstance() const override { return make<TextField>(); }
    void copySpecialProperties(const Widget& model) override;
    void releaseUpEvent() override;
    void onSizeChanged() override;
    void onExit() override;

private:
    void refresh();
    void fire(EventType t);
    // The x just after the shown text.
    float caretX() const;

    std::string text_, placeholder_, mask_ = "*";
    visual::TextStyle style_;
    Color4B textColor_{255, 255, 255, 255}, placeholderColor_{166, 166, 166, 255};
    bool password_ = false;
    bool maxLengthEnabled_ = false;
    int maxLength_ = 0;
    bool cursor_ = false;
    bool attached_ = false;
    EventCallback eventCallback_;
    RefPtr<Node> label_, caret_;
};

} // namespace engine::ui
