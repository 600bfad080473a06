#pragma once
// How the HUD takes its pictures: sprite frames by name, picture files as
// textures, pictures of the play layer's shared UI texture, frame
// animations of numbered files, and the check that a picture name taken
// from a server text names nothing outside the resources.
#include <string>

#include "engine/core/Action.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "ui/UIBase.h"

namespace hud {

// The HUD's classes are made like every window (ui/UIBase.h).
using ::MakeInitialised;

// A position kept in a node's user object (home and fold positions).
struct PositionData : engine::Ref {
    explicit PositionData(engine::Vec2 p) : position(p) {}
    engine::Vec2 position;
};

// A name from a server text may become a picture path only when it is made
// of letters, digits, "_", "-" and "/" and holds no "..".
bool IsSafePictureName(const std::string& name);

// A new sprite of the play layer's UI picture "res/" + name. A name that
// `IsSafePictureName` refuses (checked on `name` without its ".png") gives
// the placeholder picture and one log line. Null without a play layer.
engine::RefPtr<engine::Sprite> UiPicture(const std::string& name);

// The sprite frame of that name (frame cache, else the file of that name).
engine::SpriteFrame* Frame(const std::string& name);
// The picture file as a whole-texture frame, or null.
engine::SpriteFrame* FileFrame(const std::string& file);

// A frame animation of the files printf(pattern, i) for i = first..last, each
// shown `delay` seconds, played once; null when no frame can be loaded.
engine::RefPtr<engine::FiniteTimeAction> FrameAnimation(const char* pattern, int first, int last, float delay);
// The same repeated without end.
engine::RefPtr<engine::Action> LoopAnimation(const char* pattern, int first, int last, float delay);

// The screen blend of the effects (source one minus destination colour,
// destination one).
engine::BlendFunc ScreenBlend();

// The HUD offset: (WIDTHASYS - 1280) / 2 when WIDTHASYS > 1280, else 0.
int HudOffset();
// Wall-clock milliseconds.
int64_t NowMs();

} // namespace hud
