#pragma once
// Short messages that rise over the play scene and vanish. Texts are queued
// as hidden labels; one is released every 0.3 s and climbs 3 units a frame
// until it reaches the height 375. A backlog of 11 waiting texts is dropped.
#include <deque>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/render/Label.h"

class DollyTextManager : public engine::Node {
public:
    static constexpr float kReleaseInterval = 0.3f;
    static constexpr int kTopY = 375;
    static constexpr int kRiseStep = 3;
    static constexpr size_t kBacklogLimit = 11;

    static DollyTextManager* GetInstance();

    // Attaches the manager to `hud` once; later calls do nothing while it has a parent.
    void Init(engine::Node* hud);
    // A green text with a black outline (GBK).
    void AddText(const std::string& text);
    // Kinds 0 red, 1 and 10 green on the left, 2 white, 3 blue; others show nothing.
    void AddColorText(const std::string& text, int kind);
    void update(float dt) override;

    const std::deque<engine::RefPtr<engine::Label>>& GetWaiting() const { return m_Waiting; }
    const std::deque<engine::RefPtr<engine::Label>>& GetRising() const { return m_Rising; }
    // Drops every label (for a new game, and the tests).
    void Clear();

private:
    DollyTextManager() = default;
    // Drops a backlog of kBacklogLimit waiting labels, then queues a hidden
    // label of `text` unless `shown` is false.
    void Queue(const std::string& text, engine::Color4B colour, engine::Color4B outline, engine::Vec2 at,
               bool shown = true);

    float m_fSinceRelease = 0;
    engine::Node* m_pLayer = nullptr;
    std::deque<engine::RefPtr<engine::Label>> m_Waiting;
    std::deque<engine::RefPtr<engine::Label>> m_Rising;
};
