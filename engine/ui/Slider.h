#pragma once
// A horizontal slider with a bar, a progress picture and a ball. Touching or
// dragging it moves the percent (0 .. maximum, whole numbers). Events: ball
// pressed, percent changed (on the press and on every move), ball released
// (touch ended on the slider) and cancelled (ended elsewhere or cancelled).
// setPercent fires no event.
#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED = 0, ON_SLIDEBALL_DOWN = 1, ON_SLIDEBALL_UP = 2, ON_SLIDEBALL_CANCEL = 3 };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    Slider();
    static RefPtr<Slider> create(const std::string& bar = "", const std::string& ball = "");

    void loadBarTexture(const std::string& file);
    void loadProgressBarTexture(const std::string& file);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "");
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void setMaxPercent(int max);
    int getMaxPercent() const { return maxPercent_; }
    void addEventListener(EventCallback cb) {
        if (cb) setTouchEnabled(true);
        eventCallback_ = std::move(cb);
    }
    Node* getSlidBallRenderer() const { return ball_.get(); }
    Size getVirtualRendererSize() const override;

protected:
    RefPtr<Widget> createCloneInstance() const override { return make<Slider>(); }
    void copySpecialProperties(const Widget& model) override;
    void onSizeChanged() override;
    void pushDownEvent() override;
    void moveEvent() override;
    void releaseUpEvent() override;
    void cancelUpEvent() override;

private:
    void fire(EventType t);
    int percentAt(const Vec2& world) const;
    void layoutParts();

    std::string barFile_, progressFile_, ballNormal_, ballPressed_, ballDisabled_;
    RefPtr<Node> bar_, progress_, ball_;
    Size barSize_;
    Rect progressRect_;
    int percent_ = 0;
    int maxPercent_ = 100;
    EventCallback eventCallback_;
};

} // namespace engine::ui
