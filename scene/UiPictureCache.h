#pragma once
// The windows' picture cache: item icons cut from image libraries and
// picture files under "res/" are packed once each into one shared
// 4096 x 4096 texture, and the windows get sprites on (or rectangles of)
// that texture. Pictures are kept by their whole file name, or by the key
// the caller gives (a frame's texture key), in two separate maps, so two
// pictures never share an entry. Nothing packed is ever moved or removed.
// The texture is made with the first picture. Main thread only.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "scene/DynamicTexture.h"

class UiPictureCache {
public:
    // The sprite given for a picture that cannot be had.
    static constexpr const char* kDefaultPicture = "default.png";

    UiPictureCache() = default;

    // A new sprite showing the picture: the file `name` (relative to "res/")
    // when it is not empty, else `image` under `key`. A missing or undecodable
    // file, a key without image, or a picture that finds no room gives the
    // "default.png" sprite (null only when that picture is missing too).
    engine::RefPtr<engine::Sprite> GetSprite(const std::string& name, unsigned key, engine::Image* image);
    // The stored rectangle of the picture, valid for the life of the cache;
    // null where GetSprite gives "default.png".
    const engine::Rect* GetRect(const std::string& name, unsigned key, engine::Image* image);

    // Null until the first picture is packed.
    engine::Texture2D* Texture() const { return texture_.get(); }
    size_t PictureCount() const { return byName_.size() + byKey_.size(); }

private:
    const engine::Rect* Pack(const engine::Image* image);
    static engine::RefPtr<engine::Sprite> DefaultSprite();

    engine::RefPtr<engine::Texture2D> texture_;
    DynamicTexture::Packer packer_{true, 0}; // columns, no gap
    std::map<std::string, engine::Rect> byName_;
    std::map<unsigned, engine::Rect> byKey_;
    engine::Rect packed_; // the rectangle of the last Pack
};
