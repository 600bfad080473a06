#pragma once
// How the item windows show item pictures: a frame of an image library as a
// sprite frame of the play layer's shared UI texture, and the count of a
// stack.
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "messages/TStdItem.h"

class TKXBaseImages;

namespace itemwindows {

// The frame `index` of `library` as a sprite frame of the shared UI texture,
// or null while the frame is missing, downloading, bad or not decoded yet
// (asking starts its loading; the window manager refreshes the visible
// windows when it arrives). `ox` and `oy` receive the frame's draw offsets.
engine::RefPtr<engine::SpriteFrame> LibraryFrame(TKXBaseImages* library, int index, int* ox = nullptr,
                                                 int* oy = nullptr);
// The same for an item's icon in the bag-item library.
engine::RefPtr<engine::SpriteFrame> BagIconFrame(const TClientItem& item);

// Kind 47 is a stack; its Durability is the count.
constexpr int kStackKind = 47;
bool IsStack(const TClientItem& item);
// "x" followed by the stack's count.
std::string StackCountText(const TClientItem& item);

// Cells of an item grid: the container's children `prefix` + n for n from
// `first`, in rows of eight from (x, y) down, 64 apart, at most six rows.
void PlaceGrid(engine::Node* container, const std::string& prefix, int first, float x, float y);
// The count label of an icon: yellow, black outline, tag 9999, empty.
engine::Label* AddCountLabel(engine::Node* icon);
// The hidden selection frame over a tapped cell, added to `background`.
engine::RefPtr<engine::Sprite> AddSelectFrame(engine::Node* background);
// The selection frame's place over a cell: the cell's corner plus half the
// difference of their widths, in the frame's parent.
void PlaceSelectFrame(engine::Sprite* frame, const engine::Node* cell);

// The touch lies on the node and the node and its parents are shown.
bool TouchOnShownNode(const engine::Node* node, const engine::Touch* touch);

// Moves `moved` by the finger's movement since the previous touch event,
// both locations taken in the space of the window's parent.
void FollowTouch(engine::Node* moved, const engine::Node* window, const engine::Touch* touch);

// A typed amount of gold: a whole decimal number of 1 to 2^31 - 1, else 0.
int ParseAmount(const std::string& text);

// Shows the item's tooltip at a world point, placed by `mode`.
void ShowItemTip(const TClientItem& item, engine::Vec2 world, int mode);

// Wall-clock milliseconds.
int64_t NowMs();

} // namespace itemwindows
