#pragma once
// A push button: normal, pressed and disabled pictures, a title text, a
// pressed look (its pressed picture, or a zoom when it has none) and a click
// that fires only when the touch is released on the button.
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class Button : public Widget {
public:
    Button();
    static RefPtr<Button> create(const std::string& normal = "", const std::string& pressed = "",
                                 const std::string& disabled = "");

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled = "");
    void loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file);
    void loadTextureDisabled(const std::string& file);
    const std::string& getNormalFile() const { return normalFile_; }
    const std::string& getPressedFile() const { return pressedFile_; }
    const std::string& getDisabledFile() const { return disabledFile_; }

    // Stretch the pictures as nine-slice pictures over the content size.
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets);

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return titleText_; }
    void setTitleColor(const Color3B& c);
    const Color3B& getTitleColor() const { return titleColor_; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleFontSize_; }
    void setTitleFontName(const std::string& name);
    const std::string& getTitleFontName() const { return titleFontName_; }
    // The title's drawing node (a label), null before a title is set.
    Node* getTitleRenderer() const { return title_.get(); }

    // Zoom while pressed when there is no pressed picture (on by default).
    void setPressedActionEnabled(bool on) { pressedAction_ = on; }
    bool isPressedActionEnabled() const { return pressedAction_; }
    void setZoomScale(float s) { zoomScale_ = s; }
    float getZoomScale() const { return zoomScale_; }

    // Which picture shows now: 0 normal, 1 pressed, 2 disabled.
    int getShownState() const { return shownState_; }
    Size getVirtualRendererSize() const override;

protected:
    RefPtr<Widget> createCloneInstance() const override { return make<Button>(); }
    void copySpecialProperties(const Widget& model) override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;

private:
    void showState(int state);
    void layoutRenderers();
    void ensureTitle();

    std::string normalFile_, pressedFile_, disabledFile_;
    RefPtr<Node> normal_, pressed_, disabled_, title_;
    bool scale9_ = false;
    Rect capInsets_;
    std::string titleText_, titleFontName_;
    Color3B titleColor_ = Color3B::WHITE;
    float titleFontSize_ = 14;
    bool pressedAction_ = true;
    float zoomScale_ = 0.1f;
    int shownState_ = 0;
    Size pictureSize_;
};

} // namespace engine::ui
