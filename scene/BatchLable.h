#pragma once
// The play scene's batched label: many short texts of one TrueType face,
// laid out by the engine label and kept as glyph quads in one batch per
// glyph-atlas page, drawn with one command per page. Texts last one frame:
// the scene's text pass empties the batches before anything is added.
// A batch (and its hold on the page) lasts while texts use its page: one
// that got no quad between two clears is dropped at the second, so that the
// glyph budget can free a page no batched text shows any more, however many
// pages the texts have gone through.
//
// Glyphs are rasterised at size 26 and shown at half scale. SDL_ttf gives
// no distance field, so the glyphs come from the plain glyph atlas (the
// distance-field flag of the configuration is accepted and not used).
// Main thread only.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Label.h"
#include "engine/render/QuadBatch.h"

// The glyph size of the batched label (set by InitializeWithTTF).
extern int g_nAutoFots1;

class BatchLable : public engine::Label {
public:
    static constexpr size_t kBatchCapacity = 29;

    // The one batched label, made on first use and kept for the process.
    static BatchLable* GetInstance();
    // Sets up the face at size g_nAutoFots1 (set to 26; `size` is not used);
    // null when the font cannot be found.
    BatchLable* InitializeWithTTF(const std::string& font, int size);

    // Adds a UTF-8 text centred on (x, y) (engine y, label space) in a
    // palette colour to this frame's quads. Nothing for a colour above 255
    // or a text that is not UTF-8. n, m and k are not read.
    void DrawSubLable(int x, int y, int colour, int n, const std::string& text, int m, int k);
    // The quad step of DrawSubLable for the text laid out last.
    void updateQuadsTest(int x, int y, int colour);
    // Removes every quad of every batch, and the batches that had none.
    void ClearAllSubLable();

    void draw(engine::Renderer& renderer, const engine::Affine& world) override;

    size_t BatchCount() const { return batches_.size(); }
    size_t QuadCount() const;
    const std::vector<engine::RefPtr<engine::QuadBatch>>& Batches() const { return batches_; }

private:
    engine::QuadBatch* BatchFor(engine::Texture2D* texture);
    void AddLetters(const std::vector<Letter>& letters, int x, int y, engine::Color4B colour);

    // In the order their pages were first used (since the batch was last
    // dropped), which is the order they are drawn in.
    std::vector<engine::RefPtr<engine::QuadBatch>> batches_;
    std::unordered_map<const engine::Texture2D*, engine::QuadBatch*> byPage_;
    engine::QuadBatch* last_ = nullptr; // the one a letter was added to last
};
