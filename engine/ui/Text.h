#pragma once
// A text widget: string, colour, font size and name, alignment, outline.
// Its content size follows the text unless a fixed text area is set.
#include <string>

#include "engine/ui/Visual.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Text : public Widget {
public:
    Text();
    static RefPtr<Text> create(const std::string& text = "", const std::string& font = "", float size = 20);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    size_t getStringLength() const { return visual::utf8Length(text_); }
    void setFontSize(float size);
    float getFontSize() const { return style_.size; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return style_.font; }
    void setTextColor(const Color4B& c);
    Color4B getTextColor() const { return {style_.color, style_.alpha}; }
    void setTextHorizontalAlignment(visual::HAlign a);
    void setTextVerticalAlignment(visual::VAlign a);
    void enableOutline(const Color4B& c, int width);
    void disableOutline();
    // A fixed area the text wraps in (0 x 0: one line).
    void setTextAreaSize(const Size& s);
    const visual::TextStyle& getStyle() const { return style_; }
    Node* getVirtualRenderer() const { return label_.get(); }
    Size getVirtualRendererSize() const override;

protected:
    RefPtr<Widget> createCloneInstance() const override { return make<Text>(); }
    void copySpecialProperties(const Widget& model) override;
    void onSizeChanged() override;
    // Lays the text out again after a change of text or style.
    virtual void refresh();

private:
    std::string text_;
    visual::TextStyle style_;
    RefPtr<Node> label_;
};

} // namespace engine::ui
