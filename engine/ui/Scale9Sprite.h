#pragma once
// A stretchable nine-slice picture: the picture is cut by its cap insets
// into corners (kept at their size), edges (stretched along one side) and a
// centre (stretched both ways), and laid over the content size. Built from
// nine sprites of one texture. When the content is smaller than the two
// corners together, the corners shrink to fit.
#include <string>

#include "engine/core/Node.h"
#include "engine/render/Sprite.h"

namespace engine::ui {

class Scale9Sprite : public Node {
public:
    Scale9Sprite();
    // Null when the picture is missing. Insets are in texels of the picture
    // (origin top-left); an empty rectangle takes the middle third.
    static RefPtr<Scale9Sprite> create(const std::string& file, const Rect& capInsets = Rect());
    static RefPtr<Scale9Sprite> createWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets = Rect());

    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return insets_; }
    Size getOriginalSize() const { return rect_.size; }
    // Same as setContentSize.
    void setPreferredSize(const Size& s) { setContentSize(s); }
    void setContentSize(const Size& s) override;
    Texture2D* getTexture() const { return texture_.get(); }
    // The slice sprites, row by row from the top, left to right.
    Sprite* getSlice(int index) const { return index >= 0 && index < 9 ? slices_[index].get() : nullptr; }

private:
    bool init(Texture2D* texture, const Rect& rect, const Rect& insets);
    void layoutSlices();

    RefPtr<Texture2D> texture_;
    Rect rect_, insets_;
    RefPtr<Sprite> slices_[9];
};

} // namespace engine::ui
