#pragma once
// A bar that shows a percentage of its picture, filling from the left or
// from the right.
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    LoadingBar();
    static RefPtr<LoadingBar> create(const std::string& file = "", float percent = 0);

    bool loadTexture(const std::string& file);
    const std::string& getFile() const { return file_; }
    // Clamped to 0..100; NaN counts as 0.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction d);
    Direction getDirection() const { return direction_; }
    Node* getVirtualRenderer() const { return bar_.get(); }
    Size getVirtualRendererSize() const override;

protected:
    RefPtr<Widget> createCloneInstance() const override { return make<LoadingBar>(); }
    void copySpecialProperties(const Widget& model) override;
    void onSizeChanged() override;

private:
    void updateBar();

    std::string file_;
    RefPtr<Node> bar_;
    Size pictureSize_;
    Rect fullRect_;
    float percent_ = 0;
    Direction direction_ = Direction::LEFT;
};

} // namespace engine::ui
