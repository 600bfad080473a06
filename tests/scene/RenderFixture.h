#pragma once
// A play layer with a generated map and image libraries for the scene
// renderer's tests: ground tiles (96 x 64), small tiles (48 x 32), objects of
// every size the renderer tells apart, the UI library with its HP bars, and
// actors whose bodies are pictures of their own size, so that every drawn
// sprite can be traced back to what drew it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/Actor.h"
#include "engine/render/NullRenderer.h"
#include "scene/GameScene.h"
#include "scene/TMap.h"
#include "support/DecodedFrame.h"
#include "support/EngineFixture.h"

// Object frames of the test library "data/objects.psk".
enum TestObject {
    kObjFlat = 0,  // 48 x 32: from the tile cache
    kObjTall = 1,  // 40 x 80: drawn in its row
    kObj56 = 2,    // 56 x 64: drawn by neither
    kObj96 = 3,    // 96 x 64: drawn by neither
    kObjFar = 4,   // 40 x 81: the tall object far below the window
    kObjCount = 5,
};

// An actor whose body is a w x h picture of its own (traced by its size).
class BodyActor : public TActor {
public:
    BodyActor(int id, int x, int y, int w, int h) : body_(w, h, 900000 + id), effect_(33, 12, 950000 + id) {
        ObjectId = id;
        CellX = DrawCellX = x;
        CellY = DrawCellY = y;
    }
    void DrawChr(engine::Node* node, int x, int y, bool shade, bool) override;
    // The actor's own effect: a 33 x 12 picture.
    void DrawEff(engine::Node* node, int x, int y) override;
    int BodyW() const { return body_.slot.Width; }

private:
    testsupport::DecodedFrame body_, effect_;
};

class RenderFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a map (60 x 60, 12-byte cells) with `cell` and enters it with
    // the own actor at (x, y).
    void MakeMap(const std::function<TMapCell(int x, int y)>& cell, int x, int y, const std::string& name = "r");
    BodyActor* AddActor(int id, int x, int y, int w, int h = 30);
    // Renders until every library frame the map asks for has been decoded.
    void Settle();
    // One play-scene frame: map, tiles, texts, then drawn into the null renderer.
    void RenderFrame();

    // What each record of the last frame is: "tile:WxH", "WxH" (drawing
    // layer), "text:<key>" (string layer), in drawing order.
    std::vector<std::string> Trace() const;
    int IndexOf(const std::vector<std::string>& trace, const std::string& what, int nth = 0) const;
    int Count(const std::vector<std::string>& trace, const std::string& what) const;

    GameScene* game_ = nullptr;
    BodyActor* own_ = nullptr;
    std::vector<std::unique_ptr<BodyActor>> actors_;
    engine::NullRenderer renderer_;
};

// A map cell with a ground tile (frame 0 of tiles) at even cells.
TMapCell GroundCell(int x, int y);
