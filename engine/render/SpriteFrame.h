#pragma once
// A sprite frame: a texture and the rectangle of it that a sprite shows
// (texels, origin top-left), and the sprite frame cache of named frames.
//
// Frame sheets: a text file listing frames of one picture,
//     texture <picture file, through the search path>
//     <frame name> <x> <y> <width> <height>
//     ...
// Blank lines and lines starting with "#" are skipped. A name asked for
// that is in no sheet but is a picture file on the search path ("Server/
// loading.png") becomes a frame of the whole picture on first use.
#include <string>
#include <unordered_map>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/SaidOnce.h"
#include "engine/render/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    static RefPtr<SpriteFrame> create(const std::string& file, const Rect& rect);
    static RefPtr<SpriteFrame> createWithTexture(Texture2D* texture, const Rect& rect);
    // The whole texture.
    static RefPtr<SpriteFrame> createWithTexture(Texture2D* texture);

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* t) { texture_ = t; }
    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& r) { rect_ = r; }
    Size getOriginalSize() const { return rect_.size; }
    RefPtr<SpriteFrame> clone() const { return createWithTexture(texture_.get(), rect_); }

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Loads a frame sheet (format above). False when the file or its picture
    // is missing; bad lines are logged and skipped.
    bool addSpriteFramesWithFile(const std::string& sheetFile);
    // Parses sheet text whose picture is already loaded as `texture`.
    int addSpriteFramesWithText(const std::string& text, Texture2D* texture);
    // Null (one log line per name) when neither a frame nor a picture file
    // of that name exists.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    bool isSpriteFrameCached(const std::string& name) const { return frames_.count(name) != 0; }
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    SaidOnce reportedMissing_;
};

} // namespace engine
