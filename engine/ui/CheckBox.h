/*
 * Keeps the on/off state in selected_, with the cross picture only mirroring it, so the state is
 * valid even when no picture is loaded. A touch release enters through releaseUpEvent, which
 * changes the state and then calls the single stored listener.
 */
#pragma once
// A check box: a background and a cross picture; a click toggles it and
// reports the new state. setSelected fires no event.
#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class CheckBox : public Widget {
public:
    enum class EventType { SELECTED = 0, UNSELECTED = 1 };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    CheckBox();
    static RefPtr<CheckBox> create(const std::string& background = "", const std::string& cross = "");

    void loadTextures(const std::string& background, const std::string& cross);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    // Setting a listener replaces the earlier one and turns touch on. Passing an empty one removes
    // the listener but leaves touch as it was.
    void addEventListener(EventCallback cb) {
        if (cb) setTouchEnabled(true);
        eventCallback_ = std::move(cb);
    }
    Node* getCrossRenderer() const { return cross_.get(); }
    Size getVirtualRendererSize() const override;

protected:
    RefPtr<Widget> createCloneInstance() const override { return make<CheckBox>(); }
    void copySpecialProperties(const Widget& model) override;
    void onSizeChanged() override;
    void releaseUpEvent() override;

private:
    std::string backgroundFile_, crossFile_;
    RefPtr<Node> background_, cross_;
    Size pictureSize_;
    bool selected_ = false;
    EventCallback eventCallback_;
};

} // namespace engine::ui
