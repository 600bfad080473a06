#pragma once
// A picture widget, plain or stretched as a nine-slice picture. A missing
// picture leaves an empty widget that keeps its content size.
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class ImageView : public Widget {
public:
    ImageView();
    static RefPtr<ImageView> create(const std::string& file = "");

    // Returns false (after one log line) when the picture cannot be loaded.
    bool loadTexture(const std::string& file);
    const std::string& getFile() const { return file_; }
    bool hasPicture() const { return picture_ != nullptr; }
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return capInsets_; }
    Node* getVirtualRenderer() const { return picture_.get(); }
    Size getVirtualRendererSize() const override;

protected:
    RefPtr<Widget> createCloneInstance() const override { return make<ImageView>(); }
    void copySpecialProperties(const Widget& model) override;
    void onSizeChanged() override;

private:
    std::string file_;
    RefPtr<Node> picture_;
    Size pictureSize_;
    bool scale9_ = false;
    Rect capInsets_;
};

} // namespace engine::ui
