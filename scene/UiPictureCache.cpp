/*
 * Packs window pictures, read from files or handed in as images, into one shared texture and
 * remembers the rectangle of each. GetRect looks a picture up and has Pack upload it on first use;
 * GetSprite cuts a sprite from that texture or falls back to the default picture. A non-empty name
 * decides alone; key and image count only without one.
 */
#include "scene/UiPictureCache.h"

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "scene/GameScene.h"

using engine::Rect;
using engine::RefPtr;
using engine::Sprite;

namespace {

// The picture file of a name: the name itself on the search path, else the
// same below "res/". "" when it is not there or would leave the search path
// (names can come from server texts).
std::string PicturePath(const std::string& name) {
    if (!engine::FileUtils::isSafeRelativePath(name)) {
        engine::log("window picture \"%s\" is not a plain relative name; not read", name.c_str());
        return "";
    }
    auto& files = engine::FileUtils::getInstance();
    std::string path = files.fullPathForFilename(name);
    return path.empty() ? files.fullPathForFilename("res/" + name) : path;
}

} // namespace

RefPtr<Sprite> UiPictureCache::DefaultSprite() { return Sprite::create(kDefaultPicture); }

const Rect* UiPictureCache::Pack(const engine::Image* image) {
    const int w = image->getWidth(), h = image->getHeight();
    int x, y;
    if (!packer_.Place(w, h, x, y)) {
        // Logged once per run: failures are not remembered, so each later request for such a
        // picture comes here again.
        static bool told = false;
        if (!told) engine::log("the window picture texture is full; later pictures show the default one");
        told = true;
        return nullptr;
    }
    // Created with the first picture that finds a place, so a rectangle from GetRect implies that
    // the texture exists.
    if (!texture_) {
        texture_ = engine::Texture2D::create();
        texture_->initWithData(nullptr, DynamicTexture::kTextureSide, DynamicTexture::kTextureSide);
    }
    texture_->updateSubRect(x, y, w, h, image->getData());
    // The next call overwrites packed_, so GetRect copies it into a map before handing out a
    // pointer.
    packed_ = Rect(float(x), float(y), float(w), float(h));
    return &packed_;
}

const Rect* UiPictureCache::GetRect(const std::string& name, unsigned key, engine::Image* image) {
    if (!name.empty()) {
        auto it = byName_.find(name);
        if (it != byName_.end()) return &it->second;
        std::string path = PicturePath(name);
        if (path.empty()) return nullptr;
        auto img = engine::Image::create();
        if (!img->initWithImageFile(path)) return nullptr;
        const Rect* r = Pack(img.get());
        return r ? &byName_.emplace(name, *r).first->second : nullptr;
    }
    // A known key needs no image, so null is fine once the picture has been packed.
    auto it = byKey_.find(key);
    if (it != byKey_.end()) return &it->second;
    if (!image || image->isEmpty()) return nullptr;
    const Rect* r = Pack(image);
    return r ? &byKey_.emplace(key, *r).first->second : nullptr;
}

RefPtr<Sprite> UiPictureCache::GetSprite(const std::string& name, unsigned key, engine::Image* image) {
    const Rect* r = GetRect(name, key, image);
    return r ? Sprite::createWithTexture(texture_.get(), *r) : DefaultSprite();
}

RefPtr<Sprite> GameScene::GetUiTexture(const std::string& name, unsigned key, engine::Image* image) {
    return m_UiPictures.GetSprite(name, key, image);
}

const Rect* GameScene::GetUiTextureRect(const std::string& name, unsigned key, engine::Image* image) {
    return m_UiPictures.GetRect(name, key, image);
}
