#pragma once
// Image-library frames put on the screen with the game's blend modes,
// opacities and tints, through the play scene's texture atlases; pooled hit
// markers, damage numbers and ground-item sprites; the scale and highlight
// effects; the outline program. Main thread only, once per frame per thing.
//
// Callers pass screen positions with y growing downwards; the routines turn
// them into the engine's upward y with the design height HIGHTASYS, except
// where a routine says otherwise.
#include <cstdint>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Geometry.h"
#include "engine/core/Node.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Sprite.h"

struct TDXTextureSurface;

// The tint index of DrawBlend and DrawBire: 0 to 8; anything else is taken
// as the nearest end of that range.
using TColorEffect = int;

struct RECTEX {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The tint colours of the two routines (they differ only at index 1).
engine::Color3B BlendTint(TColorEffect tint);
engine::Color3B BireTint(TColorEffect tint);

void DrawBlend(engine::Node* node, int x, int y, TDXTextureSurface* surface, int type, RECTEX* rect,
               TColorEffect tint);
// Body parts of actors; halfAlpha draws them half transparent.
void DrawBire(engine::Node* node, int x, int y, TDXTextureSurface* surface, int kind, bool halfAlpha,
              TColorEffect tint);
void DrawBlendHPMP(engine::Node* node, int x, int y, TDXTextureSurface* surface, int, int tag, RECTEX* rect);
// Type 1: a hit marker; type 2: a rising damage number showing `value`.
// The position is used as given. A node of the layer that was freed is
// reused, else one is made and kept for the life of the process. Returns the
// node shown, tagged `tag`, or null when nothing is shown.
engine::Node* DrawBlendEff(engine::Node* node, int x, int y, TDXTextureSurface* surface, int tag, int type, int value);
// Ends what DrawBlendEff showed on `shown` if it still bears `tag`: the node
// is hidden and free for reuse. Null or another tag: nothing happens.
void FreeEffectNode(engine::Node* shown, int tag);
// A ground item with its pulsing highlight, at (x + xOffset, HIGHTASYS - y - yOffset).
void DrawDrop(engine::Node* node, int x, int y, TDXTextureSurface* surface, unsigned lookKey, int tag,
              int xOffset, int yOffset);
// The sprite DrawDrop placed for a ground item before, moved to where
// DrawDrop places it now and shown.
void MoveDrop(engine::Node* shown, int x, int y, int xOffset, int yOffset);

// A GBK text (BoldTextOut) or a UTF-8 text (BoldTextOut2) added to the play
// scene's batched label for this frame at (x, HIGHTASYS - y), in palette
// colour `colour`; `b` is passed on. The node and the last two ints are not read.
void BoldTextOut(engine::Node* node, int x, int y, int colour, int b, const std::string& text, int, int);
void BoldTextOut2(engine::Node* node, int x, int y, int colour, int b, const std::string& utf8);

class MyClass {
public:
    // Scale to 1.3 in 0.2 s, then to 0.1 in 0.2 s; made once and kept.
    static engine::RefPtr<engine::Action> s_scaleEffectSequence;
    static void initStaticActions();
    // Stops the sprite's actions and runs a copy of the sequence, then hides
    // the sprite and gives it tag 2 (free for reuse).
    static void runScaleEffect(engine::Sprite* sprite);
};

// The ground-item highlight, repeated forever; for a null sprite the action
// made by the previous call.
engine::Action* createEffectActions(engine::Sprite* sprite);

// The text of a damage number.
std::string DamageNumberText(int value);

namespace utilShader {
// A program state that draws a picture with an outline of outlineSize
// pixels in outlineColor around its opaque pixels.
engine::GLProgramState* getStrokeProgramState(float outlineSize, engine::Color3B outlineColor,
                                              engine::Size textureSize, engine::Color3B foregroundColor);
} // namespace utilShader
