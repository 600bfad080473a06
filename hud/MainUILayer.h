#pragma once
// The HUD layer over the play layer. Floating prompt lines are queued here
// (a left and a centred queue) and the reconnecting notice with its spinner
// is shown and hidden here.
#include <deque>
#include <string>

#include "engine/core/Scene.h"

// A first-in first-out list of prompt texts (GBK with colour markup).
using FloatingPromptQueue = std::deque<std::string>;

class MainUILayer : public engine::Layer {
public:
    static constexpr int kPromptReconnecting = 10000;
    static constexpr int kPromptReconnected = 10001;
    static constexpr int kSpinnerTag = 10005;

    MainUILayer();
    ~MainUILayer() override;

    // kind 10000: the reconnecting notice and the spinner; kind 10001: hide
    // the spinner; any other kind: queue a non-empty text, centred when
    // `flag` is 1, else on the left.
    void SetPromptUp(int kind, int flag, std::string text);

    const FloatingPromptQueue& GetLeftPrompts() const { return m_LeftPrompts; }
    const FloatingPromptQueue& GetCenterPrompts() const { return m_CenterPrompts; }

private:
    // The spinner child, created on first need from the frame
    // "Server/loading.png"; null while that frame cannot be had.
    engine::Node* GetSpinner();

    FloatingPromptQueue m_LeftPrompts;
    FloatingPromptQueue m_CenterPrompts;
};

// The play layer's HUD; null while no play layer exists.
MainUILayer* CurrentMainUILayer();
