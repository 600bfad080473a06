#pragma once
// The play layer with fresh image libraries (the magic library traced: each
// frame's draw offsets are its own number), an own actor at (100, 100) and
// the null renderer, for the effect tests. Effects are stepped by hand on
// the manual clock; a frame is drawn into a layer of its own.
#include <functional>
#include <vector>

#include "actors/Actor.h"
#include "engine/render/NullRenderer.h"
#include "scene/GameScene.h"
#include "scene/MagicEffects.h"
#include "support/EngineFixture.h"

class MagicFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // An actor of the list at (x, y).
    TActor* AddActor(int id, int x, int y, int race = 60);
    // The draw records `draw` leaves in a fresh layer.
    std::vector<const engine::DrawRecord*> Render(const std::function<void(engine::Node*)>& draw);
    // The frame a record shows: its x less the anchor x (traced frames are offset by their number).
    static int FrameOf(const engine::DrawRecord* r, int anchorX) { return int(r->node->getPosition().x) - anchorX; }

    GameScene* game_ = nullptr;
    TActor* me_ = nullptr;
    engine::NullRenderer renderer_;
    engine::RefPtr<engine::Layer> target_;
};
