#pragma once
// A container widget: absolute placement or a vertical / horizontal flow of
// its widget children (other nodes keep their own positions), an optional
// solid background colour and background picture, and clipping (what the
// children draw outside a clipping layout is cut off, and touches there do
// not reach them). A rotated layout clips to its upright bounding box.
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class Layout : public Widget {
public:
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL };
    enum class BackGroundColorType { NONE, SOLID };

    Layout();
    static RefPtr<Layout> create() { return make<Layout>(); }

    void setLayoutType(Type t);
    Type getLayoutType() const { return type_; }
    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const override { return clipping_; }

    void setBackGroundColorType(BackGroundColorType t);
    BackGroundColorType getBackGroundColorType() const { return colorType_; }
    void setBackGroundColor(const Color3B& c);
    const Color3B& getBackGroundColor() const { return bgColor_; }
    void setBackGroundColorOpacity(uint8_t o);
    uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }
    // Returns false (after one log line) when the picture cannot be loaded.
    bool setBackGroundImage(const std::string& file);
    const std::string& getBackGroundImageFile() const { return bgFile_; }
    void setBackGroundImageScale9Enabled(bool on);
    bool isBackGroundImageScale9Enabled() const { return bgScale9_; }
    void setBackGroundImageCapInsets(const Rect& insets);
    Node* getBackGroundColorRenderer() const { return bgRect_.get(); }
    Node* getBackGroundImageRenderer() const { return bgImage_.get(); }

    // Places the widget children of a vertical or horizontal layout now.
    // Drawing does it too, so this is only needed to read the result at once.
    virtual void doLayout();
    void forceDoLayout() { doLayout(); }

    void visit(Renderer& renderer, const Affine& parentTransform) override;

protected:
    RefPtr<Widget> createCloneInstance() const override { return make<Layout>(); }
    void copySpecialProperties(const Widget& model) override;
    void onSizeChanged() override;
    // The node whose widget children a linear layout places.
    virtual Node* layoutContainer() { return this; }
    void layoutLinear(Node* container, const Size& area, Type type);
    // Visits the layout and its subtree, cut to its content rectangle when
    // clipping is on.
    void visitClipped(Renderer& renderer, const Affine& parentTransform);

private:
    void updateBackground();

    Type type_ = Type::ABSOLUTE;
    bool clipping_ = false;
    BackGroundColorType colorType_ = BackGroundColorType::NONE;
    Color3B bgColor_{150, 200, 255};
    uint8_t bgOpacity_ = 255;
    std::string bgFile_;
    bool bgScale9_ = false;
    Rect bgCapInsets_;
    RefPtr<Node> bgRect_, bgImage_;
};

// Layouts that flow their children one under another or side by side.
class VBox : public Layout {
public:
    VBox() { setLayoutType(Type::VERTICAL); }
    static RefPtr<VBox> create() { return make<VBox>(); }

protected:
    RefPtr<Widget> createCloneInstance() const override { return make<VBox>(); }
};
class HBox : public Layout {
public:
    HBox() { setLayoutType(Type::HORIZONTAL); }
    static RefPtr<HBox> create() { return make<HBox>(); }

protected:
    RefPtr<Widget> createCloneInstance() const override { return make<HBox>(); }
};

} // namespace engine::ui
